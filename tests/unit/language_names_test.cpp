// How the Dictionary menu names Aspell's dictionaries, and which words Automatic judges.
#include <gtest/gtest.h>

#include "app/language_choice.h"
#include "app/language_pick.h"

namespace {

// Exercises the plain functions behind the Dictionary menu and the Automatic choice, with their
// input given as literals, so no Aspell has to be installed. One group turns dictionary names into
// readable text, thins out a full list for the menu and maps a Windows locale to an installed
// dictionary. The other cuts a text into sample words and picks a dictionary from the number of
// words each one misspelled. The tests share no state and can run in any order.
TEST(LanguageNames, AspellNamesReadAsLanguageCountryAndVariant) {
    const std::pair<const char*, const char*> cases[] = {
        {"de", "German"},
        {"de_DE", "German (Germany)"},
        {"de_CH-neu", "German (Switzerland, neu)"},
        {"en-variant_0", "English (variant_0)"},
        {"en_GB-ize-w_accents", "English (United Kingdom, ize-w_accents)"},
        {"pt_BR", "Portuguese (Brazil)"},
        {"fr-80", "French (80)"},
        {"xx_YY", "xx_YY"},
        {"", ""},
    };
    // The first hyphen starts the variant and later ones belong to it, so "en_GB-ize-w_accents"
    // keeps "ize-w_accents" whole. An underscore after that hyphen is no country mark:
    // "en-variant_0" has a variant and no country. A code without a known name, such as "xx_YY",
    // comes back unchanged instead of half translated.
    for (const auto& [name, readable] : cases) EXPECT_EQ(app::readableDictionaryName(name), readable) << name;
    // The code ends at the underscore or at the hyphen, whichever the name has, so a variant
    // without a country still gives its bare language.
    EXPECT_EQ(app::languageCode("pt_BR"), "pt");
    EXPECT_EQ(app::languageCode("de-neu"), "de");
}

// The second argument of menuDictionaries holds the names in use. Without it, names with a hyphen
// are dropped and repeats such as the two "de_AT" fold into one, which takes the 72 names down to
// 20. Order comes from Aspell's list and not from sorting here: "fr" is listed although "fr-40"
// and "fr-60" stand before it.
TEST(LanguageNames, TheMenuListsEachLanguageAndCountryOnceAndOnlyTheVariantsInUse) {
    // What `aspell dicts` says with Debian's English, German, French and eight more installed.
    const std::vector<std::string> aspell = {"de",
                                             "de-neu",
                                             "de_AT",
                                             "de_AT",
                                             "de_AT-neu",
                                             "de_CH",
                                             "de_CH",
                                             "de_CH-neu",
                                             "de_DE",
                                             "de_DE",
                                             "de_DE-neu",
                                             "en",
                                             "en-variant_0",
                                             "en-variant_1",
                                             "en-variant_2",
                                             "en-w_accents",
                                             "en-wo_accents",
                                             "en_AU",
                                             "en_AU-variant_0",
                                             "en_AU-variant_1",
                                             "en_AU-w_accents",
                                             "en_AU-wo_accents",
                                             "en_CA",
                                             "en_CA-variant_0",
                                             "en_CA-variant_1",
                                             "en_CA-w_accents",
                                             "en_CA-wo_accents",
                                             "en_GB",
                                             "en_GB-ise",
                                             "en_GB-ise-w_accents",
                                             "en_GB-ise-wo_accents",
                                             "en_GB-ize",
                                             "en_GB-ize-w_accents",
                                             "en_GB-ize-wo_accents",
                                             "en_GB-variant_0",
                                             "en_GB-variant_1",
                                             "en_GB-w_accents",
                                             "en_GB-wo_accents",
                                             "en_US",
                                             "en_US-variant_0",
                                             "en_US-variant_1",
                                             "en_US-w_accents",
                                             "en_US-wo_accents",
                                             "es",
                                             "fr-40",
                                             "fr-60",
                                             "fr",
                                             "fr-80",
                                             "fr-lrg",
                                             "fr-med",
                                             "fr-sml",
                                             "fr_CH-40",
                                             "fr_CH-60",
                                             "fr_CH",
                                             "fr_CH-80",
                                             "fr_CH-lrg",
                                             "fr_CH-med",
                                             "fr_CH-sml",
                                             "fr_FR-40",
                                             "fr_FR",
                                             "fr_FR-60",
                                             "fr_FR-80",
                                             "fr_FR-lrg",
                                             "fr_FR-med",
                                             "fr_FR-sml",
                                             "it",
                                             "nl",
                                             "pl",
                                             "pt_BR",
                                             "pt_PT",
                                             "ru",
                                             "sv"};
    // A guard on the table itself: a name lost or added while editing the list stops the test
    // here, before the menu is compared.
    ASSERT_EQ(aspell.size(), 72u);
    const std::vector<std::string> menu = {"de",    "de_AT", "de_CH", "de_DE", "en",    "en_AU", "en_CA",
                                           "en_GB", "en_US", "es",    "fr",    "fr_CH", "fr_FR", "it",
                                           "nl",    "pl",    "pt_BR", "pt_PT", "ru",    "sv"};
    EXPECT_EQ(app::menuDictionaries(aspell, {}), menu);
    // A name in use that the menu has already is not listed twice, and an empty name adds no blank
    // entry.
    EXPECT_EQ(app::menuDictionaries(aspell, {"en", ""}), menu);

    // The chosen variant keeps its place in Aspell's order; one Aspell lacks is not listed.
    auto withVariant = menu;
    // Index 8 is where "en_US" stands, so the variant lands between "en_GB" and "en_US", just as
    // Aspell lists it. If the base list gains or loses a name before that point, this index must
    // move with it.
    withVariant.insert(withVariant.begin() + 8, "en_GB-ize-wo_accents");
    EXPECT_EQ(app::menuDictionaries(aspell, {"en_GB-ize-wo_accents", "xx-gone"}), withVariant);
}

// The lookup tries language and country first, then the bare language, then gives up with an empty
// name. With this list "de-DE" finds "de_DE", "de-AT" falls back to "de", and "pt-PT" finds
// nothing.
TEST(LanguageNames, AWindowsLocaleNameGivesItsCountrysDictionaryElseItsLanguages) {
    // The gaps are deliberate test data: "pt_BR" is here without a plain "pt", so the "pt-PT" row
    // proves that another country's dictionary is not used as a substitute.
    const std::vector<std::string> installed = {"de", "de_DE", "en", "en_GB", "fr", "pt_BR", "sr"};
    const std::pair<const char*, const char*> cases[] = {
        {"de-DE", "de_DE"},        {"de-AT", "de"}, {"en-GB", "en_GB"}, {"fr-CA", "fr"},
        {"pt-BR", "pt_BR"},        {"pt-PT", ""},   {"pl-PL", ""},      {"sr-Latn-RS", "sr"},
        {"de-DE_phoneb", "de_DE"}, {"de", "de"},    {"", ""},           {"-DE", ""},
    };
    // The odd rows cover the other shapes of a locale name: the script in "sr-Latn-RS" does not
    // hide the language, the sort suffix in "de-DE_phoneb" is ignored, and "-DE", which has no
    // language, gives an empty name just as the empty locale does.
    for (const auto& [locale, dictionary] : cases)
        EXPECT_EQ(app::dictionaryForLocale(locale, installed), dictionary) << locale;
}

TEST(LanguageNames, TheDefaultListIsTheLocalesDictionaryAndEnglishOnce) {
    // English is added after the locale's dictionary, unless that is English already: "en_GB"
    // stays alone and does not bring "en" with it. With no dictionary for the locale, English is
    // the whole list.
    EXPECT_EQ(app::defaultAutomaticAmong("de_DE"), (std::vector<std::string>{"de_DE", "en"}));
    EXPECT_EQ(app::defaultAutomaticAmong("en_GB"), (std::vector<std::string>{"en_GB"}));
    EXPECT_EQ(app::defaultAutomaticAmong(""), (std::vector<std::string>{"en"}));
}

TEST(LanguageSample, WordsAreLetterRunsWithApostrophesInsideAndPunctuationOutside) {
    // The number 42 gives no word, and the ellipsis parts "Straße" from "ja" though no space
    // stands between them. Letters of more than one byte, such as é and ß, must not end a word,
    // while the apostrophe stays because it has letters on both sides.
    const auto words = app::sampleWords("L'école — «très» bien, don't 42 Straße…ja");
    EXPECT_EQ(words, (std::vector<std::string_view>{"L'école", "très", "bien", "don't", "Straße", "ja"}));
}

TEST(LanguageSample, ALongTextIsSampledOverItsWholeLength) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "alpha ";
    for (int i = 0; i < 1000; ++i) text += "omega ";
    // The second argument caps the sample at 10 of the 2000 words. Taking simply the first ten
    // would return "alpha" throughout and fail on the last word.
    const auto words = app::sampleWords(text, 10);
    // This has to be an ASSERT, since front() and back() on an empty list would be undefined.
    ASSERT_EQ(words.size(), 10u);
    EXPECT_EQ(words.front(), "alpha");
    EXPECT_EQ(words.back(), "omega") << "the end of the text is judged too";
}

// Each pair is a dictionary with the number of sample words it misspelled; then come the number of
// words sampled and the locale's dictionary. The cases run from a clear winner through ties to
// samples that decide nothing.
TEST(LanguagePick, FewestMisspelledWinsTheLocalesWinsATieAndCoversAScriptNoneKnows) {
    using app::pickDictionary;
    // One miss in ten beats five, even though the locale's own dictionary is among the candidates.
    EXPECT_EQ(pickDictionary({{"en", 5}, {"de", 1}, {"fr", 3}}, 10, "en"), "de");
    // Both miss two words, and "de" wins as the locale's dictionary although it is listed second.
    EXPECT_EQ(pickDictionary({{"fr", 2}, {"de", 2}}, 10, "de"), "de");
    EXPECT_EQ(pickDictionary({{"fr", 2}, {"pl", 2}}, 10, "de"), "fr") << "else the first ticked";
    // Ten misses out of ten words means that the candidate knows nothing of the text. The locale's
    // dictionary is then returned even though it is not a candidate itself, and the tie rule of
    // the cases above does not apply.
    EXPECT_EQ(pickDictionary({{"fr", 10}, {"en", 10}}, 10, "ru"), "ru") << "no dictionary knows a word";
    EXPECT_EQ(pickDictionary({}, 10, "ru"), "ru");
    // With no words sampled, zero misses prove nothing, so "fr" must not win with its perfect
    // count.
    EXPECT_EQ(pickDictionary({{"fr", 0}}, 0, "de"), "de") << "nothing to judge";
}

}  // namespace
