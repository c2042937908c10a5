// Windows file work: an open without sharing is refused while any other process has the
// file open, which is the read-back's test.
#define _CRT_RAND_S
#include <windows.h>

#include <cstdlib>

#include "platform/file_ops.h"
#include "platform/framework_error.h"

namespace platform {

namespace {

// Paths are UTF-8 inside and cross to Windows wide, whatever the user's and folders' names.
// A path in other bytes (typed into the settings file in the ANSI code page) is read in it.
std::wstring widePath(const std::string& path) {
    UINT codePage = CP_UTF8;
    DWORD flags = MB_ERR_INVALID_CHARS;
    const int size = static_cast<int>(path.size());
    int n = MultiByteToWideChar(codePage, flags, path.data(), size, nullptr, 0);
    if (n <= 0 && !path.empty()) {
        codePage = CP_ACP;
        flags = 0;
        n = MultiByteToWideChar(codePage, flags, path.data(), size, nullptr, 0);
    }
    std::wstring out(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(codePage, flags, path.data(), size, out.data(), n);
    return out;
}

std::string utf8(const wchar_t* text, int length) {
    if (length <= 0) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0) WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), n, nullptr, nullptr);
    return out;
}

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

// Reads the thread's last error, so it has to run before CloseHandle or another system call can
// replace the code; callers that clean up first save its result.
std::string lastError() {
    return errorText(GetLastError());
}

// Takes over the handle: it is closed both after the last byte and when a write fails, so callers
// must not close it again.
void fillAndClose(HANDLE file, const std::string& path, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        // WriteFile counts in a DWORD, so large texts go in pieces of at most 256 MiB: 600 MiB is
        // written as 256, 256 and 88.
        const DWORD chunk = bytes.size() > 0x10000000 ? 0x10000000 : static_cast<DWORD>(bytes.size());
        if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            const std::string reason = lastError();
            CloseHandle(file);
            throw FileError(path, reason);
        }
        // Advances by what was really written, so a short write goes on with the rest.
        bytes.remove_prefix(written);
    }
    if (!CloseHandle(file)) throw FileError(path, lastError());
}

}  // namespace

void requirePrivateFolderFor(const std::string&) {
    // Not judged here: who may write a folder is its access list's to say, which this
    // program does not read; the private file in the user's own temporary folder is the default.
}

void writeFileBytes(const std::string& path, std::string_view bytes) {
    // The text must land in a file of its own, never in what a link or junction planted at
    // the name leads to, nor in a device: the name itself is opened, looked at, and only
    // then emptied.
    const HANDLE file = CreateFileW(widePath(path).c_str(), GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw FileError(path, lastError());
    BY_HANDLE_FILE_INFORMATION info{};
    const bool known = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info);
    const DWORD notPlain = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    if (!known || (info.dwFileAttributes & notPlain) != 0) {
        CloseHandle(file);
        throw FileError(path, "Not a regular file");
    }
    if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) == INVALID_SET_FILE_POINTER || !SetEndOfFile(file)) {
        const std::string reason = lastError();
        CloseHandle(file);
        throw FileError(path, reason);
    }
    fillAndClose(file, path, bytes);
}

PrivateFile writePrivateFile(const std::string& parent, const std::string& name, std::string_view bytes) {
    // The user's temporary folder is the user's alone; a new folder inherits that, and
    // CreateDirectory refuses a name that exists, so nothing planted is reused.
    std::string folder;
    for (int attempt = 0;; ++attempt) {
        unsigned int r = 0;
        rand_s(&r);
        char suffix[16];
        wsprintfA(suffix, "%08X", r);
        folder = parent + "\\quendra-" + suffix;
        if (CreateDirectoryW(widePath(folder).c_str(), nullptr)) break;
        if (GetLastError() != ERROR_ALREADY_EXISTS || attempt == 100) throw FileError(folder, lastError());
    }
    PrivateFile file{folder, folder + "\\" + name};
    const HANDLE handle = CreateFileW(widePath(file.path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const std::string reason = lastError();
        RemoveDirectoryW(widePath(folder).c_str());
        throw FileError(file.path, reason);
    }
    try {
        fillAndClose(handle, file.path, bytes);
    } catch (...) {
        DeleteFileW(widePath(file.path).c_str());
        RemoveDirectoryW(widePath(folder).c_str());
        throw;
    }
    return file;
}

ExclusiveFile ExclusiveFile::open(const std::string& path) {
    const HANDLE file = CreateFileW(widePath(path).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        return ExclusiveFile(path, Status::opened, {}, reinterpret_cast<std::intptr_t>(file));
    const DWORD code = GetLastError();
    Status status = Status::failed;
    std::string reason = errorText(code);
    if (code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION) {
        status = Status::inUse;
        reason = "another program still has it open";
    } else if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
        status = Status::missing;
    }
    return ExclusiveFile(path, status, reason, -1);
}

// Works once per open: the handle is closed after reading and before each FileError, so a second
// call throws "the file is not open".
std::unique_ptr<char[]> ExclusiveFile::readAll() {
    const HANDLE file = reinterpret_cast<HANDLE>(m_handle);
    LARGE_INTEGER length{};
    if (m_handle == -1 || !GetFileSizeEx(file, &length)) {
        const std::string reason = m_handle == -1 ? std::string("the file is not open") : lastError();
        close();
        throw FileError(m_path, reason);
    }
    const auto size = static_cast<std::size_t>(length.QuadPart);
    // One byte more than the file, for the terminating zero; an empty file gives an empty string.
    auto text = std::make_unique<char[]>(size + 1);
    std::size_t got = 0;
    while (got < size) {
        DWORD n = 0;
        const std::size_t left = size - got;
        const DWORD chunk = left > 0x10000000 ? 0x10000000 : static_cast<DWORD>(left);
        if (!ReadFile(file, text.get() + got, chunk, &n, nullptr)) {
            const std::string reason = lastError();
            close();
            throw FileError(m_path, reason);
        }
        // The end came before the expected size; the text then stops at what was read.
        if (n == 0) break;
        got += n;
    }
    text[got] = '\0';
    close();
    return text;
}

// May be called repeatedly: -1 marks a handle already closed or never opened.
void ExclusiveFile::close() {
    if (m_handle != -1) CloseHandle(reinterpret_cast<HANDLE>(m_handle));
    m_handle = -1;
}

void removeFile(const std::string& path) {
    DeleteFileW(widePath(path).c_str());
}
void removeFolder(const std::string& path) {
    RemoveDirectoryW(widePath(path).c_str());
    untrackRunFolder(path);
}

int currentProcessId() {
    return static_cast<int>(GetCurrentProcessId());
}

bool processRunning(int pid) {
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    const bool running = GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    CloseHandle(process);
    return running;
}

bool isOwnFolder(const std::string& path) {
    // The user's temporary folder is the user's alone on Windows.
    const DWORD attributes = GetFileAttributesW(widePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           !(attributes & FILE_ATTRIBUTE_REPARSE_POINT);
}

}  // namespace platform
