// A plain model of what a check must do, for comparing the walker against: every
// paragraph of the text checked whole by the same document checker, each stop at the
// misspelled word's place in the text as it stands then, each replacement written
// exactly there. Display lines play no part. Also a driver that makes the walker take
// the same decisions at its stops.
#pragma once

#include <aspell.h>

#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "checker_dialog/check_walker.h"
#include "checker_dialog/word_extent.h"
#include "platform/sim/sim_text_edit.h"
#include "tests/support/edit_text_view.h"

namespace checker_dialog_tests {

struct WalkStop {
    int start = 0;
    int end = 0;
    std::string word;         // the word as shown to the user
    std::string highlighted;  // what the view held at the highlight
    bool operator==(const WalkStop&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const WalkStop& s) {
    return os << "{" << s.word << " @" << s.start << ".." << s.end << " '" << s.highlighted << "'}";
}

struct WalkOutcome {
    std::vector<WalkStop> stops;
    std::string result;
    bool finished = false;
    bool operator==(const WalkOutcome&) const = default;
};

// What the user does at the k-th stop: the replacements typed there, in order (none:
// Skip).
using StopDecision = std::function<std::vector<std::string>(std::size_t stopIndex, std::string_view word)>;

inline bool isParagraphEnd(char c) {
    return c == '\r' || c == '\n' || c == '\0';
}

inline WalkOutcome referenceWalk(AspellDocumentChecker* checker, std::string text,
                                 const StopDecision& decide) {
    WalkOutcome out;
    std::size_t pos = 0;  // where the next paragraph begins in the original text
    long long shift = 0;  // what replacements so far added before it
    const std::string original = text;
    while (pos <= original.size()) {
        std::size_t end = pos;
        while (end < original.size() && !isParagraphEnd(original[end])) ++end;
        const std::string paragraph = original.substr(pos, end - pos);
        if (!paragraph.empty()) {
            aspell_document_checker_process(checker, paragraph.c_str(), -1);
            long long delta = 0;
            unsigned wordEnd = 0;
            for (;;) {
                const AspellToken t = aspell_document_checker_next_misspelling(checker);
                if (t.len == 0) break;
                // A word Aspell reports in part is a stop as the whole word, and the rest
                // of it is no stop of its own.
                if (t.offset < wordEnd) continue;
                const checker_dialog::WordExtent w =
                    checker_dialog::wholeWordAround(paragraph, {t.offset, t.len});
                wordEnd = w.offset + w.length;
                const std::string word = paragraph.substr(w.offset, w.length);
                const auto start =
                    static_cast<std::size_t>(static_cast<long long>(pos) + shift + delta + w.offset);
                out.stops.push_back({static_cast<int>(start), static_cast<int>(start + w.length), word,
                                     text.substr(start, w.length)});
                std::size_t selected = w.length;
                for (const std::string& r : decide(out.stops.size() - 1, word)) {
                    text.replace(start, selected, r);
                    delta += static_cast<long long>(r.size()) - static_cast<long long>(selected);
                    selected = r.size();
                }
            }
            shift += delta;
        }
        if (end >= original.size()) break;
        pos =
            end + ((original[end] == '\r' && end + 1 < original.size() && original[end + 1] == '\n') ? 2 : 1);
    }
    out.result = text;
    out.finished = true;
    return out;
}

// Records every stop as the user sees it and answers it at once with the decision.
class DecidingOwner final : public checker_dialog::CheckWalkerOwner {
public:
    DecidingOwner(sim::SimTextEdit& edit, StopDecision decide) : m_edit(edit), m_decide(std::move(decide)) {}
    void showMisspelling(std::string_view word) override {
        const auto [s, e] = m_edit.getSel();
        stops.push_back({s, e, std::string(word),
                         m_edit.text().substr(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s))});
        pending = true;
    }
    void endWalk() override { ++ends; }

    std::vector<WalkStop> stops;
    int ends = 0;
    bool pending = false;
    sim::SimTextEdit& m_edit;
    StopDecision m_decide;
};

// Runs the walker over `text` in an edit wrapping at `wrapWidth`, answering each stop
// with `decide`; `maxStops` guards against a walk that never ends.
inline WalkOutcome walkerWalk(checker_dialog::SpellerContext& context, const std::string& text, int wrapWidth,
                              const StopDecision& decide, std::size_t maxStops = 100000) {
    sim::SimTextEdit edit;
    edit.setWrapWidth(wrapWidth);
    edit.setText(text);
    testing_support::EditTextView<sim::SimTextEdit> view{edit};
    DecidingOwner owner{edit, decide};
    checker_dialog::CheckWalker walker{view, context, owner};
    walker.startWalk();
    while (owner.pending && !walker.finished() && owner.stops.size() <= maxStops) {
        owner.pending = false;
        const WalkStop& stop = owner.stops.back();
        for (const std::string& r : decide(owner.stops.size() - 1, stop.word)) walker.replaceSelection(r);
        walker.nextMisspelling();
    }
    WalkOutcome out;
    out.stops = std::move(owner.stops);
    out.finished = walker.finished() && owner.ends == 1;
    // The result holds the view's whole text, NUL bytes included.
    out.result = walker.result() ? std::string(walker.result(), edit.text().size()) : std::string("<none>");
    return out;
}

}  // namespace checker_dialog_tests
