// The free edition's program file in an 8-bit encoding: a text goes there only when it
// comes back unchanged, and the user is told which character stops it; what the program
// rewrites comes back as UTF-8.
#include "checker_external/file_text.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/checker_external/checker_setup.h"

namespace {

using checker_external::CheckerConfig;
using checker_external::encodeLosslessly;
using checker_test::CheckerSetup;
using checker_test::writeFile;

// Latin-1, the simplest 8-bit encoding: code points below 256 are the bytes themselves.
// With `bestFit` it turns the letters it lacks into a look-alike instead of refusing, as a
// conversion left to its defaults does; the round trip must catch that.
class Latin1 final : public platform::TextEncoding {
public:
    explicit Latin1(bool bestFit = false) : m_bestFit(bestFit) {}

    std::optional<std::string> encode(std::string_view utf8) const override {
        std::string out;
        for (std::size_t i = 0; i < utf8.size();) {
            const auto b = static_cast<unsigned char>(utf8[i]);
            if (b < 0x80) {
                out += static_cast<char>(b);
                i += 1;
            } else if ((b & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
                const unsigned cp = ((b & 0x1Fu) << 6) | (static_cast<unsigned char>(utf8[i + 1]) & 0x3Fu);
                if (cp < 0x100)
                    out += static_cast<char>(cp);
                else if (m_bestFit)
                    out += '?';
                else
                    return std::nullopt;
                i += 2;
            } else {
                if (!m_bestFit) return std::nullopt;
                out += '?';
                i += 1;
            }
        }
        return out;
    }
    std::optional<std::string> decode(std::string_view bytes) const override {
        std::string out;
        for (const char c : bytes) {
            const auto b = static_cast<unsigned char>(c);
            if (b < 0x80) {
                out += c;
            } else {
                out += static_cast<char>(0xC0 | (b >> 6));
                out += static_cast<char>(0x80 | (b & 0x3F));
            }
        }
        return out;
    }
    std::string name() const override { return "Latin-1"; }

private:
    bool m_bestFit;
};

TEST(FileText, OnlyATextThatComesBackUnchangedIsEncodedAndTheFirstLostCharacterIsNamed) {
    const struct {
        const char* utf8;
        bool bestFit;
        const char* bytes;      // when it survives
        const char* firstLost;  // otherwise
    } cases[] = {
        {"plain\r\ntext", false, "plain\r\ntext", nullptr},
        {"", false, "", nullptr},
        {"caf\xc3\xa9", false, "caf\xe9", nullptr},
        {"Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87", false, nullptr, "\xc5\xbc"},
        // A conversion that quietly substitutes is caught by the way back.
        {"Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87", true, nullptr, "\xc5\xbc"},
        {"ok \xc3\xa9 then \xe2\x82\xac", false, nullptr, "\xe2\x82\xac"},
        {"stray \xff byte", false, nullptr, ""},
    };
    for (const auto& c : cases) {
        const Latin1 latin1(c.bestFit);
        const auto encoded = encodeLosslessly(latin1, c.utf8);
        if (c.bytes) {
            ASSERT_TRUE(encoded.bytes) << c.utf8;
            EXPECT_EQ(*encoded.bytes, c.bytes);
        } else {
            EXPECT_FALSE(encoded.bytes) << c.utf8;
            EXPECT_EQ(encoded.firstLost, c.firstLost) << c.utf8;
        }
    }
}

TEST(FileText, TheMessageNamesTheCharacterAlsoByItsCodePoint) {
    const Latin1 latin1;
    const struct {
        const char* utf8;
        const char* named;
    } cases[] = {
        {"a\xc5\xbc", "\"\xc5\xbc\" (U+017C)"},
        {"5 \xe2\x82\xac", "\"\xe2\x82\xac\" (U+20AC)"},
        {"\xf0\x9f\x98\x80!", "\"\xf0\x9f\x98\x80\" (U+1F600)"},
    };
    for (const auto& c : cases) {
        const std::string message =
            checker_external::cannotEncodeMessage(latin1, encodeLosslessly(latin1, c.utf8));
        EXPECT_NE(message.find(c.named), std::string::npos) << message;
    }
    EXPECT_EQ(
        checker_external::cannotEncodeMessage(latin1, encodeLosslessly(latin1, "bad \xff")),
        "The Aspell program reads text in this system's code page (Latin-1), and the selected text cannot be "
        "converted to it. Nothing is checked or pasted.");
}

TEST(FileText, ATextTheProgramCannotTakeIsNeitherWrittenNorCheckedNorPasted) {
    CheckerConfig config = CheckerConfig::debian();
    config.fileText = std::make_shared<Latin1>();
    CheckerSetup s(config);
    s.standIn("printf 'changed' > \"$f\"");
    s.okNextBox(
        "The Aspell program reads text in this system's code page (Latin-1), which has no \"\xc5\xbc\" "
        "(U+017C) "
        "as found in the selected text. Nothing is checked or pasted.");
    EXPECT_EQ(s.check("Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 g\xc4\x99\xc5\x9bl\xc4\x85"), std::nullopt);
    EXPECT_EQ(s.p.desktop.messageBoxes().size(), 1u);
    EXPECT_TRUE(s.p.desktop.consoleCommands().empty()) << "Aspell never saw the text";
    EXPECT_TRUE(s.privateFolders().empty()) << "nothing was written";
}

TEST(FileText, TheProgramGetsTheEncodedBytesAndItsCorrectionComesBackAsUtf8) {
    CheckerConfig config = CheckerConfig::debian();
    config.fileText = std::make_shared<Latin1>();
    CheckerSetup s(config);
    // The stand-in corrects "caffe" to "café" in Latin-1, as the Windows program writes it.
    s.standIn("printf 'na\\357ve caf\\351\\r\\n' > \"$f\"");
    EXPECT_EQ(s.check("na\xc3\xafve caffe\r\n"), "na\xc3\xafve caf\xc3\xa9\r\n");
    EXPECT_EQ(s.givenBytes(), "na\xefve caffe\r\n");
    EXPECT_TRUE(s.p.desktop.messageBoxes().empty());
    EXPECT_TRUE(s.privateFolders().empty());
}

}  // namespace
