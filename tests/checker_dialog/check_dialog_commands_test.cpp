// Skip, Add and Define at a stop of the check dialog.
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "checker_dialog/cspell_check_dlg.h"
#include "checker_dialog/lookup_address.h"
#include "tests/checker_dialog/check_dialog_fixture.h"

namespace checker_dialog_tests {
namespace {

// Script steps are queued before check() and used up in order, one for each stop or message box.
// The second step therefore runs only if the second "teh" stops the check as well.
TEST_F(CheckDialogTest, SkipRemembersNothingSoTheSameWordStopsAgain) {
    desktop.script([&] { desktop.click(IDC_SKIP); }).script([&] {
        EXPECT_EQ(word(), "teh");
        // The selection is start and end, the end exclusive: "teh and " is 8 characters, so the
        // second "teh" covers 8 to 11.
        EXPECT_EQ(selection(), std::make_pair(8, 11));
        desktop.click(IDC_SKIP);
    });
    EXPECT_EQ(check("teh and teh"), "teh and teh");
}

// The template's label reads "Unknown word:", but once a suggestion was picked it stays "Replace
// with:" at the next stop, even though the field then holds the unknown word itself.
TEST_F(CheckDialogTest, AfterASuggestionWasSelectedSkipShowsTheNextWordUnderReplaceWith) {
    desktop
        .script([&] {
            pick("the");
            desktop.click(IDC_SKIP);
        })
        .script([&] {
            EXPECT_EQ(word(), "wrod");
            EXPECT_EQ(label(), "Replace with:");
            desktop.click(IDC_SKIP);
        });
    EXPECT_EQ(check("teh wrod"), "teh wrod");
}

TEST_F(CheckDialogTest, AddWithoutASelectedSuggestionAddsTheWordWithoutAsking) {
    desktop.script([&] { desktop.click(IDC_ADD); }).script([&] {
        EXPECT_EQ(word(), "wrod") << "moved on to the next misspelling";
        desktop.click(IDC_SKIP);
    });
    EXPECT_EQ(check("zorblax is here, zorblax and wrod"), "zorblax is here, zorblax and wrod")
        << "the added word counts at once, later on the same line too";
    // With nothing selected in the list there is no doubt which word is meant, so no question may
    // appear.
    EXPECT_TRUE(desktop.messageBoxes().empty());
    EXPECT_TRUE(home.personalListHas("zorblax"));

    // The next check's new speller reads the word back: no dialog is even made.
    EXPECT_EQ(check("zorblax"), "zorblax");
    // The count covers both checks: the one dialog belongs to the first.
    EXPECT_EQ(desktop.dialogsCreated(IDD_SPELLCHECK), 1);
}

// A personal word list that cannot be written: after Add, the end of the check says so
// with Aspell's reason, which names the file; without Add nothing is lost and nothing said.
TEST_F(CheckDialogTest, AddWithAListThatCannotBeSavedSaysSoNamingTheFile) {
    namespace fs = std::filesystem;
    // One way to make saving fail: `arrange` sets it up just before the check, and `file` is the
    // path Aspell's reason has to contain.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string file;  // what the message names
    };
    const fs::path list = home.path() / ".aspell.en.pws";
    std::vector<Case> cases = {
        {"the list's name is taken by a folder", [&] { fs::create_directory(list); }, list.string()},
    };
    if (::geteuid() != 0) {
        // The administrator writes into any folder; anyone else not into a read-only home.
        cases.push_back({"a read-only home",
                         [&] { fs::permissions(home.path(), fs::perms::owner_read | fs::perms::owner_exec); },
                         (home.path() / ".aspell.en.prepl").string()});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // The second step is not a stop but the message box, which comes up after the only
        // misspelling has been dealt with.
        desktop.script([&] { desktop.click(IDC_ADD); }).script([&] {
            desktop.answerMessageBox(platform::kAnswerOk, std::string(checker_dialog::kPersonalListNotSaved) +
                                                              "The file \"" + c.file +
                                                              "\" can not be opened for writing.");
        });
        EXPECT_EQ(check("zorblax"), "zorblax");
        // An unused step would mean that the message box never appeared.
        EXPECT_TRUE(desktop.scriptEmpty());
        // A check that adds nothing says nothing.
        desktop.script([&] { desktop.click(IDC_SKIP); });
        // Boxes from earlier checks stay in the list, so the count is taken before this check and
        // compared after it.
        const auto boxes = desktop.messageBoxes().size();
        EXPECT_EQ(check("wrod"), "wrod");
        EXPECT_EQ(desktop.messageBoxes().size(), boxes);
        // Write permission has to come back before the removal, since deleting an entry needs a
        // writable folder. This also gives the next case a usable home. The error code keeps a
        // failed removal from throwing.
        fs::permissions(home.path(), fs::perms::owner_all);
        std::error_code ec;
        fs::remove(list, ec);
    }
}

// The picked suggestion and the word in the text differ here, so Add asks which is meant by naming
// the field's word. Cancel returns to the same stop with the field still "tech" and the text still
// "teh", and a second Add asks again.
TEST_F(CheckDialogTest, AddWithASelectedSuggestionAsksAndCancelAddsNothing) {
    const std::string question = "Do you want to add tech to your personal dictionary?";
    desktop
        .script([&] {
            pick("tech");
            desktop.click(IDC_ADD);
        })
        .script([&] { desktop.answerMessageBox(platform::kAnswerCancel, question); })
        .script([&] {
            EXPECT_EQ(word(), "tech") << "the dialog stays at this stop";
            EXPECT_EQ(text(), "teh");
            desktop.click(IDC_ADD);
        })
        .script([&] { desktop.answerMessageBox(platform::kAnswerOk, question); });
    // Adding the suggestion does not put it into the text.
    EXPECT_EQ(check("teh"), "teh");
    // An assertion and not an expectation, because the lines below index the list.
    ASSERT_EQ(desktop.messageBoxes().size(), 2u);
    EXPECT_EQ(desktop.messageBoxes()[0].type, platform::MessageBoxType::okCancel);
    EXPECT_EQ(desktop.messageBoxes()[0].caption, "Vorlix");
    EXPECT_TRUE(home.personalListHas("tech")) << "OK added the suggestion";
    EXPECT_FALSE(home.personalListHas("teh"));
}

// The field is read when Add is clicked: text typed over a picked suggestion is what the question
// names and the list receives.
TEST_F(CheckDialogTest, AddWithASelectedSuggestionAndOkAddsTheFieldsText) {
    desktop
        .script([&] {
            pick("tech");
            desktop.typeText(IDC_WORD, "tehhh");
            desktop.click(IDC_ADD);
        })
        .script([&] {
            desktop.answerMessageBox(platform::kAnswerOk,
                                     "Do you want to add tehhh to your personal dictionary?");
        });
    EXPECT_EQ(check("teh"), "teh");
    EXPECT_TRUE(home.personalListHas("tehhh"));
}

TEST_F(CheckDialogTest, DefineOpensTheDictionaryPageAndStaysAtTheStop) {
    // One step does it all, because Define neither leaves the stop nor opens a message box; only
    // Skip moves on.
    desktop.script([&] {
        desktop.click(IDC_DEFINE);
        EXPECT_EQ(word(), "teh");
        EXPECT_EQ(highlighted(), "teh");
        desktop.click(IDC_SKIP);
    });
    EXPECT_EQ(check("teh"), "teh");
    // Comparing the whole list also shows that the page was opened just once.
    EXPECT_EQ(desktop.shellOpens(),
              std::vector<std::string>{
                  "https://www.merriam-webster.com/cgi-bin/dictionary?book=Dictionary&va=teh"});
}

// Without a browser Define says so, with the address, and the dialog stays at the stop.
TEST_F(CheckDialogTest, DefineWithoutABrowserSaysSo) {
    desktop.removeBrowser();
    const std::string address = "https://www.merriam-webster.com/cgi-bin/dictionary?book=Dictionary&va=teh";
    // Define now takes a step of its own for the message box, and the third step runs back at the
    // same stop.
    desktop.script([&] { desktop.click(IDC_DEFINE); })
        .script([&] { desktop.answerMessageBox(platform::kAnswerOk, checker_dialog::kNoBrowser + address); })
        .script([&] {
            EXPECT_EQ(word(), "teh");
            EXPECT_EQ(highlighted(), "teh");
            desktop.click(IDC_SKIP);
        });
    EXPECT_EQ(check("teh"), "teh");
    EXPECT_TRUE(desktop.shellOpens().empty());
    EXPECT_TRUE(desktop.scriptEmpty());
}

struct EncodingCase {
    const char* typed;
    const char* query;
};

// GoogleTest finds this overload by the argument's namespace and shows the typed word for a case;
// otherwise it would print the struct's raw bytes.
void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.typed;
}

class DefineEncoding : public CheckDialogTest, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(DefineEncoding, TheWordCannotChangeWhatTheAddressDoes) {
    // Cancel in the same step ends the check at its first stop, so only the address opened is of
    // interest and the text returned by check() is ignored.
    desktop.script([&] {
        desktop.typeText(IDC_WORD, GetParam().typed);
        desktop.click(IDC_DEFINE);
        desktop.click(platform::kIdCancel);
    });
    check("teh");
    ASSERT_EQ(desktop.shellOpens().size(), 1u);
    // Everything up to "va=" has to stay the same whatever was typed; only the tail depends on the
    // word.
    EXPECT_EQ(desktop.shellOpens()[0], std::string(checker_dialog::lookupSite) +
                                           "/cgi-bin/dictionary?book=Dictionary&va=" + GetParam().query);
}

// Left bare, "&" would start another parameter and "#" would cut the query short, so they become
// %26 and %23. Encoding goes byte by byte: the two UTF-8 bytes of the accented letter give %C3%A9.
// Letters, "-", "_", "." and "~" pass unchanged, while the apostrophe does not, and a trailing
// space is kept as %20.
INSTANTIATE_TEST_SUITE_P(Words, DefineEncoding,
                         ::testing::Values(EncodingCase{"word&book=Other#top", "word%26book%3DOther%23top"},
                                           EncodingCase{"two words ", "two%20words%20"},
                                           EncodingCase{"caf\xc3\xa9", "caf%C3%A9"},
                                           EncodingCase{"../../x?y=%z", "..%2F..%2Fx%3Fy%3D%25z"},
                                           EncodingCase{"it's-a_b.c~", "it%27s-a_b.c~"}));

}  // namespace
}  // namespace checker_dialog_tests
