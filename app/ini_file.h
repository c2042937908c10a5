// A small INI reader and writer with the platform's private-profile behaviour:
// sections and keys match regardless of case, and a write leaves every other
// line of the file exactly as it was.
#pragma once

#include <string>

namespace app {

class IniFile {
public:
    // `newLineEnd` ends the lines this writer adds to a file that has none of its own yet.
    explicit IniFile(std::string path, std::string newLineEnd = "\r\n");

    const std::string& path() const { return m_path; }

    // The key's integer; `defaultValue` when the file, section or key is missing or the value empty.
    // Text that is not a number reads as 0, as the platform's profile functions do.
    int getInt(const std::string& section, const std::string& key, int defaultValue) const;
    // The key's text, trimmed, one pair of enclosing quotes removed; the default when missing.
    std::string getString(const std::string& section, const std::string& key,
                          const std::string& defaultValue) const;
    // Writes key=value into the section, creating either when missing; false when the file
    // cannot be written.
    bool writeString(const std::string& section, const std::string& key, const std::string& value) const;
    bool writeInt(const std::string& section, const std::string& key, int value) const;

private:
    bool readValue(const std::string& section, const std::string& key, std::string& value) const;

    std::string m_path;
    std::string m_newLineEnd;
};

}  // namespace app
