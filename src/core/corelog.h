#pragma once

#include "logtag.h"

// The console lines of this layer.
TAVURO_LOG_CATEGORY(lcLink, "tavuro.core.link")
