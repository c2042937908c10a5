// The full edition's checker on the simulated desktop with the real speller: a test
// calls checkText while its script plays the user inside the check dialog.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/cspell_app.h"
#include "checker_dialog/dialog_checker.h"
#include "editions/edition_info.h"
#include "platform/cdialog.h"
#include "platform/sim/sim_desktop.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"
#include "tests/checker_dialog/host_speller_options.h"
#include "tests/checker_dialog/scoped_home.h"

namespace checker_dialog_tests {

class CheckDialogTest : public ::testing::Test {
protected:
    // Without hooks the checker uses Aspell throughout; a derived fixture passes hooks to make one
    // call fail. The checker takes the application by reference, so it must be declared after it.
    explicit CheckDialogTest(checker_dialog::CheckerHooks hooks = {})
        : checker(app, hostSpellerOptions(), std::move(hooks)) {}

    // The corrected text, or nullopt when nothing is to be pasted.
    std::optional<std::string> check(const std::string& text) {
        // Runs the whole check, dialog included, before it returns, so the steps that play the
        // user must be queued first. Null becomes nullopt, while an empty string stays a valid
        // result.
        const std::unique_ptr<char[]> result = checker.checkText(text.c_str());
        if (!result) return std::nullopt;
        return std::string(result.get());
    }

    // What the user sees in the check dialog.
    platform::WindowHandle dialog() const { return desktop.topDialog(); }
    std::string word() const { return desktop.controlText(dialog(), IDC_WORD); }
    std::string label() const { return desktop.controlText(dialog(), IDC_WORD_LABEL); }
    std::vector<std::string> suggestions() const { return desktop.listItems(dialog(), IDC_SUGGESTIONS); }
    int selectedSuggestion() const { return desktop.listSelection(dialog(), IDC_SUGGESTIONS); }
    std::string text() { return view().text(); }
    std::string highlighted() {
        const auto [s, e] = view().getSel();
        return view().text().substr(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s));
    }
    std::pair<int, int> selection() { return view().getSel(); }
    // Fetched anew at each call, because the control lives only as long as its dialog. A step that
    // runs when no check dialog is on top fails with this message instead of using a null pointer.
    sim::SimTextEdit& view() {
        sim::SimTextEdit* edit = desktop.textEdit(dialog(), IDC_TEXT);
        if (!edit) throw sim::SimScriptError("no check dialog with a text view is open");
        return *edit;
    }
    // The user picks the suggestion with this text in the list.
    void pick(const std::string& suggestion) { desktop.selectListItem(IDC_SUGGESTIONS, indexOf(suggestion)); }
    // A missing suggestion throws, so that a test cannot go on to select an index past the end of
    // the list.
    int indexOf(const std::string& suggestion) const {
        const auto items = suggestions();
        const auto it = std::find(items.begin(), items.end(), suggestion);
        if (it == items.end()) throw sim::SimScriptError("no suggestion " + suggestion);
        return static_cast<int>(it - items.begin());
    }
    bool suggests(const std::string& suggestion) const {
        const auto items = suggestions();
        return std::find(items.begin(), items.end(), suggestion) != items.end();
    }
    // Aspell's own suggestions for a word, in its order.
    static std::vector<std::string> aspellSuggestions(const std::string& word) {
        // A speller of its own keeps the expected list independent of the checker under test. The
        // suggestion mode affects which words Aspell offers and in what order, so it has to agree
        // with the dialog's for the lists to match.
        AspellConfig* config = new_aspell_config();
        aspell_config_replace(config, "sug-mode", "normal");
        aspell_config_replace(config, "encoding", "utf-8");
        AspellCanHaveError* made = new_aspell_speller(config);
        delete_aspell_config(config);
        std::vector<std::string> out;
        // The result can be turned into a speller only when it holds no error. On an error it is
        // deleted here and the list comes back empty.
        if (aspell_error(made)) {
            delete_aspell_can_have_error(made);
            return out;
        }
        AspellSpeller* speller = to_aspell_speller(made);
        // The word list belongs to the speller and must not be deleted here. The enumeration over
        // it does have to be deleted, and the strings are copied into out before the speller goes
        // away.
        const AspellWordList* list =
            aspell_speller_suggest(speller, word.c_str(), static_cast<int>(word.size()));
        AspellStringEnumeration* e = aspell_word_list_elements(list);
        while (const char* s = aspell_string_enumeration_next(e)) out.emplace_back(s);
        delete_aspell_string_enumeration(e);
        delete_aspell_speller(speller);
        return out;
    }

    // The order of these members matters: each is built after those above it and destroyed before
    // them. The application needs the desktop and the resources, and the checker, last in the
    // list, needs the application.
    ScopedHome home;
    sim::SimDesktop desktop;
    resources::EditionResources resources{false};
    app::CSpellApp app{desktop.platform(), resources, editions::vorlixEdition()};
    checker_dialog::DialogChecker checker;
};

}  // namespace checker_dialog_tests
