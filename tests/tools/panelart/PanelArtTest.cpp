/*
 * Draws the whole set of panel art in memory and checks its pixels against the positions in
 * PanelLayout. The first test to ask for an image sets off drawPanelArt, which hands each picture
 * to a RecordingSink; the resulting map is kept for the rest of the run, and imageAt reads from
 * it. Layout positions are canvas coordinates, so tests that sample a section background go
 * through canvasPixel, which shifts them to that section's own image. The small images are sampled
 * at fixed points, which suit only the sizes the first test demands.
 */
#include "gui/panels/PanelLayout.h"
#include "tools/artwork/ArtSink.h"
#include "tools/artwork/PanelArtSkins.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace
{
class RecordingSink : public ArtSink
{
public:
    void addImage(const juce::String& archivePath, const juce::Image& image) override
    {
        // Must come before the assignment, which itself creates the entry. A second image for a
        // path is reported and then takes the first one's place.
        EXPECT_EQ(images.count(archivePath), 0u) << "drawn twice: " << archivePath;
        images[archivePath] = image;
    }
    void addFile(const juce::String& archivePath, const juce::MemoryBlock&) override
    {
        // Reported without stopping the drawing, and counted against whichever test was first to
        // call art().
        ADD_FAILURE() << "panel art writes images only, not " << archivePath;
    }

    std::map<juce::String, juce::Image> images;
};

// Drawn once for the whole suite: the full set takes a couple of seconds.
const std::map<juce::String, juce::Image>& art()
{
    // The lambda runs on the first call only. The map is copied out of the sink, but a juce::Image
    // is a counted handle to its pixels, so the pictures themselves are not duplicated.
    static const auto drawn = [] {
        RecordingSink sink;
        drawPanelArt(sink);
        return sink.images;
    }();
    return drawn;
}

const juce::Image& imageAt(const juce::String& path)
{
    // Static, so that the reference handed back for an unknown path outlives the call. The image
    // is invalid, with width and height 0.
    static const juce::Image none;
    const auto found = art().find(path);
    return found == art().end() ? none : found->second;
}

juce::String mainSection(const PanelSkin& skin)
{
    return "Backgrounds/" + skin.folder + "/Morvex_main_section_" + skin.fileSuffix + ".png";
}
juce::String fxSection(const PanelSkin& skin)
{
    return "Backgrounds/" + skin.folder + "/Morvex_fx_section_" + skin.fileSuffix + ".png";
}
juce::String backgroundOf(PanelLayout::Section section, const PanelSkin& skin)
{
    return section == PanelLayout::Section::fx ? fxSection(skin) : mainSection(skin);
}

// The background pixel under a canvas point: the main section's image starts at canvas y 400.
juce::Colour canvasPixel(const juce::Image& background, PanelLayout::Section section, int x, int y)
{
    // Canvas y 430 in the main section is row 30 of its image. x goes through unshifted, which
    // suits only sections that start at the canvas's left edge.
    return background.getPixelAt(x, y - PanelLayout::sectionArea(section).y);
}

// Difference between the lightest and darkest pixel, right and bottom edges excluded: 0 for a flat
// area, 0.5 for ink at 0.2 on a ground of 0.7. It is the same for light ink on dark as for dark on
// light. An empty rectangle leaves the starting values in place and gives -1, which fails the
// label test.
float brightnessSpread(const juce::Image& background, PanelLayout::Section section, PanelLayout::Rect r)
{
    float lowest = 1.0f, highest = 0.0f;
    for (int y = r.y; y < r.bottom(); ++y)
        for (int x = r.x; x < r.right(); ++x)
        {
            const auto b = canvasPixel(background, section, x, y).getPerceivedBrightness();
            lowest = juce::jmin(lowest, b);
            highest = juce::jmax(highest, b);
        }
    return highest - lowest;
}
} // namespace

TEST(PanelArt, DrawsEveryImageTheSectionsAndPanelsFetchAtItsSize)
{
    struct Expected
    {
        const char* path;
        int width, height;
    };
    // Of these 25 images, the two section heights, 400 and 1652, add up to the canvas height of
    // 2052. An image added to the drawing code needs a row here too, or the count at the end of
    // the test no longer fits.
    const Expected expected[] = {
        { "Backgrounds/White/Morvex_main_section_white.png", 2607, 1652 },
        { "Backgrounds/Black/Morvex_main_section_black.png", 2607, 1652 },
        { "Backgrounds/Orange/Morvex_main_section_orange.png", 2607, 1652 },
        { "Backgrounds/White/Morvex_fx_section_white.png", 2607, 400 },
        { "Backgrounds/Black/Morvex_fx_section_black.png", 2607, 400 },
        { "Backgrounds/Orange/Morvex_fx_section_orange.png", 2607, 400 },
        { "Slider Tops/Blue slider top.png", 43, 50 },        { "Slider Tops/Pink slider top.png", 43, 50 },
        { "Slider Tops/Yellow slider top.png", 43, 50 },      { "Slider Tops/Light Green slider top.png", 43, 50 },
        { "Slider Tops/Dark Green slider top.png", 43, 50 },  { "Slider Tops/Black slider top.png", 43, 50 },
        { "Slider Tops/White slider top.png", 43, 50 },       { "Slider Tops/Orange slider top.png", 43, 50 },
        { "Slider Tops/Red slider top.png", 43, 50 },
        { "WHITE-Filter Type Switch-top.png", 41, 147 },      { "WHITE-Filter Type Switch-centre.png", 41, 147 },
        { "WHITE-Filter Type Switch-bottom.png", 41, 147 },   { "FilterTypeSwitch-top-41x147.png", 41, 147 },
        { "FilterTypeSwitch-mid-41x147.png", 41, 147 },       { "FilterTypeSwitch-bot-41x147.png", 41, 147 },
        { "PPC Button-up-99x113.png", 99, 113 },              { "PPC Button-dwn-99x113.png", 99, 113 },
        { "CLEAR-white.png", 69, 22 },                        { "CLEAR-gold.png", 69, 22 },
    };
    for (const auto& e : expected)
    {
        SCOPED_TRACE(e.path);
        const auto& image = imageAt(e.path);
        ASSERT_TRUE(image.isValid());
        EXPECT_EQ(image.getWidth(), e.width);
        EXPECT_EQ(image.getHeight(), e.height);
    }
    // Those and the editor background, nothing else.
    EXPECT_EQ(art().size(), std::size(expected) + 1);
}

TEST(PanelArt, EditorBackgroundHasExactlyTheCanvasRatio)
{
    const auto& editor = imageAt("Backgrounds/Orange/Morvex_background_orange.png");
    ASSERT_TRUE(editor.isValid());
    // Cross-multiplying keeps the test exact, where a division would round. 2607 and 2052 share
    // the factor 3, so only multiples of 869 by 684 pass: a half size rounded to 1304 by 1026
    // would fail.
    EXPECT_EQ((juce::int64) editor.getWidth() * 2052, (juce::int64) editor.getHeight() * 2607);
}

TEST(PanelArt, EverySkinPrintsItsOwnBackgrounds)
{
    const auto& skins = panelSkins();
    for (const auto section : { PanelLayout::Section::fx, PanelLayout::Section::main })
        for (size_t a = 0; a < skins.size(); ++a)
            for (size_t b = a + 1; b < skins.size(); ++b)
            {
                // A point on the face of the section's first panel.
                const auto& panel = *std::find_if(std::begin(PanelLayout::panels), std::end(PanelLayout::panels),
                                                  [section](const auto& p) { return p.section == section; });
                // A frame with left 100 and bottom 800 gives the point (130, 770), row 370 of the
                // main section's image. Each section needs at least one panel, as the search
                // result is dereferenced directly.
                const int x = panel.frame.x + 30, y = panel.frame.bottom() - 30;
                const auto pa = canvasPixel(imageAt(backgroundOf(section, skins[a])), section, x, y);
                const auto pb = canvasPixel(imageAt(backgroundOf(section, skins[b])), section, x, y);
                EXPECT_NE(pa.getARGB(), pb.getARGB()) << skins[a].folder << " / " << skins[b].folder;
            }
}

TEST(PanelArt, EveryPrintedLabelCarriesInkInEverySkin)
{
    for (const auto& skin : panelSkins())
        for (const auto& panel : PanelLayout::panels)
        {
            const auto& background = imageAt(backgroundOf(panel.section, skin));
            for (const auto& label : panel.labels)
            {
                SCOPED_TRACE(skin.folder + " " + juce::String(label.text.data(), label.text.size()));
                EXPECT_GT(brightnessSpread(background, panel.section, label.bounds), 0.25f);
            }
        }
}

TEST(PanelArt, SliderSlotsLieUnderTheSlidersOnTheCanvas)
{
    for (const auto& skin : panelSkins())
        for (const auto& panel : PanelLayout::panels)
            for (const auto& control : panel.controls)
            {
                if (control.kind != PanelLayout::Kind::slider && control.kind != PanelLayout::Kind::xmodSlider)
                    continue;
                SCOPED_TRACE(skin.folder + " " + juce::String(control.name.data(), control.name.size()));
                const auto& background = imageAt(backgroundOf(panel.section, skin));
                const auto& r = control.bounds;
                // For bounds at (100, 500) and 200 high, the slot is read at (136, 600) and the
                // face at (125, 605), to its left.
                const auto slot = canvasPixel(background, panel.section, r.x + 36, r.y + r.height / 2);
                const auto face = canvasPixel(background, panel.section, r.x + 25, r.y + r.height / 2 + 5);
                EXPECT_LT(slot.getPerceivedBrightness(), 0.2f);
                // The face may be lighter or darker than the slot; the small margin leaves room
                // for a dark panel.
                EXPECT_GT(std::abs(face.getPerceivedBrightness() - slot.getPerceivedBrightness()), 0.03f);
            }
}

TEST(PanelArt, FilterTypeFacesShowTheLeverInTheirOwnBand)
{
    // Both lists run from top to bottom, so that an index names both the lever's position and the
    // band it must cover.
    const char* white[] = { "WHITE-Filter Type Switch-top.png", "WHITE-Filter Type Switch-centre.png",
                            "WHITE-Filter Type Switch-bottom.png" };
    const char* gold[] = { "FilterTypeSwitch-top-41x147.png", "FilterTypeSwitch-mid-41x147.png",
                           "FilterTypeSwitch-bot-41x147.png" };
    for (const auto& names : { white, gold })
        for (int position = 0; position < 3; ++position)
        {
            const auto& face = imageAt(names[position]);
            ASSERT_TRUE(face.isValid());
            // Each band is 49 rows high, a third of 147, so the rows read are 27, 76 and 125. For
            // the top face, row 27 must be bright and the other two dark.
            for (int band = 0; band < 3; ++band)
            {
                // The lever covers the slot at its band's centre; elsewhere the slot shows.
                const auto centre = face.getPixelAt(20, 49 * band + 24 + 3);
                SCOPED_TRACE(juce::String(names[position]) + " band " + juce::String(band));
                if (band == position)
                    EXPECT_GT(centre.getPerceivedBrightness(), 0.3f);
                else
                    EXPECT_LT(centre.getPerceivedBrightness(), 0.1f);
            }
        }
}

TEST(PanelArt, SliderTopsAreCapsOfTheirColourOnTransparentGround)
{
    const struct
    {
        const char* name;
        int dominant; // 0 red, 1 green, 2 blue
    } caps[] = { { "Blue", 2 }, { "Pink", 0 }, { "Light Green", 1 }, { "Dark Green", 1 }, { "Orange", 0 }, { "Red", 0 } };
    for (const auto& cap : caps)
    {
        SCOPED_TRACE(cap.name);
        const auto& top = imageAt(juce::String("Slider Tops/") + cap.name + " slider top.png");
        ASSERT_TRUE(top.hasAlphaChannel());
        EXPECT_EQ(top.getPixelAt(0, 0).getAlpha(), 0);
        // In the middle column of the 43 by 50 image, a third of the way down. It must be opaque,
        // so that its channels are the cap's own colour.
        const auto body = top.getPixelAt(21, 17);
        EXPECT_EQ(body.getAlpha(), 255);
        const int channels[] = { body.getRed(), body.getGreen(), body.getBlue() };
        for (int c = 0; c < 3; ++c)
            if (c != cap.dominant)
                EXPECT_GT(channels[cap.dominant], channels[c]);
    }
}

TEST(PanelArt, PressedPadAndClearCaptionsDifferFromTheirPartners)
{
    const auto& up = imageAt("PPC Button-up-99x113.png");
    const auto& down = imageAt("PPC Button-dwn-99x113.png");
    EXPECT_GT(up.getPixelAt(49, 20).getPerceivedBrightness(), down.getPixelAt(49, 20).getPerceivedBrightness());

    const struct
    {
        const char* path;
        juce::uint32 ink;
    } captions[] = { { "CLEAR-white.png", 0xffffffff }, { "CLEAR-gold.png", 0xff998a46 } };
    for (const auto& caption : captions)
    {
        const auto& image = imageAt(caption.path);
        int inked = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                inked += image.getPixelAt(x, y).getARGB() == caption.ink ? 1 : 0;
        // Only pixels of exactly the ink's colour count, so softened letter edges add nothing.
        // More than 20 of the 69 by 22 = 1518 pixels must match.
        EXPECT_GT(inked, 20) << caption.path;
        EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0) << caption.path;
    }
}
