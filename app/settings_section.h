// The settings file's one section, the same in both editions.
#pragma once

namespace app {

inline constexpr const char* kSettingsSection = "Quendra";

}  // namespace app
