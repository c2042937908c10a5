// The parts of ExclusiveFile that every desktop shares.
#include "platform/file_ops.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <utility>
#include <vector>

namespace platform {

ExclusiveFile::ExclusiveFile(std::string path, Status status, std::string reason, std::intptr_t handle)
    : m_path(std::move(path)), m_status(status), m_reason(std::move(reason)), m_handle(handle) {}

// The source is left with handle -1, so two objects never hold the same handle. Its status is only
// copied, so a moved-from file can still report opened.
ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_status(other.m_status),
      m_reason(std::move(other.m_reason)),
      m_handle(std::exchange(other.m_handle, -1)) {}

ExclusiveFile& ExclusiveFile::operator=(ExclusiveFile&& other) noexcept {
    if (this != &other) {
        // Gives up the handle held so far before it is overwritten; the self-check above keeps a
        // self-move from closing the file.
        close();
        m_path = std::move(other.m_path);
        m_status = other.m_status;
        m_reason = std::move(other.m_reason);
        m_handle = std::exchange(other.m_handle, -1);
    }
    return *this;
}

ExclusiveFile::~ExclusiveFile() {
    close();
}

namespace {

std::vector<std::string>& runFolders() {
    static std::vector<std::string> folders;
    return folders;
}

// Only files are in a run folder (the text, Aspell's backup and work file, the console's
// status); a link is removed itself, never what it leads to.
void removeWithFiles(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind;
        // A real subfolder is skipped. The folder is then not empty, so the final fs::remove fails
        // quietly and leaves it in place.
        if (!it->is_directory(kind) || it->is_symlink(kind)) fs::remove(it->path(), kind);
    }
    fs::remove(folder, ec);
}

// The process id in "<tag>-<digits>-XXXXXX", or 0 when the name is not one of those.
int runOf(const std::string& name, const std::string& tag) {
    const std::string start = tag + "-";
    if (name.size() <= start.size() || name.compare(0, start.size(), start) != 0) return 0;
    std::size_t i = start.size();
    const std::size_t digits = i;
    while (i < name.size() && std::isdigit(static_cast<unsigned char>(name[i]))) ++i;
    // With tag "chk", "chk-1234-a1B2c3" gives 1234, while "chk-1234-abc" gives 0 because six
    // characters must follow the second dash. At most nine digits are taken, so the number fits an
    // int.
    if (i == digits || i - digits > 9 || i >= name.size() || name[i] != '-' || name.size() - i - 1 != 6)
        return 0;
    return std::atoi(name.c_str() + digits);
}

}  // namespace

std::string runFolderPrefix(const std::string& tag) {
    // runOf parses this same shape, so the two have to change together.
    return tag + "-" + std::to_string(currentProcessId()) + "-";
}

void trackRunFolder(const std::string& folder) {
    static const bool atExit = std::atexit(&removeRunFolders) == 0;
    (void)atExit;
    runFolders().push_back(folder);
}

void untrackRunFolder(const std::string& folder) {
    // Matches by exact text, so pass the path as it was given to trackRunFolder; an unknown one
    // changes nothing.
    std::erase(runFolders(), folder);
}

void removeRunFolders() {
    for (const std::string& folder : runFolders()) removeWithFiles(folder);
    // Emptying the list makes a second call do nothing.
    runFolders().clear();
}

void removeAbandonedRunFolders(const std::string& parent, const std::string& tag) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (fs::directory_iterator it(parent, ec), end; !ec && it != end; it.increment(ec)) {
        const int pid = runOf(it->path().filename().string(), tag);
        // Skips names that do not parse, this run's own folders and those of runs still going. If
        // the id now belongs to some other process, the folder stays for a later call.
        if (pid <= 0 || pid == currentProcessId() || processRunning(pid)) continue;
        const std::string folder = it->path().string();
        // A matching name does not show whose folder it is, since others may be able to create
        // folders under parent, so ownership is checked before anything is deleted.
        if (isOwnFolder(folder)) removeWithFiles(folder);
    }
}

}  // namespace platform
