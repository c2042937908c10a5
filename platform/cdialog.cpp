/*
 * Runs a dialog from creation to end code and decides who handles its messages. DoModal creates
 * the window, loops until EndDialog sets m_ended, then destroys it. Messages enter through
 * handleMessage, which turns framework and memory errors into a message box, and go on to
 * dispatch: the message table is tried first, then the virtual OnInitDialog, OnOK and OnCancel,
 * then Default. The message being handled is kept in members, because Default takes no arguments
 * and reads it from there.
 */
#include "platform/cdialog.h"

#include <new>

#include "platform/framework_error.h"

namespace platform {

CDialog::CDialog(CWinApp& app, int templateId, CDialog* parent)
    : m_app(app), m_templateId(templateId), m_parent(parent) {}

CDialog::~CDialog() {
    // DoModal clears m_hWnd after destroying the window, so this acts on a window it never got to,
    // as when an exception leaves the loop.
    if (m_hWnd) platform().dialogs.destroyWindow(m_hWnd);
}

int CDialog::DoModal() {
    const DialogTemplate* tmpl = m_app.resources().dialog(m_templateId);
    if (!tmpl) return -1;
    // Without a parent the application's main window owns the dialog, as the
    // framework does; the main window itself has no owner.
    WindowHandle owner = kNoWindow;
    if (m_parent)
        owner = m_parent->handle();
    else if (m_app.m_pMainWnd != this)
        owner = m_app.activeOwner();

    // Reset before the window is made: OnInitDialog runs inside createDialog and may already call
    // EndDialog, in which case the dialog is never shown and its code is still returned.
    m_ended = false;
    m_endCode = 0;
    m_app.pushModal(this);
    DialogHost& host = platform().dialogs;
    const WindowHandle window = host.createDialog(*tmpl, owner, *this);
    if (!window) {
        m_app.popModal();
        return -1;
    }
    m_hWnd = window;
    if (!m_ended) {
        if (owner) host.enableWindow(owner, false);
        host.showDialog(window, m_initFocus);
        host.runModalLoop(window, [this] { return m_ended; });
        // The owner is enabled again while the dialog still exists; on Windows, destroying it
        // first would let activation pass to another program's window.
        if (owner) host.enableWindow(owner, true);
    }
    m_app.popModal();
    host.destroyWindow(window);
    m_hWnd = kNoWindow;
    return m_endCode;
}

void CDialog::EndDialog(int code) {
    m_ended = true;
    m_endCode = code;
}

LResult CDialog::handleMessage(unsigned message, WParam wParam, LParam lParam) {
    // The framework's dispatch: an error that leaves a handler is reported and the
    // message abandoned; the program goes on.
    try {
        return dispatch(message, wParam, lParam);
    } catch (const FrameworkError& e) {
        m_app.AfxMessageBox(e.what());
    } catch (const std::bad_alloc&) {
        m_app.AfxMessageBox("Out of memory.");
    }
    return 0;
}

LResult CDialog::dispatch(unsigned message, WParam wParam, LParam lParam) {
    const unsigned saved = m_curMessage;
    const WParam savedW = m_curWParam;
    const LParam savedL = m_curLParam;
    m_curMessage = message;
    m_curWParam = wParam;
    m_curLParam = lParam;
    // Restores through a destructor so that a nested message, even one that ends in an exception,
    // leaves the outer handler's values in place for its own call of Default.
    struct Restore {
        CDialog& d;
        unsigned m;
        WParam w;
        LParam l;
        ~Restore() {
            d.m_curMessage = m;
            d.m_curWParam = w;
            d.m_curLParam = l;
        }
    } restore{*this, saved, savedW, savedL};

    for (const auto& entry : m_messageTable) {
        if (entry.message != message) continue;
        // Command ids travel in 16 bits, so the entry's id is cut to match: an entry for control
        // -1 compares as 65535.
        if (message == msg::command && (static_cast<int>(loWord(wParam)) != (entry.controlId & 0xFFFF) ||
                                        hiWord(wParam) != entry.notifyCode))
            continue;
        // The first match ends the search, so an entry for initDialog, OK or Cancel keeps the
        // virtual function below from being called.
        return entry.handler(wParam, lParam);
    }
    if (message == msg::initDialog) {
        m_initFocus = OnInitDialog();
        return m_initFocus ? 1 : 0;
    }
    if (message == msg::command && hiWord(wParam) == notify::buttonClicked) {
        if (loWord(wParam) == kIdOk) {
            OnOK();
            return 0;
        }
        if (loWord(wParam) == kIdCancel) {
            OnCancel();
            return 0;
        }
    }
    return Default();
}

bool CDialog::OnInitDialog() {
    return true;
}
void CDialog::OnOK() {
    EndDialog(kIdOk);
}
void CDialog::OnCancel() {
    EndDialog(kIdCancel);
}

LResult CDialog::Default() {
    switch (m_curMessage) {
        case msg::close:
            // A close request becomes the Cancel command.
            return dispatch(msg::command, makeWParam(kIdCancel, notify::buttonClicked), 0);
        case msg::sysCommand:
            // Windows uses the low four bits of a system command itself; masking makes 0xF063
            // compare as 0xF060.
            switch (m_curWParam & 0xFFF0) {
                case sc::close:
                    return dispatch(msg::close, 0, 0);
                case sc::minimize:
                    platform().windows.showWindow(m_hWnd, ShowCommand::minimize);
                    return 0;
                case sc::restore:
                    platform().windows.showWindow(m_hWnd, ShowCommand::restore);
                    return 0;
                default:
                    return 0;
            }
        case msg::queryEndSession:
            return 1;
        case msg::initDialog:
            return 1;
        default:
            return 0;
    }
}

WindowHandle CDialog::item(int controlId) const {
    return platform().controls.dialogItem(m_hWnd, controlId);
}

std::string CDialog::itemText(int controlId) const {
    return platform().windows.getWindowText(item(controlId));
}

void CDialog::setItemText(int controlId, const std::string& text) const {
    platform().windows.setWindowText(item(controlId), text);
}

}  // namespace platform
