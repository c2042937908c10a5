// Tests only: GNOME Shell starts in the Overview, where keys go to the shell's search.
'use strict';

const Main = imports.ui.main;

class Extension {
    enable() {
        if (Main.layoutManager._startingUp)
            this._id = Main.layoutManager.connect('startup-complete', () => Main.overview.hide());
        else
            Main.overview.hide();
    }

    disable() {
        if (this._id)
            Main.layoutManager.disconnect(this._id);
        this._id = 0;
    }
}

function init() {
    return new Extension();
}
