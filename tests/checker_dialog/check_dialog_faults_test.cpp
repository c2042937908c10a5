// Faults inside a check: a suggestion list Aspell cannot give, and a document checker
// Aspell cannot make.
#include "tests/checker_dialog/check_dialog_fixture.h"

namespace checker_dialog_tests {
namespace {

// Aspell's suggestion call, failing for one word.
checker_dialog::CheckerHooks failingSuggestionsFor(std::string word) {
    // The hook outlives this function, so it captures the word by value. For the chosen word it
    // returns null, the sign of a failed suggestion call; other words go to the real speller.
    checker_dialog::CheckerHooks hooks;
    hooks.suggest = [word](AspellSpeller* speller, const std::string& w) -> const AspellWordList* {
        if (w == word) return nullptr;
        return aspell_speller_suggest(speller, w.c_str(), static_cast<int>(w.size()));
    };
    return hooks;
}

class FailingSuggestions : public CheckDialogTest {
protected:
    // In "teh wrod" the failing word is the second stop, so the list is already filled from the
    // first one when the call fails.
    FailingSuggestions() : CheckDialogTest(failingSuggestionsFor("wrod")) {}
};

TEST_F(FailingSuggestions, TheSpellersMessageIsShownAndTheListKeepsItsEntries) {
    std::vector<std::string> before;
    // Skip reaches "wrod", whose suggestions fail, and the message box opens before the stop can
    // be used. The box therefore gets its own step, and the dialog is looked at after it is
    // answered.
    desktop
        .script([&] {
            before = suggestions();
            ASSERT_FALSE(before.empty());
            desktop.click(IDC_SKIP);
        })
        .script([&] {
            ASSERT_TRUE(desktop.messageBoxOpen());
            EXPECT_EQ(desktop.openMessageBox().type, platform::MessageBoxType::ok);
            desktop.answerMessageBox(platform::kAnswerOk);
        })
        .script([&] {
            EXPECT_EQ(word(), "wrod") << "the dialog stays at the stop";
            EXPECT_EQ(highlighted(), "wrod");
            // The entries still belong to "teh": a failed call leaves the list alone instead of
            // emptying it. The word field works as usual, so a typed word can replace "wrod".
            EXPECT_EQ(suggestions(), before);
            desktop.typeText(IDC_WORD, "word");
            desktop.click(IDC_CHANGE);
        });
    EXPECT_EQ(check("teh wrod"), "teh word");
    EXPECT_EQ(desktop.messageBoxes().size(), 1u);
}

// Gets a genuine Aspell error by asking for a speller in the language "xx", for which no
// dictionary is expected. The error comes in the same result type a document checker would, so it
// can take that place.
AspellCanHaveError* noChecker(AspellSpeller*) {
    AspellConfig* config = new_aspell_config();
    aspell_config_replace(config, "lang", "xx");
    AspellCanHaveError* error = new_aspell_speller(config);
    // The configuration is this function's own and is no longer needed after the call. The error
    // object is passed on to the caller.
    delete_aspell_config(config);
    return error;
}

class FailingChecker : public CheckDialogTest {
protected:
    // The first hook, for suggestions, stays empty; only the making of the document checker is
    // replaced.
    FailingChecker() : CheckDialogTest(checker_dialog::CheckerHooks{{}, &noChecker}) {}
};

// The speller itself can be made here and the failure comes one stage later. The user must see the
// same outcome as with a missing speller: one box, no dialog and no text to paste.
TEST_F(FailingChecker, OneBoxWithAspellsMessageNoDialogNothingToPaste) {
    desktop.script([&] {
        desktop.answerMessageBox(platform::kAnswerOk, "No word lists can be found for the language \"xx\".");
    });
    EXPECT_EQ(check("teh cat"), std::nullopt);
    EXPECT_EQ(desktop.messageBoxes().size(), 1u);
    EXPECT_FALSE(desktop.dialogWasShown(IDD_SPELLCHECK));
}

}  // namespace
}  // namespace checker_dialog_tests
