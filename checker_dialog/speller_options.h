// What the desktop running the full edition tells Aspell beyond the program's own options.
// Each desktop's main fills one in and hands it to the edition: the logic does not guess.
#pragma once

#include <memory>
#include <string>

#include "checker_dialog/aspell_api.h"

namespace checker_dialog {

struct SpellerOptions {
    // Aspell's "encoding" option: how the checked bytes are to be read. Empty sets none, and
    // Aspell then follows the process locale.
    std::string encoding;
    // True: the program folder becomes Aspell's prefix only when it holds Aspell's data, so a
    // folder without it leaves a system-wide Aspell's dictionaries in reach. False: the program
    // folder is always the prefix (Aspell shipped beside the program).
    bool prefixOnlyWithData = false;
    // Where the Aspell library comes from: the linked one, or one loaded at run time. Without
    // one every check says so and pastes nothing.
    std::shared_ptr<AspellLibrary> library;
};

}  // namespace checker_dialog
