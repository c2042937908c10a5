// The command line: the fixed start, the options as written, the path as one word.
#include "checker_external/command_line.h"

#include <gtest/gtest.h>

namespace {

using checker_external::checkCommandLine;
using checker_external::ShellQuoting;

// The posix word puts the path between single quotes, where the shell leaves blanks, `$`,
// backticks and double quotes alone. A single quote in the path is the special case: it ends the
// word, is added as `\'`, and a new quoted stretch begins, so `it's` becomes `'it'\''s'`.
TEST(CommandLine, ThePathIsOneWordForEitherInterpreter) {
    const struct {
        std::string path;
        ShellQuoting quoting;
        std::string word;
    } cases[] = {
        {R"(c:\quendraTextFile.tmp)", ShellQuoting::windowsCmd, R"("c:\quendraTextFile.tmp")"},
        {R"(C:\Users\Ann Lee\AppData\Local\Temp\q.tmp)", ShellQuoting::windowsCmd,
         R"("C:\Users\Ann Lee\AppData\Local\Temp\q.tmp")"},
        {"/tmp/q.tmp", ShellQuoting::posixShell, "'/tmp/q.tmp'"},
        {"/tmp/my folder/q.tmp", ShellQuoting::posixShell, "'/tmp/my folder/q.tmp'"},
        {"/tmp/it's.tmp", ShellQuoting::posixShell, R"('/tmp/it'\''s.tmp')"},
        {"/tmp/$HOME `x` \"y\".tmp", ShellQuoting::posixShell, "'/tmp/$HOME `x` \"y\".tmp'"},
    };
    for (const auto& c : cases) EXPECT_EQ(checker_external::quotedPath(c.path, c.quoting), c.word) << c.path;
}

// The start brings its own trailing blank and the options follow it directly, so empty options
// leave two blanks before `check`. The double blank after `--lang=de` must survive as well.
TEST(CommandLine, OptionsStandVerbatimBetweenTheStartAndCheck) {
    const struct {
        std::string options;
        std::string line;
    } cases[] = {
        {"-H", R"(aspell.exe --prefix . -H check "c:\q.tmp")"},
        {"", R"(aspell.exe --prefix .  check "c:\q.tmp")"},
        {"-H --lang=de  --dont-backup",
         R"(aspell.exe --prefix . -H --lang=de  --dont-backup check "c:\q.tmp")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            checkCommandLine("aspell.exe --prefix . ", c.options, R"(c:\q.tmp)", ShellQuoting::windowsCmd),
            c.line);
}

}  // namespace
