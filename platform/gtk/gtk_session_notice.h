// A notice the user needs once per desktop session, not at every start.
#pragma once

#include <string>

#include "platform/platform.h"

namespace gtkdesk {

// Writes `text` to the debug channel, and shows it in a message box titled `productName`
// unless this program has shown it before in the session (a marker in XDG_RUNTIME_DIR, which
// lives as long as the session).
void tellOncePerSession(platform::Platform& p, const std::string& text, const std::string& productName);

}  // namespace gtkdesk
