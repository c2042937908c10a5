// The capture-check-paste cycle's timings, in one value the edition hands the main window.
#pragma once

namespace frontend {

struct CycleTimings {
    // How long a press waits for its copy to change the clipboard. A later change is
    // someone else's copy and must not be checked and pasted into the press's window. Editors
    // take their time to copy a large selection (mousepad announced 10 MB after 0.6 s on an
    // idle 16-core machine and 3.4 s on a loaded one), a slow 2-core machine several times
    // that: the bound stops a stale press, not a slow copy.
    unsigned copyWaitMs = 30000;
    // How long "Checking Finished" stays before the title comes back.
    unsigned titleMs = 4000;
    // Bounded retries while another program holds the clipboard open.
    int clipboardOpenTries = 20;
    unsigned clipboardRetryMs = 10;
    // How long the paste waits, at most, for the user to let go of every key.
    unsigned keyReleaseWaitMs = 3000;
    unsigned keyReleasePollMs = 10;
    // How long after the start, a check or a new dictionary choice the checker makes ahead
    // what the next check needs: after the window is drawn and the paste is done.
    unsigned prepareDelayMs = 100;
};

}  // namespace frontend
