/*
 * Keeps ready-made Aspell spellers, one per language, and checks before handing one out that it
 * still matches the word lists on disk. fill makes the spellers and records the size and time of
 * each list file; lend and take compute that record again and compare. An entry also has to match
 * the caller's api and program folder. The stock owns what it keeps until take passes it to the
 * caller, and an entry that no longer matches is released.
 */
#include "checker_dialog/speller_stock.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "checker_dialog/speller_context.h"
#include "platform/utf8_path.h"

namespace checker_dialog {

namespace {

using FileTime = std::filesystem::file_time_type;

// Size and modification time of each file, "-" for one that is not there; `since` is set
// when one was written at or after it.
std::string filesState(const std::vector<std::string>& paths, FileTime since = FileTime::max(),
                       bool* writtenSince = nullptr) {
    // A present file of 120 bytes with time count 5 followed by a missing one gives "120@5;-;". A
    // list that appears, vanishes, grows or is rewritten at another time thus changes the string.
    std::string state;
    for (const std::string& path : paths) {
        std::error_code ec;
        const std::filesystem::path file = platform::utf8Path(path);
        const auto size = std::filesystem::file_size(file, ec);
        // After a failed size query the time is not asked for, since a successful call would clear
        // `ec` and hide the failure.
        const FileTime time = ec ? FileTime::min() : std::filesystem::last_write_time(file, ec);
        if (ec) {
            state += "-;";
            continue;
        }
        // An equal time counts as written since, because file times can be too coarse to show
        // which came first.
        if (writtenSince && time >= since) *writtenSince = true;
        state += std::to_string(size) + "@" + std::to_string(time.time_since_epoch().count()) + ";";
    }
    return state;
}

// The files a speller read its personal and replacement lists from (Aspell names them after
// the dictionary's language, not the name it was asked for).
std::vector<std::string> listFiles(const AspellApi& api, AspellSpeller* speller) {
    std::vector<std::string> paths;
    AspellConfig* config = api.aspell_speller_config(speller);
    for (const char* key : {"personal-path", "repl-path"}) {
        // Answered in a buffer the next call reuses.
        const char* path = config ? api.aspell_config_retrieve(config, key) : nullptr;
        if (path) paths.emplace_back(path);
    }
    return paths;
}

}  // namespace

SpellerStock::SpellerStock(SpellerOptions options) : m_options(std::move(options)) {}

SpellerStock::~SpellerStock() {
    for (const Kept& kept : m_kept) release(kept);
}

// Frees the speller through the api that made it, but leaves the entry in m_kept; the caller has
// to remove it.
void SpellerStock::release(const Kept& kept) const {
    kept.api->delete_aspell_speller(kept.api->to_aspell_speller(kept.made));
}

void SpellerStock::fill(const AspellApi& api, const std::string& programDir,
                        const std::vector<std::string>& languages) {
    // Both calls are needed to learn the list files' paths. Without them the loop below releases
    // every entry and the stock ends empty.
    const bool canTell = api.aspell_config_retrieve && api.aspell_speller_config;
    std::vector<Kept> stays;
    // Copying an entry copies only its pointer, so each one must end up either in `stays` or
    // released, never both.
    for (Kept& k : m_kept) {
        const bool wanted = std::find(languages.begin(), languages.end(), k.language) != languages.end();
        if (canTell && wanted && k.api == &api && k.programDir == programDir)
            stays.push_back(k);
        else
            release(k);
    }
    m_kept = std::move(stays);
    if (!canTell) return;
    for (const std::string& language : languages) {
        if (language.empty()) continue;
        // Also catches a language named twice in `languages`: the second finds the entry kept for
        // the first.
        const bool have =
            std::any_of(m_kept.begin(), m_kept.end(), [&](const Kept& k) { return k.language == language; });
        if (have) continue;
        // Taken before creation starts, so that a write at any moment while the speller reads its
        // lists has a time at or after it.
        const FileTime started = FileTime::clock::now();
        AspellCanHaveError* made = newConfiguredSpeller(api, programDir, m_options, language);
        if (api.aspell_error(made)) {
            api.delete_aspell_can_have_error(made);
            continue;
        }
        Kept kept{language, listFiles(api, api.to_aspell_speller(made)), {}, made, &api, programDir};
        // A list written while the speller read it may be in it half or not at all.
        bool writtenMeanwhile = kept.lists.empty();
        // With no list paths the flag starts true and the speller is not kept, as no later change
        // could be noticed. Otherwise a write at or after `started` sets it.
        kept.state = filesState(kept.lists, started, &writtenMeanwhile);
        if (writtenMeanwhile)
            release(kept);
        else
            m_kept.push_back(std::move(kept));
    }
}

AspellSpeller* SpellerStock::lend(const AspellApi& api, const std::string& programDir,
                                  const std::string& language) {
    const auto at =
        std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& k) { return k.language == language; });
    if (at == m_kept.end()) return nullptr;
    if (at->api == &api && at->programDir == programDir && at->state == filesState(at->lists))
        return api.to_aspell_speller(at->made);
    // Release comes before erase, which destroys the entry `at` refers to.
    release(*at);
    m_kept.erase(at);
    return nullptr;
}

AspellCanHaveError* SpellerStock::take(const AspellApi& api, const std::string& programDir,
                                       const std::string& language) {
    const auto at =
        std::find_if(m_kept.begin(), m_kept.end(), [&](const Kept& k) { return k.language == language; });
    if (at != m_kept.end()) {
        // The copy outlives the erase. From there the speller is no longer the stock's: it goes to
        // the caller, or is released below and a new one made.
        const Kept kept = *at;
        m_kept.erase(at);
        if (kept.api == &api && kept.programDir == programDir && kept.state == filesState(kept.lists))
            return kept.made;
        release(kept);
    }
    return newConfiguredSpeller(api, programDir, m_options, language);
}

}  // namespace checker_dialog
