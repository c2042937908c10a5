#include "app/cspell_app.h"
#include "checker_external/external_checker.h"
#include "editions/edition_info.h"
#include "editions/run_edition.h"
#include "editions/trace_line.h"
#include "resources/templates.h"

namespace editions {

int runQuendra(platform::Platform& platform) {
    const resources::EditionResources resources(true);
    app::CSpellApp app(platform, resources, quendraEdition());
    // Windows paths mean a Windows install of Aspell beside the program.
    const bool windows = platform.runtime.pathSeparator() == '\\';
    checker_external::ExternalChecker checker(app, windows ? checker_external::CheckerConfig::windows()
                                                           : checker_external::CheckerConfig::debian());
    DebugTraceWriter trace(platform.debug);
    app.setCheckBackend(&checker);
    app.setTraceWriter(&trace);
    app.run();
    return 0;
}

}  // namespace editions
