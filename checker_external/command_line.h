// The Aspell command line: fixed start, the user's options verbatim, the quoted path.
#pragma once

#include <string>

#include "checker_external/checker_config.h"

namespace checker_external {

// `path` as one word for the command interpreter, whatever blanks or quotes it holds.
std::string quotedPath(const std::string& path, ShellQuoting quoting);

// `commandStart` + `options` + " check " + the quoted path. The options stay exactly as
// written, so several of them, or none, reach the program as the user typed them.
std::string checkCommandLine(const std::string& commandStart, const std::string& options,
                             const std::string& path, ShellQuoting quoting);

}  // namespace checker_external
