// What GNOME's custom keybindings store: an accelerator string ("<Super>z") and the
// list of binding paths, edited so that the user's own bindings stay as they were.
#pragma once

#include <string>
#include <vector>

namespace wldesk {

// The accelerator for modifiers (platform::mod bits) + virtual key; empty when the key
// has no keysym name.
std::string gnomeAccelerator(unsigned modifiers, int virtualKey);
// `paths` with `path` added at the end, unless it is there already.
std::vector<std::string> withBindingPath(std::vector<std::string> paths, const std::string& path);
// `paths` without `path`, the others in their order.
std::vector<std::string> withoutBindingPath(std::vector<std::string> paths, const std::string& path);
// Whether two accelerators name the same combination ("<Super>z" and "<Super>Z" do).
bool sameAccelerator(const std::string& a, const std::string& b);

}  // namespace wldesk
