/*
 * Loads the Aspell DLL on demand and hands out its functions as a bound table, or says in words
 * why it cannot. api() builds the path from the folder fixed at construction, checks that the file
 * is there, loads it, binds the functions by name, and stores module and table only once all of
 * that has succeeded. A failed call therefore leaves the object as it was, and the next one starts
 * over. Text is UTF-8 outside and becomes UTF-16 for the wide system calls.
 */
#include "platform/win32/win32_aspell.h"

#include <windows.h>

#include <vector>

namespace win32 {

namespace {

// The first call has no buffer and returns the number of units needed; the second fills them.
// Empty text leaves early because the system call rejects a length of zero.
std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string utf8(const wchar_t* text, int length) {
    if (length <= 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
    return out;
}

// The system's words for an error code, without the trailing line end.
std::string errorText(DWORD code) {
    wchar_t* text = nullptr;
    // With ALLOCATE_BUFFER the system allocates the text and stores its address in the pointer,
    // hence the cast and the LocalFree below. IGNORE_INSERTS keeps placeholders such as %1 from
    // reading arguments that are not passed.
    const DWORD n = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string reason = n && text ? utf8(text, static_cast<int>(n)) : "error " + std::to_string(code);
    if (text) LocalFree(text);
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.'))
        reason.pop_back();
    return reason;
}

}  // namespace

std::string programFolder() {
    std::vector<wchar_t> path(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        // A result as long as the buffer means the path was cut, so the buffer doubles, 260 to 520
        // and on, until the path fits.
        if (n < path.size()) {
            std::wstring full(path.data(), n);
            const auto slash = full.find_last_of(L"\\/");
            if (slash == std::wstring::npos) return {};
            // The slash's index is the folder's length: in C:\Tools\app.exe it is 8, which gives
            // C:\Tools.
            return utf8(full.data(), static_cast<int>(slash));
        }
        path.resize(path.size() * 2);
    }
}

Win32AspellLibrary::Win32AspellLibrary(std::string folder)
    : m_folder(folder.empty() ? programFolder() : std::move(folder)) {}

// Unloading invalidates the function pointers handed out by api(), so this object must outlive
// their use.
Win32AspellLibrary::~Win32AspellLibrary() {
    if (m_module) FreeLibrary(static_cast<HMODULE>(m_module));
}

const checker_dialog::AspellApi* Win32AspellLibrary::api(std::string& problem) {
    if (m_module) return &m_api;
    const std::string path = m_folder + "\\" + kFileName;
    const std::wstring widePath = wide(path);
    if (GetFileAttributesW(widePath.c_str()) == INVALID_FILE_ATTRIBUTES) {
        problem =
            std::string("Cannot check spelling: ") + kFileName + " was not found in " + m_folder +
            ". The Aspell library belongs in the program's folder, with Aspell's data and dict folders.";
        return nullptr;
    }
    // A full path, and its own folder searched for what it needs: no other copy is picked up.
    const HMODULE module = LoadLibraryExW(widePath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!module) {
        problem =
            "Cannot check spelling: " + path + " could not be loaded (" + errorText(GetLastError()) + ").";
        return nullptr;
    }
    // Bound into a local table first, so that a library lacking a function never leaves m_api half
    // filled.
    checker_dialog::AspellApi api;
    const auto missing = checker_dialog::bindAspellApi(
        api, [module](const char* name) { return reinterpret_cast<void*>(GetProcAddress(module, name)); },
        false);
    if (!missing.empty()) {
        FreeLibrary(module);
        problem = "Cannot check spelling: " + path + " has no function " + missing.front() +
                  "; it is not the GNU Aspell 0.60 library.";
        return nullptr;
    }
    m_module = module;
    m_api = api;
    return &m_api;
}

checker_dialog::SpellerOptions windowsSpellerOptions() {
    return {
        .encoding = "utf-8", .prefixOnlyWithData = false, .library = std::make_shared<Win32AspellLibrary>()};
}

}  // namespace win32
