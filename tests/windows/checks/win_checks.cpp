// win_checks CASE ARGS...: runs one case and exits 0 when every check held. The arguments
// are taken as UTF-8 from the wide command line, so a folder outside the ANSI code page
// reaches a case whole.
// clang-format off
#include <windows.h>
#include <shellapi.h>
// clang-format on

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/win32_text.h"
#include "tests/windows/checks/check.h"

int main() {
    int argc = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &argc);
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(win32desk::fromWide(wide[i], wcslen(wide[i])));
    LocalFree(wide);
    std::vector<char*> pointers;
    for (auto& a : arguments) pointers.push_back(a.data());
    pointers.push_back(nullptr);
    char** argv = pointers.data();
    const struct {
        const char* name;
        bool (*run)(int, char**);
    } cases[] = {
        {"aspell-library", win_checks::aspellLibrary},
        {"aspell-missing", win_checks::aspellMissing},
        {"aspell-incomplete", win_checks::aspellIncomplete},
        {"code-page", win_checks::codePage},
        {"desktop", win_checks::desktop},
        {"layout", win_checks::layout},
        {"dialog-focus", win_checks::dialogFocus},
        {"hotkey-control", win_checks::hotkeyControl},
        {"resources", win_checks::resources},
        {"sign-in", win_checks::signIn},
    };
    if (argc < 2) {
        std::printf("usage: win_checks CASE ARGS...\n");
        return 2;
    }
    for (const auto& c : cases) {
        if (std::strcmp(argv[1], c.name) != 0) continue;
        if (!c.run(argc - 2, argv + 2)) {
            std::printf("FAIL %s could not run\n", c.name);
            return 1;
        }
        std::printf("%d failed\n", win_checks::failures());
        return win_checks::failures() == 0 ? 0 : 1;
    }
    std::printf("unknown case %s\n", argv[1]);
    return 2;
}
