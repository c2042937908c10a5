#include "platform/win32/win32_clipboard.h"

#include <cstring>

#include "platform/win32/win32_text.h"

namespace win32desk {

namespace {

// Places a DWORD 0 under a registered format: Windows' clipboard history and cloud
// clipboard then leave the program's texts alone.
void markExcluded(const char* formatName) {
    const UINT format = RegisterClipboardFormatA(formatName);
    if (!format) return;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(DWORD));
    if (!block) return;
    if (void* p = GlobalLock(block)) {
        const DWORD zero = 0;
        std::memcpy(p, &zero, sizeof zero);
        GlobalUnlock(block);
        if (SetClipboardData(format, block)) return;
    }
    GlobalFree(block);
}

bool hasUnpairedSurrogate(const wchar_t* s, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const auto u = static_cast<unsigned>(s[i]);
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 1 < n && static_cast<unsigned>(s[i + 1]) >= 0xDC00 &&
                static_cast<unsigned>(s[i + 1]) <= 0xDFFF) {
                ++i;
                continue;
            }
            return true;
        }
        if (u >= 0xDC00 && u <= 0xDFFF) return true;
    }
    return false;
}

}  // namespace

bool Win32Clipboard::open(WindowHandle owner) {
    // With the program's own window as opener, EmptyClipboard makes it the owner, and
    // SetClipboardData then succeeds.
    m_open = OpenClipboard(toHwnd(owner)) != FALSE;
    return m_open;
}

platform::ClipboardText Win32Clipboard::getText() {
    using Outcome = platform::ClipboardText::Outcome;
    platform::ClipboardText r;
    if (!m_open || !IsClipboardFormatAvailable(CF_UNICODETEXT)) return r;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) {
        // Offered but not rendered: the owner did not answer WM_RENDERFORMAT.
        r.outcome = Outcome::noAnswer;
        return r;
    }
    const auto* text = static_cast<const wchar_t*>(GlobalLock(data));
    if (!text) return r;
    // The block may be larger than its text, and a careless owner may leave out the NUL.
    const std::size_t limit = GlobalSize(data) / sizeof(wchar_t);
    std::size_t n = 0;
    while (n < limit && text[n] != L'\0') ++n;
    if (hasUnpairedSurrogate(text, n)) {
        r.outcome = Outcome::undecodable;
    } else {
        r.outcome = Outcome::text;
        r.bytes = fromWide(text, n);
    }
    GlobalUnlock(data);
    return r;
}

bool Win32Clipboard::empty() {
    return m_open && EmptyClipboard() != FALSE;
}

bool Win32Clipboard::setText(const std::string& text) {
    if (!m_open) return false;
    const std::wstring wide = toWide(text);
    const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!block) return false;
    void* p = GlobalLock(block);
    if (!p) {
        GlobalFree(block);
        return false;
    }
    std::memcpy(p, wide.c_str(), bytes);
    GlobalUnlock(block);
    // Windows makes CF_TEXT from this for programs that ask for ANSI text.
    if (!SetClipboardData(CF_UNICODETEXT, block)) {
        GlobalFree(block);
        return false;
    }
    markExcluded("ExcludeClipboardContentFromMonitorProcessing");
    markExcluded("CanIncludeInClipboardHistory");
    markExcluded("CanUploadToCloudClipboard");
    return true;
}

bool Win32Clipboard::close() {
    if (!m_open) return false;
    m_open = false;
    return CloseClipboard() != FALSE;
}

WindowHandle Win32Clipboard::setClipboardViewer(WindowHandle viewer) {
    return toHandle(SetClipboardViewer(toHwnd(viewer)));
}

bool Win32Clipboard::changeClipboardChain(WindowHandle viewer, WindowHandle next) {
    return ChangeClipboardChain(toHwnd(viewer), toHwnd(next)) != FALSE;
}

}  // namespace win32desk
