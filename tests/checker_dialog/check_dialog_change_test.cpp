// The check dialog's first stop and the ways a word is replaced: Change, a chosen
// suggestion, a double-click, Single Click.
#include "tests/checker_dialog/check_dialog_fixture.h"

namespace checker_dialog_tests {
namespace {

// The script has to be queued before check is called, because check returns only after the dialog
// has ended and the steps run in the meantime.
TEST_F(CheckDialogTest, TheFirstStopShowsTheWordItsSuggestionsAndTheHighlight) {
    desktop.script([&] {
        EXPECT_EQ(desktop.titleOf(dialog()), "Spell Check");
        EXPECT_EQ(text(), "I saw teh cat.");
        EXPECT_EQ(highlighted(), "teh");
        EXPECT_EQ(selection(), std::make_pair(6, 9));
        EXPECT_EQ(word(), "teh");
        EXPECT_EQ(label(), "Unknown word:");
        EXPECT_EQ(suggestions(), aspellSuggestions("teh")) << "Aspell's suggestions in Aspell's order";
        // -1 means that no suggestion is selected. The first entry is not preselected, and Add
        // depends on that difference.
        EXPECT_EQ(selectedSuggestion(), -1);
        EXPECT_EQ(desktop.controlCheck(dialog(), IDC_SINGLE_CLICK), 0);
        EXPECT_EQ(desktop.focus(), desktop.controlOf(dialog(), IDC_WORD)) << "the word field has the focus";
        const auto list = desktop.controlOf(dialog(), IDC_SUGGESTIONS);
        EXPECT_TRUE(desktop.fontAlive(desktop.controlFont(list))) << "the list shows a live font";
        EXPECT_EQ(desktop.listItemHeight(dialog(), IDC_SUGGESTIONS), 18);
        desktop.click(platform::kIdCancel);
    });
    EXPECT_EQ(check("I saw teh cat."), std::nullopt);
    EXPECT_TRUE(desktop.dialogWasShown(IDD_SPELLCHECK));
}

TEST_F(CheckDialogTest, TheListFontIsReleasedWithTheDialog) {
    // The handle is kept outside the step because the dialog and its list no longer exist once
    // check has returned.
    platform::FontHandle font;
    desktop.script([&] {
        font = desktop.controlFont(desktop.controlOf(dialog(), IDC_SUGGESTIONS));
        desktop.click(platform::kIdCancel);
    });
    check("teh");
    // An empty handle would also count as not alive, so the test first makes sure that a font was
    // really captured.
    ASSERT_TRUE(font);
    EXPECT_FALSE(desktop.fontAlive(font));
}

// Choosing a suggestion and applying it are two separate actions. The first step looks between
// them, when the field and label have changed but the text has not.
TEST_F(CheckDialogTest, PickingASuggestionChangesOnlyTheWordFieldUntilChange) {
    desktop
        .script([&] {
            pick("the");
            EXPECT_EQ(word(), "the");
            EXPECT_EQ(label(), "Replace with:");
            EXPECT_EQ(text(), "I saw teh cat and teh dog.") << "the text is untouched";
            desktop.click(IDC_CHANGE);
        })
        .script([&] {
            EXPECT_EQ(text(), "I saw the cat and teh dog.");
            EXPECT_EQ(label(), "Unknown word:");
            EXPECT_EQ(word(), "teh");
            EXPECT_EQ(selection(), std::make_pair(18, 21));
            desktop.click(IDC_SKIP);
        });
    EXPECT_EQ(check("I saw teh cat and teh dog."), "I saw the cat and teh dog.");
}

TEST_F(CheckDialogTest, DoubleClickingASuggestionReplacesAndMovesOn) {
    // The index is looked up inside the step, since the list is filled only while the dialog
    // stands at the word. Each double-click finishes its stop, so the next word needs a new step.
    desktop.script([&] { desktop.doubleClickListItem(IDC_SUGGESTIONS, indexOf("the")); }).script([&] {
        EXPECT_EQ(text(), "the cat and wrod");
        EXPECT_EQ(highlighted(), "wrod");
        EXPECT_EQ(label(), "Unknown word:");
        desktop.doubleClickListItem(IDC_SUGGESTIONS, indexOf("word"));
    });
    EXPECT_EQ(check("teh cat and wrod"), "the cat and word");
}

// With the box ticked, a selection alone does what pick and Change do together. The setting holds
// for the following stop as well, where selecting entry 0 replaces "wrod" without another click.
TEST_F(CheckDialogTest, WithSingleClickEverySelectionChangeReplacesAndMovesOn) {
    desktop
        .script([&] {
            desktop.click(IDC_SINGLE_CLICK);
            pick("the");
        })
        .script([&] {
            EXPECT_EQ(text(), "the cat and wrod");
            EXPECT_EQ(word(), "wrod");
            EXPECT_EQ(label(), "Unknown word:");
            // The arrow keys move the selection as a click does.
            desktop.selectListItem(IDC_SUGGESTIONS, 0);
        });
    // The expected word comes from a separate speller, not from a literal, because the first
    // suggestion depends on the installed dictionary.
    const auto first = aspellSuggestions("wrod").front();
    EXPECT_EQ(check("teh cat and wrod"), "the cat and " + first);
}

}  // namespace
}  // namespace checker_dialog_tests
