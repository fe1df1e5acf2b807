/*
 * Decodes a PNG held in memory into a juce image, with libpng's errors turned into return values.
 * The header is read first, and its size is checked before any pixel memory is allocated. Whatever
 * the PNG's colour type, libpng is set up to deliver 8-bit RGBA rows, so the final copy handles a
 * single layout. A libpng error in either reading step makes that step return false, which ends as
 * an invalid image once the libpng structs are freed.
 */
#include "resources/PngDecoder.h"

#include <png.h>

#include <cstring>
#include <vector>

namespace
{
// The read position never passes size; readFromSource relies on that.
struct Source
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t position = 0;
};

struct Header
{
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool hasAlpha = false;
};

// libpng calls these from inside its own frames; they own nothing that needs destroying, so the
// jump past them is safe.
void readFromSource(png_structp png, png_bytep destination, png_size_t count)
{
    auto& source = *static_cast<Source*>(png_get_io_ptr(png));
    // Compared by subtraction, since position + count could wrap. png_error does not return, so
    // the copy below runs only when all the bytes are there.
    if (count > source.size - source.position)
        png_error(png, "cut short");
    std::memcpy(destination, source.data + source.position, count);
    source.position += count;
}

// libpng requires an error handler that does not return. The jump lands in the setjmp run last, so
// each step must set its own before it reads: the one in readHeader is dead once that function has
// returned.
void jumpBack(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// The two steps that call libpng hold no C++ objects: a libpng error jumps straight back to
// their setjmp, and they return false.
bool readHeader(png_structp png, png_infop info, Header& header)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_read_info(png, info);
    int bitDepth = 0;
    int colourType = 0;
    png_get_IHDR(png, info, &header.width, &header.height, &bitDepth, &colourType, nullptr, nullptr, nullptr);
    header.hasAlpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || png_get_valid(png, info, PNG_INFO_tRNS) != 0;

    if (bitDepth == 16)
        png_set_strip_16(png);
    // Palette entries become RGB, grey below 8 bits becomes 8 bits, and a transparent colour
    // becomes an alpha channel.
    if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8 || png_get_valid(png, info, PNG_INFO_tRNS) != 0)
        png_set_expand(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Adds an opaque alpha byte only to rows that have no alpha by now.
    png_set_add_alpha(png, 0xff, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    // The caller's rows are width * 4 bytes apart; a longer row would write past the end of the
    // buffer.
    return png_get_rowbytes(png, info) == std::size_t { header.width } * 4;
}

bool readRows(png_structp png, png_infop info, png_bytepp rows)
{
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_read_image(png, rows);
    // Reads on to the end chunk, so a file cut off after its last pixel row is refused too.
    png_read_end(png, info);
    return true;
}

juce::Image imageFromRows(const Header& header, const std::vector<png_bytep>& rows)
{
    const auto width = static_cast<int>(header.width);
    const auto height = static_cast<int>(header.height);
    juce::Image image(header.hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, header.hasAlpha);
    const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
    for (int y = 0; y < height; ++y)
    {
        const auto* source = rows[static_cast<std::size_t>(y)];
        for (int x = 0; x < width; ++x, source += 4)
        {
            auto* destination = pixels.getPixelPointer(x, y);
            if (header.hasAlpha)
            {
                auto* pixel = reinterpret_cast<juce::PixelARGB*>(destination);
                pixel->setARGB(source[3], source[0], source[1], source[2]);
                pixel->premultiply();
            }
            else
            {
                reinterpret_cast<juce::PixelRGB*>(destination)->setARGB(0, source[0], source[1], source[2]);
            }
        }
    }
    return image;
}

juce::Image decode(png_structp png, png_infop info, Source& source)
{
    png_set_read_fn(png, &source, readFromSource);
    png_set_user_limits(png, kvx::PngDecoder::maxSide, kvx::PngDecoder::maxSide);
    Header header;
    // The product is taken as size_t, since 32 bits could wrap. An image 32 wide and 1048576 tall
    // has exactly maxPixels and passes; at 33 wide it is refused. The limit keeps the buffer below
    // to 128 MiB.
    if (! readHeader(png, info, header) || header.width == 0 || header.height == 0
        || std::size_t { header.width } * header.height > kvx::PngDecoder::maxPixels)
        return {};

    const auto stride = std::size_t { header.width } * 4;
    // Both vectors live in this frame, which an error jump out of readRows does not cross, so they
    // are still destroyed normally.
    std::vector<png_byte> buffer(stride * header.height);
    std::vector<png_bytep> rows(header.height);
    for (std::size_t y = 0; y < rows.size(); ++y)
        rows[y] = buffer.data() + y * stride;
    if (! readRows(png, info, rows.data()))
        return {};
    return imageFromRows(header, rows);
}
} // namespace

juce::Image kvx::PngDecoder::Decode(const void* data, std::size_t size)
{
    static constexpr std::size_t signatureSize = 8;
    // The size is tested first because the comparison reads eight bytes. It consumes nothing: the
    // source starts at 0 and libpng reads the signature again.
    if (data == nullptr || size < signatureSize || png_sig_cmp(static_cast<png_const_bytep>(data), 0, signatureSize) != 0)
        return {};

    auto* png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpBack, ignoreWarning);
    if (png == nullptr)
        return {};
    auto* info = png_create_info_struct(png);
    Source source { static_cast<const std::uint8_t*>(data), size };
    auto image = info != nullptr ? decode(png, info, source) : juce::Image();
    png_destroy_read_struct(&png, info != nullptr ? &info : nullptr, nullptr);
    return image;
}
