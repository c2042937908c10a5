// Change with what the user typed into the word field: Aspell judges single words,
// phrases go in unjudged, and the trimming rules decide what is placed and judged.
#include "tests/checker_dialog/check_dialog_fixture.h"

namespace checker_dialog_tests {
namespace {

TEST_F(CheckDialogTest, AnEditedWordThatAspellRejectsStaysSelectedWithItsSuggestions) {
    desktop
        .script([&] {
            desktop.typeText(IDC_WORD, "tehh");
            desktop.click(IDC_CHANGE);
        })
        .script([&] {
            EXPECT_EQ(text(), "I saw tehh cat.");
            EXPECT_EQ(highlighted(), "tehh") << "the new text stays selected";
            EXPECT_EQ(suggestions(), aspellSuggestions("tehh"));
            EXPECT_EQ(label(), "Unknown word:");
            desktop.typeText(IDC_WORD, "the");
            desktop.pressEnter();  // Enter in the word field is Change
        });
    EXPECT_EQ(check("I saw teh cat."), "I saw the cat.");
}

TEST_F(CheckDialogTest, APhraseWithABlankGoesInUnjudgedAndTheDialogMovesOn) {
    desktop.script([&] {
        desktop.typeText(IDC_WORD, "a lot");
        desktop.click(IDC_CHANGE);
    });
    EXPECT_EQ(check("I like it alot."), "I like it a lot.");
}

TEST_F(CheckDialogTest, ChangeWithoutEditingPutsTheWordBackAndStays) {
    desktop
        .script([&] {
            pick("the");
            desktop.typeText(IDC_WORD, "teh");
            desktop.click(IDC_CHANGE);
        })
        .script([&] {
            EXPECT_EQ(text(), "teh cat");
            EXPECT_EQ(highlighted(), "teh");
            EXPECT_EQ(suggestions(), aspellSuggestions("teh")) << "the list is filled again";
            EXPECT_EQ(selectedSuggestion(), -1);
            EXPECT_EQ(label(), "Unknown word:");
            desktop.click(IDC_SKIP);
        });
    EXPECT_EQ(check("teh cat"), "teh cat");
}

TEST_F(CheckDialogTest, BlanksAroundTheWordAreNotPlacedButLeadingOnesAreJudged) {
    desktop
        .script([&] {
            desktop.typeText(IDC_WORD, "  the  ");
            desktop.click(IDC_CHANGE);
        })
        .script([&] {
            EXPECT_EQ(text(), "the cat") << "the placed text has no blanks";
            EXPECT_EQ(highlighted(), "the");
            // Aspell judged "  the", which it rejects, so the dialog stayed.
            EXPECT_EQ(suggestions(), aspellSuggestions("  the"));
            desktop.typeText(IDC_WORD, "the  ");
            desktop.click(IDC_CHANGE);  // trailing blanks are trimmed before judging
        });
    EXPECT_EQ(check("teh cat"), "the cat");
}

}  // namespace
}  // namespace checker_dialog_tests
