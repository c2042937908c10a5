/*
 * Fills the table of Aspell function pointers through the caller's lookup, then judges from its
 * null entries what the table can do. Binding comes first: on a fresh table all three tests return
 * false.
 */
#include "checker_dialog/aspell_api.h"

namespace checker_dialog {

bool AspellApi::complete() const {
// Two names a and b expand to `true && a != nullptr && b != nullptr`; the leading `true` gives the
// first && its left operand.
#define SPELL_ASPELL_PRESENT(name) &&name != nullptr
    return true SPELL_ASPELL_CALLS(SPELL_ASPELL_PRESENT);
}

bool AspellApi::canProbePrefix() const {
    return true SPELL_ASPELL_PREFIX_PROBE_CALLS(SPELL_ASPELL_PRESENT);
}

bool AspellApi::canListDictionaries() const {
    // aspell_config_retrieve stands in the prefix probe's list, so it is tested by name.
    return aspell_config_retrieve != nullptr SPELL_ASPELL_DICTIONARY_CALLS(SPELL_ASPELL_PRESENT);
#undef SPELL_ASPELL_PRESENT
}

std::vector<std::string> bindAspellApi(AspellApi& api, const AspellSymbolLookup& lookup,
                                       bool withPrefixProbe) {
    std::vector<std::string> missing;
    // A library's exports come as untyped addresses; each is given the type aspell.h declares.
#define SPELL_ASPELL_BIND(name)                                     \
    api.name = reinterpret_cast<decltype(api.name)>(lookup(#name)); \
    if (!api.name) missing.emplace_back(#name);
    SPELL_ASPELL_CALLS(SPELL_ASPELL_BIND)
    if (withPrefixProbe) {
        SPELL_ASPELL_PREFIX_PROBE_CALLS(SPELL_ASPELL_BIND)
    }
#undef SPELL_ASPELL_BIND
#define SPELL_ASPELL_BIND_QUIETLY(name) api.name = reinterpret_cast<decltype(api.name)>(lookup(#name));
    // Bound even when unreported, because canListDictionaries() needs aspell_config_retrieve.
    if (!withPrefixProbe) {
        SPELL_ASPELL_PREFIX_PROBE_CALLS(SPELL_ASPELL_BIND_QUIETLY)
    }
    SPELL_ASPELL_DICTIONARY_CALLS(SPELL_ASPELL_BIND_QUIETLY)
#undef SPELL_ASPELL_BIND_QUIETLY
    return missing;
}

}  // namespace checker_dialog
