// The text on its way to and back from the Aspell program's file where that program does
// not read UTF-8 (Windows: the ANSI code page of the console and the file). The text is
// handed over only when it comes back from that encoding unchanged; otherwise the check
// would paste a text with some of the user's characters replaced.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/text_encoding.h"

namespace checker_external {

struct EncodedText {
    // The text in the file's encoding, when it survives the round trip unchanged.
    std::optional<std::string> bytes;
    // Otherwise the first character (UTF-8) that does not; empty when the text is not valid UTF-8.
    std::string firstLost;
};

// The text in `encoding` when encoding and decoding it again gives back exactly `utf8`.
EncodedText encodeLosslessly(const platform::TextEncoding& encoding, std::string_view utf8);

// What the user is told when the text cannot go through the encoding.
std::string cannotEncodeMessage(const platform::TextEncoding& encoding, const EncodedText& failed);

}  // namespace checker_external
