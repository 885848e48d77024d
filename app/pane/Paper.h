#pragma once

// The pane reads as a page whatever the desktop's theme: a light paper, and a dark ink for the
// lines in the default colour, so that the lists' explicit black, red and blue stay legible on
// a dark desktop too. The list document writes its red in the paper's ink; the window gives
// the pane the paper (FormLook.h).

#include <QColor>

inline QColor paperColour()
{
    return QColor(251, 248, 240);
}

inline QColor inkColour()
{
    return QColor(30, 27, 24);
}

// The ink a list's red is shown in on the paper: pure red (255, 0, 0) on a light page stays
// under the 4.5:1 contrast that small text needs, so the pane shows a deeper red. What leaves
// the program (a saved file, the command line) keeps pure red, as the lists define it.
inline QColor paperRed()
{
    return QColor(204, 0, 0);
}

// A kept line on the paper: a pale green band across the pane, under the ink, which leaves
// every colour of the lists legible, and a darker stroke in the page's left margin that shows
// it even where the line is selected. The pane paints both; the document holds neither.
inline QColor keptBandColour()
{
    return QColor(221, 236, 203);
}

inline QColor keptStrokeColour()
{
    return QColor(74, 128, 48);
}

// A line revealed to the players: a blue stroke at the pane's right edge, clear of the kept
// stroke on the left, so that the game master sees at a glance how far the players have got.
inline QColor revealedStrokeColour()
{
    return QColor(40, 90, 170);
}

// What the players never see, a secret part of a line: a dotted underline under it, in a
// muted violet that no colour of the lists takes.
inline QColor secretMarkColour()
{
    return QColor(128, 64, 160);
}
