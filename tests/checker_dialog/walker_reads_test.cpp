// What the walker asks of its view when nothing is replaced: each line once, in order, as
// EM_GETLINE is asked (the capacity in the buffer's first word), up to the line numbered
// with the count, which yields nothing.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/checker_dialog/walker_fixture.h"

namespace checker_dialog_tests {
namespace {

// Stands between the walker and the fixture's view. Calls go through unchanged, but getLine first
// notes what it was asked, so a test can compare the whole list of reads once the walk is over.
class RecordingView final : public checker_dialog::TextView {
public:
    explicit RecordingView(checker_dialog::TextView& inner) : m_inner(inner) {}

    struct Read {
        int line;
        int capacity;
        int capacityWord;  // what the buffer's first two bytes held when asked
        bool operator==(const Read&) const = default;
    };
    std::vector<Read> reads;

    int getLineCount() override { return m_inner.getLineCount(); }
    int lineIndex(int line) override { return m_inner.lineIndex(line); }
    int getLine(int line, char* buffer, int capacity) override {
        // Taken before the call is passed on, because the inner view writes its line into this
        // same buffer. The low byte comes first, so bytes 0x00 0x04 read as 1024; the buffer must
        // hold at least two bytes.
        const auto* b = reinterpret_cast<const unsigned char*>(buffer);
        reads.push_back({line, capacity, b[0] | (b[1] << 8)});
        return m_inner.getLine(line, buffer, capacity);
    }
    std::pair<int, int> getSel() override { return m_inner.getSel(); }
    void setSel(int start, int end) override { m_inner.setSel(start, end); }
    void replaceSel(std::string_view text) override { m_inner.replaceSel(text); }
    void scrollCaret() override { m_inner.scrollCaret(); }
    int getText(char* buffer, int capacity) override { return m_inner.getText(buffer, capacity); }
    int getTextFrom(int start, char* buffer, int capacity) override {
        return m_inner.getTextFrom(start, buffer, capacity);
    }

private:
    checker_dialog::TextView& m_inner;
};

class WalkerReads : public WalkerTest {
protected:
    // Members are built in the order declared, so this must stay above the walker that is built on
    // it.
    RecordingView recording{view};
    checker_dialog::CheckWalker recorded{recording, context, owner};

    std::vector<int> linesRead() const {
        std::vector<int> lines;
        for (const auto& r : recording.reads) lines.push_back(r.line);
        return lines;
    }
    // Moves on from each stop without replacing anything. When startWalk already finishes the
    // walk, the loop body never runs.
    void skipAll() {
        recorded.startWalk();
        while (!recorded.finished()) recorded.nextMisspelling();
    }
};

TEST_F(WalkerReads, EachLineOnceInOrderThenTheLineAtTheCount) {
    load("teh\r\n\r\nwrod cat\r\nend");
    ASSERT_EQ(edit.lineCount(), 4);
    skipAll();
    EXPECT_EQ(linesRead(), (std::vector<int>{0, 1, 2, 3, 4}));
    for (const auto& r : recording.reads) {
        EXPECT_EQ(r.capacity, checker_dialog::CheckWalker::kLineCapacity);
        EXPECT_EQ(r.capacityWord, checker_dialog::CheckWalker::kLineCapacity) << "line " << r.line;
    }
    EXPECT_EQ(wordsMet(), (std::vector<std::string>{"teh", "wrod"}));
}

TEST_F(WalkerReads, WrappedLinesAreReadOnceEachInOrderWhenNothingChanges) {
    load("the cat wrod tset and teh end of it", 10);
    // The text is 35 characters with no line end, too long for three lines of 10, so this proves
    // that it wrapped.
    ASSERT_GT(edit.lineCount(), 3);
    skipAll();
    std::vector<int> expected;
    // The bound is inclusive because the line at the count is asked for too.
    for (int line = 0; line <= edit.lineCount(); ++line) expected.push_back(line);
    EXPECT_EQ(linesRead(), expected);
    EXPECT_EQ(wordsMet(), (std::vector<std::string>{"wrod", "tset", "teh"}));
}

}  // namespace
}  // namespace checker_dialog_tests
