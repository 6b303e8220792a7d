#pragma once

#include <QString>

#include <functional>

class QLocalSocket;

// Where the link between the app's two processes lives on this system, and
// what the system says of the other end (chosen per system in CMake).
namespace LinkPlace {

// The folder for the link's socket: the user's runtime folder on Linux,
// which no other user can enter; empty on Windows, where the bare name is a
// named pipe that only this user may open.
[[nodiscard]] QString folder();

// The process at the other end of a connected local socket, as the system
// tells it (on Linux the socket's peer credentials, on Windows the pipe's
// client); 0 when it cannot say.
[[nodiscard]] qint64 peerProcess(QLocalSocket *socket);

// Removes the sockets in `folder` named `prefix` then the process id of a
// player that is no longer running (killed, or crashed).
void removeLeftovers(const QString &folder, const QString &prefix);

// Calls `end` on the event loop when the system asks the program to end
// (SIGTERM, SIGINT or SIGHUP on Linux), so that it ends as from the tray's
// Exit; the second time it is asked, it ends at once.
void onEndRequest(std::function<void()> end);

} // namespace LinkPlace
