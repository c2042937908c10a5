// What the user chose in the main window's Dictionary menu, and its keys in the settings file.
#pragma once

#include <string>
#include <vector>

#include "platform/runtime.h"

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

// The Dictionary menu's list out of Aspell's: each language and country once, without the
// variants ("en-variant_0", "de_CH-neu"), which stay usable through the settings file; a variant
// in `shown` (the chosen one, ticked ones) that Aspell has is listed too. Aspell's order.
std::vector<std::string> menuDictionaries(const std::vector<std::string>& aspellNames,
                                          const std::vector<std::string>& shown);

// The dictionary of a desktop's locale name: "de_DE" for "de-DE" when Aspell has it, else "de";
// empty when Aspell has neither or the name is empty.
std::string dictionaryForLocale(const std::string& localeName, const std::vector<std::string>& installed);

// The locale's dictionary by the desktop's own locale name (Windows, where Aspell reads only
// its configuration file); empty where the desktop names none or Aspell lacks its dictionary.
std::string desktopLocaleDictionary(platform::Runtime& runtime, const std::vector<std::string>& installed);

// "German (Germany, neu)" for "de_DE-neu"; the name itself for a language it does not know.
std::string readableDictionaryName(const std::string& dictionary);

}  // namespace app
