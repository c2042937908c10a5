// A short command run without a window of its own, its output collected: the Aspell
// program's list of dictionaries, or its list of misspelled words in a file.
#pragma once

#include <string>

namespace platform {

struct HiddenRun {
    // The command's exit status; non-zero also when it could not be started.
    int status = -1;
    // What it wrote to its standard output.
    std::string output;
};

// Runs `commandLine` (POSIX: through /bin/sh; Windows: as a program and its arguments) in
// `folder`, with its standard input read from `inputPath` (nothing when empty), and waits
// for its end.
HiddenRun runHidden(const std::string& commandLine, const std::string& folder,
                    const std::string& inputPath = "");

}  // namespace platform
