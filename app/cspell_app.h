// The application object: single instance, program folder, settings file, main window.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/check_backend.h"
#include "app/edition.h"
#include "app/ini_file.h"
#include "app/trace_writer.h"
#include "platform/cdialog.h"
#include "platform/cwinapp.h"

namespace app {

class CSpellApp;

// Makes the main window that the application runs as its modal dialog.
using MainWindowFactory = std::function<std::unique_ptr<platform::CDialog>(CSpellApp&)>;

class CSpellApp : public platform::CWinApp {
public:
    CSpellApp(platform::Platform& platform, const platform::ResourceSet& resources, Edition edition);

    // The main window, the edition's checker and trace writer, wired by the deliverable
    // before run().
    void setMainWindow(MainWindowFactory make) { m_makeMainWindow = std::move(make); }
    void setCheckBackend(CheckBackend* backend) { m_backend = backend; }
    void setTraceWriter(TraceWriter* trace) { m_trace = trace; }

    bool InitInstance() override;

    const Edition& edition() const { return m_edition; }
    std::string productTitle() const { return m_edition.productTitle(); }
    CheckBackend* checkBackend() const { return m_backend; }
    TraceWriter* traceWriter() const { return m_trace; }

    // The profile functions: the one way to the settings file, which the framework's profile
    // name (m_pszProfileName) names.
    int GetProfileIntA(const char* section, const char* key, int defaultValue) const;
    std::string GetProfileStringA(const char* section, const char* key, const char* defaultValue) const;
    bool WriteProfileInt(const char* section, const char* key, int value) const;
    bool WriteProfileStringA(const char* section, const char* key, const std::string& value) const;

    std::string programDir;
    // The settings file's path. The framework's m_pszProfileName holds the same text: that is
    // the file its profile functions act on, while iniPath is the application's own copy (the
    // "Advanced configuration options" button opens it).
    std::string iniPath;

private:
    // Fills programDir and iniPath from the framework's help file path.
    void derivePaths();
    IniFile profile() const;

    Edition m_edition;
    MainWindowFactory m_makeMainWindow;
    CheckBackend* m_backend = nullptr;
    TraceWriter* m_trace = nullptr;
};

}  // namespace app
