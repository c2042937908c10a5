// aspell-15.dll loaded from a program folder: a whole check through the loaded table (a long
// text also in parts on several threads, a speller each), the personal word list under that
// folder, and a missing or foreign library named in words.
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "checker_dialog/loaded_aspell_library.h"
#include "checker_dialog/speller_context.h"
#include "checker_dialog/whole_text_check.h"
#include "platform/win32/win32_library_loader.h"
#include "platform/win32/win32_text.h"
#include "tests/windows/checks/check.h"

namespace win_checks {

namespace {

using checker_dialog::SpellerContext;

// Member order matters: the library is built first because the speller context's options take it,
// and the message list exists before the callback that fills it. Destruction runs in reverse, so
// the context goes while both are still there. The callback captures this, so an instance must
// stay where it was built.
struct Context {
    explicit Context(const std::string& folder)
        : library(std::make_shared<checker_dialog::LoadedAspellLibrary>(
              folder, "aspell-15.dll", '\\', std::make_shared<win32::Win32LibraryLoader>())),
          context(folder, {.encoding = "utf-8", .prefixOnlyWithData = false, .library = library},
                  [this](const std::string& m) { messages.push_back(m); }) {}
    std::shared_ptr<checker_dialog::LoadedAspellLibrary> library;
    std::vector<std::string> messages;
    SpellerContext context;
};

// The misspellings of one line as (byte offset, byte length) pairs.
std::vector<std::pair<unsigned, unsigned>> misspellings(SpellerContext& c, const char* line) {
    const auto& api = c.api();
    // The length -1 tells Aspell that the line ends at its null byte.
    api.aspell_document_checker_process(c.checker(), line, -1);
    std::vector<std::pair<unsigned, unsigned>> found;
    for (;;) {
        // Each call moves on to the next misspelling of the line handed over above; a token of
        // length 0 means there are no more.
        const AspellToken t = api.aspell_document_checker_next_misspelling(c.checker());
        if (t.len == 0) break;
        found.emplace_back(t.offset, t.len);
    }
    return found;
}

std::vector<std::string> suggestions(SpellerContext& c, const std::string& word) {
    const auto& api = c.api();
    std::vector<std::string> words;
    const AspellWordList* list =
        api.aspell_speller_suggest(c.speller(), word.c_str(), static_cast<int>(word.size()));
    // No list counts as no suggestions, so the caller's search simply fails.
    if (!list) return words;
    AspellStringEnumeration* e = api.aspell_word_list_elements(list);
    while (const char* s = api.aspell_string_enumeration_next(e)) words.emplace_back(s);
    // The enumeration belongs to the caller and is freed here, after its words were copied into
    // strings; the word list itself stays the speller's and is not freed.
    api.delete_aspell_string_enumeration(e);
    return words;
}

bool contains(const std::vector<std::string>& words, const std::string& word) {
    for (const auto& w : words)
        if (w == word) return true;
    return false;
}

// A failed query of any kind counts as absent, and a folder of that name would count as present.
bool fileExists(const std::string& path) {
    return GetFileAttributesW(win32desk::toWide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

bool aspellLibrary(int argc, char** argv) {
    // The first argument is the program folder, not a program name; without it there is nothing to
    // check.
    if (argc < 1) return false;
    const std::string folder = argv[0];
    // A word list left by an earlier run would already hold "Quendrix", and the check that it is
    // unknown before being added would fail.
    DeleteFileW(win32desk::toWide(folder + "\\en.pws").c_str());
    {
        Context c(folder);
        CHECK(c.context.setUp(), "the speller is made from aspell-15.dll in " + folder);
        CHECK(c.messages.empty(), "no message: " + (c.messages.empty() ? std::string() : c.messages[0]));
        // The steps below hand the checker and speller straight to Aspell, so they cannot run
        // after a failed setup.
        if (!c.context.checker()) return true;
        CHECK(
            (misspellings(c.context, "I like speling") == std::vector<std::pair<unsigned, unsigned>>{{7, 7}}),
            "\"speling\" is found at byte 7");
        // UTF-8 throughout, offsets in bytes: "Zażółć" is 10 bytes. The English dictionary's
        // letters are Latin-1, so its word ends before "ł": "Zażó", 6 bytes.
        const auto polish = misspellings(c.context, "Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 is helo");
        for (const auto& [offset, length] : polish)
            std::printf("misspelling at %u, %u bytes\n", offset, length);
        // The second pair shows that offsets count bytes: 10 for the first word, then " is " adds
        // 4, so "helo" starts at 14. Counted in characters it would start at 10.
        CHECK((polish == std::vector<std::pair<unsigned, unsigned>>{{0, 6}, {14, 4}}),
              "UTF-8 words are whole and their offsets are bytes");
        CHECK(contains(suggestions(c.context, "speling"), "spelling"),
              "\"spelling\" is suggested for \"speling\"");
        // Aspell answers 1 for a known word, 0 for an unknown one and -1 for an error.
        CHECK(c.context.api().aspell_speller_check(c.context.speller(), "Quendrix", -1) != 1,
              "\"Quendrix\" is unknown before it is added");
        c.context.addToPersonal("Quendrix");
        c.context.tearDown();
    }
    // Looked for only after the teardown and the end of the first context, when the added word has
    // to be on disk.
    CHECK(fileExists(folder + "\\en.pws"), "the personal word list is saved under the program folder");
    {
        // This context shares no object with the first, so it can know the added word only from
        // the saved list.
        Context next(folder);
        CHECK(next.context.setUp(), "a second check sets up again");
        if (next.context.speller()) {
            CHECK(next.context.api().aspell_speller_check(next.context.speller(), "Quendrix", -1) == 1,
                  "the word added in the last check is accepted");
            // A long text is checked in parts on threads of their own, each with its own speller.
            std::string text;
            while (text.size() < 600 * 1024) text += "Quendrix ran past the quiet garden.\r\n";
            // The text is at least 614400 bytes of 37-byte lines, each holding the added word. A
            // part whose speller had not loaded the personal list would therefore report a
            // misspelling.
            CHECK(checker_dialog::wholeTextHasNoMisspelling(text, next.context, 40, 4),
                  "a long text checked in four parts at once is clean, the added word in every part");
            // The text ends with a line break, so "wrod" stands as a word of its own, and being at
            // the very end it falls to the last part. This catches a result that ignores that
            // part.
            CHECK(!checker_dialog::wholeTextHasNoMisspelling(text + "wrod", next.context, 40, 4),
                  "a misspelling in its last part is found");
        }
    }
    return true;
}

// Expects a folder that holds no aspell-15.dll.
bool aspellMissing(int argc, char** argv) {
    if (argc < 1) return false;
    const std::string folder = argv[0];
    Context c(folder);
    CHECK(!c.context.setUp(), "no speller without aspell-15.dll");
    CHECK(c.messages.size() == 1, "one message");
    const std::string message = c.messages.empty() ? std::string() : c.messages[0];
    std::printf("message: %s\n", message.c_str());
    CHECK(message.find("aspell-15.dll") != std::string::npos, "it names the file");
    CHECK(message.find(folder) != std::string::npos, "it names the folder");
    CHECK(c.context.speller() == nullptr && c.context.checker() == nullptr, "nothing is left set");
    // Tearing down after a failed setup has to be harmless. The second setup then fails afresh
    // instead of reusing the first result, which brings the messages to 2; the count is read after
    // setUp because && evaluates left to right.
    c.context.tearDown();
    CHECK(!c.context.setUp() && c.messages.size() == 2, "the next check looks again and says so again");
    return true;
}

// Expects a folder whose aspell-15.dll can be loaded but lacks Aspell's functions.
bool aspellIncomplete(int argc, char** argv) {
    if (argc < 1) return false;
    const std::string folder = argv[0];
    Context c(folder);
    // The context is still alive when the module is looked up at the end, so the unloading has to
    // happen within this failed setup and not in a destructor.
    CHECK(!c.context.setUp(), "no speller from a library without Aspell's functions");
    const std::string message = c.messages.empty() ? std::string() : c.messages[0];
    std::printf("message: %s\n", message.c_str());
    CHECK(message.find(folder + "\\aspell-15.dll") != std::string::npos, "it names the file where it is");
    // Naming this function fixes the lookup order too: it has to be the first one found missing.
    CHECK(message.find("has no function aspell_config_replace") != std::string::npos,
          "it names the first function missing");
    // The library is let go, so it could be replaced while the program runs.
    CHECK(GetModuleHandleA((folder + "\\aspell-15.dll").c_str()) == nullptr,
          "the foreign library is unloaded");
    return true;
}

}  // namespace win_checks
