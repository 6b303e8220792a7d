#pragma once

#include <QLoggingCategory>

// Console lines of the catalogue client ("[API] ", "[RadioMetadata] ").
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue)
