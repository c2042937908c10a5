// Control labels mark their mnemonic as Windows does ("&Change", "&&" for a literal '&');
// GTK marks it with '_'. Both directions live here so they stay each other's inverse.
#pragma once

#include <string>

namespace gtkdesk {

// "&Change" becomes "_Change"; "&&" becomes '&' and a literal '_' is doubled.
std::string mnemonicLabel(const std::string& text);
// The inverse: a GTK label with '_' mnemonics back in the Windows form; null reads as "".
std::string windowsMnemonicText(const char* gtkLabel);

}  // namespace gtkdesk
