// The two GNU Aspell objects one run of the check dialog works with: a speller
// and a document checker bound to it. Nothing Aspell-related outlives one check.
#pragma once

#include <aspell.h>

#include <functional>
#include <string>

#include "checker_dialog/speller_options.h"

namespace checker_dialog {

// An added word that was not saved; Aspell's reason, which names the file, follows.
inline constexpr const char* kPersonalListNotSaved =
    "Your personal word list could not be saved, so the words added count for this check only. ";

class SpellerContext {
public:
    // Shows one of Aspell's error texts to the user, unchanged.
    using ErrorReporter = std::function<void(const std::string& message)>;
    // Makes the document checker for a speller; the library's own function (null) unless a
    // test needs a failing one.
    using CheckerFactory = AspellCanHaveError* (*)(AspellSpeller*);

    // `programDir` is the program's folder without a trailing separator; `options` are the
    // desktop's.
    SpellerContext(std::string programDir, SpellerOptions options, ErrorReporter reportError,
                   CheckerFactory makeChecker = nullptr);
    ~SpellerContext();
    SpellerContext(const SpellerContext&) = delete;
    SpellerContext& operator=(const SpellerContext&) = delete;

    // Creates the speller and its document checker; true when both exist. On failure
    // Aspell's message (or why the library cannot be used) has been reported once.
    bool setUp();
    // Saves the personal word list when a word was added to it, then deletes what exists.
    // Correct in every state setUp can leave, and again afterwards. When a word was added
    // and the list cannot be saved, Aspell's reason (it names the file) is reported.
    void tearDown();
    // Adds a word to the personal word list, to be saved by tearDown.
    void addToPersonal(const std::string& word);

    // A second speller and document checker made as this context's pair was, for checking
    // part of a text on another thread (Aspell allows one thread per speller). It starts
    // from the same options and personal word list, so it must be made before anything is
    // added to this context's speller; it saves nothing. Empty when it cannot be made: this
    // context's own pair can still do its work, so nothing is reported.
    class ExtraChecker {
    public:
        ExtraChecker() = default;
        ExtraChecker(const AspellApi* api, AspellSpeller* speller, AspellDocumentChecker* checker)
            : m_api(api), m_speller(speller), m_checker(checker) {}
        ~ExtraChecker();
        ExtraChecker(ExtraChecker&& other) noexcept;
        ExtraChecker& operator=(ExtraChecker&&) = delete;
        ExtraChecker(const ExtraChecker&) = delete;
        ExtraChecker& operator=(const ExtraChecker&) = delete;

        AspellDocumentChecker* checker() const { return m_checker; }

    private:
        const AspellApi* m_api = nullptr;
        AspellSpeller* m_speller = nullptr;
        AspellDocumentChecker* m_checker = nullptr;
    };
    ExtraChecker makeExtraChecker() const;

    // The dictionary the next setUp asks Aspell for by its "lang" option; empty leaves
    // Aspell's own choice.
    void setLanguage(std::string language);
    // The same, with a speller already made for it on `api` (a successful creation), which
    // the next setUp takes instead of making one.
    void setLanguage(std::string language, const AspellApi* api, AspellCanHaveError* made);
    const std::string& language() const { return m_language; }

    AspellSpeller* speller() const { return m_speller; }
    AspellDocumentChecker* checker() const { return m_checker; }
    // The library's calls; valid once setUp has returned true.
    const AspellApi& api() const { return *m_api; }

private:
    void report(const char* message) const;
    // A speller on a fresh configuration with this context's options, or Aspell's error.
    AspellCanHaveError* makeSpeller() const;

    AspellSpeller* m_speller = nullptr;
    AspellDocumentChecker* m_checker = nullptr;  // only while m_speller is set
    bool m_added = false;                        // a word went into the list since setUp
    const AspellApi* m_api = nullptr;            // set by the first setUp that found the library

    std::string m_programDir;
    std::string m_language;
    AspellCanHaveError* m_prepared = nullptr;  // for m_language, made on m_api
    SpellerOptions m_options;
    ErrorReporter m_reportError;
    CheckerFactory m_makeChecker;
};

// Sets the options the program gives Aspell on a fresh configuration: the program folder
// as prefix (only when it holds Aspell's data, if the desktop says so), normal suggestions,
// and the desktop's encoding.
void configureAspell(const AspellApi& api, AspellConfig* config, const std::string& programDir,
                     const SpellerOptions& options);

// A speller made on such a configuration, with "lang" = `language` unless that is empty; the
// process keeps its locale.
AspellCanHaveError* newConfiguredSpeller(const AspellApi& api, const std::string& programDir,
                                         const SpellerOptions& options, const std::string& language);

}  // namespace checker_dialog
