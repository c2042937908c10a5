// What the external checker needs to know about the desktop it runs on: how the
// Aspell program is named and found, how a path is quoted, how long the read-back waits.
#pragma once

#include <memory>
#include <string>

#include "checker_external/file_text.h"

namespace checker_external {

enum class ShellQuoting {
    windowsCmd,  // "C:\My Files\x.tmp": cmd.exe keeps a double-quoted word whole
    posixShell,  // '/tmp/my files/x.tmp': /bin/sh takes single-quoted text literally
};

struct CheckerConfig {
    // The program's file name, looked for directly in programDir.
    std::string programName = "aspell.exe";
    // Start of the command line for the program found in programDir, which is then the
    // working directory; "--prefix ." makes it use the dictionaries installed beside it.
    std::string localCommandStart = "aspell.exe --prefix . ";
    // A folder under programDir that such a copy keeps its dictionaries in: without it the
    // program beside the executable is the system's own (/usr/bin/aspell beside
    // /usr/bin/quendra), which "--prefix ." would send looking in the wrong place. Empty
    // when the program alone counts.
    std::string localDataFolder;
    // The system's own program, tried when programDir has none; empty when there is none to try.
    std::string systemProgram;
    // Start of the command line for the system's program: its own dictionaries, so no prefix.
    std::string systemCommandStart;
    // How the program is named in the messages.
    std::string messageName = "Aspell.exe";
    ShellQuoting quoting = ShellQuoting::windowsCmd;
    // Name of the temporary file made in a private folder when the settings name none.
    std::string defaultTempFileName = "quendraTextFile.tmp";
    // Read-back: the pause between attempts to open the file alone, and how many attempts.
    unsigned readBackRetryMs = 100;
    int readBackAttempts = 50;
    // The encoding of the program's file where it is not UTF-8; null: the bytes go unconverted.
    std::shared_ptr<const platform::TextEncoding> fileText;

    // Windows: the program and its dictionaries beside the executable, as GNU Aspell for
    // Windows installs them.
    static CheckerConfig windows();
    // Debian and the like: the distribution's aspell in /usr/bin with its dictionaries, unless
    // programDir carries a program of its own.
    static CheckerConfig debian();
};

}  // namespace checker_external
