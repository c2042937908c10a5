// The free edition's trace lines: the platform's formatting, byte for byte.
#include "platform/trace_format.h"

#include <gtest/gtest.h>

#include "editions/trace_line.h"

namespace {

// Compares formatted trace text byte for byte, then checks what the trace writer passes on.
// Recorder takes the place of the debug output and copies the bytes of each call into its own
// entry, so both the number of calls and their contents are compared.
struct Recorder : platform::DebugOutput {
    std::vector<std::string> lines;
    void outputDebugString(std::string_view bytes) override { lines.emplace_back(bytes); }
};

TEST(TraceFormat, PlaceholdersAsTheRuntimeFormatsThem) {
    // The same number feeds %i and %c: 17 prints as digits and then as the raw byte 0x11.
    EXPECT_EQ(platform::formatLikeWvsprintf("Sending key %i (char %c)", {17, 17}),
              "Sending key 17 (char \x11)");
    EXPECT_EQ(platform::formatLikeWvsprintf("Sending key %i (char %c)", {67, 67}), "Sending key 67 (char C)");
    EXPECT_EQ(platform::formatLikeWvsprintf("Release %i, current state %i\n", {91, -128}),
              "Release 91, current state -128\n");
    EXPECT_EQ(platform::formatLikeWvsprintf("100%% %d", {5}), "100% 5");
}

TEST(TraceFormat, NeverMoreThanTheBufferHolds) {
    const std::string longFormat(3000, 'x');
    // The 3000 characters are cut to one less than the limit.
    EXPECT_EQ(platform::formatLikeWvsprintf(longFormat.c_str(), {}).size(), platform::kWvsprintfLimit - 1);
}

TEST(TraceLine, AddsNoLineEnd) {
    Recorder out;
    editions::DebugTraceWriter writer(out);
    writer.traceLine("Hotkey push detected");
    writer.traceLine("Calling spellCheckClipboard\n");
    EXPECT_EQ(out.lines, (std::vector<std::string>{"Hotkey push detected", "Calling spellCheckClipboard\n"}));
}

}  // namespace
