/*
 * Reads from an offset by fetching the text's head and copying out its end.
 */
#include "checker_dialog/text_view.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace checker_dialog {

int TextView::getTextFrom(int start, char* buffer, int capacity) {
    if (start < 0 || capacity <= 0) return 0;
    // The extra byte is for getText's NUL: start 10 and capacity 5 ask for 16. The sum is long
    // long because it can pass INT_MAX.
    const long long wanted = static_cast<long long>(start) + capacity + 1;
    const int size = static_cast<int>(std::min<long long>(wanted, INT_MAX));
    std::vector<char> head(static_cast<std::size_t>(size));
    const int count = std::clamp(getText(head.data(), size), 0, size - 1);
    if (count <= start) return 0;
    const int n = std::min(count - start, capacity);
    std::memcpy(buffer, head.data() + start, static_cast<std::size_t>(n));
    return n;
}

}  // namespace checker_dialog
