/*
 * Starts the application, picks the owner for its message boxes and derives the help file path.
 * The path is set before InitInstance runs, so an override can already read it.
 */
#include "platform/cwinapp.h"

#include "platform/cdialog.h"

namespace platform {

CWinApp::CWinApp(Platform& platform, const ResourceSet& resources, std::string appName)
    : m_platform(platform), m_resources(resources), m_appName(std::move(appName)) {}

bool CWinApp::run() {
    m_pszHelpFilePath =
        helpFilePathFor(m_platform.runtime.executablePath(), m_platform.runtime.pathSeparator());
    return InitInstance();
}

int CWinApp::AfxMessageBox(const std::string& text, MessageBoxType type) {
    return m_platform.messageBoxes.messageBox(activeOwner(), text, m_appName, type);
}

WindowHandle CWinApp::activeOwner() const {
    for (auto it = m_modalStack.rbegin(); it != m_modalStack.rend(); ++it)
        if ((*it)->isRunning()) return (*it)->handle();
    return m_pMainWnd ? m_pMainWnd->handle() : kNoWindow;
}

std::string helpFilePathFor(const std::string& executablePath, char separator) {
    // Only a '.' after the last separator starts an extension: "C:\My.Tools\prog"
    // has none, and keeps its folder name whole.
    const auto lastSep = executablePath.find_last_of(separator == '\\' ? "\\/" : "/");
    const auto lastDot = executablePath.rfind('.');
    // For "C:\prog.exe" the last separator is at 2 and the last dot at 7, so the result is
    // "C:\prog.HLP".
    const bool hasExtension =
        lastDot != std::string::npos && (lastSep == std::string::npos || lastDot > lastSep);
    return (hasExtension ? executablePath.substr(0, lastDot) : executablePath) + ".HLP";
}

}  // namespace platform
