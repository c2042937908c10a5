// The main window as a user meets it: first run, later runs, closing, About, the buttons.
#include <gtest/gtest.h>

#include "editions/edition_info.h"
#include "frontend/cmain_dlg.h"
#include "frontend/messages.h"
#include "resources/product_info.h"
#include "resources/resource_ids.h"
#include "tests/support/sim_program.h"

namespace {

using platform::kAnswerCancel;
using platform::kAnswerOk;
using testing_support::SimProgram;
namespace text = frontend::text;

// Runs the simulated program through its window's life: first and later starts, the ways to close
// it, the system menu, the buttons, and a second start beside a running one. The parameter picks
// the edition, true for Quendra, the free one, and false for Vorlix. Tests put a settings file in
// place before run() when they want a later run; without one, the first-run help box opens and has
// to be answered before the window can be used. Steps queued with script() act while the program
// runs, and what it leaves behind, such as the file, the opened links and the boxes shown, is
// checked after run() returns.
class MainWindowTest : public ::testing::TestWithParam<bool> {};

TEST_P(MainWindowTest, FirstRunShowsHelpAsksOnCloseAndWritesTheDefaults) {
    SimProgram p(GetParam());
    auto& d = p.desktop;
    const std::string title = GetParam() ? "Quendra 4.2" : "Vorlix 4.1";
    d.script([&] {
         const auto main = p.mainWindow();
         EXPECT_EQ(d.titleOf(main), title);
         EXPECT_EQ(d.controlCheck(main, IDC_WINKEY), 1);
         EXPECT_EQ(d.controlCheck(main, IDC_CONTROL), 0);
         EXPECT_EQ(d.controlCheck(main, IDC_ALT), 0);
         EXPECT_EQ(d.controlCheck(main, IDC_SHIFT), 0);
         const auto hotkeyCtrl = d.hotkeyControlOf(main);
         EXPECT_EQ(d.hotkeyControlValue(hotkeyCtrl), 'Z');
         EXPECT_EQ(d.focus(), hotkeyCtrl);
         EXPECT_EQ(d.openMessageBox().caption, text::kFirstRunHelpCaption);
         EXPECT_EQ(d.openMessageBox().owner, main);
         d.answerMessageBox(kAnswerOk, text::kFirstRunHelp);
     })
        .script([&] { d.clickCaptionClose(p.mainWindow()); })
        .script([&] {
            EXPECT_EQ(d.openMessageBox().caption, text::kCloseConfirmCaption);
            d.answerMessageBox(kAnswerOk, text::kCloseConfirm);  // OK keeps the program running
        })
        .script([&] {
            // The OK above must have left the window alive; otherwise the second attempt to close
            // would have nothing to act on.
            ASSERT_TRUE(p.mainWindow());
            EXPECT_TRUE(d.exists(p.mainWindow()));
            d.chooseSystemMenu(platform::sc::close, p.mainWindow());  // Close from the system menu
        })
        .script([&] { d.answerMessageBox(kAnswerCancel, text::kCloseConfirm); });
    p.run();

    // Expectations inside a step that never ran would pass unnoticed, so an empty script proves
    // that the whole sequence was played, including the final Cancel that ends the program.
    EXPECT_TRUE(d.scriptEmpty());
    // No file existed before this run, so the defaults were written by the program itself, with
    // FirstTimeRun already at 0 for the next start.
    EXPECT_EQ(testing_support::readFile(p.iniPath()), testing_support::defaultSettingsFile());
    EXPECT_TRUE(d.programHotkeys().empty()) << "the hotkey is released at the end";
    EXPECT_FALSE(d.clipboardViewerHead()) << "the window left the viewer chain";
}

TEST_P(MainWindowTest, LaterRunShowsNoHelpAndClosesAtOnce) {
    SimProgram p(GetParam());
    testing_support::writeFile(p.iniPath(), testing_support::defaultSettingsFile());
    p.desktop.script([&] {
        EXPECT_FALSE(p.desktop.messageBoxOpen());
        p.desktop.clickCaptionClose(p.mainWindow());
    });
    p.run();
    EXPECT_TRUE(p.desktop.messageBoxes().empty());
}

TEST_P(MainWindowTest, FirstRunFlagSetBackByHandComesBackForOneRun) {
    SimProgram p(GetParam());
    std::string file = testing_support::defaultSettingsFile();
    // 14 is the length of "FirstTimeRun=0", so the replacement swaps just that entry and leaves
    // the line end alone.
    file.replace(file.find("FirstTimeRun=0"), 14, "FirstTimeRun=1");
    testing_support::writeFile(p.iniPath(), file);
    p.desktop.script([&] { p.desktop.answerMessageBox(kAnswerOk, text::kFirstRunHelp); }).script([&] {
        p.quit();
    });
    p.run();
    // The file matches the defaults again, so the flag went back to 0 and the help will not show
    // on the next start.
    EXPECT_EQ(testing_support::readFile(p.iniPath()), testing_support::defaultSettingsFile());
}

TEST_P(MainWindowTest, EscapeAndEnterEndWithoutConfirmationAndStillSave) {
    // Each pass builds a new program without a settings file, so both begin as a first run and
    // both show the help once.
    for (bool escape : {true, false}) {
        SimProgram p(GetParam());
        p.desktop.script([&] { p.desktop.answerMessageBox(kAnswerOk, text::kFirstRunHelp); }).script([&] {
            if (escape)
                p.desktop.pressEscape(p.mainWindow());
            else
                p.desktop.pressEnter(p.mainWindow());
        });
        p.run();
        EXPECT_EQ(p.desktop.messageBoxes().size(), 1u) << "only the help, no confirmation";
        EXPECT_EQ(testing_support::readFile(p.iniPath()), testing_support::defaultSettingsFile());
    }
}

TEST_P(MainWindowTest, LogOffQueryGetsTheDefaultAnswerWithoutAsking) {
    SimProgram p(GetParam());
    p.desktop.script([&] { p.desktop.answerMessageBox(kAnswerOk); }).script([&] {
        // The query is answered with 1, which lets the session end, and no confirmation opens. It
        // is only a question: the program is still running afterwards, so the step has to end it
        // with quit().
        EXPECT_EQ(p.desktop.queryEndSession(p.mainWindow()), 1);
        EXPECT_FALSE(p.desktop.messageBoxOpen());
        p.quit();
    });
    p.run();
}

TEST_P(MainWindowTest, SystemMenuAboutOpensForCommandsSixteenToThirtyOne) {
    SimProgram p(GetParam());
    const std::string product = GetParam() ? "Quendra" : "Vorlix";
    auto& d = p.desktop;
    d.script([&] {
        d.answerMessageBox(kAnswerOk);
        const auto& menu = d.systemMenuItems(p.mainWindow());
        // An ASSERT leaves only this step, not the test, but that is enough to keep the indexing
        // below within the list.
        ASSERT_EQ(menu.size(), 6u);
        EXPECT_EQ(menu[0], "-");
        EXPECT_EQ(menu[1], "About " + product);
        EXPECT_EQ(menu[2], "-");
        EXPECT_EQ(menu[3], text::kStartAtSignIn);
        EXPECT_EQ(menu[4], "-");
        EXPECT_EQ(menu[5], "Dictionary");
        EXPECT_EQ(d.iconOf(p.mainWindow(), true), IDI_LARGE);
        EXPECT_EQ(d.iconOf(p.mainWindow(), false), IDI_SMALL);
    });
    // Opening the box and looking at it are separate steps, because the About box is modal and
    // must be up before topDialog() can find it.
    d.script([&] { d.chooseSystemMenuItem("About " + product, p.mainWindow()); }).script([&] {
        const auto about = d.topDialog();
        EXPECT_EQ(d.titleOf(about), "About " + product);
        // The icon, the version line and the product page's address.
        EXPECT_EQ(d.controlText(about, IDC_PRODUCT_PAGE), resources::kProductPage);
        EXPECT_TRUE(d.isVisible(d.controlOf(about, IDC_PRODUCT_PAGE)));
        d.pressEnter(about);
    });
    // 16 and 31 are the two ends of the accepted range. 0x10016 shows that bits above the low word
    // are ignored: what remains is 0x16, or 22, which lies inside the range.
    for (unsigned id : {16u, 31u, 0x10016u}) {
        // id is captured by value because the steps run later, inside p.run(), when the loop
        // variable no longer exists.
        d.script([&, id] { d.chooseSystemMenu(id, p.mainWindow()); }).script([&] {
            const auto about = d.topDialog();
            EXPECT_EQ(d.titleOf(about), "About " + product);
            EXPECT_FALSE(d.isEnabled(p.mainWindow())) << "the About box is modal";
            d.pressEscape(about);
        });
    }
    d.script([&] {
        // One box came from the menu item and three from the identifiers in the loop, which makes
        // four.
        EXPECT_EQ(d.dialogsCreated(IDD_ABOUTBOX), 4);
        // 15 and 32 are the nearest values outside the range, so the count has to stay at four and
        // the main window enabled.
        d.chooseSystemMenu(15, p.mainWindow());
        d.chooseSystemMenu(32, p.mainWindow());
        EXPECT_EQ(d.dialogsCreated(IDD_ABOUTBOX), 4) << "identifiers outside 16..31 never open it";
        EXPECT_TRUE(d.isEnabled(p.mainWindow()));
        p.quit();
    });
    p.run();
}

TEST_P(MainWindowTest, AdvancedOpensTheSettingsFileOnlyOnceItExists) {
    SimProgram p(GetParam());
    auto& d = p.desktop;
    d.script([&] {
        d.answerMessageBox(kAnswerOk);
        // On a first run the settings are not written until the program ends, so the button has no
        // file to open yet.
        d.click(IDC_ADVANCED, p.mainWindow());
        EXPECT_TRUE(d.shellOpens().empty()) << "no file yet: nothing opens, nothing is said";
        EXPECT_FALSE(d.messageBoxOpen());
        p.quit();
    });
    p.run();
    SimProgram again(GetParam());
    testing_support::writeFile(again.iniPath(), testing_support::defaultSettingsFile());
    again.desktop.script([&] {
        again.desktop.click(IDC_ADVANCED, again.mainWindow());
        again.desktop.pressEscape(again.mainWindow());
    });
    again.run();
    // Stops the test here if nothing was opened, since the next line reads the first element.
    ASSERT_EQ(again.desktop.shellOpens().size(), 1u);
    EXPECT_EQ(again.desktop.shellOpens()[0], again.iniPath());
}

// The lambda turns the parameter into the last part of the test name, so a failure names the
// edition instead of an index. GoogleTest applies the instantiation to the whole suite, including
// the TEST_P further down.
INSTANTIATE_TEST_SUITE_P(BothEditions, MainWindowTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Quendra" : "Vorlix"; });

TEST(MainWindow, OnlyTheFreeEditionHasTheBuyButton) {
    SimProgram freeOne(true);
    testing_support::writeFile(freeOne.iniPath(), testing_support::defaultSettingsFile());
    freeOne.desktop.script([&] {
        freeOne.desktop.click(IDC_BUY, freeOne.mainWindow());
        freeOne.desktop.pressEscape(freeOne.mainWindow());
    });
    freeOne.run();
    ASSERT_EQ(freeOne.desktop.shellOpens().size(), 1u);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the
    // address begins with https.
    EXPECT_EQ(freeOne.desktop.shellOpens()[0].rfind("https://", 0), 0u);

    SimProgram full(false);
    testing_support::writeFile(full.iniPath(), testing_support::defaultSettingsFile());
    full.desktop.script([&] {
        // The simulated desktop throws when asked to click a control that the dialog does not
        // have, and that is how the missing button is proved.
        EXPECT_THROW(full.desktop.click(IDC_BUY, full.mainWindow()), sim::SimScriptError);
        full.desktop.pressEscape(full.mainWindow());
    });
    full.run();
}

TEST(MainWindow, HotkeyControlSitsWhereTheMarkerIs) {
    SimProgram p(false);
    testing_support::writeFile(p.iniPath(), testing_support::defaultSettingsFile());
    p.desktop.script([&] {
        const auto main = p.mainWindow();
        const auto spot = p.desktop.controlRectPixels(p.desktop.controlOf(main, IDC_HOTKEY_SPOT));
        const auto ctl = p.desktop.controlRectPixels(p.desktop.hotkeyControlOf(main));
        EXPECT_EQ(ctl.left, spot.left);
        EXPECT_EQ(ctl.top, spot.top);
        EXPECT_EQ(ctl.right - ctl.left, 80);
        EXPECT_EQ(ctl.bottom - ctl.top, 22);
        // The marker only supplies the position. It stays hidden, and the hotkey control takes its
        // top left corner with a fixed size of 80 by 22 pixels.
        EXPECT_FALSE(p.desktop.isVisible(p.desktop.controlOf(main, IDC_HOTKEY_SPOT)));
        p.desktop.pressEscape(main);
    });
    p.run();
}

TEST(StartUp, SecondStartRestoresTheRunningOneAndEnds) {
    // The second title differs only in case, so the search for a running program must ignore case.
    for (const char* title : {"Vorlix 4.1", "VORLIX 4.1"}) {
        SimProgram p(false);
        const auto running = p.desktop.openForeignWindow(title, /*minimized=*/true);
        // Opened after the running window, so that window is not simply the last one opened when
        // the test expects it in the foreground.
        p.desktop.openEditor("Notes", "text");
        p.run();  // nothing scripted: the program must end without waiting
        EXPECT_EQ(p.desktop.foreground(), running);
        EXPECT_FALSE(p.desktop.isMinimized(running));
        EXPECT_EQ(p.desktop.dialogsCreated(IDD_MAIN), 0);
        EXPECT_TRUE(p.desktop.messageBoxes().empty());
        EXPECT_FALSE(std::filesystem::exists(p.iniPath())) << "no settings read or written";
    }
}

// A check changes the main window's title; a second start must still find the program,
// during the check ("Checking Spelling") and after it ("Checking Finished"), in both editions.
TEST_P(MainWindowTest, SecondStartDuringAndAfterACheckFindsTheRunningOne) {
    SimProgram p(GetParam());
    testing_support::writeFile(p.iniPath(), testing_support::defaultSettingsFile());
    sim::SimDesktop& d = p.desktop;
    auto& editor = d.openEditor("Notes", "some text");
    // Thrown by the second application's window factory. Reaching that factory means the second
    // start did not find the running program, and the exception stops it before it can open a
    // window.
    struct SecondInstanceRan {};
    // What a second start of the same program does: its own application object on the desktop.
    auto secondStart = [&] {
        app::CSpellApp second(d.platform(), p.resources,
                              GetParam() ? editions::quendraEdition() : editions::vorlixEdition());
        second.setMainWindow(
            [](app::CSpellApp&) -> std::unique_ptr<platform::CDialog> { throw SecondInstanceRan{}; });
        // Puts the editor in front first, so the foreground check below passes only if the second
        // start really brought the main window back.
        d.activate(editor.handle());
        try {
            second.run();
        } catch (const SecondInstanceRan&) {
            ADD_FAILURE() << "a second instance ran beside the window titled '" << p.title() << "'";
        }
        EXPECT_EQ(d.foreground(), p.mainWindow());
        EXPECT_FALSE(d.isMinimized(p.mainWindow()));
    };
    std::vector<std::string> titlesSeen;
    // The checker calls this in the middle of a check, which is the one moment when the window
    // carries the checking title. It starts the second instance there and then returns the text
    // unchanged, so the check ends normally.
    p.checker.answer = [&](const std::string& in) {
        titlesSeen.push_back(p.title());
        secondStart();
        return std::optional<std::string>(in);
    };
    editor.selectAll();
    d.script([&] { p.pressHotkeyIn(editor); }).script([&] {
        // The start during the check had restored the window, yet it is minimized again once the
        // check is over, so the second start has to restore it anew.
        EXPECT_TRUE(d.isMinimized(p.mainWindow()));
        titlesSeen.push_back(p.title());
        secondStart();
        p.quit();
    });
    p.run();
    // The order shows that one start happened during the check and one after it, each under its
    // own title.
    EXPECT_EQ(titlesSeen, (std::vector<std::string>{text::kCheckingTitle, text::kFinishedTitle}));
    EXPECT_EQ(d.dialogsCreated(IDD_MAIN), 1);
    EXPECT_TRUE(d.messageBoxes().empty());
}

TEST(StartUp, EditionsWithDifferentTitlesRunSideBySide) {
    SimProgram p(true);
    // This run is titled "Quendra 4.2", so the foreign "Vorlix 4.1" window does not count as the
    // same program and the main dialog is created as usual.
    p.desktop.openForeignWindow("Vorlix 4.1");
    p.desktop.script([&] { p.desktop.answerMessageBox(kAnswerOk); }).script([&] { p.quit(); });
    p.run();
    EXPECT_EQ(p.desktop.dialogsCreated(IDD_MAIN), 1);
}

TEST(StartUp, SettingsFileIsNamedAfterTheExecutable) {
    // The extension is replaced and the folder kept, so speller.exe gives speller.ini beside the
    // program.
    SimProgram p(false, "speller.exe");
    p.desktop.script([&] { p.desktop.answerMessageBox(kAnswerOk); }).script([&] { p.quit(); });
    p.run();
    EXPECT_EQ(p.app.iniPath, p.dir.file("speller.ini"));
    EXPECT_EQ(p.app.programDir, p.dir.path().string());
    EXPECT_TRUE(std::filesystem::exists(p.dir.file("speller.ini")));
}

}  // namespace
