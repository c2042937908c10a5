// A home folder of the test's own for the whole test: Aspell keeps the personal word
// list and reads its per-user configuration there, so the user's own are never touched.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>

namespace checker_dialog_tests {

class ScopedHome {
public:
    ScopedHome() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-home-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        m_path = pattern;
        if (const char* old = std::getenv("HOME")) m_oldHome = old;
        setenv("HOME", m_path.c_str(), 1);
        unsetenv("ASPELL_CONF");
    }
    ~ScopedHome() {
        if (m_oldHome)
            setenv("HOME", m_oldHome->c_str(), 1);
        else
            unsetenv("HOME");
        std::error_code ec;
        std::filesystem::remove_all(m_path, ec);
    }
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

    const std::filesystem::path& path() const { return m_path; }

    // The personal word lists Aspell saved here, concatenated; empty when none exists.
    std::string personalWordLists() const {
        std::string all;
        for (const auto& entry : std::filesystem::directory_iterator(m_path))
            if (entry.path().extension() == ".pws") {
                std::ifstream in(entry.path(), std::ios::binary);
                std::ostringstream s;
                s << in.rdbuf();
                all += s.str();
            }
        return all;
    }
    bool personalListHas(const std::string& word) const {
        std::istringstream lines(personalWordLists());
        for (std::string line; std::getline(lines, line);)
            if (line == word) return true;
        return false;
    }

private:
    std::filesystem::path m_path;
    std::optional<std::string> m_oldHome;
};

}  // namespace checker_dialog_tests
