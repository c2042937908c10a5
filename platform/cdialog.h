// The dialog framework: a window made from a template, run modally, driven by a message table.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/cwinapp.h"
#include "platform/message_sink.h"

namespace platform {

inline constexpr int kIdOk = 1;      // IDOK
inline constexpr int kIdCancel = 2;  // IDCANCEL

class CDialog : public DialogSink {
public:
    CDialog(CWinApp& app, int templateId, CDialog* parent = nullptr);
    ~CDialog() override;
    CDialog(const CDialog&) = delete;
    CDialog& operator=(const CDialog&) = delete;

    // Runs the dialog in a nested loop until EndDialog; the end code, -1 when it could not be made.
    int DoModal();
    void EndDialog(int code);

    WindowHandle handle() const { return m_hWnd; }
    int templateId() const { return m_templateId; }
    bool isRunning() const { return static_cast<bool>(m_hWnd) && !m_ended; }

    // Called by the backend when the window exists, before msg::initDialog.
    void attachWindow(WindowHandle window) override { m_hWnd = window; }
    LResult handleMessage(unsigned message, WParam wParam, LParam lParam) override;

protected:
    virtual bool OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();

    // The dialog's default processing of the message being handled.
    LResult Default();

    struct MessageEntry {
        unsigned message;
        unsigned notifyCode;  // for msg::command only
        int controlId;        // for msg::command only
        std::function<LResult(WParam, LParam)> handler;
    };
    static MessageEntry onMessage(unsigned message, std::function<LResult(WParam, LParam)> handler) {
        return {message, 0, 0, std::move(handler)};
    }
    static MessageEntry onCommand(int controlId, unsigned notifyCode, std::function<void()> handler) {
        return {msg::command, notifyCode, controlId, [h = std::move(handler)](WParam, LParam) {
                    h();
                    return LResult{0};
                }};
    }
    // Installs the derived class's message table; entries are looked up in order.
    void setMessageTable(std::vector<MessageEntry> table) { m_messageTable = std::move(table); }

    CWinApp& app() const { return m_app; }
    Platform& platform() const { return m_app.platform(); }
    WindowHandle item(int controlId) const;
    std::string itemText(int controlId) const;
    void setItemText(int controlId, const std::string& text) const;

private:
    LResult dispatch(unsigned message, WParam wParam, LParam lParam);

    CWinApp& m_app;
    int m_templateId;
    CDialog* m_parent;
    WindowHandle m_hWnd;
    bool m_ended = false;
    int m_endCode = 0;
    bool m_initFocus = true;
    std::vector<MessageEntry> m_messageTable;
    // The message being handled, for Default().
    unsigned m_curMessage = 0;
    WParam m_curWParam = 0;
    LParam m_curLParam = 0;
};

}  // namespace platform
