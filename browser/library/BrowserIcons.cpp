/*
 * Serves each browser icon from PNG data linked into the program. Every getter goes through
 * juce::ImageCache, which finds an image by the address of its data, so calls made while it is
 * still cached share one decoded image. The result is a handle to shared pixels: drawing into it
 * would change the icon for every holder.
 */
#include "browser/library/BrowserIcons.h"

#include <BinaryData.h>

juce::Image BrowserIcons::getHeartOutline()
{
    return juce::ImageCache::getFromMemory (BinaryData::heart_outline_icon_png, BinaryData::heart_outline_icon_pngSize);
}

juce::Image BrowserIcons::getHeart()
{
    return juce::ImageCache::getFromMemory (BinaryData::heart_icon_png, BinaryData::heart_icon_pngSize);
}

juce::Image BrowserIcons::getAlpha()
{
    return juce::ImageCache::getFromMemory (BinaryData::alpha_icon_png, BinaryData::alpha_icon_pngSize);
}

juce::Image BrowserIcons::getPlus()
{
    // The resource name keeps the spelling of the file's extension, so upper case matters here.
    return juce::ImageCache::getFromMemory (BinaryData::plus_icon_PNG, BinaryData::plus_icon_PNGSize);
}

juce::Image BrowserIcons::getMinus()
{
    return juce::ImageCache::getFromMemory (BinaryData::minus_icon_png, BinaryData::minus_icon_pngSize);
}

juce::Image BrowserIcons::getSort()
{
    return juce::ImageCache::getFromMemory (BinaryData::sort_icon_png, BinaryData::sort_icon_pngSize);
}

juce::Image BrowserIcons::getRefresh()
{
    return juce::ImageCache::getFromMemory (BinaryData::refresh_icon_PNG, BinaryData::refresh_icon_PNGSize);
}

juce::Image BrowserIcons::getFolder()
{
    return juce::ImageCache::getFromMemory (BinaryData::folder_icon_png, BinaryData::folder_icon_pngSize);
}

juce::Image BrowserIcons::getDelete()
{
    return juce::ImageCache::getFromMemory (BinaryData::delete_icon_png, BinaryData::delete_icon_pngSize);
}
