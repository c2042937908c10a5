// The main window's Dictionary menu: what it lists and ticks, what a choice hands the
// checker, and that the settings file changes only once the user has chosen.
#include <gtest/gtest.h>

#include <fstream>

#include "app/language_choice.h"
#include "tests/support/sim_program.h"

namespace {

using platform::kAnswerOk;
using testing_support::SimProgram;

// A checker whose Aspell has three dictionaries, some variants of them and a German locale.
class ThreeDictionaries : public testing_support::ScriptedChecker {
public:
    // Reads the folder through the pointer at the moment of the call, so the recorded text shows
    // whether start-up had already filled it in. The pointer must be set before the program runs;
    // the fixture's constructor does that.
    void findDictionariesAhead() override { calls.push_back("ahead in " + *programDir); }
    std::vector<std::string> dictionaries() override {
        calls.push_back("dictionaries");
        // de_DE comes twice on purpose: the menu must list it once. Names with a suffix, such as
        // de_DE-neu or fr-80, are variants, which stay out of the menu unless the settings name
        // them.
        return {"de_DE", "de_DE", "de_DE-neu", "en", "en-variant_0", "en-wo_accents", "fr", "fr-80"};
    }
    std::string localeDictionary() override {
        calls.push_back("locale");
        return "de_DE";
    }
    // The program's folder as start-up derives it, and the order of the calls above.
    const std::string* programDir = nullptr;
    std::vector<std::string> calls;
    // The choice in effect at each check.
    std::vector<app::LanguageChoice> atChecks;
    void checkRequested() override { calls.push_back("press"); }
    // Copies the choice before passing the text on, so a test can still see what was in effect at
    // that check after the user has chosen something else. The corrected text itself comes from
    // ScriptedChecker.
    std::unique_ptr<char[]> checkText(const char* text) override {
        calls.push_back("check");
        atChecks.push_back(languageChoice());
        return ScriptedChecker::checkText(text);
    }
};

const std::string kMenu = "Dictionary > ";
const std::string kAmong = "Dictionary > Automatic chooses among > ";

class DictionaryMenuTest : public ::testing::TestWithParam<bool> {
protected:
    // Both steps must come before run(), since start-up already calls the checker. The checker
    // gets the address of programDir, not a copy, because the folder is only derived during
    // start-up.
    DictionaryMenuTest() {
        p.app.setCheckBackend(&checker);
        checker.programDir = &p.app.programDir;
    }
    bool ticked(const std::string& path) { return p.desktop.systemMenuChecked(path, p.mainWindow()); }
    // Binary mode keeps each \r\n as written. The temporary stream closes at the end of the
    // statement, so the file is complete before the test goes on to run().
    void writeSettings(const std::string& text) { std::ofstream(p.iniPath(), std::ios::binary) << text; }

    // The parameter picks the edition, true for Quendra and false for Vorlix. The settings section
    // is [Quendra] in both.
    SimProgram p{GetParam()};
    ThreeDictionaries checker;
};

TEST_P(DictionaryMenuTest, ListsAutomaticFirstThenEachDictionaryByNameAndLanguage) {
    auto& d = p.desktop;
    d.script([&] {
        // Without a settings file the program starts with a message box that has to be answered
        // first. Tests that write FirstTimeRun=0 have no such step.
        d.answerMessageBox(kAnswerOk);
        // The whole list is compared, so order counts and an extra entry fails too: eight names
        // from the checker become three entries in each menu.
        EXPECT_EQ(d.systemSubmenuItems(p.mainWindow()),
                  (std::vector<std::string>{kMenu + "Automatic", kMenu + "de_DE - German (Germany)",
                                            kMenu + "en - English", kMenu + "fr - French",
                                            kAmong + "de_DE - German (Germany)", kAmong + "en - English",
                                            kAmong + "fr - French"}));
        EXPECT_TRUE(ticked(kMenu + "Automatic"));
        EXPECT_FALSE(ticked(kMenu + "fr - French"));
        // By default Automatic chooses between the locale's dictionary and English.
        EXPECT_TRUE(ticked(kAmong + "de_DE - German (Germany)"));
        EXPECT_TRUE(ticked(kAmong + "en - English"));
        EXPECT_FALSE(ticked(kAmong + "fr - French"));
        p.quit();
    });
    p.run();
    EXPECT_EQ(testing_support::readFile(p.iniPath()), testing_support::defaultSettingsFile())
        << "a user who never chose has today's file, byte for byte";
}

TEST_P(DictionaryMenuTest, TheCheckerIsAskedAheadOnceTheProgramsFolderIsKnown) {
    auto& d = p.desktop;
    d.script([&] {
        d.answerMessageBox(kAnswerOk);
        p.quit();
    });
    p.run();
    ASSERT_FALSE(p.app.programDir.empty());
    // An exact comparison: each of the three calls comes once, in this order, and the folder is
    // already filled in at the first.
    EXPECT_EQ(checker.calls,
              (std::vector<std::string>{"ahead in " + p.app.programDir, "dictionaries", "locale"}));
}

TEST_P(DictionaryMenuTest, APressTellsTheCheckerBeforeTheCopyComesAndItsCheckFollows) {
    auto& d = p.desktop;
    auto& editor = d.openEditor("Editor", "teh");
    d.script([&] {
         d.answerMessageBox(kAnswerOk);
         // Drops the calls made at start-up, so the comparison in the next step sees only what the
         // hotkey caused.
         checker.calls.clear();
         editor.selectAll();
         // The corrected text is looked at in a second script step, because the copy and the check
         // come only after the press.
         p.pressHotkeyIn(editor);
     }).script([&] {
        EXPECT_EQ(editor.text(), "the");
        EXPECT_EQ(checker.calls, (std::vector<std::string>{"press", "check"}));
        p.quit();
    });
    p.run();
}

TEST_P(DictionaryMenuTest, AChoiceIsTickedHandedToTheCheckerAndWrittenAtOnce) {
    auto& d = p.desktop;
    auto& editor = d.openEditor("Editor", "teh");
    d.script([&] {
         d.answerMessageBox(kAnswerOk);
         d.chooseSystemMenuItem(kMenu + "fr - French", p.mainWindow());
         EXPECT_TRUE(ticked(kMenu + "fr - French"));
         EXPECT_FALSE(ticked(kMenu + "Automatic"));
         // At this point the file holds the one key the user changed. The remaining settings
         // appear only in the comparison after run().
         EXPECT_EQ(testing_support::readFile(p.iniPath()), "[Quendra]\r\nDictionary=fr\r\n")
             << "written when chosen, not at the end";
         editor.selectAll();
         p.pressHotkeyIn(editor);
     }).script([&] {
        EXPECT_EQ(editor.text(), "the");
        // Choosing an entry here flips its tick and leaves the others alone: de_DE and en are
        // ticked by default, en goes off, fr comes on, and de_DE,fr remains.
        d.chooseSystemMenuItem(kAmong + "en - English", p.mainWindow());
        d.chooseSystemMenuItem(kAmong + "fr - French", p.mainWindow());
        EXPECT_FALSE(ticked(kAmong + "en - English"));
        EXPECT_TRUE(ticked(kAmong + "fr - French"));
        d.chooseSystemMenuItem(kMenu + "Automatic", p.mainWindow());
        EXPECT_TRUE(ticked(kMenu + "Automatic"));
        EXPECT_FALSE(ticked(kMenu + "fr - French"));
        p.quit();
    });
    p.run();
    // Only one check ran, while fr was chosen, so its copy still says fr although the checker's
    // current choice has since gone back to Automatic.
    ASSERT_EQ(checker.atChecks.size(), 1u);
    EXPECT_EQ(checker.atChecks[0].dictionary, "fr");
    EXPECT_EQ(checker.languageChoice().dictionary, "");
    EXPECT_EQ(checker.languageChoice().automaticAmong, (std::vector<std::string>{"de_DE", "fr"}));
    EXPECT_EQ(checker.languageChoice().localeDictionary, "de_DE");
    EXPECT_EQ(testing_support::readFile(p.iniPath()),
              "[Quendra]\r\nDictionary=Automatic\r\nAutomaticDictionaries=de_DE,fr\r\n"
              "HotKeyRequiresControl=0\r\nHotKeyRequiresAlt=0\r\nHotKeyRequiresShift=0\r\n"
              "HotKeyRequiresWinKey=1\r\nHotKeyScanCode=90\r\nFirstTimeRun=0\r\n");
}

TEST_P(DictionaryMenuTest, TheNextStartReadsTheChoice) {
    // The saved list replaces the default pair rather than adding to it: with only fr in it, de_DE
    // loses its tick even though it is the locale's dictionary.
    writeSettings("[Quendra]\r\nDictionary=en\r\nAutomaticDictionaries=fr\r\nFirstTimeRun=0\r\n");
    auto& d = p.desktop;
    d.script([&] {
        EXPECT_TRUE(ticked(kMenu + "en - English"));
        EXPECT_FALSE(ticked(kMenu + "Automatic"));
        EXPECT_TRUE(ticked(kAmong + "fr - French"));
        EXPECT_FALSE(ticked(kAmong + "de_DE - German (Germany)"));
        EXPECT_EQ(checker.languageChoice().dictionary, "en");
        p.quit();
    });
    p.run();
}

TEST_P(DictionaryMenuTest, AChosenDictionaryNoLongerListedLeavesAutomaticTickedAndTheFileAlone) {
    // pl is not among the names the checker returns, so no menu entry can carry its tick.
    writeSettings("[Quendra]\r\nDictionary=pl\r\nFirstTimeRun=0\r\n");
    auto& d = p.desktop;
    d.script([&] {
        EXPECT_TRUE(ticked(kMenu + "Automatic")) << "Automatic is what checks now";
        EXPECT_EQ(checker.languageChoice().dictionary, "pl") << "the checker names the missing one";
        p.quit();
    });
    p.run();
    // Looks for the one line instead of comparing the whole file, so other settings may be written
    // without failing this test.
    EXPECT_NE(testing_support::readFile(p.iniPath()).find("Dictionary=pl\r\n"), std::string::npos);
}

TEST_P(DictionaryMenuTest, AChosenVariantIsListedTickedAndHandedOnOthersStayHidden) {
    // One variant is the chosen dictionary and another is in the Automatic list. Each then shows
    // up in both menus, while en-variant_0 and en-wo_accents, named in neither key, stay hidden.
    writeSettings(
        "[Quendra]\r\nDictionary=de_DE-neu\r\nAutomaticDictionaries=fr-80,en\r\nFirstTimeRun=0\r\n");
    auto& d = p.desktop;
    d.script([&] {
        EXPECT_EQ(d.systemSubmenuItems(p.mainWindow()),
                  (std::vector<std::string>{
                      kMenu + "Automatic", kMenu + "de_DE - German (Germany)",
                      kMenu + "de_DE-neu - German (Germany, neu)", kMenu + "en - English",
                      kMenu + "fr - French", kMenu + "fr-80 - French (80)",
                      kAmong + "de_DE - German (Germany)", kAmong + "de_DE-neu - German (Germany, neu)",
                      kAmong + "en - English", kAmong + "fr - French", kAmong + "fr-80 - French (80)"}));
        EXPECT_TRUE(ticked(kMenu + "de_DE-neu - German (Germany, neu)"));
        EXPECT_FALSE(ticked(kMenu + "Automatic")) << "a variant Aspell has is no missing dictionary";
        EXPECT_TRUE(ticked(kAmong + "fr-80 - French (80)"));
        EXPECT_FALSE(ticked(kAmong + "de_DE-neu - German (Germany, neu)"));
        EXPECT_EQ(checker.languageChoice().dictionary, "de_DE-neu");
        p.quit();
    });
    p.run();
}

// Bool() runs every test above twice, and the lambda turns the parameter into a readable suffix
// for the test's name.
INSTANTIATE_TEST_SUITE_P(BothEditions, DictionaryMenuTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Quendra" : "Vorlix"; });

}  // namespace
