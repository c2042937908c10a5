// The debugger output channel.
#pragma once

#include <string_view>

namespace platform {

class DebugOutput {
public:
    virtual ~DebugOutput() = default;
    // Hands the bytes to an attached debugger as they are; nothing to report.
    virtual void outputDebugString(std::string_view bytes) = 0;
};

}  // namespace platform
