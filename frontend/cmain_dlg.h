// The main window: shows and changes the hotkey, and drives the capture-check-paste cycle.
#pragma once

#include <cstdint>
#include <string>

#include "app/cspell_app.h"
#include "app/hotkey_settings.h"
#include "frontend/cycle_timings.h"
#include "frontend/dictionary_menu.h"
#include "frontend/keystrokes.h"
#include "platform/cdialog.h"

namespace frontend {

inline constexpr int HOTKEY_ID = 486;
inline constexpr unsigned WM_FIRSTRUNHELP = platform::msg::user + 1;
inline constexpr unsigned WM_CHECKCLIPBOARD = platform::msg::user + 2;
inline constexpr unsigned TIMER_TITLE = 1000;
// Ends the wait of a press whose copy never came, so the title does not keep saying a
// check runs.
inline constexpr unsigned TIMER_COPY_WAIT = 1001;
// Lets the checker make ahead what the next check needs, once the window has settled.
inline constexpr unsigned TIMER_PREPARE = 1002;

class CMainDlg;
// What the edition's wiring hands the application to make its main window.
app::MainWindowFactory mainDlgFactory(const CycleTimings& timings = {});

class CMainDlg : public platform::CDialog {
public:
    explicit CMainDlg(app::CSpellApp& app, const CycleTimings& timings = {}, CDialog* parent = nullptr);

    const app::HotkeySettings& settings() const { return m_settings; }

protected:
    bool OnInitDialog() override;

private:
    // Message handlers.
    void OnSysCommand(platform::WParam id, platform::LParam lParam);
    platform::LResult OnPaint();
    platform::LResult OnQueryDragIcon();
    platform::LResult OnHotKey(platform::WParam wParam, platform::LParam lParam);
    void OnTimer(unsigned id);
    void OnDestroy();
    void OnDrawClipboard();
    platform::LResult OnChangeCbChain(platform::WParam removed, platform::LParam next);
    void OnChangeHotkey();
    void OnBuy();
    platform::LResult OnFirstRunHelp(platform::WParam, platform::LParam);
    platform::LResult OnCheckClipboard(platform::WParam, platform::LParam);
    void OnClose();
    platform::LResult OnQueryEndSession();
    void OnAdvanced();
    void OnStartAtSignIn();

    // Hotkey definition.
    void createHotkeyControl();
    int registerSpellHotkey();

    // The cycle.
    void spellCheckClipboard();
    bool pasteText(const char* text);
    bool placeOnClipboard(const char* text);
    // Ends a press whose copy cannot be checked: the title goes back and `why` is shown.
    void abandonPress(const char* why);
    bool openClipboard();
    void waitForKeysReleased();
    void joinViewerChain();
    // Ends a press's wait for its copy, and tells the clipboard so.
    void endCopyWait();
    void trace(const char* format, std::initializer_list<int> args = {}) const;

    app::CSpellApp& m_app;
    const CycleTimings m_timings;
    Keystrokes m_keys;
    DictionaryMenu m_dictionaryMenu;

    app::HotkeySettings m_settings;
    platform::WindowHandle m_hotkeyCtrl;
    platform::WindowHandle m_targetWnd;
    int m_awaitingClipboard = 0;
    platform::WindowHandle m_nextViewer;
    int m_hIcon = 0;

    // When the press that set m_awaitingClipboard was accepted.
    std::uint64_t m_awaitingSince = 0;
    // Set while a check runs; presses then are ignored so no result can reach another press's window.
    bool m_checking = false;
    // Set while joining the viewer chain: the notice the join itself sends reports no change.
    bool m_joiningChain = false;
};

}  // namespace frontend
