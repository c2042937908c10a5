// The free edition's checker: the text goes to a temporary file, the Aspell program's
// interactive check mode runs on it in a console of its own, the file comes back.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/check_backend.h"
#include "app/cspell_app.h"
#include "checker_external/checker_config.h"
#include "platform/hidden_process.h"

namespace checker_external {

inline constexpr const char* kTempFileKey = "AspellTempFile";
inline constexpr const char* kOptionsKey = "AspellOptions";
inline constexpr const char* kDefaultOptions = "-H";
inline constexpr const char* kBackupSuffix = ".bak";

class ExternalChecker : public app::CheckBackend {
public:
    // Keeps nothing between checks but the references; `config` holds the desktop's facts.
    ExternalChecker(app::CSpellApp& app, CheckerConfig config);

    // Null after a message when the program is missing, fails, or its file cannot be read
    // back in time; platform::FileError when the file cannot be written or read.
    std::unique_ptr<char[]> checkText(const char* text) override;

    // Removes the private folders, with the text in them, that a run of the program left
    // when it ended without its clean-up (killed, or its desktop gone).
    void removeAbandonedFiles() const;
    // Starts the Aspell runs the two below wait for: "dicts", and "config lang" when the
    // desktop names no locale.
    void findDictionariesAhead() override;
    // Starts listing the dictionaries for the check this press makes.
    void checkRequested() override;
    // The Aspell program's dictionaries and the one it takes from the locale; empty when the
    // program is nowhere or fails. The second uses the list the first just made.
    std::vector<std::string> dictionaries() override;
    std::string localeDictionary() override;

    // The messages, as this desktop names the program.
    std::string notFoundMessage() const;
    std::string errorStatusMessage() const;

private:
    // Where the program is: its command line's start, or empty when it is nowhere.
    std::string findProgram() const;
    // A path from the settings made independent of the working directory, which the check
    // moves, so the file written, checked and read back is the same one.
    std::string absolutePath(const std::string& path) const;
    // "--lang=<name> " for the dictionary this check uses, or empty for Aspell's own choice
    // (the locale's): the chosen one while the program has it, else Automatic's pick for
    // `text`, judged in `folder`; the installed ones from `listing` when it is there.
    std::string languageOption(const std::string& commandStart, std::string_view text,
                               const std::string& folder, std::unique_ptr<platform::HiddenProcess> listing);
    // Opens the file alone, retrying while it is busy or gone; null after a message when
    // the attempts run out.
    std::unique_ptr<char[]> readBack(const std::string& path) const;
    // The read-back bytes in the file's encoding as UTF-8; null after a message when they
    // cannot be read.
    std::unique_ptr<char[]> decodeResult(const std::string& path, std::unique_ptr<char[]> bytes) const;

    app::CSpellApp& m_app;
    CheckerConfig m_config;
    std::unique_ptr<platform::HiddenProcess> m_listingAhead;
    std::unique_ptr<platform::HiddenProcess> m_localeAhead;
    // The listing the last press set going, for its check.
    std::unique_ptr<platform::HiddenProcess> m_pressListing;
    // What dictionaries() found, for the localeDictionary() that follows it.
    std::optional<std::vector<std::string>> m_listed;
};

}  // namespace checker_external
