// A backend file that calls the logic instead of posting a message to it.
#include "frontend/cmain_dlg.h"
