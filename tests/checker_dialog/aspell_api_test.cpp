// The table of Aspell calls: bound by name it reaches the real library's functions, a
// library that lacks one is refused with the name, and a check runs through the table.
#include "checker_dialog/aspell_api.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "checker_dialog/speller_context.h"
#include "tests/checker_dialog/scoped_home.h"

namespace checker_dialog_tests {
namespace {

using checker_dialog::AspellApi;
using checker_dialog::AspellLibrary;
using checker_dialog::bindAspellApi;
using checker_dialog::SpellerContext;

// The installed shared library, opened the way a program loads one at run time.
class SharedAspell {
public:
    // RTLD_NOW resolves the library's references at once, so an unusable library fails here and
    // not at a later call. A failed open leaves the handle null, and symbol() then finds nothing.
    SharedAspell() : m_handle(dlopen("libaspell.so.15", RTLD_NOW | RTLD_LOCAL)) {}
    ~SharedAspell() {
        if (m_handle) dlclose(m_handle);
    }
    // A copy would close the same handle a second time.
    SharedAspell(const SharedAspell&) = delete;
    SharedAspell& operator=(const SharedAspell&) = delete;
    void* symbol(const char* name) const { return m_handle ? dlsym(m_handle, name) : nullptr; }
    bool opened() const { return m_handle != nullptr; }

private:
    void* m_handle;
};

// A library that hands out a table bound elsewhere.
class TableLibrary final : public AspellLibrary {
public:
    // The table is borrowed, so it has to outlive this object. A null table plays a library that
    // cannot be used, with `problem` as the reason.
    explicit TableLibrary(const AspellApi* api, std::string problem = {}) : m_api(api), m_problem(problem) {}
    const AspellApi* api(std::string& problem) override {
        // Counted before the outcome is known, so failed requests count as well.
        ++calls;
        if (!m_api) problem = m_problem;
        return m_api;
    }
    int calls = 0;

private:
    const AspellApi* m_api;
    std::string m_problem;
};

// Compares addresses, not just presence. They can match because dlopen returns the copy of a
// library that is already loaded instead of mapping a second one.
TEST(AspellApi, EveryCallIsFoundByItsNameInTheSharedLibraryAndIsTheLinkedFunction) {
    const SharedAspell library;
    ASSERT_TRUE(library.opened()) << dlerror();
    AspellApi api;
    const auto missing = bindAspellApi(
        api, [&](const char* name) { return library.symbol(name); }, true);
    // The message is evaluated only when the expectation fails, which is when `missing` has a
    // first element to show.
    EXPECT_TRUE(missing.empty()) << missing.front();
    EXPECT_TRUE(api.complete());
    EXPECT_TRUE(api.canProbePrefix());
    EXPECT_TRUE(api.canListDictionaries());
    std::string problem;
    const AspellApi* linked = checker_dialog::linkedAspellLibrary()->api(problem);
    ASSERT_NE(linked, nullptr) << problem;
    EXPECT_EQ(api.new_aspell_config, linked->new_aspell_config);
    EXPECT_EQ(api.aspell_document_checker_next_misspelling, linked->aspell_document_checker_next_misspelling);
    EXPECT_EQ(api.delete_aspell_speller, linked->delete_aspell_speller);
}

TEST(AspellApi, ALibraryWithoutSomeCallsNamesEachMissingOneAndIsIncomplete) {
    const SharedAspell library;
    ASSERT_TRUE(library.opened());
    const std::set<std::string> withheld = {"new_aspell_document_checker",
                                            "aspell_speller_save_all_word_lists"};
    AspellApi api;
    const auto missing = bindAspellApi(
        api, [&](const char* name) { return withheld.count(name) ? nullptr : library.symbol(name); }, false);
    // Comparing vectors fixes the order of the names too: the checker call comes first although it
    // sorts last in the set above.
    EXPECT_EQ(missing, (std::vector<std::string>{"new_aspell_document_checker",
                                                 "aspell_speller_save_all_word_lists"}));
    EXPECT_FALSE(api.complete());
    // The prefix probe was not asked for, so nothing is missed for it; its calls and the
    // dictionary list's are bound where the library has them.
    EXPECT_TRUE(api.canListDictionaries());
}

TEST(AspellApi, ACheckRunsThroughATableBoundAtRunTime) {
    // Objects go in reverse order of declaration, so the context is destroyed while the table, the
    // loaded library and the home it used still exist.
    const ScopedHome home;
    const SharedAspell library;
    ASSERT_TRUE(library.opened());
    AspellApi api;
    ASSERT_TRUE(bindAspellApi(
                    api, [&](const char* name) { return library.symbol(name); }, true)
                    .empty());
    std::vector<std::string> messages;
    SpellerContext context(
        "",
        {.encoding = "utf-8", .prefixOnlyWithData = true, .library = std::make_shared<TableLibrary>(&api)},
        [&](const std::string& m) { messages.push_back(m); });
    ASSERT_TRUE(context.setUp()) << (messages.empty() ? "" : messages[0]);
    // The same address shows that the context works through the table it was handed and not
    // through a copy or the linked functions.
    EXPECT_EQ(&context.api(), &api);
    const char* line = "a helo world";
    // A length of -1 tells Aspell that the text ends at its null byte. In "a helo world" the
    // misspelling starts after "a" and a space, hence offset 2, and is 4 bytes long.
    api.aspell_document_checker_process(context.checker(), line, -1);
    const AspellToken token = api.aspell_document_checker_next_misspelling(context.checker());
    EXPECT_EQ(token.offset, 2u);
    EXPECT_EQ(token.len, 4u);
    // Aspell answers 1 for a known word, 0 for an unknown one and -1 for an error, so a plain test
    // for non-zero would let an error pass.
    EXPECT_EQ(api.aspell_speller_check(context.speller(), "hello", -1), 1);
    EXPECT_TRUE(messages.empty());
}

// A failed set-up leaves no speller or checker behind and is not remembered: after tearDown the
// next set-up asks the library again. Two attempts therefore make two calls and two messages.
TEST(AspellApi, ALibraryThatCannotBeUsedIsReportedOncePerCheckAndAsksAgainNextTime) {
    const auto library = std::make_shared<TableLibrary>(nullptr, "aspell-15.dll not found in C:\\Vorlix");
    std::vector<std::string> messages;
    SpellerContext context("C:\\Vorlix",
                           {.encoding = "utf-8", .prefixOnlyWithData = false, .library = library},
                           [&](const std::string& m) { messages.push_back(m); });
    EXPECT_FALSE(context.setUp());
    EXPECT_EQ(messages, (std::vector<std::string>{"aspell-15.dll not found in C:\\Vorlix"}));
    EXPECT_EQ(context.speller(), nullptr);
    EXPECT_EQ(context.checker(), nullptr);
    context.tearDown();
    EXPECT_FALSE(context.setUp());
    EXPECT_EQ(library->calls, 2);
    EXPECT_EQ(messages.size(), 2u);
}

// A null library has to end in a failed set-up with one message. Only the words "Aspell library"
// are required, so the rest of the text may change.
TEST(AspellApi, WithoutALibraryACheckSaysSoInsteadOfCrashing) {
    std::vector<std::string> messages;
    SpellerContext context("", {.encoding = "utf-8", .prefixOnlyWithData = false, .library = nullptr},
                           [&](const std::string& m) { messages.push_back(m); });
    EXPECT_FALSE(context.setUp());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("Aspell library"), std::string::npos) << messages[0];
}

#ifdef SPELL_ASPELL_WINDOWS_DEF
// The Windows program looks the same names up in aspell-15.dll: each is among its exports.
TEST(AspellApi, EveryCallIsExportedByTheWindowsLibrary) {
    std::ifstream def(SPELL_ASPELL_WINDOWS_DEF);
    // Without the definition file there is nothing to compare with, so the test is skipped and
    // does not fail.
    if (!def) GTEST_SKIP() << "no " << SPELL_ASPELL_WINDOWS_DEF;
    std::set<std::string> exports;
    std::string line;
    // Only the first word of a line is kept, so "name @12" gives "name", and blank lines give
    // nothing. Headings such as EXPORTS land in the set too, but no call has such a name.
    while (std::getline(def, line)) {
        std::istringstream words(line);
        std::string first;
        if (words >> first) exports.insert(first);
    }
    AspellApi api;
    // The address of the set merely serves as a non-null answer; binding stores it and nothing
    // calls it.
    const auto missing = bindAspellApi(
        api, [&](const char* name) -> void* { return exports.count(name) ? &exports : nullptr; }, false);
    EXPECT_TRUE(missing.empty()) << missing.front();
}
#endif

}  // namespace
}  // namespace checker_dialog_tests
