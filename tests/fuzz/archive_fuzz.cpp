// A resource archive: opened as the program opens it, and every entry fetched through the GUI's
// own image path, SVG entries as drawables and the rest as images.
#include "tests/fuzz/FuzzSupport.h"

#include "resources/ImageFetch.h"
#include "resources/ImageHandler.h"
#include "resources/PngDecoder.h"

#include <juce_gui_basics/juce_gui_basics.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzz::writeInput(data, size, "data.cpt4");
    const auto cache = fuzz::scratch().getChildFile("cache");
    {
        const Paths::ScopedImages images(file, cache);
        if (! Paths::Images->archiveMissing)
        {
            for (const auto& entry : Paths::Images->archive->GetEntries())
            {
                if (entry.path.endsWith(".svg"))
                {
                    const auto svg = Paths::fetchSvgFile(entry.path);
                    fuzz::check(svg == juce::File() || svg.isAChildOf(cache), "extracted files stay in the cache folder");
                    juce::Drawable::createFromSVGFile(svg);
                    continue;
                }
                const auto image = Paths::fetchImage(entry.path);
                fuzz::check(image.isNull()
                                || static_cast<size_t>(image.getWidth()) * static_cast<size_t>(image.getHeight())
                                       <= kvx::PngDecoder::maxPixels,
                            "an image is blank or within the decoder's limits");
            }
            for (const auto& damaged : Paths::Images->damagedEntries)
                fuzz::check(Paths::fetchImage(damaged).isNull() && Paths::fetchSvgFile(damaged) == juce::File(),
                            "a damaged entry stays blank");
        }
    }
    // Each input is an archive of its own, with a cache folder and decoded images of its own.
    cache.deleteRecursively();
    juce::ImageCache::releaseUnusedImages();
    return 0;
}
