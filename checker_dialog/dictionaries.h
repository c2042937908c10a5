// The dictionaries the Aspell library finds, the one it takes from the locale, and
// Automatic's choice among several for one text.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "checker_dialog/aspell_api.h"
#include "checker_dialog/speller_options.h"
#include "checker_dialog/speller_stock.h"

namespace checker_dialog {

// The installed dictionaries by Aspell's names, each once, in Aspell's order; empty when the
// library cannot list them.
std::vector<std::string> installedDictionaries(const AspellApi& api, const std::string& programDir,
                                               const SpellerOptions& options);

// The dictionary Aspell takes when given none: the locale's, or its configuration's.
std::string localeDictionary(const AspellApi& api, const std::string& programDir,
                             const SpellerOptions& options);

struct ChosenDictionary {
    std::string name;
    // A speller made for it while choosing, for the caller to take over; null when none was.
    AspellCanHaveError* made = nullptr;
};

// Of `candidates` (installed, in the user's order), the one under which a sample of `text`'s
// words has the fewest misspellings; the locale's on a tie, and when none covers the text.
// The locale's is judged first: when it knows every word no other can win. A dictionary stops
// being judged once it has rejected more words than the best so far. Spellers come from
// `stock` when one is given.
ChosenDictionary chooseDictionary(const AspellApi& api, const std::string& programDir,
                                  const SpellerOptions& options, std::string_view text,
                                  const std::vector<std::string>& candidates, const std::string& locale,
                                  SpellerStock* stock = nullptr);

}  // namespace checker_dialog
