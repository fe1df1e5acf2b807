/*
 * Draws one contact sheet per skin and saves it as a PNG. SheetBuilder fetches and decodes the
 * images into titled sections, Layout gives each title and tile its place, and drawSheet paints
 * them. The layout has to be complete before the sheet image is made, because it decides the
 * height. An image that cannot be found travels through as an invalid juce::Image and ends as a
 * red box, so a gap in the artwork does not stop the run.
 */
#include "tools/artwork/ReviewSheets.h"

#include "tools/artwork/ArtSkins.h"

namespace
{
// The image may be invalid; the caption then tells which drawing is missing.
struct Tile
{
    juce::Image image;
    juce::String caption;
};

struct Section
{
    juce::String title;
    std::vector<Tile> tiles;
};

constexpr int sheetWidth = 1500, margin = 16, captionHeight = 16;

// Cuts one frame out of a strip whose equal frames are stacked from top to bottom. A strip 12700
// tall with 127 frames has frames 100 high, and frame 63 starts at row 6300. An invalid strip
// gives an invalid image back.
juce::Image frameOf (juce::Image strip, int frame, int frameCount)
{
    if (! strip.isValid())
        return {};
    const auto h = strip.getHeight() / frameCount;
    juce::Image out (juce::Image::ARGB, strip.getWidth(), h, true);
    const juce::Image::BitmapData from (strip, 0, frame * h, strip.getWidth(), h, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData to (out, juce::Image::BitmapData::writeOnly);
    // Copies row by row because the two images may have different line strides. The bytes are
    // taken as they are, so the strip must have the same ARGB layout as the new image.
    for (int y = 0; y < h; ++y)
        std::memcpy (to.getLinePointer (y), from.getLinePointer (y), (size_t) (to.pixelStride * out.getWidth()));
    return out;
}

// A tile's drawing scale: small faces are blown up to show their edges, tall ones shrunk.
float tileScale (const juce::Image& image)
{
    // The first rule that fits wins. A 43 x 43 button is drawn at 86 x 86, an image 2936 wide is
    // halved to the 1468 between the margins, and one 640 tall is halved to 320. An invalid image
    // counts as 0 x 0 and keeps an empty size.
    if (juce::jmax (image.getWidth(), image.getHeight()) < 70)
        return 2.0f;
    if (image.getWidth() > sheetWidth - 2 * margin)
        return (float) (sheetWidth - 2 * margin) / (float) image.getWidth();
    return image.getHeight() > 320 ? 320.0f / (float) image.getHeight() : 1.0f;
}

class SheetBuilder
{
public:
    // Keeps references to the collection and the skin, so both must outlive the builder. The
    // sections it returns hold their own images and captions and do not need it afterwards.
    SheetBuilder (const ArtCollection& art, const ArtSkin& skin) : art (art), skin (skin), rocker (skin.rockerFamily) {}

    std::vector<Section> sections() const
    {
        // The order here is the order down the sheet.
        return { knobs(), glows(), overlays(), switches(), buttons(), waveforms(), keys(), backgrounds() };
    }

private:
    juce::Image get (const juce::String& path) const
    {
        // A path that is not in the collection and bytes that do not decode both give an invalid
        // image.
        const auto* entry = art.find (path);
        // What ships: the image as it decodes from the archive's bytes.
        return entry != nullptr ? juce::ImageFileFormat::loadFrom (entry->bytes.getData(), entry->bytes.getSize()) : juce::Image();
    }

    // The small knob as its look-and-feel layers it: shadow, glow, knob.
    juce::Image layeredKnob (int frame, int glowFrame) const
    {
        // A glowFrame below 0 leaves the glow out. The knob sets the size of the result, so
        // without it there is nothing to layer.
        const auto knob = frameOf (get ("MX3_effects_knob.png"), frame, 127);
        if (! knob.isValid())
            return {};
        juce::Image out (juce::Image::ARGB, knob.getWidth(), knob.getHeight(), true);
        juce::Graphics g (out);
        g.drawImageAt (frameOf (get ("MX3_effects_knob_shadow.png"), frame, 127), 0, 0);
        // Glow files carry four digits, so frame 33 becomes "0033". The glow is stretched to the
        // knob's size, while shadow and knob are drawn as they are.
        if (glowFrame >= 0)
            g.drawImage (get ("XModKnobGlowDark/XMod knob glow dark" + juce::String (glowFrame).paddedLeft ('0', 4) + ".png"),
                         out.getBounds().toFloat());
        g.drawImageAt (knob, 0, 0);
        return out;
    }

    Section knobs() const
    {
        Section s { "Knob strips: frames 0, 63, 126", {} };
        // The first, middle and last of 127 frames; the octave rocker below has 99, hence 0, 49
        // and 98.
        for (int frame : { 0, 63, 126 })
            s.tiles.push_back ({ layeredKnob (frame, -1), "knob " + juce::String (frame) });
        for (int frame : { 0, 63, 126 })
            s.tiles.push_back ({ frameOf (get ("MX3-Vintage-knob-3200.png"), frame, 127), "vintage " + juce::String (frame) });
        for (int frame : { 0, 49, 98 })
            s.tiles.push_back ({ frameOf (get ("Octave-rocker-3D.png"), frame, 99), "octave " + juce::String (frame) });
        return s;
    }

    Section glows() const
    {
        Section s { "Knob glow frames 0, 33, 66, 99 (alone, then under the knob)", {} };
        for (int frame : { 0, 33, 66, 99 })
            s.tiles.push_back ({ get ("XModKnobGlowDark/XMod knob glow dark" + juce::String (frame).paddedLeft ('0', 4) + ".png"),
                                 "glow " + juce::String (frame) });
        // The knob stays at its middle frame so that only the glow changes from tile to tile.
        for (int frame : { 0, 33, 66, 99 })
            s.tiles.push_back ({ layeredKnob (63, frame), "knob + glow " + juce::String (frame) });
        return s;
    }

    Section overlays() const
    {
        Section s { "Slider glows, focus corners, macro gradings", {} };
        for (auto name : { "xmod slider static glow new.png", "xmod slider glow new.png", "channel grading purple (GR).png",
                           "channel grading green (GR).png" })
            s.tiles.push_back ({ get (name), name });
        for (int corner = 1; corner <= 4; ++corner)
            s.tiles.push_back ({ get ("xmod-focus-corner-" + juce::String (corner) + ".png"), "corner " + juce::String (corner) });
        return s;
    }

    Section switches() const
    {
        Section s { "Switch faces", {} };
        // The loop's list needs a single element type, so the plain literals are wrapped in
        // juce::String to match the joined names.
        for (auto path : { rocker + " switch BLACK-UP.png", rocker + " switch BLACK-DWN.png", skin.onOffRockerOn,
                           juce::String ("Grey switch-off-41x61.png"), juce::String ("Noise_switch-white-41x61.png"),
                           juce::String ("Noise_switch-pink-41x61.png"), juce::String ("BypassLight-on-31x31.png"),
                           juce::String ("BypassLight-off-31x31.png"), juce::String ("Lock-closed-39x39.png"),
                           juce::String ("Lock-open-39x39.png"), juce::String ("CF button-on.png"), juce::String ("CF button-off.png"),
                           juce::String ("Undo-btn-on.png"), juce::String ("Undo-btn-off.png") })
            s.tiles.push_back ({ get (path), path.upToFirstOccurrenceOf (".png", false, false) });
        return s;
    }

    Section buttons() const
    {
        Section s { "XMod buttons and delay icons", {} };
        for (auto state : { "up", "dwn" })
            s.tiles.push_back ({ get ("MXS3-" + skin.upperWord + "-Button-" + state + "-43x43.png"), juce::String ("xmod ") + state });
        // The lit icons come from one folder shared by the skins, the unlit ones from the skin's
        // own folder.
        for (auto icon : { "link", "arrow" })
        {
            s.tiles.push_back ({ get (juce::String ("Delay Switch Icons/On/Delay-") + icon + "-icon-on.png"), juce::String (icon) + " on" });
            s.tiles.push_back ({ get ("Delay Switch Icons/" + skin.folder + "/Delay-" + icon + "-icon-off.png"), juce::String (icon) + " off" });
        }
        return s;
    }

    Section waveforms() const
    {
        Section s { "Waveform buttons 1 to 10: on, then off", {} };
        for (int n = 1; n <= 10; ++n)
            s.tiles.push_back ({ get ("Waveforms/On (Dark)/Waveform-" + juce::String (n) + "-on.png"), juce::String (n) + " on" });
        for (int n = 1; n <= 10; ++n)
            s.tiles.push_back ({ get ("Waveforms/" + skin.waveformFolder + "/Waveform-" + juce::String (n) + "-off.png"), juce::String (n) + " off" });
        return s;
    }

    Section keys() const
    {
        Section s { "Keyboard keys", {} };
        for (auto key : { "MXS3-whitekey-up", "MXS3-whitekey-dwn", "Blackkey-up", "Blackkey-dwn" })
            s.tiles.push_back ({ get (juce::String ("Keyboard/") + key + ".png"), key });
        return s;
    }

    Section backgrounds() const
    {
        Section s { "Backgrounds", {} };
        // The folder keeps the skin's spelling, but the file name takes it in lower case.
        const auto lower = skin.folder.toLowerCase();
        for (auto part : { "main_section", "fx_section" })
            s.tiles.push_back ({ get ("Backgrounds/" + skin.folder + "/Morvex_" + part + "_" + lower + ".png"), part });
        return s;
    }

    const ArtCollection& art;
    const ArtSkin& skin;
    juce::String rocker;
};

// Where every title and tile goes: tiles fill rows left to right, each section starts a row.
struct Layout
{
    std::vector<std::pair<juce::String, int>> titles;                  // text, y
    // The pointers lead into the sections passed to the constructor, so that vector must stay
    // alive and unchanged while the layout is in use.
    std::vector<std::pair<const Tile*, juce::Rectangle<int>>> tiles;   // tile, image bounds
    int height = 0;

    explicit Layout (const std::vector<Section>& sections)
    {
        int y = margin;
        for (const auto& section : sections)
        {
            titles.emplace_back (section.title, y);
            y += captionHeight + 4;
            int x = margin, rowHeight = 0;
            for (const auto& tile : section.tiles)
            {
                const auto scale = tileScale (tile.image);
                const auto w = juce::roundToInt ((float) tile.image.getWidth() * scale);
                const auto h = juce::roundToInt ((float) tile.image.getHeight() * scale);
                // Starts a new row when the tile would pass the right margin at 1484. The test on
                // x keeps the first tile of a row where it is, so a very wide one cannot leave an
                // empty row above it.
                if (x + w > sheetWidth - margin && x > margin)
                {
                    x = margin;
                    y += rowHeight + captionHeight + 8;
                    rowHeight = 0;
                }
                tiles.emplace_back (&tile, juce::Rectangle<int> (x, y, w, h));
                // Each tile takes at least 80 so its caption has room: a 31 wide icon drawn at 62
                // still moves the next tile on by 92.
                x += juce::jmax (w, 80) + 12;
                rowHeight = juce::jmax (rowHeight, h);
            }
            // Closes the last row with its captions and a gap. A section titled at y 16 has its
            // images at 36; if the tallest is 100, the next title comes at 172.
            y += rowHeight + captionHeight + 20;
        }
        height = y;
    }
};

juce::Image drawSheet (const std::vector<Section>& sections, juce::Colour panel)
{
    const Layout layout (sections);
    juce::Image sheet (juce::Image::ARGB, sheetWidth, layout.height, true);
    juce::Graphics g (sheet);
    g.fillAll (panel);
    // Black print on a light panel tone, white on a dark one.
    const auto text = panel.getPerceivedBrightness() > 0.5f ? juce::Colours::black : juce::Colours::white;
    g.setFont (13.0f);
    g.setColour (text);
    for (const auto& [title, y] : layout.titles)
        g.drawText (title, margin, y, sheetWidth - 2 * margin, captionHeight, juce::Justification::left);
    for (const auto& [tile, bounds] : layout.tiles)
    {
        // Without this reset, the 0.7 opacity of the previous caption would fade the next image.
        g.setOpacity (1.0f); // images take the current colour's opacity
        if (tile->image.isValid())
            g.drawImage (tile->image, bounds.toFloat());
        else
        {
            g.setColour (juce::Colours::red); // a missing drawing shows as an empty red box
            // The box has a fixed size because an invalid image has empty bounds.
            g.drawRect (bounds.getX(), bounds.getY(), 40, 40);
        }
        g.setColour (text.withAlpha (0.7f));
        g.drawText (tile->caption, bounds.getX(), bounds.getBottom() + 2, juce::jmax (bounds.getWidth(), 80) + 10,
                    captionHeight, juce::Justification::left);
    }
    return sheet;
}
}

// Stops at the first sheet that fails; sheets written before it stay in the folder.
bool ReviewSheets::writeTo (const juce::File& folder) const
{
    if (! folder.createDirectory())
        return false;
    for (size_t i = 0; i < artSkins().size(); ++i)
    {
        const auto& skin = artSkins()[i];
        const auto sheet = drawSheet (SheetBuilder (art, skin).sections(), skin.panel);
        const auto file = folder.getChildFile ("review-" + skin.name + ".png");
        // A juce::FileOutputStream adds to the end of an existing file, so an older sheet has to
        // go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream (sheet, out))
            return false;
    }
    return true;
}
