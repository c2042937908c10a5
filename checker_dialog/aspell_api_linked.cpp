// The table bound to the Aspell library the program is linked with: the same names that a
// loaded library is searched for, looked up among the linked functions.
#include <cstring>

#include "checker_dialog/aspell_api.h"

namespace checker_dialog {

namespace {

struct LinkedFunction {
    const char* name;
    void* address;
};

// Function pointers and object pointers share a size on every platform this runs on.
#define SPELL_ASPELL_LINKED(name) {#name, reinterpret_cast<void*>(&::name)},
const LinkedFunction kLinked[] = {SPELL_ASPELL_CALLS(SPELL_ASPELL_LINKED) SPELL_ASPELL_PREFIX_PROBE_CALLS(
    SPELL_ASPELL_LINKED) SPELL_ASPELL_DICTIONARY_CALLS(SPELL_ASPELL_LINKED)};
#undef SPELL_ASPELL_LINKED

class LinkedAspellLibrary final : public AspellLibrary {
public:
    LinkedAspellLibrary() {
        m_missing = bindAspellApi(
            m_api,
            [](const char* name) -> void* {
                for (const LinkedFunction& f : kLinked)
                    if (std::strcmp(f.name, name) == 0) return f.address;
                return nullptr;
            },
            true);
    }

    const AspellApi* api(std::string& problem) override {
        if (m_api.complete()) return &m_api;
        problem = "The Aspell library lacks " + m_missing.front();
        return nullptr;
    }

private:
    AspellApi m_api;
    std::vector<std::string> m_missing;
};

}  // namespace

std::shared_ptr<AspellLibrary> linkedAspellLibrary() {
    static const auto library = std::make_shared<LinkedAspellLibrary>();
    return library;
}

}  // namespace checker_dialog
