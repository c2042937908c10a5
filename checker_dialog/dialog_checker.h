// The full edition's checker: the modal check dialog over the captured text.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/check_backend.h"
#include "app/cspell_app.h"
#include "checker_dialog/checker_hooks.h"
#include "checker_dialog/speller_options.h"
#include "checker_dialog/speller_stock.h"

namespace checker_dialog {

class DialogChecker final : public app::CheckBackend {
public:
    // `options` are the desktop's, from its main.
    DialogChecker(app::CSpellApp& app, SpellerOptions options, CheckerHooks hooks = {});

    // A new check dialog for this one call; its result, or null when nothing is to be
    // pasted. The personal word list is saved before this returns.
    std::unique_ptr<char[]> checkText(const char* text) override;
    // The Aspell library's dictionaries, and the one of the user's locale (judged on the list
    // the first just made).
    std::vector<std::string> dictionaries() override;
    std::string localeDictionary() override;
    // Spellers for the dictionaries the next check would start with.
    void prepareNextCheck() override;

private:
    app::CSpellApp& m_app;
    SpellerOptions m_options;
    CheckerHooks m_hooks;
    SpellerStock m_stock;
    // What dictionaries() found, for the localeDictionary() that follows it.
    std::optional<std::vector<std::string>> m_listed;
};

}  // namespace checker_dialog
