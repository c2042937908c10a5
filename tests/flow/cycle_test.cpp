// One press of the hotkey in another program: copy, check, paste, and the title's story.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <functional>

#include "frontend/cmain_dlg.h"
#include "frontend/messages.h"
#include "resources/resource_ids.h"
#include "tests/support/sim_program.h"

namespace {

using platform::kAnswerOk;
using sim::KeyEvent;
using testing_support::SimProgram;
namespace mod = platform::mod;
namespace text = frontend::text;

// A program that has run before, so no first-run help stands in the way.
struct Cycle : ::testing::Test {
    // The fixture needs a constructor callable without arguments for TEST_F, hence the default;
    // FreeCycle passes true. The settings file is written after p is built, because its path comes
    // from p, and before the test body can start the program.
    explicit Cycle(bool freeEdition = false) : p(freeEdition) {
        testing_support::writeFile(p.iniPath(), testing_support::defaultSettingsFile());
    }
    // The user clicks into the editor and presses the hotkey there.
    SimProgram p;
    // Bound to a part of p, so it must stay declared after p: members are initialized in
    // declaration order.
    sim::SimDesktop& d = p.desktop;
};

struct FreeCycle : Cycle {
    FreeCycle() : Cycle(true) {}
};

// The third field tells a release from a press. The fourth is true in both helpers, so an expected
// list matches only events that carry it as well.
KeyEvent down(int vk, int scan) {
    return {vk, scan, false, true};
}
KeyEvent up(int vk, int scan) {
    return {vk, scan, true, true};
}

// The checker makes ahead for the next check once the window has settled after the start
// and after each check, never while a press is under way.
TEST_F(Cycle, TheCheckerPreparesTheNextCheckWhileNoPressIsUnderWay) {
    const unsigned delay = frontend::CycleTimings{}.prepareDelayMs;
    auto& editor = d.openEditor("Notes", "I saw teh cat.");
    editor.selectAll();
    d.script([&] {
         EXPECT_EQ(p.checker.prepared, 0) << "not before the window has settled";
         d.advanceClock(delay);
     })
        .script([&] {
            EXPECT_EQ(p.checker.prepared, 1);
            EXPECT_FALSE(d.timerRunning(p.mainWindow(), frontend::TIMER_PREPARE)) << "once after the start";
            d.advanceClock(delay * 5);
        })
        .script([&] {
            EXPECT_EQ(p.checker.prepared, 1);
            p.pressHotkeyIn(editor);
        })
        .script([&] {
            EXPECT_EQ(editor.text(), "I saw the cat.");
            EXPECT_EQ(p.checker.prepared, 1) << "not before the paste";
            d.advanceClock(delay);
        })
        .script([&] {
            EXPECT_EQ(p.checker.prepared, 2) << "again after the check";
            p.quit();
        });
    p.run();
}

// The script steps run in order inside p.run(), and the program handles its pending messages
// between them. That is why a press stands in one step and its results are checked in the next.
// The last step must end the program, or run() would not return.
TEST_F(Cycle, PressCapturesChecksPastesAndPutsTheTitleBack) {
    auto& editor = d.openEditor("Notes", "Dear Sir, I saw teh cat.");
    editor.select(10, 24);
    d.script([&] { p.pressHotkeyIn(editor); })
        .script([&] {
            EXPECT_EQ(p.checker.received, std::vector<std::string>{"I saw teh cat."});
            EXPECT_EQ(editor.text(), "Dear Sir, I saw the cat.");
            EXPECT_TRUE(d.isMinimized(p.mainWindow()));
            EXPECT_EQ(d.foreground(), editor.handle());
            EXPECT_EQ(p.title(), text::kFinishedTitle);
            EXPECT_EQ(d.clipboardText(), std::optional<std::string>("I saw the cat."));
            EXPECT_EQ(d.clipboardFormats(), std::vector<std::string>{"text"});
            // Stops one millisecond short of the title period. The next step still sees the
            // finished title, and its single further millisecond completes 4000 and brings the
            // normal title back.
            d.advanceClock(3999);
        })
        .script([&] {
            EXPECT_EQ(p.title(), text::kFinishedTitle);
            d.advanceClock(1);
        })
        .script([&] {
            EXPECT_EQ(p.title(), "Vorlix 4.1");
            EXPECT_FALSE(d.timerRunning(p.mainWindow(), frontend::TIMER_TITLE)) << "the timer fires once";
            p.quit();
        });
    p.run();

    // Virtual keys 18, 17, 91 and 16 are Alt, Ctrl, the left Windows key and Shift. They are
    // released before the copy because the user may still hold the hotkey's modifiers, which would
    // turn Ctrl+C into another combination.
    const std::vector<KeyEvent> releases = {up(18, 0x38), up(17, 0x1D), up(91, 0x5B), up(16, 0x2A)};
    std::vector<KeyEvent> expected = releases;
    // Each shortcut is four events, with Ctrl outermost: Ctrl down, letter down, letter up, Ctrl
    // up. Key 67 is C and, in the next line, 86 is V.
    for (auto e : {down(17, 0x1D), down(67, 0x2E), up(67, 0x2E), up(17, 0x1D)}) expected.push_back(e);
    for (auto e : {down(17, 0x1D), down(86, 0x2F), up(86, 0x2F), up(17, 0x1D)}) expected.push_back(e);
    // The modifiers are released a second time after the paste, so a whole press injects 4 + 4 + 4
    // + 4 = 16 events, compared in exact order.
    expected.insert(expected.end(), releases.begin(), releases.end());
    EXPECT_EQ(d.injectedKeyEvents(), expected);
    // Putting the corrected text on the clipboard changes it just as the user's copy did, so the
    // program gets a notice for its own change too and must not take it for new text to check.
    EXPECT_EQ(p.checker.received.size(), 1u) << "the program's own paste starts no second check";
}

TEST_F(Cycle, UnchangedTextIsPastedBackAndAnEmptyResultIsPastedToo) {
    auto& editor = d.openEditor("Notes", "all good here");
    editor.selectAll();
    // The optional holds an empty string, which is a result like any other: it is pasted and wipes
    // the selection. A nullopt, as in the next test, means there is no result.
    p.checker.answer = [](const std::string&) { return std::optional<std::string>(""); };
    d.script([&] { p.pressHotkeyIn(editor); }).script([&] {
        EXPECT_EQ(editor.text(), "");
        EXPECT_EQ(editor.pastes(), 1);
        p.quit();
    });
    p.run();
}

TEST_F(Cycle, CancelledCheckPastesNothingButStillEndsThePress) {
    auto& editor = d.openEditor("Notes", "teh text");
    editor.selectAll();
    // nullopt stands for a check that was cancelled. The press must still finish: window
    // minimized, editor back in front, finished title shown.
    p.checker.answer = [](const std::string&) { return std::nullopt; };
    d.script([&] { p.pressHotkeyIn(editor); }).script([&] {
        EXPECT_EQ(editor.text(), "teh text");
        EXPECT_EQ(editor.pastes(), 0);
        EXPECT_TRUE(d.isMinimized(p.mainWindow()));
        EXPECT_EQ(d.foreground(), editor.handle());
        EXPECT_EQ(p.title(), text::kFinishedTitle);
        const auto keys = d.injectedKeyEvents();
        // 4 releases, 4 events for Ctrl+C and 4 releases again make 12; a paste would add 4 more.
        // The assertion also keeps back() below from being called on an empty list.
        ASSERT_EQ(keys.size(), 12u) << "copy and the two releases of the modifiers, no paste";
        EXPECT_EQ(keys.back(), up(16, 0x2A));
        p.quit();
    });
    p.run();
}

TEST_F(Cycle, PressFromTheMainWindowIsRefusedWithoutAKey) {
    d.script([&] {
         // The hotkey is pressed with the program's own window in front, so there is no other
         // program to copy from. The refusal is a message box, which stays open until the next
         // step answers it.
         d.activate(p.mainWindow());
         d.pressHotkey(mod::win, 'Z');
     })
        .script([&] {
            EXPECT_EQ(d.openMessageBox().caption, "Vorlix");
            d.answerMessageBox(kAnswerOk, text::kPressFromMainWindow);
        })
        .script([&] {
            // Not even the modifier releases may be sent, so the refusal has to come before the
            // first injected key.
            EXPECT_TRUE(d.injectedKeyEvents().empty());
            EXPECT_TRUE(p.checker.received.empty());
            p.quit();
        });
    p.run();
}

TEST_F(Cycle, PictureOnTheClipboardStopsSilently) {
    auto& editor = d.openEditor("Paint", "");
    editor.ignoreCopy = true;  // the application copies a picture instead, below
    d.script([&] {
         // The press is settled first so that the copy keys are already handled; the picture then
         // arrives as the clipboard change the program is waiting for.
         p.pressHotkeyIn(editor);
         d.settle();
         d.putPictureOnClipboard();
     }).script([&] {
        EXPECT_TRUE(p.checker.received.empty());
        // Without text there is no message, no minimizing and no title timer: the window stays in
        // front under the checking title. The uncheckable copies below behave differently, as they
        // restore the title and show a message.
        EXPECT_EQ(p.title(), text::kCheckingTitle);
        EXPECT_EQ(d.foreground(), p.mainWindow());
        EXPECT_FALSE(d.isMinimized(p.mainWindow()));
        EXPECT_FALSE(d.messageBoxOpen());
        EXPECT_FALSE(d.timerRunning(p.mainWindow(), frontend::TIMER_TITLE));
        p.quit();
    });
    p.run();
}

// Copies that cannot be checked: the selection stays as it is, the title goes back at once
// (a second start must find the program), and a message says why.
struct Unreadable {
    const char* name;
    // Runs once the press has settled and puts on the clipboard what the application would have
    // copied.
    std::function<void(sim::SimDesktop&)> copy;
    const char* message;
};

TEST(UncheckableCopy, LeavesTheSelectionAloneAndSaysWhy) {
    // In the last case the length is given because a string built from the bare literal would end
    // at the NUL: 3 characters, the NUL and 11 more make 15.
    const std::vector<Unreadable> cases = {
        {"owner never answers", [](sim::SimDesktop& d) { d.putSilentOwnerOnClipboard(); },
         text::kOwnerDidNotAnswer},
        {"bytes invalid in their encoding",
         [](sim::SimDesktop& d) { d.putUndecodableTextOnClipboard("caf\xe9 teh"); }, text::kTextNotDecodable},
        {"a NUL inside the text",
         [](sim::SimDesktop& d) { d.putTextOnClipboard(std::string("abc\0def teh end", 15)); },
         text::kTextHasNul},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own program and desktop, so no clipboard content, title or message
        // box carries over. This test does not use the fixture and therefore writes the settings
        // file itself.
        SimProgram q(false);
        testing_support::writeFile(q.iniPath(), testing_support::defaultSettingsFile());
        sim::SimDesktop& qd = q.desktop;
        auto& editor = qd.openEditor("Notes", "abc def teh end");
        editor.selectAll();
        editor.ignoreCopy = true;  // the copy below stands for the application's
        qd.script([&] {
              qd.activate(editor.handle());
              qd.pressHotkey(mod::win, 'Z');
              qd.settle();
              c.copy(qd);
          })
            .script([&] {
                // Checked while the message box is still open: the title has to be restored before
                // the message is shown, not after it is answered.
                EXPECT_EQ(q.title(), "Vorlix 4.1");
                EXPECT_EQ(qd.openMessageBox().caption, "Vorlix");
                qd.answerMessageBox(kAnswerOk, c.message);
            })
            .script([&] {
                EXPECT_TRUE(q.checker.received.empty());
                EXPECT_EQ(editor.text(), "abc def teh end");
                EXPECT_EQ(editor.pastes(), 0);
                EXPECT_EQ(q.title(), "Vorlix 4.1");
                // Here the run is ended by Escape in the main window instead of quit(), so that
                // window must be active and still respond after the message.
                qd.activate(q.mainWindow());
                qd.pressEscape(q.mainWindow());
            });
        q.run();
    }
}

TEST_F(Cycle, CopyThatNeverChangesTheClipboardDoesNotCatchALaterCopy) {
    auto& editor = d.openEditor("Notes", "teh first");
    editor.selectAll();
    editor.ignoreCopy = true;
    d.script([&] { p.pressHotkeyIn(editor); })
        .script([&] {
            // The wait for the copy must be over by now, so this test holds only while kCopyWaitMs
            // is at most 60000.
            d.advanceClock(60000);
            d.putTextOnClipboard("teh unrelated copy");  // the user's own copy, a minute later
        })
        .script([&] {
            EXPECT_TRUE(p.checker.received.empty());
            EXPECT_EQ(editor.text(), "teh first");
            p.quit();
        });
    p.run();
}

// A large selection takes the editor a while to copy (seconds for 10 MB on a slow
// machine): the press waits for it under "Checking Spelling", also when the title period
// of the check before ends meanwhile, and then checks and pastes it.
TEST_F(Cycle, ASlowCopyIsWaitedForUnderTheCheckingTitleAndChecked) {
    auto& first = d.openEditor("First", "teh one");
    first.selectAll();
    // With the four characters of "teh " in front, the text is exactly 10 MiB, 10485760 bytes.
    const std::string large(10 * 1024 * 1024 - 4, 'a');
    auto& editor = d.openEditor("Notes", "teh " + large);
    editor.selectAll();
    d.script([&] { p.pressHotkeyIn(first); })
        .script([&] {
            EXPECT_EQ(p.title(), text::kFinishedTitle);
            // The first title period has 3000 ms left after this. The 3500 ms in the next step
            // therefore run past its end while the second press is still waiting for its copy.
            d.advanceClock(1000);
            editor.ignoreCopy = true;  // the copy is under way but not yet announced
            p.pressHotkeyIn(editor);
        })
        .script([&] {
            EXPECT_EQ(p.title(), text::kCheckingTitle) << "the title says so while the copy is made";
            d.advanceClock(3500);  // the first check's title period ends meanwhile
        })
        .script([&] {
            EXPECT_EQ(p.title(), text::kCheckingTitle);
            // 3500 + 15000 = 18500 ms after the press the wait must still be on, so kCopyWaitMs
            // has to be larger than that.
            d.advanceClock(15000);
        })
        .script([&] {
            EXPECT_EQ(p.title(), text::kCheckingTitle);
            // The one text received is that of the first press; nothing may be checked before the
            // copy arrives.
            EXPECT_EQ(p.checker.received.size(), 1u);
            d.putTextOnClipboard(editor.selectedText());  // the editor's copy, 18.5 s after the press
        })
        .script([&] {
            ASSERT_EQ(p.checker.received.size(), 2u);
            EXPECT_EQ(p.checker.received[1].size(), large.size() + 4);
            EXPECT_EQ(editor.text(), "the " + large);
            EXPECT_EQ(p.title(), text::kFinishedTitle);
            p.quit();
        });
    p.run();
}

// A press whose copy never comes ends its wait: the title comes back, and a copy made
// after that is not checked into the press's window.
TEST_F(Cycle, APressWhoseCopyNeverComesGivesTheTitleBackWhenTheWaitEnds) {
    auto& editor = d.openEditor("Notes", "teh first");
    editor.selectAll();
    editor.ignoreCopy = true;
    d.script([&] { p.pressHotkeyIn(editor); })
        .script([&] {
            EXPECT_EQ(p.title(), text::kCheckingTitle);
            d.advanceClock(frontend::CycleTimings{}.copyWaitMs - 1);
        })
        .script([&] {
            EXPECT_EQ(p.title(), text::kCheckingTitle);
            d.advanceClock(1);
        })
        .script([&] {
            EXPECT_EQ(p.title(), "Vorlix 4.1");
            EXPECT_FALSE(d.timerRunning(p.mainWindow(), frontend::TIMER_COPY_WAIT));
            d.putTextOnClipboard("teh later copy");
        })
        .script([&] {
            EXPECT_TRUE(p.checker.received.empty());
            EXPECT_EQ(editor.text(), "teh first");
            EXPECT_EQ(p.title(), "Vorlix 4.1");
            p.quit();
        });
    p.run();
}

// A layout with no key for C (kwin or mutter set to Russian alone): the press says so at
// once instead of waiting for a copy that cannot come, touches neither the selection nor
// the clipboard, and the next press after a switch back to Latin letters works.
TEST_F(Cycle, APressThatCannotTypeTheCopyKeySaysSoAtOnce) {
    auto& editor = d.openEditor("Notes", "teh first");
    editor.selectAll();
    d.script([&] {
         d.putTextOnClipboard("kept text");
         d.setLayoutWithoutLetters(true);
         p.pressHotkeyIn(editor);
     })
        .script([&] {
            EXPECT_EQ(d.openMessageBox().caption, "Vorlix");
            EXPECT_EQ(p.title(), "Vorlix 4.1");
            EXPECT_FALSE(d.timerRunning(p.mainWindow(), frontend::TIMER_COPY_WAIT));
            EXPECT_FALSE(d.copyAwaited());
            d.answerMessageBox(kAnswerOk, text::kCannotTypeCopy);
        })
        .script([&] {
            EXPECT_TRUE(p.checker.received.empty());
            EXPECT_EQ(editor.text(), "teh first");
            EXPECT_EQ(editor.pastes(), 0);
            EXPECT_EQ(d.clipboardText(), std::optional<std::string>("kept text"));
            d.setLayoutWithoutLetters(false);
            p.pressHotkeyIn(editor);
        })
        .script([&] {
            EXPECT_EQ(editor.text(), "the first");
            EXPECT_FALSE(d.messageBoxOpen());
            p.quit();
        });
    p.run();
}

// The layout loses its Latin letters while the check dialog is open: the paste says so and
// leaves the corrected text on the clipboard for the user's own paste.
TEST_F(Cycle, APasteThatCannotTypeTheKeyLeavesTheTextOnTheClipboardAndSaysSo) {
    auto& editor = d.openEditor("Notes", "teh first");
    editor.selectAll();
    p.checker.answer = [&](const std::string&) {
        d.setLayoutWithoutLetters(true);
        return std::optional<std::string>("the first");
    };
    d.script([&] { p.pressHotkeyIn(editor); })
        .script([&] {
            EXPECT_EQ(d.openMessageBox().caption, "Vorlix");
            d.answerMessageBox(kAnswerOk, text::kCannotTypePaste);
        })
        .script([&] {
            EXPECT_EQ(editor.text(), "teh first");
            EXPECT_EQ(editor.pastes(), 0);
            EXPECT_EQ(d.clipboardText(), std::optional<std::string>("the first"));
            p.quit();
        });
    p.run();
}

// The clipboard hears of the wait before any key of the press, and of its end both when
// the copy comes and when the wait runs out.
TEST_F(Cycle, TheClipboardIsToldWhenTheWaitForTheCopyBeginsAndEnds) {
    auto& editor = d.openEditor("Notes", "teh one");
    editor.selectAll();
    d.script([&] {
         d.clearKeyEvents();
         editor.ignoreCopy = true;
         p.pressHotkeyIn(editor);
     })
        .script([&] {
            EXPECT_TRUE(d.copyAwaited());
            EXPECT_EQ(d.keyEventsBeforeCopyWait(), 0u);
            EXPECT_FALSE(d.injectedKeyEvents().empty());
            d.advanceClock(frontend::CycleTimings{}.copyWaitMs);
        })
        .script([&] {
            EXPECT_FALSE(d.copyAwaited()) << "the wait ran out";
            editor.ignoreCopy = false;
            p.pressHotkeyIn(editor);
        })
        .script([&] {
            EXPECT_FALSE(d.copyAwaited()) << "the copy came";
            EXPECT_EQ(editor.text(), "the one");
            p.quit();
        });
    p.run();
}

// Timer messages come last in the queue: a copy can arrive after the wait ran out but
// before its timer is handled. It is not checked, and the title still comes back.
TEST_F(Cycle, ACopyAfterTheWaitRanOutButBeforeItsTimerIsHandledGivesTheTitleBack) {
    auto& editor = d.openEditor("Notes", "teh first");
    editor.selectAll();
    editor.ignoreCopy = true;
    d.script([&] { p.pressHotkeyIn(editor); })
        .script([&] {
            EXPECT_EQ(p.title(), text::kCheckingTitle);
            d.advanceClock(frontend::CycleTimings{}.copyWaitMs + 1);  // the wait's timer message is queued
            d.putTextOnClipboard("teh late copy");                    // and the change is told before it
        })
        .script([&] {
            EXPECT_TRUE(p.checker.received.empty());
            EXPECT_EQ(editor.text(), "teh first");
            EXPECT_EQ(p.title(), "Vorlix 4.1");
            EXPECT_FALSE(d.timerRunning(p.mainWindow(), frontend::TIMER_COPY_WAIT));
            p.quit();
        });
    p.run();
}

// Some applications end their copied text with a NUL: that one is a terminator.
TEST_F(Cycle, ANulAtTheEndOfTheCopyIsATerminatorAndTheTextIsChecked) {
    auto& editor = d.openEditor("Notes", "abc teh end");
    editor.selectAll();
    editor.ignoreCopy = true;  // the copy below stands for the application's
    d.script([&] {
         p.pressHotkeyIn(editor);
         d.settle();
         d.putTextOnClipboard(std::string("abc teh end\0", 12));
     }).script([&] {
        EXPECT_EQ(p.checker.received, std::vector<std::string>{"abc teh end"});
        EXPECT_EQ(editor.text(), "abc the end");
        EXPECT_FALSE(d.messageBoxOpen());
        p.quit();
    });
    p.run();
}

// The user still holds keys when the check ends (the last answer's, with Shift): the
// paste waits until they are up, so they neither join Control+V nor land after it.
TEST_F(Cycle, ThePasteWaitsUntilTheUserHasLetGoOfEveryKey) {
    auto& editor = d.openEditor("Notes", "teh held");
    editor.selectAll();
    p.checker.answer = [&](const std::string& in) {
        d.holdKey(platform::vk::shift, 300);
        d.holdKey('I', 200);
        return std::optional<std::string>("the" + in.substr(3));
    };
    d.script([&] { p.pressHotkeyIn(editor); }).script([&] {
        EXPECT_EQ(editor.text(), "the held");
        const auto& events = d.keyEvents();
        auto index = [&](const KeyEvent& e) {
            return std::find(events.begin(), events.end(), e) - events.begin();
        };
        const auto shiftUp = index({platform::vk::shift, 0x2A, true, false});
        const auto letterUp = index({'I', 0x17, true, false});
        const auto pasteKey = index(down(86, 0x2F));
        ASSERT_LT(shiftUp, static_cast<std::ptrdiff_t>(events.size())) << "the user let go of Shift";
        ASSERT_LT(letterUp, static_cast<std::ptrdiff_t>(events.size())) << "the user let go of I";
        EXPECT_LT(shiftUp, pasteKey);
        EXPECT_LT(letterUp, pasteKey);
        p.quit();
    });
    p.run();
}

// A key held down for good does not stop the paste: the wait is bounded.
TEST_F(Cycle, AKeyThatIsNeverReleasedDelaysThePasteOnlyForABoundedTime) {
    auto& editor = d.openEditor("Notes", "teh stuck key");
    editor.selectAll();
    std::uint64_t checked = 0;
    p.checker.answer = [&](const std::string& in) {
        d.holdKey('Q', std::nullopt);
        checked = d.now();
        return std::optional<std::string>("the" + in.substr(3));
    };
    d.script([&] { p.pressHotkeyIn(editor); }).script([&] {
        EXPECT_EQ(editor.text(), "the stuck key");
        EXPECT_GE(d.now() - checked, frontend::CycleTimings{}.keyReleaseWaitMs);
        EXPECT_LT(d.now() - checked, frontend::CycleTimings{}.keyReleaseWaitMs + 100);
        p.quit();
    });
    p.run();
}

TEST_F(Cycle, TargetThatClosesDuringTheCheckGetsNoKeysAndTheTextStaysOnTheClipboard) {
    auto& editor = d.openEditor("Notes", "teh doomed window");
    editor.selectAll();
    // A second window with all 9 characters selected stays open, so paste keys sent after the
    // target is gone would have somewhere to do damage.
    d.openEditor("Other", "untouched").select(0, 9);
    // Taken in advance because the answer below closes the window, and editor is not used after
    // that.
    const auto target = editor.handle();
    p.checker.answer = [&](const std::string& in) {
        d.closeWindow(target);
        return std::optional<std::string>("the " + in.substr(4));
    };
    d.script([&] { p.pressHotkeyIn(editor); })
        .script([&] {
            EXPECT_EQ(d.openMessageBox().caption, "Vorlix");
            d.answerMessageBox(kAnswerOk, text::kTargetGone);
        })
        .script([&] {
            EXPECT_EQ(d.clipboardText(), std::optional<std::string>("the doomed window"));
            // The Ctrl+C of the copy is rightly among the injected events, so the test looks for
            // the V key and does not expect an empty list.
            for (const auto& e : d.injectedKeyEvents()) EXPECT_NE(e.virtualKey, 'V');
            p.quit();
        });
    p.run();
}

TEST_F(Cycle, PressDuringACheckIsIgnoredAndTheResultGoesToItsOwnWindow) {
    auto& first = d.openEditor("First", "teh one");
    first.selectAll();
    auto& editor = first;
    sim::SimEditor* second = nullptr;
    // The answer runs inside the check, which makes it the place to simulate what the user does
    // meanwhile. The null test on second lets this happen once, even if the second press did
    // wrongly start another check.
    p.checker.answer = [&](const std::string& in) {
        // The user switches windows and presses again while the check is open;
        // the check's loop keeps dispatching the main window's messages.
        if (!second) {
            second = &d.openEditor("Second", "teh two");
            second->selectAll();
            d.pressHotkey(mod::win, 'Z');
            d.settle();
            d.activate(first.handle());
        }
        return std::optional<std::string>("the" + in.substr(3));
    };
    d.script([&] { p.pressHotkeyIn(editor); }).script([&] {
        EXPECT_EQ(p.checker.received, std::vector<std::string>{"teh one"});
        EXPECT_EQ(first.text(), "the one");
        EXPECT_EQ(second->text(), "teh two");
        // No copy in the second window shows that the press was dropped before its copy keys, not
        // merely that its result was thrown away.
        EXPECT_EQ(second->copies(), 0);
        p.quit();
    });
    p.run();
}

// The free edition's thread dispatches nothing while Aspell runs: a press made then
// waits in the queue. It is dropped like the full edition's, not served after the paste.
TEST_F(FreeCycle, PressDuringABlockingCheckIsDroppedNotServedAfterThePaste) {
    auto& first = d.openEditor("First", "teh one");
    first.selectAll();
    sim::SimEditor* second = nullptr;
    p.checker.answer = [&](const std::string& in) {
        second = &d.openEditor("Second", "teh two");
        second->selectAll();
        d.pressHotkey(mod::win, 'Z');
        d.letGoOfKey(platform::vk::lwin);
        d.activate(first.handle());
        return std::optional<std::string>("the" + in.substr(3));
    };
    d.script([&] { p.pressHotkeyIn(first); })
        .script([&] {
            EXPECT_EQ(p.checker.received, std::vector<std::string>{"teh one"});
            EXPECT_EQ(first.text(), "the one");
            EXPECT_EQ(second->text(), "teh two");
            EXPECT_EQ(second->copies(), 0);
            EXPECT_EQ(p.title(), text::kFinishedTitle);
            d.advanceClock(frontend::CycleTimings{}.titleMs);
        })
        .script([&] {
            EXPECT_EQ(p.checker.received.size(), 1u);
            EXPECT_EQ(p.title(), "Quendra 4.2");
            p.quit();
        });
    p.run();
}

TEST_F(Cycle, ClipboardHeldBrieflyByAnotherProgramIsWaitedFor) {
    auto& editor = d.openEditor("Notes", "teh wait");
    editor.selectAll();
    d.script([&] {
         p.pressHotkeyIn(editor);
         d.settle();  // the copy lands and the check is queued
         // The hold starts after the copy has landed but before the queued check reads it, so the
         // program has to try again until the clipboard is free.
         d.holdClipboardOpen(50);
     }).script([&] {
        EXPECT_EQ(editor.text(), "the wait");
        p.quit();
    });
    p.run();
}

TEST_F(Cycle, ClipboardHeldForeverAtPasteTimeSendsNoPasteKeys) {
    auto& editor = d.openEditor("Notes", "teh stuck");
    editor.selectAll();
    p.checker.answer = [&](const std::string&) {
        // The hold begins during the check: the text has been read by then, but the correction
        // cannot be written. Sending Ctrl+V now would paste whatever the clipboard held before.
        d.holdClipboardOpen(std::nullopt);
        return std::optional<std::string>("the stuck");
    };
    d.script([&] { p.pressHotkeyIn(editor); })
        .script([&] { d.answerMessageBox(kAnswerOk, text::kClipboardBusy); })
        .script([&] {
            EXPECT_EQ(editor.text(), "teh stuck") << "the old clipboard was not pasted over the selection";
            for (const auto& e : d.injectedKeyEvents()) EXPECT_NE(e.virtualKey, 'V');
            d.holdClipboardOpen(0);
            p.quit();
        });
    p.run();
}

TEST_F(Cycle, TwoChecksCloseTogetherRestartTheTitlePeriod) {
    auto& editor = d.openEditor("Notes", "teh a");
    editor.selectAll();
    d.script([&] { p.pressHotkeyIn(editor); })
        .script([&] {
            // 1000 ms of the first period remain when the second check starts. If that check did
            // not restart the period, the title would change back 1000 ms into the 3999 ms that
            // follow.
            d.advanceClock(3000);
            // The first paste replaced the selection, so the text is selected again for the second
            // press.
            editor.selectAll();
            p.pressHotkeyIn(editor);
        })
        .script([&] {
            EXPECT_EQ(p.checker.received.size(), 2u);
            d.advanceClock(3999);
        })
        .script([&] {
            EXPECT_EQ(p.title(), text::kFinishedTitle);
            d.advanceClock(1);
        })
        .script([&] {
            EXPECT_EQ(p.title(), "Vorlix 4.1");
            p.quit();
        });
    p.run();
}

TEST_F(Cycle, TitleTimerThatFiresDuringABlockingCheckDoesNotCutTheNextPeriodShort) {
    auto& editor = d.openEditor("Notes", "teh a");
    editor.selectAll();
    d.script([&] { p.pressHotkeyIn(editor); })
        .script([&] {
            d.advanceClock(1000);
            // The next check blocks the thread past the first period's end, as the free
            // edition's console does: that firing waits in the queue meanwhile.
            p.checker.answer = [&](const std::string& in) {
                // 1000 + 5000 = 6000 ms, past the 4000 ms of the first period, so its timer fires
                // while the check blocks the thread. Handled after the check, that stale firing
                // would end the new period at once.
                d.advanceClock(5000);
                return std::optional<std::string>(in);
            };
            editor.selectAll();
            p.pressHotkeyIn(editor);
        })
        .script([&] {
            ASSERT_EQ(p.checker.received.size(), 2u);
            EXPECT_EQ(p.title(), text::kFinishedTitle)
                << "the queued firing of the restarted timer was dropped";
            // Counted from the end of the blocking check: the title must last a full 4000 ms from
            // there, whatever the old timer did.
            d.advanceClock(3999);
        })
        .script([&] {
            EXPECT_EQ(p.title(), text::kFinishedTitle);
            d.advanceClock(1);
        })
        .script([&] {
            EXPECT_EQ(p.title(), "Vorlix 4.1");
            p.quit();
        });
    p.run();
}

TEST_F(Cycle, ViewerChainStaysWholeWhenAViewerBehindTheProgramLeaves) {
    // Two viewers join before the program starts: program -> a -> c.
    auto& c = d.addViewer();
    // The newest viewer becomes the head of the chain, so joining order is the reverse of chain
    // order: c, then a, then the program in front.
    auto& a = d.addViewer();
    d.script([&] {
        EXPECT_EQ(d.clipboardViewerHead(), p.mainWindow());
        // The program is the one that passes notices to a, so it must now link to c instead;
        // otherwise the chain would break at the viewer that left.
        d.viewerLeaves(a);
        // Read after a has left, so notices from joining and leaving do not count and the text
        // below must add exactly one.
        const int before = c.notices();
        d.putTextOnClipboard("hello");
        EXPECT_EQ(c.notices(), before + 1) << "the notice still reaches the viewer after the one that left";
        p.quit();
    });
    p.run();
    // With a gone and the program ended, c is the only viewer left. The clipboard change below
    // must reach it without the program's help.
    EXPECT_EQ(d.clipboardViewerHead(), c.handle()) << "leaving hands the head back";
    const int before = c.notices();
    d.putTextOnClipboard("after");
    EXPECT_EQ(c.notices(), before + 1);
}

TEST_F(Cycle, EveryPressPassesNoticesOnToTheRestOfTheChain) {
    auto& other = d.addViewer();  // joins before the program starts
    auto& editor = d.openEditor("Notes", "teh chain");
    editor.selectAll();
    d.script([&] { p.pressHotkeyIn(editor); }).script([&] {
        // The copy and the program's own paste: two changes, two notices, none for the rejoin.
        EXPECT_EQ(other.notices(), 1 + 2);
        p.quit();
    });
    p.run();
}

TEST_F(FreeCycle, DebuggerLinesComeOutByteForByteInOrder) {
    auto& editor = d.openEditor("Notes", "teh");
    editor.selectAll();
    d.script([&] { p.pressHotkeyIn(editor); }).script([&] { p.quit(); });
    p.run();
    // The log writes the key code as a raw character, and 17 is 0x11, a control character; for
    // keys 67 and 86 the same form gives C and V.
    const std::string ctrl = "Sending key 17 (char \x11)";
    // State -128 goes with a key that is down when it is released: the Windows key at first, then
    // the keys the program has just pressed. In the last four lines it is 0 throughout. The second
    // clipboard notice comes from the program's own paste and is not followed by a check. Some
    // lines end in a newline and others do not, and the comparison is exact.
    const std::vector<std::string> expected = {
        "Starting Ortavo",
        "Hotkey push detected",
        "Release 18, current state 0\n",
        "Release 17, current state 0\n",
        "Release 91, current state -128\n",  // the user still holds the Windows key
        "Release 16, current state 0\n",
        ctrl,
        "Sending key 67 (char C)",
        "Release 67, current state -128\n",
        "Release 17, current state -128\n",
        "Windows called OnDrawClipboard (new clipboard contents)\n",
        "Calling spellCheckClipboard\n",
        "pasting fixed back",
        "Windows called OnDrawClipboard (new clipboard contents)\n",
        ctrl,
        "Sending key 86 (char V)",
        "Release 86, current state -128\n",
        "Release 17, current state -128\n",
        "Release 18, current state 0\n",
        "Release 17, current state 0\n",
        "Release 91, current state 0\n",
        "Release 16, current state 0\n",
    };
    EXPECT_EQ(d.debugLines(), expected);
    EXPECT_EQ(editor.text(), "the");
}

TEST_F(FreeCycle, RefusedPressWritesOnlyItsOwnLineAndNoTextWritesItsLine) {
    d.script([&] {
         d.clearKeyEvents();
         d.activate(p.mainWindow());
         d.pressHotkey(mod::win, 'Z');
     })
        .script([&] { d.answerMessageBox(kAnswerOk, text::kPressFromMainWindow); })
        .script([&] {
            // The refused press adds no release or send lines after the hotkey line, which matches
            // the empty key list in the full edition's test.
            EXPECT_EQ(d.debugLines(), (std::vector<std::string>{"Starting Ortavo", "Hotkey push detected"}));
            auto& paint = d.openEditor("Paint", "");
            paint.ignoreCopy = true;
            p.pressHotkeyIn(paint);
            d.settle();
            d.putPictureOnClipboard();
        })
        .script([&] {
            const auto& lines = d.debugLines();
            // Guards the indexing below: size() is unsigned, so subtracting 3 from a smaller count
            // would wrap around.
            ASSERT_GE(lines.size(), 3u);
            EXPECT_EQ(lines[lines.size() - 3], "Windows called OnDrawClipboard (new clipboard contents)\n");
            EXPECT_EQ(lines[lines.size() - 2], "Calling spellCheckClipboard\n");
            EXPECT_EQ(lines.back(), "No text found in clipboard");
            p.quit();
        });
    p.run();
}

TEST_F(Cycle, FullEditionWritesNoDebuggerLines) {
    auto& editor = d.openEditor("Notes", "teh");
    editor.selectAll();
    d.script([&] { p.pressHotkeyIn(editor); }).script([&] { p.quit(); });
    p.run();
    EXPECT_EQ(editor.text(), "the");
    // The corrected text checked just above proves that a whole cycle ran, so the empty list
    // cannot come from a press that did nothing.
    EXPECT_TRUE(d.debugLines().empty());
}

}  // namespace
