// Fixed diagnostic lines for the debugger; only the free edition installs a writer.
#pragma once

#include <initializer_list>

namespace app {

class TraceWriter {
public:
    virtual ~TraceWriter() = default;
    // Formats `format` with %i and %c placeholders filled from `args`, as the platform's
    // wvsprintfA does, and hands the bytes to the debugger output. Adds no line end.
    virtual void traceLine(const char* format, std::initializer_list<int> args = {}) = 0;
};

}  // namespace app
