/*
 * Gives each panel image its file name and hands it to the sink. drawPanelArt first sends the two
 * section backgrounds of every skin and one picture of the whole editor, then the slider tops,
 * filter switch faces, pressure pads and CLEAR labels. The drawing itself is done by
 * PanelArtBackgrounds and PanelArtImages; the names, colours and variants are chosen here.
 */
#include "tools/artwork/ArtSink.h"
#include "tools/artwork/PanelArtBackgrounds.h"
#include "tools/artwork/PanelArtImages.h"

namespace
{
struct SliderTopColour
{
    const char* name;
    // Alpha comes first: 0xff2f78d0 is opaque, with red 2f, green 78 and blue d0.
    juce::uint32 argb;
};

// The name becomes part of the file name, spaces and capitals included: "Light Green" gives
// "Slider Tops/Light Green slider top.png".
const SliderTopColour sliderTopColours[] = {
    { "Blue", 0xff2f78d0 },  { "Pink", 0xffe0559f },   { "Yellow", 0xffeec233 },
    { "Light Green", 0xff7fcf5a }, { "Dark Green", 0xff2b7f45 }, { "Black", 0xff2a2a2a },
    { "White", 0xffeeeeec }, { "Orange", 0xfffe6210 }, { "Red", 0xffd8342c },
};

void addBackgrounds(ArtSink& sink)
{
    // Filled in by the skin whose folder is exactly "Orange". Without such a skin both would still
    // be null images when editor() is called after the loop.
    juce::Image orangeFx, orangeMain;
    for (const auto& skin : panelSkins())
    {
        const auto folder = "Backgrounds/" + skin.folder + "/";
        auto fx = PanelArtBackgrounds::section(PanelLayout::Section::fx, skin);
        auto main = PanelArtBackgrounds::section(PanelLayout::Section::main, skin);
        sink.addImage(folder + "Morvex_fx_section_" + skin.fileSuffix + ".png", fx);
        sink.addImage(folder + "Morvex_main_section_" + skin.fileSuffix + ".png", main);
        if (skin.folder == "Orange")
        {
            // Copying a juce::Image shares its reference-counted pixels, so keeping these two
            // costs no second drawing.
            orangeFx = fx;
            orangeMain = main;
        }
    }
    sink.addImage("Backgrounds/Orange/Morvex_background_orange.png", PanelArtBackgrounds::editor(orangeFx, orangeMain));
}

void addPanelImages(ArtSink& sink)
{
    for (const auto& top : sliderTopColours)
        sink.addImage(juce::String("Slider Tops/") + top.name + " slider top.png",
                      PanelArtImages::sliderTop(juce::Colour(top.argb)));

    // The index is the lever position given to filterTypeFace, 0 for top, 1 for centre and 2 for
    // bottom, so both lists must keep this order.
    const char* whiteNames[] = { "WHITE-Filter Type Switch-top.png", "WHITE-Filter Type Switch-centre.png",
                                 "WHITE-Filter Type Switch-bottom.png" };
    const char* goldNames[] = { "FilterTypeSwitch-top-41x147.png", "FilterTypeSwitch-mid-41x147.png",
                                "FilterTypeSwitch-bot-41x147.png" };
    for (int position = 0; position < 3; ++position)
    {
        sink.addImage(whiteNames[position], PanelArtImages::filterTypeFace(position, false));
        sink.addImage(goldNames[position], PanelArtImages::filterTypeFace(position, true));
    }

    sink.addImage("PPC Button-up-99x113.png", PanelArtImages::pressurePad(false));
    sink.addImage("PPC Button-dwn-99x113.png", PanelArtImages::pressurePad(true));
    sink.addImage("CLEAR-white.png", PanelArtImages::clearLabel(juce::Colours::white));
    // The same gold as the marks on the gold filter type faces.
    sink.addImage("CLEAR-gold.png", PanelArtImages::clearLabel(juce::Colour(0xff998a46)));
}
} // namespace

void drawPanelArt(ArtSink& sink)
{
    addBackgrounds(sink);
    addPanelImages(sink);
}
