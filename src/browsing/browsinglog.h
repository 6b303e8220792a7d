#pragma once

#include "core/logtag.h"

// The console lines of this layer.
TAVURO_LOG_CATEGORY(lcBrowsing, "tavuro.browsing")
