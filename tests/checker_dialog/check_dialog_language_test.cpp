// The dictionary a check uses: the one the user chose, Automatic's pick among the ticked
// ones, a chosen one that has gone, and what the dialog and Define say about it.
#include "app/language_choice.h"
#include "tests/checker_dialog/check_dialog_fixture.h"

namespace checker_dialog_tests {
namespace {

// Each row feeds both parameterised tests. text holds a single word its dictionary rejects,
// spelled the same in misspelled: replaced() hands the result of find straight to replace, which
// throws std::out_of_range when the word is not there.
struct LanguageCase {
    // Doubles as the test's name suffix, so it must be unique among the rows and hold only
    // letters, digits and underscores.
    const char* dictionary;
    const char* text;
    const char* misspelled;
    const char* fixed;
    const char* readable;
    // What Define must open for misspelled, not for fixed.
    const char* defineAddress;
};

// The German row has to stay first: the test of the Windows locale takes its text from kCases[0]
// and expects a stop at "Fehlr".
const LanguageCase kCases[] = {
    {"de_DE",
     "Die Straße vor dem Haus ist größer und schöner als früher. Wir müssen heute einen Fehlr korrigieren.",
     "Fehlr", "Fehler", "German (Germany)", "https://de.wiktionary.org/wiki/Fehlr"},
    {"fr",
     "L'école est fermée aujourd'hui, mais l'élève a déjà compris la leçon. Il faut corriger cette fautte.",
     "fautte", "faute", "French", "https://fr.wiktionary.org/wiki/fautte"},
    {"pl",
     "Zażółć gęślą jaźń. Dzisiaj jest piękny dzień i wszyscy idą do szkoły. To jest błąd w słowie dobrzee.",
     "dobrzee", "dobrze", "Polish", "https://pl.wiktionary.org/wiki/dobrzee"},
    {"en_US", "The weather is nice today and we walk to the park. There is one mistkae here.", "mistkae",
     "mistake", "English (United States)",
     "https://www.merriam-webster.com/cgi-bin/dictionary?book=Dictionary&va=mistkae"},
};

// The locale still matters beside a fixed choice: when the dictionary has gone, the check falls
// back to Automatic, which takes the locale into account.
app::LanguageChoice chosen(const std::string& dictionary, const std::string& locale = "en_US") {
    app::LanguageChoice choice;
    choice.dictionary = dictionary;
    choice.localeDictionary = locale;
    return choice;
}

// Automatic among `among`.
app::LanguageChoice automatic(std::vector<std::string> among, const std::string& locale) {
    app::LanguageChoice choice;
    choice.automaticAmong = std::move(among);
    // Set together with the list. The test of the defaults leaves both alone, and Automatic then
    // chooses between the locale's dictionary and English.
    choice.automaticAmongChosen = true;
    choice.localeDictionary = locale;
    return choice;
}

std::string replaced(const LanguageCase& c) {
    std::string out = c.text;
    // Positions and lengths are bytes, which suits UTF-8 as long as both words are whole: the five
    // bytes of "Fehlr" give way to the six of "Fehler". Only the first occurrence is replaced.
    out.replace(out.find(c.misspelled), std::string(c.misspelled).size(), c.fixed);
    return out;
}

class LanguageTest : public CheckDialogTest, public ::testing::WithParamInterface<LanguageCase> {
protected:
    // Stops at the one misspelling, checks what the dialog says, looks it up, fixes it.
    void fixTheMisspelling(const LanguageCase& c, const std::string& readable) {
        // The step runs later, inside check(), when the caller's temporary string made from
        // c.readable is gone, so readable is captured by copy. The case itself is the test's
        // parameter and outlives the check, so a reference to it will do.
        desktop.script([&, readable] {
            EXPECT_EQ(word(), c.misspelled) << "the only stop is the misspelling";
            EXPECT_EQ(desktop.controlText(dialog(), IDC_DICTIONARY_LABEL), readable);
            // Define comes before the typing because it looks up what the word field holds at that
            // moment. After the typing the German row would open the page for "Fehler" instead of
            // "Fehlr".
            desktop.click(IDC_DEFINE);
            desktop.typeText(IDC_WORD, c.fixed);
            desktop.click(IDC_CHANGE);
        });
    }
};

TEST_P(LanguageTest, TheChosenDictionaryChecksItsLanguageAndDefineLooksUpThere) {
    const LanguageCase& c = GetParam();
    checker.setLanguageChoice(chosen(c.dictionary));
    fixTheMisspelling(c, c.readable);
    EXPECT_EQ(check(c.text), replaced(c)) << "the misspelling fixed, the rest untouched";
    // Comparing the whole list also proves that Define opened one address and nothing else did.
    EXPECT_EQ(desktop.shellOpens(), std::vector<std::string>{c.defineAddress});
    EXPECT_TRUE(desktop.messageBoxes().empty());
}

TEST_P(LanguageTest, AutomaticPicksTheLanguageOfTheText) {
    const LanguageCase& c = GetParam();
    // The locale stays en_US for every row, so in the German, French and Polish ones the text must
    // outweigh the locale for the label to come out right.
    checker.setLanguageChoice(automatic({"en_US", "de_DE", "fr", "pl"}, "en_US"));
    fixTheMisspelling(c, c.readable);
    EXPECT_EQ(check(c.text), replaced(c));
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguageTest, ::testing::ValuesIn(kCases),
                         [](const auto& param) { return std::string(param.param.dictionary); });

TEST_F(CheckDialogTest, AutomaticByDefaultChoosesBetweenTheLocalesDictionaryAndEnglish) {
    // The locale's dictionary is German; the text is English.
    app::LanguageChoice defaults;
    // The ticked list stays empty and its flag unset, which is what makes this the default case.
    defaults.localeDictionary = "de_DE";
    checker.setLanguageChoice(defaults);
    desktop.script([&] {
        EXPECT_EQ(word(), "mistkae");
        // Plain "English", without the country that the en_US dictionary shows in its label.
        EXPECT_EQ(desktop.controlText(dialog(), IDC_DICTIONARY_LABEL), "English");
        desktop.click(platform::kIdCancel);
    });
    // The result is ignored: Cancel yields no text, and the checks that matter are made in the
    // script.
    check("The weather is nice today and we walk to the park. There is one mistkae here.");
}

TEST_F(CheckDialogTest, TheWindowsLocaleNamesTheLocalesDictionaryThatAutomaticChoosesByDefault) {
    desktop.setUserLocaleName("de-DE");
    // Windows writes a hyphen where Aspell's dictionary names have an underscore.
    EXPECT_EQ(checker.localeDictionary(), "de_DE");
    desktop.setUserLocaleName("xx-YY");
    // Only checked for not being empty, since Aspell's own choice depends on the environment the
    // test runs in.
    EXPECT_NE(checker.localeDictionary(), "") << "one Aspell lacks leaves Aspell's own";
    // No de_LU: the language's own dictionary. A choice made before the menu knew the locale.
    desktop.setUserLocaleName("de-LU");
    EXPECT_EQ(checker.localeDictionary(), "de");
    // An empty choice names no locale dictionary, so the check has to find it from the Windows
    // locale, still de-LU here. That gives "de", hence the label "German" without a country.
    checker.setLanguageChoice({});
    desktop.script([&] {
        EXPECT_EQ(word(), "Fehlr");
        EXPECT_EQ(desktop.controlText(dialog(), IDC_DICTIONARY_LABEL), "German");
        desktop.click(platform::kIdCancel);
    });
    check(kCases[0].text);
}

TEST_F(CheckDialogTest, ATieGoesToTheLocalesDictionary) {
    // Both know every word of a text of names and numbers alike.
    checker.setLanguageChoice(automatic({"fr", "de_DE"}, "de_DE"));
    // The locale's dictionary is second in the list, so a win by mere order would show French.
    // "xqzv" is unknown to both and is there to make the dialog stop, as the label can only be
    // read then.
    desktop.script([&] {
        EXPECT_EQ(word(), "xqzv");
        EXPECT_EQ(desktop.controlText(dialog(), IDC_DICTIONARY_LABEL), "German (Germany)");
        desktop.click(platform::kIdCancel);
    });
    check("Paris Berlin 2024 xqzv");
}

TEST_F(CheckDialogTest, AScriptNoTickedDictionaryCoversIsCheckedWithTheLocalesDictionary) {
    // Russian among English and German: every word is unknown to both.
    checker.setLanguageChoice(automatic({"de_DE", "en_US"}, "fr"));
    // French is not among the ticked dictionaries, so this label can only come from the locale.
    // Which word the dialog stops at does not matter here.
    desktop.script([&] {
        EXPECT_EQ(desktop.controlText(dialog(), IDC_DICTIONARY_LABEL), "French");
        desktop.click(platform::kIdCancel);
    });
    check("Сегодня хорошая погода и мы идём в парк.");
}

TEST_F(CheckDialogTest, AChosenDictionaryThatHasGoneIsNamedAndAutomaticChecks) {
    checker.setLanguageChoice(chosen("xx_GONE"));
    desktop
        .script([&] {
            // The message box comes before the first stop and takes a script step of its own. The
            // size is asserted because the next line reads element 0.
            ASSERT_EQ(desktop.messageBoxes().size(), 1u);
            EXPECT_EQ(desktop.messageBoxes()[0].text,
                      "The dictionary \"xx_GONE\" chosen in the Dictionary menu is no longer installed. This "
                      "check uses Automatic.");
            desktop.answerMessageBox(platform::kAnswerOk);
        })
        .script([&] {
            EXPECT_EQ(word(), "mistkae") << "the check still runs";
            // Automatic falls back on the en_US locale that chosen() fills in by default.
            EXPECT_EQ(desktop.controlText(dialog(), IDC_DICTIONARY_LABEL), "English (United States)");
            desktop.typeText(IDC_WORD, "mistake");
            desktop.click(IDC_CHANGE);
        });
    EXPECT_EQ(check("There is one mistkae here."), "There is one mistake here.");
}

TEST_F(CheckDialogTest, WordsAddedInOneLanguageStayInItsOwnPersonalWordList) {
    checker.setLanguageChoice(chosen("de_DE"));
    desktop.script([&] { desktop.click(IDC_ADD); });
    // Add accepts the word and leaves the text as it was.
    EXPECT_EQ(check("Quendrawort"), "Quendrawort");
    // Accepted in German from now on: no stop, so no script is needed.
    EXPECT_EQ(check("Quendrawort"), "Quendrawort");
    // Not in English.
    checker.setLanguageChoice(chosen("en_US"));
    desktop.script([&] {
        EXPECT_EQ(word(), "Quendrawort");
        desktop.click(platform::kIdCancel);
    });
    EXPECT_EQ(check("Quendrawort"), std::nullopt);
    // The list is named after the language, "de", not after the dictionary, "de_DE".
    EXPECT_TRUE(std::filesystem::exists(home.path() / ".aspell.de.pws"));
}

}  // namespace
}  // namespace checker_dialog_tests

namespace checker_dialog_tests {
namespace {

TEST_F(CheckDialogTest, DefineInAnotherLanguageEncodesTheWordAsForEnglish) {
    checker.setLanguageChoice(chosen("de_DE"));
    desktop.script([&] {
        desktop.typeText(IDC_WORD, "Größe/x?y#z");
        // Define takes the typed word, not the "Fehlr" the dialog stopped at. Each UTF-8 byte of a
        // letter outside ASCII is escaped, so "ö" becomes %C3%B6. A bare "?" or "#" would end the
        // path and cut the word short.
        desktop.click(IDC_DEFINE);
        desktop.click(platform::kIdCancel);
    });
    check("Fehlr");
    EXPECT_EQ(desktop.shellOpens(),
              std::vector<std::string>{"https://de.wiktionary.org/wiki/Gr%C3%B6%C3%9Fe%2Fx%3Fy%23z"});
}

}  // namespace
}  // namespace checker_dialog_tests
