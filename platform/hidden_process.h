// A short command run without a window of its own, its output collected: the Aspell
// program's list of dictionaries, or its list of misspelled words in a file.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct HiddenRun {
    // The command's exit status; non-zero also when it could not be started.
    int status = -1;
    // What it wrote to its standard output.
    std::string output;
};

// A command started and not yet waited for; waited for (and its output dropped) when it is
// destroyed unwaited.
class HiddenProcess {
public:
    virtual ~HiddenProcess() = default;
    // Waits for its end (once) and gives its status and output.
    virtual HiddenRun finish() = 0;
};

// Starts the program `words[0]` with the other words as its arguments (POSIX: directly,
// no shell; Windows: as one command line of the words) in `folder`, with its standard input
// read from `inputPath` (nothing when empty). Never null: one that could not start finishes
// with a non-zero status.
std::unique_ptr<HiddenProcess> startHidden(const std::vector<std::string>& words, const std::string& folder,
                                           const std::string& inputPath = "");

// startHidden, waited for.
inline HiddenRun runHidden(const std::vector<std::string>& words, const std::string& folder,
                           const std::string& inputPath = "") {
    return startHidden(words, folder, inputPath)->finish();
}

}  // namespace platform
