#include "checker_dialog/whole_text_check.h"

#include <algorithm>
#include <string>

#include "checker_dialog/text_view.h"

namespace checker_dialog {

namespace {

// As the walker's line buffer: the checker gets at most this many bytes at once.
constexpr std::size_t kChunk = 4095;
// Runs are bounded below the chunk, so a chunk can always end after a blank.
constexpr int kLongestRunChecked = 1024;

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

bool wholeTextHasNoMisspelling(std::string_view text, const SpellerContext& context, int longestUnbrokenRun) {
    AspellDocumentChecker* checker = context.checker();
    if (!checker || longestUnbrokenRun <= 0) return false;
    const AspellApi& api = context.api();
    std::string chunk;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view paragraph = text.substr(pos, end - pos);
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

}  // namespace checker_dialog
