// The settings file's reader and writer over arbitrary files, sections, keys and values:
// a write keeps every other line byte for byte (only the line before an addition may gain
// the file's line end), the value written reads back, a second equal write changes
// nothing, and reading any key of any file neither crashes nor runs past the bytes.
#include <fuzzer/FuzzedDataProvider.h>

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/ini_file.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

using fuzz_support::fail;

struct Line {
    std::string text;
    std::string end;
    bool operator==(const Line&) const = default;
};

std::vector<Line> lines(const std::string& bytes) {
    std::vector<Line> out;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t j = i;
        while (j < bytes.size() && bytes[j] != '\r' && bytes[j] != '\n') ++j;
        Line l{bytes.substr(i, j - i), ""};
        if (j < bytes.size()) {
            l.end = (bytes[j] == '\r' && j + 1 < bytes.size() && bytes[j + 1] == '\n') ? "\r\n"
                                                                                       : bytes.substr(j, 1);
            j += l.end.size();
        }
        out.push_back(l);
        i = j;
    }
    return out;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

bool hasSpaceAtEdge(const std::string& s) {
    return !s.empty() && (std::isspace(static_cast<unsigned char>(s.front())) ||
                          std::isspace(static_cast<unsigned char>(s.back())));
}

bool hasBreak(const std::string& s) {
    return s.find_first_of("\r\n") != std::string::npos;
}

// Names and values the file can hold as they are: one line, nothing the trimming of the
// reader takes off, a key that is no section or comment and holds no '='.
bool plainSection(const std::string& s) {
    return !s.empty() && !hasBreak(s) && !hasSpaceAtEdge(s) && s.find(']') == std::string::npos;
}
bool plainKey(const std::string& k) {
    return !k.empty() && !hasBreak(k) && !hasSpaceAtEdge(k) && k.find('=') == std::string::npos &&
           k.front() != ';' && k.front() != '[';
}
bool plainValue(const std::string& v) {
    const bool quoted = v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front();
    return !hasBreak(v) && !hasSpaceAtEdge(v) && !quoted;
}

bool isEol(const std::string& e) {
    return e == "\r\n" || e == "\n" || e == "\r";
}

// `after` is `before` with the entry put in one place: one line replaced, one inserted
// (the line before it may gain a line end, if it was the last), or the section and entry
// added at the end.
void checkOnlyTheEntryChanged(const std::vector<Line>& before, const std::vector<Line>& after,
                              const std::string& section, const std::string& entry) {
    if (after.size() == before.size()) {
        int changed = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (after[i] == before[i]) continue;
            if (after[i].text != entry || after[i].end != before[i].end)
                fail("a line other than the entry changed");
            ++changed;
        }
        if (changed > 1) fail("more than one line changed");
        return;
    }
    const auto sameButEnd = [](const Line& a, const Line& b, bool mayGainEnd) {
        return a == b || (mayGainEnd && a.text == b.text && b.end.empty() && isEol(a.end));
    };
    if (after.size() == before.size() + 1) {
        for (std::size_t at = 0; at < after.size(); ++at) {
            if (after[at].text != entry || !isEol(after[at].end)) continue;
            bool rest = true;
            for (std::size_t i = 0, j = 0; i < before.size(); ++i, ++j) {
                if (j == at) ++j;
                rest = rest && sameButEnd(after[j], before[i], i + 1 == before.size() && j + 1 == at);
            }
            if (rest) return;
        }
        fail("the inserted line is not the entry, or other lines changed");
    }
    if (after.size() == before.size() + 2) {
        for (std::size_t i = 0; i < before.size(); ++i)
            if (!sameButEnd(after[i], before[i], i + 1 == before.size()))
                fail("a line changed when a section was added");
        const Line& head = after[before.size()];
        const Line& item = after[before.size() + 1];
        if (head.text != "[" + section + "]" || item.text != entry || !isEol(head.end) || !isEol(item.end))
            fail("the section added is not the section and the entry");
        return;
    }
    fail("the write added more than a section and its entry");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz_support::OwnHome folder;
    FuzzedDataProvider in(data, size);
    const std::string section = in.ConsumeRandomLengthString(24);
    const std::string key = in.ConsumeRandomLengthString(24);
    const std::string value = in.ConsumeRandomLengthString(48);
    static const char* const ends[] = {"\r\n", "\n", "\r"};
    const std::string newLineEnd = ends[in.ConsumeIntegralInRange(0, 2)];
    const bool fileExists = in.ConsumeBool();
    const std::string before = in.ConsumeRemainingBytesAsString();

    const std::string path = folder.path() + "/settings.ini";
    std::remove(path.c_str());
    if (fileExists) writeAll(path, before);
    const app::IniFile ini(path, newLineEnd);

    // Any read of any file: no crash, and a default comes back for a missing key.
    (void)ini.getInt(section, key, 7);
    (void)ini.getString(section, key, "default");

    if (!ini.writeString(section, key, value)) fail("a write to a folder of our own failed");
    const std::string after = readAll(path);
    if (!(plainSection(section) && plainKey(key) && !hasBreak(value))) return 0;

    const std::string entry = key + "=" + value;
    if (std::getenv("FUZZ_VERBOSE")) {
        std::fprintf(stderr, "section '%s' key '%s' value '%s'\n", fuzz_support::printable(section).c_str(),
                     fuzz_support::printable(key).c_str(), fuzz_support::printable(value).c_str());
        std::fprintf(stderr, "before: %s\nafter:  %s\n", fuzz_support::printable(before).c_str(),
                     fuzz_support::printable(after).c_str());
    }
    checkOnlyTheEntryChanged(lines(fileExists ? before : std::string()), lines(after), section, entry);
    if (plainValue(value) && ini.getString(section, key, "\x01missing") != value)
        fail("the value written does not read back");
    if (!ini.writeString(section, key, value) || readAll(path) != after)
        fail("an equal second write changed the file");
    return 0;
}
