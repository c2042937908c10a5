// The external checker called directly, with stand-ins for the Aspell program that play
// each outcome: success, a failing status, no program, a file that cannot be written or
// read back, a file that is never let go.
#include "checker_external/external_checker.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "platform/framework_error.h"
#include "tests/checker_external/checker_setup.h"

namespace {

using checker_external::CheckerConfig;
using checker_test::CheckerSetup;
using checker_test::modeOf;
using checker_test::readFile;
using checker_test::TempDir;
using checker_test::writeFile;
namespace fs = std::filesystem;

// A path without single quotes, as /bin/sh is to see it: one single-quoted word.
std::string quoted(const std::string& path) {
    return "'" + path + "'";
}

TEST(ExternalChecker, SuccessReturnsTheRewrittenFileAndRemovesEveryTrace) {
    CheckerSetup s;
    // Copies the file to a .bak beside it, as Aspell's own backup would be, so that the cleanup
    // has more than the text file to remove.
    s.standIn("cp \"$f\" \"$f.bak\"; printf 'I like spelling.' > \"$f\"");
    EXPECT_EQ(s.check("I like speling."), "I like spelling.");

    // The text went to a new file of its own in the user's temporary folder...
    ASSERT_EQ(s.logged("arg").size(), 5u);
    // The arguments are --prefix, ., -H, check and the file, so the path is at index 4. The size
    // check above keeps this index valid.
    const std::string file = s.logged("arg")[4];
    // Two levels up, because the file lies in a private folder of its own inside the temporary
    // folder.
    EXPECT_EQ(fs::path(file).parent_path().parent_path(), s.userTemp.path());
    EXPECT_EQ(fs::path(file).filename(), "quendraTextFile.tmp");
    EXPECT_EQ(s.givenBytes(), "I like speling.");
    EXPECT_EQ(s.loggedOne("mode"), "600") << "only the user may read the text";
    EXPECT_EQ(s.loggedOne("foldermode"), "700") << "nobody else may plant or redirect files beside it";
    // ... on the command line as one quoted word, after the options as written.
    EXPECT_EQ(s.p.desktop.consoleCommands(),
              std::vector<std::string>{"./aspell --prefix . -H check " + quoted(file)});
    // The command line above shows the quotes as written; this shows the words the shell made of
    // it, with the quotes gone.
    EXPECT_EQ(s.logged("arg"), (std::vector<std::string>{"--prefix", ".", "-H", "check", file}));
    // It ran in programDir, which stays the working directory.
    EXPECT_EQ(s.loggedOne("cwd") + "/", s.programDir());
    EXPECT_EQ(s.p.desktop.simWorkingDirectory() + "/", s.programDir());
    // The file, the backup and the private folder are gone; no box was shown.
    EXPECT_TRUE(s.privateFolders().empty());
    EXPECT_TRUE(s.p.desktop.messageBoxes().empty());
}

TEST(ExternalChecker, BytesGoAndComeBackUnchanged) {
    // Line ends, an empty text, bytes that are not valid UTF-8, control characters and a long
    // text: each would show a conversion, a trimmed end or a limited buffer.
    const std::string cases[] = {
        "line one\r\nline two\r\n",        "", "caf\xe9 na\xefve \x80\xff", "tabs\tand\x01control\x1f bytes",
        std::string(100000, 'x') + "\r\n",
    };
    for (const auto& text : cases) {
        CheckerSetup s;
        s.standIn("exit 0");  // the user changed nothing
        const auto result = s.check(text);
        // An ASSERT, because the result is dereferenced next. An empty text must come back as an
        // empty string, not as the missing value that stands for a failed check.
        ASSERT_TRUE(result) << "an empty result is a result too";
        EXPECT_EQ(*result, text);
        EXPECT_EQ(s.givenBytes(), text) << "no terminator, no conversion";
    }
}

TEST(ExternalChecker, RewrittenBytesComeBackByteForByteUpToANul) {
    const struct {
        // The doubled backslash leaves one for the shell, whose printf turns \r into a carriage
        // return and \000 into a NUL byte.
        const char* rewrite;  // printf format the stand-in writes
        std::string expected;
    } cases[] = {
        {"fixed\\r\\nline\\r\\n", "fixed\r\nline\r\n"},
        {"", ""},
        {"ab\\000cd", "ab"},
        {"\\000", ""},
    };
    for (const auto& c : cases) {
        CheckerSetup s;
        s.standIn(std::string("printf '") + c.rewrite + "' > \"$f\"");
        // Calls checkText itself to look at the pointer it returns. The result is read as a C
        // string, so "ab", NUL, "cd" comes back as "ab", and a lone NUL as an empty text.
        auto result = s.checker.checkText("some text");
        ASSERT_TRUE(result) << c.rewrite;
        EXPECT_EQ(std::string(result.get()), c.expected) << c.rewrite;
    }
}

// A file the user named in the settings outlives a failed check, with whatever the program wrote
// into it and the backup beside it. The next test shows the opposite for a private file.
TEST(ExternalChecker, AFailingStatusSaysSoAndLeavesANamedFileAsTheProgramLeftIt) {
    // 255 is the largest status a process can return.
    for (const int status : {1, 3, 255}) {
        CheckerSetup s;
        TempDir own;
        s.settings("AspellTempFile=" + own.file("mine.tmp") + "\r\n");
        s.standIn("cp \"$f\" \"$f.bak\"; printf 'half done' > \"$f\"; exit " + std::to_string(status));
        // Arranged before the check because the box opens, and has to be answered, while the check
        // is still running.
        s.okNextBox("aspell error in return code ");
        EXPECT_EQ(s.check("the text"), std::nullopt);
        ASSERT_EQ(s.p.desktop.messageBoxes().size(), 1u) << "exactly one box";
        EXPECT_EQ(s.p.desktop.messageBoxes()[0].caption, "Quendra");
        const std::string file = s.logged("arg").back();
        EXPECT_EQ(file, own.file("mine.tmp"));
        // The half-written text and the backup of the original both stay, so the user can recover
        // either.
        EXPECT_EQ(readFile(file), "half done");
        EXPECT_EQ(readFile(file + ".bak"), "the text");
        EXPECT_EQ(s.p.desktop.simWorkingDirectory() + "/", s.programDir());
    }
}

TEST(ExternalChecker, AFailingStatusLeavesNothingOfAPrivateFile) {
    CheckerSetup s;
    // The extra .new file shows that the whole private folder goes, not just the text file and its
    // .bak.
    s.standIn("cp \"$f\" \"$f.bak\"; printf 'half done' > \"$f\"; : > \"$f.new\"; exit 1");
    s.okNextBox("aspell error in return code ");
    EXPECT_EQ(s.check("the text"), std::nullopt);
    EXPECT_TRUE(s.privateFolders().empty()) << "nobody could find it, and the text is still in the editor";
}

TEST(ExternalChecker, NoProgramAnywhereSaysWhereItLookedAndStartsNothing) {
    CheckerConfig config = CheckerConfig::debian();
    config.systemProgram = "/no/such/bin/aspell";
    CheckerSetup s(config);
    // The working directory is compared afterwards: with no program to start, the check must leave
    // it alone, unlike a check that ran one and failed.
    const std::string before = s.p.desktop.simWorkingDirectory();
    s.okNextBox("aspell not found at " + s.programDir() + " or /no/such/bin/aspell");
    EXPECT_EQ(s.check("left behind"), std::nullopt);
    EXPECT_TRUE(s.p.desktop.consoleCommands().empty());
    EXPECT_EQ(s.p.desktop.simWorkingDirectory(), before);
    // The private file served this check alone and is gone; the text is still in the editor.
    EXPECT_TRUE(s.privateFolders().empty());
}

TEST(ExternalChecker, WithoutAProgramBesideItTheSystemsOwnRunsWithItsOwnDictionaries) {
    TempDir system;
    CheckerConfig config = CheckerConfig::debian();
    config.systemProgram = system.file("aspell");
    // The command start ends in a blank because the options are appended straight to it.
    config.systemCommandStart = config.systemProgram + " ";
    CheckerSetup s(config);
    s.standIn("printf 'from the system' > \"$f\"", system.path().string());
    EXPECT_EQ(s.check("text"), "from the system");
    const std::string file = s.logged("arg").back();
    EXPECT_EQ(s.p.desktop.consoleCommands(),
              std::vector<std::string>{system.file("aspell") + " -H check " + quoted(file)})
        << "no --prefix: the system's program finds its dictionaries itself";
    // The system's program also runs in the program's folder; only the way it is called differs.
    EXPECT_EQ(s.loggedOne("cwd") + "/", s.programDir());
}

TEST(ExternalChecker, AProgramBesideItWithoutDictionariesIsTheSystemsOwn) {
    // /usr/bin/quendra finds /usr/bin/aspell in its own folder: run from there with
    // "--prefix ." it would look for dictionaries under /usr/bin/lib and find none.
    TempDir system;
    CheckerConfig config = CheckerConfig::debian();
    config.systemProgram = system.file("aspell");
    config.systemCommandStart = config.systemProgram + " ";
    CheckerSetup s(config);
    s.standIn("printf 'beside it' > \"$f\"");
    fs::remove_all(s.p.dir.path() / "lib");
    s.standIn("printf 'from the system' > \"$f\"", system.path().string());
    EXPECT_EQ(s.check("text"), "from the system");
    const std::string file = s.logged("arg").back();
    EXPECT_EQ(s.p.desktop.consoleCommands(),
              std::vector<std::string>{system.file("aspell") + " -H check " + quoted(file)});
    // Without --prefix and its value, three arguments are left.
    EXPECT_EQ(s.logged("arg"), (std::vector<std::string>{"-H", "check", file}));
}

TEST(ExternalChecker, DebiansProgramIsTheOneTheFreeEditionUsesOnLinux) {
    const CheckerConfig config = CheckerConfig::debian();
    EXPECT_EQ(config.systemProgram, "/usr/bin/aspell");
    // Needs Aspell installed on the machine that runs the tests.
    EXPECT_TRUE(fs::exists(config.systemProgram)) << "Debian's aspell is installed";
    EXPECT_EQ(config.systemCommandStart, "/usr/bin/aspell ");
}

TEST(ExternalChecker, OptionsReachTheCommandLineExactlyAsWritten) {
    const struct {
        const char* settingsLine;
        std::string options;
        // Counts the arguments after the program name. Four are fixed: --prefix, ., check and the
        // file. The default -H makes five, an empty setting leaves four, and three options make
        // seven.
        int argc;
    } cases[] = {
        {"", "-H", 5},
        {"AspellOptions=\r\n", "", 4},
        {"AspellOptions=-H --lang=en  --dont-backup\r\n", "-H --lang=en  --dont-backup", 7},
        {"AspellOptions=--mode=none\r\n", "--mode=none", 5},
    };
    for (const auto& c : cases) {
        CheckerSetup s;
        s.settings(c.settingsLine);
        s.standIn("exit 0");
        EXPECT_EQ(s.check("words"), "words");
        const std::string file = s.logged("arg").back();
        // The options stand between two fixed blanks, so an empty setting leaves both, and the
        // double blank inside the third row stays as well. The shell then drops the extra ones
        // when it splits the line.
        EXPECT_EQ(s.p.desktop.consoleCommands(),
                  std::vector<std::string>{"./aspell --prefix . " + c.options + " check " + quoted(file)});
        EXPECT_EQ(std::stoi(s.loggedOne("argc")), c.argc) << c.settingsLine;
    }
}

TEST(ExternalChecker, AnExplicitTempFileIsHonouredAsWrittenBlanksAndQuotesIncluded) {
    // A blank, an apostrophe, double quotes and $HOME would each be split, closed or expanded by
    // the shell if the path were not quoted properly.
    for (const std::string name : {"my folder/text file.tmp", "it's/a \"quoted\" $HOME name.tmp"}) {
        CheckerSetup s;
        TempDir where;
        const std::string path = where.file(name);
        // Both names contain a folder, which has to exist before the check because the text is
        // written straight into it.
        fs::create_directories(fs::path(path).parent_path());
        s.settings("AspellTempFile=" + path + "\r\n");
        s.standIn("cp \"$f\" \"$f.bak\"; printf 'checked' > \"$f\"");
        EXPECT_EQ(s.check("text"), "checked");
        EXPECT_EQ(s.logged("arg").back(), path) << "one word for the shell";
        // After a success a named file is removed together with its backup; only a failed check
        // leaves them.
        EXPECT_FALSE(fs::exists(path));
        EXPECT_FALSE(fs::exists(path + ".bak"));
        EXPECT_TRUE(fs::exists(fs::path(path).parent_path())) << "the user's folder stays";
        EXPECT_TRUE(s.privateFolders().empty());
    }
}

// The check moves to the program's folder before Aspell runs, so a relative name has to be
// resolved first. Otherwise the text would be written in one folder and looked for in another.
TEST(ExternalChecker, ARelativeTempFileIsTheOneInTheWorkingDirectoryOfTheCheck) {
    CheckerSetup s;
    TempDir start;
    ASSERT_TRUE(s.p.desktop.startIn(start.path().string()));
    s.settings("AspellTempFile=relative.tmp\r\n");
    // Fails on purpose: a named file stays after a failure, so its place and content can be
    // examined.
    s.standIn("cp \"$f\" '" + s.log.file("copy") + "'; exit 1");
    s.okNextBox("aspell error in return code ");
    EXPECT_EQ(s.check("text"), std::nullopt);
    EXPECT_EQ(s.logged("arg").back(), start.file("relative.tmp"));
    EXPECT_EQ(readFile(start.file("relative.tmp")), "text") << "written where it was read";
}

TEST(ExternalChecker, SettingsAreReadAfreshAtEveryCheck) {
    CheckerSetup s;
    TempDir where;
    s.standIn("exit 0");
    EXPECT_EQ(s.check("one"), "one");
    // Changes both settings between two checks of the same checker; the second command line must
    // show both.
    s.settings("AspellOptions=--dont-backup\r\nAspellTempFile=" + where.file("second.tmp") + "\r\n");
    EXPECT_EQ(s.check("two"), "two");
    ASSERT_EQ(s.p.desktop.consoleCommands().size(), 2u);
    EXPECT_EQ(s.p.desktop.consoleCommands()[1],
              "./aspell --prefix . --dont-backup check " + quoted(where.file("second.tmp")));
    // Empty settings bring back the default options and the private file, so nothing of the second
    // check's settings is remembered.
    s.settings("");
    EXPECT_EQ(s.check("three"), "three");
    EXPECT_NE(s.p.desktop.consoleCommands()[2].find(" -H check '" + s.userTemp.path().string() + "/quendra-"),
              std::string::npos);
}

TEST(ExternalChecker, ATempFileThatCannotBeWrittenRaisesAFileErrorNamingFileAndReason) {
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {"/no/such/folder/quendra.tmp", "No such file or directory"},
        // /dev is the administrator's: as anyone else the folder is refused first.
        {"/dev/full", ::geteuid() == 0 ? "Not a regular file" : "the folder /dev belongs to another user"},
    };
    for (const auto& c : cases) {
        CheckerSetup s;
        s.standIn("exit 0");
        s.settings("AspellTempFile=" + c.path + "\r\n");
        try {
            s.checker.checkText("text");
            // Reached only when nothing was thrown; without it a check that wrote the file quietly
            // would pass.
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const platform::FileError& e) {
            EXPECT_EQ(e.path(), c.path);
            EXPECT_EQ(std::string(e.what()), "A file operation failed on " + c.path + ": " + c.reason + ".");
        }
        // The error comes while the text is being written, before a command line is started.
        EXPECT_TRUE(s.p.desktop.consoleCommands().empty());
    }
}

// A link planted at the configured name, or a directory or FIFO there (a device: /dev/full
// above): the text never reaches what it leads to, and the file error ends the check
// before Aspell runs.
TEST(ExternalChecker, AConfiguredTempFileIsNeverFollowedThroughALinkNorADeviceOrDirectory) {
    TempDir place;
    const std::string victim = place.file("victim.txt");
    writeFile(victim, "precious");
    const std::string link = place.file("link.tmp");
    std::filesystem::create_symlink(victim, link);
    const std::string dangling = place.file("dangling.tmp");
    // The target does not exist. Opening through the link with permission to create would make it,
    // which the check for created-elsewhere.txt at the end would show.
    std::filesystem::create_symlink(place.file("created-elsewhere.txt"), dangling);
    const std::string folder = place.file("folder.tmp");
    std::filesystem::create_directory(folder);
    const std::string fifo = place.file("fifo.tmp");
    // Opening a FIFO for writing normally blocks until somebody reads it. A non-blocking open with
    // no reader fails at once with ENXIO, whose text is the reason expected below.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {link, "Too many levels of symbolic links"},
        {dangling, "Too many levels of symbolic links"},
        {folder, "Is a directory"},
        {fifo, "No such device or address"},  // nobody reads it: refused, not waited for
    };
    for (const auto& c : cases) {
        CheckerSetup s;
        s.standIn("exit 0");
        s.settings("AspellTempFile=" + c.path + "\r\n");
        try {
            s.checker.checkText("the secret text");
            ADD_FAILURE() << "no error for " << c.path;
        } catch (const platform::FileError& e) {
            EXPECT_EQ(e.path(), c.path);
            EXPECT_EQ(std::string(e.what()), "A file operation failed on " + c.path + ": " + c.reason + ".");
        }
        EXPECT_TRUE(s.p.desktop.consoleCommands().empty()) << c.path;
    }
    EXPECT_EQ(readFile(victim), "precious");
    EXPECT_FALSE(std::filesystem::exists(place.file("created-elsewhere.txt")));
    // The link itself is left alone too, not replaced by a regular file.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
}

// A write that fails part-way (here the file size limit) is a file error too.
TEST(ExternalChecker, AWriteThatFailsRaisesAFileError) {
    CheckerSetup s;
    s.standIn("exit 0");
    TempDir place;
    const std::string path = place.file("limited.tmp");
    s.settings("AspellTempFile=" + path + "\r\n");
    // The limit holds for the whole process, so the old value is kept to be put back before the
    // test goes on.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. While it is ignored, the write fails with EFBIG
    // instead, which is the "File too large" expected below.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit tight = saved;
    // Lowers only the soft limit, which an ordinary user may raise again. The text has 20 bytes,
    // so at most the first 4 fit.
    tight.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The message is only stored here and compared after the limit is restored, because a test
    // report written to a file could hit the limit itself. If nothing is thrown it stays empty and
    // the comparison fails.
    std::string what;
    try {
        s.checker.checkText("more than four bytes");
    } catch (const platform::FileError& e) {
        what = e.what();
    }
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(what, "A file operation failed on " + path + ": File too large.");
    EXPECT_TRUE(s.p.desktop.consoleCommands().empty());
}

TEST(ExternalChecker, NoKnownTemporaryFolderRaisesAFileError) {
    // Once no folder is known, once the known one does not exist. No file is configured, so the
    // check depends on the temporary folder.
    for (const std::string folder : {"", "/no/such/temp"}) {
        CheckerSetup s;
        s.standIn("exit 0");
        s.p.desktop.setUserTempDirectory(folder);
        EXPECT_THROW(s.checker.checkText("text"), platform::FileError) << folder;
        EXPECT_TRUE(s.p.desktop.consoleCommands().empty());
    }
}

TEST(ExternalChecker, AFileThatCannotBeReadAfterOpeningRaisesAFileError) {
    CheckerSetup s;
    // A directory can be opened for reading, but reading from it fails with EISDIR. That raises
    // the file error at once, unlike a missing file, which is waited for.
    s.standIn("rm \"$f\"; mkdir \"$f\"");  // something that opens but does not read
    try {
        s.checker.checkText("text");
        ADD_FAILURE() << "no error";
    } catch (const platform::FileError& e) {
        EXPECT_EQ(e.path(), s.logged("arg").back());
        EXPECT_NE(std::string(e.what()).find("Is a directory"), std::string::npos) << e.what();
    }
    // Aspell had already run, so the working directory has moved even though the check ended in an
    // error.
    EXPECT_EQ(s.p.desktop.simWorkingDirectory() + "/", s.programDir());
}

// The stand-in leaves a process behind that keeps the file open, and says so once it does.
std::string holdTheFile(const CheckerSetup& s, const std::string& holdFor) {
    return "( exec 3<\"$f\"; : > '" + s.log.file("held") + "'; exec sleep " + holdFor +
           " ) </dev/null >/dev/null 2>&1 &\n"
           "echo $! > '" +
           s.log.file("holder.pid") +
           "'\n"
           "while [ ! -e '" +
           s.log.file("held") + "' ]; do sleep 0.01; done";
}

TEST(ExternalChecker, AFileNeverLetGoEndsTheWaitAtTheBoundWithAMessage) {
    CheckerSetup s;
    checker_test::LeftBehind holder(s.log.file("holder.pid"));
    s.standIn(holdTheFile(s, "60"));
    const auto before = s.p.desktop.now();
    s.p.desktop.script([&] {
        const std::string file = s.logged("arg").back();
        s.p.desktop.answerMessageBox(platform::kAnswerOk,
                                     "The checked text could not be read back from " + file +
                                         " after waiting 5 seconds: another program still has it open. "
                                         "Nothing is pasted.");
    });
    EXPECT_EQ(s.check("text"), std::nullopt);
    // Pauses lie between attempts, with none after the last: 50 attempts make 49 pauses, 4900 ms
    // on the simulated clock.
    EXPECT_EQ(s.p.desktop.now() - before, 49u * 100u) << "50 attempts, 100 ms apart";
    EXPECT_EQ(readFile(s.logged("arg").back()), "text") << "the text is left where it is";
}

TEST(ExternalChecker, AFileLetGoLaterIsReadOnceItIsFree) {
    CheckerConfig config = CheckerConfig::debian();
    // The pauses pass on the simulated clock while the holder sleeps in real time, so the usual 50
    // attempts could be used up before its 0.2 seconds are over.
    config.readBackAttempts = 100000000;  // the holder's own time ends the wait
    CheckerSetup s(config);
    checker_test::LeftBehind holder(s.log.file("holder.pid"));
    // Writes the final text before the file is held, so the result shows that it was read after
    // the wait.
    s.standIn("printf 'final' > \"$f\"\n" + holdTheFile(s, "0.2"));
    const auto before = s.p.desktop.now();
    EXPECT_EQ(s.check("text"), "final");
    const auto waited = s.p.desktop.now() - before;
    EXPECT_GT(waited, 0u) << "it had to wait";
    // The number of pauses depends on the machine's speed, so only whole steps of 100 ms can be
    // expected.
    EXPECT_EQ(waited % 100, 0u);
    EXPECT_TRUE(s.privateFolders().empty());
}

// A missing file is retried like one that is held, and the box gives the reason of the failed
// attempts.
TEST(ExternalChecker, AFileThatIsGoneAfterTheProgramEndsEndsTheWaitAtTheBound) {
    CheckerSetup s;
    s.standIn("rm \"$f\"");
    s.p.desktop.script([&] {
        const std::string text = s.p.desktop.openMessageBox().text;
        EXPECT_EQ(text, "The checked text could not be read back from " + s.logged("arg").back() +
                            " after waiting 5 seconds: No such file or directory. Nothing is pasted.");
        s.p.desktop.answerMessageBox(platform::kAnswerOk);
    });
    EXPECT_EQ(s.check("text"), std::nullopt);
}

TEST(ExternalChecker, OnWindowsTheProgramAndItsDictionariesAreBesideTheExecutable) {
    CheckerSetup s(CheckerConfig::windows());
    // An empty file will do: it only has to exist, since the console runner below plays the
    // program.
    writeFile(s.programDir() + "aspell.exe", "");  // the presence test looks for this name
    // The console plays Aspell: it rewrites the file named last on the line.
    s.p.desktop.setConsoleRunner([&](const std::string& line, const std::string& folder) {
        EXPECT_EQ(folder + "/", s.programDir());
        // Finds the blank and opening quote before the last word and cuts out what lies between
        // the quotes. For a line ending in check "ab", taken from the blank before check, the size
        // is 11 and open is 6, so 11 - 6 - 3 = 2 characters are taken from position 8: ab.
        const auto open = line.rfind(" \"");
        const std::string file = line.substr(open + 2, line.size() - open - 3);
        writeFile(file, "corrected");
        return 0;
    });
    EXPECT_EQ(s.check("text"), "corrected");
    ASSERT_EQ(s.p.desktop.consoleCommands().size(), 1u);
    const std::string line = s.p.desktop.consoleCommands()[0];
    // rfind with position 0 can match only at the start, so this asks whether the line begins this
    // way. Here the path stands in double quotes.
    EXPECT_EQ(line.rfind("aspell.exe --prefix . -H check \"" + s.userTemp.path().string(), 0), 0u) << line;
    EXPECT_EQ(line.back(), '"');

    // From here on the program fails with status 2; the file beside the executable still exists,
    // so it is found and started.
    s.p.desktop.setConsoleRunner([](const std::string&, const std::string&) { return 2; });
    s.okNextBox("Aspell.exe error in return code ");
    EXPECT_EQ(s.check("text"), std::nullopt);

    // With the file gone the box names the program's folder alone: this configuration has no
    // system program to fall back on.
    fs::remove(s.programDir() + "aspell.exe");
    s.okNextBox("Aspell.exe not found at " + s.programDir());
    EXPECT_EQ(s.check("text"), std::nullopt);
}

TEST(ExternalChecker, KeepsNothingBetweenChecks) {
    CheckerSetup s;
    // Adds one exclamation mark to the text it was given, so text left over from an earlier check
    // would show in the result.
    s.standIn("printf '%s!' \"$(cat \"$f\")\" > \"$f\"");
    for (const std::string text : {"a", "bb", "ccc"}) EXPECT_EQ(s.check(text), text + "!");
    EXPECT_TRUE(s.privateFolders().empty()) << "each check cleans up after itself";
    EXPECT_EQ(s.p.desktop.consoleCommands().size(), 3u);
}

}  // namespace

// A run killed mid-check leaves its private folder with the text; a later start removes the
// folders of runs that are gone, and no other: a running one's, a link, or a name not of ours.
TEST(ExternalChecker, AStartRemovesTheFoldersOfRunsNoLongerRunning) {
    CheckerSetup s;
    // Gives a process id that was real but belongs to no running process. The child has to be
    // waited for, because until then it remains as a zombie and its id still exists.
    const pid_t gone = ::fork();
    // _exit ends the child at once, without running the test program's exit handlers or flushing
    // output buffers copied from the parent.
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    ::waitpid(gone, nullptr, 0);
    // This child only pauses, so its id stays that of a running process until it is killed after
    // the cleanup.
    const pid_t running = ::fork();
    if (running == 0) {
        ::pause();
        ::_exit(0);
    }
    ASSERT_GT(running, 0);
    const fs::path temp = s.userTemp.path();
    // Builds what a killed run leaves: a folder with the text and its backup, under the name
    // given.
    auto runFolder = [&](const std::string& name) {
        fs::create_directory(temp / name);
        writeFile((temp / name / "quendraTextFile.tmp").string(), "the secret text");
        writeFile((temp / name / "quendraTextFile.tmp.bak").string(), "the secret text");
        return temp / name;
    };
    // The name holds the process id between "quendra-" and a further dash. This folder and the
    // next differ only in whether that process still runs.
    const fs::path abandoned = runFolder("quendra-" + std::to_string(gone) + "-a1B2c3");
    const fs::path alive = runFolder("quendra-" + std::to_string(running) + "-a1B2c3");
    // Shares the prefix but has no process id, so it must not be taken for an abandoned folder.
    const fs::path other = runFolder("quendra-notes");
    TempDir elsewhere;
    writeFile(elsewhere.file("kept.txt"), "kept");
    // The name fits a run that is gone, but it is a link. Following it would delete kept.txt in a
    // folder that is not ours.
    const fs::path link = temp / ("quendra-" + std::to_string(gone) + "-linked");
    fs::create_directory_symlink(elsewhere.path(), link);
    s.checker.removeAbandonedFiles();
    ::kill(running, SIGKILL);
    ::waitpid(running, nullptr, 0);
    // Checked after the paused child is killed and waited for, so a failed expectation leaves no
    // process behind.
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(alive / "quendraTextFile.tmp"));
    EXPECT_TRUE(fs::exists(other / "quendraTextFile.tmp"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(readFile(elsewhere.file("kept.txt")), "kept");
}

// Each check's private folder carries the program's process id in its name, so a later
// start can tell whether its run still goes on.
TEST(ExternalChecker, ThePrivateFolderIsNamedForThisProcess) {
    CheckerSetup s;
    s.standIn("exit 0");
    ASSERT_TRUE(s.check("text"));
    const std::string file = s.logged("arg").back();
    EXPECT_EQ(fs::path(file).parent_path().filename().string().rfind(
                  "quendra-" + std::to_string(::getpid()) + "-", 0),
              0u)
        << file;
}
