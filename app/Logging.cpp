/*
 * Defines the logging category that messages are filed under.
 */
#include "app/Logging.h"

// Debug and info messages stay off unless logging rules enable them.
Q_LOGGING_CATEGORY(lcVellmarch, "vellmarch", QtWarningMsg)
