#pragma once

#include "core/logtag.h"

// Console lines of playback ("[AudioService] ", "[MetadataService] ", ...).
TAVURO_LOG_CATEGORY(lcPlayback, "tavuro.playback")
