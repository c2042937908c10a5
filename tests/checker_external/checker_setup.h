// The free edition on the simulated desktop with the external checker wired in, a folder
// of its own as the user's temporary folder and as HOME, and stand-ins for the Aspell program.
#pragma once

#include <signal.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "checker_external/external_checker.h"
#include "platform/cdialog.h"  // sim_program.h uses the main window
#include "tests/support/sim_program.h"
#include "tests/support/temp_dir.h"

namespace checker_test {

using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// HOME points at a folder of the test's own while it runs, so Aspell's personal word
// lists of whoever runs the tests are never read or written.
class OwnHome {
public:
    OwnHome() {
        if (const char* home = std::getenv("HOME")) m_saved = home;
        ::setenv("HOME", m_dir.path().c_str(), 1);
    }
    ~OwnHome() {
        if (m_saved)
            ::setenv("HOME", m_saved->c_str(), 1);
        else
            ::unsetenv("HOME");
    }
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;
    std::string path() const { return m_dir.path().string(); }

private:
    TempDir m_dir;
    std::optional<std::string> m_saved;
};

// A process a stand-in left behind, ended by its id when the test ends.
class LeftBehind {
public:
    explicit LeftBehind(std::string pidFile) : m_pidFile(std::move(pidFile)) {}
    ~LeftBehind() {
        const std::string pid = readFile(m_pidFile);
        if (const int id = std::atoi(pid.c_str()); id > 0) ::kill(id, SIGKILL);
    }
    LeftBehind(const LeftBehind&) = delete;
    LeftBehind& operator=(const LeftBehind&) = delete;

private:
    std::string m_pidFile;
};

inline int modeOf(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

struct CheckerSetup {
    explicit CheckerSetup(checker_external::CheckerConfig config = checker_external::CheckerConfig::debian())
        : checker(p.app, std::move(config)) {
        // What start-up derives, for checks made without running the main window.
        p.app.programDir = programDir();
        p.app.m_pszProfileName = p.iniPath();
        p.app.setCheckBackend(&checker);
        p.desktop.setUserTempDirectory(userTemp.path().string());
        settings("");
    }

    std::string programDir() const { return p.dir.path().string() + "/"; }

    // The settings file of a later run (no first-run help) with `extra` lines in the section.
    void settings(const std::string& extra) {
        writeFile(p.iniPath(), testing_support::defaultSettingsFile() + extra);
    }

    // Puts a stand-in for the Aspell program, named as this desktop names it, into `folder`
    // (programDir when empty), with the dictionary folder a copy of Aspell keeps beside it:
    // a script that logs how it was called, copies the file it was given, and runs `body`
    // with $f set to that file (its last argument). It lists no dictionaries.
    std::string standIn(const std::string& body, std::string folder = {}) {
        if (folder.empty()) folder = p.dir.path().string();
        std::filesystem::create_directories(folder + "/lib/aspell");
        const std::string path = folder + "/aspell";
        writeFile(
            path,
            "#!/bin/sh\n"
            // Asked for its dictionaries, its language or a word list, it knows none, as a
            // program without dictionaries would.
            "for a in \"$@\"; do case \"$a\" in dicts|config|-a) exit 1;; esac; done\n"
            "eval \"f=\\${$#}\"\n"
            "{ echo \"cwd=$(pwd)\"; echo \"argc=$#\"; for a in \"$@\"; do echo \"arg=$a\"; done;\n"
            "  echo \"mode=$(stat -c %a \"$f\")\"; echo \"foldermode=$(stat -c %a \"$(dirname \"$f\")\")\";"
            " } > '" +
                logPath() +
                "'\n"
                "cp \"$f\" '" +
                logPath() + ".input'\n" + body + "\n");
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path;
    }

    std::string logPath() const { return log.file("stand-in.log"); }
    // One "name=value" line of the stand-in's log; empty when absent.
    std::vector<std::string> logged(const std::string& name) const {
        std::vector<std::string> values;
        const std::string all = readFile(logPath());
        std::size_t pos = 0;
        while (pos < all.size()) {
            const std::size_t end = all.find('\n', pos);
            const std::string line =
                all.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            if (line.rfind(name + "=", 0) == 0) values.push_back(line.substr(name.size() + 1));
            if (end == std::string::npos) break;
            pos = end + 1;
        }
        return values;
    }
    std::string loggedOne(const std::string& name) const {
        const auto values = logged(name);
        return values.empty() ? std::string() : values.front();
    }
    // The bytes the program was given to check.
    std::string givenBytes() const { return readFile(logPath() + ".input"); }

    // The private folders the checker has made in the user's temporary folder.
    std::vector<std::string> privateFolders() const {
        std::vector<std::string> folders;
        for (const auto& entry : std::filesystem::directory_iterator(userTemp.path()))
            folders.push_back(entry.path().string());
        return folders;
    }

    // Answers the next message box with OK, expecting `text`.
    void okNextBox(const std::string& text) {
        p.desktop.script([this, text] { p.desktop.answerMessageBox(platform::kAnswerOk, text); });
    }

    // One check of `text`: the corrected text up to its NUL, or nothing.
    std::optional<std::string> check(const std::string& text) {
        auto result = checker.checkText(text.c_str());
        if (!result) return std::nullopt;
        return std::string(result.get());
    }

    OwnHome home;
    testing_support::SimProgram p{true};
    TempDir userTemp;
    TempDir log;
    checker_external::ExternalChecker checker;
};

}  // namespace checker_test
