// The full edition's checker: the modal check dialog over the captured text.
#pragma once

#include <memory>

#include "app/check_backend.h"
#include "app/cspell_app.h"
#include "checker_dialog/checker_hooks.h"
#include "checker_dialog/speller_options.h"

namespace checker_dialog {

class DialogChecker final : public app::CheckBackend {
public:
    // `options` are the desktop's, from its main.
    DialogChecker(app::CSpellApp& app, SpellerOptions options, CheckerHooks hooks = {});

    // A new check dialog for this one call; its result, or null when nothing is to be
    // pasted. The personal word list is saved before this returns.
    std::unique_ptr<char[]> checkText(const char* text) override;

private:
    app::CSpellApp& m_app;
    SpellerOptions m_options;
    CheckerHooks m_hooks;
};

}  // namespace checker_dialog
