// The application object's framework part: the platform, resources, main window, message boxes.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/platform.h"

namespace platform {

class CDialog;

class CWinApp {
public:
    CWinApp(Platform& platform, const ResourceSet& resources, std::string appName);
    virtual ~CWinApp() = default;
    CWinApp(const CWinApp&) = delete;
    CWinApp& operator=(const CWinApp&) = delete;

    // Records the executable's path as the help file path, then runs InitInstance.
    bool run();
    virtual bool InitInstance() = 0;

    // Kept for the dialogs' look on old systems; nothing to do on these desktops.
    bool Enable3dControls() { return true; }

    // An application message box captioned with the application's name; the button pressed.
    int AfxMessageBox(const std::string& text, MessageBoxType type = MessageBoxType::ok);

    Platform& platform() const { return m_platform; }
    const ResourceSet& resources() const { return m_resources; }
    const std::string& appName() const { return m_appName; }

    // The window that owns new top-level dialogs and boxes: the innermost modal dialog.
    WindowHandle activeOwner() const;
    void pushModal(CDialog* dialog) { m_modalStack.push_back(dialog); }
    void popModal() {
        if (!m_modalStack.empty()) m_modalStack.pop_back();
    }

    CDialog* m_pMainWnd = nullptr;
    // The executable's path with its extension replaced by ".HLP" (".HLP" appended when it has none).
    std::string m_pszHelpFilePath;
    std::string m_pszProfileName;

private:
    Platform& m_platform;
    const ResourceSet& m_resources;
    std::string m_appName;
    std::vector<CDialog*> m_modalStack;
};

// The help path the framework derives from an executable path, with the platform's separator.
std::string helpFilePathFor(const std::string& executablePath, char separator);

}  // namespace platform
