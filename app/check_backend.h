// The checker seam: each deliverable has exactly one implementation.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/language_choice.h"

namespace app {

class CheckBackend {
public:
    virtual ~CheckBackend() = default;
    // Checks a NUL-terminated text the caller owns and reads only during the call.
    // A new corrected text for the caller to paste and free, or null when nothing
    // is to be pasted (cancelled, or the checker failed and said so).
    virtual std::unique_ptr<char[]> checkText(const char* text) = 0;

    // Called once the program's folder is known, before the main window is made: may set going
    // what dictionaries() and localeDictionary() would otherwise wait for.
    virtual void findDictionariesAhead() {}
    // The dictionaries Aspell finds, by Aspell's names, each once; empty when none can be told.
    virtual std::vector<std::string> dictionaries() { return {}; }
    // The dictionary Aspell takes from the user's locale; empty when none can be told.
    virtual std::string localeDictionary() { return {}; }
    // Called at a press, once the copy keys are typed and before the copy has arrived: may set
    // going what checkText would otherwise wait for.
    virtual void checkRequested() {}
    // Called while the program waits for a press: makes ahead what the next check would
    // otherwise make after the press.
    virtual void prepareNextCheck() {}
    // The dictionary the following checks use, as the user chose it.
    virtual void setLanguageChoice(const LanguageChoice& choice) { m_choice = choice; }
    const LanguageChoice& languageChoice() const { return m_choice; }

private:
    LanguageChoice m_choice;
};

}  // namespace app
