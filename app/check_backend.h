// The checker seam: each deliverable has exactly one implementation.
#pragma once

#include <memory>

namespace app {

class CheckBackend {
public:
    virtual ~CheckBackend() = default;
    // Checks a NUL-terminated text the caller owns and reads only during the call.
    // A new corrected text for the caller to paste and free, or null when nothing
    // is to be pasted (cancelled, or the checker failed and said so).
    virtual std::unique_ptr<char[]> checkText(const char* text) = 0;
};

}  // namespace app
