// Builds a dialog window and its controls from a template, laid out in a GtkFixed at the
// template's positions converted from dialog units.
#pragma once

#include "platform/dialog_template.h"
#include "platform/gtk/gtk_core.h"
#include "platform/gtk/gtk_dialog_units.h"

namespace gtkdesk {

// A new hidden dialog window, registered with every control; its sink is not set yet.
Node& buildDialog(GtkCore& core, const platform::DialogTemplate& tmpl, Node* owner);
// Adds one control to a dialog at client pixels; registered and tagged, shown when visible.
Node& addControl(GtkCore& core, Node& dialog, const platform::ControlTemplate& c, platform::Rect pixels,
                 const DialogUnits& du);
// Lays the window out at its size without showing it, so the text views have their width.
void allocateHidden(Node& dialog);

}  // namespace gtkdesk
