#include "checker_dialog/dialog_checker.h"

#include <utility>

#include "checker_dialog/cspell_check_dlg.h"

namespace checker_dialog {

DialogChecker::DialogChecker(app::CSpellApp& app, SpellerOptions options, CheckerHooks hooks)
    : m_app(app), m_options(std::move(options)), m_hooks(std::move(hooks)) {}

std::unique_ptr<char[]> DialogChecker::checkText(const char* text) {
    CSpellCheckDlg dlg(m_app, m_options, m_hooks);
    dlg.m_input = text;
    // A text without misspellings is done before any window is made.
    if (!dlg.checkWithoutDialog()) dlg.DoModal();
    return dlg.takeResult();
}

}  // namespace checker_dialog
