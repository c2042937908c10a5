#include "platform/wayland/wl_compositor_loss.h"

#include <glib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "platform/file_ops.h"

namespace wldesk {

namespace {

std::string g_program = "spell";
std::string g_trigger;

// GDK's words for a connection that is gone (gdkeventsource.c); any other message of its
// own goes on to GLib's handler.
bool saysConnectionLost(const char* message) {
    static const char* const kLost[] = {"Lost connection to Wayland compositor",
                                        "Error reading events from display", "Error flushing display",
                                        "dispatching to Wayland display"};
    if (!message) return false;
    for (const char* lost : kLost)
        if (std::strstr(message, lost)) return true;
    return false;
}

// GTK logs structured: a writer sees GDK's messages before its _exit or abort.
GLogWriterOutput onLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
    const char* domain = nullptr;
    const char* message = nullptr;
    for (gsize i = 0; i < count; ++i) {
        if (std::strcmp(fields[i].key, "GLIB_DOMAIN") == 0)
            domain = static_cast<const char*>(fields[i].value);
        if (std::strcmp(fields[i].key, "MESSAGE") == 0) message = static_cast<const char*>(fields[i].value);
    }
    if (domain && std::strcmp(domain, "Gdk") == 0 && saysConnectionLost(message)) compositorGone();
    return g_log_writer_default(level, fields, count, data);
}

}  // namespace

void endWithCompositor(const std::string& programName, const std::string& triggerPath) {
    g_program = programName;
    g_trigger = triggerPath;
    static bool writing = false;
    if (!writing) g_log_set_writer_func(onLog, nullptr, nullptr);
    writing = true;
}

void compositorGone() {
    if (!g_trigger.empty()) unlink(g_trigger.c_str());
    std::fprintf(
        stderr,
        "%s: the Wayland compositor went away (the session ended or the compositor stopped), so %s "
        "ends. Nothing was pasted; the text in the checked window is as it was. Start %s again in the "
        "new session.\n",
        g_program.c_str(), g_program.c_str(), g_program.c_str());
    std::fflush(stderr);
    // _exit skips the atexit that removes a check's files (the free edition's text, the
    // terminal's status): they go here, or the text would stay on disk until a next start.
    platform::removeRunFolders();
    // Nothing of the window system can be used any more: no destructors that would call it.
    _exit(1);
}

}  // namespace wldesk
