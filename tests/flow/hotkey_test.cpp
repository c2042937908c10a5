// Defining the hotkey: registration at start, Change, taken combinations, hand-edited values.
#include <gtest/gtest.h>

#include "frontend/cmain_dlg.h"
#include "frontend/messages.h"
#include "resources/resource_ids.h"
#include "tests/support/sim_program.h"

namespace {

using platform::kAnswerOk;
using testing_support::SimProgram;
namespace mod = platform::mod;
namespace text = frontend::text;

// Drives a simulated Vorlix desktop to check which key combination the program registers, which
// boxes it shows and what it saves. Each test builds its own SimProgram, prepares settings,
// keyboard layout or taken keys, queues steps with script(), and then lets run() play them while
// the program runs. That order matters because the program registers its combination at start,
// before the first step looks at it. A box raised by a Change is answered in the step after the
// click, and the settings file is read back once run() has returned.
constexpr int kF7 = platform::vk::f7;

// Must be called before run(), because the settings are read at start. Starting from the default
// file also avoids the first-run help box, which a test would otherwise have to answer first.
SimProgram& withSettings(SimProgram& p, const std::string& file) {
    testing_support::writeFile(p.iniPath(), file);
    return p;
}

// Returns the whole list of registrations rather than testing for one, so comparing it with a
// single pair also proves that an earlier combination was released. Each entry must carry the
// program's own hotkey identifier.
std::vector<std::pair<unsigned, int>> combinations(const sim::SimDesktop& d) {
    std::vector<std::pair<unsigned, int>> out;
    for (const auto& r : d.programHotkeys()) {
        EXPECT_EQ(r.id, frontend::HOTKEY_ID);
        out.emplace_back(r.modifiers, r.virtualKey);
    }
    return out;
}

TEST(Hotkey, DefaultIsWindowsKeyAndZ) {
    SimProgram p(false);
    withSettings(p, testing_support::defaultSettingsFile());
    p.desktop.script([&] {
        EXPECT_EQ(combinations(p.desktop), (std::vector<std::pair<unsigned, int>>{{mod::win, 'Z'}}));
        p.quit();
    });
    p.run();
}

TEST(Hotkey, ChangeToControlF7ReregistersAndOnlyTheNewCombinationChecks) {
    SimProgram p(false);
    withSettings(p, testing_support::defaultSettingsFile());
    auto& d = p.desktop;
    sim::SimEditor* editor = nullptr;
    d.script([&] {
         // These clicks toggle: Control goes from clear to ticked and the Windows key from ticked
         // to clear, which leaves mod::control as the only modifier.
         d.click(IDC_CONTROL, p.mainWindow());
         d.click(IDC_WINKEY, p.mainWindow());
         d.clickIntoHotkeyControl(p.mainWindow());
         d.typeIntoHotkeyControl(kF7, platform::hotkeyf::control);  // the control keeps F7 alone
         EXPECT_EQ(d.hotkeyControlValue(d.hotkeyControlOf(p.mainWindow())), kF7);
         EXPECT_EQ(combinations(d), (std::vector<std::pair<unsigned, int>>{{mod::win, 'Z'}}))
             << "ticking boxes and typing a key changes nothing until Change";
         d.click(IDC_CHANGE_HOTKEY, p.mainWindow());
         EXPECT_FALSE(d.messageBoxOpen()) << "Control counts: no warning";
         EXPECT_EQ(combinations(d), (std::vector<std::pair<unsigned, int>>{{mod::control, kF7}}));

         editor = &d.openEditor("Notes", "teh end");
         editor->selectAll();
         // Nothing is checked in this step. The next one looks at the checker, so the program has
         // had its chance to react to the old combination.
         d.pressHotkey(mod::win, 'Z');  // the old combination is just keys now
     })
        .script([&] {
            EXPECT_TRUE(p.checker.received.empty());
            d.advanceClock(10000);
            d.pressHotkey(mod::control, kF7);
        })
        .script([&] {
            // Exactly one received text means that only the second press started a check, since
            // the same selection would have arrived twice otherwise.
            EXPECT_EQ(p.checker.received, std::vector<std::string>{"teh end"});
            EXPECT_EQ(editor->text(), "the end");
            p.quit();
        });
    p.run();
    const std::string saved = testing_support::readFile(p.iniPath());
    EXPECT_NE(saved.find("HotKeyRequiresControl=1\r\n"), std::string::npos);
    EXPECT_NE(saved.find("HotKeyRequiresWinKey=0\r\n"), std::string::npos);
    // The key is saved as a decimal virtual-key code: F7 is 0x76, which is 118.
    EXPECT_NE(saved.find("HotKeyScanCode=118\r\n"), std::string::npos);
}

TEST(Hotkey, TwoChangesInARowLeaveOnlyTheSecond) {
    SimProgram p(false);
    withSettings(p, testing_support::defaultSettingsFile());
    auto& d = p.desktop;
    d.script([&] {
        d.click(IDC_ALT, p.mainWindow());
        d.clickIntoHotkeyControl(p.mainWindow());
        d.typeIntoHotkeyControl('Q');
        d.click(IDC_CHANGE_HOTKEY, p.mainWindow());
        // The first Change registered Alt, Windows key and Q, as the Windows key is ticked by
        // default. This click clears it, so the second Change asks for Alt and K alone.
        d.click(IDC_WINKEY, p.mainWindow());
        d.clickIntoHotkeyControl(p.mainWindow());
        d.typeIntoHotkeyControl('K');
        d.click(IDC_CHANGE_HOTKEY, p.mainWindow());
        EXPECT_EQ(combinations(d), (std::vector<std::pair<unsigned, int>>{{mod::alt, 'K'}}));
        p.quit();
    });
    p.run();
}

TEST(Hotkey, GeneralCombinationsWarnButStillRegister) {
    struct Case {
        const char* name;
        bool shift;
        unsigned mask;
    };
    // Both cases first clear the Windows key. Shift+F7 then leaves the mask mod::shift and bare F7
    // leaves 0, and either one brings up the warning. The steps hold c and p by reference, which
    // works because run() finishes inside the loop body.
    for (const Case c : {Case{"Shift+F7", true, mod::shift}, Case{"bare F7", false, 0u}}) {
        SCOPED_TRACE(c.name);
        SimProgram p(false);
        withSettings(p, testing_support::defaultSettingsFile());
        auto& d = p.desktop;
        d.script([&] {
             d.click(IDC_WINKEY, p.mainWindow());
             if (c.shift) d.click(IDC_SHIFT, p.mainWindow());
             d.clickIntoHotkeyControl(p.mainWindow());
             d.typeIntoHotkeyControl(kF7);
             d.click(IDC_CHANGE_HOTKEY, p.mainWindow());
         })
            .script([&] {
                EXPECT_EQ(d.openMessageBox().caption, "Vorlix");
                d.answerMessageBox(kAnswerOk, text::kGeneralHotkeyWarning);
            })
            .script([&] {
                // The warning does not block the change: once it is answered with OK, the
                // combination is registered as asked.
                EXPECT_EQ(combinations(d), (std::vector<std::pair<unsigned, int>>{{c.mask, kF7}}));
                p.quit();
            });
        p.run();
    }
}

TEST(Hotkey, TakenCombinationShowsTheMessageAndTheWindowStillOpens) {
    SimProgram p(false);
    withSettings(p, testing_support::defaultSettingsFile());
    auto& d = p.desktop;
    // Has to come before run(), so that the combination is already taken when the program tries to
    // register it at start.
    d.takeHotkey(mod::win, 'Z');
    d.script([&] {
         EXPECT_EQ(d.openMessageBox().caption, "Vorlix");
         d.answerMessageBox(kAnswerOk, text::kHotkeyInUse);
     }).script([&] {
        EXPECT_TRUE(d.isVisible(p.mainWindow()));
        EXPECT_TRUE(combinations(d).empty());
        // A Change to a free combination works afterwards.
        d.click(IDC_CONTROL, p.mainWindow());
        // The failed registration left the controls as they were, with the Windows key ticked and
        // Z in the key field. Ticking Control therefore asks for Control, Windows key and Z, which
        // nobody holds.
        d.click(IDC_CHANGE_HOTKEY, p.mainWindow());
        EXPECT_EQ(combinations(d), (std::vector<std::pair<unsigned, int>>{{mod::control | mod::win, 'Z'}}));
        p.quit();
    });
    p.run();
}

// A desktop with no global hotkey for the program says so, not that the key is taken.
TEST(Hotkey, DesktopWithoutGlobalHotkeysSaysSoAtStartAndAtChange) {
    SimProgram p(false);
    withSettings(p, testing_support::defaultSettingsFile());
    auto& d = p.desktop;
    d.offerNoGlobalHotkeys();
    d.script([&] { d.answerMessageBox(kAnswerOk, text::kHotkeysUnavailable); })
        .script([&] {
            EXPECT_TRUE(d.isVisible(p.mainWindow()));
            EXPECT_TRUE(combinations(d).empty());
            d.click(IDC_CONTROL, p.mainWindow());
            d.click(IDC_CHANGE_HOTKEY, p.mainWindow());
        })
        .script([&] { d.answerMessageBox(kAnswerOk, text::kHotkeysUnavailable); })
        .script([&] { p.quit(); });
    p.run();
    // Looks back over the boxes of the whole run, so the wrong message would be caught at start as
    // well as at Change.
    for (const auto& box : d.messageBoxes()) EXPECT_NE(box.text, text::kHotkeyInUse);
}

TEST(Hotkey, HandEditedFlagOfTwoCountsAsSetAndIsWrittenBack) {
    SimProgram p(false);
    // Alt stands in two sections with different values, and only the one under [Quendra] counts,
    // even though this run is the Vorlix edition. The keys left out fall back to their defaults:
    // Windows key set, Control and Shift clear, key Z.
    const std::string before =
        "; my settings\r\n[Other]\r\nHotKeyRequiresAlt=7\r\n\r\n[Quendra]\r\nHotKeyRequiresAlt=2\r\n"
        "Colour = blue\r\n[Tail]\r\nx=1\r\n";
    withSettings(p, before);
    auto& d = p.desktop;
    d.script([&] {
        EXPECT_EQ(combinations(d), (std::vector<std::pair<unsigned, int>>{{mod::alt | mod::win, 'Z'}}));
        // The check box holds the raw 2 from the file, not 1, and that is why 2 is written back at
        // the end.
        EXPECT_EQ(d.controlCheck(p.mainWindow(), IDC_ALT), 2);
        d.answerMessageBox(kAnswerOk);  // no FirstTimeRun key yet: the help shows
    });
    d.script([&] { p.quit(); });
    p.run();
    // The missing keys are added at the end of their own section, after the Colour line and before
    // [Tail]. The comment, the unknown key, its spacing and the other sections stay byte for byte,
    // and 90 is the code of 'Z'.
    EXPECT_EQ(
        testing_support::readFile(p.iniPath()),
        "; my settings\r\n[Other]\r\nHotKeyRequiresAlt=7\r\n\r\n[Quendra]\r\nHotKeyRequiresAlt=2\r\n"
        "Colour = blue\r\nHotKeyRequiresControl=0\r\nHotKeyRequiresShift=0\r\nHotKeyRequiresWinKey=1\r\n"
        "HotKeyScanCode=90\r\nFirstTimeRun=0\r\n[Tail]\r\nx=1\r\n");
}

TEST(Hotkey, LayoutThatCannotTypeZ) {
    SimProgram p(false);
    auto& d = p.desktop;
    d.setLayoutWithoutZ(true);
    // There is no settings file in this test, so it is a first run: the failed registration is
    // reported before the help box appears.
    d.script([&] { d.answerMessageBox(kAnswerOk, text::kHotkeyInUse); })
        .script([&] {
            // The key field shows 255, the low byte of -1, while the file checked below keeps the
            // full -1.
            EXPECT_EQ(d.hotkeyControlValue(d.hotkeyControlOf(p.mainWindow())), 255);
            d.answerMessageBox(kAnswerOk, text::kFirstRunHelp);
        })
        .script([&] { p.quit(); });
    p.run();
    EXPECT_NE(testing_support::readFile(p.iniPath()).find("HotKeyScanCode=-1\r\n"), std::string::npos);
}

TEST(Hotkey, EmptiedControlStoresZero) {
    SimProgram p(false);
    withSettings(p, testing_support::defaultSettingsFile());
    auto& d = p.desktop;
    d.script([&] {
         d.clickIntoHotkeyControl(p.mainWindow());
         d.typeIntoHotkeyControl(0);
         d.click(IDC_CHANGE_HOTKEY, p.mainWindow());
     })
        .script([&] { d.answerMessageBox(kAnswerOk, text::kHotkeyInUse); })
        .script([&] { p.quit(); });
    p.run();
    // The emptied key is saved as 0 although it could not be registered, so the file follows the
    // control and not the last working combination.
    EXPECT_NE(testing_support::readFile(p.iniPath()).find("HotKeyScanCode=0\r\n"), std::string::npos);
}

}  // namespace
