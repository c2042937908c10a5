/*
 * Fills a system submenu with the dictionaries the checker backend reports and turns clicks on it
 * into a stored language choice. create has to run first: it loads the choice, fixes the order of
 * m_dictionaries and builds the entries. From then on a position in that list and a command id
 * stand for each other, which onCommand and showMarks both rely on. Building the menu and handling
 * one of its commands end the same way, with the marks redrawn and m_choice passed to the backend.
 */
#include "frontend/dictionary_menu.h"

#include <algorithm>

#include "resources/resource_ids.h"

namespace frontend {

namespace {

bool contains(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

}  // namespace

std::string DictionaryMenu::entryText(const std::string& dictionary) {
    const std::string readable = app::readableDictionaryName(dictionary);
    // A dictionary whose readable name is the same as its own name is shown once instead of as "xx
    // - xx".
    return readable == dictionary ? dictionary : dictionary + " - " + readable;
}

void DictionaryMenu::create(platform::WindowHandle window) {
    m_window = window;
    app::CheckBackend* backend = m_app.checkBackend();
    if (backend) {
        m_choice = app::LanguageChoice::read(m_app);
        std::vector<std::string> shown = m_choice.automaticAmong;
        shown.push_back(m_choice.dictionary);
        m_dictionaries = app::menuDictionaries(backend->dictionaries(), shown);
        // Names past the cap get no entry; if the chosen one is among them, showMarks ticks
        // Automatic.
        if (m_dictionaries.size() > kDictionaryMenuMax) m_dictionaries.resize(kDictionaryMenuMax);
        m_choice.localeDictionary = backend->localeDictionary();
    }
    // Has to follow the assignment of localeDictionary above, from which the default set is worked
    // out. A set the user has chosen is left alone.
    if (!m_choice.automaticAmongChosen)
        m_choice.automaticAmong = app::defaultAutomaticAmong(m_choice.localeDictionary);

    std::vector<platform::MenuEntry> entries;
    entries.push_back({IDM_DICTIONARY_AUTOMATIC, app::kAutomatic, false, {}});
    if (!m_dictionaries.empty()) {
        entries.push_back({});
        std::vector<platform::MenuEntry> among;
        for (std::size_t i = 0; i < m_dictionaries.size(); ++i) {
            // Windows keeps the low four bits of system menu commands for itself, so ids lie 16
            // apart: the third dictionary (i = 2) gets offset 32 in both ranges.
            const auto offset = static_cast<unsigned>(i) * 16;
            entries.push_back({IDM_DICTIONARY_FIRST + offset, entryText(m_dictionaries[i]), false, {}});
            among.push_back({IDM_AUTOMATIC_AMONG_FIRST + offset, entryText(m_dictionaries[i]), false, {}});
        }
        entries.push_back({});
        entries.push_back({0, kAutomaticAmongMenuText, false, among});
    }
    m_app.platform().windows.appendSystemSubmenu(window, kDictionaryMenuText, entries);
    showMarks();
    handOn();
}

bool DictionaryMenu::onCommand(unsigned command) {
    // Clears those low four bits, so 0x1234 is compared as 0x1230.
    const unsigned id = command & 0xFFF0;
    const unsigned count = static_cast<unsigned>(m_dictionaries.size());
    if (id == IDM_DICTIONARY_AUTOMATIC) {
        m_choice.dictionary.clear();
        m_choice.writeDictionary(m_app);
    } else if (id >= IDM_DICTIONARY_FIRST && id < IDM_DICTIONARY_FIRST + count * 16) {
        // Reverses the offset from create: IDM_DICTIONARY_FIRST + 32 gives index 2. The count * 16
        // bound keeps the index inside the list, and with an empty list no id matches.
        m_choice.dictionary = m_dictionaries[(id - IDM_DICTIONARY_FIRST) / 16];
        m_choice.writeDictionary(m_app);
    } else if (id >= IDM_AUTOMATIC_AMONG_FIRST && id < IDM_AUTOMATIC_AMONG_FIRST + count * 16) {
        const std::string& name = m_dictionaries[(id - IDM_AUTOMATIC_AMONG_FIRST) / 16];
        auto& among = m_choice.automaticAmong;
        const auto found = std::find(among.begin(), among.end(), name);
        // Each click toggles the name, and one newly ticked goes to the end of the set.
        if (found == among.end())
            among.push_back(name);
        else
            among.erase(found);
        m_choice.automaticAmongChosen = true;
        m_choice.writeAutomaticAmong(m_app);
    } else {
        return false;
    }
    showMarks();
    handOn();
    return true;
}

void DictionaryMenu::showMarks() {
    auto& windows = m_app.platform().windows;
    // A chosen dictionary that is no longer there leaves Automatic in effect.
    const bool automatic = m_choice.dictionary.empty() || !contains(m_dictionaries, m_choice.dictionary);
    windows.checkSystemMenuItem(m_window, IDM_DICTIONARY_AUTOMATIC, automatic);
    for (std::size_t i = 0; i < m_dictionaries.size(); ++i) {
        const auto offset = static_cast<unsigned>(i) * 16;
        windows.checkSystemMenuItem(m_window, IDM_DICTIONARY_FIRST + offset,
                                    m_dictionaries[i] == m_choice.dictionary);
        windows.checkSystemMenuItem(m_window, IDM_AUTOMATIC_AMONG_FIRST + offset,
                                    contains(m_choice.automaticAmong, m_dictionaries[i]));
    }
}

void DictionaryMenu::handOn() {
    // Without a backend the choice simply stays in m_choice.
    if (app::CheckBackend* backend = m_app.checkBackend()) backend->setLanguageChoice(m_choice);
}

}  // namespace frontend
