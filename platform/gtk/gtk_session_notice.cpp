#include "platform/gtk/gtk_session_notice.h"

#include <fcntl.h>
#include <glib.h>
#include <unistd.h>

#include <cstdlib>

namespace gtkdesk {

void tellOncePerSession(platform::Platform& p, const std::string& text, const std::string& productName) {
    p.debug.outputDebugString(text + "\n");
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime) {
        const std::string marker = std::string(runtime) + "/" + g_get_prgname() + "-roles-told";
        const int fd = open(marker.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) return;  // told already in this session
        close(fd);
    }
    p.messageBoxes.messageBox(platform::kNoWindow, text, productName, platform::MessageBoxType::ok);
}

}  // namespace gtkdesk
