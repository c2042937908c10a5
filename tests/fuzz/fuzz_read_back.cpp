// The free edition's read-back, a whole press on the simulated desktop: whatever the Aspell
// program leaves in the temporary file (any bytes, NULs included, nothing at all, a folder)
// and however it ends, the editor ends up with its text as it was or with exactly the
// file's text, never a part of it; the Aspell program got exactly the selection; a
// successful check leaves no file behind; and the program ends normally.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/message_boxes.h"
#include "tests/checker_external/checker_setup.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using fuzz_support::fail;

enum class Outcome { corrected, fileRemoved, failingStatus, folderInstead, correctedWithBackup };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const auto outcome = static_cast<Outcome>(in.ConsumeIntegralInRange(0, 4));
    std::string selection = in.ConsumeRandomLengthString(200);
    // The cycle refuses a selection with a NUL before any file work; that is another test's.
    selection.erase(std::remove(selection.begin(), selection.end(), '\0'), selection.end());
    if (selection.empty()) selection = "teh text";
    const std::string corrected = in.ConsumeRemainingBytesAsString();

    checker_test::CheckerSetup s;
    const std::string path = s.log.file("check.tmp");
    s.settings("AspellTempFile=" + path + "\r\n");
    checker_test::writeFile(s.programDir() + "aspell", "");
    std::string given;
    s.p.desktop.setConsoleRunner([&](const std::string&, const std::string&) {
        given = checker_test::readFile(path);
        std::error_code ec;
        switch (outcome) {
            case Outcome::corrected:
                checker_test::writeFile(path, corrected);
                return 0;
            case Outcome::correctedWithBackup:
                checker_test::writeFile(path + ".bak", given);
                checker_test::writeFile(path, corrected);
                return 0;
            case Outcome::fileRemoved:
                std::filesystem::remove(path, ec);
                return 0;
            case Outcome::failingStatus:
                checker_test::writeFile(path, corrected);
                return 1;
            case Outcome::folderInstead:
                std::filesystem::remove(path, ec);
                std::filesystem::create_directory(path, ec);
                return 0;
        }
        return 0;
    });

    auto& editor = s.p.desktop.openEditor("Notes", "[" + selection + "]");
    editor.select(1, 1 + selection.size());
    bool quitting = false;
    const auto step = [&] {
        if (s.p.desktop.messageBoxOpen()) {
            if (std::getenv("FUZZ_VERBOSE"))
                std::fprintf(stderr, "box: %s\n", s.p.desktop.openMessageBox().text.c_str());
            s.p.desktop.answerMessageBox(platform::kAnswerOk);
        } else if (!quitting) {
            quitting = true;
            s.p.desktop.activate(s.p.mainWindow());
            s.p.desktop.pressEscape(s.p.mainWindow());
        }
    };
    s.p.desktop.script([&] {
        s.p.desktop.activate(editor.handle());
        s.p.desktop.pressHotkey(platform::mod::win, 'Z');
    });
    for (int i = 0; i < 6; ++i) s.p.desktop.script(step);
    s.p.run();

    if (given != selection) fail("the Aspell program was not given exactly the selection");
    const std::string upToNul = corrected.substr(0, corrected.find('\0'));
    const std::string now = editor.text();
    const bool untouched = now == "[" + selection + "]";
    const bool pasted = now == "[" + upToNul + "]";
    const bool mayPaste = outcome == Outcome::corrected || outcome == Outcome::correctedWithBackup;
    if (!untouched && !(mayPaste && pasted)) fail("the editor holds neither its text nor the file's");
    if (mayPaste && upToNul == corrected && !pasted) fail("a plain corrected text was not pasted");
    if (pasted && !untouched && (std::filesystem::exists(path) || std::filesystem::exists(path + ".bak")))
        fail("a successful check left its files behind");
    return 0;
}
