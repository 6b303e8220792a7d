/*
 * Makes a changed copy of the settings, leaving the original as it is; values not given are
 * carried over.
 */
#include "appsettings.h"

AppSettings AppSettings::copyWith(const Changes &changes) const
{
    AppSettings next = *this;
    next.volume = changes.volume.value_or(volume);
    next.preMuteVolume = changes.preMuteVolume.value_or(preMuteVolume);
    // An absent id keeps the current one rather than clearing it.
    if (changes.lastStationId)
        next.lastStationId = changes.lastStationId;
    next.autostart = changes.autostart.value_or(autostart);
    next.minimizeToTray = changes.minimizeToTray.value_or(minimizeToTray);
    next.closeToTray = changes.closeToTray.value_or(closeToTray);
    next.playOnStart = changes.playOnStart.value_or(playOnStart);
    return next;
}
