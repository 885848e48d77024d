/*
 * Defines the logging category, with messages below warning level off by default.
 */
#include "app/pane/Logging.h"

Q_LOGGING_CATEGORY(lcVellmarch, "vellmarch", QtWarningMsg)
