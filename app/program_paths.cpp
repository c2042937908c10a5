#include "app/program_paths.h"

namespace app {

ProgramPaths programPathsFor(const std::string& helpFilePath, char separator, bool freeEdition) {
    ProgramPaths paths;
    const std::string base = helpFilePath.substr(0, helpFilePath.rfind('.'));
    const auto lastSep = helpFilePath.find_last_of(separator == '\\' ? "\\/" : "/");
    if (lastSep != std::string::npos)
        // The full edition passes the folder as a name; the free one appends file names to it.
        paths.programDir = helpFilePath.substr(0, freeEdition ? lastSep + 1 : lastSep);
    paths.iniPath = base + ".ini";
    return paths;
}

}  // namespace app
