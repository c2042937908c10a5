// How the text goes to and comes back from the Aspell program's file where that program
// does not read UTF-8 (Windows: the ANSI code page of the console and the file). The text
// is handed over only when it comes back from that encoding unchanged; otherwise the
// check would paste a text with some of the user's characters replaced.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace checker_external {

class FileTextEncoding {
public:
    virtual ~FileTextEncoding() = default;
    // The UTF-8 text in the file's encoding; nothing when some character has no form of its
    // own there (no substitute, no best-fit look-alike).
    virtual std::optional<std::string> encode(std::string_view utf8) const = 0;
    // Bytes in the file's encoding as UTF-8; nothing when they cannot be read.
    virtual std::optional<std::string> decode(std::string_view bytes) const = 0;
    // The encoding's name for the user, such as "Windows-1252".
    virtual std::string name() const = 0;
};

struct EncodedText {
    // The text in the file's encoding, when it survives the round trip unchanged.
    std::optional<std::string> bytes;
    // Otherwise the first character (UTF-8) that does not; empty when the text is not valid UTF-8.
    std::string firstLost;
};

// The text in `encoding` when encoding and decoding it again gives back exactly `utf8`.
EncodedText encodeLosslessly(const FileTextEncoding& encoding, std::string_view utf8);

// What the user is told when the text cannot go through the encoding.
std::string cannotEncodeMessage(const FileTextEncoding& encoding, const EncodedText& failed);

}  // namespace checker_external
