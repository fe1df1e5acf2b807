#include "gui/toolkit/BuiltInImages.h"

// The program's embedded PNGs are joined here and nowhere else. Until they are
// built in, both images are empty, which every caller draws as nothing.
juce::Image BuiltInImages::getLogo()
{
    return {};
}

juce::Image BuiltInImages::getExitIcon()
{
    return {};
}
