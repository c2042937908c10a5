// Allowed: a desktop's own tests reach into that desktop, and no further.
#include "platform/gtk/gtk_mnemonics.h"
#include "platform/win32/win32_file_ops.h"
