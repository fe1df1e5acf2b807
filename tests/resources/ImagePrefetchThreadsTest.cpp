#include "resources/ImageFetch.h"
#include "resources/ImageHandler.h"
#include "tests/resources/ArchiveFixture.h"
#include "tests/support/SamePixels.h"
#include "tools/cpt/ArchiveDamage.h"

#include <gtest/gtest.h>

// Prefetched images are decoded on worker threads; the thread sanitizer runs this suite.
namespace
{
using kvx::ArchiveDamage::Kind;

// Every pixel differs from its neighbours and from the other images', alpha included.
juce::Image pattern(juce::Image::PixelFormat format, int width, int height, int salt)
{
    juce::Image image(format, width, height, true);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixelAt(x, y, juce::Colour(static_cast<juce::uint8>(x * 7 + salt), static_cast<juce::uint8>(y * 13),
                                                static_cast<juce::uint8>(x + y + salt * 3),
                                                static_cast<juce::uint8>(format == juce::Image::RGB ? 255 : 30 + (x * y) % 200)));
    return image;
}

// More images than worker threads, in the shapes of the archive's art: flat, square, tall strips.
std::vector<Entry> images()
{
    std::vector<Entry> list;
    for (int i = 0; i < 10; ++i)
    {
        const auto format = i % 3 == 0 ? juce::Image::RGB : juce::Image::ARGB;
        const auto width = i % 2 == 0 ? 41 : 3;
        const auto height = i % 2 == 0 ? 19 + i : 900 + i;
        list.emplace_back("Art/image-" + juce::String(i) + ".png", pngBytes(pattern(format, width, height, i)));
    }
    return list;
}

juce::StringArray pathsOf(const std::vector<Entry>& entries)
{
    juce::StringArray paths;
    for (const auto& entry : entries)
        paths.add(entry.first);
    return paths;
}

class ImagePrefetchThreads : public ::testing::Test
{
protected:
    ScratchFolder scratch;
    juce::File archiveFile = scratch.file("data.cpt4");
};

// What a fetch gives after a prefetch is what a plain fetch gives, and it is the image the
// prefetch decoded: the fetch finds it in the image cache rather than decoding it again.
TEST_F(ImagePrefetchThreads, APrefetchedImageIsTheOneAPlainFetchGives)
{
    const auto entries = images();
    writeArchive(archiveFile, entries);
    std::vector<juce::Image> plain;
    {
        const Paths::ScopedImages handle(archiveFile, scratch.file("plainCache"));
        for (const auto& [path, data] : entries)
            plain.push_back(Paths::fetchImage(path));
    }

    const Paths::ScopedImages handle(archiveFile, scratch.file("prefetchCache"));
    auto paths = pathsOf(entries);
    paths.add(paths[0]);
    paths.add("Art/none.png");
    Paths::prefetchImages(paths);
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto& path = entries[i].first;
        const auto cached = juce::ImageCache::getFromHashCode(Paths::Images->archive->GetJuceFileForPath(path).hashCode64());
        ASSERT_TRUE(cached.isValid()) << path;
        const auto fetched = Paths::fetchImage(path);
        EXPECT_TRUE(fetched.getPixelData() == cached.getPixelData()) << path;
        EXPECT_EQ(fetched.getFormat(), plain[i].getFormat()) << path;
        EXPECT_TRUE(samePixels(fetched, plain[i])) << path;
    }
    EXPECT_TRUE(Paths::Images->damagedEntries.isEmpty());
}

// A damaged entry among prefetched ones costs only itself, as it does without the prefetch: it
// draws blank and is listed once fetched, and a copy damaged only in the cache is extracted again.
TEST_F(ImagePrefetchThreads, ADamagedEntryAmongPrefetchedOnesDrawsBlankAndIsListed)
{
    auto entries = images();
    const juce::String damagedPath = "Art/damaged.png", damagedOnDisk = entries[1].first;
    auto damagedBytes = pngBytes(pattern(juce::Image::ARGB, 31, 31, 99));
    kvx::ArchiveDamage::Apply(Kind::pngHeaderChecksumBit, damagedBytes);
    entries.insert(entries.begin() + 4, { damagedPath, damagedBytes });
    writeArchive(archiveFile, entries);
    const auto cache = scratch.file("tmp");
    {
        // Leaves a cached copy, then damages it on disk.
        const Paths::ScopedImages handle(archiveFile, cache);
        const auto file = Paths::Images->archive->GetJuceFileForPath(damagedOnDisk);
        juce::MemoryBlock bytes;
        file.loadFileAsData(bytes);
        kvx::ArchiveDamage::Apply(Kind::pngHeaderChecksumBit, bytes);
        ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
    }

    const Paths::ScopedImages handle(archiveFile, cache);
    Paths::prefetchImages(pathsOf(entries));
    EXPECT_FALSE(Paths::fetchImage(damagedPath).isValid());
    EXPECT_EQ(Paths::Images->damagedEntries, juce::StringArray(damagedPath));
    for (const auto& [path, data] : entries)
    {
        if (path != damagedPath)
        {
            const auto asLoaded = juce::ImageFileFormat::loadFrom(data.getData(), data.getSize());
            EXPECT_TRUE(samePixels(Paths::fetchImage(path), asLoaded)) << path;
        }
    }
    EXPECT_EQ(Paths::Images->damagedEntries, juce::StringArray(damagedPath));
}

// With the archive missing, or removed after start-up, a prefetch decodes nothing and throws
// nothing; the fetches that follow give empty images as ever.
TEST_F(ImagePrefetchThreads, WithoutAReadableArchiveNothingIsPrefetched)
{
    const auto entries = images();
    for (const bool removed : { false, true })
    {
        SCOPED_TRACE(removed ? "removed after start-up" : "missing");
        ScratchFolder place;
        const auto file = place.file("data.cpt4");
        if (removed)
            writeArchive(file, entries);
        const Paths::ScopedImages handle(file, place.file("tmp"));
        if (removed)
        {
            ASSERT_TRUE(file.deleteFile());
        }
        EXPECT_NO_THROW(Paths::prefetchImages(pathsOf(entries)));
        EXPECT_FALSE(Paths::fetchImage(entries[0].first).isValid());
        EXPECT_TRUE(place.file("tmp").findChildFiles(juce::File::findFiles, true).isEmpty());
    }
}
} // namespace
