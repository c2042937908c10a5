// Spellers made while the program waits for a press, for the next check to take instead of
// making its own. One is handed out only while the word lists it read are unchanged since.
#pragma once

#include <string>
#include <vector>

#include "checker_dialog/aspell_api.h"
#include "checker_dialog/speller_options.h"

namespace checker_dialog {

class SpellerStock {
public:
    // `options` as a check's own spellers are made with. The program folder comes with each
    // call: the stock is made before start-up has derived it.
    explicit SpellerStock(SpellerOptions options);
    ~SpellerStock();
    SpellerStock(const SpellerStock&) = delete;
    SpellerStock& operator=(const SpellerStock&) = delete;

    // Makes a speller for each of `languages` the stock lacks and drops those for others.
    // Without a way to tell the word lists' state nothing is kept.
    void fill(const AspellApi& api, const std::string& programDir, const std::vector<std::string>& languages);
    // The speller kept for `language` when its personal and replacement lists are as they
    // were when it was made, else a new one as newConfiguredSpeller makes it (Aspell's
    // error when it cannot be made). The caller owns the result.
    AspellCanHaveError* take(const AspellApi& api, const std::string& programDir,
                             const std::string& language);
    // The speller kept for `language`, staying in the stock, for judging words with it (which
    // changes nothing in it); null when none is kept or its lists changed since (that one is
    // dropped). Valid until the stock's next call.
    AspellSpeller* lend(const AspellApi& api, const std::string& programDir, const std::string& language);
    // How many are kept.
    std::size_t size() const { return m_kept.size(); }

private:
    struct Kept {
        std::string language;
        std::vector<std::string> lists;  // the files of its personal and replacement lists
        std::string state;               // theirs when it was made
        AspellCanHaveError* made;
        const AspellApi* api;
        std::string programDir;  // the prefix it was made under
    };
    void release(const Kept& kept) const;

    SpellerOptions m_options;
    std::vector<Kept> m_kept;
};

}  // namespace checker_dialog
