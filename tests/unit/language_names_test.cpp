// How the Dictionary menu names Aspell's dictionaries, and which words Automatic judges.
#include <gtest/gtest.h>

#include "app/language_choice.h"
#include "app/language_pick.h"

namespace {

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
    for (const auto& [name, readable] : cases) EXPECT_EQ(app::readableDictionaryName(name), readable) << name;
    EXPECT_EQ(app::languageCode("pt_BR"), "pt");
    EXPECT_EQ(app::languageCode("de-neu"), "de");
}

TEST(LanguageNames, TheDefaultListIsTheLocalesDictionaryAndEnglishOnce) {
    EXPECT_EQ(app::defaultAutomaticAmong("de_DE"), (std::vector<std::string>{"de_DE", "en"}));
    EXPECT_EQ(app::defaultAutomaticAmong("en_GB"), (std::vector<std::string>{"en_GB"}));
    EXPECT_EQ(app::defaultAutomaticAmong(""), (std::vector<std::string>{"en"}));
}

TEST(LanguageSample, WordsAreLetterRunsWithApostrophesInsideAndPunctuationOutside) {
    const auto words = app::sampleWords("L'école — «très» bien, don't 42 Straße…ja");
    EXPECT_EQ(words, (std::vector<std::string_view>{"L'école", "très", "bien", "don't", "Straße", "ja"}));
}

TEST(LanguageSample, ALongTextIsSampledOverItsWholeLength) {
    std::string text;
    for (int i = 0; i < 1000; ++i) text += "alpha ";
    for (int i = 0; i < 1000; ++i) text += "omega ";
    const auto words = app::sampleWords(text, 10);
    ASSERT_EQ(words.size(), 10u);
    EXPECT_EQ(words.front(), "alpha");
    EXPECT_EQ(words.back(), "omega") << "the end of the text is judged too";
}

TEST(LanguagePick, FewestMisspelledWinsTheLocalesWinsATieAndCoversAScriptNoneKnows) {
    using app::pickDictionary;
    EXPECT_EQ(pickDictionary({{"en", 5}, {"de", 1}, {"fr", 3}}, 10, "en"), "de");
    EXPECT_EQ(pickDictionary({{"fr", 2}, {"de", 2}}, 10, "de"), "de");
    EXPECT_EQ(pickDictionary({{"fr", 2}, {"pl", 2}}, 10, "de"), "fr") << "else the first ticked";
    EXPECT_EQ(pickDictionary({{"fr", 10}, {"en", 10}}, 10, "ru"), "ru") << "no dictionary knows a word";
    EXPECT_EQ(pickDictionary({}, 10, "ru"), "ru");
    EXPECT_EQ(pickDictionary({{"fr", 0}}, 0, "de"), "de") << "nothing to judge";
}

}  // namespace
