/*
 * Reads and writes single values of an INI file, going back to the disk on each call instead of
 * keeping the contents. Both directions share one path: the bytes are split into lines that
 * remember their own line ends, and locate finds the section and key among them. A read then
 * parses the line found; a write changes or inserts lines and puts the whole file out again.
 * Because text and line end are kept apart, untouched lines come out byte for byte as they went
 * in.
 */
#include "app/ini_file.h"

#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "platform/utf8_path.h"

namespace app {

namespace {

struct Line {
    std::string text;  // without its line end
    std::string end;   // "\r\n", "\n", "\r" or "" for a last line without one
};

// Nullopt means the file could not be opened; an empty file gives an empty string. Binary mode
// keeps CR and LF as they are on disk, which splitLines relies on.
std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(platform::utf8Path(path), std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// "a\r\nb" gives {"a", "\r\n"} and {"b", ""}. A file that ends in a line end yields no extra empty
// line, and an empty file yields no lines.
std::vector<Line> splitLines(const std::string& bytes) {
    std::vector<Line> lines;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t j = i;
        while (j < bytes.size() && bytes[j] != '\r' && bytes[j] != '\n') ++j;
        Line line{bytes.substr(i, j - i), ""};
        if (j < bytes.size()) {
            const bool crlf = bytes[j] == '\r' && j + 1 < bytes.size() && bytes[j + 1] == '\n';
            line.end = crlf ? "\r\n" : std::string(1, bytes[j]);
            j += line.end.size();
        }
        lines.push_back(std::move(line));
        i = j;
    }
    return lines;
}

// The casts matter: isspace is undefined for negative values, which bytes from 0x80 up have where
// char is signed.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

bool equalsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The section name of a "[name]" line.
std::optional<std::string_view> sectionName(std::string_view line) {
    line = trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const auto close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    // Text after the first closing bracket is ignored: "[ Main ] x" names the section "Main".
    return trim(line.substr(1, close - 1));
}

// The key and value of a "key=value" line; comments and other lines give nullopt.
std::optional<std::pair<std::string_view, std::string_view>> keyValue(std::string_view line) {
    const auto t = trim(line);
    if (t.empty() || t.front() == ';') return std::nullopt;
    // The first equals sign divides, so "a=b=c" has the key "a" and the value "b=c". The views
    // returned point into the caller's line.
    const auto eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    return std::make_pair(trim(line.substr(0, eq)), trim(line.substr(eq + 1)));
}

// Indexes into the vector of lines, valid until a line is inserted. lastLineOfSection has a
// meaning only when sectionLine is set.
struct Location {
    std::optional<std::size_t> sectionLine;
    std::optional<std::size_t> keyLine;
    std::size_t lastLineOfSection = 0;
};

Location locate(const std::vector<Line>& lines, std::string_view section, std::string_view key) {
    Location loc;
    bool inSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (auto name = sectionName(lines[i].text)) {
            if (inSection) break;  // the first section of that name is the one used
            inSection = equalsNoCase(*name, section);
            if (inSection) {
                loc.sectionLine = i;
                loc.lastLineOfSection = i;
            }
            continue;
        }
        if (!inSection) continue;
        // Blank lines do not move the mark, so a new key goes right after the section's last line
        // with text and the blank lines before the next section stay there.
        if (!trim(lines[i].text).empty()) loc.lastLineOfSection = i;
        // The first of several equal keys wins. The loop still runs on after the match, to the
        // section's end.
        if (auto kv = keyValue(lines[i].text); kv && !loc.keyLine && equalsNoCase(kv->first, key))
            loc.keyLine = i;
    }
    return loc;
}

std::string detectLineEnd(const std::vector<Line>& lines, const std::string& fallback) {
    for (const auto& l : lines)
        if (!l.end.empty()) return l.end;
    return fallback;
}

}  // namespace

IniFile::IniFile(std::string path, std::string newLineEnd)
    : m_path(std::move(path)), m_newLineEnd(std::move(newLineEnd)) {}

// On false, value is left as it was; a missing file, section and key are not told apart.
bool IniFile::readValue(const std::string& section, const std::string& key, std::string& value) const {
    const auto bytes = readWholeFile(m_path);
    if (!bytes) return false;
    const auto lines = splitLines(*bytes);
    const auto loc = locate(lines, section, key);
    if (!loc.keyLine) return false;
    // keyLine is set only for a line that keyValue accepted, so parsing it again gives a pair.
    value = std::string(keyValue(lines[*loc.keyLine].text)->second);
    return true;
}

int IniFile::getInt(const std::string& section, const std::string& key, int defaultValue) const {
    std::string value;
    if (!readValue(section, key, value) || value.empty()) return defaultValue;
    // Leading sign and digits, as the platform reads them; anything else counts as 0.
    const char* p = value.c_str();
    bool negative = false;
    if (*p == '-' || *p == '+') negative = *p++ == '-';
    long long n = 0;
    while (std::isdigit(static_cast<unsigned char>(*p))) {
        n = n * 10 + (*p++ - '0');
        // Clamping at each digit also keeps n within long long, however many digits follow.
        if (n > 0xFFFFFFFFLL) n = 0xFFFFFFFFLL;  // clamp; wraps to 32 bits below like the platform
    }
    if (negative) n = -n;
    // Values above the int range wrap: "4294967295" reads as -1. "12abc" reads as 12, and a quoted
    // "5" as 0, since quotes are removed only in getString.
    return static_cast<int>(static_cast<std::uint32_t>(n));
}

std::string IniFile::getString(const std::string& section, const std::string& key,
                               const std::string& defaultValue) const {
    std::string value;
    if (!readValue(section, key, value)) return defaultValue;
    // Two characters at least, so that a lone quote is not taken for both ends of a pair.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    return value;
}

bool IniFile::writeString(const std::string& section, const std::string& key,
                          const std::string& value) const {
    const auto bytes = readWholeFile(m_path).value_or(std::string());
    auto lines = splitLines(bytes);
    const std::string eol = detectLineEnd(lines, m_newLineEnd);
    const auto loc = locate(lines, section, key);
    const std::string entry = key + "=" + value;
    if (loc.keyLine) {
        // The whole line is replaced, spaces around the equals sign and the old spelling of the
        // key included; its line end stays.
        lines[*loc.keyLine].text = entry;
    } else if (loc.sectionLine) {
        const std::size_t after = loc.lastLineOfSection;
        // The last line of a file may have no end, and the new entry would otherwise run on in the
        // same line.
        if (lines[after].end.empty()) lines[after].end = eol;
        // Ended as the line before it: in a file of mixed line ends, a bare CR put before a
        // blank LF line would join it into one CR LF, and the blank line would be lost.
        const std::string end = lines[after].end;
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after + 1), Line{entry, end});
    } else {
        // Neither key nor section exists, so both go to the end of the file. With no file yet,
        // writing A=1 into S gives "[S]" and "A=1", each ended by m_newLineEnd.
        if (!lines.empty() && lines.back().end.empty()) lines.back().end = eol;
        lines.push_back(Line{"[" + section + "]", eol});
        lines.push_back(Line{entry, eol});
    }
    std::string out;
    for (const auto& l : lines) out += l.text + l.end;
    std::ofstream file(platform::utf8Path(m_path), std::ios::binary | std::ios::trunc);
    if (!file) return false;
    file << out;
    // Closed before the state is tested, because buffered bytes may fail to reach the disk only at
    // the flush.
    file.close();
    return static_cast<bool>(file);
}

bool IniFile::writeInt(const std::string& section, const std::string& key, int value) const {
    return writeString(section, key, std::to_string(value));
}

}  // namespace app
