/*
 * Converts text between UTF-8, wide and ANSI forms, choosing by the bytes themselves: well-formed
 * UTF-8 is decoded as such, and anything else counts as ANSI text. Wide results pass through the
 * UTF-16 converters, and window captions are read wide and returned as UTF-8.
 */
#include "platform/win32/win32_text.h"

#include <vector>

#include "platform/win32/win32_utf.h"

namespace win32desk {

namespace {

bool isAscii(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// One unit becomes one wchar_t, which is 16 bits on Windows, so surrogate pairs survive.
std::wstring fromUtf16(const std::u16string& s) {
    return std::wstring(s.begin(), s.end());
}

}  // namespace

std::wstring toWide(std::string_view text) {
    if (isValidUtf8(text)) return fromUtf16(utf8ToUtf16(text));
    // The first call only measures. Empty text never gets here, since it counts as valid UTF-8.
    const int n = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out.data(), n);
    return out;
}

std::string fromWide(const wchar_t* text, std::size_t length) {
    std::u16string s(length, u'\0');
    for (std::size_t i = 0; i < length; ++i) s[i] = static_cast<char16_t>(text[i]);
    return utf16ToUtf8(s);
}

std::string toAnsi(std::string_view text) {
    if (isAscii(text) || !isValidUtf8(text)) return std::string(text);
    const std::wstring wide = toWide(text);
    const int n = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                      nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr,
                            nullptr);
    return out;
}

std::string windowTextUtf8(HWND window) {
    if (!IsWindow(window)) return {};
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return {};
    // The extra element holds the terminator; `got` excludes it and allows for a caption that
    // shrank meanwhile.
    std::vector<wchar_t> buffer(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window, buffer.data(), length + 1);
    return fromWide(buffer.data(), static_cast<std::size_t>(got > 0 ? got : 0));
}

}  // namespace win32desk
