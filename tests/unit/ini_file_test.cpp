// The settings file reader and writer on real files.
#include "app/ini_file.h"

#include <gtest/gtest.h>

#include "tests/support/temp_dir.h"

namespace {

using app::IniFile;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

// Runs IniFile against real files: a test writes exact bytes, makes reads or writes through
// IniFile, and compares the returned values or the file's bytes afterwards. Reads take a default
// that comes back when the file, section or key is absent. Writes report success as a bool and
// must leave unrelated lines alone.
TEST(IniFile, MissingFileSectionOrKeyGivesTheDefault) {
    TempDir dir;
    const IniFile missing(dir.file("none.ini"));
    EXPECT_EQ(missing.getInt("Quendra", "FirstTimeRun", 1), 1);
    EXPECT_EQ(missing.getString("Quendra", "AspellOptions", "-H"), "-H");

    writeFile(dir.file("a.ini"), "[Other]\nFirstTimeRun=0\n[Quendra]\nHotKeyScanCode=70\n");
    const IniFile ini(dir.file("a.ini"));
    EXPECT_EQ(ini.getInt("Quendra", "FirstTimeRun", 1), 1) << "a key of another section does not count";
    EXPECT_EQ(ini.getInt("quendra", "hotkeyscancode", 0), 70) << "names match regardless of case";
}

TEST(IniFile, ReadsNumbersAsTheProfileFunctionsDo) {
    struct Case {
        const char* value;
        int expected;
    };
    // The default passed below is 7, which only the empty value expects. So 0 for "abc" is a
    // parsed result, not the default, and "12abc" stops at the first non-digit.
    const Case cases[] = {{"2", 2},      {"-1", -1}, {"  42  ", 42},
                          {"12abc", 12}, {"abc", 0}, {"", 7} /* empty: the default */,
                          {"+5", 5}};
    TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        writeFile(dir.file("n.ini"), std::string("[S]\r\nK=") + c.value + "\r\n");
        EXPECT_EQ(IniFile(dir.file("n.ini")).getInt("S", "K", 7), c.expected);
    }
}

TEST(IniFile, StringsAreTrimmedAndLoseOnePairOfQuotes) {
    TempDir dir;
    // Spaces stand around the equals sign and after the closing quote, so the value has to be
    // trimmed before its quotes can be recognised as a pair.
    writeFile(dir.file("s.ini"),
              "[Quendra]\r\nAspellTempFile = \"C:\\My Files\\t.tmp\" \r\nAspellOptions=\r\n");
    const IniFile ini(dir.file("s.ini"));
    EXPECT_EQ(ini.getString("Quendra", "AspellTempFile", "x"), "C:\\My Files\\t.tmp");
    EXPECT_EQ(ini.getString("Quendra", "AspellOptions", "-H"), "") << "present but empty is not absent";
}

TEST(IniFile, WritesLeaveEveryOtherLineByteForByte) {
    TempDir dir;
    const std::string before =
        "; comment\r\n[Quendra]\r\nAspellOptions=--lang=de  -H\r\nFirstTimeRun = 1\r\n\r\n[Z]\r\nq=1";
    writeFile(dir.file("w.ini"), before);
    const IniFile ini(dir.file("w.ini"));
    // The three writes take different paths: an existing key is replaced on its own line, losing
    // the spaces around its equals sign; a new key goes after the section's last key, ahead of the
    // blank line; a new section goes at the end, once the unfinished last line has been ended.
    ASSERT_TRUE(ini.writeInt("Quendra", "FirstTimeRun", 0));
    ASSERT_TRUE(ini.writeInt("Quendra", "HotKeyScanCode", 90));
    ASSERT_TRUE(ini.writeInt("New", "K", -1));
    EXPECT_EQ(
        readFile(dir.file("w.ini")),
        "; comment\r\n[Quendra]\r\nAspellOptions=--lang=de  -H\r\nFirstTimeRun=0\r\nHotKeyScanCode=90\r\n\r\n"
        "[Z]\r\nq=1\r\n[New]\r\nK=-1\r\n");
}

TEST(IniFile, NewLinesFollowTheFilesOwnLineEnds) {
    TempDir dir;
    writeFile(dir.file("lf.ini"), "[Quendra]\nA=1\n");
    // The constructor's second argument asks for CR LF, but the file already uses LF, and that
    // wins. The argument decides only for a file with no line end to follow, as new.ini below.
    ASSERT_TRUE(IniFile(dir.file("lf.ini"), "\r\n").writeInt("Quendra", "B", 2));
    EXPECT_EQ(readFile(dir.file("lf.ini")), "[Quendra]\nA=1\nB=2\n");

    ASSERT_TRUE(IniFile(dir.file("new.ini"), "\n").writeInt("Quendra", "A", 1));
    EXPECT_EQ(readFile(dir.file("new.ini")), "[Quendra]\nA=1\n");
}

// A file whose lines end differently: an added line ends as the line before it does, so a
// bare CR can never join the LF of a blank line after it (a blank line would be lost).
TEST(IniFile, AnAddedLineEndsAsTheLineBeforeItAndNoLineIsLost) {
    TempDir dir;
    const std::string before = "[Quendra]\rA=1\n\n[Other]\r\nk=v";
    writeFile(dir.file("mixed.ini"), before);
    const IniFile ini(dir.file("mixed.ini"));
    ASSERT_TRUE(ini.writeInt("Quendra", "B", 2));
    EXPECT_EQ(readFile(dir.file("mixed.ini")), "[Quendra]\rA=1\nB=2\n\n[Other]\r\nk=v");
    EXPECT_EQ(ini.getInt("Quendra", "B", 0), 2);
}

TEST(IniFile, FailedWriteIsReportedToTheCallerOnly) {
    TempDir dir;
    // The parent folder does not exist, so the write cannot create the file.
    const IniFile ini(dir.file("no-such-folder/x.ini"));
    EXPECT_FALSE(ini.writeInt("Quendra", "A", 1));
    EXPECT_EQ(ini.getInt("Quendra", "A", 5), 5);
}

}  // namespace
