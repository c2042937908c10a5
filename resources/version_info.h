// Version information both deliverables carry.
#pragma once

namespace resources {

inline constexpr int kFileVersion[4] = {1, 0, 0, 1};
inline constexpr int kProductVersion[4] = {3, 0, 0, 1};
inline constexpr const char* kComments = "Universal Spell-checker - Requires Aspell";
inline constexpr const char* kFileDescription = "Universal Spell-checker - Requires Aspell";
inline constexpr const char* kProductVersionString = "4.1";
inline constexpr const char* kFileVersionString = "";
inline constexpr const char* kCompanyName = "The Vorlix Project";
// The product page: the About box's address line and the free edition's "buy" button.
inline constexpr const char* kProductPage = "https://vorlix.example.com/";
inline constexpr const char* kLegalCopyright = "Copyright (C) 2026 The Vorlix Project";

}  // namespace resources
