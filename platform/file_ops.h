// The operating system's file work for a checker that hands text to another program: the
// temporary file written, read back alone, removed. Bytes are never converted. Failures that
// end a check raise platform::FileError. One implementation per operating system
// (platform/posix/, platform/win32/); the build links the one for its target.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// FileError naming `path` when the folder that is to hold it could let another user plant or
// redirect files there, as the checking program writes its own work files beside it: a
// folder that is not this user's, or one that a group or everyone may write without the
// sticky bit, or a folder above it where others could swap it (not this user's nor the
// administrator's, or writable by others without the sticky bit). A missing folder is the
// reason the system gives for it.
void requirePrivateFolderFor(const std::string& path);

// Creates `path` or truncates it, writes `bytes` and closes it; FileError when any step fails.
void writeFileBytes(const std::string& path, std::string_view bytes);

// A temporary file in a new folder of its own, made so that no other user can read it or
// redirect it: the folder's name is unpredictable, only this user may enter it, and nothing
// that already exists is followed or reused. Aspell's backup and work files land beside it,
// in the same folder.
struct PrivateFile {
    std::string folder;
    std::string path;
};
// Makes the folder under `parent` and the file `name` in it holding `bytes`; FileError when
// either cannot be made or written (nothing is left behind then).
PrivateFile writePrivateFile(const std::string& parent, const std::string& name, std::string_view bytes);

// The file opened for reading at a moment no other process has it open, kept for itself
// while it is read.
class ExclusiveFile {
public:
    enum class Status { opened, inUse, missing, failed };

    // One attempt; never throws. Where the desktop cannot tell whether others have the file
    // open, an open that succeeds counts.
    static ExclusiveFile open(const std::string& path);

    ExclusiveFile(ExclusiveFile&& other) noexcept;
    ExclusiveFile& operator=(ExclusiveFile&& other) noexcept;
    ExclusiveFile(const ExclusiveFile&) = delete;
    ExclusiveFile& operator=(const ExclusiveFile&) = delete;
    ~ExclusiveFile();

    Status status() const { return m_status; }
    // Why the open did not succeed, in the desktop's words.
    const std::string& reason() const { return m_reason; }
    // The file's n bytes followed by a NUL, in a new buffer of n + 1 bytes; closes the file.
    // FileError when reading fails.
    std::unique_ptr<char[]> readAll();

private:
    ExclusiveFile(std::string path, Status status, std::string reason, std::intptr_t handle);
    void close();

    std::string m_path;
    Status m_status;
    std::string m_reason;
    std::intptr_t m_handle;  // the desktop's file handle while open
};

// Removes a file or an empty folder; a failure is not reported. A folder removed is no
// longer this run's (see below).
void removeFile(const std::string& path);
void removeFolder(const std::string& path);

// Folders of this run that hold a check's files, named "<tag>-<process id>-" and a random
// part. They are this run's until removed: removeRunFolders takes every one still there with
// the files in it (the program ends on a signal, loses its display, or exits), and a later
// start takes those of a run that ended without that, kill -9 say (removeAbandonedRunFolders).
// The start of such a name for mkdtemp, "<tag>-<process id>-".
std::string runFolderPrefix(const std::string& tag);
void trackRunFolder(const std::string& folder);
// Keeps the folder on disk when this run ends (its file was handed to the user).
void untrackRunFolder(const std::string& folder);
void removeRunFolders();
// Under `parent`, the folders named for `tag` whose process no longer runs, if this user's.
void removeAbandonedRunFolders(const std::string& parent, const std::string& tag);

// The operating system's part of the above.
int currentProcessId();
bool processRunning(int pid);
// A folder (not a link to one) that belongs to this user.
bool isOwnFolder(const std::string& path);

}  // namespace platform
