/*
 * Brings the program up as a single instance, runs its main window as a modal dialog and gives the
 * rest of the program one way to the settings file. InitInstance is the whole session: it looks
 * for a running copy, derives the paths, lets the checker start on its dictionaries, then makes
 * the window and stays in DoModal until that closes. The profile functions act on the file named
 * by m_pszProfileName, so they depend on derivePaths having run.
 */
#include "app/cspell_app.h"

#include <stdexcept>

#include "app/program_paths.h"

namespace app {

// The base class is initialised before m_edition, so productName is read before the edition is
// moved from.
CSpellApp::CSpellApp(platform::Platform& platform, const platform::ResourceSet& resources, Edition edition)
    : CWinApp(platform, resources, edition.productName), m_edition(std::move(edition)) {}

bool CSpellApp::InitInstance() {
    Enable3dControls();
    const std::string title = productTitle();
    auto& windows = platform().windows;
    // By title, as the framework's programs were found; and by the mark the main window
    // carries, since a check changes its title ("Checking Spelling", "Checking Finished").
    const auto running = windows.findRunningInstance(title);
    if (running) {
        windows.showWindow(running, platform::ShowCommand::showNormal);
        windows.setForegroundWindow(running);
        return false;
    }
    derivePaths();
    // While the toolkit builds the main window, whose Dictionary menu asks for them.
    if (m_backend) m_backend->findDictionariesAhead();

    if (!m_makeMainWindow) throw std::logic_error("no main window was wired to the application");
    const std::unique_ptr<platform::CDialog> mainDlg = m_makeMainWindow(*this);
    m_pMainWnd = mainDlg.get();
    mainDlg->DoModal();
    // mainDlg is destroyed on return, so the framework's pointer is cleared first and does not
    // dangle.
    m_pMainWnd = nullptr;
    return false;
}

void CSpellApp::derivePaths() {
    const ProgramPaths paths =
        programPathsFor(m_pszHelpFilePath, platform().runtime.pathSeparator(), m_edition.freeEdition);
    programDir = paths.programDir;
    iniPath = platform().runtime.settingsPathFor(paths.iniPath);
    m_pszProfileName = iniPath;
}

// Made anew for each call: an IniFile keeps no contents, so a change made to the file elsewhere is
// seen by the next read.
IniFile CSpellApp::profile() const {
    return IniFile(m_pszProfileName, platform().runtime.lineEnd());
}

int CSpellApp::GetProfileIntA(const char* section, const char* key, int defaultValue) const {
    return profile().getInt(section, key, defaultValue);
}

std::string CSpellApp::GetProfileStringA(const char* section, const char* key,
                                         const char* defaultValue) const {
    return profile().getString(section, key, defaultValue);
}

bool CSpellApp::WriteProfileInt(const char* section, const char* key, int value) const {
    return profile().writeInt(section, key, value);
}

bool CSpellApp::WriteProfileStringA(const char* section, const char* key, const std::string& value) const {
    return profile().writeString(section, key, value);
}

}  // namespace app
