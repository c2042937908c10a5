// The speller options the Linux desktop's main hands the full edition; the tests check with
// Debian's Aspell, so they use the same.
#pragma once

#include "checker_dialog/speller_options.h"

namespace checker_dialog_tests {

inline checker_dialog::SpellerOptions hostSpellerOptions() {
    return {
        .encoding = "utf-8", .prefixOnlyWithData = true, .library = checker_dialog::linkedAspellLibrary()};
}

}  // namespace checker_dialog_tests
