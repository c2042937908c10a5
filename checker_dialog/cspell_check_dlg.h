// The modal check dialog: the text at the top with the misspelled word highlighted,
// the word, Aspell's suggestions, and the commands that correct the text.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/cspell_app.h"
#include "app/language_choice.h"
#include "checker_dialog/check_walker.h"
#include "checker_dialog/checker_hooks.h"
#include "checker_dialog/control_text_view.h"
#include "checker_dialog/speller_context.h"
#include "checker_dialog/speller_stock.h"
#include "platform/cdialog.h"

namespace checker_dialog {

// The suggestion list's font: a little larger than the dialog's own so the words read
// easily, and small enough for the 18-pixel items.
inline constexpr int kSuggestionFontTenthsOfPoint = 100;
inline constexpr const char* kSuggestionFontFace = "Arial";
inline constexpr int kSuggestionItemHeight = 18;
// Define found nothing to show the page with; the address follows.
inline constexpr const char* kNoBrowser =
    "No web browser could be started to show the definition. Open this address in one: ";

class CSpellCheckDlg : public platform::CDialog, private CheckWalkerOwner {
public:
    CSpellCheckDlg(app::CSpellApp& app, const SpellerOptions& options, const CheckerHooks& hooks = {},
                   app::LanguageChoice language = {}, SpellerStock* stock = nullptr);
    ~CSpellCheckDlg() override;

    // The walk's result once the dialog has ended, or null; the caller takes it over.
    std::unique_ptr<char[]> takeResult() {
        return m_wholeText ? std::move(m_wholeText) : m_walker.takeResult();
    }

    // Before the dialog is run: sets Aspell up and, where the desktop's view finds in a text
    // just what a check of it whole finds, checks it so. True when the check is over without
    // the dialog: a text without misspellings (its result is taken), or Aspell could not be
    // set up (no result; the reason has been shown).
    bool checkWithoutDialog();

    // The text to check; borrowed from the caller, read only until the dialog is set up.
    const char* m_input = nullptr;

protected:
    bool OnInitDialog() override;
    // Close takes the text with the changes made so far, as the walk's own end does.
    void OnOK() override;
    void OnCancel() override;

private:
    void OnChange();
    void OnSuggestionSelChange();
    void OnSkip();
    void OnSuggestionDblClk();
    void OnDefine();
    platform::LResult OnClose();
    void OnAdd();
    void OnUndo() {}

    bool takeTextWithoutMisspellings();
    // The dictionary this check uses: the chosen one while Aspell has it, else Automatic's
    // pick for the text. The dialog names it once it is built.
    void chooseLanguage(std::string_view text);
    void showMisspelling(std::string_view word) override;
    void endWalk() override;

    void fillSuggestions(const AspellWordList* list);
    bool checkReplacement();
    const AspellWordList* suggest(const std::string& word);
    std::string selectedSuggestion();
    void setLabel(const char* text) const;

    platform::WindowHandle m_suggestionList;
    ControlTextView m_textView;
    platform::WindowHandle m_wordEdit;
    CheckWalker m_walker;
    SpellerContext m_context;
    // Lives as long as the list that shows it; released with the dialog object.
    platform::FontHandle m_listFont;
    CheckerHooks m_hooks;
    app::LanguageChoice m_language;
    SpellerOptions m_options;
    std::string m_programDir;
    // Spellers made ahead, or null.
    SpellerStock* m_stock;
    // The whole text, when it needed no walk.
    std::unique_ptr<char[]> m_wholeText;
    // What checkWithoutDialog has done already.
    bool m_contextReady = false;
    bool m_wholeTextChecked = false;
};

}  // namespace checker_dialog
