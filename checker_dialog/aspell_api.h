// Every GNU Aspell call the full edition makes, gathered in one table of function pointers,
// so that the checker runs on a library it was linked with (Linux) or on one it found and
// loaded at run time (aspell-15.dll beside the Windows program).
#pragma once

#include <aspell.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace checker_dialog {

// The calls a check needs; a library that lacks one of them cannot be used.
#define SPELL_ASPELL_CALLS(X)                   \
    X(new_aspell_config)                        \
    X(aspell_config_replace)                    \
    X(delete_aspell_config)                     \
    X(new_aspell_speller)                       \
    X(aspell_error)                             \
    X(aspell_error_message)                     \
    X(delete_aspell_can_have_error)             \
    X(to_aspell_speller)                        \
    X(new_aspell_document_checker)              \
    X(to_aspell_document_checker)               \
    X(aspell_document_checker_process)          \
    X(aspell_document_checker_next_misspelling) \
    X(aspell_speller_suggest)                   \
    X(aspell_word_list_elements)                \
    X(aspell_string_enumeration_next)           \
    X(delete_aspell_string_enumeration)         \
    X(aspell_speller_check)                     \
    X(aspell_speller_add_to_personal)           \
    X(aspell_speller_error_message)             \
    X(aspell_speller_save_all_word_lists)       \
    X(delete_aspell_document_checker)           \
    X(delete_aspell_speller)

// The calls that only the test "does the program folder hold Aspell's data" needs
// (SpellerOptions::prefixOnlyWithData); a desktop that never asks it leaves them empty.
#define SPELL_ASPELL_PREFIX_PROBE_CALLS(X) \
    X(aspell_config_retrieve)              \
    X(aspell_config_remove)

// The calls that list the installed dictionaries (the Dictionary menu); a library without
// them still checks, with Aspell's own choice of dictionary.
#define SPELL_ASPELL_DICTIONARY_CALLS(X)   \
    X(get_aspell_dict_info_list)           \
    X(aspell_dict_info_list_elements)      \
    X(aspell_dict_info_enumeration_next)   \
    X(delete_aspell_dict_info_enumeration) \
    X(aspell_speller_config)

struct AspellApi {
#define SPELL_ASPELL_MEMBER(name) decltype(&::name) name = nullptr;
    SPELL_ASPELL_CALLS(SPELL_ASPELL_MEMBER)
    SPELL_ASPELL_PREFIX_PROBE_CALLS(SPELL_ASPELL_MEMBER)
    SPELL_ASPELL_DICTIONARY_CALLS(SPELL_ASPELL_MEMBER)
#undef SPELL_ASPELL_MEMBER

    // True when every call a check needs is there.
    bool complete() const;
    // True when the prefix probe's calls are there too.
    bool canProbePrefix() const;
    // True when the installed dictionaries can be listed.
    bool canListDictionaries() const;
};

// Finds one function of a library by its exported name; null when it has none.
using AspellSymbolLookup = std::function<void*(const char* name)>;

// Fills `api` with what `lookup` finds: the calls a check needs, the prefix probe's (missing
// ones reported only when `withPrefixProbe`) and the dictionary list's (never reported).
// Returns the names it could not find, in the table's order.
std::vector<std::string> bindAspellApi(AspellApi& api, const AspellSymbolLookup& lookup,
                                       bool withPrefixProbe);

// Where a desktop's Aspell library comes from.
class AspellLibrary {
public:
    virtual ~AspellLibrary() = default;
    // The library's table, ready for a check; null when it cannot be used, with `problem`
    // saying why in words for the user (which file is missing, and where).
    virtual const AspellApi* api(std::string& problem) = 0;
};

// The Aspell library the program is linked with (only where it is; see aspell_api_linked.cpp).
std::shared_ptr<AspellLibrary> linkedAspellLibrary();

}  // namespace checker_dialog
