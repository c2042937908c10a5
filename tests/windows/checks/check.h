// A minimal check list for the Windows programs run under Wine (GoogleTest is not built for
// the Windows target): each failed check prints what and where, and the exit code says
// whether any failed.
#pragma once

#include <cstdio>
#include <string>

namespace win_checks {

inline int& failures() {
    static int count = 0;
    return count;
}

inline void check(bool ok, const std::string& what, const char* file, int line) {
    std::printf("%s %s (%s:%d)\n", ok ? "ok  " : "FAIL", what.c_str(), file, line);
    if (!ok) ++failures();
}

// Every case takes the rest of the command line; false when it could not run at all.
bool aspellLibrary(int argc, char** argv);
bool aspellMissing(int argc, char** argv);
bool aspellIncomplete(int argc, char** argv);
bool codePage(int argc, char** argv);
bool desktop(int argc, char** argv);
bool layout(int argc, char** argv);
bool dialogFocus(int argc, char** argv);
bool hotkeyControl(int argc, char** argv);
bool resources(int argc, char** argv);
bool signIn(int argc, char** argv);

}  // namespace win_checks

#define CHECK(cond, what) ::win_checks::check((cond), (what), __FILE__, __LINE__)
