// The free edition end to end on the simulated desktop: a user selects text in an editor,
// presses Windows+Z, works in Aspell's console, and sees what comes back into the editor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "frontend/messages.h"
#include "platform/sim/sim_console.h"
#include "tests/checker_external/checker_setup.h"

namespace {

using checker_test::CheckerSetup;
using platform::kAnswerOk;
namespace mod = platform::mod;
namespace text = frontend::text;

// Opens an editor holding `content`, selects all of it and presses the hotkey.
sim::SimEditor* selectAndPress(CheckerSetup& s, const std::string& content) {
    // The desktop owns the editor and hands out a reference, so the pointer returned here can be
    // kept and read by later script steps.
    auto& editor = s.p.desktop.openEditor("Notes", content);
    editor.selectAll();
    s.p.desktop.pressHotkey(mod::win, 'Z');
    return &editor;
}

TEST(FreeEditionCycle, RealAspellCorrectsTheSelectionInTheEditor) {
    CheckerSetup s;
    sim::PtyConsole::Options options;
    // Aspell reads personal settings and word lists from HOME, and its language and messages from
    // the locale. Fixing both keeps the menu the same on every machine.
    options.environment["HOME"] = s.home.path();
    options.environment["LANG"] = "C";
    options.environment["LC_ALL"] = "C";
    sim::PtyConsole console(options);
    // Waits until the menu offers "spelling" as its first suggestion, then types 1 to take it.
    console.expect("1) spelling", "1");
    s.p.desktop.setConsoleRunner(console.runner());

    // Declared outside the steps because both capture it by reference: the first stores the
    // editor, the second reads it.
    sim::SimEditor* editor = nullptr;
    s.p.desktop.script([&] { editor = selectAndPress(s, "Check my speling please."); }).script([&] {
        EXPECT_EQ(editor->text(), "Check my spelling please.");
        EXPECT_EQ(s.p.title(), text::kFinishedTitle);
        EXPECT_TRUE(s.p.desktop.isMinimized(s.p.mainWindow()));
        EXPECT_EQ(s.p.desktop.foreground(), editor->handle());
        s.p.quit();
    });
    s.p.run();
    // A step that never ran would skip its expectations silently, so an empty script is what
    // proves they were checked.
    EXPECT_TRUE(s.p.desktop.scriptEmpty());
    // An ASSERT, since the next line indexes the first session.
    ASSERT_EQ(console.sessions().size(), 1u);
    EXPECT_EQ(console.sessions()[0].stepsDone, 1);
    EXPECT_TRUE(s.p.desktop.messageBoxes().empty());
    EXPECT_TRUE(s.privateFolders().empty());
}

// One row of the outcome table: what the program does, what the user is told, what the
// editor holds afterwards.
struct Outcome {
    const char* what;
    std::function<void(CheckerSetup&)> arrange;
    std::function<std::string(CheckerSetup&)> box;  // empty when no box is expected
    std::string editorAfter;
};

TEST(FreeEditionCycle, EachOutcomeEndsThePressAsTheUserExpects) {
    const Outcome outcomes[] = {
        {"success", [](CheckerSetup& s) { s.standIn("printf 'the text' > \"$f\""); }, nullptr, "the text"},
        {"an empty result is pasted", [](CheckerSetup& s) { s.standIn(": > \"$f\""); }, nullptr, ""},
        {"a failing status", [](CheckerSetup& s) { s.standIn("exit 4"); },
         [](CheckerSetup&) { return std::string("aspell error in return code "); }, "teh text"},
        {"no program", [](CheckerSetup&) {},
         [](CheckerSetup& s) { return "aspell not found at " + s.programDir() + " or /no/such/aspell"; },
         "teh text"},
        {"the file is gone", [](CheckerSetup& s) { s.standIn("rm \"$f\""); },
         [](CheckerSetup& s) {
             return "The checked text could not be read back from " + s.logged("arg").back() +
                    " after waiting 5 seconds: No such file or directory. Nothing is pasted.";
         },
         "teh text"},
    };
    for (const auto& outcome : outcomes) {
        SCOPED_TRACE(outcome.what);
        checker_external::CheckerConfig config = checker_external::CheckerConfig::debian();
        // Hides an Aspell installed on the machine. Without this the "no program" row would find
        // one and never show its box.
        config.systemProgram = "/no/such/aspell";
        CheckerSetup s(config);
        outcome.arrange(s);
        sim::SimEditor* editor = nullptr;
        s.p.desktop.script([&] { editor = selectAndPress(s, "teh text"); });
        // This step is queued between the press and the final checks only when a box is expected.
        // A null function in the row counts as false.
        if (outcome.box)
            s.p.desktop.script([&] {
                EXPECT_EQ(s.p.title(), text::kCheckingTitle) << "the box comes during the check";
                s.p.desktop.answerMessageBox(kAnswerOk, outcome.box(s));
            });
        s.p.desktop.script([&] {
            EXPECT_EQ(editor->text(), outcome.editorAfter);
            // The paste count tells an empty result from no result: an empty one is still pasted
            // once, while a failure pastes nothing.
            EXPECT_EQ(editor->pastes(), outcome.box ? 0 : 1);
            // Whatever the outcome, the press completes.
            EXPECT_EQ(s.p.title(), text::kFinishedTitle);
            EXPECT_TRUE(s.p.desktop.isMinimized(s.p.mainWindow()));
            EXPECT_EQ(s.p.desktop.foreground(), editor->handle());
            s.p.quit();
        });
        s.p.run();
        EXPECT_TRUE(s.p.desktop.scriptEmpty());
        EXPECT_EQ(s.p.desktop.messageBoxes().size(), outcome.box ? 1u : 0u);
    }
}

TEST(FreeEditionCycle, AFileNeverLetGoIsReportedAndTheNextPressWorks) {
    CheckerSetup s;
    checker_test::LeftBehind holder(s.log.file("holder.pid"));
    s.standIn("( exec 3<\"$f\"; : > '" + s.log.file("held") +
              "'; exec sleep 60 ) </dev/null >/dev/null 2>&1 &\n"
              "echo $! > '" +
              s.log.file("holder.pid") + "'\nwhile [ ! -e '" + s.log.file("held") +
              "' ]; do sleep 0.01; done");
    sim::SimEditor* editor = nullptr;
    s.p.desktop.script([&] { editor = selectAndPress(s, "teh first"); })
        .script([&] {
            const std::string& box = s.p.desktop.openMessageBox().text;
            EXPECT_NE(box.find("another program still has it open"), std::string::npos) << box;
            s.p.desktop.answerMessageBox(kAnswerOk);
        })
        .script([&] {
            EXPECT_EQ(editor->text(), "teh first");
            s.standIn("printf 'the second' > \"$f\"");
            s.p.desktop.advanceClock(5000);
            // Selects everything again so that the second result replaces the whole text.
            editor->selectAll();
            s.p.pressHotkeyIn(*editor);
        })
        .script([&] {
            EXPECT_EQ(editor->text(), "the second");
            s.p.quit();
        });
    s.p.run();
    EXPECT_TRUE(s.p.desktop.scriptEmpty());
}

TEST(FreeEditionCycle, AFileErrorIsReportedByTheFrameworkAndTheNextPressWorks) {
    CheckerSetup s;
    s.standIn("printf 'the text' > \"$f\"");
    // The folder does not exist, so writing the text fails before any command is started.
    s.settings("AspellTempFile=/no/such/folder/quendra.tmp\r\n");
    sim::SimEditor* editor = nullptr;
    s.p.desktop.script([&] { editor = selectAndPress(s, "teh text"); })
        .script([&] {
            s.p.desktop.answerMessageBox(
                kAnswerOk,
                "A file operation failed on /no/such/folder/quendra.tmp: No such file or directory.");
        })
        .script([&] {
            EXPECT_EQ(editor->text(), "teh text");
            EXPECT_EQ(editor->pastes(), 0);
            EXPECT_TRUE(s.p.desktop.consoleCommands().empty()) << "Aspell never started";
            // The user mends the settings by hand; the next press reads them afresh.
            s.settings("");
            s.p.desktop.advanceClock(5000);
            editor->selectAll();
            s.p.pressHotkeyIn(*editor);
        })
        .script([&] {
            EXPECT_EQ(editor->text(), "the text");
            EXPECT_EQ(s.p.title(), text::kFinishedTitle);
            s.p.quit();
        });
    s.p.run();
    EXPECT_TRUE(s.p.desktop.scriptEmpty());
    // Counts over both presses: the first stopped at the file error, so the one command belongs to
    // the second.
    EXPECT_EQ(s.p.desktop.consoleCommands().size(), 1u);
}

// Another user planted a link at the configured name: nothing is written through it, the
// framework reports the file error, and the selection stays as it was.
TEST(FreeEditionCycle, ALinkAtTheTempFileNameIsAFileErrorAndThePointedFileStaysIntact) {
    CheckerSetup s;
    s.standIn("printf 'the text' > \"$f\"");
    checker_test::TempDir place;
    const std::string victim = place.file("victim.txt");
    checker_test::writeFile(victim, "precious");
    const std::string link = place.file("quendra.tmp");
    std::filesystem::create_symlink(victim, link);
    s.settings("AspellTempFile=" + link + "\r\n");
    sim::SimEditor* editor = nullptr;
    s.p.desktop.script([&] { editor = selectAndPress(s, "teh text"); })
        .script([&] {
            // This is the system's text for ELOOP, which Linux also gives when a file is opened
            // with O_NOFOLLOW and its last component is a link.
            s.p.desktop.answerMessageBox(
                kAnswerOk, "A file operation failed on " + link + ": Too many levels of symbolic links.");
        })
        .script([&] {
            EXPECT_EQ(editor->text(), "teh text");
            EXPECT_EQ(editor->pastes(), 0);
            s.p.quit();
        });
    s.p.run();
    EXPECT_TRUE(s.p.desktop.scriptEmpty());
    EXPECT_TRUE(s.p.desktop.consoleCommands().empty()) << "Aspell never started";
    EXPECT_EQ(checker_test::readFile(victim), "precious");
}

// A configured file in a folder where another user could plant Aspell's work file beside
// it: refused with the file error before anything is written; a folder only the user can
// change is used.
TEST(FreeEditionCycle, AConfiguredFileInAFolderOthersCanWriteIsAFileError) {
    namespace fs = std::filesystem;
    checker_test::TempDir place;
    // Sets the permissions in a separate call because those given at creation are reduced by the
    // umask.
    auto folder = [&](const std::string& name, fs::perms perms) {
        const fs::path f = place.path() / name;
        fs::create_directories(f);
        fs::permissions(f, perms);
        return f.string();
    };
    using P = fs::perms;
    const std::string everyone = folder("everyone", P::all);
    const std::string group = folder("group", P::owner_all | P::group_all);
    // Private itself, but its parent is open to everyone, who could rename it and put another
    // folder in its place. The expected reason names the parent, so the folders above count too.
    const std::string below = folder("everyone/below", P::owner_all);
    // With the sticky bit, as on /tmp, only an entry's owner, the folder's owner or the
    // administrator may rename or remove it. This folder is accepted.
    const std::string sticky = folder("sticky", P::all | P::sticky_bit);
    const std::string own = folder("own", P::owner_all);
    // Another user's folder: as the administrator one can be made; otherwise /tmp is one.
    std::string notMine = "/tmp";
    // Only the administrator can give a folder away. The mode lets nobody but the owner write, so
    // ownership alone is left as the reason to refuse it.
    if (::geteuid() == 0) {
        notMine =
            folder("theirs", P::owner_all | P::group_read | P::group_exec | P::others_read | P::others_exec);
        ASSERT_EQ(::chown(notMine.c_str(), 65534, 65534), 0);
    }
    const struct {
        std::string folder;
        std::string reason;  // empty: the check runs
    } cases[] = {
        {everyone, "the folder " + everyone + " can be written by other users"},
        {group, "the folder " + group + " can be written by other users"},
        {below, "the folder " + everyone + " can be written by other users"},
        {notMine, "the folder " + notMine + " belongs to another user"},
        {sticky, ""},
        {own, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        CheckerSetup s;
        s.standIn("printf 'the text' > \"$f\"");
        const std::string file = c.folder + "/quendra.tmp";
        s.settings("AspellTempFile=" + file + "\r\n");
        sim::SimEditor* editor = nullptr;
        // The middle step is queued for accepted folders too, where it does nothing, so that one
        // script serves both kinds of row.
        s.p.desktop.script([&] { editor = selectAndPress(s, "teh text"); })
            .script([&] {
                if (!c.reason.empty()) {
                    s.p.desktop.answerMessageBox(
                        kAnswerOk, "A file operation failed on " + file + ": " + c.reason + ".");
                }
            })
            .script([&] {
                EXPECT_EQ(editor->text(), c.reason.empty() ? "the text" : "teh text");
                s.p.quit();
            });
        s.p.run();
        EXPECT_TRUE(s.p.desktop.scriptEmpty());
        EXPECT_EQ(s.p.desktop.consoleCommands().size(), c.reason.empty() ? 1u : 0u);
        if (!c.reason.empty()) {
            // On success the file is gone as well, so its absence says something only for the
            // refused rows.
            EXPECT_FALSE(fs::exists(file)) << "nothing written there";
        }
    }
}

TEST(FreeEditionCycle, WorkingDirectoryIsProgramDirForTheRestOfTheRun) {
    CheckerSetup s;
    s.standIn("exit 0");
    const std::string start = s.p.desktop.simWorkingDirectory();
    // If the run already started in the program folder, the later comparison would prove nothing.
    // programDir() ends in a slash and the working directory does not, hence the added one.
    ASSERT_NE(start + "/", s.programDir());
    s.p.desktop.script([&] { selectAndPress(s, "text"); }).script([&] {
        EXPECT_EQ(s.p.desktop.simWorkingDirectory() + "/", s.programDir());
        s.p.quit();
    });
    s.p.run();
}

}  // namespace
