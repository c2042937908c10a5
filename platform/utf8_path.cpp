/*
 * Builds a path from UTF-8 bytes, retrying with the plain string when conversion throws.
 */
#include "platform/utf8_path.h"

namespace platform {

std::filesystem::path utf8Path(const std::string& text) {
    try {
        return std::filesystem::path(std::u8string(text.begin(), text.end()));
    } catch (const std::exception&) {
        return std::filesystem::path(text);
    }
}

}  // namespace platform
