// A file-system path from the program's UTF-8 text. Paths are UTF-8 inside on every desktop;
// on Windows the standard library then opens them through the wide calls, so a user or
// folder name outside the ANSI code page still names its file.
#pragma once

#include <filesystem>
#include <string>

namespace platform {

// Text that is not UTF-8 is taken as the system's narrow encoding, as a plain path would be.
std::filesystem::path utf8Path(const std::string& text);

}  // namespace platform
