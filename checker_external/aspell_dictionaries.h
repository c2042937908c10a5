// What the Aspell program says about its dictionaries: the installed ones, the one it takes
// from the locale, and how many words of a sample one of them rejects.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/hidden_process.h"

namespace checker_external {

// The words of `commandStart` ("./aspell --prefix . ") followed by `more`.
std::vector<std::string> commandWords(const std::string& commandStart, const std::vector<std::string>& more);

// `commandStart` ("/usr/bin/aspell ", "aspell.exe --prefix . ") run in `folder`.
// "aspell dicts": the names, each once; empty when the program fails.
std::vector<std::string> listDictionaries(const std::string& commandStart, const std::string& folder);
// The same in two steps: started now, its names read once it has ended.
std::unique_ptr<platform::HiddenProcess> startListingDictionaries(const std::string& commandStart,
                                                                  const std::string& folder);
std::vector<std::string> dictionaryNames(const platform::HiddenRun& listing);

// "aspell config lang": the dictionary it uses when given none; empty when it fails.
std::string aspellLocaleDictionary(const std::string& commandStart, const std::string& folder);
std::unique_ptr<platform::HiddenProcess> startAskingLocaleDictionary(const std::string& commandStart,
                                                                     const std::string& folder);
std::string localeDictionaryOf(const platform::HiddenRun& answer);

// The words of `wordsFile` (one a line, each after a '^') that `dictionary` rejects or cannot
// read as a word, through Aspell's pipe mode; nullopt when the program fails.
std::optional<std::size_t> rejectedWords(const std::string& commandStart, const std::string& folder,
                                         const std::string& dictionary, const std::string& wordsFile);
// The same in two steps, so that several dictionaries judge the words at once.
std::unique_ptr<platform::HiddenProcess> startJudgingWords(const std::string& commandStart,
                                                           const std::string& folder,
                                                           const std::string& dictionary,
                                                           const std::string& wordsFile);
std::optional<std::size_t> rejectedWordsOf(const platform::HiddenRun& judged);

// The file rejectedWords reads: each word on a line of its own after a '^', which keeps
// Aspell from taking the word for a command.
std::string pipeModeInput(const std::vector<std::string_view>& words);

}  // namespace checker_external
