#include "app/cspell_app.h"
#include "checker_dialog/dialog_checker.h"
#include "editions/edition_info.h"
#include "editions/run_edition.h"
#include "resources/templates.h"

namespace editions {

int runVorlix(platform::Platform& platform) {
    const resources::EditionResources resources(false);
    app::CSpellApp app(platform, resources, vorlixEdition());
    checker_dialog::DialogChecker checker(app);
    app.setCheckBackend(&checker);
    app.run();
    return 0;
}

}  // namespace editions
