#pragma once

// The app's records as they travel between the player's process and the
// window's: each one's fields in order. Registered once per process, before
// the first object is shared or mirrored.
namespace RemoteRecords {

void registerAll();

} // namespace RemoteRecords
