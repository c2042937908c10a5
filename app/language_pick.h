// Automatic: the dictionary under which a text has the fewest misspelled words, judged on a
// sample of its words, so that the choice costs little however long the text.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace app {

// How many words of a text Automatic judges: enough to tell languages apart, few enough that
// a long text costs no more than a short one.
inline constexpr std::size_t kLanguageSampleWords = 400;

// Up to `most` words of `text` (all when 0), spread over the whole text: runs of letters (any
// byte of a multi-byte character counts as one) with apostrophes inside, in their order.
std::vector<std::string_view> sampleWords(std::string_view text, std::size_t most = kLanguageSampleWords);

struct DictionaryScore {
    std::string dictionary;
    std::size_t misspelled = 0;
};

// The dictionary with the fewest misspelled words among `scores` (in the user's order), the
// locale's winning a tie; the locale's, too, when every dictionary rejects every one of the
// `words` judged (a script none of them covers) or there is nothing to judge.
std::string pickDictionary(const std::vector<DictionaryScore>& scores, std::size_t words,
                           const std::string& localeDictionary);

// The dictionaries of `among` that are installed, each once, in the order of `among`.
std::vector<std::string> installedAmong(const std::vector<std::string>& among,
                                        const std::vector<std::string>& installed);

}  // namespace app
