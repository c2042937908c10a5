// The X server's keyboard layout as an xkbcommon key table, read again after a change.
#pragma once

#include <X11/Xlib.h>

#include <memory>

#include "platform/gtk/xkb_key_table.h"

namespace gtkdesk {

class X11KeyTable {
public:
    explicit X11KeyTable(Display* display) : m_display(display) {}
    ~X11KeyTable();
    X11KeyTable(const X11KeyTable&) = delete;
    X11KeyTable& operator=(const X11KeyTable&) = delete;

    // The layout as the server has it now; a table without keys when it cannot be read.
    const XkbKeyTable& table();
    // The group the user has active now; 0 when the server does not say.
    unsigned activeGroup();
    // Forget the table after a layout change.
    void layoutChanged() { m_table.reset(); }

private:
    Display* m_display;
    xkb_context* m_context = nullptr;
    std::unique_ptr<XkbKeyTable> m_table;
};

}  // namespace gtkdesk
