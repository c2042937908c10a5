// Text between the seam (UTF-8) and the Windows calls (wide, or the ANSI code page).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace win32desk {

// Wide text for a wide call: UTF-8 when the bytes are UTF-8, else the ANSI code page's
// bytes (a path from an ANSI call).
std::wstring toWide(std::string_view text);

// UTF-8 from wide text.
std::string fromWide(const wchar_t* text, std::size_t length);
inline std::string fromWide(const std::wstring& text) {
    return fromWide(text.data(), text.size());
}

// Bytes for an ANSI call: UTF-8 text converted to the ANSI code page (what the code page
// cannot show becomes its default character); other bytes as they are.
std::string toAnsi(std::string_view text);

// A window's whole text as UTF-8; empty when it is gone.
std::string windowTextUtf8(HWND window);

}  // namespace win32desk
