// One simulated window: a program dialog, one of its controls, or another program's window.
#pragma once

#include <string>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/message_sink.h"
#include "platform/sim/sim_desktop.h"
#include "platform/sim/sim_text_edit.h"

namespace sim {

struct SimDesktop::Window {
    enum class Kind { dialog, control, editor, foreign, viewer };

    WindowHandle handle;
    Kind kind = Kind::foreign;
    std::string title;
    std::string programMark;  // markProgramWindow's name
    WindowHandle owner;
    WindowHandle parent;  // for controls
    bool visible = false;
    bool minimized = false;
    bool enabled = true;
    platform::Rect rect;  // screen pixels

    // Program dialogs.
    platform::DialogSink* sink = nullptr;
    int templateId = 0;
    std::vector<WindowHandle> children;
    std::vector<std::string> systemMenu;
    std::vector<unsigned> systemMenuIds;
    std::vector<bool> systemMenuChecks;
    // Submenu entries by their path ("Dictionary > Automatic"), their commands and marks.
    std::vector<std::string> submenuPaths;
    std::vector<unsigned> submenuIds;
    std::vector<bool> submenuChecks;
    int bigIcon = 0;
    int smallIcon = 0;

    // Controls.
    int controlId = 0;
    platform::ControlKind controlKind = platform::ControlKind::staticText;
    unsigned style = 0;
    int check = 0;
    std::vector<std::string> items;
    int curSel = -1;
    int itemHeight = 0;
    platform::FontHandle font;
    SimTextEdit edit;
    bool isHotkeyControl = false;
    int hotkeyValue = 0;
    unsigned hotkeyInvalid = 0;
    unsigned hotkeyReplacement = 0;

    // Plain pointers that do not own their target: addViewer() keeps the viewer itself in the
    // desktop's list. Null means the window has no such part, which deliverInput() checks.
    SimEditor* editor = nullptr;
    SimViewer* viewer = nullptr;

    bool isMultiLineEdit() const {
        // The window kind is tested as well, because controlKind holds a value even in windows
        // that are not controls.
        return kind == Kind::control && controlKind == platform::ControlKind::multiLineEdit;
    }
    // Assumes a fixed frame of 3 pixels at the left and 22 at the top: a window at (100, 50) has
    // its client area at (103, 72).
    platform::Point clientOrigin() const { return {rect.left + 3, rect.top + 22}; }
};

}  // namespace sim
