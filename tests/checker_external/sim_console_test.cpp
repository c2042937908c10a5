// The console window of the simulated desktop: its screen, and a user who reads it and types.
#include "platform/sim/sim_console.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

using sim::ConsoleScreen;
using sim::PtyConsole;

// One row of the drawing table: `bytes` go to the terminal, and `screen` is the text expected
// back, its rows joined by newlines. Blanks at the end of a row and empty rows at the bottom are
// left out, so a cleared screen reads as "".
struct ScreenCase {
    const char* what;
    std::string bytes;
    std::string screen;
};

TEST(ConsoleScreen, DrawsWhatCursesProgramsSend) {
    // Rows and columns in the sequences count from 1. In "row and column moves", ab lands on row
    // 2, c in column 5, and the cursor, now in column 6, goes up one row, so d follows five
    // spaces.
    const ScreenCase cases[] = {
        {"plain lines", "one\r\ntwo", "one\ntwo"},
        {"cursor addressing", "\x1b[3;5Hx\x1b[1;1Hy", "y\n\n    x"},
        {"row and column moves", "\x1b[2dab\x1b[5Gc\x1b[1Ad", "     d\nab  c"},
        {"relative moves", "abc\x1b[2Dz\x1b[1Bq\x1b[3Cr", "azc\n  q   r"},
        {"clear screen then draw", "old\x1b[H\x1b[2Jnew", "new"},
        {"clear to end of screen", "a\r\nbc\x1b[1;1H\x1b[J", ""},
        {"clear to end of line", "hello\x1b[1;3H\x1b[K", "he"},
        {"overwrite keeps the rest", "hello\rJ", "Jello"},
        {"backspace", "ab\bc", "ac"},
        {"colours, charsets and modes draw nothing",
         "\x1b(B\x1b)0\x1b[0;7m\x0fhi\x1b[m\x1b[?1049h\x1b=", "hi"},
        {"a title sequence draws nothing", "\x1b]0;title\x07x", "x"},
        {"delete and insert characters", "abcdef\x1b[1;2H\x1b[2P\x1b[1;1H\x1b[1@", " adef"},
        {"tab stops", "a\tb", "a       b"},
        {"8-bit text", "caf\xe9", "caf\xe9"},
    };
    for (const auto& c : cases) {
        // A new screen for each case, so that no cursor position or mode carries over; ten columns
        // leave room for the tab case, whose b lands in column 9.
        ConsoleScreen screen(5, 10);
        screen.feed(c.bytes);
        EXPECT_EQ(screen.text(), c.screen) << c.what;
    }
}

TEST(ConsoleScreen, WrapsAtTheRightEdgeAndScrollsAtTheBottom) {
    ConsoleScreen screen(3, 4);
    screen.feed("abcdef");
    EXPECT_EQ(screen.text(), "abcd\nef");
    // The cursor is on row 2 after "ef", so 2 fills row 3; the line feeds before 3 and 4 then push
    // out "abcd" and "ef".
    screen.feed("\r\n2\r\n3\r\n4");
    EXPECT_EQ(screen.text(), "2\n3\n4");
    // A scroll region keeps the rows outside it.
    ConsoleScreen region(4, 4);
    // Rows 2 and 3 form the region: the line feed after y scrolls x out of it, while "top" on row
    // 1 stays.
    region.feed("top\x1b[2;3r\x1b[2;1Hx\r\ny\r\nz");
    EXPECT_EQ(region.text(), "top\ny\nz");
}

TEST(ConsoleScreen, SurvivesAnyBytes) {
    ConsoleScreen screen(4, 8);
    std::string noise;
    // 7919 is odd, so every 256 steps produce each byte value once, 16 times over in all.
    for (int i = 0; i < 4096; ++i) noise += static_cast<char>((i * 7919 + 13) % 256);
    screen.feed(noise);
    // Positions and counts far beyond the 4 by 8 screen; the last sequence, with its parameters
    // empty, homes the cursor so that "end" fits on one row and can be found.
    screen.feed("\x1b[99999;99999H\x1b[99999P\x1b[99999@\x1b[99999L\x1b[99999M\x1b[;;;;;;;;;;;;;Hend");
    EXPECT_NE(screen.text().find("end"), std::string::npos);
}

TEST(PtyConsole, TheUserAnswersWhatTheScreenAsksInATerminal) {
    testing_support::TempDir dir;
    PtyConsole console;
    // The steps are answered in this order; \r is the Enter key, which the terminal turns into the
    // newline that `read` waits for.
    console.expect("Your name?", "Ada\r").expect("Colour?", "green\r");
    const int status = console.run(
        "[ -t 0 ] && echo on-a-terminal; pwd; printf 'Your name? '; read name; printf 'Colour? '; read c;"
        " echo \"$name likes $c\"; exit 3",
        dir.path().string());
    EXPECT_EQ(status, 3);
    ASSERT_EQ(console.sessions().size(), 1u);
    const auto& session = console.sessions()[0];
    EXPECT_EQ(session.stepsDone, 2);
    EXPECT_FALSE(session.closedByUser);
    EXPECT_NE(session.screen.find("on-a-terminal"), std::string::npos) << session.screen;
    EXPECT_NE(session.screen.find(dir.path().string()), std::string::npos) << session.screen;
    EXPECT_NE(session.screen.find("Ada likes green"), std::string::npos) << session.screen;
    EXPECT_EQ(console.stepsLeft(), 0u);
}

TEST(PtyConsole, SetsTheEnvironmentItIsGiven) {
    testing_support::TempDir dir;
    PtyConsole::Options options;
    options.environment["HOME"] = dir.path().string();
    PtyConsole console(options);
    EXPECT_EQ(console.run("echo \"home=$HOME term=$TERM\"", "/"), 0);
    EXPECT_NE(console.sessions()[0].screen.find("home=" + dir.path().string() + " term=vt100"),
              std::string::npos)
        << console.sessions()[0].screen;
}

TEST(PtyConsole, AUserWhoNeverSeesTheAwaitedScreenClosesTheWindow) {
    PtyConsole::Options options;
    // Short, so that the test need not sit out the 30 second sleep.
    options.patienceMs = 200;
    PtyConsole console(options);
    console.expect("a question that never comes", "y");
    const int status = console.run("echo waiting; exec sleep 30", "/");
    // The shell convention for death by signal 9, SIGKILL: 137.
    EXPECT_EQ(status, 128 + 9);
    const auto& session = console.sessions()[0];
    EXPECT_TRUE(session.closedByUser);
    EXPECT_EQ(session.waitingFor, "a question that never comes");
    EXPECT_EQ(session.stepsDone, 0);
    EXPECT_EQ(console.stepsLeft(), 1u);
}

TEST(PtyConsole, AShellThatCannotStartInItsFolderFails) {
    PtyConsole console;
    // `true` itself would give 0, so 127 shows that the command did not run in some other folder
    // instead.
    EXPECT_EQ(console.run("true", "/no/such/folder/here"), 127);
}

}  // namespace
