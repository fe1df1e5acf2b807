#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace kvx
{
// Decodes PNG bytes with libpng itself. The framework's own PNG loader, built over the system
// libpng, jumps into a dead stack frame on the first libpng error, so one damaged chunk would end
// the program; here every libpng error lands back in the decoder, which then gives no image.
class PngDecoder
{
public:
    // Larger images are refused rather than allocated: a damaged header can claim any size. The
    // pixel count is what bounds memory; film strips of knob frames are narrow and very tall.
    static constexpr int maxSide = 1 << 20;
    static constexpr std::size_t maxPixels = std::size_t { 32 } << 20;

    // The image as the framework's loader would make it (premultiplied ARGB when the PNG has
    // alpha or a transparent colour, RGB otherwise); an invalid image for anything but a whole,
    // sound PNG.
    static juce::Image Decode(const void* data, std::size_t size);
};
} // namespace kvx
