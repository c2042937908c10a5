// The console's folders of this run (platform/file_ops.h), for files that include Xlib,
// whose Status macro the file services' header cannot stand.
#pragma once

#include <string>

namespace gtkdesk {

// A new folder only this user may enter under `parent`, named for `tag` and this process,
// removed with its files should the program end abruptly; empty when it cannot be made.
std::string makeRunFolder(const std::string& parent, const std::string& tag);
// Removes the (emptied) folder; it is no longer this run's.
void removeRunFolder(const std::string& folder);
// Removes the folders named for `tag` that a run no longer running left under `parent`.
void removeAbandonedRunFolders(const std::string& parent, const std::string& tag);
// Removes the folders of this run's check in hand, with the text in them.
void removeCheckFiles();

}  // namespace gtkdesk
