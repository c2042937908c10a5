// The real Aspell program and its English dictionary, in a console with a terminal, and a
// console user who reads Aspell's check screen and types its keys.
#include <gtest/gtest.h>

#include "checker_external/command_line.h"
#include "platform/sim/sim_console.h"
#include "tests/checker_external/checker_setup.h"

namespace {

using checker_test::CheckerSetup;
using checker_test::readFile;
using sim::PtyConsole;
namespace fs = std::filesystem;

// A console for the check with the test's own HOME, so no one's personal word list is touched.
PtyConsole::Options consoleFor(const CheckerSetup& s) {
    PtyConsole::Options options;
    options.environment["HOME"] = s.home.path();
    // English, whatever the locale of whoever runs the tests: Aspell takes its language from LANG.
    options.environment["LANG"] = "C";
    options.environment["LC_ALL"] = "C";
    return options;
}

TEST(RealAspell, TheUserPicksASuggestionAndTheCorrectedTextComesBack) {
    CheckerSetup s;  // no program beside the executable: Debian's /usr/bin/aspell
    PtyConsole console(consoleFor(s));
    console.expect("1) spelling", "1");  // the first suggestion; Aspell saves after the last word
    s.p.desktop.setConsoleRunner(console.runner());

    EXPECT_EQ(s.check("I like speling.\r\nIt works.\r\n"), "I like spelling.\r\nIt works.\r\n");
    ASSERT_EQ(console.sessions().size(), 1u);
    const auto& session = console.sessions()[0];
    EXPECT_EQ(session.exitStatus, 0);
    EXPECT_EQ(session.stepsDone, 1);
    EXPECT_EQ(session.commandLine.rfind("/usr/bin/aspell -H check '" + s.userTemp.path().string(), 0), 0u)
        << session.commandLine;
    EXPECT_EQ(session.workingDirectory + "/", s.programDir());
    EXPECT_TRUE(s.privateFolders().empty()) << "file, backup and folder removed";
}

TEST(RealAspell, EveryMisspellingInTurnThenTheFileIsSaved) {
    CheckerSetup s;
    PtyConsole console(consoleFor(s));
    // "helo" first, then "wrld"; the screen shows each word's suggestions in turn.
    console.expect("1) hello", "1").expect("2) world", "2");
    s.p.desktop.setConsoleRunner(console.runner());
    EXPECT_EQ(s.check("helo wrld"), "hello world");
    EXPECT_EQ(console.sessions().at(0).stepsDone, 2);
}

TEST(RealAspell, AbortLeavesTheTextAsItWasAndItIsStillPasted) {
    CheckerSetup s;
    PtyConsole console(consoleFor(s));
    console.expect("b) Abort", "b").expect("Are you sure you want to abort (y/n)?", "y");
    s.p.desktop.setConsoleRunner(console.runner());
    EXPECT_EQ(s.check("Nothing speled right."), "Nothing speled right.");
    EXPECT_EQ(console.sessions().at(0).exitStatus, 0) << "Aspell ends with 0 for an abort as well";
}

TEST(RealAspell, AddGoesToThePersonalWordListInTheTestsOwnHome) {
    CheckerSetup s;
    PtyConsole console(consoleFor(s));
    console.expect("a) Add", "a");
    s.p.desktop.setConsoleRunner(console.runner());
    EXPECT_EQ(s.check("Quendraxy"), "Quendraxy");
    const std::string list = readFile(s.home.path() + "/.aspell.en.pws");
    EXPECT_NE(list.find("Quendraxy"), std::string::npos) << list;
}

TEST(RealAspell, WithoutATerminalAspellFailsAndTheUserIsTold) {
    CheckerSetup s;
    s.p.desktop.setConsoleRunner(sim::runWithoutTerminal);
    s.okNextBox("aspell error in return code ");
    EXPECT_EQ(s.check("speling"), std::nullopt);
    EXPECT_TRUE(s.privateFolders().empty()) << "the private file and aspell's work file are gone";
}

TEST(RealAspell, OptionsGoToAspellVerbatim) {
    CheckerSetup s;
    // Two options: the text is checked as plain text, and no backup is made.
    s.settings("AspellOptions=--mode=none --dont-backup\r\n");
    PtyConsole console(consoleFor(s));
    console.expect("1) spelling", "1");
    s.p.desktop.setConsoleRunner(console.runner());
    EXPECT_EQ(s.check("<b>speling</b>"), "<b>spelling</b>");
    EXPECT_NE(console.sessions().at(0).commandLine.find(" --mode=none --dont-backup check "),
              std::string::npos);
}

}  // namespace
