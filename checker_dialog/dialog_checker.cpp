/*
 * Carries out whole checks for the application and keeps spellers ready between them. Each
 * checkText call builds its own dialog, which draws on the shared m_stock, and prepareNextCheck
 * refills that stock for the following call. The language queries share m_listed, so that asking
 * for the list and then for the locale's dictionary searches the installation once.
 */
#include "checker_dialog/dialog_checker.h"

#include <utility>

#include "app/language_choice.h"
#include "app/language_pick.h"
#include "checker_dialog/cspell_check_dlg.h"
#include "checker_dialog/dictionaries.h"

namespace checker_dialog {

// m_options is copied before `options` is moved into m_stock. This relies on m_options being
// declared ahead of m_stock in the class.
DialogChecker::DialogChecker(app::CSpellApp& app, SpellerOptions options, CheckerHooks hooks)
    : m_app(app), m_options(options), m_hooks(std::move(hooks)), m_stock(std::move(options)) {}

std::unique_ptr<char[]> DialogChecker::checkText(const char* text) {
    CSpellCheckDlg dlg(m_app, m_options, m_hooks, languageChoice(), &m_stock);
    dlg.m_input = text;
    // A text without misspellings is done before any window is made.
    if (!dlg.checkWithoutDialog()) dlg.DoModal();
    // The result leaves the dialog before `dlg` is destroyed, and that destruction saves the
    // personal word list.
    return dlg.takeResult();
}

std::vector<std::string> DialogChecker::dictionaries() {
    std::string problem;
    const AspellApi* api = m_options.library ? m_options.library->api(problem) : nullptr;
    m_listed = api ? installedDictionaries(*api, m_app.programDir, m_options) : std::vector<std::string>{};
    return *m_listed;
}

std::string DialogChecker::localeDictionary() {
    // The list is used up by this call, so a later call without dictionaries() before it looks
    // again and sees newly installed ones.
    const std::optional<std::vector<std::string>> listed = std::exchange(m_listed, std::nullopt);
    std::string problem;
    const AspellApi* api = m_options.library ? m_options.library->api(problem) : nullptr;
    if (!api) return {};
    const std::string desktop = app::desktopLocaleDictionary(
        m_app.platform().runtime,
        listed ? *listed : installedDictionaries(*api, m_app.programDir, m_options));
    return desktop.empty() ? checker_dialog::localeDictionary(*api, m_app.programDir, m_options) : desktop;
}

// Follows the same steps as CSpellCheckDlg::chooseLanguage; if the two diverge, the stock fills
// with spellers the check does not ask for.
void DialogChecker::prepareNextCheck() {
    std::string problem;
    const AspellApi* api = m_options.library ? m_options.library->api(problem) : nullptr;
    if (!api) return;
    // The dictionaries the check's choice of language starts from, as it finds them.
    const app::LanguageChoice& choice = languageChoice();
    if (!choice.dictionary.empty()) {
        m_stock.fill(*api, m_app.programDir, {choice.dictionary});
        return;
    }
    const std::string locale = choice.localeDictionary.empty() ? localeDictionary() : choice.localeDictionary;
    const auto among =
        choice.automaticAmongChosen ? choice.automaticAmong : app::defaultAutomaticAmong(locale);
    m_stock.fill(*api, m_app.programDir,
                 app::installedAmong(among, installedDictionaries(*api, m_app.programDir, m_options)));
}

}  // namespace checker_dialog
