// The compositor going away: GDK then ends the process on its own (_exit, or an abort),
// before any of the program's code runs, and would leave the trigger socket behind. This
// turns every such end into one orderly exit that says why on standard error.
#pragma once

#include <string>

namespace wldesk {

// From here on, a lost connection (GDK's or the program's own) ends the program: the
// trigger socket at `triggerPath` (if any) and the check's files are removed and
// `programName` says why.
void endWithCompositor(const std::string& programName, const std::string& triggerPath);
// Ends the program as above; for the program's own connection, when it sees the loss first.
[[noreturn]] void compositorGone();

}  // namespace wldesk
