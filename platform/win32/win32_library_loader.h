// DLLs loaded by their full path with LoadLibraryEx, their functions found with GetProcAddress.
#pragma once

#include <string>

#include "platform/library_loader.h"

namespace win32 {

class Win32LibraryLoader final : public platform::LibraryLoader {
public:
    bool exists(const std::string& path) override;
    // Only the file at `path`; the DLLs it needs in turn are looked for beside it first.
    std::unique_ptr<platform::LoadedLibrary> load(const std::string& path, std::string& reason) override;
};

// The folder of the running program (UTF-8, no trailing backslash); empty when unknown.
std::string programFolder();

}  // namespace win32
