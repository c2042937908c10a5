/*
 * Makes run folders with mkdtemp and leaves tracking and removal to the platform's file services.
 */
#include "platform/gtk/gtk_run_folders.h"

#include <stdlib.h>

#include "platform/file_ops.h"

namespace gtkdesk {

std::string makeRunFolder(const std::string& parent, const std::string& tag) {
    std::string folder = parent + "/" + platform::runFolderPrefix(tag) + "XXXXXX";
    // mkdtemp replaces the X's in the string itself, so `folder` holds the real name from here on.
    if (!::mkdtemp(folder.data())) return {};
    platform::trackRunFolder(folder);
    return folder;
}

void removeRunFolder(const std::string& folder) {
    platform::removeFolder(folder);
}

void removeAbandonedRunFolders(const std::string& parent, const std::string& tag) {
    platform::removeAbandonedRunFolders(parent, tag);
}

void removeCheckFiles() {
    platform::removeRunFolders();
}

}  // namespace gtkdesk
