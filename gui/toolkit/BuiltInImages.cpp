/*
 * Serves embedded images from the shared cache; copies share pixels, so drawing into one alters
 * the cached image.
 */
#include "gui/toolkit/BuiltInImages.h"

#include <BinaryData.h>

juce::Image BuiltInImages::getLogo()
{
    return juce::ImageCache::getFromMemory (BinaryData::KVlogowhiteorangedot_png, BinaryData::KVlogowhiteorangedot_pngSize);
}

juce::Image BuiltInImages::getExitIcon()
{
    return juce::ImageCache::getFromMemory (BinaryData::exit_icon_png, BinaryData::exit_icon_pngSize);
}
