// Errors a framework operation raises; the message dispatch reports them in a box.
#pragma once

#include <stdexcept>
#include <string>

namespace platform {

class FrameworkError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file operation failed: which file, and why.
class FileError : public FrameworkError {
public:
    FileError(const std::string& path, const std::string& reason)
        : FrameworkError("A file operation failed on " + path + ": " + reason + "."), m_path(path) {}
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

}  // namespace platform
