/*
 * Turns the Dictionary menu's choice into settings text and back, and works on Aspell's dictionary
 * names: which to list, which one suits a locale, how to show them. A name is taken as a language,
 * an optional country after an underscore and an optional variant after a hyphen, as in
 * "de_DE-neu"; the functions split on those marks and compare names exactly, case included. The
 * settings functions go through the application's profile functions, while the rest work on the
 * lists handed to them.
 */
#include "app/language_choice.h"

#include <algorithm>
#include <map>

#include "app/cspell_app.h"
#include "app/settings_section.h"

namespace app {

namespace {

// Keyed by the code that languageCode returns. A language without an entry here is still usable;
// readableDictionaryName then shows the dictionary's raw name.
const std::map<std::string, std::string>& languages() {
    static const std::map<std::string, std::string> names = {
        {"af", "Afrikaans"},       {"ar", "Arabic"},
        {"bg", "Bulgarian"},       {"br", "Breton"},
        {"ca", "Catalan"},         {"cs", "Czech"},
        {"cy", "Welsh"},           {"da", "Danish"},
        {"de", "German"},          {"el", "Greek"},
        {"en", "English"},         {"eo", "Esperanto"},
        {"es", "Spanish"},         {"et", "Estonian"},
        {"eu", "Basque"},          {"fa", "Persian"},
        {"fi", "Finnish"},         {"fo", "Faroese"},
        {"fr", "French"},          {"ga", "Irish"},
        {"gd", "Scottish Gaelic"}, {"gl", "Galician"},
        {"he", "Hebrew"},          {"hi", "Hindi"},
        {"hr", "Croatian"},        {"hu", "Hungarian"},
        {"hy", "Armenian"},        {"id", "Indonesian"},
        {"is", "Icelandic"},       {"it", "Italian"},
        {"ku", "Kurdish"},         {"la", "Latin"},
        {"lt", "Lithuanian"},      {"lv", "Latvian"},
        {"mk", "Macedonian"},      {"ml", "Malayalam"},
        {"mr", "Marathi"},         {"nb", "Norwegian Bokmal"},
        {"nl", "Dutch"},           {"nn", "Norwegian Nynorsk"},
        {"no", "Norwegian"},       {"pl", "Polish"},
        {"pt", "Portuguese"},      {"ro", "Romanian"},
        {"ru", "Russian"},         {"sk", "Slovak"},
        {"sl", "Slovenian"},       {"sr", "Serbian"},
        {"sv", "Swedish"},         {"ta", "Tamil"},
        {"te", "Telugu"},          {"tl", "Tagalog"},
        {"tr", "Turkish"},         {"uk", "Ukrainian"},
        {"uz", "Uzbek"},           {"vi", "Vietnamese"},
    };
    return names;
}

// Keyed by the upper-case country part of a dictionary name; a country without an entry is shown
// by its code.
const std::map<std::string, std::string>& countries() {
    static const std::map<std::string, std::string> names = {
        {"AT", "Austria"},     {"AU", "Australia"},      {"BE", "Belgium"},      {"BR", "Brazil"},
        {"CA", "Canada"},      {"CH", "Switzerland"},    {"DE", "Germany"},      {"ES", "Spain"},
        {"FR", "France"},      {"GB", "United Kingdom"}, {"IE", "Ireland"},      {"IN", "India"},
        {"IT", "Italy"},       {"LU", "Luxembourg"},     {"MX", "Mexico"},       {"NL", "Netherlands"},
        {"NZ", "New Zealand"}, {"PL", "Poland"},         {"PT", "Portugal"},     {"RU", "Russia"},
        {"SE", "Sweden"},      {"US", "United States"},  {"ZA", "South Africa"},
    };
    return names;
}

// Blanks around a name, empty items and repeats are dropped, and the order is kept: " en,
// de_DE,,en" gives "en" and "de_DE".
std::vector<std::string> splitList(const std::string& text) {
    std::vector<std::string> out;
    std::string item;
    auto flush = [&] {
        const auto first = item.find_first_not_of(" \t");
        const auto last = item.find_last_not_of(" \t");
        if (first != std::string::npos) {
            std::string name = item.substr(first, last - first + 1);
            if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
        }
        item.clear();
    };
    for (const char c : text) {
        if (c == ',')
            flush();
        else
            item += c;
    }
    // The last name has no comma after it, so it is still waiting in item.
    flush();
    return out;
}

}  // namespace

// localeDictionary is not a setting and stays empty here. So does automaticAmong when its key is
// absent; automaticAmongChosen tells that case from a list the user has emptied.
LanguageChoice LanguageChoice::read(const CSpellApp& app) {
    LanguageChoice choice;
    const std::string dictionary = app.GetProfileStringA(kSettingsSection, kDictionaryKey, kAutomatic);
    // Automatic is held as an empty name, so the word from the file is not copied into dictionary.
    // A key with an empty value comes out as Automatic too.
    if (dictionary != kAutomatic) choice.dictionary = dictionary;
    // "*" is no dictionary's name: it tells an absent key from an empty list.
    const std::string among = app.GetProfileStringA(kSettingsSection, kAutomaticAmongKey, "*");
    choice.automaticAmongChosen = among != "*";
    if (choice.automaticAmongChosen) choice.automaticAmong = splitList(among);
    return choice;
}

void LanguageChoice::writeDictionary(const CSpellApp& app) const {
    app.WriteProfileStringA(kSettingsSection, kDictionaryKey, dictionary.empty() ? kAutomatic : dictionary);
}

// An emptied list is written as a key with no value. It reads back as an empty string and not as
// the "*" default, so it still counts as chosen.
void LanguageChoice::writeAutomaticAmong(const CSpellApp& app) const {
    std::string joined;
    for (const auto& name : automaticAmong) joined += (joined.empty() ? "" : ",") + name;
    app.WriteProfileStringA(kSettingsSection, kAutomaticAmongKey, joined);
}

std::vector<std::string> defaultAutomaticAmong(const std::string& localeDictionary) {
    std::vector<std::string> among;
    if (!localeDictionary.empty()) among.push_back(localeDictionary);
    // Any English dictionary fills the place of "en": "en_GB" gives that name alone, "de_DE" gives
    // "de_DE" and "en". With no locale dictionary the code is empty, and the list is just "en".
    if (languageCode(localeDictionary) != "en") among.push_back("en");
    return among;
}

std::vector<std::string> menuDictionaries(const std::vector<std::string>& aspellNames,
                                          const std::vector<std::string>& shown) {
    std::vector<std::string> out;
    for (const auto& name : aspellNames) {
        // A hyphen marks a variant: "de_CH-neu" is left out unless shown holds exactly that name,
        // while "de_CH" passes.
        const bool variant = name.find('-') != std::string::npos;
        if (variant && std::find(shown.begin(), shown.end(), name) == shown.end()) continue;
        // Aspell lists a name once per folder that holds it.
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    }
    return out;
}

std::string dictionaryForLocale(const std::string& localeName, const std::vector<std::string>& installed) {
    auto has = [&](const std::string& name) {
        return !name.empty() && std::find(installed.begin(), installed.end(), name) != installed.end();
    };
    // "de-DE", also "sr-Latn-RS" (script between) and "de-DE_phoneb" (sort order after).
    const std::string name = localeName.substr(0, localeName.find('_'));
    const std::string language = name.substr(0, name.find('-'));
    const auto lastDash = name.rfind('-');
    // What follows the last hyphen, so the script in "sr-Latn-RS" is passed over and "sr_RS" is
    // tried before "sr". A name without a hyphen has no country.
    const std::string country = lastDash == std::string::npos ? "" : name.substr(lastDash + 1);
    // The length test keeps a script from being taken for a country: "sr-Latn" leaves "Latn",
    // which is skipped, and the language alone is tried.
    if (!language.empty() && country.size() == 2 && has(language + "_" + country))
        return language + "_" + country;
    return has(language) ? language : std::string();
}

std::string desktopLocaleDictionary(platform::Runtime& runtime, const std::vector<std::string>& installed) {
    const std::string name = runtime.userLocaleName();
    return name.empty() ? std::string() : dictionaryForLocale(name, installed);
}

std::string languageCode(const std::string& dictionary) {
    // Without a separator, find_first_of gives npos and substr returns the whole name, so "en"
    // stays "en" and an empty name stays empty.
    const auto end = dictionary.find_first_of("_-");
    return dictionary.substr(0, end);
}

std::string readableDictionaryName(const std::string& dictionary) {
    const std::string code = languageCode(dictionary);
    const auto language = languages().find(code);
    if (language == languages().end()) return dictionary;
    std::vector<std::string> details;
    // From here on rest holds what is still to be shown: "_DE-neu" for "de_DE-neu". The country
    // step takes "DE" off and leaves "-neu" for the variant step.
    std::string rest = dictionary.substr(code.size());
    // Without a country this step is skipped: "en-variant_0" leaves "-variant_0", as its first
    // mark is a hyphen, and becomes "English (variant_0)".
    if (rest.size() >= 3 && rest[0] == '_') {
        const auto end = rest.find('-');
        const std::string country = rest.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        const auto found = countries().find(country);
        details.push_back(found == countries().end() ? country : found->second);
        rest = end == std::string::npos ? std::string() : rest.substr(end);
    }
    if (!rest.empty() && rest[0] == '-') details.push_back(rest.substr(1));
    std::string name = language->second;
    // A bare language gets no brackets: "eo" is shown as "Esperanto".
    if (!details.empty()) {
        name += " (";
        for (std::size_t i = 0; i < details.size(); ++i) name += (i ? ", " : "") + details[i];
        name += ")";
    }
    return name;
}

}  // namespace app
