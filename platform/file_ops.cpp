// The parts of ExclusiveFile that every desktop shares.
#include "platform/file_ops.h"

#include <utility>

namespace platform {

ExclusiveFile::ExclusiveFile(std::string path, Status status, std::string reason, std::intptr_t handle)
    : m_path(std::move(path)), m_status(status), m_reason(std::move(reason)), m_handle(handle) {}

ExclusiveFile::ExclusiveFile(ExclusiveFile&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_status(other.m_status),
      m_reason(std::move(other.m_reason)),
      m_handle(std::exchange(other.m_handle, -1)) {}

ExclusiveFile& ExclusiveFile::operator=(ExclusiveFile&& other) noexcept {
    // Without this test a self-move would close the very handle it is meant to keep.
    if (this != &other) {
        // Closes the handle held so far, which would otherwise be overwritten and leak.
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

}  // namespace platform
