// "Start when I sign in" in the main window's system menu: ticked as the desktop's entry is
// (the installer may have made it), each choice adds or removes that entry for this program,
// and a change the desktop refuses is said in a message box.
#include <gtest/gtest.h>

#include "frontend/messages.h"
#include "tests/support/sim_program.h"

namespace {

using platform::kAnswerOk;
using testing_support::SimProgram;
namespace text = frontend::text;

// Checks that the sign-in item in the system menu mirrors the desktop's list of entries, in both
// editions. The fixture writes the default settings before run(), so no help box gets in the way
// of the first step. Tests may prepare or lock the entries beforehand; the steps then choose the
// item and compare the tick with the list, which is keyed by product name.
class StartAtSignInTest : public ::testing::TestWithParam<bool> {
protected:
    StartAtSignInTest() { testing_support::writeFile(p.iniPath(), testing_support::defaultSettingsFile()); }
    bool ticked() { return p.desktop.systemMenuChecked(text::kStartAtSignIn, p.mainWindow()); }
    std::string product() const { return GetParam() ? "Quendra" : "Vorlix"; }

    // p is declared before exe because members are initialized in that order and exe asks p for
    // its path.
    SimProgram p{GetParam()};
    const std::string exe = p.desktop.platform().runtime.executablePath();
};

TEST_P(StartAtSignInTest, EachChoiceAddsOrRemovesTheEntryAndTheTickFollows) {
    auto& d = p.desktop;
    d.script([&] {
        EXPECT_FALSE(ticked()) << "no entry yet";
        d.chooseSystemMenuItem(text::kStartAtSignIn, p.mainWindow());
        // Stops the step if the entry is missing, since at() below would throw. The stored command
        // is the program's path in double quotes, which keeps a path with spaces in one piece.
        ASSERT_EQ(d.signInEntries().count(product()), 1u);
        EXPECT_EQ(d.signInEntries().at(product()), "\"" + exe + "\"");
        EXPECT_TRUE(ticked());
        d.chooseSystemMenuItem(text::kStartAtSignIn, p.mainWindow());
        EXPECT_TRUE(d.signInEntries().empty());
        EXPECT_FALSE(ticked());
        p.quit();
    });
    p.run();
    EXPECT_TRUE(d.messageBoxes().empty());
}

TEST_P(StartAtSignInTest, AnEntryMadeBeforeIsTickedAndTheChoiceRemovesIt) {
    auto& d = p.desktop;
    d.signInEntries()[product()] = "\"" + exe + "\"";
    d.signInEntries()["Other"] = "\"other.exe\"";
    d.script([&] {
        EXPECT_TRUE(ticked()) << "the installer's entry is shown";
        d.chooseSystemMenuItem(text::kStartAtSignIn, p.mainWindow());
        EXPECT_EQ(d.signInEntries().count(product()), 0u);
        EXPECT_EQ(d.signInEntries().count("Other"), 1u) << "another program's entry stays";
        EXPECT_FALSE(ticked());
        p.quit();
    });
    p.run();
}

TEST_P(StartAtSignInTest, ARefusedChangeIsSaidAndTheTickStaysTrue) {
    auto& d = p.desktop;
    d.lockSignInEntries();
    d.script([&] { d.chooseSystemMenuItem(text::kStartAtSignIn, p.mainWindow()); }).script([&] {
        d.answerMessageBox(kAnswerOk, text::kStartAtSignInFailed);
        // The tick follows the entries that exist and not the click, so after a refusal it stays
        // clear.
        EXPECT_FALSE(ticked());
        EXPECT_TRUE(d.signInEntries().empty());
        p.quit();
    });
    p.run();
}

INSTANTIATE_TEST_SUITE_P(BothEditions, StartAtSignInTest, ::testing::Bool());

}  // namespace
