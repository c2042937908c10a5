// The check walker against raw Aspell on the same lines, in one run:
//   1. a 1 MB correct English text: the walker's time over the document checker's own;
//   2. the same text ten times over: how the walker's time grows;
//   3. 1,000 and 10,000 misspellings skipped one by one: time per stop stays constant.
// Figures come from several interleaved rounds. Usage: walker_bench [rounds]
#include <aspell.h>
#include <stdlib.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "checker_dialog/check_walker.h"
#include "checker_dialog/speller_context.h"
#include "platform/sim/sim_text_edit.h"
#include "tests/support/edit_text_view.h"

namespace {

using checker_dialog::CheckWalker;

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

// The thread's own CPU time, so that other programs taking the machine do not count.
double threadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double millisecondsOf(const std::function<void()>& work) {
    const double start = threadMilliseconds();
    work();
    return threadMilliseconds() - start;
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
    testing_support::EditTextView<sim::SimTextEdit> view(edit);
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
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;

    // The benchmark never adds words, but keeps Aspell's per-user files out of reach anyway.
    std::string home = (std::filesystem::temp_directory_path() / "walker-bench-XXXXXX").string();
    if (!mkdtemp(home.data())) return 2;
    setenv("HOME", home.c_str(), 1);

    // Debian's Aspell, as the Linux desktop configures it.
    checker_dialog::SpellerContext context(
        "",
        {.encoding = "utf-8", .prefixOnlyWithData = true, .library = checker_dialog::linkedAspellLibrary()},
        [](const std::string& m) { std::fprintf(stderr, "%s\n", m.c_str()); });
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

    // Every figure is measured once per round, the rounds interleaved and the order of
    // each pair alternated. A ratio is taken within each round, between measurements made
    // moments apart, and the median of the rounds' ratios is reported: a burst of load
    // from other programs then moves single rounds, not the figure.
    struct Sample {
        std::vector<double> ms;
        long found = 0;
        void add(const Timing& t) {
            ms.push_back(t.ms);
            found = t.found;
        }
        double best() const { return *std::min_element(ms.begin(), ms.end()); }
    };
    Sample raw, walked, rawBig, walkedBig, skip[2], rawSkip[2];
    for (int round = 0; round < runs; ++round) {
        const bool rawFirst = round % 2 == 0;
        auto pair = [&](Sample& a, const std::function<long()>& fa, Sample& b,
                        const std::function<long()>& fb, int repeat) {
            if (rawFirst) a.add(best(1, fa, repeat));
            b.add(best(1, fb, repeat));
            if (!rawFirst) a.add(best(1, fa, repeat));
        };
        pair(
            raw, [&] { return rawAspell(context.checker(), lines); }, walked,
            [&] { return walk(context, edit); }, 1);
        pair(
            rawBig, [&] { return rawAspell(context.checker(), tenfoldLines); }, walkedBig,
            [&] { return walk(context, bigEdit); }, 1);
        for (int k = 0; k < 2; ++k) {
            // Each measurement covers 100,000 stops.
            const int repeat = 100000 / counts[k];
            pair(
                rawSkip[k], [&] { return rawAspell(context.checker(), misspeltLines[k]); }, skip[k],
                [&] { return walk(context, misspelt[k]); }, repeat);
        }
    }
    auto medianRatio = [](const Sample& num, const Sample& den) {
        std::vector<double> r;
        for (std::size_t i = 0; i < num.ms.size(); ++i) r.push_back(num.ms[i] / den.ms[i]);
        std::sort(r.begin(), r.end());
        return r[r.size() / 2];
    };

    std::printf("walker_bench: thread CPU time over %d interleaved rounds; times are the best round,\n",
                runs);
    std::printf("ratios the median of the rounds' own ratios\n");
    std::printf("1 MB correct English: %zu bytes, %zu lines\n", text.size(), lines.size());
    std::printf("  raw Aspell document checker   %9.1f ms  (%ld misspellings)\n", raw.best(), raw.found);
    std::printf("  check walker                  %9.1f ms  (%ld stops)\n", walked.best(), walked.found);
    bool ok = raw.found == 0 && walked.found == 0 && walkedBig.found == 0;
    ok &= report("walker / raw Aspell", medianRatio(walked, raw), 1.10);

    std::printf("10 MB (the text ten times): %zu bytes\n", tenfold.size());
    std::printf("  raw Aspell document checker   %9.1f ms  (%.2f x its 1 MB time)\n", rawBig.best(),
                medianRatio(rawBig, raw));
    std::printf("  check walker                  %9.1f ms\n", walkedBig.best());
    ok &= report("walker, 10 x text: time ratio", medianRatio(walkedBig, walked), 10.5);

    std::printf("misspellings skipped one by one (one per line, \"teh\"):\n");
    for (int k = 0; k < 2; ++k) {
        std::printf("  %6d stops: walker %8.2f ms (%.2f us per stop), raw Aspell %8.2f ms\n", counts[k],
                    skip[k].best(), 1000.0 * skip[k].best() / counts[k], rawSkip[k].best());
        ok &= skip[k].found == counts[k];
    }
    std::printf("  raw Aspell, 10,000 / 1,000 lines: time ratio %.3f\n", medianRatio(rawSkip[1], rawSkip[0]));
    ok &= report("walker, 10,000 / 1,000 stops: time ratio", medianRatio(skip[1], skip[0]), 10.5);

    context.tearDown();
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    std::printf("%s\n", ok ? "all within limits" : "SOME FIGURE IS OVER ITS LIMIT");
    return ok ? 0 : 1;
}
