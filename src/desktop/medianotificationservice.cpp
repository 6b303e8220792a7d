/*
 * Defines the process-wide pointer, which is null until it is assigned.
 */
#include "medianotificationservice.h"

MediaNotificationService *mediaNotificationService = nullptr;
