#pragma once

#include <QtGlobal>

// What the player's process and the window's tell each other beyond the
// shared objects, each with its arguments.
enum class WindowEvent : quint16 {
    // player -> window
    Show = 1, // bring the window up
    Rules = 2, // close hides, minimise hides, there is a tray (three bools)
    // window -> player
    Active = 10, // the window is the active one (bool)
    Quit = 11, // closed with no tray to go to: the app ends
    CopyText = 12, // text for the clipboard, held by the process that outlives the window
};
