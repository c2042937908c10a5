// Libraries of functions found and loaded while the program runs (a DLL beside the
// program), so that a missing one stops only what needs it, never the program's start.
#pragma once

#include <memory>
#include <string>

namespace platform {

class LoadedLibrary {
public:
    virtual ~LoadedLibrary() = default;
    // The library's exported function `name`; null when it has none. Unloaded with this object.
    virtual void* symbol(const char* name) = 0;
};

class LibraryLoader {
public:
    virtual ~LibraryLoader() = default;
    // True when a file exists at `path` (UTF-8).
    virtual bool exists(const std::string& path) = 0;
    // Loads the library file at `path` (UTF-8) and nothing of the same name elsewhere; null
    // when it cannot, with the system's reason in `reason`.
    virtual std::unique_ptr<LoadedLibrary> load(const std::string& path, std::string& reason) = 0;
};

}  // namespace platform
