// The Aspell library as a file beside the program (aspell-15.dll on Windows), loaded at the
// first check that finds it and bound by name. Until then each check says which file is
// missing where, and the program runs on; a library put in place meanwhile serves the next check.
#pragma once

#include <memory>
#include <string>

#include "checker_dialog/aspell_api.h"
#include "platform/library_loader.h"

namespace checker_dialog {

class LoadedAspellLibrary final : public AspellLibrary {
public:
    // The library `fileName` in `folder` (no trailing separator), found and loaded by `loader`.
    LoadedAspellLibrary(std::string folder, std::string fileName, char separator,
                        std::shared_ptr<platform::LibraryLoader> loader);

    const AspellApi* api(std::string& problem) override;

    // The library's full path.
    std::string path() const { return m_folder + m_separator + m_fileName; }

private:
    std::string m_folder;
    std::string m_fileName;
    char m_separator;
    std::shared_ptr<platform::LibraryLoader> m_loader;
    std::unique_ptr<platform::LoadedLibrary> m_library;  // once loaded and complete
    AspellApi m_api;
};

}  // namespace checker_dialog
