/*
 * Walks a block of serialised tree data without building anything and tells whether it is exactly
 * one complete tree. The Reader moves a single cursor forward through names, counts, values and
 * child trees, and gives up at the first item that does not fit the bytes left. Trees and arrays
 * recurse with a shared depth limit, so deeply nested data cannot exhaust the stack.
 */
#include "patches/KV_TreeDataCheck.h"

#include "patches/Utf8Check.h"

#include <cstdint>
#include <cstring>

namespace
{
// Type markers of the framework's variant serialisation.
enum Marker : uint8_t
{
    // These numbers are part of the stored format and must stay equal to the framework's.
    intMarker = 1,
    boolTrueMarker = 2,
    boolFalseMarker = 3,
    doubleMarker = 4,
    stringMarker = 5,
    int64Marker = 6,
    arrayMarker = 7,
    binaryMarker = 8,
    undefinedMarker = 9
};

class Reader
{
public:
    Reader (const uint8_t* start, size_t size) : data (start), remaining (size) {}

    bool isAtEnd() const { return remaining == 0; }

    // Expects a type name, a property count, name and value pairs, a child count and then the
    // children, each in this same form. The root has depth 0.
    bool tree (int depth)
    {
        if (depth > KV_TreeDataCheck::maxDepth || ! nonEmptyString())
            return false;

        int numProperties = 0;

        if (! count (numProperties))
            return false;

        for (int i = 0; i < numProperties; ++i)
            if (! nonEmptyString() || ! value (depth))
                return false;

        int numChildren = 0;

        if (! count (numChildren))
            return false;

        for (int i = 0; i < numChildren; ++i)
            if (! tree (depth + 1))
                return false;

        return true;
    }

private:
    // The cursor advances only here, after the bounds check, so remaining cannot wrap below zero.
    bool skip (size_t n)
    {
        if (n > remaining)
            return false;

        data += n;
        remaining -= n;
        return true;
    }

    bool byte (uint8_t& b)
    {
        if (remaining == 0)
            return false;

        b = *data;
        return skip (1);
    }

    // A name is a run of valid UTF-8 ended by a zero byte inside the block.
    bool nonEmptyString()
    {
        // The search stops at the block's end, so an unterminated name is refused; a zero byte
        // right at the start means an empty name, refused as well.
        auto* end = static_cast<const uint8_t*> (std::memchr (data, 0, remaining));
        return end != nullptr && end != data && Utf8Check::isValid (data, (size_t) (end - data))
            && skip ((size_t) (end - data) + 1);
    }

    // A string value: nothing, or valid UTF-8 and the zero byte the writer ends it with.
    bool stringValue (size_t payload)
    {
        if (payload > 0 && (data[payload - 1] != 0 || ! Utf8Check::isValid (data, payload - 1)))
            return false;

        return skip (payload);
    }

    bool compressedInt (int& result)
    {
        uint8_t sizeByte = 0;

        if (! byte (sizeByte))
            return false;

        // The low seven bits give the number of magnitude bytes, lowest first, and the top bit the
        // sign. Bytes 02 2C 01 give 44 + 256 = 300; bytes 81 05 give -5.
        const int numBytes = sizeByte & 0x7f;

        if (numBytes > 4 || (size_t) numBytes > remaining)
            return false;

        uint32_t magnitude = 0;

        for (int i = 0; i < numBytes; ++i)
            magnitude |= (uint32_t) data[i] << (8 * i);

        skip ((size_t) numBytes);
        // Negating as unsigned avoids signed overflow for the largest magnitudes.
        result = (int) ((sizeByte & 0x80) != 0 ? 0u - magnitude : magnitude);
        return true;
    }

    // Every counted item takes at least one byte, so a count the block cannot hold is corrupt.
    bool count (int& n)
    {
        // With 3 bytes left a count of 5 is refused at once, which also bounds the loops that use
        // it.
        return compressedInt (n) && n >= 0 && (size_t) n <= remaining;
    }

    bool value (int depth)
    {
        int numBytes = 0;

        if (! compressedInt (numBytes) || numBytes < 0)
            return false;

        if (numBytes == 0)
            return true; // void

        if ((size_t) numBytes > remaining)
            return false;

        uint8_t marker = 0;
        byte (marker);
        // The stored size includes the marker byte: an int has size 5, one marker and 4 bytes of
        // payload.
        const auto payload = (size_t) numBytes - 1;

        switch (marker)
        {
            case intMarker:       return payload == 4 && skip (payload);
            case int64Marker:
            case doubleMarker:    return payload == 8 && skip (payload);
            case boolTrueMarker:
            case boolFalseMarker:
            case undefinedMarker: return payload == 0;
            case stringMarker:    return stringValue (payload);
            case binaryMarker:    return skip (payload);
            case arrayMarker:     return array (payload, depth);
            default:              return false;
        }
    }

    bool array (size_t payload, int depth)
    {
        if (depth + 1 > KV_TreeDataCheck::maxDepth)
            return false;

        // Cannot wrap, because value has already checked the whole size against the block. With 20
        // bytes left and a payload of 6, the array must end with exactly 14 left.
        const auto remainingAfter = remaining - payload;
        int numItems = 0;

        if (! count (numItems))
            return false;

        // An item that reads past the array's own end is refused even if the block still has bytes
        // for it.
        for (int i = 0; i < numItems; ++i)
            if (! value (depth + 1) || remaining < remainingAfter)
                return false;

        return remaining == remainingAfter;
    }

    const uint8_t* data;
    size_t remaining;
};
} // namespace

bool KV_TreeDataCheck::isWellFormed (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return false;

    Reader reader (static_cast<const uint8_t*> (data), numBytes);
    // Bytes after the root tree make the block malformed.
    return reader.tree (0) && reader.isAtEnd();
}
