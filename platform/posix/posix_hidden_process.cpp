// The output goes to a file of its own, not a pipe: a process the command leaves behind
// would hold a pipe open, and the wait for its end would never end.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/hidden_process.h"

namespace platform {

HiddenRun runHidden(const std::string& commandLine, const std::string& folder, const std::string& inputPath) {
    HiddenRun run;
    const char* tmp = std::getenv("TMPDIR");
    std::string name = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/spell-output-XXXXXX";
    const int output = mkstemp(name.data());
    if (output < 0) return run;
    unlink(name.c_str());
    const pid_t pid = fork();
    if (pid < 0) {
        close(output);
        return run;
    }
    if (pid == 0) {
        const int input = open(inputPath.empty() ? "/dev/null" : inputPath.c_str(), O_RDONLY);
        if (input < 0 || dup2(input, 0) < 0 || dup2(output, 1) < 0) _exit(127);
        if (!folder.empty() && chdir(folder.c_str()) != 0) _exit(127);
        execl("/bin/sh", "sh", "-c", commandLine.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        const ssize_t n = pread(output, buffer, sizeof buffer, offset);
        if (n > 0) {
            run.output.append(buffer, static_cast<std::size_t>(n));
            offset += n;
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(output);
    return run;
}

}  // namespace platform
