#include "tests/gui/editor/EditorRig.h"

#include <cmath>

namespace
{
namespace Nodes = Constants::StateNodes;

double luminance(juce::Colour c)
{
    const auto linear = [](juce::uint8 v) {
        const auto s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.getRed()) + 0.7152 * linear(c.getGreen()) + 0.0722 * linear(c.getBlue());
}

double contrast(juce::Colour a, juce::Colour b)
{
    const auto la = luminance(a), lb = luminance(b);
    return (juce::jmax(la, lb) + 0.05) / (juce::jmin(la, lb) + 0.05);
}

// Where a button lies in the editor's image, and the pixel there at the given share of its size.
struct Placed
{
    juce::Rectangle<int> area;
    juce::Point<int> at(float x, float y) const
    {
        return { area.getX() + juce::roundToInt(x * (float) (area.getWidth() - 1)),
                 area.getY() + juce::roundToInt(y * (float) (area.getHeight() - 1)) };
    }
};

Placed place(EditorRig& rig, juce::Component& button)
{
    return { rig.editor().getLocalArea(&button, button.getLocalBounds()) };
}

// The strongest contrast of any pixel of the button's area to the backdrop beside it.
double strongestContrast(const juce::Image& image, const Placed& button, juce::Colour backdrop)
{
    double strongest = 1.0;
    for (int y = button.area.getY(); y < button.area.getBottom(); ++y)
        for (int x = button.area.getX(); x < button.area.getRight(); ++x)
            strongest = juce::jmax(strongest, contrast(image.getPixelAt(x, y), backdrop));
    return strongest;
}
} // namespace

// The cog and the two triangles lie straight on the skin's backdrop: each must stand out from it
// at least 3:1 in every skin, and offer at least 20 x 20 design pixels to the mouse.
TEST(BackdropButtons, TheCogAndTheTrianglesStandOutFromTheBackdropInEverySkin)
{
    for (int skin = 0; skin < 3; ++skin)
    {
        SCOPED_TRACE("skin " + juce::String(skin).toStdString());
        EditorRig rig({ skin, false });
        rig.editor();
        auto& extend = rig.root().getExtendButton();
        auto& cog = rig.main().getSettingsButton();
        auto image = rig.stage.render();

        // The extend triangle fills the upper right half of its button, the backdrop the rest.
        const auto e = place(rig, extend);
        EXPECT_GE(contrast(image.getPixelAt(e.at(0.8f, 0.2f).x, e.at(0.8f, 0.2f).y),
                           image.getPixelAt(e.at(0.15f, 0.85f).x, e.at(0.15f, 0.85f).y)), 3.0);
        const auto c = place(rig, cog);
        const auto beside = c.area.getCentre().translated(-c.area.getWidth(), 0);
        EXPECT_GE(strongestContrast(image, c, image.getPixelAt(beside.x, beside.y)), 3.0);

        rig.settings().setProperty(Nodes::ExtendMode, true, nullptr);
        Pump::forMilliseconds(5);
        image = rig.stage.render();
        auto& collapse = rig.root().getFXSection().getCollapseButton();
        // The collapse triangle fills the lower right half of its button.
        const auto k = place(rig, collapse);
        EXPECT_GE(contrast(image.getPixelAt(k.at(0.8f, 0.8f).x, k.at(0.8f, 0.8f).y),
                           image.getPixelAt(k.at(0.15f, 0.15f).x, k.at(0.15f, 0.15f).y)), 3.0);

        for (juce::Component* button : { static_cast<juce::Component*>(&extend), static_cast<juce::Component*>(&collapse),
                                         static_cast<juce::Component*>(&cog) })
        {
            EXPECT_GE(button->getWidth(), 20) << button->getName();
            EXPECT_GE(button->getHeight(), 20) << button->getName();
        }
    }
}
