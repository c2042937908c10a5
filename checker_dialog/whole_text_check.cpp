#include "checker_dialog/whole_text_check.h"

#include <algorithm>
#include <atomic>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "checker_dialog/text_view.h"

namespace checker_dialog {

namespace {

// As the walker's line buffer: the checker gets at most this many bytes at once.
constexpr std::size_t kChunk = 4095;
// Runs are bounded below the chunk, so a chunk can always end after a blank.
constexpr int kLongestRunChecked = 1024;
// A long text is checked in parts on several threads, each with a speller of its own; a
// part must be long enough to outweigh making that speller (about a millisecond).
constexpr std::size_t kMinPartBytes = 128 * 1024;
constexpr unsigned kMaxParts = 4;
// A long text's head is checked first, alone: a misspelling there (the first stop) is then
// found before any other speller is made.
constexpr std::size_t kHeadBytes = 16 * 1024;

bool isBlank(unsigned char c) {
    return c == ' ' || c == '\t';
}

bool isLetterOrDigit(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// Marks after which a line may break when a letter, digit or "(" follows directly.
bool mayBreakAfter(unsigned char c) {
    return c == '.' || c == ',' || c == ';' || c == ':' || c == '!' || c == '?' || c == '-' || c == ')';
}

bool isPlainMark(unsigned char c) {
    return mayBreakAfter(c) || c == '\'' || c == '"' || c == '(';
}

// The length of the plain character at the start of `s` (a Latin letter takes two bytes),
// or 0 when it is not plain.
std::size_t plainCharacter(std::string_view s) {
    const auto c = static_cast<unsigned char>(s[0]);
    if (isLetterOrDigit(c) || isBlank(c) || isPlainMark(c)) return 1;
    // U+00C0 to U+017F: lead bytes C3 to C5, then one continuation byte.
    if (c >= 0xC3 && c <= 0xC5 && s.size() > 1 && (static_cast<unsigned char>(s[1]) & 0xC0) == 0x80) return 2;
    return 0;
}

}  // namespace

bool plainTextWrapsAtBlanks(std::string_view paragraph, int longestUnbrokenRun) {
    const int longest = std::min(longestUnbrokenRun, kLongestRunChecked);
    if (longest <= 0) return false;
    int run = 0;
    for (std::size_t i = 0; i < paragraph.size();) {
        const std::size_t n = plainCharacter(paragraph.substr(i));
        if (n == 0) return false;
        const auto c = static_cast<unsigned char>(paragraph[i]);
        if (c == ' ') {
            run = 0;
        } else {
            run += static_cast<int>(n);
            if (run > longest) return false;
        }
        if (n == 1 && mayBreakAfter(c) && i + 1 < paragraph.size()) {
            const auto next = static_cast<unsigned char>(paragraph[i + 1]);
            if (!isBlank(next) && !mayBreakAfter(next) && next != '\'' && next != '"') return false;
        }
        i += n;
    }
    return true;
}

namespace {

// Whether `part` (whole paragraphs) is plain where it must be and `checker` finds nothing in
// it; false at the first paragraph that is not, or once `stop` is set by another part.
bool partHasNoMisspelling(std::string_view part, const AspellApi& api, AspellDocumentChecker* checker,
                          int longestUnbrokenRun, const std::atomic<bool>& stop) {
    std::string chunk;
    std::size_t pos = 0;
    while (pos < part.size()) {
        if (stop.load(std::memory_order_relaxed)) return false;
        std::size_t end = part.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = part.size();
        const std::string_view paragraph = part.substr(pos, end - pos);
        if (longestUnbrokenRun != TextView::kNeverBreaks &&
            !plainTextWrapsAtBlanks(paragraph, longestUnbrokenRun))
            return false;
        for (std::size_t from = 0; from < paragraph.size();) {
            std::size_t count = std::min(kChunk, paragraph.size() - from);
            if (from + count < paragraph.size()) {
                // End after the chunk's last blank, as a display line would.
                while (count > 0 && !isBlank(static_cast<unsigned char>(paragraph[from + count - 1])))
                    --count;
                if (count == 0) return false;
            }
            chunk.assign(paragraph.substr(from, count));
            api.aspell_document_checker_process(checker, chunk.c_str(), -1);
            if (api.aspell_document_checker_next_misspelling(checker).len != 0) return false;
            from += count;
        }
        pos = end + 1;
    }
    return true;
}

unsigned partsFor(std::size_t size, unsigned threads) {
    if (threads == 0) threads = std::max(1u, std::min(std::thread::hardware_concurrency(), kMaxParts));
    return static_cast<unsigned>(std::clamp<std::size_t>(size / kMinPartBytes, 1, threads));
}

// `text` cut into at most `parts` pieces of about equal size, each ending after a line
// break (or at the text's end), so that no paragraph is split.
std::vector<std::string_view> cutAtLineBreaks(std::string_view text, unsigned parts) {
    std::vector<std::string_view> pieces;
    std::size_t from = 0;
    for (unsigned i = 1; i < parts && from < text.size(); ++i) {
        const std::size_t aim = std::max(from, text.size() / parts * i);
        const std::size_t lf = text.find('\n', aim);
        if (lf == std::string_view::npos) break;
        pieces.push_back(text.substr(from, lf + 1 - from));
        from = lf + 1;
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

}  // namespace

bool wholeTextHasNoMisspelling(std::string_view text, const SpellerContext& context, int longestUnbrokenRun,
                               unsigned threads) {
    AspellDocumentChecker* checker = context.checker();
    if (!checker || longestUnbrokenRun <= 0) return false;
    const AspellApi& api = context.api();
    std::atomic<bool> stop{false};
    if (partsFor(text.size(), threads) > 1) {
        const std::size_t lf = text.find('\n', kHeadBytes);
        if (lf != std::string_view::npos) {
            if (!partHasNoMisspelling(text.substr(0, lf + 1), api, checker, longestUnbrokenRun, stop))
                return false;
            text.remove_prefix(lf + 1);
        }
    }
    const std::vector<std::string_view> parts = cutAtLineBreaks(text, partsFor(text.size(), threads));
    // Made here, one after another: making a speller may touch the process locale and
    // Aspell's shared caches, which no other thread may do meanwhile.
    std::vector<SpellerContext::ExtraChecker> extras;
    while (extras.size() + 1 < parts.size()) {
        SpellerContext::ExtraChecker extra = context.makeExtraChecker();
        if (!extra.checker()) break;
        extras.push_back(std::move(extra));
    }
    // Part i + 1 goes to extras[i] on a thread of its own; what has no thread is checked here.
    std::vector<char> clean(parts.size(), 0);
    std::vector<char> started(parts.size(), 0);
    std::vector<std::thread> workers;
    workers.reserve(extras.size());
    for (std::size_t i = 0; i < extras.size(); ++i) {
        const std::size_t part = i + 1;
        try {
            workers.emplace_back([&, i, part] {
                clean[part] =
                    partHasNoMisspelling(parts[part], api, extras[i].checker(), longestUnbrokenRun, stop);
                if (!clean[part]) stop = true;
            });
            started[part] = 1;
        } catch (const std::system_error&) {
            break;  // no more threads: the rest is checked here
        }
    }
    bool result = true;
    for (std::size_t part = 0; part < parts.size() && result; ++part) {
        if (started[part]) continue;
        result = partHasNoMisspelling(parts[part], api, checker, longestUnbrokenRun, stop);
    }
    if (!result) stop = true;
    for (std::thread& worker : workers) worker.join();
    for (std::size_t part = 0; part < parts.size(); ++part)
        if (started[part] && !clean[part]) result = false;
    return result;
}

}  // namespace checker_dialog
