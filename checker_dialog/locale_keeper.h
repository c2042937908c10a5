// Keeps the process locale across an Aspell call that may change it.
#pragma once

#include <clocale>
#include <string>

namespace checker_dialog {

// Without a "lang" option Aspell takes the language from the environment through
// setlocale(LC_ALL, "") and leaves the whole process in that locale; the program keeps
// the locale it had, while the language stays Aspell's own choice.
class LocaleKeeper {
public:
    LocaleKeeper() {
        if (const char* current = std::setlocale(LC_ALL, nullptr)) m_saved = current;
    }
    ~LocaleKeeper() {
        if (!m_saved.empty()) std::setlocale(LC_ALL, m_saved.c_str());
    }
    LocaleKeeper(const LocaleKeeper&) = delete;
    LocaleKeeper& operator=(const LocaleKeeper&) = delete;

private:
    std::string m_saved;
};

}  // namespace checker_dialog
