// The program's window list for GNOME Shell 45 and later, which load extensions as ES
// modules only. The same D-Bus interface and behaviour as ../extension.js (GNOME 43, 44):
// what a task bar shows, the focused window's id, and activation by id as a click on the
// task bar does. Nothing is evaluated, nothing is typed or read from a window; an unknown id
// is refused.
import Gio from 'gi://Gio';
import Meta from 'gi://Meta';

import * as Main from 'resource:///org/gnome/shell/ui/main.js';
import {Extension} from 'resource:///org/gnome/shell/extensions/extension.js';

const INTERFACE = `
<node>
  <interface name="com.example.vorlix.Windows">
    <method name="Windows">
      <arg type="a(tssu)" direction="out" name="windows"/>
    </method>
    <method name="Focused">
      <arg type="t" direction="out" name="id"/>
    </method>
    <method name="Activate">
      <arg type="t" direction="in" name="id"/>
      <arg type="b" direction="out" name="done"/>
    </method>
    <signal name="Changed"/>
  </interface>
</node>`;

const LISTED = [Meta.WindowType.NORMAL, Meta.WindowType.DIALOG, Meta.WindowType.MODAL_DIALOG,
    Meta.WindowType.UTILITY];

function listed() {
    return global.display.list_all_windows().filter(w => LISTED.includes(w.get_window_type()));
}

class WindowList {
    Windows() {
        return listed().map(w => [w.get_id(), w.get_title() || '', w.get_wm_class() || '',
            Math.max(w.get_pid(), 0)]);
    }

    Focused() {
        const w = global.display.focus_window;
        return w ? w.get_id() : 0;
    }

    Activate(id) {
        const w = listed().find(x => x.get_id() === id);
        if (!w)
            return false;
        Main.activateWindow(w);
        return true;
    }
}

export default class WindowListExtension extends Extension {
    enable() {
        this._dbus = Gio.DBusExportedObject.wrapJSObject(INTERFACE, new WindowList());
        this._dbus.export(Gio.DBus.session, this.metadata['object-path']);
        const changed = () => this._dbus.emit_signal('Changed', null);
        this._signals = [
            [global.display, global.display.connect('notify::focus-window', changed)],
            [global.display, global.display.connect('window-created', changed)],
        ];
        this._name = Gio.bus_own_name_on_connection(Gio.DBus.session, this.metadata['bus-name'],
            Gio.BusNameOwnerFlags.NONE, null, null);
    }

    disable() {
        Gio.bus_unown_name(this._name);
        for (const [object, id] of this._signals)
            object.disconnect(id);
        this._dbus.unexport();
        this._dbus = null;
    }
}
