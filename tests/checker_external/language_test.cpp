// The free edition's dictionary: --lang on Aspell's command line before the user's options,
// for the chosen dictionary or Automatic's pick, with the real Aspell program.
#include <gtest/gtest.h>

#include "app/language_choice.h"
#include "platform/sim/sim_console.h"
#include "tests/checker_external/checker_setup.h"

namespace {

using checker_test::CheckerSetup;
using sim::PtyConsole;

// The console must be built from the same setup whose checker is under test, since HOME is that
// setup's own folder. Aspell keeps personal word lists in HOME, so a word added on the tester's
// account can neither hide a misspelling nor be changed here.
PtyConsole::Options consoleFor(const CheckerSetup& s) {
    PtyConsole::Options options;
    options.environment["HOME"] = s.home.path();
    // A UTF-8 locale, as the desktop's: the texts are UTF-8. Its language is English.
    options.environment["LANG"] = "C.UTF-8";
    // LC_ALL outranks LANG and the other LC_ variables, so it has to carry the same value.
    options.environment["LC_ALL"] = "C.UTF-8";
    return options;
}

// The locale's dictionary is en_US, which none of the callers choose, so a --lang on the command
// line can only come from the choice itself.
app::LanguageChoice chosen(const std::string& dictionary) {
    app::LanguageChoice choice;
    choice.dictionary = dictionary;
    choice.localeDictionary = "en_US";
    return choice;
}

// No dictionary is named, which leaves the pick to the text. As en_US is both a candidate and the
// locale's dictionary, an English pick needs no --lang while the other three do.
app::LanguageChoice automaticAmongFour() {
    app::LanguageChoice choice;
    choice.automaticAmong = {"en_US", "de_DE", "fr", "pl"};
    choice.automaticAmongChosen = true;
    choice.localeDictionary = "en_US";
    return choice;
}

// Each text holds one misspelling, and fixed differs from text in that word alone. The key has to
// be the number that screen shows before the suggestion.
struct FreeCase {
    const char* dictionary;
    const char* text;
    const char* screen;  // the suggestion Aspell's check screen shows, and its key
    const char* key;
    const char* fixed;
};

// The numbers depend on how the installed dictionary ranks its suggestions: for "dobrzee" the
// wanted word comes second, hence the key 2.
const FreeCase kCases[] = {
    {"de_DE", "Die Straße ist größer und schöner als früher. Ein Fehlr.", "1) Fehler", "1",
     "Die Straße ist größer und schöner als früher. Ein Fehler."},
    {"fr", "L'école est fermée aujourd'hui, mais l'élève a déjà compris. Une fautte.", "1) faute", "1",
     "L'école est fermée aujourd'hui, mais l'élève a déjà compris. Une faute."},
    {"pl", "Zażółć gęślą jaźń. Dzisiaj wszyscy idą do szkoły. Jest dobrzee.", "2) dobrze", "2",
     "Zażółć gęślą jaźń. Dzisiaj wszyscy idą do szkoły. Jest dobrze."},
};

class FreeLanguage : public ::testing::TestWithParam<FreeCase> {};

TEST_P(FreeLanguage, TheChosenDictionaryGoesBeforeTheUsersOptions) {
    const FreeCase& c = GetParam();
    CheckerSetup s;
    s.checker.setLanguageChoice(chosen(c.dictionary));
    PtyConsole console(consoleFor(s));
    console.expect(c.screen, c.key);
    s.p.desktop.setConsoleRunner(console.runner());
    EXPECT_EQ(s.check(c.text), c.fixed) << "the misspelling fixed, the rest untouched";
    const std::string& line = console.sessions().at(0).commandLine;
    // rfind with position 0 can match only at the start, so this is a prefix test: --lang stands
    // directly after the program, and the quote opens the file's path.
    EXPECT_EQ(line.rfind(std::string("/usr/bin/aspell --lang=") + c.dictionary + " -H check '", 0), 0u)
        << line;
}

TEST_P(FreeLanguage, AutomaticPicksTheLanguageOfTheText) {
    const FreeCase& c = GetParam();
    CheckerSetup s;
    s.checker.setLanguageChoice(automaticAmongFour());
    PtyConsole console(consoleFor(s));
    console.expect(c.screen, c.key);
    s.p.desktop.setConsoleRunner(console.runner());
    EXPECT_EQ(s.check(c.text), c.fixed);
    EXPECT_NE(console.sessions().at(0).commandLine.find(std::string("--lang=") + c.dictionary + " -H check"),
              std::string::npos)
        << console.sessions().at(0).commandLine;
    EXPECT_TRUE(s.privateFolders().empty()) << "the word sample is removed with the text";
}

// The dictionary becomes part of the test's name, where GoogleTest takes only letters, digits and
// underscores and wants no duplicates: de_DE works, de-DE would not, nor would a second case for
// fr.
INSTANTIATE_TEST_SUITE_P(Languages, FreeLanguage, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.dictionary); });

TEST(FreeLanguageAutomatic, AnEnglishTextUnderAnEnglishLocaleIsCheckedAsAlways) {
    CheckerSetup s;
    s.checker.setLanguageChoice(automaticAmongFour());
    PtyConsole console(consoleFor(s));
    console.expect("1) spelling", "1");
    s.p.desktop.setConsoleRunner(console.runner());
    EXPECT_EQ(s.check("The weather is nice and I like speling."), "The weather is nice and I like spelling.");
    EXPECT_EQ(console.sessions().at(0).commandLine.rfind("/usr/bin/aspell -H check '", 0), 0u)
        << "the locale's dictionary is Aspell's own choice: no --lang";
}

TEST(FreeLanguageOptions, AnOptionTheUserWroteStillWins) {
    CheckerSetup s;
    s.settings("AspellOptions=--lang=de_DE\r\n");
    s.checker.setLanguageChoice(chosen("fr"));
    std::string line;
    // This runner records the command line and reports success without touching the file, so the
    // misspelled text comes back as it went in.
    s.p.desktop.setConsoleRunner([&](const std::string& commandLine, const std::string&) {
        line = commandLine;
        return 0;
    });
    EXPECT_EQ(s.check("Ein Fehlr."), "Ein Fehlr.");
    EXPECT_EQ(line.rfind("/usr/bin/aspell --lang=fr --lang=de_DE check '", 0), 0u) << line;
    // And the real program takes the last one: German, though French was chosen.
    PtyConsole console(consoleFor(s));
    console.expect("1) Fehler", "1");
    s.p.desktop.setConsoleRunner(console.runner());
    EXPECT_EQ(s.check("Ein Fehlr."), "Ein Fehler.");
}

// The box is queued before the check, and the emptied script at the end proves that it was used
// up. The check still goes on and corrects the English text.
TEST(FreeLanguageGone, AChosenDictionaryThatHasGoneIsNamedAndAutomaticChecks) {
    CheckerSetup s;
    s.checker.setLanguageChoice(chosen("xx_GONE"));
    s.okNextBox(
        "The dictionary \"xx_GONE\" chosen in the Dictionary menu is no longer installed. This check uses "
        "Automatic.");
    PtyConsole console(consoleFor(s));
    console.expect("1) spelling", "1");
    s.p.desktop.setConsoleRunner(console.runner());
    EXPECT_EQ(s.check("I like speling."), "I like spelling.");
    EXPECT_TRUE(s.p.desktop.scriptEmpty()) << "the message was shown";
}

TEST(FreeLanguageList, TheProgramsDictionariesAndItsLocalesOne) {
    CheckerSetup s;
    const auto names = s.checker.dictionaries();
    for (const char* name : {"en", "en_US", "de_DE", "fr", "pl"})
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    // A count of 1 fails for a missing name as well as for a repeated one.
    EXPECT_EQ(std::count(names.begin(), names.end(), "de_AT"), 1) << "each name once";
    EXPECT_FALSE(s.checker.localeDictionary().empty());
}

// The locale changes twice after the checker was made, so the answer has to follow the current one
// and not an earlier reading. The hyphen turns into an underscore, fr-FR to fr_FR.
TEST(FreeLanguageList, TheWindowsLocaleNamesTheLocalesDictionary) {
    CheckerSetup s;
    s.p.desktop.setUserLocaleName("fr-FR");
    EXPECT_EQ(s.checker.localeDictionary(), "fr_FR");
    s.p.desktop.setUserLocaleName("pl-PL");
    EXPECT_EQ(s.checker.localeDictionary(), "pl") << "no pl_PL: the language's own";
}

}  // namespace
