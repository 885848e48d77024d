#pragma once

// The window's one logging category, for what it does quietly instead of failing: the save's
// mirror giving up and the document being read instead, the printing system's library not
// found. Silent by default; QT_LOGGING_RULES="vellmarch.info=true" shows them.

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcVellmarch)
