// Words with letters the dictionary's character set cannot hold: Aspell reports only a part
// of such a word ("Zażó" out of "Zażółć" with the English dictionary), but the dialog stops
// at the whole word, and a suggestion replaces the whole word, never a part of it.
#include <string>
#include <vector>

#include "tests/checker_dialog/check_dialog_fixture.h"

namespace checker_dialog_tests {
namespace {

struct WholeWordCase {
    const char* text;
    const char* word;  // the first stop
    bool tehAfter;     // a second stop at "teh" follows
};

TEST_F(CheckDialogTest, AWordAspellCutsIsAStopAsAWhole) {
    const WholeWordCase cases[] = {
        {"Zażółć teh", "Zażółć", true},                    // cut at its end
        {"In Łódź teh", "Łódź", true},                     // cut at its start
        {"gęślą teh", "gęślą", true},                      // reported whole already
        {"\xe2\x80\x9cteh\xe2\x80\x9d is", "teh", false},  // quotation marks are no letters
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string chosen;
        desktop.script([&] {
            EXPECT_EQ(word(), c.word);
            EXPECT_EQ(highlighted(), c.word);
            ASSERT_FALSE(suggestions().empty());
            chosen = suggestions()[0];
            desktop.doubleClickListItem(IDC_SUGGESTIONS, 0);
        });
        if (c.tehAfter) {
            desktop.script([&] {
                EXPECT_EQ(word(), "teh");
                desktop.click(IDC_SKIP);
            });
        }
        const std::string input = c.text;
        const auto result = check(input);
        ASSERT_TRUE(result);
        const std::string expected = input.substr(0, input.find(c.word)) + chosen +
                                     input.substr(input.find(c.word) + std::string(c.word).size());
        EXPECT_EQ(*result, expected) << "the whole word replaced";
    }
}

}  // namespace
}  // namespace checker_dialog_tests
