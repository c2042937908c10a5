// The free edition's diagnostic lines on the debugger output channel.
#pragma once

#include "app/trace_writer.h"
#include "platform/debug_output.h"

namespace editions {

class DebugTraceWriter : public app::TraceWriter {
public:
    explicit DebugTraceWriter(platform::DebugOutput& output) : m_output(output) {}
    void traceLine(const char* format, std::initializer_list<int> args = {}) override;

private:
    platform::DebugOutput& m_output;
};

}  // namespace editions
