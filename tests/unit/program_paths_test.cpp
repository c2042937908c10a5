// Where the program lives and where its settings are, from its own path.
#include "app/program_paths.h"

#include <gtest/gtest.h>

#include "platform/cwinapp.h"

namespace {

// Follows an executable path through both steps: helpFilePathFor makes a help path of it, and
// programPathsFor derives the folder and settings file from that. The free edition's folder keeps
// its trailing separator and the full one's does not; the settings path is the same for both.
TEST(ProgramPaths, DerivedFromTheExecutablePath) {
    struct Case {
        const char* exe;
        char sep;
        const char* fullDir;
        const char* freeDir;
        const char* ini;
    };
    // Only a dot in the file name starts an extension: "/opt/my.tools/vorlix" gains ".ini", while
    // "quendra.bin" swaps its ending.
    const Case cases[] = {
        {"C:\\Tools\\Spell\\prog.exe", '\\', "C:\\Tools\\Spell", "C:\\Tools\\Spell\\",
         "C:\\Tools\\Spell\\prog.ini"},
        {"C:\\My.Tools\\prog.exe", '\\', "C:\\My.Tools", "C:\\My.Tools\\", "C:\\My.Tools\\prog.ini"},
        {"C:\\prog.exe", '\\', "C:", "C:\\", "C:\\prog.ini"},
        {"/opt/my.tools/vorlix", '/', "/opt/my.tools", "/opt/my.tools/", "/opt/my.tools/vorlix.ini"},
        {"/home/u/bin/quendra.bin", '/', "/home/u/bin", "/home/u/bin/", "/home/u/bin/quendra.ini"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.exe);
        const std::string help = platform::helpFilePathFor(c.exe, c.sep);
        const auto full = app::programPathsFor(help, c.sep, false);
        const auto free = app::programPathsFor(help, c.sep, true);
        EXPECT_EQ(full.programDir, c.fullDir);
        EXPECT_EQ(free.programDir, c.freeDir);
        EXPECT_EQ(full.iniPath, c.ini);
        EXPECT_EQ(free.iniPath, c.ini);
    }
}

}  // namespace
