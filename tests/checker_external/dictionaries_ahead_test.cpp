// The free edition's Dictionary menu at start: Aspell is asked once for its dictionaries and
// once for its locale's, both set going before the main window is made and read when the menu
// is built, whether Aspell answers slowly or is not there at all; and how a sample of words is
// judged for Automatic.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/language_choice.h"
#include "checker_external/aspell_dictionaries.h"
#include "tests/checker_external/checker_setup.h"

namespace {

using checker_test::CheckerSetup;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// A stand-in Aspell beside the program that logs each question and answers "dicts" with a
// list holding a name twice and "config lang" with de_DE; "dicts" answers only once the
// test has made the file `go` (10 s at most), so a caller that waited for it would not see
// the list.
struct SlowAspell {
    explicit SlowAspell(CheckerSetup& s) : setup(s) {
        const std::string dir = s.p.dir.path().string();
        std::filesystem::create_directories(dir + "/lib/aspell");
        writeFile(dir + "/aspell",
                  "#!/bin/sh\n"
                  "case \"$*\" in\n"
                  "  *dicts) echo dicts >> '" +
                      log() +
                      "'\n"
                      "    i=0; while [ ! -e '" +
                      go() +
                      "' ] && [ $i -lt 1000 ]; do sleep 0.01; i=$((i+1)); done\n"
                      "    [ -e '" +
                      go() +
                      "' ] || exit 1\n"
                      "    printf 'en\\nde_DE\\nen\\nfr\\n' ;;\n"
                      "  *'config lang') echo config >> '" +
                      log() +
                      "'; echo de_DE ;;\n"
                      "  *check*) exit 0 ;;\n"
                      "  *) exit 1 ;;\n"
                      "esac\n");
        std::filesystem::permissions(dir + "/aspell", std::filesystem::perms::owner_all);
    }
    std::string log() const { return setup.log.file("questions.log"); }
    std::string go() const { return setup.log.file("go"); }
    void answer() const { writeFile(go(), ""); }
    std::string questions() const { return std::filesystem::exists(log()) ? readFile(log()) : ""; }

    CheckerSetup& setup;
};

TEST(DictionariesAhead, AskedBeforeTheWindowAndReadByTheMenuOnceEach) {
    CheckerSetup s;
    SlowAspell aspell(s);
    s.checker.findDictionariesAhead();
    // Set going, not waited for: the stand-in is still waiting for its answer.
    aspell.answer();
    EXPECT_EQ(s.checker.dictionaries(), (std::vector<std::string>{"en", "de_DE", "fr"}));
    EXPECT_EQ(s.checker.localeDictionary(), "de_DE") << "no locale from the desktop: Aspell's own";
    // Both run at once: either may log first.
    const std::string asked = aspell.questions();
    EXPECT_TRUE(asked == "dicts\nconfig\n" || asked == "config\ndicts\n")
        << asked << "one listing serves the menu and the locale";
    EXPECT_TRUE(s.p.desktop.messageBoxes().empty());
}

TEST(DictionariesAhead, TheDesktopsLocaleAsksAspellForNoLocale) {
    CheckerSetup s;
    SlowAspell aspell(s);
    s.p.desktop.setUserLocaleName("fr-FR");
    s.checker.findDictionariesAhead();
    aspell.answer();
    EXPECT_EQ(s.checker.dictionaries(), (std::vector<std::string>{"en", "de_DE", "fr"}));
    EXPECT_EQ(s.checker.localeDictionary(), "fr");
    EXPECT_EQ(aspell.questions(), "dicts\n");
}

TEST(DictionariesAhead, APressListsTheDictionariesWhileTheApplicationCopiesAndItsCheckUsesThatList) {
    CheckerSetup s;
    SlowAspell aspell(s);
    // The locale's dictionary as the menu found it at start.
    app::LanguageChoice choice;
    choice.localeDictionary = "en";
    s.checker.setLanguageChoice(choice);
    s.checker.checkRequested();
    aspell.answer();
    EXPECT_EQ(s.check("Some text."), "Some text.");
    EXPECT_EQ(aspell.questions(), "dicts\n") << "the check asked no second time";
    // A check without a press of its own lists afresh.
    EXPECT_EQ(s.check("Some text."), "Some text.");
    EXPECT_EQ(aspell.questions(), "dicts\ndicts\n");
}

TEST(DictionariesAhead, WithoutAspellTheMenuHasNoDictionariesAndNothingIsSaid) {
    checker_external::CheckerConfig config = checker_external::CheckerConfig::debian();
    config.systemProgram = "/no/such/bin/aspell";
    CheckerSetup s(config);
    s.checker.findDictionariesAhead();
    EXPECT_TRUE(s.checker.dictionaries().empty());
    EXPECT_EQ(s.checker.localeDictionary(), "");
    EXPECT_TRUE(s.p.desktop.messageBoxes().empty());
}

TEST(DictionariesAhead, AnAspellThatFailsListsNothing) {
    CheckerSetup s;
    // It fails every question about its dictionaries.
    s.standIn("exit 0");
    s.checker.findDictionariesAhead();
    EXPECT_TRUE(s.checker.dictionaries().empty());
    EXPECT_TRUE(s.p.desktop.messageBoxes().empty());
}

}  // namespace

namespace {

// The words of a sample Aspell rejects by the old reckoning: its pipe mode with suggestions,
// a block with "&" or "#", or no verdict at all.
std::size_t rejectedWithSuggestions(const std::string& dictionary, const std::string& wordsFile) {
    const platform::HiddenRun run =
        platform::runHidden({"/usr/bin/aspell", "--lang=" + dictionary, "-a"}, "", wordsFile);
    std::size_t rejected = 0;
    bool any = false, misspelled = false;
    std::size_t start = run.output.find('\n') + 1;  // after the version line
    while (start < run.output.size()) {
        const std::size_t end = run.output.find('\n', start);
        const std::string line = run.output.substr(start, end - start);
        start = end == std::string::npos ? run.output.size() : end + 1;
        if (line.empty()) {
            if (misspelled || !any) ++rejected;
            any = misspelled = false;
        } else {
            any = true;
            misspelled = misspelled || line[0] == '&' || line[0] == '#';
        }
    }
    return rejected;
}

TEST(DictionariesJudging, WithoutSuggestionsAspellRejectsTheSameWordsOfASample) {
    TempDir dir;
    const std::string file = dir.file("words");
    // English, German, Polish and Russian words, and one Aspell reads no word in.
    writeFile(file, checker_external::pipeModeInput({"the", "after", "been", "house", "Haus", "Straße",
                                                     "schöner", "gęślą", "dobrze", "школа", "teh", "12",
                                                     "running", "Häuser", "spelling"}));
    for (const char* dictionary : {"de_DE", "en", "pl", "fr"}) {
        const auto rejected = checker_external::rejectedWords("/usr/bin/aspell ", "", dictionary, file);
        ASSERT_TRUE(rejected.has_value()) << dictionary;
        EXPECT_EQ(*rejected, rejectedWithSuggestions(dictionary, file)) << dictionary;
    }
}

}  // namespace
