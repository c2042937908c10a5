// Opening documents and web addresses in their associated programs.
#pragma once

#include <string>

namespace platform {

class Shell {
public:
    virtual ~Shell() = default;
    // Opens a file or web address with the desktop's default program; false when nothing opened it.
    virtual bool shellOpen(const std::string& target) = 0;

    // The start at sign-in (the hotkey works only while the program runs): on Windows the
    // user's Run entry named `name`, the one the installer makes. A desktop without one
    // offers none.
    // Whether the desktop can start the program at sign-in.
    virtual bool offersStartAtSignIn() { return false; }
    // Whether the entry `name` is there; false when it is not or cannot be read.
    virtual bool startsAtSignIn(const std::string& name) {
        (void)name;
        return false;
    }
    // Adds the entry for `executable`, or removes it; false when that failed.
    virtual bool setStartAtSignIn(const std::string& name, const std::string& executable, bool on) {
        (void)name, (void)executable, (void)on;
        return false;
    }
};

}  // namespace platform
