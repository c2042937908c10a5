// The system's ANSI code page as the encoding of the Aspell program's file: the console
// that runs it and the file it rewrites are 8-bit text in that code page.
#pragma once

#include "checker_external/checker_config.h"
#include "checker_external/file_text.h"

namespace win32 {

class Win32AnsiCodePage final : public checker_external::FileTextEncoding {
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

// The free edition's facts on Windows: aspell.exe beside the program, its file in the
// system's ANSI code page.
checker_external::CheckerConfig windowsCheckerConfig();

}  // namespace win32
