// The compiled-in facts of each deliverable.
#pragma once

#include "app/edition.h"
#include "resources/version_info.h"

namespace editions {

inline app::Edition vorlixEdition() {
    return {"Vorlix", " 4.1", false, resources::kProductPage};
}
inline app::Edition quendraEdition() {
    return {"Quendra", " 4.2", true, resources::kProductPage};
}

}  // namespace editions
