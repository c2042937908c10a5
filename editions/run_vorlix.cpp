/*
 * Builds the full edition's objects on the stack, connects the window and the in-process checker
 * to the application, and runs it.
 */
#include "editions/run_vorlix.h"

#include "app/cspell_app.h"
#include "checker_dialog/dialog_checker.h"
#include "editions/edition_info.h"
#include "frontend/cmain_dlg.h"
#include "resources/templates.h"

namespace editions {

int runVorlix(platform::Platform& platform, const checker_dialog::SpellerOptions& speller) {
    const resources::EditionResources resources(false);
    app::CSpellApp app(platform, resources, vorlixEdition());
    checker_dialog::DialogChecker checker(app, speller);
    app.setMainWindow(frontend::mainDlgFactory());
    // Passed by address, so checker must outlive run().
    app.setCheckBackend(&checker);
    app.run();
    return 0;
}

}  // namespace editions
