// Allowed: the front end on the seam, the settings and the standard library.
#include <string>

#include "app/cspell_app.h"
#include "platform/cdialog.h"
