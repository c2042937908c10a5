// A wide edit control's text as the program last read or changed it: the UTF-16 units, their
// map to UTF-8 bytes, and on demand the bytes with where each CR LF line starts. Platform-free,
// so the host's tests cover it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/win32_utf.h"

namespace win32desk {

struct EditText {
    std::u16string text;
    PositionMap map;
    // The text in UTF-8 and where each of its lines (ended by CR LF) starts, in bytes; made
    // when a line is first asked for.
    bool hasLines = false;
    std::string bytes;
    std::vector<int> lineStarts;

    EditText() = default;
    explicit EditText(std::u16string units);
    void makeLines();
    // The units [start, end) replaced by `inserted`, as the control's EM_REPLACESEL does, in
    // time for the bytes after the change only (a stop's Change in a long text must not
    // convert the whole text again). False, the text unchanged, where a surrogate pair would
    // be cut or joined: the caller reads the control again.
    bool replace(int start, int end, std::u16string_view inserted);
};

}  // namespace win32desk
