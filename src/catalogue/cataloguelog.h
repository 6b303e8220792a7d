#pragma once

#include "core/logtag.h"

// Console lines of the catalogue client ("[API] ", "[RadioMetadata] ").
TAVURO_LOG_CATEGORY(lcCatalogue, "tavuro.catalogue")
