/*
 * Checks a text by writing it to a file, letting the user correct it in Aspell's console, and
 * reading the file back. checkText carries the whole path: it encodes the text where the program
 * needs that, writes it, finds the program, settles the language, runs the check and returns the
 * result as a new buffer. Dictionary listings can be started early, by findDictionariesAhead for
 * dictionaries() and then localeDictionary(), and by checkRequested for the next checkText. These
 * early results wait in members that their reader empties as it takes them, so each serves once;
 * without one, the reader runs Aspell itself.
 */
#include "checker_external/external_checker.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "app/language_choice.h"
#include "app/language_pick.h"
#include "app/settings_section.h"
#include "checker_external/aspell_dictionaries.h"
#include "checker_external/command_line.h"
#include "platform/file_ops.h"
#include "platform/framework_error.h"

namespace checker_external {

namespace {

// The tests of the length come first, so an empty path is read nowhere and counts as relative. A
// backslash or a drive letter means something only when the separator is not '/'; on a '/' system
// "C:x" is an ordinary relative name.
bool isAbsolute(const std::string& path, char separator) {
    if (separator == '/') return !path.empty() && path[0] == '/';
    // "\\server\share", "\folder" and "C:\folder" are not relative to the working directory.
    return (!path.empty() && (path[0] == '\\' || path[0] == '/')) || (path.size() >= 2 && path[1] == ':');
}

}  // namespace

ExternalChecker::ExternalChecker(app::CSpellApp& app, CheckerConfig config)
    : m_app(app), m_config(std::move(config)) {}

std::string ExternalChecker::notFoundMessage() const {
    std::string text = m_config.messageName + " not found at " + m_app.programDir;
    if (!m_config.systemProgram.empty()) text += " or " + m_config.systemProgram;
    return text;
}

std::string ExternalChecker::errorStatusMessage() const {
    return m_config.messageName + " error in return code ";
}

void ExternalChecker::removeAbandonedFiles() const {
    const std::string tempFolder = m_app.platform().runtime.userTempDirectory();
    if (!tempFolder.empty()) platform::removeAbandonedRunFolders(tempFolder, "quendra");
}

// The caller owns the returned buffer, and null means that there is nothing to paste. Each step
// that returns null has shown its message before, while a failure to write the text leaves as an
// exception.
std::unique_ptr<char[]> ExternalChecker::checkText(const char* text) {
    platform::Runtime& runtime = m_app.platform().runtime;
    // The press's listing when there is one (it ran while the application copied); this check's
    // alone, whatever becomes of it.
    std::unique_ptr<platform::HiddenProcess> pressListing = std::exchange(m_pressListing, nullptr);

    // Both settings afresh, so a hand edit counts from the next check on. An empty
    // AspellTempFile means none was given.
    const std::string configuredPath = m_app.GetProfileStringA(app::kSettingsSection, kTempFileKey, "");
    const std::string options = m_app.GetProfileStringA(app::kSettingsSection, kOptionsKey, kDefaultOptions);

    // A null text is checked as an empty one; strlen must not be given null.
    std::string_view bytes = text ? std::string_view(text, std::strlen(text)) : std::string_view();
    // Where the program's file is not UTF-8, a text that would not come back as it went
    // stops here, before anything is written.
    EncodedText encoded;
    if (m_config.fileText) {
        encoded = encodeLosslessly(*m_config.fileText, bytes);
        if (!encoded.bytes) {
            m_app.AfxMessageBox(cannotEncodeMessage(*m_config.fileText, encoded));
            return nullptr;
        }
        // From here `bytes` is a view into `encoded`, which is declared outside this block so that
        // it is still alive when the file is written.
        bytes = *encoded.bytes;
    }
    // Stays empty when the settings name a file, and the clean-up further down tells the two cases
    // apart by that.
    std::optional<platform::PrivateFile> privateFile;
    std::string path;
    if (configuredPath.empty()) {
        const std::string tempFolder = runtime.userTempDirectory();
        if (tempFolder.empty())
            throw platform::FileError(m_config.defaultTempFileName,
                                      "the user's temporary folder is not known");
        privateFile = platform::writePrivateFile(tempFolder, m_config.defaultTempFileName, bytes);
        path = privateFile->path;
    } else {
        path = absolutePath(configuredPath);
        // Aspell writes its work file beside the text and follows whatever another user
        // planted at that name: a folder others can write is refused, as ssh refuses one.
        platform::requirePrivateFolderFor(path);
        platform::writeFileBytes(path, bytes);
    }

    // A private file serves this check alone: whatever the outcome, nothing of it is kept,
    // unless the checked text could not be read back and the user is told where it is.
    struct PrivateCleanup {
        const std::optional<platform::PrivateFile>& file;
        bool keep = false;
        // Runs on each way out after this point, exceptions included. With a file named in the
        // settings `file` is empty and nothing is done here. The struct is declared after
        // `privateFile`, so it is destroyed first and its reference still holds.
        ~PrivateCleanup() {
            if (!file || keep) return;
            platform::removeFile(file->path);
            platform::removeFile(file->path + kBackupSuffix);
            platform::removeFile(file->path + ".new");
            platform::removeFolder(file->folder);
        }
    } cleanup{privateFile};

    const std::string commandStart = findProgram();
    if (commandStart.empty()) {
        m_app.AfxMessageBox(notFoundMessage());
        return nullptr;
    }

    // Before the user's options, so a --lang written there still wins.
    const std::string language =
        languageOption(commandStart, text ? text : "", path, std::move(pressListing));
    // The local command line names both the program and its prefix relative to the working
    // directory ("./aspell --prefix . "), so this has to come before the run. `path` was made
    // absolute earlier and is not affected by the move.
    runtime.setWorkingDirectory(m_app.programDir);
    // The language option brings its own trailing blank, which keeps it apart from the user's
    // options: "/usr/bin/aspell " with "--lang=de " and "-H" becomes /usr/bin/aspell --lang=de -H
    // check '/tmp/x.tmp'.
    const int status =
        runtime.runConsoleCommand(checkCommandLine(commandStart, language + options, path, m_config.quoting));
    if (status != 0) {
        m_app.AfxMessageBox(errorStatusMessage());
        return nullptr;
    }

    std::unique_ptr<char[]> result = readBack(path);
    if (!result) {
        // The user was told where the text is: it outlives this run.
        cleanup.keep = true;
        if (privateFile) platform::untrackRunFolder(privateFile->folder);
        return nullptr;
    }
    // Needed for a file named in the settings, which the clean-up above leaves alone; a private
    // one would be removed there anyway.
    platform::removeFile(path);
    platform::removeFile(path + kBackupSuffix);
    if (m_config.fileText) return decodeResult(path, std::move(result));
    return result;
}

std::unique_ptr<char[]> ExternalChecker::decodeResult(const std::string& path,
                                                      std::unique_ptr<char[]> bytes) const {
    const std::optional<std::string> text = m_config.fileText->decode(bytes.get());
    if (!text) {
        m_app.AfxMessageBox("The checked text in " + path + " is not valid " + m_config.fileText->name() +
                            " text. Nothing is pasted.");
        return nullptr;
    }
    // The one extra byte is the closing zero, which c_str() supplies and the copy takes along:
    // callers get a C string with no length beside it.
    auto result = std::make_unique<char[]>(text->size() + 1);
    std::memcpy(result.get(), text->c_str(), text->size() + 1);
    return result;
}

// Only starts the processes and does not wait for them; dictionaries() and localeDictionary() call
// finish() when they need the answers. Without a program nothing is started, and those two look
// for it again themselves.
void ExternalChecker::findDictionariesAhead() {
    const std::string commandStart = findProgram();
    if (commandStart.empty()) return;
    m_listingAhead = startListingDictionaries(commandStart, m_app.programDir);
    if (m_app.platform().runtime.userLocaleName().empty())
        m_localeAhead = startAskingLocaleDictionary(commandStart, m_app.programDir);
}

// The member is assigned even when no program is found, so a listing left from an earlier press
// cannot serve this check.
void ExternalChecker::checkRequested() {
    const std::string commandStart = findProgram();
    m_pressListing =
        commandStart.empty() ? nullptr : startListingDictionaries(commandStart, m_app.programDir);
}

// Waits for the early listing if there is one, and otherwise runs a new one. The copy left in
// `m_listed` spares localeDictionary() a second run.
std::vector<std::string> ExternalChecker::dictionaries() {
    if (const auto listing = std::exchange(m_listingAhead, nullptr)) {
        m_listed = dictionaryNames(listing->finish());
    } else {
        const std::string commandStart = findProgram();
        m_listed = commandStart.empty() ? std::vector<std::string>{}
                                        : listDictionaries(commandStart, m_app.programDir);
    }
    return *m_listed;
}

// Both early results are taken before the first return, so a later call cannot meet old ones.
// `listed` tells "listed, but nothing found" from "not listed yet": an empty list is used as it
// is, and only a missing one starts Aspell again. The desktop's locale decides first, and Aspell
// is asked only when that gives no dictionary.
std::string ExternalChecker::localeDictionary() {
    const auto asked = std::exchange(m_localeAhead, nullptr);
    const std::optional<std::vector<std::string>> listed = std::exchange(m_listed, std::nullopt);
    const std::string commandStart = findProgram();
    if (commandStart.empty()) return {};
    const std::string desktop = app::desktopLocaleDictionary(
        m_app.platform().runtime, listed ? *listed : listDictionaries(commandStart, m_app.programDir));
    if (!desktop.empty()) return desktop;
    return asked ? localeDictionaryOf(asked->finish())
                 : aspellLocaleDictionary(commandStart, m_app.programDir);
}

std::string ExternalChecker::languageOption(const std::string& commandStart, std::string_view text,
                                            const std::string& textPath,
                                            std::unique_ptr<platform::HiddenProcess> listing) {
    const app::LanguageChoice& choice = languageChoice();
    const std::string& folder = m_app.programDir;
    const std::vector<std::string> installed =
        listing ? dictionaryNames(listing->finish()) : listDictionaries(commandStart, folder);
    // An installed choice ends the matter here, without a sample or further Aspell runs. A missing
    // one is reported, and the check goes on as if none had been chosen.
    if (!choice.dictionary.empty()) {
        if (std::find(installed.begin(), installed.end(), choice.dictionary) != installed.end())
            return "--lang=" + choice.dictionary + " ";
        m_app.AfxMessageBox(
            "The dictionary \"" + choice.dictionary +
            "\" chosen in the Dictionary menu is no longer installed. This check uses Automatic.");
    }
    // Three sources in turn, the first non-empty one counting: the locale dictionary held in the
    // choice, the desktop's locale matched against the installed names, then Aspell's own answer,
    // which costs another process.
    std::string locale = choice.localeDictionary;
    if (locale.empty()) locale = app::desktopLocaleDictionary(m_app.platform().runtime, installed);
    if (locale.empty()) locale = aspellLocaleDictionary(commandStart, folder);
    const auto among = app::installedAmong(
        choice.automaticAmongChosen ? choice.automaticAmong : app::defaultAutomaticAmong(locale), installed);
    // With no candidate installed the locale's dictionary stands, and a single candidate is taken
    // unjudged. Only two or more are worth a sample file and a process each.
    std::string pick = locale;
    if (among.size() == 1) {
        pick = among.front();
    } else if (among.size() > 1) {
        const std::vector<std::string_view> words = app::sampleWords(text);
        std::string sample = pipeModeInput(words);
        if (m_config.fileText) {
            const EncodedText encoded = encodeLosslessly(*m_config.fileText, sample);
            if (encoded.bytes) sample = *encoded.bytes;
        }
        // Beside the text's own file, which only this user can reach when it is private.
        const std::string samplePath = textPath + ".words";
        platform::writeFileBytes(samplePath, sample);
        // Each candidate in a process of its own, all at once: each spends its time loading
        // its dictionary.
        std::vector<std::unique_ptr<platform::HiddenProcess>> judging;
        for (const auto& name : among)
            judging.push_back(startJudgingWords(commandStart, folder, name, samplePath));
        // A dictionary whose run failed gets no score at all, since a count of 0 would make it
        // look like a perfect match. `judging` was filled in the order of `among`, so the same
        // index names the dictionary.
        std::vector<app::DictionaryScore> scores;
        for (std::size_t i = 0; i < among.size(); ++i)
            if (const auto rejected = rejectedWordsOf(judging[i]->finish()))
                scores.push_back({among[i], *rejected});
        // Only now, after finish() was called for each process, is the sample no longer needed by
        // a reader.
        platform::removeFile(samplePath);
        pick = app::pickDictionary(scores, words.size(), locale);
    }
    // The locale's dictionary is what Aspell takes by itself, as it always has.
    return pick.empty() || pick == locale ? std::string() : "--lang=" + pick + " ";
}

// Looks at the disk on each call, so a program added or removed while the application runs is
// noticed. With Debian's settings and programDir "/usr/bin/", the folder "/usr/bin/lib/aspell" is
// normally absent; the program beside the executable is then passed over and "/usr/bin/aspell " is
// returned. With the Windows settings both optional names are empty, so the file in programDir
// alone decides.
std::string ExternalChecker::findProgram() const {
    platform::Runtime& runtime = m_app.platform().runtime;
    // programDir ends with its separator, so the names follow it directly.
    const bool carriesData =
        m_config.localDataFolder.empty() || runtime.fileExists(m_app.programDir + m_config.localDataFolder);
    if (carriesData && runtime.fileExists(m_app.programDir + m_config.programName))
        return m_config.localCommandStart;
    if (!m_config.systemProgram.empty() && runtime.fileExists(m_config.systemProgram))
        return m_config.systemCommandStart;
    return {};
}

// "my.tmp" in the working directory "/home/u" becomes "/home/u/my.tmp"; a folder that already ends
// in a separator, such as "/", gets no second one. When the working directory is unknown the path
// comes back as it was.
std::string ExternalChecker::absolutePath(const std::string& path) const {
    platform::Runtime& runtime = m_app.platform().runtime;
    const char separator = runtime.pathSeparator();
    if (isAbsolute(path, separator)) return path;
    std::string folder = runtime.workingDirectory();
    if (folder.empty()) return path;
    if (folder.back() != separator && folder.back() != '/') folder += separator;
    return folder + path;
}

std::unique_ptr<char[]> ExternalChecker::readBack(const std::string& path) const {
    platform::Runtime& runtime = m_app.platform().runtime;
    // At least one attempt is made, whatever the configuration says. That also keeps `attempts -
    // 1` below from going negative, which would turn into a huge unsigned number.
    const int attempts = m_config.readBackAttempts > 0 ? m_config.readBackAttempts : 1;
    std::string reason;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        if (attempt > 0) runtime.sleep(m_config.readBackRetryMs);
        platform::ExclusiveFile file = platform::ExclusiveFile::open(path);
        if (file.status() == platform::ExclusiveFile::Status::opened) return file.readAll();
        reason = file.reason();
    }
    // The pauses lie between the attempts, so there is one fewer of them: 50 attempts at 100 ms
    // wait 4900 ms, and adding 500 before the division rounds that to "5 seconds". The time spent
    // in the attempts themselves is not counted.
    const unsigned waitedMs = m_config.readBackRetryMs * static_cast<unsigned>(attempts - 1);
    m_app.AfxMessageBox("The checked text could not be read back from " + path + " after waiting " +
                        std::to_string((waitedMs + 500) / 1000) + " seconds: " + reason +
                        ". Nothing is pasted.");
    return nullptr;
}

}  // namespace checker_external
