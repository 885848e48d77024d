#pragma once

// The pane as print and save see it: as it stands, the user's edits included, as paragraphs
// of runs. Read from the pane this way, a generated list gives exactly the paragraphs of its
// lines, so the saved file matches what the command line writes for the same run.

#include "app/core/Paragraphs.h"

#include <functional>
#include <vector>

class QTextDocument;

// Every paragraph but the empty one the pane always ends with (it holds no line): an empty
// pane has none. The paragraph handed over is reused for the next one. A list not changed
// since it was generated is read from what was written (see GeneratedList), which gives the
// same paragraphs faster.
void forEachParagraph(const QTextDocument& pane, const std::function<void(const core::Paragraph&)>& visit);

// The same, always read from the document itself.
void readParagraphs(const QTextDocument& pane, const std::function<void(const core::Paragraph&)>& visit);

std::vector<core::Paragraph> paragraphsOf(const QTextDocument& pane);
