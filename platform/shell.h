// Opening documents and web addresses in their associated programs.
#pragma once

#include <string>

namespace platform {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a file or web address with the desktop's default program; false when nothing opened it.
    virtual bool shellOpen(const std::string& target) = 0;
};

}  // namespace platform
