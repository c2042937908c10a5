// The dialog framework's backend: windows from templates, showing, the modal loop, destruction.
#pragma once

#include "platform/dialog_host.h"
#include "platform/gtk/gtk_core.h"

namespace gtkdesk {

class GtkDialogHost final : public platform::DialogHost {
public:
    explicit GtkDialogHost(GtkCore& core) : m_core(core) {}

    WindowHandle createDialog(const platform::DialogTemplate& tmpl, WindowHandle owner,
                              platform::DialogSink& sink) override;
    void showDialog(WindowHandle dialog, bool focusFirstTabStop) override;
    void enableWindow(WindowHandle window, bool enable) override;
    void runModalLoop(WindowHandle dialog, const std::function<bool()>& done) override;
    void destroyWindow(WindowHandle window) override;

    // Destroys every window still open, at the program's end.
    void destroyAll();

private:
    GtkCore& m_core;
};

}  // namespace gtkdesk
