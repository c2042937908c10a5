// Sending and posting messages to windows.
#pragma once

#include "platform/types.h"

namespace platform {

class Messaging {
public:
    virtual ~Messaging() = default;
    // Delivers at once and returns the handler's answer; 0 when the window is gone.
    virtual LResult sendMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) = 0;
    // Queues for later delivery in order; false when the window is gone.
    virtual bool postMessage(WindowHandle window, unsigned message, WParam wParam, LParam lParam) = 0;
};

}  // namespace platform
