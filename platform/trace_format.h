// The platform's wvsprintfA formatting, for desktops that lack it.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace platform {

// The most bytes wvsprintfA writes, its terminating NUL included.
inline constexpr std::size_t kWvsprintfLimit = 1024;

// Formats %i, %d, %u, %x, %X, %c, %s-free formats with %% as wvsprintfA does and
// returns at most kWvsprintfLimit - 1 bytes. %c emits the argument's low byte raw.
std::string formatLikeWvsprintf(const char* format, std::initializer_list<int> args);

// One trace line as a terminal or a log file shows it: the line end it may carry dropped,
// control bytes and the backslash written as escapes (\n, \r, \t, \\, \xNN), one "\n" at
// the end. The debugger channel of Windows takes the bytes as they are instead.
std::string traceLineForText(std::string_view bytes);

}  // namespace platform
