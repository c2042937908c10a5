// Opening documents and web addresses with the desktop's default program (xdg-open), and
// the debugger channel, which on Linux is standard error or a file when asked for.
#pragma once

#include <string>

#include "platform/debug_output.h"
#include "platform/shell.h"

namespace gtkdesk {

class XdgShell final : public platform::Shell {
public:
    bool shellOpen(const std::string& target) override;
};

// Writes only when VORLIX_DEBUG is set: "1" (or anything without a '/') for standard
// error, a path to append to that file; each trace line escaped onto a line of its own.
class EnvDebugOutput final : public platform::DebugOutput {
public:
    void outputDebugString(std::string_view bytes) override;
};

}  // namespace gtkdesk
