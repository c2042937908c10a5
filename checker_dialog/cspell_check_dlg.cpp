/*
 * Runs one spelling check as a modal dialog, from picking an Aspell dictionary to handing back the
 * corrected text. checkWithoutDialog may settle the check before a window exists; otherwise
 * OnInitDialog fills the controls, completes the setup that is left and starts m_walker. The
 * walker calls back through showMisspelling and endWalk, while Change, Skip, Add and a picked
 * suggestion send it on to the next misspelling. m_contextReady and m_wholeTextChecked tell
 * OnInitDialog what the early check has done, so that neither step is repeated.
 */
#include "checker_dialog/cspell_check_dlg.h"

#include <algorithm>

#include "app/language_pick.h"
#include "checker_dialog/dictionaries.h"
#include "checker_dialog/lookup_address.h"
#include "checker_dialog/whole_text_check.h"
#include "checker_dialog/word_trim.h"
#include "resources/resource_ids.h"

namespace checker_dialog {

using platform::notify::buttonClicked;
using platform::notify::listDblClk;
using platform::notify::listSelChange;

namespace {

constexpr const char* kUnknownWord = "Unknown word:";
constexpr const char* kReplaceWith = "Replace with:";

}  // namespace

// Options, hooks and language choice are copied into the dialog, but `stock` stays the caller's
// and has to outlive it. With a null stock, chooseLanguage makes its spellers itself.
CSpellCheckDlg::CSpellCheckDlg(app::CSpellApp& app, const SpellerOptions& options, const CheckerHooks& hooks,
                               app::LanguageChoice language, SpellerStock* stock)
    : CDialog(app, IDD_SPELLCHECK),
      m_textView(app.platform().controls),
      m_walker(m_textView, m_context, *this),
      m_context(
          app.programDir, options, [&app](const std::string& message) { app.AfxMessageBox(message); },
          hooks.makeChecker),
      m_hooks(hooks),
      m_language(std::move(language)),
      m_options(options),
      m_programDir(app.programDir),
      m_stock(stock) {
    setMessageTable({
        onCommand(IDC_CHANGE, buttonClicked, [this] { OnChange(); }),
        onCommand(IDC_SUGGESTIONS, listSelChange, [this] { OnSuggestionSelChange(); }),
        onCommand(IDC_SKIP, buttonClicked, [this] { OnSkip(); }),
        onCommand(IDC_SUGGESTIONS, listDblClk, [this] { OnSuggestionDblClk(); }),
        onCommand(IDC_DEFINE, buttonClicked, [this] { OnDefine(); }),
        onMessage(platform::msg::close, [this](platform::WParam, platform::LParam) { return OnClose(); }),
        onCommand(IDC_ADD, buttonClicked, [this] { OnAdd(); }),
        onCommand(IDC_UNDO, buttonClicked, [this] { OnUndo(); }),
    });
}

CSpellCheckDlg::~CSpellCheckDlg() {
    // Saves the personal word list however the dialog ended.
    m_context.tearDown();
    // The font exists only if OnInitDialog got as far as creating it; a check settled without the
    // dialog has none to delete.
    if (m_listFont) platform().controls.deleteFont(m_listFont);
}

bool CSpellCheckDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    m_textView.attach(item(IDC_TEXT));
    m_wordEdit = item(IDC_WORD);
    std::string text = m_input ? m_input : "";
    // When editTakeText returns false the text goes in through setItemText, so the view is filled
    // either way before the walk starts.
    if (!platform().controls.editTakeText(m_textView.handle(), text)) setItemText(IDC_TEXT, text);
    m_suggestionList = item(IDC_SUGGESTIONS);
    if (!m_contextReady) chooseLanguage(m_input ? std::string_view(m_input) : std::string_view());
    // A failed setup ends the dialog with Cancel here, because the walk and the suggestions below
    // need a working speller.
    if (!m_contextReady && !m_context.setUp()) {
        EndDialog(platform::kIdCancel);
        return false;
    }
    m_contextReady = true;
    const std::string& language = m_context.language();
    setItemText(IDC_DICTIONARY_LABEL, language.empty() ? "" : app::readableDictionaryName(language));
    auto& controls = platform().controls;
    m_listFont = controls.createPointFont(kSuggestionFontTenthsOfPoint, kSuggestionFontFace);
    if (m_listFont) controls.setFont(m_suggestionList, m_listFont);
    controls.listSetItemHeight(m_suggestionList, kSuggestionItemHeight);
    if (!m_wholeTextChecked && takeTextWithoutMisspellings()) return true;
    // Stops at the first misspelling, or ends the dialog before it is shown.
    m_walker.startWalk();
    return true;
}

bool CSpellCheckDlg::checkWithoutDialog() {
    chooseLanguage(m_input ? std::string_view(m_input) : std::string_view());
    if (!m_context.setUp()) return true;
    m_contextReady = true;
    // No window exists yet, so the view is measured from its dialog template. A missing template
    // or control gives 0, which counts as not measurable.
    const platform::DialogTemplate* tmpl = app().resources().dialog(IDD_SPELLCHECK);
    const platform::ControlTemplate* view = tmpl ? tmpl->control(IDC_TEXT) : nullptr;
    const int longestRun = view ? platform().controls.editLongestUnbrokenRunOf(*tmpl, *view) : 0;
    // Only the view itself can tell: the dialog checks it once it is built.
    if (longestRun <= 0) return false;
    // Set before the check runs: if the text does not pass as a whole, OnInitDialog goes straight
    // to the walk instead of checking it whole a second time.
    m_wholeTextChecked = true;
    const std::string_view text = m_input ? m_input : "";
    if (!wholeTextHasNoMisspelling(text, m_context, longestRun)) return false;
    // One byte more than the text, for the closing NUL: "cat" takes four.
    m_wholeText.reset(new char[text.size() + 1]);
    std::copy(text.begin(), text.end(), m_wholeText.get());
    m_wholeText[text.size()] = '\0';
    return true;
}

// A text the document checker finds nothing in, read whole where that finds just what its
// display lines would show, is the result as it stands: the walk would end without a stop,
// and the view never has to divide it into lines.
bool CSpellCheckDlg::takeTextWithoutMisspellings() {
    const int longestRun = m_textView.longestUnbrokenRun();
    if (longestRun <= 0) return false;
    // Selecting everything and reading back the end of the selection gives the length of the text
    // as the view holds it. That text, not m_input, is checked and returned.
    m_textView.setSel(0, -1);
    const int end = std::max(0, m_textView.getSel().second);
    std::unique_ptr<char[]> text(new char[static_cast<std::size_t>(end) + 1]);
    m_textView.getText(text.get(), end + 1);
    text[static_cast<std::size_t>(end)] = '\0';
    if (!wholeTextHasNoMisspelling(std::string_view(text.get(), static_cast<std::size_t>(end)), m_context,
                                   longestRun)) {
        // Undoes the selection made for measuring, so the walk does not start with the whole text
        // selected.
        m_textView.setSel(0, 0);
        return false;
    }
    // endWalk goes to EndDialog and not through OnOK, so the text has to be in m_wholeText by now
    // for takeResult to find it.
    m_wholeText = std::move(text);
    endWalk();
    return true;
}

// Settles the language in two stages: a dictionary chosen by name if a speller can be had for it,
// otherwise Automatic's pick for `text`. Both end in m_context.setLanguage, which is handed the
// speller as well, and both callers run setUp only after this.
void CSpellCheckDlg::chooseLanguage(std::string_view text) {
    std::string problem;
    const AspellApi* api = m_options.library ? m_options.library->api(problem) : nullptr;
    // Without a library setUp says why, and the check ends.
    if (!api) return;
    const std::string& programDir = m_programDir;
    if (!m_language.dictionary.empty()) {
        AspellCanHaveError* made =
            m_stock ? m_stock->take(*api, programDir, m_language.dictionary)
                    : newConfiguredSpeller(*api, programDir, m_options, m_language.dictionary);
        if (!api->aspell_error(made)) {
            m_context.setLanguage(m_language.dictionary, api, made);
            return;
        }
        // A failed result holds an error and no speller, so it is freed as a can-have-error
        // object. Control then falls through to Automatic instead of ending the check.
        api->delete_aspell_can_have_error(made);
        app().AfxMessageBox(
            "The dictionary \"" + m_language.dictionary +
            "\" chosen in the Dictionary menu is no longer installed. This check uses Automatic.");
    }
    const std::vector<std::string> installed = installedDictionaries(*api, programDir, m_options);
    // Three sources in order: the locale dictionary that came with the language choice, the
    // desktop's locale matched against the installed list, and last Aspell's own answer, which can
    // cost a speller made just to ask it.
    std::string locale = m_language.localeDictionary;
    if (locale.empty()) locale = app::desktopLocaleDictionary(app().platform().runtime, installed);
    if (locale.empty()) locale = localeDictionary(*api, programDir, m_options);
    const auto among =
        m_language.automaticAmongChosen ? m_language.automaticAmong : app::defaultAutomaticAmong(locale);
    const ChosenDictionary chosen = chooseDictionary(*api, programDir, m_options, text,
                                                     app::installedAmong(among, installed), locale, m_stock);
    // `made` can be null here, when choosing left no speller to hand over; the name alone is then
    // passed on.
    m_context.setLanguage(chosen.name, api, chosen.made);
}

void CSpellCheckDlg::showMisspelling(std::string_view word) {
    const std::string w(word);
    platform().windows.setWindowText(m_wordEdit, w);
    fillSuggestions(suggest(w));
}

void CSpellCheckDlg::endWalk() {
    EndDialog(platform::kIdOk);
}

// The list returned by Aspell belongs to the speller and lasts only until its next suggest call,
// so callers pass it straight to fillSuggestions and do not free it.
const AspellWordList* CSpellCheckDlg::suggest(const std::string& word) {
    if (m_hooks.suggest) return m_hooks.suggest(m_context.speller(), word);
    return m_context.api().aspell_speller_suggest(m_context.speller(), word.c_str(),
                                                  static_cast<int>(word.size()));
}

void CSpellCheckDlg::fillSuggestions(const AspellWordList* list) {
    // Null means the suggest call failed. Returning before the reset leaves the previous entries
    // in the list box.
    if (!list) {
        const char* message = m_context.api().aspell_speller_error_message(m_context.speller());
        app().AfxMessageBox(message ? message : "");
        return;
    }
    auto& controls = platform().controls;
    controls.listReset(m_suggestionList);
    AspellStringEnumeration* elements = m_context.api().aspell_word_list_elements(list);
    while (const char* s = m_context.api().aspell_string_enumeration_next(elements))
        controls.listAddString(m_suggestionList, s);
    // Unlike the word list, the enumeration is the caller's to free.
    m_context.api().delete_aspell_string_enumeration(elements);
}

bool CSpellCheckDlg::checkReplacement() {
    const std::string w = trimRight(platform().windows.getWindowText(m_wordEdit));
    // The size -1 tells Aspell that the string ends at its NUL. It answers 1 for a known word, 0
    // for an unknown one and -1 for an error, so an error counts as not accepted.
    if (m_context.api().aspell_speller_check(m_context.speller(), w.c_str(), -1) == 1) return true;
    fillSuggestions(suggest(w));
    return false;
}

std::string CSpellCheckDlg::selectedSuggestion() {
    auto& controls = platform().controls;
    const int index = controls.listCurSel(m_suggestionList);
    return index == -1 ? std::string() : controls.listText(m_suggestionList, index);
}

void CSpellCheckDlg::setLabel(const char* text) const {
    setItemText(IDC_WORD_LABEL, text);
}

// Puts the edited word into the text first and judges it afterwards. A rejected word therefore
// already stands in the text, while the walk stays put and the list shows suggestions for the new
// word. Trimming both ends matters for the phrase test: "the " is judged as the single word "the",
// whereas "the cat" moves on unjudged.
void CSpellCheckDlg::OnChange() {
    const std::string text = trimLeft(trimRight(platform().windows.getWindowText(m_wordEdit)));
    m_walker.replaceSelection(text);
    setLabel(kUnknownWord);
    // A phrase goes in unjudged; a single word moves on only when Aspell accepts it.
    if (text.find(' ') != std::string::npos || checkReplacement()) m_walker.nextMisspelling();
}

void CSpellCheckDlg::OnSuggestionSelChange() {
    platform().windows.setWindowText(m_wordEdit, selectedSuggestion());
    // The label has to change before the single-click branch, because OnSuggestionDblClk sets it
    // back to "Unknown word:" for the next stop.
    setLabel(kReplaceWith);
    if (platform().controls.buttonCheck(item(IDC_SINGLE_CLICK)) != 0) OnSuggestionDblClk();
}

// Takes the replacement from the list, not from the edit field, and moves on without
// checkReplacement since the word is Aspell's own suggestion.
void CSpellCheckDlg::OnSuggestionDblClk() {
    m_walker.replaceSelection(selectedSuggestion());
    setLabel(kUnknownWord);
    m_walker.nextMisspelling();
}

void CSpellCheckDlg::OnSkip() {
    m_walker.nextMisspelling();
}

void CSpellCheckDlg::OnAdd() {
    const std::string w = platform().windows.getWindowText(m_wordEdit);
    // With a suggestion selected, the edit field may hold that suggestion instead of the word from
    // the text, so the user confirms what is added. Declining leaves the walk at the same word.
    if (platform().controls.listCurSel(m_suggestionList) != -1 &&
        app().AfxMessageBox("Do you want to add " + w + " to your personal dictionary?",
                            platform::MessageBoxType::okCancel) != platform::kAnswerOk)
        return;
    m_context.addToPersonal(w);
    m_walker.nextMisspelling();
}

void CSpellCheckDlg::OnDefine() {
    const std::string address =
        lookupAddress(platform().windows.getWindowText(m_wordEdit), app::languageCode(m_context.language()));
    // Without a browser the button would do nothing visible.
    if (!platform().shell.shellOpen(address)) app().AfxMessageBox(kNoBrowser + address);
}

platform::LResult CSpellCheckDlg::OnClose() {
    // The default handling turns a close request into Cancel.
    return Default();
}

void CSpellCheckDlg::OnOK() {
    // The result is collected before the base class ends the dialog.
    m_walker.collectResult();
    CDialog::OnOK();
}

void CSpellCheckDlg::OnCancel() {
    m_walker.cancelResult();
    CDialog::OnCancel();
}

}  // namespace checker_dialog
