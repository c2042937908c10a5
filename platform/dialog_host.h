// What a backend does for the dialog framework: windows from templates and the modal loop.
#pragma once

#include <functional>

#include "platform/dialog_template.h"
#include "platform/message_sink.h"
#include "platform/types.h"

namespace platform {

class DialogHost {
public:
    virtual ~DialogHost() = default;
    // Makes a hidden dialog window with every control of the template, tells `sink` its
    // handle, then sends it msg::initDialog (whose answer is the sink's business). Later
    // messages go to `sink` too. kNoWindow when the template cannot be rendered.
    virtual WindowHandle createDialog(const DialogTemplate& tmpl, WindowHandle owner, DialogSink& sink) = 0;
    // Shows the dialog; with focusFirstTabStop the first tab stop gets the focus.
    virtual void showDialog(WindowHandle dialog, bool focusFirstTabStop) = 0;
    // Enables or disables user input to a window; nothing to report.
    virtual void enableWindow(WindowHandle window, bool enable) = 0;
    // Dispatches this thread's messages, every window's, until `done` holds.
    virtual void runModalLoop(WindowHandle dialog, const std::function<bool()>& done) = 0;
    // Sends msg::destroy to the window's sink, then destroys it and its controls.
    virtual void destroyWindow(WindowHandle window) = 0;
};

}  // namespace platform
