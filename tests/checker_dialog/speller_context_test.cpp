// Setting up and tearing down the speller: where Aspell's data is taken from, Aspell's
// own messages on failure, and the personal word list saved in every state.
#include "checker_dialog/speller_context.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/checker_dialog/host_speller_options.h"
#include "tests/checker_dialog/scoped_home.h"

namespace checker_dialog_tests {
namespace {

namespace fs = std::filesystem;
using checker_dialog::linkedAspellLibrary;
using checker_dialog::SpellerContext;

// Where this build of Aspell looks for dictionaries, with the prefix given or its own.
std::string aspellDictDir(const std::string& prefix = {}) {
    AspellConfig* config = new_aspell_config();
    if (!prefix.empty()) aspell_config_replace(config, "prefix", prefix.c_str());
    // Copied into a string before the config is deleted, because the returned pointer belongs to
    // the config.
    const std::string dir = aspell_config_retrieve(config, "dict-dir");
    delete_aspell_config(config);
    return dir;
}

// A document checker that cannot be made: Aspell's own error object, for a language
// that has no dictionary.
AspellCanHaveError* failingChecker(AspellSpeller*) {
    AspellConfig* config = new_aspell_config();
    aspell_config_replace(config, "lang", "xx");
    // Aspell returns the failure as an object instead of a speller, and it stays valid after the
    // config is deleted. Whoever called the factory has to deal with it.
    AspellCanHaveError* error = new_aspell_speller(config);
    delete_aspell_config(config);
    return error;
}

// Contexts are locals of the tests, so they are destroyed before the fixture. That order matters
// twice: their callback writes to messages, and their teardown saves the personal word list while
// HOME still points to the test's own folder.
class SpellerContextTest : public ::testing::Test {
protected:
    SpellerContext context(const std::string& programDir = {},
                           SpellerContext::CheckerFactory factory = nullptr,
                           checker_dialog::SpellerOptions options = hostSpellerOptions()) {
        return SpellerContext(
            programDir, std::move(options), [this](const std::string& m) { messages.push_back(m); }, factory);
    }
    bool accepts(SpellerContext& c, const char* word) {
        // Needs a context whose setUp() has made a speller. The length -1 means the word ends at
        // its null character. Aspell answers 1 for a known word, 0 for an unknown one and -1 for
        // an error, so an error counts as not accepted.
        return aspell_speller_check(c.speller(), word, -1) == 1;
    }

    ScopedHome home;
    std::vector<std::string> messages;
};

TEST_F(SpellerContextTest, TheSystemDictionaryIsUsedWhenTheProgramFolderHasNoAspellData) {
    // No program folder at all, then one that exists but holds no Aspell data: with
    // prefixOnlyWithData set, both must end at the system's dictionary.
    for (const std::string& programDir : {std::string(), home.path().string()}) {
        SpellerContext c = context(programDir);
        ASSERT_TRUE(c.setUp()) << programDir;
        EXPECT_NE(c.checker(), nullptr);
        EXPECT_TRUE(accepts(c, "hello"));
        EXPECT_FALSE(accepts(c, "helo"));
        c.tearDown();
        EXPECT_EQ(c.speller(), nullptr);
        EXPECT_EQ(c.checker(), nullptr);
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(SpellerContextTest, WithoutThePrefixFallbackTheProgramFolderIsThePrefixEvenWithoutAspellData) {
    // Aspell shipped beside the program: a folder without its data is an incomplete copy,
    // which Aspell's own message names, rather than a silent switch to another dictionary.
    SpellerContext c =
        context(home.path().string(), nullptr,
                {.encoding = "utf-8", .prefixOnlyWithData = false, .library = linkedAspellLibrary()});
    // The same folder sets up fine in the test above; only prefixOnlyWithData differs.
    EXPECT_FALSE(c.setUp());
    ASSERT_EQ(messages.size(), 1u);
    // rfind with position 0 tests how the message starts. The language named after the quotation
    // mark depends on the environment, so it is left out.
    EXPECT_EQ(messages[0].rfind("No word lists can be found for the language \"", 0), 0u) << messages[0];
}

TEST_F(SpellerContextTest, AProgramFolderWithAspellDataIsTheDictionaryPrefix) {
    const fs::path programDir = home.path() / "program";
    // Aspell itself is asked where it would look under this prefix, so the test does not depend on
    // how a build lays out its folders.
    const fs::path dictDir = aspellDictDir(programDir.string());
    // Only the parent is created, since the link takes the last name itself and could not be made
    // over an existing folder.
    fs::create_directories(dictDir.parent_path());
    fs::create_directory_symlink(aspellDictDir(), dictDir);
    SpellerContext c = context(programDir.string());
    ASSERT_TRUE(c.setUp()) << (messages.empty() ? "" : messages.front());
    const AspellConfig* used = aspell_speller_config(c.speller());
    // Accepting "hello" would prove nothing alone, as the system's dictionary knows it too. The
    // live speller's own config tells which folder was used.
    EXPECT_EQ(std::string(aspell_config_retrieve(const_cast<AspellConfig*>(used), "dict-dir")),
              dictDir.string());
    EXPECT_TRUE(accepts(c, "hello"));
}

TEST_F(SpellerContextTest, AProgramFolderWithEmptyAspellDataFailsWithAspellsOwnMessageOnce) {
    const fs::path programDir = home.path() / "program";
    // The folder exists but is empty, which is enough to make the program folder the prefix, so
    // there is no fallback to the system's dictionary.
    fs::create_directories(aspellDictDir(programDir.string()));
    SpellerContext c = context(programDir.string());
    EXPECT_FALSE(c.setUp());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind("No word lists can be found for the language \"", 0), 0u) << messages[0];
    EXPECT_EQ(c.speller(), nullptr);
    EXPECT_EQ(c.checker(), nullptr);
    // Tearing down must be harmless after a failed setup and when repeated; the destructor follows
    // as well.
    c.tearDown();
    c.tearDown();
    EXPECT_EQ(home.personalWordLists(), "") << "nothing to save without a speller";
}

TEST_F(SpellerContextTest, AWordAddedInOneCheckIsAcceptedInTheNext) {
    {
        SpellerContext first = context();
        ASSERT_TRUE(first.setUp());
        EXPECT_FALSE(accepts(first, "zorblaxian"));
        first.addToPersonal("zorblaxian");
        // The list is written here, before the second context sets up and reads it.
        first.tearDown();
    }
    EXPECT_TRUE(home.personalListHas("zorblaxian"));
    SpellerContext second = context();
    ASSERT_TRUE(second.setUp());
    EXPECT_TRUE(accepts(second, "zorblaxian"));
}

TEST_F(SpellerContextTest, AFailedCheckerCreationReportsOnceAndStillSavesTheSpeller) {
    // The speller is made before the checker, so this failure leaves a speller without a checker.
    // It must stay usable until tearDown(), or words added to it would be lost.
    SpellerContext c = context({}, &failingChecker);
    EXPECT_FALSE(c.setUp());
    EXPECT_EQ(messages, std::vector<std::string>{"No word lists can be found for the language \"xx\"."});
    ASSERT_NE(c.speller(), nullptr);
    EXPECT_EQ(c.checker(), nullptr);
    c.addToPersonal("quuxword");
    c.tearDown();
    EXPECT_EQ(c.speller(), nullptr);
    EXPECT_TRUE(home.personalListHas("quuxword"));
}

TEST_F(SpellerContextTest, SettingUpLeavesTheProgramsLocaleAsItWas) {
    // Aspell picks the language from this environment; the program stays in its own locale.
    setenv("LC_ALL", "C.UTF-8", 1);
    // With a null pointer setlocale only reports the locale. The answer is copied because later
    // calls may overwrite its buffer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    SpellerContext c = context();
    ASSERT_TRUE(c.setUp());
    EXPECT_EQ(std::string(std::setlocale(LC_ALL, nullptr)), before);
    EXPECT_TRUE(accepts(c, "hello"));
}

TEST_F(SpellerContextTest, TheContextTearsItselfDownWhenDestroyed) {
    {
        SpellerContext c = context();
        ASSERT_TRUE(c.setUp());
        // No tearDown() follows, so only the destructor at the end of the block can save the word.
        c.addToPersonal("frobnicated");
    }
    EXPECT_TRUE(home.personalListHas("frobnicated"));
}

TEST_F(SpellerContextTest, ACheckThatAddedNoWordLeavesThePersonalListFileUntouched) {
    {
        SpellerContext c = context();
        ASSERT_TRUE(c.setUp());
        c.addToPersonal("zorblaxian");
    }
    fs::path list;
    // Found by its extension, because the file's name depends on the language Aspell picks from
    // the environment.
    for (const auto& entry : fs::directory_iterator(home.path()))
        if (entry.path().extension() == ".pws") list = entry.path();
    ASSERT_FALSE(list.empty());
    const auto old = fs::last_write_time(list) - std::chrono::hours(1);
    // Set back an hour so that a rewrite would show even on a file system with coarse time stamps;
    // two writes in quick succession could otherwise carry the same time.
    fs::last_write_time(list, old);
    {
        SpellerContext c = context();
        ASSERT_TRUE(c.setUp());
        // Shows that the second check did read the list, so the unchanged time does not come from
        // a context that ignored the file.
        EXPECT_TRUE(accepts(c, "zorblaxian"));
    }
    EXPECT_EQ(fs::last_write_time(list), old) << "the list was written again with nothing added";
    EXPECT_TRUE(home.personalListHas("zorblaxian"));
}

}  // namespace
}  // namespace checker_dialog_tests
