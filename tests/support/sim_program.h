// One edition of the program on the simulated desktop, with a checker of the test's choosing.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/cspell_app.h"
#include "editions/edition_info.h"
#include "editions/trace_line.h"
#include "frontend/cmain_dlg.h"
#include "platform/cdialog.h"
#include "platform/sim/sim_desktop.h"
#include "resources/templates.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

// A checker that records what it was given and answers as the test says.
class ScriptedChecker : public app::CheckBackend {
public:
    // Replaces every "teh" by "the" unless the test gives other behaviour.
    std::function<std::optional<std::string>(const std::string&)> answer = [](const std::string& in) {
        std::string out = in;
        for (auto pos = out.find("teh"); pos != std::string::npos; pos = out.find("teh", pos + 3))
            out.replace(pos, 3, "the");
        return std::optional<std::string>(out);
    };
    std::vector<std::string> received;
    // How often the program let it make ahead for the next check.
    int prepared = 0;
    void prepareNextCheck() override { ++prepared; }

    std::unique_ptr<char[]> checkText(const char* text) override {
        received.emplace_back(text);
        const auto out = answer(text);
        if (!out) return nullptr;
        auto result = std::make_unique<char[]>(out->size() + 1);
        std::copy(out->c_str(), out->c_str() + out->size() + 1, result.get());
        return result;
    }
};

class SimProgram {
public:
    explicit SimProgram(bool freeEdition, const std::string& exeName = "")
        : resources(freeEdition),
          trace(desktop.platform().debug),
          app(desktop.platform(), resources,
              freeEdition ? editions::quendraEdition() : editions::vorlixEdition()) {
        desktop.setExecutablePath(
            dir.file(exeName.empty() ? (freeEdition ? "quendra.exe" : "vorlix.exe") : exeName));
        app.setMainWindow(frontend::mainDlgFactory());
        app.setCheckBackend(&checker);
        if (freeEdition) app.setTraceWriter(&trace);
    }

    // Runs the program until its main window ends; the script must end it.
    void run() { app.run(); }

    // The user brings an editor to the front and presses the hotkey there.
    void pressHotkeyIn(sim::SimEditor& editor, unsigned modifiers = platform::mod::win, int key = 'Z') {
        desktop.activate(editor.handle());
        desktop.pressHotkey(modifiers, key);
    }
    // The user ends the program: the main window to the front, then Escape.
    void quit() {
        desktop.activate(mainWindow());
        desktop.pressEscape(mainWindow());
    }

    platform::WindowHandle mainWindow() const {
        return app.m_pMainWnd ? app.m_pMainWnd->handle() : platform::kNoWindow;
    }
    std::string iniPath() const { return dir.file(app.edition().freeEdition ? "quendra.ini" : "vorlix.ini"); }
    std::string title() const { return desktop.titleOf(mainWindow()); }

    TempDir dir;
    sim::SimDesktop desktop;
    resources::EditionResources resources;
    editions::DebugTraceWriter trace;
    app::CSpellApp app;
    ScriptedChecker checker;
};

// The settings file a first orderly end writes with the defaults.
inline std::string defaultSettingsFile(const std::string& eol = "\r\n") {
    return "[Quendra]" + eol + "HotKeyRequiresControl=0" + eol + "HotKeyRequiresAlt=0" + eol +
           "HotKeyRequiresShift=0" + eol + "HotKeyRequiresWinKey=1" + eol + "HotKeyScanCode=90" + eol +
           "FirstTimeRun=0" + eol;
}

}  // namespace testing_support
