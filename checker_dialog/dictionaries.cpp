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
    const LocaleKeeper keeper;
    AspellConfig* config = api.new_aspell_config();
    configureAspell(api, config, programDir, options);
    const char* value = api.aspell_config_retrieve(config, "lang");
    std::string lang = value ? value : "";
    api.delete_aspell_config(config);
    return lang;
}

std::string chooseDictionary(const AspellApi& api, const std::string& programDir,
                             const SpellerOptions& options, std::string_view text,
                             const std::vector<std::string>& candidates, const std::string& locale) {
    if (candidates.empty()) return locale;
    if (candidates.size() == 1) return candidates.front();
    const std::vector<std::string_view> words = app::sampleWords(text);
    std::vector<app::DictionaryScore> scores;
    for (const auto& name : candidates) {
        AspellCanHaveError* made = newConfiguredSpeller(api, programDir, options, name);
        if (api.aspell_error(made)) {
            api.delete_aspell_can_have_error(made);
            continue;
        }
        AspellSpeller* speller = api.to_aspell_speller(made);
        app::DictionaryScore score{name, 0};
        for (const auto word : words)
            if (api.aspell_speller_check(speller, word.data(), static_cast<int>(word.size())) != 1)
                ++score.misspelled;
        api.delete_aspell_speller(speller);
        scores.push_back(score);
    }
    return app::pickDictionary(scores, words.size(), locale);
}

}  // namespace checker_dialog
