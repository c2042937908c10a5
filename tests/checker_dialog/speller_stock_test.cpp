// Spellers made ahead: a check takes one only while it reads the word lists as they are now.
#include "checker_dialog/speller_stock.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "checker_dialog/dictionaries.h"
#include "checker_dialog/speller_context.h"
#include "tests/checker_dialog/host_speller_options.h"
#include "tests/checker_dialog/scoped_home.h"

namespace checker_dialog_tests {
namespace {

using checker_dialog::SpellerContext;
using checker_dialog::SpellerStock;

class SpellerStockTest : public ::testing::Test {
protected:
    SpellerStockTest() {
        std::string problem;
        api = hostSpellerOptions().library->api(problem);
    }
    // Adds `word` to the personal list as a check's Add does, and saves it.
    void addInACheck(const std::string& word) {
        SpellerContext c("", hostSpellerOptions(), [](const std::string&) {});
        c.setLanguage("en_US");
        ASSERT_TRUE(c.setUp());
        c.addToPersonal(word);
    }
    // Whether the speller `take` hands out for `language` accepts `word`; the speller is freed.
    bool takenAccepts(const std::string& language, const char* word) {
        AspellCanHaveError* made = stock.take(*api, "", language);
        EXPECT_FALSE(api->aspell_error(made)) << api->aspell_error_message(made);
        if (api->aspell_error(made)) {
            api->delete_aspell_can_have_error(made);
            return false;
        }
        AspellSpeller* speller = api->to_aspell_speller(made);
        const bool accepted = api->aspell_speller_check(speller, word, -1) == 1;
        api->delete_aspell_speller(speller);
        return accepted;
    }

    ScopedHome home;
    const checker_dialog::AspellApi* api = nullptr;
    SpellerStock stock{hostSpellerOptions()};
};

TEST_F(SpellerStockTest, KeepsOneSpellerPerWantedDictionaryAndHandsEachOutOnce) {
    ASSERT_NE(api, nullptr);
    stock.fill(*api, "", {"en_US", "de_DE", "xx_nonesuch"});
    EXPECT_EQ(stock.size(), 2u) << "a dictionary Aspell lacks is not kept";
    stock.fill(*api, "", {"de_DE"});
    EXPECT_EQ(stock.size(), 1u) << "one no longer wanted is dropped";
    EXPECT_TRUE(takenAccepts("de_DE", "Straße"));
    EXPECT_EQ(stock.size(), 0u);
    EXPECT_TRUE(takenAccepts("en_US", "house")) << "one not kept is made";
}

// A word added after the stock was filled, by a check or by hand in the file, counts in the
// next check.
TEST_F(SpellerStockTest, ASpellerMadeBeforeTheWordListsChangedIsNotHandedOut) {
    ASSERT_NE(api, nullptr);
    addInACheck("zorblaxian");
    stock.fill(*api, "", {"en_US"});
    addInACheck("quuxwort");
    EXPECT_TRUE(takenAccepts("en_US", "quuxwort"));

    stock.fill(*api, "", {"en_US"});
    // Aspell keeps en_US's list under the language's name.
    ASSERT_TRUE(std::filesystem::exists(home.path() / ".aspell.en.pws"));
    std::ofstream(home.path() / ".aspell.en.pws", std::ios::app) << "blorfinate\n";
    EXPECT_TRUE(takenAccepts("en_US", "blorfinate"));

    stock.fill(*api, "", {"en_US"});
    EXPECT_TRUE(takenAccepts("en_US", "zorblaxian")) << "an unchanged list: the kept speller knows it too";
    EXPECT_FALSE(takenAccepts("en_US", "flibberwock"));
}

// Automatic judges with the kept spellers where they are: the winner leaves the stock for the
// check, the others stay for the next one instead of being freed and made again.
TEST_F(SpellerStockTest, AutomaticTakesOnlyTheWinnerAndLendsTheOthers) {
    ASSERT_NE(api, nullptr);
    stock.fill(*api, "", {"en_US", "de_DE", "fr"});
    ASSERT_EQ(stock.size(), 3u);
    AspellSpeller* lent = stock.lend(*api, "", "fr");
    ASSERT_NE(lent, nullptr);
    EXPECT_EQ(stock.lend(*api, "", "fr"), lent) << "a lent speller stays kept";
    EXPECT_EQ(stock.size(), 3u);

    const checker_dialog::ChosenDictionary chosen = checker_dialog::chooseDictionary(
        *api, "", hostSpellerOptions(), "Die Straße vor dem Haus ist größer und schöner als früher.",
        {"en_US", "de_DE", "fr"}, "en_US", &stock);
    EXPECT_EQ(chosen.name, "de_DE");
    ASSERT_NE(chosen.made, nullptr);
    EXPECT_EQ(api->aspell_speller_check(api->to_aspell_speller(chosen.made), "Straße", -1), 1);
    api->delete_aspell_speller(api->to_aspell_speller(chosen.made));
    EXPECT_EQ(stock.size(), 2u) << "English and French stay";
    EXPECT_NE(stock.lend(*api, "", "fr"), nullptr);
    EXPECT_EQ(stock.lend(*api, "", "de_DE"), nullptr) << "the winner was taken";

    // One whose lists changed since is not lent, and is dropped.
    addInACheck("quuxwort");
    EXPECT_EQ(stock.lend(*api, "", "en_US"), nullptr);
    EXPECT_EQ(stock.size(), 1u);
}

// The program's folder is known only after the checker (and its stock) is made; a speller is
// made and handed out for the folder the check sees.
TEST_F(SpellerStockTest, ASpellerIsMadeForTheProgramFolderTheCheckNames) {
    ASSERT_NE(api, nullptr);
    stock.fill(*api, "", {"en_US"});
    ASSERT_EQ(stock.size(), 1u);
    // A program folder with Aspell's data folder but no dictionary in it.
    const std::filesystem::path programDir = home.path() / "program";
    AspellConfig* config = api->new_aspell_config();
    api->aspell_config_replace(config, "prefix", programDir.string().c_str());
    const std::filesystem::path dictDir = api->aspell_config_retrieve(config, "dict-dir");
    api->delete_aspell_config(config);
    std::filesystem::create_directories(dictDir);

    AspellCanHaveError* made = stock.take(*api, programDir.string(), "en_US");
    EXPECT_TRUE(api->aspell_error(made)) << "the kept speller read the system's dictionaries";
    if (api->aspell_error(made))
        api->delete_aspell_can_have_error(made);
    else
        api->delete_aspell_speller(api->to_aspell_speller(made));
    EXPECT_EQ(stock.size(), 0u);

    stock.fill(*api, programDir.string(), {"en_US"});
    EXPECT_EQ(stock.size(), 0u) << "none is kept where Aspell has no dictionary";
}

}  // namespace
}  // namespace checker_dialog_tests
