// The program's own windows and controls behind the opaque handles, and other clients' windows.
//
// Own windows and controls get small numbers; another client's window gets the id its
// desktop gives it (an X window's XID) with kForeignTag set, so the logic can hold both
// kinds in one WindowHandle.
#pragma once

#include <gtk/gtk.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/message_sink.h"
#include "platform/types.h"

namespace gtkdesk {

using platform::WindowHandle;

inline constexpr std::uint64_t kForeignTag = 1ull << 40;

struct HotkeyFieldState;
struct TextViewState;

struct Node {
    enum class Kind { dialog, control };

    WindowHandle handle;
    Kind kind = Kind::dialog;
    WindowHandle parent;  // controls: their dialog

    // Dialogs.
    GtkWidget* window = nullptr;  // GtkWindow
    GtkWidget* fixed = nullptr;   // GtkFixed holding the controls
    platform::DialogSink* sink = nullptr;
    std::vector<WindowHandle> controls;  // template order
    int defaultButtonId = 0;
    GtkWidget* systemMenu = nullptr;
    // The system menu's check items by command, for the logic's check marks.
    std::map<unsigned, std::vector<GtkWidget*>> menuChecks;
    GdkPixbuf* bigIcon = nullptr;
    GdkPixbuf* smallIcon = nullptr;
    bool enabled = true;
    WindowHandle focusBeforeDisable;  // the control that had the focus when input was disabled
    bool destroying = false;

    // Controls.
    int controlId = 0;
    platform::ControlKind controlKind = platform::ControlKind::staticText;
    unsigned style = 0;
    GtkWidget* outer = nullptr;  // what sits in the GtkFixed
    GtkWidget* inner = nullptr;  // the widget doing the work (label, button, entry, view)
    platform::Rect rect;         // client pixels
    int buttonState = 0;         // BM_SETCHECK's value as given
    std::unique_ptr<HotkeyFieldState> hotkey;
    std::unique_ptr<TextViewState> text;
    GtkListStore* listStore = nullptr;
    GtkCellRenderer* listRenderer = nullptr;
    GtkCssProvider* fontCss = nullptr;
    bool programmatic = false;  // set while the logic changes the control, so no notice goes up
    bool userInput = false;     // set while the user's own click or key reaches a list
    int notifiedSel = -1;       // the list selection last reported

    Node();
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
};

class Registry {
public:
    Node& add(Node::Kind kind);
    void remove(WindowHandle h);
    Node* find(WindowHandle h);
    Node* dialog(WindowHandle h);   // only dialogs
    Node* control(WindowHandle h);  // only controls

    // The handle a widget was registered under, kNoWindow when none.
    static WindowHandle handleOf(GtkWidget* widget);
    static void tag(GtkWidget* widget, WindowHandle h);

    // Another client's window by the id its desktop gives it (below kForeignTag).
    static WindowHandle foreignHandle(std::uint64_t id) { return WindowHandle{kForeignTag | id}; }
    static bool isForeign(WindowHandle h) { return (h.value & kForeignTag) != 0; }
    static std::uint64_t foreignId(WindowHandle h) { return h.value & ~kForeignTag; }

    std::vector<Node*> dialogs();

private:
    std::map<std::uint64_t, std::unique_ptr<Node>> m_nodes;
    std::uint64_t m_next = 1;
};

}  // namespace gtkdesk
