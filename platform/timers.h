// Window timers and the tick count.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace platform {

class Timers {
public:
    virtual ~Timers() = default;
    // Starts or restarts timer `id`; WM_TIMER reaches the window every `ms`. False on failure.
    virtual bool setTimer(WindowHandle window, unsigned id, unsigned ms) = 0;
    // Stops timer `id`; false when it was not running.
    virtual bool killTimer(WindowHandle window, unsigned id) = 0;
    // Milliseconds since some fixed start; never fails.
    virtual std::uint64_t tickCount() = 0;
};

}  // namespace platform
