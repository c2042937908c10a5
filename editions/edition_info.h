// The compiled-in facts of each deliverable.
#pragma once

#include "app/edition.h"
#include "resources/product_info.h"
#include "resources/version.h"

namespace editions {

inline app::Edition vorlixEdition() {
    return {"Vorlix", " " SPELL_VORLIX_VERSION, false, resources::kProductPage};
}
inline app::Edition quendraEdition() {
    return {"Quendra", " " SPELL_QUENDRA_VERSION, true, resources::kProductPage};
}

}  // namespace editions
