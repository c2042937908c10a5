// White space trimming as the framework's string class does it (TrimLeft, TrimRight).
#pragma once

#include <string>

namespace checker_dialog {

inline bool isTrimmedSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

inline std::string trimRight(std::string s) {
    while (!s.empty() && isTrimmedSpace(s.back())) s.pop_back();
    return s;
}

inline std::string trimLeft(std::string s) {
    std::size_t i = 0;
    while (i < s.size() && isTrimmedSpace(s[i])) ++i;
    return s.erase(0, i);
}

}  // namespace checker_dialog
