#pragma once

#include "core/logtag.h"

// Console lines of recording ("[StreamRecorder] ", "[Recorder] ").
TAVURO_LOG_CATEGORY(lcRecording, "tavuro.recording")
