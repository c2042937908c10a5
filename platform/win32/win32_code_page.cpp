#include "platform/win32/win32_code_page.h"

#include <windows.h>

namespace win32 {

namespace {

std::optional<std::wstring> toWide(UINT codePage, std::string_view bytes) {
    if (bytes.empty()) return std::wstring();
    const int size = static_cast<int>(bytes.size());
    const int n = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, nullptr, 0);
    if (n <= 0) return std::nullopt;
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, bytes.data(), size, wide.data(), n);
    return wide;
}

// `lossless` asks the system to say when it had to use its default character; UTF-8 (and
// the code pages that take no flags) cannot lose characters that way and are asked plainly.
std::optional<std::string> fromWide(UINT codePage, const std::wstring& wide, bool lossless) {
    if (wide.empty()) return std::string();
    const int size = static_cast<int>(wide.size());
    const DWORD flags = lossless ? WC_NO_BEST_FIT_CHARS : 0;
    BOOL usedDefault = FALSE;
    BOOL* usedDefaultOut = lossless ? &usedDefault : nullptr;
    const int n =
        WideCharToMultiByte(codePage, flags, wide.data(), size, nullptr, 0, nullptr, usedDefaultOut);
    if (n <= 0 || usedDefault) return std::nullopt;
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, flags, wide.data(), size, bytes.data(), n, nullptr, usedDefaultOut);
    if (usedDefault) return std::nullopt;
    return bytes;
}

}  // namespace

Win32AnsiCodePage::Win32AnsiCodePage(unsigned codePage) : m_codePage(codePage ? codePage : GetACP()) {}

std::optional<std::string> Win32AnsiCodePage::encode(std::string_view utf8) const {
    if (m_codePage == CP_UTF8) {
        // A system set to UTF-8 throughout needs no conversion; the text must still be valid.
        if (!toWide(CP_UTF8, utf8)) return std::nullopt;
        return std::string(utf8);
    }
    const std::optional<std::wstring> wide = toWide(CP_UTF8, utf8);
    if (!wide) return std::nullopt;
    return fromWide(m_codePage, *wide, true);
}

std::optional<std::string> Win32AnsiCodePage::decode(std::string_view bytes) const {
    const std::optional<std::wstring> wide = toWide(m_codePage, bytes);
    if (!wide) return std::nullopt;
    return fromWide(CP_UTF8, *wide, false);
}

std::string Win32AnsiCodePage::name() const {
    return "Windows-" + std::to_string(m_codePage);
}

}  // namespace win32
