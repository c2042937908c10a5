// The compiled-in facts of each deliverable.
#pragma once

#include "app/edition.h"

namespace editions {

inline app::Edition vorlixEdition() {
    return {"Vorlix", " 4.1", false, "https://vorlix.example.com/"};
}
inline app::Edition quendraEdition() {
    return {"Quendra", " 4.2", true, "https://vorlix.example.com/"};
}

}  // namespace editions
