#pragma once

// The pane as print, save and the players' copy see it: as it stands, the user's edits
// included, as paragraphs of runs. Read this way, a generated list gives exactly the
// paragraphs of its lines, so the saved file matches what the command line writes for the
// same run. A list generated into the pane is read from what was written but for the lines
// changed since (see GeneratedList), which gives the same paragraphs faster; anything else
// from the document itself (DocumentReader.h).

#include "app/pane/DocumentReader.h"

#include <vector>

// Every paragraph but the empty one the pane always ends with (it holds no line): an empty
// pane has none. The players' copy leaves the secret parts of lines out, and the blanks that
// a secret at a line's end leaves behind (as core::appendPublic does for the command line).
void readPane(const QTextDocument& pane, ParagraphSink& sink, Copy copy = Copy::GameMaster);

// The players' paragraphs of count blocks from the numbered one on, read from the document
// itself, each as the players' copy of the whole pane has it: what a view of the players'
// copy takes of the lines that changed.
void readPlayersBlocks(const QTextDocument& pane, int first, int count, ParagraphSink& sink);

// The same as whole paragraphs.
std::vector<core::Paragraph> paragraphsOf(const QTextDocument& pane, Copy copy = Copy::GameMaster);
