#pragma once

#include <juce_graphics/juce_graphics.h>

// Where the artwork program's drawing code puts what it draws: every image under the archive
// path the GUI fetches it by, every non-image file (the SVG glyph) as its bytes. The program
// behind it packs them into the archive and, on request, writes review sheets.
class ArtSink
{
public:
    virtual ~ArtSink() = default;

    virtual void addImage(const juce::String& archivePath, const juce::Image& image) = 0;
    virtual void addFile(const juce::String& archivePath, const juce::MemoryBlock& bytes) = 0;
};

// The controls' artwork: knob and rocker strips, glows, switch and button faces, waveform and
// XMod buttons, keyboard keys and the settings glyph.
void drawControlArt(ArtSink& sink);

// The section backgrounds with their printed panel frames, titles and labels, and the panels'
// own images (slider tops, filter-type faces, pad buttons, clear labels).
void drawPanelArt(ArtSink& sink);
