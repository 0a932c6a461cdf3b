#pragma once

namespace skarvel {

// SIGTERM (the session logging out, the machine shutting down, `kill`) and SIGINT (Ctrl+C in the
// terminal that started the game) are not the player's close button: the window must not answer
// them with "Quit Skarvel?" and stay up. After Install() they only raise a flag, and the windowed
// loop saves and quits when it sees it.
class TerminationSignal {
public:
    // Call after the window's video system is up: that is where SDL puts its own handlers, which
    // turn both signals into the close button's event.
    static void Install();
    static bool raised();
};

}  // namespace skarvel
