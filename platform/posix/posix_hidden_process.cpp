// The output goes to a file of its own, not a pipe: a process the command leaves behind
// would hold a pipe open, and the wait for its end would never end. The program is spawned
// directly: a shell in between cost a few milliseconds per run.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/hidden_process.h"

extern char** environ;

namespace platform {

namespace {

class PosixHiddenProcess : public HiddenProcess {
public:
    PosixHiddenProcess(const std::vector<std::string>& words, const std::string& folder,
                       const std::string& inputPath) {
        if (words.empty()) return;
        const char* tmp = std::getenv("TMPDIR");
        std::string name = std::string(tmp && *tmp == '/' ? tmp : "/tmp") + "/spell-output-XXXXXX";
        m_output = mkstemp(name.data());
        if (m_output < 0) return;
        unlink(name.c_str());
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, inputPath.empty() ? "/dev/null" : inputPath.c_str(),
                                         O_RDONLY, 0);
        posix_spawn_file_actions_adddup2(&actions, m_output, 1);
        // A relative program ("./aspell") is found in the folder it runs in.
        if (!folder.empty()) posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
        std::vector<char*> argv;
        for (const std::string& w : words) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) m_pid = pid;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~PosixHiddenProcess() override { finish(); }

    HiddenRun finish() override {
        if (m_pid > 0) {
            int status = 0;
            while (waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
            m_pid = 0;
            m_run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            readOutput();
        }
        if (m_output >= 0) {
            close(m_output);
            m_output = -1;
        }
        return m_run;
    }

private:
    void readOutput() {
        char buffer[4096];
        off_t offset = 0;
        for (;;) {
            const ssize_t n = pread(m_output, buffer, sizeof buffer, offset);
            if (n > 0) {
                m_run.output.append(buffer, static_cast<std::size_t>(n));
                offset += n;
            } else if (n == 0 || errno != EINTR) {
                break;
            }
        }
    }

    int m_output = -1;
    pid_t m_pid = 0;
    HiddenRun m_run;
};

}  // namespace

std::unique_ptr<HiddenProcess> startHidden(const std::vector<std::string>& words, const std::string& folder,
                                           const std::string& inputPath) {
    return std::make_unique<PosixHiddenProcess>(words, folder, inputPath);
}

}  // namespace platform
