// POSIX file work. There is no exclusive open here: a write lease stands in for it, since
// the kernel grants one only while no other descriptor has the file open (Linux).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/file_ops.h"
#include "platform/framework_error.h"

namespace platform {

namespace {

std::string lastError() {
    return std::strerror(errno);
}

// Writes every byte, through short writes and interruptions; false with errno set.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes and closes `fd`, which was opened on `path`; FileError with the reason on failure.
void fillAndClose(int fd, const std::string& path, std::string_view bytes) {
    if (!writeAll(fd, bytes)) {
        const std::string reason = lastError();
        ::close(fd);
        throw FileError(path, reason);
    }
    if (::close(fd) != 0) throw FileError(path, lastError());
}

// True when the kernel would grant a write lease, i.e. nobody else has the file open;
// the lease is then held until the descriptor closes. True as well where leases do not
// work (another file system, a file owned by someone else): then nothing can be told.
bool aloneWithFile(int fd) {
#if defined(F_SETLEASE) && defined(F_SETSIG)
    // A lease break is signalled to the holder, SIGIO by default, which would end the
    // program; SIGURG is ignored unless someone asks for it.
    ::fcntl(fd, F_SETSIG, SIGURG);
    if (::fcntl(fd, F_SETLEASE, F_WRLCK) == 0) return true;
    return errno != EAGAIN && errno != EBUSY;
#else
    (void)fd;
    return true;
#endif
}

// Others may create or rename entries in a folder they can write, unless the sticky bit
// keeps each entry to its owner.
bool othersMayWrite(const struct stat& st) {
    return (st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0;
}

}  // namespace

void requirePrivateFolderFor(const std::string& path) {
    const auto slash = path.rfind('/');
    const std::string given = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    char real[PATH_MAX];
    if (!::realpath(given.c_str(), real)) throw FileError(path, lastError());
    std::string folder = real;
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) throw FileError(path, lastError());
    if (st.st_uid != ::geteuid()) throw FileError(path, "the folder " + folder + " belongs to another user");
    if (othersMayWrite(st)) throw FileError(path, "the folder " + folder + " can be written by other users");
    while (folder != "/") {
        const auto up = folder.rfind('/');
        folder = up == 0 ? "/" : folder.substr(0, up);
        if (::stat(folder.c_str(), &st) != 0) throw FileError(path, lastError());
        if (st.st_uid != ::geteuid() && st.st_uid != 0)
            throw FileError(path, "the folder " + folder + " belongs to another user");
        if (othersMayWrite(st))
            throw FileError(path, "the folder " + folder + " can be written by other users");
    }
}

void writeFileBytes(const std::string& path, std::string_view bytes) {
    // The text must land in a file of its own, never in what a link planted at the name
    // leads to, nor in a directory, device or FIFO (opened without blocking, so a FIFO
    // cannot stall the program; a plain file ignores the flag).
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) throw FileError(path, lastError());
    struct stat st {};
    const bool known = ::fstat(fd, &st) == 0;
    if (!known || !S_ISREG(st.st_mode)) {
        const std::string reason = known ? std::string("Not a regular file") : lastError();
        ::close(fd);
        throw FileError(path, reason);
    }
    // Truncated only once it is known to be a plain file.
    if (::ftruncate(fd, 0) != 0) {
        const std::string reason = lastError();
        ::close(fd);
        throw FileError(path, reason);
    }
    fillAndClose(fd, path, bytes);
}

PrivateFile writePrivateFile(const std::string& parent, const std::string& name, std::string_view bytes) {
    // The process id in the name lets a later start tell a folder whose run is gone.
    std::string folder = parent + "/" + runFolderPrefix("quendra") + "XXXXXX";
    std::vector<char> pattern(folder.begin(), folder.end());
    pattern.push_back('\0');
    // mkdtemp picks an unpredictable name, refuses anything that exists and makes it 0700.
    if (!::mkdtemp(pattern.data())) throw FileError(folder, lastError());
    folder = pattern.data();
    trackRunFolder(folder);
    PrivateFile file{folder, folder + "/" + name};
    const int fd = ::open(file.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        const std::string reason = lastError();
        removeFolder(folder);
        throw FileError(file.path, reason);
    }
    try {
        fillAndClose(fd, file.path, bytes);
    } catch (...) {
        ::unlink(file.path.c_str());
        removeFolder(folder);
        throw;
    }
    return file;
}

ExclusiveFile ExclusiveFile::open(const std::string& path) {
    // Non-blocking, so a FIFO put in the file's place cannot stall the program here; not
    // through a link planted at the name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW);
    if (fd < 0) {
        const Status status = errno == ENOENT ? Status::missing : Status::failed;
        return ExclusiveFile(path, status, lastError(), -1);
    }
    if (!aloneWithFile(fd)) {
        ::close(fd);
        return ExclusiveFile(path, Status::inUse, "another program still has it open", -1);
    }
    return ExclusiveFile(path, Status::opened, {}, fd);
}

std::unique_ptr<char[]> ExclusiveFile::readAll() {
    const int fd = static_cast<int>(m_handle);
    struct stat st {};
    if (fd < 0 || ::fstat(fd, &st) != 0) {
        const std::string reason = fd < 0 ? std::string("the file is not open") : lastError();
        close();
        throw FileError(m_path, reason);
    }
    const auto size = static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 0);
    auto text = std::make_unique<char[]>(size + 1);
    std::size_t got = 0;
    while (got < size) {
        const ssize_t n = ::read(fd, text.get() + got, size - got);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            const std::string reason = lastError();
            close();
            throw FileError(m_path, reason);
        }
        got += static_cast<std::size_t>(n);
    }
    text[got] = '\0';
    close();
    return text;
}

void ExclusiveFile::close() {
    if (m_handle >= 0) ::close(static_cast<int>(m_handle));
    m_handle = -1;
}

void removeFile(const std::string& path) {
    ::unlink(path.c_str());
}
void removeFolder(const std::string& path) {
    ::rmdir(path.c_str());
    untrackRunFolder(path);
}

int currentProcessId() {
    return static_cast<int>(::getpid());
}

bool processRunning(int pid) {
    // EPERM: it runs, as another user's.
    return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM);
}

bool isOwnFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace platform
