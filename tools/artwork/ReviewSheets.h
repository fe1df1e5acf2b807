#pragma once

#include "tools/artwork/ArtCollection.h"

// Contact sheets for looking the artwork over, one PNG per skin: the strips at frames 0, 63
// and 126 with knob, shadow and glow laid together as the knobs draw them, the glow frames,
// the switch and button faces on the skin's panel tone, and the skin's backgrounds.
class ReviewSheets
{
public:
    explicit ReviewSheets (const ArtCollection& art) : art (art) {}

    // Writes "review-MKI.png", "review-MKII.png" and "review-MKIII.png"; false when one fails.
    bool writeTo (const juce::File& folder) const;

private:
    const ArtCollection& art;
};
