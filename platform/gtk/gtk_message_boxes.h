// Modal message boxes: a GtkMessageDialog over its owner, run by a loop that keeps
// dispatching every window's messages.
#pragma once

#include "platform/gtk/gtk_core.h"
#include "platform/message_boxes.h"

namespace gtkdesk {

class GtkMessageBoxes final : public platform::MessageBoxes {
public:
    explicit GtkMessageBoxes(GtkCore& core) : m_core(core) {}
    int messageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                   platform::MessageBoxType type) override;

private:
    GtkCore& m_core;
};

}  // namespace gtkdesk
