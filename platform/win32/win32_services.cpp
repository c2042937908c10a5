#include "platform/win32/win32_services.h"

#include <direct.h>
#include <io.h>
#include <shellapi.h>

#include <cstdlib>
#include <cwchar>
#include <vector>

#include "platform/win32/win32_text.h"

namespace win32desk {

unsigned nativeMessage(Win32Core& core, HWND window, unsigned message) {
    if (message >= platform::msg::user && message - platform::msg::user < kPrivateCount &&
        core.dialog(window))
        return kPrivateBase + (message - platform::msg::user);
    return message;
}

platform::LResult Win32Messaging::sendMessage(WindowHandle window, unsigned message, platform::WParam wParam,
                                              platform::LParam lParam) {
    const HWND hwnd = toHwnd(window);
    if (!IsWindow(hwnd)) return 0;
    return SendMessageA(hwnd, nativeMessage(m_core, hwnd, message), wParam, lParam);
}

bool Win32Messaging::postMessage(WindowHandle window, unsigned message, platform::WParam wParam,
                                 platform::LParam lParam) {
    const HWND hwnd = toHwnd(window);
    if (!IsWindow(hwnd)) return false;
    return PostMessageA(hwnd, nativeMessage(m_core, hwnd, message), wParam, lParam) != FALSE;
}

int Win32MessageBoxes::messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                                  platform::MessageBoxType type) {
    const HWND hwnd = toHwnd(owner);
    const UINT style = type == platform::MessageBoxType::okCancel ? MB_OKCANCEL : MB_OK;
    // Its owner first, as before the box: an activation still to come would take the front
    // from the box, and the box may not take it from the editor itself.
    m_core.activateDeferredNow();
    const int answer =
        MessageBoxA(IsWindow(hwnd) ? hwnd : nullptr, toAnsi(text).c_str(), toAnsi(caption).c_str(), style);
    return answer == 0 ? platform::kAnswerCancel : answer;
}

bool Win32Shell::shellOpen(const std::string& target) {
    const auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteW(nullptr, L"open", toWide(target).c_str(), L"", L"", SW_SHOWNORMAL));
    return result > 32;
}

namespace {

const wchar_t* const kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

}  // namespace

bool Win32Shell::startsAtSignIn(const std::string& name) {
    return RegGetValueW(HKEY_CURRENT_USER, kRunKey, toWide(name).c_str(), RRF_RT_REG_SZ, nullptr, nullptr,
                        nullptr) == ERROR_SUCCESS;
}

bool Win32Shell::setStartAtSignIn(const std::string& name, const std::string& executable, bool on) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    LSTATUS status;
    if (on) {
        // Quoted, as the installer writes it: the folder may hold blanks.
        const std::wstring command = L"\"" + toWide(executable) + L"\"";
        status = RegSetValueExW(key, toWide(name).c_str(), 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(command.c_str()),
                                static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    } else {
        status = RegDeleteValueW(key, toWide(name).c_str());
        if (status == ERROR_FILE_NOT_FOUND) status = ERROR_SUCCESS;
    }
    RegCloseKey(key);
    return status == ERROR_SUCCESS;
}

// Paths cross to Windows through the wide calls and are UTF-8 inside: the ANSI code page
// cannot hold every user's or folder's name.
std::string Win32Runtime::executablePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0) return {};
        if (n < buffer.size()) return fromWide(buffer.data(), n);
        // Cut short: a longer path than MAX_PATH.
        if (buffer.size() >= 32768) return {};
        buffer.resize(buffer.size() * 2);
    }
}

bool Win32Runtime::fileExists(const std::string& path) {
    return _waccess(toWide(path).c_str(), 0) == 0;
}

bool Win32Runtime::setWorkingDirectory(const std::string& path) {
    return _wchdir(toWide(path).c_str()) == 0;
}

std::string Win32Runtime::workingDirectory() {
    wchar_t* cwd = _wgetcwd(nullptr, 0);
    if (!cwd) return {};
    std::string out = fromWide(cwd, wcslen(cwd));
    std::free(cwd);
    return out;
}

namespace {

// Ctrl+C and Ctrl+Break in the console end the command, not this program attached to it.
BOOL WINAPI keepRunningOnBreak(DWORD event) {
    return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

// The console that system() runs the command in. Left to itself, system() gives the command
// interpreter a new console in the OEM code page, while the file the command rewrites is in
// the ANSI one: a letter such as "é" would be shown as another one and, typed there, reach
// the file as another byte. So the console is made here, set to the ANSI code page, and the
// command interpreter and its program inherit it.
class AnsiConsole {
public:
    AnsiConsole() {
        m_own = AllocConsole() != FALSE;
        if (m_own) {
            // The title the console of system() has: the command interpreter's path.
            if (const char* interpreter = std::getenv("ComSpec")) SetConsoleTitleA(interpreter);
            SetConsoleCtrlHandler(keepRunningOnBreak, TRUE);
        }
        // A console this program already had is set back as it was afterwards.
        m_inputCodePage = GetConsoleCP();
        m_outputCodePage = GetConsoleOutputCP();
        SetConsoleCP(GetACP());
        SetConsoleOutputCP(GetACP());
    }
    ~AnsiConsole() {
        if (m_own) {
            leave();
            return;
        }
        if (m_inputCodePage) SetConsoleCP(m_inputCodePage);
        if (m_outputCodePage) SetConsoleOutputCP(m_outputCodePage);
    }
    AnsiConsole(const AnsiConsole&) = delete;
    AnsiConsole& operator=(const AnsiConsole&) = delete;

    bool own() const { return m_own && m_attached; }

    // True once another process has joined the console.
    bool shared() const {
        DWORD members[4] = {};
        return GetConsoleProcessList(members, 4) > 1;
    }

    // The console lives on while the others are attached to it; closing its window then ends
    // them, not this program.
    void leave() {
        if (!m_attached) return;
        m_attached = false;
        FreeConsole();
        SetConsoleCtrlHandler(keepRunningOnBreak, FALSE);
    }

private:
    bool m_own = false;
    bool m_attached = true;
    UINT m_inputCodePage = 0;
    UINT m_outputCodePage = 0;
};

struct ConsoleCommand {
    const std::wstring& commandLine;
    int status = -1;
};

DWORD WINAPI runSystem(void* parameter) {
    auto* command = static_cast<ConsoleCommand*>(parameter);
    command->status = _wsystem(command->commandLine.c_str());
    return 0;
}

}  // namespace

int Win32Runtime::runConsoleCommand(const std::string& utf8CommandLine) {
    // Wide, so that the paths in it reach the command interpreter and Aspell whole.
    const std::wstring commandLine = toWide(utf8CommandLine);
    m_core.activateDeferredNow();
    AnsiConsole console;
    if (!console.own()) return _wsystem(commandLine.c_str());
    // system() waits on a thread of its own, so that this program can leave the console as
    // soon as the command interpreter has joined it.
    ConsoleCommand command{commandLine};
    const HANDLE thread = CreateThread(nullptr, 0, runSystem, &command, 0, nullptr);
    if (!thread) return _wsystem(commandLine.c_str());
    while (WaitForSingleObject(thread, 10) == WAIT_TIMEOUT) {
        if (console.shared()) {
            console.leave();
            WaitForSingleObject(thread, INFINITE);
            break;
        }
    }
    CloseHandle(thread);
    return command.status;
}

void Win32Runtime::sleep(unsigned ms) {
    Sleep(ms);
}

std::string Win32Runtime::userTempDirectory() {
    wchar_t buffer[MAX_PATH + 2] = {};
    const DWORD n = GetTempPathW(MAX_PATH + 2, buffer);
    if (n == 0 || n > MAX_PATH + 1) return {};
    std::string path = fromWide(buffer, n);
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    return path;
}

std::string Win32Runtime::userLocaleName() {
    wchar_t buffer[LOCALE_NAME_MAX_LENGTH] = {};
    const int n = GetUserDefaultLocaleName(buffer, LOCALE_NAME_MAX_LENGTH);
    return n > 1 ? fromWide(buffer, static_cast<std::size_t>(n - 1)) : std::string();
}

void Win32DebugOutput::outputDebugString(std::string_view bytes) {
    const std::string line(bytes);
    OutputDebugStringA(line.c_str());
}

}  // namespace win32desk
