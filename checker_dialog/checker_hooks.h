// Fault knobs for the check dialog's Aspell calls; left empty, Aspell's own calls run.
#pragma once

#include <aspell.h>

#include <functional>
#include <string>

#include "checker_dialog/speller_context.h"

namespace checker_dialog {

struct CheckerHooks {
    // Stands in for aspell_speller_suggest, e.g. to make a suggestion list fail.
    std::function<const AspellWordList*(AspellSpeller*, const std::string& word)> suggest;
    // Stands in for new_aspell_document_checker.
    SpellerContext::CheckerFactory makeChecker = nullptr;
};

}  // namespace checker_dialog
