// The full edition end to end on the simulated desktop: a user selects text in an
// editor, presses Windows+Z, works in the check dialog, and sees the editor's text.
#include <gtest/gtest.h>

#include <filesystem>

#include "checker_dialog/dialog_checker.h"
#include "frontend/messages.h"
#include "platform/cdialog.h"
#include "resources/resource_ids.h"
#include "tests/checker_dialog/host_speller_options.h"
#include "tests/checker_dialog/scoped_home.h"
#include "tests/support/sim_program.h"

namespace checker_dialog_tests {
namespace {

namespace mod = platform::mod;

// The full edition with its own checker, run before so no first-run help stands in the way.
struct FullEdition : ::testing::Test {
    // The members are ready before this body runs, so the settings path is known. Both the file
    // and the checker must be in place before a test calls p.run().
    FullEdition() {
        testing_support::writeFile(p.iniPath(), testing_support::defaultSettingsFile());
        p.app.setCheckBackend(&checker);
    }
    // Looked up by title at each call, because every check opens its own dialog. The handle tests
    // as false when none is open, which the tests use to see that a check is over.
    platform::WindowHandle checkDialog() const { return d.dialogWithTitle("Spell Check"); }
    std::string word() const { return d.controlText(checkDialog(), IDC_WORD); }
    // A suggestion that is not in the list gives the list's size, one past the last index, and no
    // error of its own.
    int indexOf(const std::string& suggestion) const {
        const auto items = d.listItems(checkDialog(), IDC_SUGGESTIONS);
        return static_cast<int>(std::find(items.begin(), items.end(), suggestion) - items.begin());
    }

    // Members are built from top to bottom and destroyed in reverse. The home comes before the
    // program and the checker, and the checker comes last because it is given p.app.
    ScopedHome home;
    testing_support::SimProgram p{false};
    sim::SimDesktop& d = p.desktop;
    checker_dialog::DialogChecker checker{p.app, hostSpellerOptions()};
};

TEST_F(FullEdition, TheCorrectedSelectionIsPastedIntoTheEditor) {
    auto& editor = d.openEditor("Notes", "Dear Sir, I saw teh cat and a wrod.");
    // "Dear Sir, " is 10 characters and the rest is 25, so 10 to 35 selects the sentence without
    // the greeting. The greeting must survive the paste.
    editor.select(10, 35);
    // Nothing happens until p.run() starts: the steps are queued here and then run one after
    // another, the hotkey first and the dialog it opens in the next step.
    d.script([&] { p.pressHotkeyIn(editor); })
        .script([&] {
            ASSERT_TRUE(checkDialog());
            EXPECT_EQ(d.textEdit(checkDialog(), IDC_TEXT)->text(), "I saw teh cat and a wrod.");
            EXPECT_EQ(word(), "teh");
            EXPECT_EQ(p.title(), frontend::text::kCheckingTitle);
            // The check runs inside the main window's handling of the hotkey. Disabling the window
            // keeps the user from working in it while the dialog is open.
            EXPECT_FALSE(d.isEnabled(p.mainWindow())) << "the main window is disabled during the check";
            d.selectListItem(IDC_SUGGESTIONS, indexOf("the"));
            d.click(IDC_CHANGE);
        })
        .script([&] {
            EXPECT_EQ(word(), "wrod");
            d.typeText(IDC_WORD, "word");
            // Enter in the word field acts as Change. Aspell accepts "word" and it was the last
            // misspelling, so the dialog closes and the text is pasted before the next step.
            d.pressEnter();
        })
        .script([&] {
            EXPECT_FALSE(checkDialog()) << "the dialog is gone";
            EXPECT_EQ(editor.text(), "Dear Sir, I saw the cat and a word.");
            EXPECT_EQ(d.foreground(), editor.handle());
            EXPECT_EQ(p.title(), frontend::text::kFinishedTitle);
            // Ends the message loop. Without it p.run() would not return once the script is used
            // up.
            p.quit();
        });
    p.run();
    EXPECT_EQ(editor.pastes(), 1);
}

// Two checks in one program run. The first adds "zorblax" and pastes once; the second is
// cancelled, so the paste count must still be 1 and the new text untouched, while the added word
// is kept.
TEST_F(FullEdition, CancelLeavesTheEditorAsItWasButKeepsAddedWords) {
    auto& editor = d.openEditor("Notes", "zorblax saw teh cat");
    editor.selectAll();
    d.script([&] { p.pressHotkeyIn(editor); })
        .script([&] { d.click(IDC_ADD); })
        .script([&] { d.doubleClickListItem(IDC_SUGGESTIONS, indexOf("the")); })
        .script([&] {
            EXPECT_FALSE(checkDialog()) << "the walk ended after the last word";
            EXPECT_EQ(editor.text(), "zorblax saw the cat");
            // The new text holds the added word and a misspelling. The second check must pass the
            // first and stop at the second.
            editor.setText("zorblax and teh dog");
            editor.selectAll();
            p.pressHotkeyIn(editor);
        })
        .script([&] {
            EXPECT_EQ(word(), "teh") << "the added word is no longer flagged";
            d.click(platform::kIdCancel);
        })
        .script([&] {
            EXPECT_EQ(editor.text(), "zorblax and teh dog");
            EXPECT_EQ(editor.pastes(), 1) << "nothing pasted after Cancel";
            EXPECT_TRUE(d.isMinimized(p.mainWindow()));
            p.quit();
        });
    p.run();
    EXPECT_TRUE(home.personalListHas("zorblax"));
}

TEST_F(FullEdition, WhenAspellCannotStartOneBoxIsShownAndNothingIsPasted) {
    // These folders exist but are empty, so Aspell is pointed at a place without dictionaries and
    // cannot make its speller.
    std::filesystem::create_directories(p.dir.path() / "lib" / "aspell");
    std::filesystem::create_directories(p.dir.path() / "dict");
    auto& editor = d.openEditor("Notes", "I saw teh cat.");
    editor.selectAll();
    std::size_t boxesBefore = 0;
    d.script([&] {
         // The program may have shown boxes before the hotkey, so the test counts from here and
         // expects exactly one more.
         boxesBefore = d.messageBoxes().size();
         p.pressHotkeyIn(editor);
     })
        .script([&] {
            ASSERT_TRUE(d.messageBoxOpen());
            // rfind with position 0 tests for a prefix. The rest of Aspell's message names the
            // language, which depends on the machine.
            EXPECT_EQ(d.openMessageBox().text.rfind("No word lists can be found", 0), 0u);
            d.answerMessageBox(platform::kAnswerOk);
        })
        .script([&] {
            EXPECT_EQ(d.messageBoxes().size(), boxesBefore + 1);
            EXPECT_FALSE(d.dialogWasShown(IDD_SPELLCHECK));
            EXPECT_EQ(editor.text(), "I saw teh cat.");
            EXPECT_EQ(editor.pastes(), 0);
            p.quit();
        });
    p.run();
}

}  // namespace
}  // namespace checker_dialog_tests
