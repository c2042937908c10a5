#include "frontend/cmain_dlg.h"

#include <cstring>
#include <exception>
#include <memory>
#include <utility>

#include "frontend/cabout_dlg.h"
#include "frontend/messages.h"
#include "resources/resource_ids.h"

namespace frontend {

app::MainWindowFactory mainDlgFactory(const CycleTimings& timings) {
    return [timings](app::CSpellApp& app) { return std::make_unique<CMainDlg>(app, timings); };
}

using platform::LParam;
using platform::LResult;
using platform::WParam;
namespace msg = platform::msg;
namespace notify = platform::notify;

CMainDlg::CMainDlg(app::CSpellApp& app, const CycleTimings& timings, CDialog* parent)
    : CDialog(app, IDD_MAIN, parent),
      m_app(app),
      m_timings(timings),
      m_keys(app.platform().keyboard, app.traceWriter()),
      m_dictionaryMenu(app) {
    m_hIcon = IDI_LARGE;
    setMessageTable({
        onMessage(msg::sysCommand,
                  [this](WParam w, LParam l) {
                      OnSysCommand(w, l);
                      return LResult{0};
                  }),
        onMessage(msg::paint, [this](WParam, LParam) { return OnPaint(); }),
        onMessage(msg::queryDragIcon, [this](WParam, LParam) { return OnQueryDragIcon(); }),
        onMessage(msg::hotkey, [this](WParam w, LParam l) { return OnHotKey(w, l); }),
        onMessage(msg::timer,
                  [this](WParam w, LParam) {
                      OnTimer(static_cast<unsigned>(w));
                      return LResult{0};
                  }),
        onMessage(msg::destroy,
                  [this](WParam, LParam) {
                      OnDestroy();
                      return LResult{0};
                  }),
        onMessage(msg::drawClipboard,
                  [this](WParam, LParam) {
                      OnDrawClipboard();
                      return LResult{0};
                  }),
        onMessage(msg::changeCbChain, [this](WParam w, LParam l) { return OnChangeCbChain(w, l); }),
        onCommand(IDC_CHANGE_HOTKEY, notify::buttonClicked, [this] { OnChangeHotkey(); }),
        onCommand(IDC_BUY, notify::buttonClicked, [this] { OnBuy(); }),
        onMessage(WM_FIRSTRUNHELP, [this](WParam w, LParam l) { return OnFirstRunHelp(w, l); }),
        onMessage(WM_CHECKCLIPBOARD, [this](WParam w, LParam l) { return OnCheckClipboard(w, l); }),
        onMessage(msg::close,
                  [this](WParam, LParam) {
                      OnClose();
                      return LResult{0};
                  }),
        onMessage(msg::queryEndSession, [this](WParam, LParam) { return OnQueryEndSession(); }),
        onCommand(IDC_ADVANCED, notify::buttonClicked, [this] { OnAdvanced(); }),
    });
}

void CMainDlg::trace(const char* format, std::initializer_list<int> args) const {
    if (auto* writer = m_app.traceWriter()) writer->traceLine(format, args);
}

bool CMainDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    trace("Starting Ortavo");
    auto& windows = platform().windows;
    windows.appendSystemMenuItem(handle(), IDM_ABOUTBOX, "About " + m_app.edition().productName);
    auto& shell = platform().shell;
    if (shell.offersStartAtSignIn()) {
        windows.appendSystemMenuItem(handle(), IDM_START_AT_SIGN_IN, text::kStartAtSignIn);
        windows.checkSystemMenuItem(handle(), IDM_START_AT_SIGN_IN,
                                    shell.startsAtSignIn(m_app.edition().productName));
    }
    m_dictionaryMenu.create(handle());
    windows.setIcon(handle(), m_hIcon, true);
    windows.setIcon(handle(), IDI_SMALL, false);
    // A second start finds this window by the mark whatever its title reads.
    windows.markProgramWindow(handle(), m_app.productTitle());

    m_settings = app::HotkeySettings::read(m_app, platform().keyboard.vkKeyScan('z'));
    auto& controls = platform().controls;
    controls.setButtonCheck(item(IDC_CONTROL), m_settings.HotKeyRequiresControl);
    controls.setButtonCheck(item(IDC_ALT), m_settings.HotKeyRequiresAlt);
    controls.setButtonCheck(item(IDC_SHIFT), m_settings.HotKeyRequiresShift);
    controls.setButtonCheck(item(IDC_WINKEY), m_settings.HotKeyRequiresWinKey);

    registerSpellHotkey();
    createHotkeyControl();
    joinViewerChain();
    m_awaitingClipboard = 0;
    platform().messaging.postMessage(handle(), WM_FIRSTRUNHELP, 0, 0);
    windows.setWindowText(handle(), m_app.productTitle());
    platform().timers.setTimer(handle(), TIMER_PREPARE, m_timings.prepareDelayMs);
    return false;
}

// Joining makes the system send the new viewer a draw-clipboard notice during the call itself.
// m_joiningChain lets OnDrawClipboard drop it; without the flag, a second press while the first
// still waits would take the join for its copy.
void CMainDlg::joinViewerChain() {
    m_joiningChain = true;
    m_nextViewer = platform().clipboard.setClipboardViewer(handle());
    m_joiningChain = false;
}

void CMainDlg::OnSysCommand(WParam id, LParam) {
    if ((id & 0xFFF0) == IDM_ABOUTBOX) {
        CAboutDlg about(m_app);
        about.DoModal();
        return;
    }
    if ((id & 0xFFF0) == IDM_START_AT_SIGN_IN) {
        OnStartAtSignIn();
        return;
    }
    if (m_dictionaryMenu.onCommand(static_cast<unsigned>(id))) {
        platform().timers.setTimer(handle(), TIMER_PREPARE, m_timings.prepareDelayMs);
        return;
    }
    Default();
}

void CMainDlg::OnStartAtSignIn() {
    auto& shell = platform().shell;
    const std::string& name = m_app.edition().productName;
    if (!shell.setStartAtSignIn(name, platform().runtime.executablePath(), !shell.startsAtSignIn(name)))
        m_app.AfxMessageBox(text::kStartAtSignInFailed);
    platform().windows.checkSystemMenuItem(handle(), IDM_START_AT_SIGN_IN, shell.startsAtSignIn(name));
}

LResult CMainDlg::OnPaint() {
    return Default();
}

LResult CMainDlg::OnQueryDragIcon() {
    return m_hIcon;
}

LResult CMainDlg::OnFirstRunHelp(WParam, LParam) {
    if (m_settings.FirstTimeRun)
        platform().messageBoxes.messageBox(handle(), text::kFirstRunHelp, text::kFirstRunHelpCaption,
                                           platform::MessageBoxType::ok);
    return 1;
}

void CMainDlg::OnClose() {
    if (!m_settings.FirstTimeRun) {
        Default();
        return;
    }
    const int answer = platform().messageBoxes.messageBox(
        handle(), text::kCloseConfirm, text::kCloseConfirmCaption, platform::MessageBoxType::okCancel);
    if (answer != platform::kAnswerOk) Default();
}

LResult CMainDlg::OnQueryEndSession() {
    return Default();
}

// Undoes what OnInitDialog set up while the window handle still exists: the viewer chain is closed
// around this window and the hotkey is given back. Hotkey changes made in OnChangeHotkey are
// written here.
void CMainDlg::OnDestroy() {
    platform().clipboard.changeClipboardChain(handle(), m_nextViewer);
    platform().hotkeys.unregisterHotKey(handle(), HOTKEY_ID);
    m_settings.write(m_app);
    Default();
}

void CMainDlg::OnBuy() {
    platform().shell.shellOpen(m_app.edition().productPageUrl);
}

void CMainDlg::OnAdvanced() {
    platform().shell.shellOpen(m_app.iniPath);
}

// ---- hotkey definition -----------------------------------------------------------

void CMainDlg::createHotkeyControl() {
    auto& windows = platform().windows;
    const platform::Rect spot = windows.getWindowRect(item(IDC_HOTKEY_SPOT));
    const platform::Point topLeft = windows.screenToClient(handle(), {spot.left, spot.top});
    auto& controls = platform().controls;
    m_hotkeyCtrl = controls.createHotkeyControl(handle(), topLeft, 80, 22);
    windows.setFocus(m_hotkeyCtrl);
    // Every combination with Shift, Control or Alt is invalid and loses its modifiers.
    controls.hotkeySetRules(m_hotkeyCtrl, 0xFE, 0);
    // Only the low byte is the key: a value of 0x015A, as a key scan gives for a shifted Z, sets
    // 0x5A.
    controls.hotkeySet(m_hotkeyCtrl, m_settings.HotKeyScanCode & 0xFF, 0);
}

int CMainDlg::registerSpellHotkey() {
    unsigned mask = 0;
    if (m_settings.HotKeyRequiresControl) mask |= platform::mod::control;
    if (m_settings.HotKeyRequiresAlt) mask |= platform::mod::alt;
    if (m_settings.HotKeyRequiresShift) mask |= platform::mod::shift;
    if (m_settings.HotKeyRequiresWinKey) mask |= platform::mod::win;
    using platform::HotkeyRegistration;
    const HotkeyRegistration result =
        platform().hotkeys.registerHotKey(handle(), HOTKEY_ID, mask, m_settings.HotKeyScanCode);
    if (result == HotkeyRegistration::taken) m_app.AfxMessageBox(text::kHotkeyInUse);
    if (result == HotkeyRegistration::unavailable) m_app.AfxMessageBox(text::kHotkeysUnavailable);
    return result == HotkeyRegistration::registered ? 1 : 0;
}

void CMainDlg::OnChangeHotkey() {
    auto& controls = platform().controls;
    m_settings.HotKeyRequiresAlt = controls.buttonCheck(item(IDC_ALT));
    m_settings.HotKeyRequiresControl = controls.buttonCheck(item(IDC_CONTROL));
    m_settings.HotKeyRequiresShift = controls.buttonCheck(item(IDC_SHIFT));
    m_settings.HotKeyRequiresWinKey = controls.buttonCheck(item(IDC_WINKEY));
    // Shift does not count here, since Shift with a letter is ordinary typing. The message only
    // warns; the combination is registered all the same.
    if (!m_settings.HotKeyRequiresAlt && !m_settings.HotKeyRequiresControl &&
        !m_settings.HotKeyRequiresWinKey)
        m_app.AfxMessageBox(text::kGeneralHotkeyWarning);
    m_settings.HotKeyScanCode = controls.hotkeyGet(m_hotkeyCtrl);
    // Some platform versions keep an old registration under the same id beside a new one.
    platform().hotkeys.unregisterHotKey(handle(), HOTKEY_ID);
    registerSpellHotkey();
}

// ---- the capture-check-paste cycle -----------------------------------------------

LResult CMainDlg::OnHotKey(WParam, LParam) {
    trace("Hotkey push detected");
    // A press while a check runs is ignored: serving it would send this check's
    // result to the new press's window.
    if (m_checking) return 0;
    platform().clipboard.changeClipboardChain(handle(), m_nextViewer);
    joinViewerChain();
    m_targetWnd = platform().windows.getForegroundWindow();
    if (m_targetWnd == handle()) {
        m_app.AfxMessageBox(text::kPressFromMainWindow);
        return 0;
    }
    // Before any key: a desktop may need to prepare the clipboard for the copy.
    platform().clipboard.beginCopyWait();
    m_keys.takeUntypedPress();  // a report left from before is not this press's
    m_keys.releaseModifiers();
    m_keys.pressKey(platform::vk::control);
    m_keys.typeChar('c');
    m_keys.releaseKey(platform::vk::control);
    if (m_keys.takeUntypedPress()) {
        // No copy can come: say so now rather than after the whole wait.
        platform().clipboard.endCopyWait();
        abandonPress(text::kCannotTypeCopy);
        return 0;
    }
    // The checker's own questions run while the application copies.
    if (auto* backend = m_app.checkBackend()) backend->checkRequested();
    m_awaitingSince = platform().timers.tickCount();
    // A large copy can take a while: the title says the check is under way meanwhile.
    platform().windows.setWindowText(handle(), text::kCheckingTitle);
    platform().timers.setTimer(handle(), TIMER_COPY_WAIT, m_timings.copyWaitMs);
    m_awaitingClipboard = 1;
    return 1;
}

void CMainDlg::OnDrawClipboard() {
    if (m_joiningChain) return;  // the join's own notice: nothing changed, and it is not passed on
    trace("Windows called OnDrawClipboard (new clipboard contents)\n");
    if (m_nextViewer) platform().messaging.sendMessage(m_nextViewer, msg::drawClipboard, 0, 0);
    if (m_awaitingClipboard == 1) {
        endCopyWait();
        // A change long after the press is someone else's copy, not the press's; the wait
        // has run out, and its timer, killed above, cannot put the title back.
        if (platform().timers.tickCount() - m_awaitingSince <= m_timings.copyWaitMs)
            platform().messaging.postMessage(handle(), WM_CHECKCLIPBOARD, 0, 0);
        else
            platform().windows.setWindowText(handle(), m_app.productTitle());
    }
}

void CMainDlg::endCopyWait() {
    m_awaitingClipboard = 0;
    platform().timers.killTimer(handle(), TIMER_COPY_WAIT);
    platform().clipboard.endCopyWait();
}

LResult CMainDlg::OnChangeCbChain(WParam removed, LParam next) {
    // Keep the chain whole: take over the next viewer when it leaves, else pass the notice on.
    if (platform::handleFromParam(removed) == m_nextViewer)
        m_nextViewer = platform::handleFromParam(static_cast<std::uint64_t>(next));
    else if (m_nextViewer)
        platform().messaging.sendMessage(m_nextViewer, msg::changeCbChain, removed, next);
    return 0;
}

LResult CMainDlg::OnCheckClipboard(WParam, LParam) {
    trace("Calling spellCheckClipboard\n");
    spellCheckClipboard();
    return 1;
}

bool CMainDlg::openClipboard() {
    // Clipboard tools open the clipboard right after each change; wait a little for them.
    for (int attempt = 0; attempt < m_timings.clipboardOpenTries; ++attempt) {
        if (platform().clipboard.open(handle())) return true;
        platform().runtime.sleep(m_timings.clipboardRetryMs);
    }
    return false;
}

void CMainDlg::spellCheckClipboard() {
    auto& windows = platform().windows;
    auto& clipboard = platform().clipboard;
    windows.setWindowText(handle(), text::kCheckingTitle);
    windows.setForegroundWindow(handle());
    const bool opened = openClipboard();
    auto captured = opened ? clipboard.getText() : platform::ClipboardText{};
    if (!captured.isText()) {
        trace("No text found in clipboard");
        if (opened) clipboard.close();
        if (captured.outcome == platform::ClipboardText::Outcome::noAnswer)
            abandonPress(text::kOwnerDidNotAnswer);
        else if (captured.outcome == platform::ClipboardText::Outcome::undecodable)
            abandonPress(text::kTextNotDecodable);
        return;
    }
    clipboard.close();
    // Moved, not copied: a long text is megabytes.
    std::string bytes = std::move(captured.bytes);
    // Some applications end their copy with a NUL: a terminator, not text.
    if (!bytes.empty() && bytes.back() == '\0') bytes.pop_back();
    // The checkers take a C string: a NUL inside would cut the text there, and the
    // shortened result would be pasted over the whole selection.
    if (bytes.find('\0') != std::string::npos) {
        abandonPress(text::kTextHasNul);
        return;
    }
    // The window this check's result belongs to, whatever happens meanwhile.
    const platform::WindowHandle target = m_targetWnd;
    std::unique_ptr<char[]> result;
    {
        // A checker error leaves through the framework's dispatch, which reports it;
        // the press still ends so the next one works and the title tells no lie.
        struct CheckScope {
            CMainDlg& dlg;
            int pending = std::uncaught_exceptions();
            ~CheckScope() {
                dlg.m_checking = false;
                if (std::uncaught_exceptions() > pending) {
                    dlg.platform().hotkeys.discardPendingPresses(dlg.handle());
                    dlg.platform().windows.setWindowText(dlg.handle(), dlg.m_app.productTitle());
                }
            }
        } scope{*this};
        m_checking = true;
        if (auto* backend = m_app.checkBackend()) result = backend->checkText(bytes.c_str());
    }
    std::string().swap(bytes);

    waitForKeysReleased();
    windows.showWindow(handle(), platform::ShowCommand::minimize);
    if (!windows.isWindow(target)) {
        // Typing Control+V now would paste into whatever has the focus.
        if (result && placeOnClipboard(result.get())) m_app.AfxMessageBox(text::kTargetGone);
    } else {
        windows.setForegroundWindow(target);
        if (result) {
            trace("pasting fixed back");
            pasteText(result.get());
        }
    }
    result.reset();
    m_keys.releaseModifiers();
    // Presses made while the thread was busy with this check are not queued for later.
    platform().hotkeys.discardPendingPresses(handle());
    windows.setWindowText(handle(), text::kFinishedTitle);
    platform().timers.setTimer(handle(), TIMER_TITLE, m_timings.titleMs);
    platform().timers.setTimer(handle(), TIMER_PREPARE, m_timings.prepareDelayMs);
}

void CMainDlg::waitForKeysReleased() {
    // A key the user still holds (the last answer's, with Shift) would join the paste's
    // Control+V, or repeat into the target after it.
    auto& keyboard = platform().keyboard;
    for (unsigned waited = 0; waited < m_timings.keyReleaseWaitMs && keyboard.anyKeyDown();
         waited += m_timings.keyReleasePollMs)
        platform().runtime.sleep(m_timings.keyReleasePollMs);
}

void CMainDlg::abandonPress(const char* why) {
    // The selection stays as it is; the title must not keep saying a check runs.
    platform().windows.setWindowText(handle(), m_app.productTitle());
    m_app.AfxMessageBox(why);
}

bool CMainDlg::placeOnClipboard(const char* text) {
    auto& clipboard = platform().clipboard;
    if (!openClipboard()) {
        m_app.AfxMessageBox(text::kClipboardBusy);
        return false;
    }
    clipboard.empty();
    // This sets off OnDrawClipboard, which starts no check because m_awaitingClipboard was cleared
    // when the press's copy arrived.
    clipboard.setText(text);
    clipboard.close();
    return true;
}

bool CMainDlg::pasteText(const char* text) {
    // Without the new text on the clipboard, Control+V would paste the old contents
    // over the selection.
    if (!placeOnClipboard(text)) return false;
    m_keys.takeUntypedPress();  // a report left from before is not this paste's
    m_keys.pressKey(platform::vk::control);
    m_keys.typeChar('v');
    m_keys.releaseKey(platform::vk::control);
    if (m_keys.takeUntypedPress()) {
        m_app.AfxMessageBox(text::kCannotTypePaste);
        return false;
    }
    return true;
}

void CMainDlg::OnTimer(unsigned id) {
    Default();
    if (id == TIMER_TITLE) {
        // While a press waits for its copy, the title keeps saying so.
        if (m_awaitingClipboard != 1) platform().windows.setWindowText(handle(), m_app.productTitle());
        platform().timers.killTimer(handle(), TIMER_TITLE);
    } else if (id == TIMER_PREPARE) {
        platform().timers.killTimer(handle(), TIMER_PREPARE);
        // A check set going meanwhile makes its own; the timer is set again when it ends.
        if (!m_checking && m_awaitingClipboard != 1)
            if (auto* backend = m_app.checkBackend()) backend->prepareNextCheck();
    } else if (id == TIMER_COPY_WAIT) {
        platform().timers.killTimer(handle(), TIMER_COPY_WAIT);
        if (m_awaitingClipboard == 1) {
            endCopyWait();
            platform().windows.setWindowText(handle(), m_app.productTitle());
        }
    }
}

}  // namespace frontend
