// The full edition's Aspell on Windows: aspell-15.dll from the program's own folder, loaded
// at the first check and bound by name, so that a missing library stops only the checks,
// each with a message that says which file is missing where, and never the program's start.
#pragma once

#include <memory>
#include <string>

#include "checker_dialog/aspell_api.h"
#include "checker_dialog/speller_options.h"

namespace win32 {

class Win32AspellLibrary final : public checker_dialog::AspellLibrary {
public:
    static constexpr const char* kFileName = "aspell-15.dll";

    // Looks in `folder` (UTF-8, no trailing backslash); empty means the running program's folder.
    explicit Win32AspellLibrary(std::string folder = {});
    ~Win32AspellLibrary() override;
    Win32AspellLibrary(const Win32AspellLibrary&) = delete;
    Win32AspellLibrary& operator=(const Win32AspellLibrary&) = delete;

    // Loads the library the first time it is there; until then each call tries again, so a
    // library put in place while the program runs serves the next check.
    const checker_dialog::AspellApi* api(std::string& problem) override;

    const std::string& folder() const { return m_folder; }

private:
    std::string m_folder;
    void* m_module = nullptr;  // HMODULE once loaded and complete
    checker_dialog::AspellApi m_api;
};

// The folder of the running program (UTF-8, no trailing backslash); empty when unknown.
std::string programFolder();

// The full edition's speller options on Windows: the text is UTF-8 (the clipboard's
// Unicode text), Aspell sits beside the program (the program folder is always the
// prefix), and the library is aspell-15.dll from there.
checker_dialog::SpellerOptions windowsSpellerOptions();

}  // namespace win32
