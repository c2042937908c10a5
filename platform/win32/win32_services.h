// Messages, message boxes, the shell, the runtime and the debugger channel on Windows.
#pragma once

#include "platform/debug_output.h"
#include "platform/message_boxes.h"
#include "platform/messaging.h"
#include "platform/runtime.h"
#include "platform/shell.h"
#include "platform/win32/win32_core.h"

namespace win32desk {

// Private messages to the program's own dialogs travel as WM_APP + n (see kPrivateBase).
unsigned nativeMessage(Win32Core& core, HWND window, unsigned message);

// The core is held by reference, so it must outlive this object. The reference also makes the
// class non-assignable, and one instance stays bound to one core.
class Win32Messaging final : public platform::Messaging {
public:
    explicit Win32Messaging(Win32Core& core) : m_core(core) {}
    platform::LResult sendMessage(WindowHandle window, unsigned message, platform::WParam wParam,
                                  platform::LParam lParam) override;
    bool postMessage(WindowHandle window, unsigned message, platform::WParam wParam,
                     platform::LParam lParam) override;

private:
    Win32Core& m_core;
};

class Win32MessageBoxes final : public platform::MessageBoxes {
public:
    explicit Win32MessageBoxes(Win32Core& core) : m_core(core) {}
    int messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                   platform::MessageBoxType type) override;

private:
    Win32Core& m_core;
};

class Win32Shell final : public platform::Shell {
public:
    bool shellOpen(const std::string& target) override;
    // HKCU\Software\Microsoft\Windows\CurrentVersion\Run, value `name`: "<executable>".
    bool offersStartAtSignIn() override { return true; }
    bool startsAtSignIn(const std::string& name) override;
    bool setStartAtSignIn(const std::string& name, const std::string& executable, bool on) override;
};

class Win32Runtime final : public platform::Runtime {
public:
    explicit Win32Runtime(Win32Core& core) : m_core(core) {}
    std::string executablePath() override;
    std::string lineEnd() override { return "\r\n"; }
    char pathSeparator() override { return '\\'; }
    bool fileExists(const std::string& path) override;
    bool setWorkingDirectory(const std::string& path) override;
    std::string workingDirectory() override;
    int runConsoleCommand(const std::string& commandLine) override;
    void sleep(unsigned ms) override;
    std::string settingsPathFor(const std::string& besideExecutable) override { return besideExecutable; }
    std::string userTempDirectory() override;
    std::string userLocaleName() override;

private:
    Win32Core& m_core;
};

class Win32DebugOutput final : public platform::DebugOutput {
public:
    // A string_view promises no terminating zero, so `bytes.data()` alone can't go to a call that
    // expects a C string.
    void outputDebugString(std::string_view bytes) override;
};

}  // namespace win32desk
