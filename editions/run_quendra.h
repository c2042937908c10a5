// The free edition's whole life on a desktop: wires its edition and checker, runs the program.
#pragma once

#include "checker_external/checker_config.h"
#include "platform/platform.h"

namespace editions {

// Checks through the Aspell program as the desktop's `checker` describes it. Returns the
// exit code.
int runQuendra(platform::Platform& platform, const checker_external::CheckerConfig& checker);

}  // namespace editions
