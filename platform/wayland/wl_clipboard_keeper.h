// What the program leaves on the clipboard outlives it: wlroots keeps no clipboard data once
// its owner is gone, so at exit a small process of the program's own (the executable again,
// with --keep-clipboard) takes the selection with the same text and serves it until another
// client takes the selection.
#pragma once

#include <string>

namespace wldesk {

// Whether this start is that keeper (--keep-clipboard).
bool wantsClipboardKeeper(int argc, char** argv);
// The keeper's life: the text from standard input, then owning and serving it. Returns
// the exit code (1 when it cannot take the selection).
int runClipboardKeeper();
// Starts the keeper with `text` and waits, bounded, until it owns the selection; false
// when it could not.
bool handOverToKeeper(const std::string& text);

}  // namespace wldesk
