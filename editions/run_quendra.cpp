#include "editions/run_quendra.h"

#include "app/cspell_app.h"
#include "checker_external/external_checker.h"
#include "editions/edition_info.h"
#include "editions/trace_line.h"
#include "frontend/cmain_dlg.h"
#include "resources/templates.h"

namespace editions {

int runQuendra(platform::Platform& platform, const checker_external::CheckerConfig& checker) {
    const resources::EditionResources resources(true);
    app::CSpellApp app(platform, resources, quendraEdition());
    checker_external::ExternalChecker external(app, checker);
    external.removeAbandonedFiles();
    DebugTraceWriter trace(platform.debug);
    app.setMainWindow(frontend::mainDlgFactory());
    app.setCheckBackend(&external);
    app.setTraceWriter(&trace);
    app.run();
    return 0;
}

}  // namespace editions
