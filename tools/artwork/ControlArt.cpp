/*
 * Draws the controls' artwork by passing one sink through five groups in turn.
 */
#include "tools/artwork/ControlArtGroups.h"

void drawControlArt (ArtSink& sink)
{
    ControlArt::drawKnobStrips (sink);
    ControlArt::drawXModOverlays (sink);
    ControlArt::drawSwitchFaces (sink);
    ControlArt::drawButtonFaces (sink);
    ControlArt::drawKeyboardAndGlyph (sink);
}
