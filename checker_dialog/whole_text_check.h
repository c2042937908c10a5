// Checking a text whole, paragraph by paragraph, where that is sure to find exactly what
// checking the view's lines one by one finds: then a text without misspellings
// needs no division into lines at all and is never handed to the view.
#pragma once

#include <string_view>

#include "checker_dialog/speller_context.h"

namespace checker_dialog {

// Whether a view that breaks a line only after a space or a tab, and never inside a run of
// at most `longestUnbrokenRun` bytes without a space, can break `paragraph` (no line
// breaks in it) only after a space or a tab. True for letters (ASCII and Latin, U+00C0 to
// U+017F), digits, blanks and the common punctuation, where no punctuation mark that allows
// a break after it is directly followed by a letter, digit or opening parenthesis, and no
// run is longer than that. Anything else (other symbols, other scripts, control bytes) is
// not plain: there the view alone knows where it breaks.
bool plainTextWrapsAtBlanks(std::string_view paragraph, int longestUnbrokenRun);

// True when every paragraph of `text` is plain (above), or the view never breaks one
// (`longestUnbrokenRun` is TextView::kNeverBreaks), and the document checker finds no
// misspelling in any of them; false as soon as one is not plain or has a misspelling (the
// text must then be walked line by line). A break after a blank splits no word, so the
// checker finds in such a paragraph just what it finds in its lines.
// A long text is cut at line breaks and its parts checked at once on up to `threads`
// threads (0: as many as the machine has, at most four), each part with its own speller
// made from the context's options; `context`'s speller must still be as it was set up.
bool wholeTextHasNoMisspelling(std::string_view text, const SpellerContext& context, int longestUnbrokenRun,
                               unsigned threads = 0);

}  // namespace checker_dialog
