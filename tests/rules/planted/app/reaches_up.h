// A start-up file that reaches up into the main window's folder.
#include "frontend/cmain_dlg.h"
