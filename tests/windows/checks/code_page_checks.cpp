// The free edition's code-page decision with the system's own conversions: a text goes to
// the Aspell program only when it comes back from the ANSI code page unchanged.
#include <windows.h>

#include <string>

#include "checker_external/file_text.h"
#include "platform/win32/win32_code_page.h"
#include "tests/windows/checks/check.h"

namespace win_checks {

bool codePage(int, char**) {
    using checker_external::encodeLosslessly;
    const win32::Win32AnsiCodePage western(1252);
    const struct {
        const char* utf8;
        bool survives;
        const char* bytes;      // in Windows-1252, when it survives
        const char* firstLost;  // otherwise
    } cases[] = {
        {"plain text\r\nline two", true, "plain text\r\nline two", ""},
        {"", true, "", ""},
        {"caf\xc3\xa9 na\xc3\xafve", true, "caf\xe9 na\xefve", ""},
        {"5 \xe2\x82\xac", true, "5 \x80", ""},  // the euro sign is in 1252
        // Polish letters: only ó is in 1252; ż has no form there (it must not become "z").
        {"Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87", false, "", "\xc5\xbc"},
        {"\xc4\x87", false, "", "\xc4\x87"},  // ć, which best fit would turn into c
        {"\xce\xa9 ohm", false, "", "\xce\xa9"},
        {"emoji \xf0\x9f\x98\x80", false, "", "\xf0\x9f\x98\x80"},
        {"bad \xff utf-8", false, "", ""},
    };
    for (const auto& c : cases) {
        const auto encoded = encodeLosslessly(western, c.utf8);
        CHECK(encoded.bytes.has_value() == c.survives, std::string("round trip of \"") + c.utf8 + "\"");
        if (c.survives && encoded.bytes)
            CHECK(*encoded.bytes == c.bytes, std::string("1252 bytes of ") + c.utf8);
        if (!c.survives) CHECK(encoded.firstLost == c.firstLost, std::string("first lost of ") + c.utf8);
    }
    const auto back = western.decode("caf\xe9 \x80");
    CHECK(back && *back == "caf\xc3\xa9 \xe2\x82\xac", "1252 bytes come back as UTF-8");

    // A system set to UTF-8 throughout takes every valid text unchanged.
    const win32::Win32AnsiCodePage utf8(CP_UTF8);
    const auto polish = encodeLosslessly(utf8, "Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87");
    CHECK(polish.bytes && *polish.bytes == "Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87",
          "UTF-8 code page keeps everything");

    const win32::Win32AnsiCodePage system;
    std::printf("system ANSI code page: %u\n", system.codePage());
    CHECK(system.codePage() == GetACP(), "the default is the system's ANSI code page");
    return true;
}

}  // namespace win_checks
