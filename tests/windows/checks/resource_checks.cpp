// What Explorer shows of a program and what Windows reads before it runs: the version
// information, the icons of every size the dialogs name, and the manifest.
#include <windows.h>

#include <string>
#include <vector>

#include "tests/windows/checks/check.h"

namespace win_checks {

namespace {

// Widens one char at a time with no code page conversion, so it suits plain ASCII such as the
// version keys passed to it.
std::wstring wide(const std::string& s) {
    return std::wstring(s.begin(), s.end());
}

std::string narrow(const wchar_t* s) {
    std::string out;
    for (; s && *s; ++s) out += static_cast<char>(*s < 128 ? *s : '?');
    return out;
}

// Looks the key up in the string table for U.S. English, Unicode (040904b0). An absent key gives
// "(none)", which keeps it apart from a key that is present with an empty value.
std::string versionString(const std::vector<char>& info, const char* key) {
    const std::wstring path = L"\\StringFileInfo\\040904b0\\" + wide(key);
    // VerQueryValueW points this into info rather than allocating, so there is nothing to free,
    // and narrow copies the text out.
    wchar_t* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), path.c_str(), reinterpret_cast<void**>(&value), &length))
        return "(none)";
    return narrow(value);
}

#pragma pack(push, 2)
// Mirrors the resource's layout byte for byte. The packing of 2 keeps an entry at 14 bytes;
// default alignment would pad it to 16, and every entry after the first would be read from the
// wrong place.
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved, type, count;
};
#pragma pack(pop)

// The sizes (width) in one icon group resource; empty when there is no such group.
std::vector<int> iconSizes(HMODULE module, int id) {
    std::vector<int> sizes;
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    if (!found) return sizes;
    const auto* header = static_cast<const GroupIconHeader*>(LockResource(LoadResource(module, found)));
    if (!header) return sizes;
    const auto* entries = reinterpret_cast<const GroupIconEntry*>(header + 1);
    // Width is a single byte, which can't hold 256, so the format stores that size as 0.
    for (int i = 0; i < header->count; ++i) sizes.push_back(entries[i].width == 0 ? 256 : entries[i].width);
    return sizes;
}

bool has(const std::vector<int>& sizes, int size) {
    for (int s : sizes)
        if (s == size) return true;
    return false;
}

}  // namespace

// resources EXE NAME PRODUCT: the program's file, its deliverable name and product name.
bool resources(int argc, char** argv) {
    // Returning false means the case could not run, which main reports apart from failed checks.
    // The arguments start at argv[0] because main has already dropped the program and case names.
    if (argc < 3) return false;
    const std::string exe = argv[0];
    const std::string name = argv[1];
    const std::string product = argv[2];

    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(exe.c_str(), &ignored);
    CHECK(size > 0, "the program carries version information");
    if (size > 0) {
        std::vector<char> info(size);
        CHECK(GetFileVersionInfoA(exe.c_str(), 0, size, info.data()) != 0, "it can be read");
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        if (VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed) {
            // MAKELONG takes the low word first: MAKELONG(0, 1) is major 1, minor 0, and
            // MAKELONG(1, 0) is build 0, revision 1, together 1.0.0.1.
            CHECK(fixed->dwFileVersionMS == MAKELONG(0, 1) && fixed->dwFileVersionLS == MAKELONG(1, 0),
                  "file version 1.0.0.1");
            CHECK(fixed->dwProductVersionMS == MAKELONG(0, 3) && fixed->dwProductVersionLS == MAKELONG(1, 0),
                  "product version 3.0.0.1");
        } else {
            CHECK(false, "the fixed version part is there");
        }
        const struct {
            const char* key;
            std::string expected;
        } strings[] = {
            {"Comments", "Universal Spell-checker - Requires Aspell"},
            {"FileDescription", "Universal Spell-checker - Requires Aspell"},
            {"InternalName", name},
            {"OriginalFilename", name + ".EXE"},
            {"ProductName", product},
            {"ProductVersion", "4.1"},
            {"FileVersion", ""},
        };
        for (const auto& s : strings) {
            const std::string value = versionString(info, s.key);
            CHECK(value == s.expected,
                  std::string(s.key) + " is \"" + s.expected + "\" (found \"" + value + "\")");
        }
        CHECK(!versionString(info, "CompanyName").empty() && versionString(info, "CompanyName") != "(none)",
              "a company name");
        CHECK(versionString(info, "LegalCopyright") != "(none)", "a copyright line");
    }

    // Mapped as data only, so none of the program's code runs and its imports aren't loaded.
    HMODULE module = LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    CHECK(module != nullptr, "the program's resources can be opened");
    // Still true: the case did run, and the CHECK above has covered the failure.
    if (!module) return true;
    CHECK(has(iconSizes(module, 128), 32), "icon 128 (IDI_LARGE) has a 32 x 32 image");
    CHECK(has(iconSizes(module, 129), 16), "icon 129 (IDI_SMALL) has a 16 x 16 image");

    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    CHECK(found != nullptr, "the program has a manifest");
    if (found) {
        const char* text = static_cast<const char*>(LockResource(LoadResource(module, found)));
        // The resource is sized, not zero-terminated, so the length must come from SizeofResource.
        // Without data the string is empty and the searches below find nothing.
        const std::string manifest(text ? text : "", text ? SizeofResource(module, found) : 0);
        CHECK(manifest.find("name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"") !=
                  std::string::npos,
              "the manifest asks for common controls 6");
        CHECK(manifest.find("level=\"asInvoker\"") != std::string::npos, "the program runs as invoker");
        // The tag is left open in the search because attributes may follow the element's name.
        CHECK(manifest.find("<dpiAware") != std::string::npos &&
                  manifest.find("PerMonitorV2") != std::string::npos,
              "the program is DPI aware");
    }
    FreeLibrary(module);
    return true;
}

}  // namespace win_checks
