// The check walker against raw Aspell on the same lines, in one run:
//   1. a 1 MB correct English text: the walker's time over the document checker's own;
//   2. the same text ten times over: how the walker's time grows;
//   3. 1,000 and 10,000 misspellings skipped one by one: time per stop stays constant.
// Each figure is the best of several interleaved rounds. Usage: walker_bench [rounds]
#include <aspell.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "checker_dialog/check_walker.h"
#include "checker_dialog/edit_text_view.h"
#include "checker_dialog/speller_context.h"
#include "platform/sim/sim_text_edit.h"

namespace {

using checker_dialog::CheckWalker;
using Clock = std::chrono::steady_clock;

const char* const kWords[] = {
    "the",     "of",       "and",     "to",       "in",       "is",        "was",      "that",    "for",
    "it",      "with",     "as",      "his",      "on",       "be",        "at",       "by",      "had",
    "they",    "from",     "this",    "which",    "or",       "we",        "an",       "were",    "all",
    "there",   "would",    "their",   "when",     "who",      "will",      "more",     "no",      "if",
    "out",     "so",       "said",    "what",     "up",       "its",       "about",    "into",    "than",
    "them",    "can",      "only",    "other",    "new",      "some",      "could",    "time",    "these",
    "two",     "may",      "then",    "do",       "first",    "any",       "my",       "now",     "such",
    "like",    "our",      "over",    "man",      "me",       "even",      "most",     "made",    "after",
    "also",    "did",      "many",    "before",   "must",     "through",   "back",     "years",   "where",
    "much",    "your",     "way",     "well",     "down",     "should",    "because",  "each",    "just",
    "those",   "people",   "how",     "too",      "little",   "state",     "good",     "very",    "make",
    "world",   "still",    "own",     "see",      "men",      "work",      "long",     "get",     "here",
    "between", "both",     "life",    "being",    "under",    "never",     "day",      "same",    "another",
    "know",    "while",    "last",    "might",    "us",       "great",     "old",      "year",    "off",
    "come",    "since",    "against", "go",       "came",     "right",     "used",     "take",    "three",
    "morning", "river",    "garden",  "window",   "letter",   "question",  "country",  "village", "kitchen",
    "quietly", "remember", "evening", "mountain", "children", "beautiful", "together", "answer",  "journey"};

// Deterministic sentences of dictionary words, in CR LF lines of about 70 bytes.
std::string correctText(std::size_t bytes, unsigned seed) {
    std::string text;
    std::string line;
    unsigned state = seed;
    bool startOfSentence = true;
    const std::size_t count = sizeof kWords / sizeof kWords[0];
    while (text.size() < bytes) {
        state = state * 1103515245u + 12345u;
        std::string w = kWords[(state >> 8) % count];
        if (startOfSentence) w[0] = static_cast<char>(w[0] - 'a' + 'A');
        startOfSentence = ((state >> 20) % 9) == 0;
        if (!line.empty()) line += ' ';
        line += w;
        if (startOfSentence) line += '.';
        if (line.size() >= 66) {
            text += line;
            text += "\r\n";
            line.clear();
        }
    }
    return text + line;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (true) {
        const std::size_t end = text.find("\r\n", pos);
        lines.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) break;
        pos = end + 2;
    }
    return lines;
}

class CountingOwner : public checker_dialog::CheckWalkerOwner {
public:
    void showMisspelling(std::string_view) override { ++stops; }
    void endWalk() override {}
    long stops = 0;
};

double millisecondsOf(const std::function<void()>& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Raw Aspell: the document checker fed every line, each misspelling taken.
long rawAspell(AspellDocumentChecker* checker, const std::vector<std::string>& lines) {
    long found = 0;
    for (const auto& line : lines) {
        aspell_document_checker_process(checker, line.c_str(), -1);
        while (aspell_document_checker_next_misspelling(checker).len != 0) ++found;
    }
    return found;
}

// The walker over a window-free edit holding the text, every stop skipped.
long walk(checker_dialog::SpellerContext& context, sim::SimTextEdit& edit) {
    checker_dialog::EditTextView<sim::SimTextEdit> view(edit);
    CountingOwner owner;
    CheckWalker walker(view, context, owner);
    walker.startWalk();
    while (!walker.finished()) walker.nextMisspelling();
    return owner.stops;
}

struct Timing {
    double ms = 1e300;  // per repetition
    long found = 0;
};

// The best of `runs` measurements, each over `repeat` back-to-back repetitions so that
// short walks are timed over a span the clock and the machine's noise cannot swamp.
Timing best(int runs, const std::function<long()>& work, int repeat = 1) {
    Timing t;
    for (int i = 0; i < runs; ++i) {
        long found = 0;
        const double ms = millisecondsOf([&] {
            for (int r = 0; r < repeat; ++r) found = work();
        });
        t.ms = std::min(t.ms, ms / repeat);
        t.found = found;
    }
    return t;
}

bool report(const char* what, double value, double limit) {
    const bool ok = value <= limit;
    std::printf("  %-44s %7.3f  (limit %.2f) %s\n", what, value, limit, ok ? "ok" : "OVER");
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    // The benchmark never adds words, but keeps Aspell's per-user files out of reach anyway.
    std::string home = (std::filesystem::temp_directory_path() / "walker-bench-XXXXXX").string();
    if (!mkdtemp(home.data())) return 2;
    setenv("HOME", home.c_str(), 1);

    checker_dialog::SpellerContext context(
        "", [](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
    if (!context.setUp()) return 2;

    const std::string text = correctText(1u << 20, 7);
    const auto lines = linesOf(text);
    sim::SimTextEdit edit;
    edit.setText(text);
    std::string tenfold;
    for (int i = 0; i < 10; ++i) tenfold += text + "\r\n";
    const auto tenfoldLines = linesOf(tenfold);
    sim::SimTextEdit bigEdit;
    bigEdit.setText(tenfold);

    const int counts[2] = {1000, 10000};
    sim::SimTextEdit misspelt[2];
    std::vector<std::string> misspeltLines[2];
    for (int k = 0; k < 2; ++k) {
        std::string t;
        for (int i = 0; i < counts[k]; ++i) t += "Then the cat sat on teh mat by the old garden wall.\r\n";
        misspelt[k].setText(t);
        misspeltLines[k] = linesOf(t);
    }

    // Every figure is measured once per round and the rounds interleaved, so that the
    // machine's drift hits all of them alike; the best round counts.
    Timing raw, walked, rawBig, walkedBig, skip[2], rawSkip[2];
    auto keep = [](Timing& into, const Timing& t) {
        into.ms = std::min(into.ms, t.ms);
        into.found = t.found;
    };
    for (int round = 0; round < runs; ++round) {
        keep(raw, best(1, [&] { return rawAspell(context.checker(), lines); }));
        keep(walked, best(1, [&] { return walk(context, edit); }));
        keep(rawBig, best(1, [&] { return rawAspell(context.checker(), tenfoldLines); }));
        keep(walkedBig, best(1, [&] { return walk(context, bigEdit); }));
        for (int k = 0; k < 2; ++k) {
            // Each measurement covers 100,000 stops.
            const int repeat = 100000 / counts[k];
            keep(skip[k], best(
                              1, [&] { return walk(context, misspelt[k]); }, repeat));
            keep(rawSkip[k], best(
                                 1, [&] { return rawAspell(context.checker(), misspeltLines[k]); }, repeat));
        }
    }

    std::printf("walker_bench: best of %d interleaved rounds\n", runs);
    std::printf("1 MB correct English: %zu bytes, %zu lines\n", text.size(), lines.size());
    std::printf("  raw Aspell document checker   %9.1f ms  (%ld misspellings)\n", raw.ms, raw.found);
    std::printf("  check walker                  %9.1f ms  (%ld stops)\n", walked.ms, walked.found);
    bool ok = raw.found == 0 && walked.found == 0 && walkedBig.found == 0;
    ok &= report("walker / raw Aspell", walked.ms / raw.ms, 1.10);

    std::printf("10 MB (the text ten times): %zu bytes\n", tenfold.size());
    std::printf("  raw Aspell document checker   %9.1f ms  (%.2f x its 1 MB time)\n", rawBig.ms,
                rawBig.ms / raw.ms);
    std::printf("  check walker                  %9.1f ms\n", walkedBig.ms);
    ok &= report("walker, 10 x text: time ratio", walkedBig.ms / walked.ms, 10.5);

    std::printf("misspellings skipped one by one (one per line, \"teh\"):\n");
    for (int k = 0; k < 2; ++k) {
        std::printf("  %6d stops: walker %8.2f ms (%.2f us per stop), raw Aspell %8.2f ms\n", counts[k],
                    skip[k].ms, 1000.0 * skip[k].ms / counts[k], rawSkip[k].ms);
        ok &= skip[k].found == counts[k];
    }
    std::printf("  raw Aspell, 10,000 / 1,000 lines: time ratio %.3f\n", rawSkip[1].ms / rawSkip[0].ms);
    ok &= report("walker, 10,000 / 1,000 stops: time ratio", skip[1].ms / skip[0].ms, 10.5);

    context.tearDown();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    std::printf("%s\n", ok ? "all within limits" : "SOME FIGURE IS OVER ITS LIMIT");
    return ok ? 0 : 1;
}
