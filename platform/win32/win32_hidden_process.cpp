// The command runs as a program with no console window; its output comes through a pipe.
#include <windows.h>

#include <vector>

#include "platform/hidden_process.h"

namespace platform {

namespace {

HiddenRun runNow(const std::string& commandLine, const std::string& folder, const std::string& inputPath) {
    HiddenRun run;
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, &inherit, 0)) return run;
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);
    HANDLE input = CreateFileA(inputPath.empty() ? "NUL" : inputPath.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit, OPEN_EXISTING, 0, nullptr);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input;
    startup.hStdOutput = writeEnd;
    startup.hStdError = writeEnd;
    PROCESS_INFORMATION process{};
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    const BOOL started =
        input != INVALID_HANDLE_VALUE &&
        CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    CloseHandle(writeEnd);
    if (input != INVALID_HANDLE_VALUE) CloseHandle(input);
    if (started) {
        // Read while the program runs, and what is left once it has ended: a process it left
        // behind may keep the pipe open.
        char buffer[4096];
        for (;;) {
            const bool ended = WaitForSingleObject(process.hProcess, 10) == WAIT_OBJECT_0;
            DWORD available = 0;
            while (PeekNamedPipe(readEnd, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
                DWORD n = 0;
                if (!ReadFile(readEnd, buffer, sizeof buffer, &n, nullptr) || n == 0) break;
                run.output.append(buffer, n);
            }
            if (ended) break;
        }
        DWORD code = 1;
        GetExitCodeProcess(process.hProcess, &code);
        run.status = static_cast<int>(code);
        CloseHandle(process.hProcess);
        CloseHandle(process.hThread);
    }
    CloseHandle(readEnd);
    return run;
}

// Run to its end at once: its pipe is read while it runs, and one left to fill would stop it.
class FinishedProcess : public HiddenProcess {
public:
    explicit FinishedProcess(HiddenRun run) : m_run(std::move(run)) {}
    HiddenRun finish() override { return m_run; }

private:
    HiddenRun m_run;
};

}  // namespace

std::unique_ptr<HiddenProcess> startHidden(const std::vector<std::string>& words, const std::string& folder,
                                           const std::string& inputPath) {
    std::string commandLine;
    for (const std::string& w : words) commandLine += (commandLine.empty() ? "" : " ") + w;
    return std::make_unique<FinishedProcess>(runNow(commandLine, folder, inputPath));
}

}  // namespace platform
