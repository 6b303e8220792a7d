#pragma once

#include <QtGlobal>

class QLocalSocket;

// Letting another process of the app bring its window to the front. Windows
// gives the foreground only to a process the one holding it allows, so the
// process the listener just acted on (the player's, through the tray or the
// media controls; a second start) passes it on to the one whose window is to
// come forward. A refusal is logged and never stops the show: the window then
// opens behind, as it would have. Chosen per system in CMake.

// Lets process `pid` take the foreground.
void allowForeground(qint64 pid);

// Lets the process serving the local server `socket` is connected to take
// the foreground.
void allowServerForeground(QLocalSocket *socket);
