#include "gui/toolkit/BaseLookImages.h"

#include "gui/toolkit/LargeImages.h"
#include "gui/toolkit/SharedPerImageHandle.h"
#include "resources/ImageFetch.h"

BaseLookImages::BaseLookImages()
    : effectsKnob(Paths::fetchImage(LargeImages::effectsKnob)),
      effectsKnobShadow(Paths::fetchImage(LargeImages::effectsKnobShadow)),
      vintageKnob(Paths::fetchImage(LargeImages::vintageKnob)),
      squareToggleOn(Paths::fetchImage("CF button-on.png")),
      squareToggleOff(Paths::fetchImage("CF button-off.png")),
      rectangleToggleOn(Paths::fetchImage("Undo-btn-on.png")),
      rectangleToggleOff(Paths::fetchImage("Undo-btn-off.png"))
{
}

std::shared_ptr<BaseLookImages> BaseLookImages::shared()
{
    return sharedPerImageHandle<BaseLookImages>([] { return new BaseLookImages(); });
}

const BaseLookImages::RockerFaces& BaseLookImages::rockerFaces(StyleSheet2::Skin skin)
{
    static const RockerFaces none;
    const auto i = static_cast<size_t>(skin);
    if (i >= skins)
        return none;
    if (! facesResolved[i])
    {
        StyleSheet2 sheet(skin);
        static const char* const litFaces[] = { "Blue switch-on-41x61.png", "Grey switch-on-41x61.png",
                                                "White switch-on-41x61.png" };
        faces[i] = { sheet.getRockerSwitchOnImage(), sheet.getRockerSwitchOffImage(), Paths::fetchImage(litFaces[i]) };
        facesResolved[i] = true;
    }
    return faces[i];
}
