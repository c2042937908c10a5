// Modal message boxes; other windows keep getting their messages meanwhile.
#pragma once

#include <string>

#include "platform/types.h"

namespace platform {

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // Shows a modal box and returns the button pressed (kAnswerOk, kAnswerCancel);
    // kAnswerCancel when closed without a choice or when no box can be shown.
    virtual int messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                           MessageBoxType type) = 0;
};

}  // namespace platform
