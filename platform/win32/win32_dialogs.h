// Real Win32 dialogs made from the shared templates (in-memory DLGTEMPLATEEX), a dialog
// procedure that hands the program's messages to the dialog's sink, and the modal loop.
#pragma once

#include "platform/dialog_host.h"
#include "platform/win32/win32_core.h"

namespace win32desk {

class Win32DialogHost final : public platform::DialogHost {
public:
    explicit Win32DialogHost(Win32Core& core) : m_core(core) {}

    WindowHandle createDialog(const platform::DialogTemplate& tmpl, WindowHandle owner,
                              platform::DialogSink& sink) override;
    void showDialog(WindowHandle dialog, bool focusFirstTabStop) override;
    void enableWindow(WindowHandle window, bool enable) override;
    void runModalLoop(WindowHandle dialog, const std::function<bool()>& done) override;
    void destroyWindow(WindowHandle window) override;

    // Destroys every dialog still open (the program is ending); their sinks hear nothing.
    void destroyAll();

private:
    Win32Core& m_core;
};

}  // namespace win32desk
