// The system's ANSI code page as the encoding of the Aspell program's file: the console
// that runs it and the file it rewrites are 8-bit text in that code page.
#pragma once

#include "platform/text_encoding.h"

namespace win32 {

class Win32AnsiCodePage final : public platform::TextEncoding {
public:
    // `codePage` 0 means the system's ANSI code page (GetACP).
    explicit Win32AnsiCodePage(unsigned codePage = 0);

    // No substitutes and no best-fit look-alikes: a character without a form of its own in
    // the code page gives nothing.
    std::optional<std::string> encode(std::string_view utf8) const override;
    std::optional<std::string> decode(std::string_view bytes) const override;
    std::string name() const override;

    unsigned codePage() const { return m_codePage; }

private:
    unsigned m_codePage;
};

}  // namespace win32
