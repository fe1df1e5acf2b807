/*
 * Turns the bytes an inflating buffer yields into a ValueTree by walking them twice with the same
 * recursive code. The first walk keeps nothing and stops at broken structure or an exceeded limit;
 * the second starts again at offset 0 and builds the tree. The methods of a walk share one
 * position, which moves only over bytes already made available. A false return travels straight up
 * through the recursion while the reason stays in the outcome. Content that is whole but unusable
 * does not end the walk: it is counted and stepped over.
 */
#include "patches/KV_TreeReader.h"

#include "patches/Utf8Check.h"

#include <cstring>

namespace
{
// Type markers of the framework's variant serialisation.
enum Marker : uint8_t
{
    // These values are compared with bytes in stored data, so renumbering them would make existing
    // files unreadable.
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

using Outcome = KV_TreeReader::Outcome;

// One walk over the bytes. Checking only validates the structure and the limits;
// building also makes the tree, testing each name and text as it goes.
class Walk
{
public:
    Walk (KV_InflatingBuffer& source, const KV_TreeReader::Limits& limitsToKeep, bool build)
        : stream (source), limits (limitsToKeep), building (build) {}

    bool root (juce::ValueTree& tree)
    {
        if (! node (0, building, tree))
            return false;

        if (building && ! tree.isValid())
            return fail (Outcome::damaged); // nothing readable is left without the root

        // Bytes left over after the root count as damage, so one tree has to fill the stream
        // exactly.
        return stream.endsAt (pos) || fail (Outcome::damaged);
    }

    Outcome outcome = Outcome::read;
    int numLeftOut = 0;

private:
    // Keeps the first reason only, and returns false so that a caller can fail and return in one
    // expression.
    bool fail (Outcome why)
    {
        if (outcome == Outcome::read)
            outcome = why;

        return false;
    }

    // Makes numBytes bytes from pos available.
    bool need (size_t numBytes)
    {
        // Subtracting avoids the overflow that pos + numBytes could have. pos never passes
        // maxBytes, because it moves only over bytes that met this test. With maxBytes 100 and pos
        // 98, 2 more bytes pass and 3 are too large.
        if (numBytes > limits.maxBytes - pos)
            return fail (Outcome::tooLarge);

        return stream.ensure (pos + numBytes) || fail (Outcome::damaged);
    }

    // Positions are kept as offsets and made into a pointer at each use, so no pointer is held
    // across a call that may inflate more.
    const uint8_t* at (size_t offset) const { return stream.data() + offset; }

    bool byte (uint8_t& b)
    {
        if (! need (1))
            return false;

        b = *at (pos++);
        return true;
    }

    // A run of bytes ended by a zero byte; start and length exclude the zero.
    bool zeroEnded (size_t& start, size_t& length)
    {
        start = pos;

        // Each round asks for one byte beyond those already searched and then searches only the
        // new part. With pos 10 and 50 bytes held without a zero, the next round needs 41 bytes
        // from pos, which brings in offset 50, and searches from there.
        for (size_t searched = pos;; searched = stream.size())
        {
            if (! need (searched - pos + 1))
                return false;

            // The buffer may hold more than the limit allows, and a zero beyond maxBytes must not
            // count. searched is below both values once need has succeeded, so the subtraction
            // below cannot wrap.
            const auto available = std::min (stream.size(), limits.maxBytes);

            if (const auto* zero = std::memchr (at (searched), 0, available - searched))
            {
                length = (size_t) (static_cast<const uint8_t*> (zero) - at (start));
                pos = start + length + 1;
                return true;
            }
        }
    }

    // Length 0 is refused because a node type or property name needs a character; value accepts an
    // empty string before it asks here.
    bool isText (size_t start, size_t length) const
    {
        return length > 0 && Utf8Check::isValid (at (start), length);
    }

    // Callers pass only ranges that isText has accepted.
    juce::String text (size_t start, size_t length) const
    {
        return juce::String::fromUTF8 (reinterpret_cast<const char*> (at (start)), (int) length);
    }

    // The low seven bits of the first byte say how many magnitude bytes follow, lowest first, and
    // its top bit is the sign. 0x02 0x2c 0x01 gives 0x2c + 256 = 300, the same with 0x82 in front
    // gives -300, and a single 0x00 gives 0.
    bool compressedInt (int& result)
    {
        uint8_t sizeByte = 0;

        if (! byte (sizeByte))
            return false;

        const int numBytes = sizeByte & 0x7f;

        if (numBytes > 4)
            return fail (Outcome::damaged);

        if (! need ((size_t) numBytes))
            return false;

        uint32_t magnitude = 0;

        for (int i = 0; i < numBytes; ++i)
            magnitude |= (uint32_t) *at (pos++) << (8 * i);

        // Negating as unsigned keeps the largest magnitudes free of signed overflow. A four-byte
        // magnitude of 0x80000000 comes out negative even without the sign bit, and callers reject
        // that as damage.
        result = (int) ((sizeByte & 0x80) != 0 ? 0u - magnitude : magnitude);
        return true;
    }

    // A huge count needs no test of its own: nothing is reserved for it, and each node, property
    // or item takes at least one byte, so the loop soon meets the end of the data or a limit.
    bool count (int& n)
    {
        return compressedInt (n) && (n >= 0 || fail (Outcome::damaged));
    }

    // keep: this node goes into the tree (its parent was kept and the walk builds).
    bool node (int depth, bool keep, juce::ValueTree& result)
    {
        // Tested before anything is read, which bounds the call stack as well as the tree.
        if (depth > limits.maxDepth)
            return fail (Outcome::tooDeep);

        if (++numNodes > limits.maxNodes)
            return fail (Outcome::tooManyNodes);

        size_t typeStart = 0, typeLength = 0;

        if (! zeroEnded (typeStart, typeLength))
            return false;

        if (keep)
        {
            if (isText (typeStart, typeLength))
                result = juce::ValueTree (text (typeStart, typeLength));
            else
                ++numLeftOut;
        }

        // Leaving out a node leaves out all below it. Those bytes are still walked to find where
        // the node ends, but numLeftOut rises by 1 only, however much hung there.
        keep = keep && result.isValid();
        int numProperties = 0;

        if (! count (numProperties))
            return false;

        for (int i = 0; i < numProperties; ++i)
            if (! property (depth, keep, result))
                return false;

        int numChildren = 0;

        if (! count (numChildren))
            return false;

        for (int i = 0; i < numChildren; ++i)
        {
            juce::ValueTree child;

            if (! node (depth + 1, keep, child))
                return false;

            // The child is invalid while only checking and when its type was unreadable; its
            // siblings are still taken.
            if (child.isValid())
                result.appendChild (child, nullptr);
        }

        return true;
    }

    bool property (int depth, bool keep, juce::ValueTree& tree)
    {
        size_t nameStart = 0, nameLength = 0;

        if (! zeroEnded (nameStart, nameLength))
            return false;

        juce::var result;
        bool readable = true;

        // The value is walked before the name is judged, so pos ends up behind the property
        // whether or not it is kept.
        if (! value (depth, keep, result, readable))
            return false;

        if (keep)
        {
            if (readable && isText (nameStart, nameLength))
                tree.setProperty (text (nameStart, nameLength), result, nullptr);
            else
                ++numLeftOut;
        }

        return true;
    }

    // readable turns false when the value is whole but cannot be taken (wrong size for
    // its type, text that is not UTF-8, an unknown type).
    bool value (int depth, bool keep, juce::var& result, bool& readable)
    {
        int numBytes = 0;

        if (! compressedInt (numBytes))
            return false;

        if (numBytes < 0)
            return fail (Outcome::damaged);

        // The size includes the marker byte, so 0 leaves no room for a type. The property is still
        // set, with a void value.
        if (numBytes == 0)
            return true; // void

        if (! need ((size_t) numBytes))
            return false;

        const auto marker = *at (pos);
        const auto start = pos + 1;
        const auto payload = (size_t) numBytes - 1;
        const auto end = start + payload;

        // Arrays are walked even when not kept, since the counts and sizes inside them are
        // structure too. Other values are stepped over by their size.
        if (marker == arrayMarker)
        {
            pos = start;
            return array (depth, keep, end, result, readable);
        }

        // Moving on before looking at the type means that a wrong payload size or an unknown
        // marker costs this value alone, not the rest of the tree.
        pos = end;

        if (! keep)
            return true;

        switch (marker)
        {
            case intMarker:
                readable = payload == 4;
                if (readable)
                    result = (int) juce::ByteOrder::littleEndianInt (at (start));
                break;
            case int64Marker:
                readable = payload == 8;
                if (readable)
                    result = (juce::int64) juce::ByteOrder::littleEndianInt64 (at (start));
                break;
            case doubleMarker:
                readable = payload == 8;
                if (readable)
                {
                    const auto bits = juce::ByteOrder::littleEndianInt64 (at (start));
                    double d = 0;
                    std::memcpy (&d, &bits, sizeof (d));
                    result = d;
                }
                break;
            case boolTrueMarker:
            case boolFalseMarker:
                readable = payload == 0;
                result = marker == boolTrueMarker;
                break;
            case undefinedMarker:
                readable = payload == 0;
                break;
            case stringMarker:
                // Empty, or UTF-8 and the zero byte the writer ends it with.
                readable = payload == 0 || (*at (end - 1) == 0 && (payload == 1 || isText (start, payload - 1)));
                if (readable && payload > 1)
                    result = text (start, payload - 1);
                else if (readable)
                    result = juce::String();
                break;
            case binaryMarker:
                result = juce::MemoryBlock (at (start), payload);
                break;
            default:
                readable = false;
                break;
        }

        return true;
    }

    bool array (int depth, bool keep, size_t end, juce::var& result, bool& readable)
    {
        // Arrays and child nodes share one depth scale: with maxDepth 32, a node at depth 32 may
        // have plain properties but no array.
        if (depth + 1 > limits.maxDepth)
            return fail (Outcome::tooDeep);

        int numItems = 0;

        if (! count (numItems))
            return false;

        juce::Array<juce::var> items;

        for (int i = 0; i < numItems; ++i)
        {
            juce::var item;
            bool itemReadable = true;

            // need knows only the stream, so an item can run past the array's own end. That is
            // caught here before the next item, or below after the last.
            if (pos > end)
                return fail (Outcome::damaged);

            if (! value (depth + 1, keep, item, itemReadable))
                return false;

            // One unreadable item spoils the whole array, so its property is left out rather than
            // stored with a gap.
            readable = readable && itemReadable;

            if (keep)
                items.add (std::move (item));
        }

        if (pos != end)
            return fail (Outcome::damaged);

        if (keep)
            result = std::move (items);

        return true;
    }

    KV_InflatingBuffer& stream;
    const KV_TreeReader::Limits& limits;
    const bool building;
    size_t pos = 0;
    int numNodes = 0;
};
} // namespace

KV_TreeReader::Result KV_TreeReader::read (KV_InflatingBuffer& stream, const Limits& limits)
{
    Result result;
    juce::ValueTree unused;
    Walk check (stream, limits, false);

    if (! check.root (unused))
    {
        result.outcome = check.outcome;
        result.bytesInflated = stream.size();
        return result;
    }

    // This walk can still fail where the first passed, because a root type that is empty or not
    // UTF-8 is judged only while building.
    Walk build (stream, limits, true);
    const bool built = build.root (result.tree);
    result.outcome = built ? Outcome::read : build.outcome;
    result.numLeftOut = build.numLeftOut;
    result.bytesInflated = stream.size();

    if (! built)
        result.tree = {};

    return result;
}

const char* KV_TreeReader::describe (Outcome outcome)
{
    switch (outcome)
    {
        case Outcome::read:         return "read";
        case Outcome::damaged:      return "damaged";
        case Outcome::tooLarge:     return "unpacks to too many bytes";
        case Outcome::tooManyNodes: return "holds too many nodes";
        case Outcome::tooDeep:      return "nests too deep";
    }

    // Reached only by a value outside the enumeration; without a default case, compilers can warn
    // when an outcome is added above.
    return "damaged";
}
