// The main window's Dictionary menu: Automatic, the dictionaries Aspell finds, and the ones
// Automatic chooses among. It keeps the user's choice and writes it once the user has chosen.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/cspell_app.h"
#include "app/language_choice.h"

namespace frontend {

inline constexpr const char* kDictionaryMenuText = "Dictionary";
inline constexpr const char* kAutomaticAmongMenuText = "Automatic chooses among";

class DictionaryMenu {
public:
    explicit DictionaryMenu(app::CSpellApp& app) : m_app(app) {}

    // Asks the edition's checker for its dictionaries, reads the choice, adds the menu to
    // `window`'s system menu and hands the checker the choice.
    void create(platform::WindowHandle window);
    // True when `command` was one of the menu's: the choice is then made, written and handed on.
    bool onCommand(unsigned command);

    const app::LanguageChoice& choice() const { return m_choice; }

private:
    // "de_DE - German (Germany)".
    static std::string entryText(const std::string& dictionary);
    void showMarks();
    void handOn();

    app::CSpellApp& m_app;
    platform::WindowHandle m_window;
    std::vector<std::string> m_dictionaries;
    app::LanguageChoice m_choice;
};

}  // namespace frontend
