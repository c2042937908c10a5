/*
 * Answers which dictionaries Aspell has, which one it would take by itself, and which suits a
 * given text best. The first two ask Aspell through a temporary configuration or speller and copy
 * the strings out before freeing it. chooseDictionary counts rejected sample words per candidate
 * and returns the winner, with a speller where it has one; that speller then belongs to the
 * caller.
 */
#include "checker_dialog/dictionaries.h"

#include <algorithm>

#include "app/language_choice.h"
#include "app/language_pick.h"
#include "checker_dialog/locale_keeper.h"
#include "checker_dialog/speller_context.h"

namespace checker_dialog {

std::vector<std::string> installedDictionaries(const AspellApi& api, const std::string& programDir,
                                               const SpellerOptions& options) {
    std::vector<std::string> names;
    if (!api.canListDictionaries()) return names;
    AspellConfig* config = api.new_aspell_config();
    configureAspell(api, config, programDir, options);
    const AspellDictInfoList* list = api.get_aspell_dict_info_list(config);
    AspellDictInfoEnumeration* elements = list ? api.aspell_dict_info_list_elements(list) : nullptr;
    while (const AspellDictInfo* info =
               elements ? api.aspell_dict_info_enumeration_next(elements) : nullptr) {
        // A dictionary found in two places is listed twice.
        if (info->name && std::find(names.begin(), names.end(), info->name) == names.end())
            names.emplace_back(info->name);
    }
    if (elements) api.delete_aspell_dict_info_enumeration(elements);
    // The list belongs to the configuration.
    api.delete_aspell_config(config);
    return names;
}

std::string localeDictionary(const AspellApi& api, const std::string& programDir,
                             const SpellerOptions& options) {
    if (!api.aspell_config_retrieve) return {};
    // A speller made without a language says which one Aspell took: the locale's, unless a
    // configuration file under the prefix names one (the Windows zips' aspell.conf does).
    if (api.aspell_speller_config) {
        AspellCanHaveError* made = newConfiguredSpeller(api, programDir, options, "");
        if (api.aspell_error(made)) {
            api.delete_aspell_can_have_error(made);
            return {};
        }
        AspellSpeller* speller = api.to_aspell_speller(made);
        const char* value = api.aspell_config_retrieve(api.aspell_speller_config(speller), "lang");
        // Copied before the speller is deleted, since `value` points into memory the speller owns.
        // Deleting the speller is enough: to_aspell_speller turned `made` into it, so `made` is
        // not freed separately.
        std::string lang = value ? value : "";
        api.delete_aspell_speller(speller);
        return lang;
    }
    // Declared ahead of the Aspell calls so that its destructor puts the process locale back after
    // them, on leaving the function.
    const LocaleKeeper keeper;
    AspellConfig* config = api.new_aspell_config();
    configureAspell(api, config, programDir, options);
    const char* value = api.aspell_config_retrieve(config, "lang");
    std::string lang = value ? value : "";
    api.delete_aspell_config(config);
    return lang;
}

ChosenDictionary chooseDictionary(const AspellApi& api, const std::string& programDir,
                                  const SpellerOptions& options, std::string_view text,
                                  const std::vector<std::string>& candidates, const std::string& locale,
                                  SpellerStock* stock) {
    if (candidates.empty()) return {locale};
    const std::vector<std::string_view> words = app::sampleWords(text);
    std::vector<std::string> order = candidates;
    const auto localeAt = std::find(order.begin(), order.end(), locale);
    // Moves the locale's dictionary to the front and keeps the others in order: de, en, fr with
    // locale fr becomes fr, de, en.
    if (localeAt != order.end()) std::rotate(order.begin(), localeAt, localeAt + 1);

    std::vector<app::DictionaryScore> scores;
    ChosenDictionary best;
    // One more than the highest possible count, so the first dictionary judged becomes the best
    // even if it rejects every word or the sample is empty.
    std::size_t bestRejected = words.size() + 1;
    // Lent spellers reach this as null, because `made` is set only for those created here; the
    // stock keeps its own.
    auto release = [&api](AspellCanHaveError* made) {
        if (made) api.delete_aspell_speller(api.to_aspell_speller(made));
    };
    for (const auto& name : order) {
        // A single candidate needs no judging, so its speller is taken from the stock at once.
        if (candidates.size() == 1 && stock) {
            AspellCanHaveError* taken = stock->take(api, programDir, name);
            if (!api.aspell_error(taken)) return {name, taken};
            api.delete_aspell_can_have_error(taken);
            continue;
        }
        // A kept speller judges where it is; only the winner leaves the stock, so the others
        // are not freed during the check and made again after it.
        AspellSpeller* lent = stock ? stock->lend(api, programDir, name) : nullptr;
        AspellCanHaveError* made = lent ? nullptr : newConfiguredSpeller(api, programDir, options, name);
        if (!lent && api.aspell_error(made)) {
            api.delete_aspell_can_have_error(made);
            continue;
        }
        if (candidates.size() == 1) return {name, made};
        AspellSpeller* speller = lent ? lent : api.to_aspell_speller(made);
        std::size_t rejected = 0;
        for (const auto word : words) {
            if (api.aspell_speller_check(speller, word.data(), static_cast<int>(word.size())) != 1)
                ++rejected;
            // The score recorded after this break is a lower bound. With a best of 2, a dictionary
            // stops at its third rejection and is scored 3, however many words remain; that is
            // still enough to lose.
            if (rejected > bestRejected) break;  // it cannot win
        }
        scores.push_back({name, rejected});
        // On equal counts the earlier candidate stays, unless the current one is the locale's.
        if (rejected < bestRejected || (rejected == bestRejected && name == locale)) {
            release(best.made);
            best = {name, made};
            bestRejected = rejected;
        } else {
            release(made);
        }
        if (name == locale && rejected == 0) break;  // no other can do better, and a tie is its
    }
    // pickDictionary has the last word and may name another dictionary than the loop's best. The
    // speller held for the loser is then released, and the pick starts without one.
    const std::string pick = app::pickDictionary(scores, words.size(), locale);
    if (pick != best.name) {
        release(best.made);
        best = {pick};
    }
    // The winner was only lent, or was picked without a speller; now it is taken out of the stock
    // so that the caller owns it.
    if (!best.made && stock && !best.name.empty()) {
        best.made = stock->take(api, programDir, best.name);
        if (api.aspell_error(best.made)) {
            // The check makes its own and says why it cannot.
            api.delete_aspell_can_have_error(best.made);
            best.made = nullptr;
        }
    }
    return best;
}

}  // namespace checker_dialog
