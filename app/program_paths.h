// Where the program lives and where its settings file is, from the framework's help path.
#pragma once

#include <string>

namespace app {

struct ProgramPaths {
    std::string programDir;  // with the trailing separator in the free edition only
    std::string iniPath;
};

// `helpFilePath` is the executable's path with its extension replaced, so its last '.'
// is always the extension's.
ProgramPaths programPathsFor(const std::string& helpFilePath, char separator, bool freeEdition);

}  // namespace app
