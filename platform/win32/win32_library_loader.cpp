/*
 * Loads DLLs on Windows and hands each one out as an object that keeps it loaded for as long as
 * the object lives. Paths come in as UTF-8 and are widened for the system's wide calls, while
 * error texts and the program's folder are turned back into UTF-8. A failed load gives a null
 * pointer and a reason in words instead of an exception.
 */
#include "platform/win32/win32_library_loader.h"

#include <windows.h>

#include <vector>

namespace win32 {

namespace {

// The first call measures, the second converts into a string of that size. Empty input returns
// early because the conversion call rejects a length of zero.
std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

// The length is passed explicitly, so the text needs no terminating zero and the result holds
// none.
std::string utf8(const wchar_t* text, int length) {
    if (length <= 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
    return out;
}

// The system's words for an error code, without the trailing line end and full stop.
std::string errorText(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = n && text ? utf8(text, static_cast<int>(n)) : "error " + std::to_string(code);
    if (text) LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

// Owns the module: the destructor drops its reference, so copying is barred to keep it from being
// freed twice. Pointers from symbol() must not be used after the object is gone.
class Win32Library final : public platform::LoadedLibrary {
public:
    explicit Win32Library(HMODULE module) : m_module(module) {}
    ~Win32Library() override { FreeLibrary(m_module); }
    Win32Library(const Win32Library&) = delete;
    Win32Library& operator=(const Win32Library&) = delete;

    void* symbol(const char* name) override {
        return reinterpret_cast<void*>(GetProcAddress(m_module, name));
    }

private:
    HMODULE m_module;
};

}  // namespace

// True for a folder as well as a file, since only the presence of attributes is tested.
bool Win32LibraryLoader::exists(const std::string& path) {
    return GetFileAttributesW(wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::unique_ptr<platform::LoadedLibrary> Win32LibraryLoader::load(const std::string& path,
                                                                  std::string& reason) {
    // A full path with the altered search order: this file, and what it imports from its own
    // folder before the usual places.
    const HMODULE module = LoadLibraryExW(wide(path).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        reason = errorText(GetLastError());
        return nullptr;
    }
    return std::make_unique<Win32Library>(module);
}

// A path that does not fit is cut short and reported as the full buffer size, so the buffer
// doubles (260, 520, 1040) until the length is smaller than it.
std::string programFolder() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            const std::wstring full(path.data(), n);
            const auto slash = full.find_last_of(L"\\/");
            if (slash == std::wstring::npos) return {};
            // The slash's index is also the length before it: in "C:\App\x.exe" it is 6, which
            // gives "C:\App".
            return utf8(full.data(), static_cast<int>(slash));
        }
        path.resize(path.size() * 2);
    }
}

}  // namespace win32
