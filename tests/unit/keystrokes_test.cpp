// The five key operations, on the simulated desktop's input stream.
#include "frontend/keystrokes.h"

#include <gtest/gtest.h>

#include "platform/sim/sim_desktop.h"

namespace {

using sim::KeyEvent;

// Sends keys through Keystrokes into a simulated desktop and compares the events it recorded, in
// order. Two tests use keys() to reduce events to the virtual key and a key-up flag; the scan code
// test compares whole KeyEvents. Building a new SimDesktop for each case keeps earlier events out
// of the comparison.
std::vector<std::pair<int, bool>> keys(const sim::SimDesktop& d) {
    std::vector<std::pair<int, bool>> out;
    for (const auto& e : d.injectedKeyEvents()) out.emplace_back(e.virtualKey, e.keyUp);
    return out;
}

TEST(Keystrokes, TypeCharHoldsShiftForUpperCaseAndPunctuationOnly) {
    struct Case {
        char ch;
        std::vector<std::pair<int, bool>> events;
    };
    // Upper and lower case share a virtual key: 'c' and 'C' both send 67. Shift, 16, goes down
    // before the key and comes up after it.
    const Case cases[] = {
        {'c', {{67, false}, {67, true}}},
        {'v', {{86, false}, {86, true}}},
        {'C', {{16, false}, {67, false}, {67, true}, {16, true}}},
        {'!', {{16, false}, {49, false}, {49, true}, {16, true}}},
        {'7', {{55, false}, {55, true}}},
        {' ', {{32, false}, {32, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.ch));
        sim::SimDesktop d;
        frontend::Keystrokes(d.platform().keyboard, nullptr).typeChar(c.ch);
        EXPECT_EQ(keys(d), c.events);
    }
}

TEST(Keystrokes, EventsCarryTheLayoutsScanCodes) {
    sim::SimDesktop d;
    frontend::Keystrokes k(d.platform().keyboard, nullptr);
    k.tapKey(17);
    k.tapKey(250);  // no scan code: sent with 0
    EXPECT_EQ(
        d.injectedKeyEvents(),
        (std::vector<KeyEvent>{
            {17, 0x1D, false, true}, {17, 0x1D, true, true}, {250, 0, false, true}, {250, 0, true, true}}));
}

TEST(Keystrokes, ReleaseModifiersSendsFourKeyUpsEvenWhenNothingIsDown) {
    sim::SimDesktop d;
    frontend::Keystrokes(d.platform().keyboard, nullptr).releaseModifiers();
    // The order 18, 17, 91, 16 is part of the expectation, and no key-down may appear.
    EXPECT_EQ(keys(d), (std::vector<std::pair<int, bool>>{{18, true}, {17, true}, {91, true}, {16, true}}));
}

}  // namespace
