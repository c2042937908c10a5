// The one way a backend reports upward: a message for a window's table.
#pragma once

#include "platform/types.h"

namespace platform {

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // Handles one message for the window the sink belongs to.
    virtual LResult handleMessage(unsigned message, WParam wParam, LParam lParam) = 0;
};

}  // namespace platform

namespace platform {

// A dialog's sink also learns its window before its first message.
class DialogSink : public MessageSink {
public:
    virtual void attachWindow(WindowHandle window) = 0;
};

}  // namespace platform
