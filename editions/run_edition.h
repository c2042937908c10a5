// Each deliverable's whole life on a desktop: wires its edition and checker, runs the program.
#pragma once

#include "platform/platform.h"

namespace editions {

// The full edition, checking in-process with the Aspell library. Returns the exit code.
int runVorlix(platform::Platform& platform);
// The free edition, checking through the Aspell program. Returns the exit code.
int runQuendra(platform::Platform& platform);

}  // namespace editions
