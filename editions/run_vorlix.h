// The full edition's whole life on a desktop: wires its edition and checker, runs the program.
#pragma once

#include "checker_dialog/speller_options.h"
#include "platform/platform.h"

namespace editions {

// Checks in-process with the Aspell library, configured with the desktop's `speller`
// options. Returns the exit code.
int runVorlix(platform::Platform& platform, const checker_dialog::SpellerOptions& speller);

}  // namespace editions
