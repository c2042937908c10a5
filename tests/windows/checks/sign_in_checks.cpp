// The start at sign-in on Windows: the user's Run entry that the installer also makes, added
// for a program folder outside the ANSI code page and removed again, another entry left alone.
#include <windows.h>

#include <string>

#include "platform/win32/win32_services.h"
#include "platform/win32/win32_text.h"
#include "tests/windows/checks/check.h"

namespace win_checks {

namespace {

const wchar_t* const kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The entry's text as UTF-8; empty when there is none.
std::string runEntry(const std::string& name) {
    wchar_t value[1024] = {};
    DWORD size = sizeof value;
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, win32desk::toWide(name).c_str(), RRF_RT_REG_SZ, nullptr,
                     value, &size) != ERROR_SUCCESS)
        return {};
    return win32desk::fromWide(value, wcslen(value));
}

}  // namespace

bool signIn(int, char**) {
    win32desk::Win32Shell shell;
    const std::string exe =
        "C:\\users\\\xe7\x8e\x8b\xe4\xbc\x9f\\Pr\xc3\xbc"
        "fung \xce\xa9mega\\vorlix.exe";
    CHECK(shell.offersStartAtSignIn(), "Windows offers the start at sign-in");
    CHECK(shell.setStartAtSignIn("Other", "C:\\other.exe", true), "another program's entry is made");
    CHECK(!shell.startsAtSignIn("VorlixCheck"), "no entry before");
    CHECK(shell.setStartAtSignIn("VorlixCheck", exe, true), "the entry is added");
    CHECK(shell.startsAtSignIn("VorlixCheck"), "the entry is seen");
    CHECK(runEntry("VorlixCheck") == "\"" + exe + "\"",
          "it starts the program, quoted: " + runEntry("VorlixCheck"));
    CHECK(shell.setStartAtSignIn("VorlixCheck", exe, false), "the entry is removed");
    CHECK(!shell.startsAtSignIn("VorlixCheck") && runEntry("VorlixCheck").empty(), "the entry is gone");
    CHECK(shell.setStartAtSignIn("VorlixCheck", exe, false), "removing a missing entry is no failure");
    CHECK(runEntry("Other") == "\"C:\\other.exe\"", "another program's entry stays");
    shell.setStartAtSignIn("Other", "", false);
    return true;
}

}  // namespace win_checks
