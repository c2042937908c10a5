// What the harnesses share: a failed property ends the run with the input saved, a home
// folder of the run's own (Aspell keeps its personal word list there), byte helpers.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>

namespace fuzz_support {

// libFuzzer saves the input that led here.
[[noreturn]] inline void fail(const std::string& why) {
    // The reason goes to stderr first, because abort ends the process without returning to the
    // caller or running destructors.
    std::fprintf(stderr, "property failed: %s\n", why.c_str());
    std::abort();
}

// Construct it before Aspell is set up, since the constructor changes HOME for the whole process.
// The destructor deletes the folder but does not restore the environment.
class OwnHome {
public:
    OwnHome() {
        // mkdtemp replaces the six X characters in place, so it needs a writable string, and the
        // result is read back from the same string.
        std::string pattern = (std::filesystem::temp_directory_path() / "spellfuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) fail("mkdtemp failed");
        m_path = pattern;
        setenv("HOME", m_path.c_str(), 1);
        unsetenv("ASPELL_CONF");
        setenv("LC_ALL", "C.UTF-8", 1);
    }
    ~OwnHome() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    // A copy would delete the same folder a second time, while the other object still uses it.
    OwnHome(const OwnHome&) = delete;
    OwnHome& operator=(const OwnHome&) = delete;
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

inline bool validUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        const unsigned char c = *p;
        int more = 0;
        unsigned min = 0;
        if (c < 0x80) {
            ++p;
            continue;
        } else if (c >= 0xC2 && c <= 0xDF) {
            more = 1, min = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2, min = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3, min = 0x10000;
        } else {
            return false;
        }
        // A sequence takes more + 1 bytes, so a three-byte lead with only two bytes left is
        // rejected before p[2] is read.
        if (end - p <= more) return false;
        unsigned code = c & (0x3F >> more);
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            code = (code << 6) | (p[i] & 0x3F);
        }
        // The minimum rejects overlong forms: E0 80 80 decodes to 0, below 0x800. F4 90 80 80
        // gives 0x110000 and fails the upper limit.
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        p += more + 1;
    }
    return true;
}

// The backslash is escaped too, so a literal one cannot be mistaken for the start of an escape. A
// line feed comes out as \x0a.
inline std::string printable(std::string_view s) {
    std::ostringstream os;
    for (unsigned char c : s) {
        if (c >= 0x20 && c < 0x7f && c != '\\')
            os << c;
        else
            os << "\\x"
               << "0123456789abcdef"[c >> 4] << "0123456789abcdef"[c & 15];
    }
    return os.str();
}

}  // namespace fuzz_support
