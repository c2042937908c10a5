/*
 * Loads the Aspell library from a given folder when it is first asked for and binds its functions
 * into a table. Each failure returns null with the reason in `problem` and stores nothing, so the
 * next call tries again from the start.
 */
#include "checker_dialog/loaded_aspell_library.h"

#include <utility>

namespace checker_dialog {

LoadedAspellLibrary::LoadedAspellLibrary(std::string folder, std::string fileName, char separator,
                                         std::shared_ptr<platform::LibraryLoader> loader)
    : m_folder(std::move(folder)),
      m_fileName(std::move(fileName)),
      m_separator(separator),
      m_loader(std::move(loader)) {}

const AspellApi* LoadedAspellLibrary::api(std::string& problem) {
    // m_library is set only once binding has succeeded, so it also tells that m_api is filled.
    if (m_library) return &m_api;
    const std::string file = path();
    if (!m_loader || !m_loader->exists(file)) {
        problem =
            "Cannot check spelling: " + m_fileName + " was not found in " + m_folder +
            ". The Aspell library belongs in the program's folder, with Aspell's data and dict folders.";
        return nullptr;
    }
    std::string reason;
    std::unique_ptr<platform::LoadedLibrary> library = m_loader->load(file, reason);
    if (!library) {
        problem = "Cannot check spelling: " + file + " could not be loaded (" + reason + ").";
        return nullptr;
    }
    // Bound into a local table, so that m_api never receives addresses from a library about to be
    // unloaded.
    AspellApi api;
    const auto missing = bindAspellApi(
        api, [&library](const char* name) { return library->symbol(name); }, false);
    if (!missing.empty()) {
        // Unloaded again at once, so the file can be replaced while the program runs.
        problem = "Cannot check spelling: " + file + " has no function " + missing.front() +
                  "; it is not the GNU Aspell 0.60 library.";
        return nullptr;
    }
    // Keeps the library loaded, as the addresses in m_api are valid only that long.
    m_library = std::move(library);
    m_api = api;
    return &m_api;
}

}  // namespace checker_dialog
