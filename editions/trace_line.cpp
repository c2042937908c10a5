#include "editions/trace_line.h"

#include <cstring>

#include "platform/trace_format.h"

namespace editions {

void DebugTraceWriter::traceLine(const char* format, std::initializer_list<int> args) {
    // One static buffer of the most the formatter writes, as the platform's own.
    static char buffer[platform::kWvsprintfLimit];
    const std::string line = platform::formatLikeWvsprintf(format, args);
    std::memcpy(buffer, line.data(), line.size());
    buffer[line.size()] = '\0';
    m_output.outputDebugString(std::string_view(buffer, line.size()));
}

}  // namespace editions
