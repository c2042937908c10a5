// Every way the check dialog ends, what the check then yields, and that the personal
// word list is saved whatever the ending.
#include <functional>

#include "tests/checker_dialog/check_dialog_fixture.h"

namespace checker_dialog_tests {
namespace {

// One way to end the dialog and what check must return for it: nullopt means nothing is pasted, a
// string is the text to paste.
struct EndingCase {
    const char* name;
    std::function<void(sim::SimDesktop&)> end;
    std::optional<std::string> yields;
};

void PrintTo(const EndingCase& c, std::ostream* os) {
    *os << c.name;
}
// GoogleTest puts this into the test's name, so each case needs a distinct name made of letters,
// digits or underscores.
std::string endingName(const ::testing::TestParamInfo<EndingCase>& param) {
    return param.param.name;
}

class Endings : public CheckDialogTest, public ::testing::WithParamInterface<EndingCase> {};

// After one change and one added word, the user ends the dialog at the third stop.
TEST_P(Endings, YieldTheirResultAndSaveThePersonalWordList) {
    // Each step deals with one word: "teh" is replaced, "zorblax" is added, and at "wrod" the
    // case's own ending is played. There is thus both a change to keep or drop and a word to save.
    desktop.script([&] { desktop.doubleClickListItem(IDC_SUGGESTIONS, indexOf("the")); })
        .script([&] { desktop.click(IDC_ADD); })
        .script([&] {
            EXPECT_EQ(word(), "wrod");
            GetParam().end(desktop);
        });
    EXPECT_EQ(check("teh zorblax wrod"), GetParam().yields);
    EXPECT_FALSE(desktop.exists(desktop.dialogWithTitle("Spell Check"))) << "the dialog is gone";
    // Checked for each ending, the cancelling ones included: dropping the text must not drop the
    // added word.
    EXPECT_TRUE(home.personalListHas("zorblax"));
}

// The first four endings cancel, so the change already made to "teh" is dropped with the rest.
// Close and a walk past the end both return "the zorblax wrod", with the change kept and the last
// word as it was.
INSTANTIATE_TEST_SUITE_P(
    Ways, Endings,
    ::testing::Values(
        EndingCase{"CancelButton", [](sim::SimDesktop& d) { d.click(platform::kIdCancel); }, std::nullopt},
        EndingCase{"Escape", [](sim::SimDesktop& d) { d.pressEscape(); }, std::nullopt},
        EndingCase{"CaptionClose", [](sim::SimDesktop& d) { d.clickCaptionClose(); }, std::nullopt},
        EndingCase{"SystemMenuClose", [](sim::SimDesktop& d) { d.chooseSystemMenu(platform::sc::close); },
                   std::nullopt},
        // Close takes the text with the changes made so far.
        EndingCase{"CloseButton", [](sim::SimDesktop& d) { d.click(platform::kIdOk); }, "the zorblax wrod"},
        EndingCase{"WalkPassesTheLastLine", [](sim::SimDesktop& d) { d.click(IDC_SKIP); },
                   "the zorblax wrod"}),
    endingName);

TEST_F(CheckDialogTest, ATextWithoutMisspellingsNeverMakesTheDialog) {
    const std::string text = "The cat sat on the mat.\r\nIt was a sunny day.";
    EXPECT_EQ(check(text), text);
    EXPECT_EQ(desktop.dialogsCreated(IDD_SPELLCHECK), 0) << "a clean text pays for no dialog";
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

// Where only the view can tell how it divides a text into lines (a symbol the whole-text
// check cannot place), the dialog is made and walks it, and still is never shown.
TEST_F(CheckDialogTest, ACleanTextOnlyTheViewCanDivideIsWalkedInAnUnshownDialog) {
    const std::string text = "The cat \xC2\xA9 sat on the mat.";
    EXPECT_EQ(check(text), text);
    EXPECT_EQ(desktop.dialogsCreated(IDD_SPELLCHECK), 1);
    EXPECT_FALSE(desktop.dialogWasShown(IDD_SPELLCHECK));
}

TEST_F(CheckDialogTest, AMisspellingStillShowsTheDialogAfterTheCheckBeforeIt) {
    desktop.script([&] {
        EXPECT_EQ(word(), "wrod");
        desktop.click(IDC_SKIP);
    });
    EXPECT_EQ(check("The cat sat on the wrod."), "The cat sat on the wrod.");
    EXPECT_EQ(desktop.dialogsCreated(IDD_SPELLCHECK), 1);
    EXPECT_TRUE(desktop.dialogWasShown(IDD_SPELLCHECK));
}

// An empty result is still a result: checkText hands back an empty string here, not null, and the
// fixture keeps the two apart.
TEST_F(CheckDialogTest, AnEmptyTextYieldsAnEmptyText) {
    EXPECT_EQ(check(""), "");
    EXPECT_FALSE(desktop.dialogWasShown(IDD_SPELLCHECK));
}

TEST_F(CheckDialogTest, WhenAspellCannotMakeTheSpellerItsMessageIsTheOnlyThingShown) {
    // The program folder carries an Aspell data folder without dictionaries.
    app.programDir = (home.path() / "program").string();
    std::filesystem::create_directories(home.path() / "program" / "lib" / "aspell");
    std::filesystem::create_directories(home.path() / "program" / "dict");
    std::filesystem::create_directories(home.path() / "program" / "data");
    desktop.script([&] { desktop.answerMessageBox(platform::kAnswerOk); });
    EXPECT_EQ(check("teh cat"), std::nullopt);
    ASSERT_EQ(desktop.messageBoxes().size(), 1u);
    EXPECT_EQ(desktop.messageBoxes()[0].text.rfind("No word lists can be found for the language \"", 0), 0u)
        << desktop.messageBoxes()[0].text;
    EXPECT_EQ(desktop.messageBoxes()[0].type, platform::MessageBoxType::ok);
    EXPECT_EQ(desktop.dialogsCreated(IDD_SPELLCHECK), 0);
    EXPECT_TRUE(desktop.scriptEmpty());
}

TEST_F(CheckDialogTest, AMegabyteOfTextIsCheckedToItsLastWord) {
    std::string text;
    while (text.size() < (1u << 20)) text += "The quick brown fox jumps over the lazy dog.\r\n";
    // A line is 46 bytes with its line break, so the loop stops after 22796 lines at 1048616
    // bytes, just past a megabyte. This offset marks the start of the last line.
    const std::size_t at = text.size();
    text += "and teh end";
    desktop.script([&] {
        // "and " takes 4 characters, so "teh" lies at 4 to 7 from the start of the last line. Each
        // line break before it counts as two characters.
        EXPECT_EQ(selection(), std::make_pair(static_cast<int>(at) + 4, static_cast<int>(at) + 7));
        pick("the");
        desktop.click(IDC_CHANGE);
    });
    const auto result = check(text);
    ASSERT_TRUE(result);
    // The replacement is as long as the word it replaces, so an equal size shows that nothing was
    // cut off or added in the long text.
    EXPECT_EQ(result->size(), text.size());
    EXPECT_EQ(result->substr(at), "and the end");
}

}  // namespace
}  // namespace checker_dialog_tests
