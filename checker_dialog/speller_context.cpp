/*
 * Configures GNU Aspell and manages the spellers and document checkers a check works with. setUp
 * finds the library's calls, takes a prepared speller or has newConfiguredSpeller build one, and
 * binds a document checker to it; tearDown saves added words and deletes the pair.
 * makeExtraChecker builds further pairs by the same path, each owned by its ExtraChecker. A
 * creation result is tested with aspell_error before it is converted, and freed as an error when
 * the test fails. The context sets its pointers to null once their object is freed or handed over.
 */
#include "checker_dialog/speller_context.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "checker_dialog/locale_keeper.h"
#include "platform/utf8_path.h"

namespace checker_dialog {

namespace {

// aspell_config_retrieve answers in a buffer the next call reuses, so copy at once.
std::string retrieve(const AspellApi& api, AspellConfig* config, const char* key) {
    const char* value = api.aspell_config_retrieve(config, key);
    return value ? std::string(value) : std::string();
}

// An empty path, which is what retrieve gives for a null answer, counts as no folder. The
// error_code overload answers false for a missing path instead of throwing.
bool isDirectory(const std::string& path) {
    std::error_code ec;
    return !path.empty() && std::filesystem::is_directory(platform::utf8Path(path), ec);
}

// Whether the folders Aspell would read under the program folder as prefix exist.
// The configuration knows where they lie for this build of the library (lib/aspell
// on Debian, dict and data on Windows).
bool prefixCarriesAspellData(const AspellApi& api, AspellConfig* config) {
    return isDirectory(retrieve(api, config, "dict-dir")) || isDirectory(retrieve(api, config, "data-dir"));
}

AspellCanHaveError* newSpeller(const AspellApi& api, AspellConfig* config) {
    // A named object lives until the function returns, so the keeper spans the whole creation
    // call; an unnamed temporary would be gone before Aspell ran.
    const LocaleKeeper keeper;
    return api.new_aspell_speller(config);
}

}  // namespace

void configureAspell(const AspellApi& api, AspellConfig* config, const std::string& programDir,
                     const SpellerOptions& options) {
    if (!programDir.empty()) {
        // The prefix goes in before the probe because dict-dir and data-dir depend on it. One of
        // the two existing is enough to keep it, and where the api cannot probe, it stays as set.
        api.aspell_config_replace(config, "set-prefix", "true");
        api.aspell_config_replace(config, "prefix", programDir.c_str());
        // A program folder without Aspell's data would hide the system's dictionaries.
        if (options.prefixOnlyWithData && api.canProbePrefix() && !prefixCarriesAspellData(api, config)) {
            // Both keys go, so Aspell is back on its own prefix as if neither had been set.
            api.aspell_config_remove(config, "prefix");
            api.aspell_config_remove(config, "set-prefix");
        }
    }
    api.aspell_config_replace(config, "sug-mode", "normal");
    // Where text reaches the checker as UTF-8 bytes, this keeps Aspell from following the
    // process locale and splitting words at every byte above 127.
    if (!options.encoding.empty()) api.aspell_config_replace(config, "encoding", options.encoding.c_str());
}

SpellerContext::SpellerContext(std::string programDir, SpellerOptions options, ErrorReporter reportError,
                               CheckerFactory makeChecker)
    : m_programDir(std::move(programDir)),
      m_options(std::move(options)),
      m_reportError(std::move(reportError)),
      m_makeChecker(makeChecker) {}

SpellerContext::~SpellerContext() {
    tearDown();
    // Giving the context its own language again changes nothing in it but frees a prepared speller
    // that no setUp took.
    setLanguage(m_language);
}

void SpellerContext::setLanguage(std::string language) {
    // A prepared object is a successful creation, so it is deleted as a speller, and through the
    // api it was made on.
    if (m_prepared) m_api->delete_aspell_speller(m_api->to_aspell_speller(m_prepared));
    m_prepared = nullptr;
    m_language = std::move(language);
}

void SpellerContext::setLanguage(std::string language, const AspellApi* api, AspellCanHaveError* made) {
    // Runs first, so that an earlier prepared speller is deleted through the old m_api before the
    // new one replaces it. With a null `made` only the language changes, and the next setUp makes
    // its own speller.
    setLanguage(std::move(language));
    if (!made) return;
    m_api = api;
    m_prepared = made;
}

bool SpellerContext::setUp() {
    // Set up once per dialog; a second call must not leak the first pair.
    if (m_speller) tearDown();
    m_checker = nullptr;
    // The api is kept once found, or once it came with a prepared speller, so later calls do not
    // ask the library again.
    if (!m_api) {
        std::string problem = "No Aspell library was given to the program.";
        m_api = m_options.library ? m_options.library->api(problem) : nullptr;
        if (!m_api) {
            report(problem.c_str());
            return false;
        }
    }
    const AspellApi& api = *m_api;
    // The exchange takes the prepared speller out of the context, so it serves one setUp and
    // cannot be deleted a second time as m_prepared.
    AspellCanHaveError* made = m_prepared ? std::exchange(m_prepared, nullptr) : makeSpeller();
    if (api.aspell_error(made)) {
        // The message belongs to the error object, so it is reported before that object is
        // deleted.
        report(api.aspell_error_message(made));
        api.delete_aspell_can_have_error(made);
        return false;
    }
    m_speller = api.to_aspell_speller(made);

    AspellCanHaveError* checker =
        m_makeChecker ? m_makeChecker(m_speller) : api.new_aspell_document_checker(m_speller);
    // When this fails, m_speller stays set without a checker; the next tearDown deletes it.
    if (api.aspell_error(checker)) {
        report(api.aspell_error_message(checker));
        api.delete_aspell_can_have_error(checker);
        return false;
    }
    m_checker = api.to_aspell_document_checker(checker);
    return true;
}

AspellCanHaveError* newConfiguredSpeller(const AspellApi& api, const std::string& programDir,
                                         const SpellerOptions& options, const std::string& language) {
    AspellConfig* config = api.new_aspell_config();
    configureAspell(api, config, programDir, options);
    if (!language.empty()) api.aspell_config_replace(config, "lang", language.c_str());
    AspellCanHaveError* made = newSpeller(api, config);
    // Freed whether creation worked or not, as the result does not depend on this configuration.
    api.delete_aspell_config(config);
    return made;
}

AspellCanHaveError* SpellerContext::makeSpeller() const {
    return newConfiguredSpeller(*m_api, m_programDir, m_options, m_language);
}

SpellerContext::ExtraChecker SpellerContext::makeExtraChecker() const {
    if (!m_speller || !m_checker) return {};
    const AspellApi& api = *m_api;
    // Makes a new speller and leaves m_prepared alone, since that one belongs to the next setUp.
    AspellCanHaveError* made = makeSpeller();
    if (api.aspell_error(made)) {
        api.delete_aspell_can_have_error(made);
        return {};
    }
    AspellSpeller* speller = api.to_aspell_speller(made);
    AspellCanHaveError* checker = api.new_aspell_document_checker(speller);
    if (api.aspell_error(checker)) {
        api.delete_aspell_can_have_error(checker);
        // No ExtraChecker owns the speller yet, so it has to be deleted here.
        api.delete_aspell_speller(speller);
        return {};
    }
    return {m_api, speller, api.to_aspell_document_checker(checker)};
}

// The source is left with null pointers, so its destructor deletes nothing. A vector of these can
// therefore grow without freeing a pair twice.
SpellerContext::ExtraChecker::ExtraChecker(ExtraChecker&& other) noexcept
    : m_api(std::exchange(other.m_api, nullptr)),
      m_speller(std::exchange(other.m_speller, nullptr)),
      m_checker(std::exchange(other.m_checker, nullptr)) {}

SpellerContext::ExtraChecker::~ExtraChecker() {
    // The checker goes before the speller it is bound to. An empty object has both pointers null
    // and never touches m_api.
    if (m_checker) m_api->delete_aspell_document_checker(m_checker);
    if (m_speller) m_api->delete_aspell_speller(m_speller);
}

void SpellerContext::report(const char* message) const {
    if (m_reportError) m_reportError(message ? message : "");
}

void SpellerContext::addToPersonal(const std::string& word) {
    if (!m_speller) return;
    m_api->aspell_speller_add_to_personal(m_speller, word.c_str(), static_cast<int>(word.size()));
    m_added = true;
}

void SpellerContext::tearDown() {
    // Nothing but an added word changes the saved lists; writing them back unchanged costs
    // the check a file write before its paste.
    if (m_speller && m_added && !m_api->aspell_speller_save_all_word_lists(m_speller)) {
        const char* why = m_api->aspell_speller_error_message(m_speller);
        report((std::string(kPersonalListNotSaved) + (why ? why : "")).c_str());
    }
    // Cleared even after a failed save, so a second tearDown neither saves nor reports again.
    m_added = false;
    if (m_checker) m_api->delete_aspell_document_checker(m_checker);
    if (m_speller) m_api->delete_aspell_speller(m_speller);
    m_checker = nullptr;
    m_speller = nullptr;
}

}  // namespace checker_dialog
