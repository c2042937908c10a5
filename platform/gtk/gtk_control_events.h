// Turns what the user does to a control into the notices Windows sends its dialog:
// BN_CLICKED for buttons and check boxes, LBN_SELCHANGE and LBN_DBLCLK for lists.
#pragma once

#include "platform/gtk/gtk_core.h"

namespace gtkdesk {

void connectControlEvents(GtkCore& core, Node& control);

}  // namespace gtkdesk
