// The application object: single instance, program folder, settings file, main window.
#pragma once

#include <string>

#include "app/check_backend.h"
#include "app/edition.h"
#include "app/ini_file.h"
#include "app/trace_writer.h"
#include "platform/cwinapp.h"

namespace app {

class CSpellApp : public platform::CWinApp {
public:
    CSpellApp(platform::Platform& platform, const platform::ResourceSet& resources, Edition edition);

    // The edition's checker and trace writer, wired by the deliverable's main before run().
    void setCheckBackend(CheckBackend* backend) { m_backend = backend; }
    void setTraceWriter(TraceWriter* trace) { m_trace = trace; }

    bool InitInstance() override;

    const Edition& edition() const { return m_edition; }
    std::string productTitle() const { return m_edition.productTitle(); }
    CheckBackend* checkBackend() const { return m_backend; }
    TraceWriter* traceWriter() const { return m_trace; }

    // The profile functions, acting on the settings file at iniPath.
    int GetProfileIntA(const char* section, const char* key, int defaultValue) const;
    std::string GetProfileStringA(const char* section, const char* key, const char* defaultValue) const;
    bool WriteProfileInt(const char* section, const char* key, int value) const;
    IniFile profile() const;

    std::string programDir;
    std::string iniPath;

private:
    // Fills programDir and iniPath from the framework's help file path.
    void derivePaths();

    Edition m_edition;
    CheckBackend* m_backend = nullptr;
    TraceWriter* m_trace = nullptr;
};

}  // namespace app
