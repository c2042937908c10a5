/*
 * Turns trace messages into text in two separate steps. One fills integers into a format string
 * under a size limit, the other makes raw bytes into a single printable line. Neither calls the
 * other or keeps state between calls.
 */
#include "platform/trace_format.h"

#include <cstdio>

namespace platform {

std::string formatLikeWvsprintf(const char* format, std::initializer_list<int> args) {
    std::string out;
    auto arg = args.begin();
    // Missing arguments read as 0, so a format with too many specifiers never runs past the list.
    auto next = [&]() { return arg != args.end() ? *arg++ : 0; };
    const std::size_t limit = kWvsprintfLimit - 1;
    // The limit is tested before each step, so a number may overshoot it: 1020 bytes plus "123456"
    // give 1026, which the final resize cuts to 1023.
    for (const char* p = format; *p && out.size() < limit; ++p) {
        if (*p != '%') {
            out += *p;
            continue;
        }
        const char conversion = *++p;
        // A lone % at the end must stop here, or the loop's ++p would step past the NUL.
        if (conversion == '\0') break;
        char number[16];
        switch (conversion) {
            case 'i':
            case 'd':
                std::snprintf(number, sizeof number, "%d", next());
                out += number;
                break;
            case 'u':
                std::snprintf(number, sizeof number, "%u", static_cast<unsigned>(next()));
                out += number;
                break;
            case 'x':
                std::snprintf(number, sizeof number, "%x", static_cast<unsigned>(next()));
                out += number;
                break;
            case 'X':
                std::snprintf(number, sizeof number, "%X", static_cast<unsigned>(next()));
                out += number;
                break;
            case 'c':
                out += static_cast<char>(next() & 0xFF);
                break;
            default:
                out += conversion;  // "%%" and unknown specifiers print the character itself
                break;
        }
    }
    if (out.size() > limit) out.resize(limit);
    return out;
}

std::string traceLineForText(std::string_view bytes) {
    if (bytes.ends_with('\n')) {
        bytes.remove_suffix(1);
        if (bytes.ends_with('\r')) bytes.remove_suffix(1);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() + 1);
    for (const char ch : bytes) {
        // Unsigned, so that bytes from 0x80 up do not test as below 0x20; UTF-8 text passes
        // through unchanged.
        const auto b = static_cast<unsigned char>(ch);
        if (b == '\\')
            out += "\\\\";
        else if (b == '\n')
            out += "\\n";
        else if (b == '\r')
            out += "\\r";
        else if (b == '\t')
            out += "\\t";
        else if (b < 0x20 || b == 0x7f) {
            out += "\\x";
            out += kHex[b >> 4];
            out += kHex[b & 15];
        } else
            out += ch;
    }
    out += '\n';
    return out;
}

}  // namespace platform
