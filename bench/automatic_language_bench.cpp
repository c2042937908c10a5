// Automatic's cost: a clean text of 10 KB and of 1 MB checked by the full edition's checker
// with its dictionary chosen, and with Automatic choosing among three ticked ones (English,
// German, French) under an English locale, in interleaved rounds of one run: an English text
// (the locale's dictionary knows every word, so no other is tried) and a German one (all three
// are judged). Each case twice: with the spellers made at the press, and made ahead as the
// main window has them made while it waits (prepareNextCheck, untimed, before each check).
// Prints the median times and their ratio. Usage: automatic_language_bench [rounds]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/cspell_app.h"
#include "checker_dialog/dialog_checker.h"
#include "editions/edition_info.h"
#include "platform/sim/sim_desktop.h"
#include "resources/templates.h"

namespace {

const char* const kWords[] = {"the",     "of",      "and",     "to",       "in",      "is",       "was",
                              "that",    "for",     "it",      "with",     "as",      "his",      "on",
                              "be",      "at",      "by",      "had",      "they",    "from",     "this",
                              "which",   "or",      "we",      "an",       "were",    "all",      "there",
                              "would",   "their",   "when",    "who",      "will",    "more",     "people",
                              "little",  "state",   "good",    "very",     "make",    "world",    "still",
                              "morning", "river",   "garden",  "window",   "letter",  "question", "country",
                              "village", "kitchen", "quietly", "remember", "evening", "mountain", "children"};

const char* const kGermanWords[] = {"der",      "die",     "das",    "und",    "ist",     "nicht",  "ein",
                                    "eine",     "mit",     "auf",    "für",    "heute",   "morgen", "Haus",
                                    "Straße",   "größer",  "schön",  "Garten", "Fenster", "Brief",  "Frage",
                                    "Land",     "Dorf",    "Küche",  "leise",  "Abend",   "Berg",   "Kinder",
                                    "zusammen", "Antwort", "Reise",  "Wasser", "Stadt",   "Freund", "immer",
                                    "wieder",   "gehen",   "kommen", "sehen",  "Zeit",    "Jahr",   "Welt"};

template <std::size_t N>
std::string cleanText(std::size_t bytes, const char* const (&words)[N]) {
    std::string text;
    unsigned state = 7;
    const std::size_t count = N;
    std::size_t lineStart = 0;
    while (text.size() < bytes) {
        state = state * 1103515245u + 12345u;
        if (text.size() > lineStart) text += ' ';
        text += words[(state >> 8) % count];
        if (text.size() - lineStart >= 66) {
            text += ".\r\n";
            lineStart = text.size();
        }
    }
    return text;
}

double nowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    sim::SimDesktop desktop;
    const resources::EditionResources resources(false);
    app::CSpellApp app(desktop.platform(), resources, editions::vorlixEdition());
    checker_dialog::DialogChecker checker(
        app,
        {.encoding = "utf-8", .prefixOnlyWithData = true, .library = checker_dialog::linkedAspellLibrary()});

    app::LanguageChoice automatic;
    automatic.automaticAmong = {"en_US", "de_DE", "fr"};
    automatic.automaticAmongChosen = true;
    automatic.localeDictionary = "en_US";

    // English under an English locale: its dictionary knows every word, so no other is tried.
    // German under the same locale: all three are judged.
    for (const bool ahead : {false, true})
        for (const char* language : {"en_US", "de_DE"})
            for (const std::size_t size : {std::size_t{10 * 1024}, std::size_t{1024 * 1024}}) {
                app::LanguageChoice single;
                single.dictionary = language;
                single.localeDictionary = "en_US";
                const bool english = std::string(language) == "en_US";
                const std::string text = english ? cleanText(size, kWords) : cleanText(size, kGermanWords);
                std::vector<double> singleMs;
                std::vector<double> automaticMs;
                for (int round = 0; round < rounds; ++round) {
                    for (int which = 0; which < 2; ++which) {
                        checker.setLanguageChoice(which == 0 ? single : automatic);
                        if (ahead) checker.prepareNextCheck();
                        const double start = nowMs();
                        const auto result = checker.checkText(text.c_str());
                        const double elapsed = nowMs() - start;
                        if (!result || text != result.get()) {
                            std::fprintf(stderr, "the clean text did not come back unchanged\n");
                            return 1;
                        }
                        (which == 0 ? singleMs : automaticMs).push_back(elapsed);
                    }
                }
                const double s = median(singleMs);
                const double a = median(automaticMs);
                std::printf(
                    "%s %7zu bytes, spellers made %s: %s chosen %.2f ms, Automatic among three %.2f ms, "
                    "ratio %.2f\n",
                    english ? "English" : "German ", text.size(), ahead ? "ahead   " : "at press", language,
                    s, a, a / s);
            }
    return 0;
}
