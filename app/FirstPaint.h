#pragma once

// What can wait until the program's first window is on the screen. At start-up every
// millisecond before the first paint is one the user waits through; work that nothing on that
// first paint needs runs just after it.

#include <functional>

// Runs the work once a top-level window has been exposed, painted and its painting sent to the
// display, on a later turn of the event loop. Work handed over before any window shows waits
// for the first one; handed over later, for the next window to be exposed.
void afterFirstPaint(std::function<void()> work);
