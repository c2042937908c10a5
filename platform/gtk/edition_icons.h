// Each edition's icons, embedded in its program at build time.
#pragma once

#include <vector>

#include "platform/gtk/linux_desktop.h"

namespace gtkdesk {

std::vector<IconData> vorlixIcons();
std::vector<IconData> quendraIcons();

}  // namespace gtkdesk
