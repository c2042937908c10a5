// What the user chose in the main window's Dictionary menu, and its keys in the settings file.
#pragma once

#include <string>
#include <vector>

namespace app {

class CSpellApp;

// The dictionary's key: an Aspell name, or "Automatic". Absent until the user has chosen.
inline constexpr const char* kDictionaryKey = "Dictionary";
// The dictionaries Automatic chooses among, by Aspell name, separated by commas. Absent until
// the user has ticked or cleared one.
inline constexpr const char* kAutomaticAmongKey = "AutomaticDictionaries";
inline constexpr const char* kAutomatic = "Automatic";

struct LanguageChoice {
    // The chosen dictionary's Aspell name; empty for Automatic.
    std::string dictionary;
    // The dictionaries Automatic chooses among; until the user has changed the list, the
    // locale's and English. Empty: the locale's dictionary alone.
    std::vector<std::string> automaticAmong;
    bool automaticAmongChosen = false;
    // The dictionary Aspell takes from the locale, which wins a tie and serves a text that no
    // dictionary in the list covers.
    std::string localeDictionary;

    // Read from the settings file; both keys absent give Automatic among the defaults.
    static LanguageChoice read(const CSpellApp& app);
    void writeDictionary(const CSpellApp& app) const;
    void writeAutomaticAmong(const CSpellApp& app) const;
};

// The default list of Automatic: the locale's dictionary and English, English once.
std::vector<std::string> defaultAutomaticAmong(const std::string& localeDictionary);

// The language part of an Aspell dictionary name: "de" for "de_DE-neu", "pt" for "pt_BR".
std::string languageCode(const std::string& dictionary);

// "German (Germany, neu)" for "de_DE-neu"; the name itself for a language it does not know.
std::string readableDictionaryName(const std::string& dictionary);

}  // namespace app
