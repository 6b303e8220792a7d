// On Windows the bare name becomes the named pipe \\.\pipe\tav_radio_player_instance.
#include "desktop/singleinstance.h"

QString SingleInstance::systemServerName()
{
    return Name;
}
