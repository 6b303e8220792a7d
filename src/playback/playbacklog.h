#pragma once

#include <QLoggingCategory>

// Console lines of playback ("[AudioService] ", "[MetadataService] ", ...).
Q_DECLARE_LOGGING_CATEGORY(lcPlayback)
