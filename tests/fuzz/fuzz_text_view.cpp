// The walker's TextView over the simulated multi-line edit, driven by arbitrary operations
// (texts, wrap widths, selections, replacements, reads of every size): after each one the
// lines tile the text in order, a line holds no stored break and only line breaks lie
// between lines, wrapped lines keep to the width, and every read copies exactly the bytes
// the text holds there and never more than asked.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/sim/sim_text_edit.h"
#include "tests/fuzz/fuzz_support.h"
#include "tests/support/edit_text_view.h"

namespace {

using fuzz_support::fail;

bool isBreak(char c) {
    return c == '\r' || c == '\n';
}

// What lies between two lines: nothing (a wrap) or one line end.
bool isLineEnd(std::string_view gap) {
    // Two breaks such as "\n\n" are refused, because the empty line between them has to be
    // reported as a line of its own.
    return gap.empty() || gap == "\r\n" || gap == "\n" || gap == "\r";
}

// Walks the lines in order, with expectedStart holding the end of the previous line, so each gap
// between lines can be compared with the text. A width of 0 means no wrapping, and the width check
// is then skipped.
void checkLines(checker_dialog::TextView& view, const std::string& text, int width) {
    const int n = static_cast<int>(text.size());
    const int count = view.getLineCount();
    if (count < 1) fail("fewer than one line");
    if (view.lineIndex(count) != -1 || view.lineIndex(-5) != -1) fail("a line past the end has a position");
    // The spare bytes keep the buffer non-empty for an empty text and leave room for the marker
    // byte read after a short copy.
    std::vector<char> buffer(static_cast<std::size_t>(n) + 8);
    int expectedStart = 0;
    for (int line = 0; line < count; ++line) {
        const int start = view.lineIndex(line);
        if (start < expectedStart || start > n) fail("lines out of order");
        if (!isLineEnd(std::string_view(text).substr(static_cast<std::size_t>(expectedStart),
                                                     static_cast<std::size_t>(start - expectedStart))))
            fail("something other than a line end lies between two lines");
        const int length = view.getLine(line, buffer.data(), n + 8);
        if (length < 0 || start + length > n) fail("a line runs past the text");
        if (std::memcmp(buffer.data(), text.data() + start, static_cast<std::size_t>(length)) != 0)
            fail("a line's bytes are not the text's");
        if (std::find_if(buffer.begin(), buffer.begin() + length, isBreak) != buffer.begin() + length)
            fail("a line holds a stored break");
        const int end = start + length;
        // A wrap consumes no characters, so the next line starts exactly where this one ends.
        // After a stored break it starts one or two bytes later.
        const bool wrapped = line + 1 < count && view.lineIndex(line + 1) == end;
        // With width 10 and length 12, the bytes at offsets 10 and 11 of the line must both be
        // spaces.
        if (wrapped && width > 0 && length > width) {
            // Only blanks hang past the width.
            for (int i = start + width; i < end; ++i)
                if (text[static_cast<std::size_t>(i)] != ' ') fail("a wrapped line is wider than the width");
        }
        if (line + 1 < count && !wrapped && (end >= n || !isBreak(text[static_cast<std::size_t>(end)])))
            fail("a line ends where no break and no wrap is");
        // A short read copies exactly its capacity's worth and nothing after it.
        if (length > 0) {
            const int capacity = 1 + (length * 7919 + line) % length;
            // Refilling wipes the bytes of the full read above, so the byte just past the short
            // copy shows whether it was overwritten.
            std::fill(buffer.begin(), buffer.end(), '\x5a');
            const int got = view.getLine(line, buffer.data(), capacity);
            if (got != std::min(capacity, length)) fail("a short line read copied the wrong count");
            if (buffer[static_cast<std::size_t>(got)] != '\x5a') fail("a line read wrote past its count");
        }
        expectedStart = end;
    }
    // After the last line the text may have nothing left or one final line end, but no other
    // bytes.
    if (!isLineEnd(std::string_view(text).substr(static_cast<std::size_t>(expectedStart))) &&
        expectedStart != n)
        fail("the last line does not reach the end of the text");
}

// Draws its sizes and offsets from the same input as the operations, so every call also uses up
// bytes that later steps would get.
void checkReads(checker_dialog::TextView& view, const std::string& text, FuzzedDataProvider& in) {
    const int n = static_cast<int>(text.size());
    // The range covers no room at all, a cut text, an exact fit at n + 1 and room to spare.
    const int capacity = in.ConsumeIntegralInRange(0, n + 3);
    std::vector<char> buffer(static_cast<std::size_t>(capacity) + 4, '\x5a');
    const int got = view.getText(buffer.data(), capacity);
    if (capacity > 0) {
        // One byte is kept for the terminator: 5 bytes of text with capacity 3 give 2 bytes and a
        // NUL at index 2. Capacity 0 has no room even for that, so these checks start at 1.
        if (got != std::min(n, capacity - 1)) fail("getText copied the wrong count");
        if (std::memcmp(buffer.data(), text.data(), static_cast<std::size_t>(got)) != 0 ||
            buffer[got] != '\0')
            fail("getText's bytes or terminator are wrong");
        for (std::size_t i = static_cast<std::size_t>(capacity); i < buffer.size(); ++i)
            if (buffer[i] != '\x5a') fail("getText wrote past its capacity");
    }
    // Offsets below 0 and at or past the end are drawn on purpose; such a read must copy nothing.
    const int from = in.ConsumeIntegralInRange(-2, n + 2);
    const int want = in.ConsumeIntegralInRange(0, n + 2);
    std::vector<char> a(static_cast<std::size_t>(want) + 1, '\x5a');
    std::vector<char> b(static_cast<std::size_t>(want) + 1, '\x5a');
    const int own = view.getTextFrom(from, a.data(), want);
    // The qualified call bypasses virtual dispatch and runs the version in TextView itself, so
    // both routes are held to the same count and bytes.
    const int base = view.TextView::getTextFrom(from, b.data(), want);
    // With 10 bytes of text, asking for 5 from offset 7 gives 3, and asking from offset 10 gives
    // 0.
    const int expected = (from < 0 || from >= n) ? 0 : std::min(n - from, want);
    if (own != expected || base != expected) fail("getTextFrom copied the wrong count");
    // The bytes are compared only when some are expected, because from may lie outside the text
    // and must not be used as an offset then.
    if (expected > 0 && (std::memcmp(a.data(), text.data() + from, static_cast<std::size_t>(expected)) != 0 ||
                         std::memcmp(b.data(), text.data() + from, static_cast<std::size_t>(expected)) != 0))
        fail("getTextFrom's bytes are not the text's");
    // Unlike getText, this read adds no terminator, so the byte after the copy must still hold the
    // marker. The counts were checked above, which keeps both indexes inside the buffers.
    if (a[static_cast<std::size_t>(own)] != '\x5a' || b[static_cast<std::size_t>(base)] != '\x5a')
        fail("getTextFrom wrote past its count");
}

}  // namespace

// Applies each operation both to the edit and to a plain model made of a string, a wrap width and
// a selection, then compares the two. The model has to be updated in the same step as the edit, or
// the checks after the switch fail.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    sim::SimTextEdit edit;
    testing_support::EditTextView<sim::SimTextEdit> view{edit};
    std::string model;
    int width = 0;
    int selStart = 0;
    int selEnd = 0;
    for (int step = 0; step < 64 && in.remaining_bytes() > 0; ++step) {
        // Taken before the operation, so selection positions are drawn around the length of the
        // current text.
        const int n = static_cast<int>(model.size());
        switch (in.ConsumeIntegralInRange(0, 4)) {
            case 0:
                model = in.ConsumeRandomLengthString(600);
                edit.setText(model);
                // Setting a text is expected to drop the old selection and put the caret at the
                // start.
                selStart = selEnd = 0;
                break;
            case 1:
                width = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange(1, 40);
                edit.setWrapWidth(width);
                break;
            case 2: {
                int a = in.ConsumeIntegralInRange(-3, n + 3);
                int b = in.ConsumeBool() ? -1 : in.ConsumeIntegralInRange(-3, n + 3);
                // The view gets the raw numbers; the lines below work out separately what it
                // should make of them. A negative b means the end of the text, both ends are
                // clamped, and the order does not matter: with n = 10, (12, 3) selects 3 to 10 and
                // (-2, -1) selects 0 to 10.
                view.setSel(a, b);
                if (b < 0) b = n;
                a = std::clamp(a, 0, n);
                b = std::clamp(b, 0, n);
                selStart = std::min(a, b);
                selEnd = std::max(a, b);
                break;
            }
            case 3: {
                const std::string r = in.ConsumeRandomLengthString(80);
                view.replaceSel(r);
                // The old selection bounds are needed here, so they move only afterwards.
                // Replacing 2 to 4 of "abcdef" with "XYZ" gives "abXYZef" and an empty selection
                // at 5.
                model.replace(static_cast<std::size_t>(selStart), static_cast<std::size_t>(selEnd - selStart),
                              r);
                selStart = selEnd = selStart + static_cast<int>(r.size());
                break;
            }
            default:
                view.scrollCaret();
                // The range is tested first, so lineIndex is asked only about an existing line.
                // That line must start at or before the end of the selection.
                if (edit.firstVisibleLine() < 0 || edit.firstVisibleLine() >= view.getLineCount() ||
                    view.lineIndex(edit.firstVisibleLine()) > selEnd)
                    fail("the caret's line is not the first one shown");
                break;
        }
        // The text is compared first, because the line and read checks take their offsets and
        // expected bytes from the model.
        if (edit.text() != model) fail("the edit's text is not the model's");
        if (view.getSel() != std::make_pair(selStart, selEnd)) fail("the selection is not where it was put");
        checkLines(view, model, width);
        checkReads(view, model, in);
    }
    return 0;
}
