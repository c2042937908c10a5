// The check walker over arbitrary bytes with the real Aspell: NULs, bytes that are not
// UTF-8, long lines around the buffer's 4096 bytes, any wrap width, replacements of any
// bytes at the stops. Every stop highlights its word, the stops move forward, the result
// is the text with each replacement written exactly at its stop, and wherever the text is
// one the plain model can judge (valid UTF-8, no run of 4096 bytes without a blank), the
// walker meets exactly the model's stops.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "checker_dialog/speller_context.h"
#include "tests/checker_dialog/host_speller_options.h"
#include "tests/checker_dialog/walker_reference.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using checker_dialog_tests::StopDecision;
using checker_dialog_tests::WalkOutcome;

checker_dialog::SpellerContext& context() {
    static fuzz_support::OwnHome home;
    static checker_dialog::SpellerContext c("", checker_dialog_tests::hostSpellerOptions(),
                                            [](const std::string& m) { fuzz_support::fail("Aspell: " + m); });
    static const bool ready = c.setUp();
    if (!ready) fuzz_support::fail("the speller could not be set up");
    return c;
}

// The bytes beside which the walker may cut a paragraph into parts.
bool isBlankOrBreak(unsigned char c) {
    return c == ' ' || c == '\t' || c == '"' || c == '\r' || c == '\n' || c == '\0';
}

// The model checks each paragraph whole; the walker hands Aspell at most 4096 bytes at a
// time, cut at a blank, which only a run of 4096 bytes without one can tell apart.
bool modelCanJudge(const std::string& text) {
    if (!fuzz_support::validUtf8(text)) return false;
    std::size_t run = 0;
    for (unsigned char c : text) {
        run = isBlankOrBreak(c) ? 0 : run + 1;
        if (run >= 4000) return false;
    }
    return true;
}

// Long runs are costly to find byte by byte: the input may ask for them.
// Every replacement lays the simulated edit out anew, so narrow widths get shorter texts.
std::string makeText(FuzzedDataProvider& in, int width) {
    const std::size_t limit = (width == 0 || width >= 8) ? 12000 : 3000;
    std::string text;
    const int pieces = in.ConsumeIntegralInRange(1, 6);
    for (int i = 0; i < pieces && in.remaining_bytes() > 0; ++i) {
        if (in.ConsumeBool()) {
            static const char* const fills[] = {"x", " ", "word ", "teh ", "wrod", "\r\n"};
            const std::string fill = fills[in.ConsumeIntegralInRange<std::size_t>(0, 5)];
            const std::size_t length = in.ConsumeBool() ? in.ConsumeIntegralInRange<std::size_t>(4090, 4100)
                                                        : in.ConsumeIntegralInRange<std::size_t>(0, 9000);
            std::string run;
            while (run.size() < length) run += fill;
            run.resize(length);
            if (text.size() + run.size() <= limit) text += run;
        }
        text += in.ConsumeRandomLengthString(2000);
    }
    if (text.size() > limit) text.resize(limit);
    return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const int width = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange(1, 80);
    std::vector<std::vector<std::string>> decisions(in.ConsumeIntegralInRange(1, 6));
    for (auto& d : decisions) {
        const int count = in.ConsumeIntegralInRange(0, 2);
        for (int i = 0; i < count; ++i) d.push_back(in.ConsumeRandomLengthString(120));
    }
    const std::string text = makeText(in, width);
    const StopDecision decide = [&decisions](std::size_t k, std::string_view) {
        return decisions[k % decisions.size()];
    };

    auto& ctx = context();
    const std::size_t bound = text.size() + 16;
    const WalkOutcome walked = checker_dialog_tests::walkerWalk(ctx, text, width, decide, bound);
    if (std::getenv("FUZZ_VERBOSE"))
        std::fprintf(stderr, "text %zu bytes, wrap width %d, %zu stops, %s\n", text.size(), width,
                     walked.stops.size(), modelCanJudge(text) ? "judged by the model" : "not judged");
    if (!walked.finished) fuzz_support::fail("the walk did not finish");

    // Replaying the decisions at the walker's own stops gives its result; each stop shows
    // the word it highlights and lies past the text written at the stop before.
    std::string replay = text;
    std::size_t minimum = 0;
    for (std::size_t k = 0; k < walked.stops.size(); ++k) {
        const auto& s = walked.stops[k];
        if (s.highlighted != s.word) fuzz_support::fail("a highlight is not its word");
        if (s.start < 0 || static_cast<std::size_t>(s.start) < minimum || s.end < s.start)
            fuzz_support::fail("a stop went back");
        if (replay.compare(static_cast<std::size_t>(s.start), s.word.size(), s.word) != 0)
            fuzz_support::fail("a stop is not where its word stands");
        std::size_t selected = s.word.size();
        std::size_t written = 0;
        for (const std::string& r : decide(k, s.word)) {
            replay.replace(static_cast<std::size_t>(s.start), selected, r);
            selected = written = r.size();
        }
        minimum = static_cast<std::size_t>(s.start) + (decide(k, s.word).empty() ? s.word.size() : written);
    }
    if (walked.result != replay) fuzz_support::fail("the result is not the text with the replacements made");

    if (modelCanJudge(text)) {
        const WalkOutcome expected = checker_dialog_tests::referenceWalk(ctx.checker(), text, decide);
        if (!(walked == expected)) {
            std::fprintf(stderr, "text \"%s\", wrap width %d: model %zu stops, walker %zu stops\n",
                         fuzz_support::printable(text).c_str(), width, expected.stops.size(),
                         walked.stops.size());
            for (std::size_t k = 0; k < std::max(expected.stops.size(), walked.stops.size()); ++k) {
                const auto show = [](const std::vector<checker_dialog_tests::WalkStop>& v, std::size_t j) {
                    return j < v.size()
                               ? std::to_string(v[j].start) + ":" + fuzz_support::printable(v[j].word)
                               : std::string("-");
                };
                std::fprintf(stderr, "  %zu: model %s walker %s\n", k, show(expected.stops, k).c_str(),
                             show(walked.stops, k).c_str());
            }
            fuzz_support::fail("the walker's stops or result differ from the model's");
        }
    }
    return 0;
}
