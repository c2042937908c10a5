// The check walker over a window-free edit with the real speller, and an owner that
// records every stop as the user would see it: the word and what is highlighted.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "checker_dialog/check_walker.h"
#include "checker_dialog/speller_context.h"
#include "platform/sim/sim_text_edit.h"
#include "tests/checker_dialog/host_speller_options.h"
#include "tests/checker_dialog/scoped_home.h"
#include "tests/support/edit_text_view.h"

namespace checker_dialog_tests {

// Wires a CheckWalker to a simulated edit, a real speller and an owner that takes notes, so a test
// can load text, walk it and compare the outcome. Each misspelling the walker reports becomes a
// Stop, made from the reported word and the edit's selection at that moment. SetUp must succeed
// before a walk starts, because the walker works with the context's speller.
struct Stop {
    std::string word;
    int start = 0;
    int end = 0;
    std::string highlighted;
    bool operator==(const Stop&) const = default;
};

// GoogleTest prints stops with this when a comparison fails.
inline std::ostream& operator<<(std::ostream& os, const Stop& s) {
    return os << "{" << s.word << " @" << s.start << ".." << s.end << " '" << s.highlighted << "'}";
}

class RecordingOwner : public checker_dialog::CheckWalkerOwner {
public:
    explicit RecordingOwner(sim::SimTextEdit& edit) : m_edit(edit) {}
    void showMisspelling(std::string_view word) override {
        // The selection is read during the call, so the walker has to highlight the word before it
        // reports it.
        const auto [s, e] = m_edit.getSel();
        stops.push_back({std::string(word), s, e, m_edit.text().substr(s, e - s)});
    }
    void endWalk() override { ++ends; }

    std::vector<Stop> stops;
    int ends = 0;

private:
    sim::SimTextEdit& m_edit;
};

class WalkerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(context.setUp()) << (errors.empty() ? "" : errors.front()); }

    void load(const std::string& text, int wrapWidth = 0) {
        edit.setWrapWidth(wrapWidth);
        edit.setText(text);
    }
    // Starts and skips every stop, as a user pressing Skip until the end.
    void skipToEnd() {
        // startWalk already goes to the first stop; in a text without misspellings the walk is
        // finished at once and the loop does not run.
        walker.startWalk();
        while (!walker.finished()) walker.nextMisspelling();
    }
    std::vector<std::string> wordsMet() const {
        std::vector<std::string> words;
        for (const auto& s : owner.stops) words.push_back(s.word);
        return words;
    }
    // A null result is shown as a marker, because a string must not be built from a null pointer.
    std::string result() const { return walker.result() ? walker.result() : "<none>"; }

    // The order of these members matters: HOME is replaced before the speller exists, and the
    // walker comes last because it refers to the view, context and owner above it.
    ScopedHome home;
    std::vector<std::string> errors;
    checker_dialog::SpellerContext context{"", checker_dialog_tests::hostSpellerOptions(),
                                           [this](const std::string& m) { errors.push_back(m); }};
    sim::SimTextEdit edit;
    testing_support::EditTextView<sim::SimTextEdit> view{edit};
    RecordingOwner owner{edit};
    checker_dialog::CheckWalker walker{view, context, owner};
};

}  // namespace checker_dialog_tests
