/*
 * Runs the Aspell program hidden to ask it about its dictionaries, and turns what it printed into
 * names or a count. Each question has a start function, which builds the argument list and hands
 * back the running process, and a reading function, which takes the finished run; the one-call
 * form joins the two through finish(). A caller that starts several processes before finishing the
 * first lets them work side by side. A non-zero exit status gives an empty answer, or nullopt for
 * the count, where 0 would mean that no word was rejected.
 */
#include "checker_external/aspell_dictionaries.h"

#include <algorithm>

namespace checker_external {

namespace {

// Empty lines are kept, because rejectedWordsOf finds the end of a block by them; dictionaryNames
// drops them itself. A '\r' goes only when a '\n' follows it, and text after the last '\n' still
// counts as a line: "a\r\n\nb" gives "a", "" and "b".
std::vector<std::string> lines(const std::string& output) {
    std::vector<std::string> out;
    std::string line;
    for (const char c : output) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            out.push_back(line);
            line.clear();
        } else {
            line += c;
        }
    }
    if (!line.empty()) out.push_back(line);
    return out;
}

}  // namespace

// Splits at blanks alone and knows no quotes, so no single word of `commandStart` may hold a
// blank; the entries of `more` are appended whole. "./aspell --prefix . " with {"dicts"} gives
// "./aspell", "--prefix", "." and "dicts", the trailing blank adding no empty word.
std::vector<std::string> commandWords(const std::string& commandStart, const std::vector<std::string>& more) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : commandStart) {
        if (c != ' ') {
            word += c;
        } else if (!word.empty()) {
            words.push_back(word);
            word.clear();
        }
    }
    if (!word.empty()) words.push_back(word);
    words.insert(words.end(), more.begin(), more.end());
    return words;
}

std::unique_ptr<platform::HiddenProcess> startListingDictionaries(const std::string& commandStart,
                                                                  const std::string& folder) {
    return platform::startHidden(commandWords(commandStart, {"dicts"}), folder);
}

std::vector<std::string> listDictionaries(const std::string& commandStart, const std::string& folder) {
    return dictionaryNames(startListingDictionaries(commandStart, folder)->finish());
}

std::vector<std::string> dictionaryNames(const platform::HiddenRun& run) {
    std::vector<std::string> names;
    if (run.status != 0) return names;
    // The first occurrence of a name wins, so the names stay in the order Aspell printed them.
    for (const auto& line : lines(run.output))
        if (!line.empty() && std::find(names.begin(), names.end(), line) == names.end())
            names.push_back(line);
    return names;
}

std::unique_ptr<platform::HiddenProcess> startAskingLocaleDictionary(const std::string& commandStart,
                                                                     const std::string& folder) {
    return platform::startHidden(commandWords(commandStart, {"config", "lang"}), folder);
}

std::string aspellLocaleDictionary(const std::string& commandStart, const std::string& folder) {
    return localeDictionaryOf(startAskingLocaleDictionary(commandStart, folder)->finish());
}

std::string localeDictionaryOf(const platform::HiddenRun& run) {
    const auto all = lines(run.output);
    return run.status == 0 && !all.empty() ? all.front() : std::string();
}

std::unique_ptr<platform::HiddenProcess> startJudgingWords(const std::string& commandStart,
                                                           const std::string& folder,
                                                           const std::string& dictionary,
                                                           const std::string& wordsFile) {
    // Only the verdicts count: suggestions for a sample mostly of another language's words
    // took German's dictionary half a second, without them 10 ms.
    return platform::startHidden(commandWords(commandStart, {"--lang=" + dictionary, "--dont-suggest", "-a"}),
                                 folder, wordsFile);
}

std::optional<std::size_t> rejectedWords(const std::string& commandStart, const std::string& folder,
                                         const std::string& dictionary, const std::string& wordsFile) {
    return rejectedWordsOf(startJudgingWords(commandStart, folder, dictionary, wordsFile)->finish());
}

std::optional<std::size_t> rejectedWordsOf(const platform::HiddenRun& run) {
    if (run.status != 0) return std::nullopt;
    const auto all = lines(run.output);
    // After the version line, one block per input line, each ended by an empty line: "*" (or
    // "+", "-": found by its root or as a compound) for a correct word; "&", "?" or "#" for a
    // misspelled one (with suggestions, with guesses, with neither); nothing when no word was
    // found in it.
    std::size_t rejected = 0;
    bool anyResult = false;
    bool misspelled = false;
    // Starts at 1 to pass over the version line. A block is counted only when its empty line is
    // reached: after the version line, "*", "", "& ...", "", "" is a correct word, a misspelled
    // one and one Aspell found no word in, so the result is 2.
    for (std::size_t i = 1; i < all.size(); ++i) {
        const std::string& line = all[i];
        if (line.empty()) {
            if (misspelled || !anyResult) ++rejected;
            misspelled = anyResult = false;
            continue;
        }
        anyResult = true;
        if (line[0] == '&' || line[0] == '?' || line[0] == '#') misspelled = true;
    }
    return rejected;
}

// One line per word keeps one result block per word, which the count in rejectedWordsOf relies on;
// a word must therefore hold no line break.
std::string pipeModeInput(const std::vector<std::string_view>& words) {
    std::string input;
    for (const auto word : words) {
        input += '^';
        input += word;
        input += '\n';
    }
    return input;
}

}  // namespace checker_external
