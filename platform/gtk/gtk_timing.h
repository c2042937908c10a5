// Timestamps of the backend's steps for the benchmarks: written only when VORLIX_TIMING
// names a file, one "<microseconds since the epoch> <step>" line each.
#pragma once

namespace gtkdesk {

void timingMark(const char* step);

}  // namespace gtkdesk
