// What tells the two deliverables apart, compiled in.
#pragma once

#include <string>

namespace app {

struct Edition {
    std::string productName;  // "Vorlix" or "Quendra"
    std::string version;      // begins with a blank: " 4.1"
    bool freeEdition = false;
    // The full edition's product page, opened by the free edition's buy button.
    std::string productPageUrl;
    // The program's own name as the About item and box show it.
    std::string productTitle() const { return productName + version; }
};

}  // namespace app
