/*
 * Reports whether a line and its scene can be kept or are kept already, and switches those marks.
 * Both toggles start from keepChoicesAt, which takes its answer from the roll choices, and write
 * through setKept, so the marks live in the blocks' own data.
 */
#include "app/pane/KeepLines.h"

#include "app/pane/LineOrigin.h"
#include "app/pane/RollAgain.h"

#include <QTextDocument>

KeepChoices keepChoicesAt(const QTextBlock& block)
{
    // What can be rolled again on its own can be kept on its own, and a scene the same.
    const RollChoices roll = rollChoicesAt(block);
    KeepChoices choices;
    choices.line = roll.line && roll.lineEnabled;
    choices.item = roll.item;
    choices.lineKept = choices.line && isKept(block);
    choices.scene = roll.scene;
    if (choices.scene) {
        const SceneLines scene = sceneLinesOf(block);
        const QTextDocument& document = *block.document();
        // One unmarked line makes the scene count as not kept. With the title and two of three
        // generated lines marked, this ends false, so the next toggle marks all four; only the one
        // after it clears them.
        bool kept = isKept(scene.title);
        for (const int number : scene.generated)
            kept = kept && isKept(document.findBlockByNumber(number));
        choices.sceneKept = kept;
    }
    return choices;
}

bool toggleKeepLine(QTextDocument& document, const QTextBlock& block)
{
    const KeepChoices choices = keepChoicesAt(block);
    if (!choices.line)
        return choices.scene && toggleKeepScene(document, block);
    setKept(block, !choices.lineKept);
    return true;
}

bool toggleKeepScene(QTextDocument& document, const QTextBlock& block)
{
    const KeepChoices choices = keepChoicesAt(block);
    if (!choices.scene)
        return false;
    const SceneLines scene = sceneLinesOf(block);
    // The choice was read before the first write, so title and lines all get the same value.
    setKept(scene.title, !choices.sceneKept);
    for (const int number : scene.generated)
        setKept(document.findBlockByNumber(number), !choices.sceneKept);
    return true;
}
