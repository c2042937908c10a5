// The Aspell library as a file beside the program, loaded at the first check that finds it:
// which file is missing where, a file that is no library or not Aspell's, and the real
// library found, bound and kept. Loaded here with dlopen, as Windows loads aspell-15.dll.
#include "checker_dialog/loaded_aspell_library.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "checker_dialog/speller_context.h"
#include "tests/checker_dialog/scoped_home.h"

namespace checker_dialog_tests {
namespace {

namespace fs = std::filesystem;
using checker_dialog::LoadedAspellLibrary;

// Runs LoadedAspellLibrary against real files in a temporary program folder, with dlopen behind
// the platform's loader interface. A test leaves the folder empty or puts a text file or a
// symbolic link there as aspell-15.dll, then asks for the function table through api() or a
// SpellerContext. What comes back is a table or a problem text, and the tests compare either one.
// DlLoader counts load attempts, which tells a file never tried from a library loaded once and
// kept.
class DlLibrary final : public platform::LoadedLibrary {
public:
    explicit DlLibrary(void* handle) : m_handle(handle) {}
    // Gives back the reference that dlopen took. Pointers from symbol() must not be used
    // afterwards unless something else keeps the library loaded.
    ~DlLibrary() override { dlclose(m_handle); }
    DlLibrary(const DlLibrary&) = delete;
    DlLibrary& operator=(const DlLibrary&) = delete;
    void* symbol(const char* name) override { return dlsym(m_handle, name); }

private:
    void* m_handle;
};

class DlLoader final : public platform::LibraryLoader {
public:
    bool exists(const std::string& path) override { return fs::exists(path); }
    std::unique_ptr<platform::LoadedLibrary> load(const std::string& path, std::string& reason) override {
        // Counted before the attempt, so a load that fails counts too.
        ++loads;
        // RTLD_NOW resolves undefined symbols here, so a library with unmet dependencies fails at
        // the load and not at some later call.
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            // dlerror describes the latest failure and then clears it, so it is read before any
            // other dl call.
            reason = dlerror();
            return nullptr;
        }
        return std::make_unique<DlLibrary>(handle);
    }
    int loads = 0;
};

// The file a function of this process was loaded from.
std::string fileOf(const void* function) {
    Dl_info info{};
    // An address that belongs to no loaded file gives an empty string, which place() turns into a
    // failed assertion.
    return dladdr(function, &info) && info.dli_fname ? info.dli_fname : "";
}
// The Aspell library this test is linked with, and a library that is not Aspell's (the C library).
const std::string kAspell = fileOf(reinterpret_cast<const void*>(&new_aspell_config));
const std::string kNotAspell = fileOf(reinterpret_cast<const void*>(&dlsym));

class LoadedAspellLibraryTest : public ::testing::Test {
protected:
    LoadedAspellLibraryTest() : folder(home.path().string() + "/program") { fs::create_directory(folder); }

    std::shared_ptr<LoadedAspellLibrary> library() {
        return std::make_shared<LoadedAspellLibrary>(folder, "aspell-15.dll", '/', loader);
    }
    void place(const std::string& target) {
        ASSERT_FALSE(target.empty());
        // dlopen goes by the file's content, so a link named .dll to a Linux library loads like
        // the library itself.
        fs::create_symlink(target, folder + "/aspell-15.dll");
    }
    std::string problemOf(LoadedAspellLibrary& l) {
        std::string problem;
        EXPECT_EQ(l.api(problem), nullptr);
        return problem;
    }

    // Declared before folder, whose initial value is built from home.path().
    ScopedHome home;
    std::string folder;
    std::shared_ptr<DlLoader> loader = std::make_shared<DlLoader>();
};

TEST_F(LoadedAspellLibraryTest, AMissingLibraryIsNamedWithItsFolderAndNothingIsLoaded) {
    auto l = library();
    EXPECT_EQ(problemOf(*l),
              "Cannot check spelling: aspell-15.dll was not found in " + folder +
                  ". The Aspell library belongs in the program's folder, with Aspell's data and "
                  "dict folders.");
    EXPECT_EQ(loader->loads, 0);
}

TEST_F(LoadedAspellLibraryTest, AFileThatIsNoLibraryIsNamedWithTheSystemsReason) {
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before the load.
    std::ofstream(folder + "/aspell-15.dll") << "not a library";
    auto l = library();
    const std::string problem = problemOf(*l);
    // rfind with position 0 can match only at the start. The reason after the bracket is the
    // system's own and is not compared.
    EXPECT_EQ(problem.rfind("Cannot check spelling: " + folder + "/aspell-15.dll could not be loaded (", 0),
              0u)
        << problem;
}

TEST_F(LoadedAspellLibraryTest, ALibraryOfAnotherMakeIsNamedWithTheFirstFunctionItLacks) {
    place(kNotAspell);
    auto l = library();
    EXPECT_EQ(problemOf(*l),
              "Cannot check spelling: " + folder +
                  "/aspell-15.dll has no function new_aspell_config; it is not the GNU Aspell 0.60 "
                  "library.");
}

TEST_F(LoadedAspellLibraryTest, TheRealLibraryIsBoundOnceAndChecksSpelling) {
    place(kAspell);
    auto l = library();
    std::string problem;
    const checker_dialog::AspellApi* api = l->api(problem);
    ASSERT_NE(api, nullptr) << problem;
    EXPECT_TRUE(api->complete());
    EXPECT_EQ(l->api(problem), api);
    EXPECT_EQ(loader->loads, 1) << "kept for the program's life";

    std::vector<std::string> messages;
    checker_dialog::SpellerContext context("",
                                           {.encoding = "utf-8", .prefixOnlyWithData = true, .library = l},
                                           [&](const std::string& m) { messages.push_back(m); });
    ASSERT_TRUE(context.setUp()) << (messages.empty() ? "" : messages[0]);
    EXPECT_EQ(api->aspell_speller_check(context.speller(), "spelling", -1), 1);
    // Aspell returns 0 for a misspelt word and -1 for an error; either passes here.
    EXPECT_NE(api->aspell_speller_check(context.speller(), "speling", -1), 1);
}

TEST_F(LoadedAspellLibraryTest, ALibraryPutInPlaceAfterAFailedCheckServesTheNext) {
    auto l = library();
    std::vector<std::string> messages;
    checker_dialog::SpellerContext first("", {.encoding = "utf-8", .prefixOnlyWithData = true, .library = l},
                                         [&](const std::string& m) { messages.push_back(m); });
    EXPECT_FALSE(first.setUp());
    EXPECT_EQ(messages.size(), 1u);
    place(kAspell);
    // Shares l with the failed context, so this passes only if l looks for the file again and does
    // not remember the failure.
    checker_dialog::SpellerContext next("", {.encoding = "utf-8", .prefixOnlyWithData = true, .library = l},
                                        [&](const std::string& m) { messages.push_back(m); });
    EXPECT_TRUE(next.setUp());
    EXPECT_EQ(messages.size(), 1u);
}

}  // namespace
}  // namespace checker_dialog_tests
