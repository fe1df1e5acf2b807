/*
 * Tests the compressed tree files: a tree comes back as it was written, damaged or oversized data
 * is refused, and a failed or concurrent write leaves a whole file behind. Damage is put in at two
 * levels. Bytes changed or cut after compression test the handling of the zlib stream, while tree
 * data that is damaged first and then compressed arrives through an intact stream and tests the
 * tree reader. Tests of failing and concurrent writes also count the files in the scratch folder,
 * so that a leftover temporary file is noticed.
 */
#include "patches/KV_GzipHandler.h"
#include "patches/KV_SafeFileWriter.h"
#include "tests/patches/DamagedInputs.h"
#include "tests/patches/ScratchFolder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <thread>

namespace
{
// The root carries one property of each kind to be kept, and each child has one inner node. The
// tree therefore has 1 + 2 * numChildren nodes and reaches two levels below the root.
juce::ValueTree sampleTree (int numChildren)
{
    // The length is given because the data has a zero byte in the middle, where a plain string
    // would end.
    juce::MemoryBlock binary ("\x01\x00\x02", 3);
    juce::ValueTree tree ("MD_LIB", { { "text", "Caf\xc3\xa9" },
                                      { "int", 42 },
                                      { "int64", (juce::int64) 1 << 40 },
                                      { "double", 0.3 },
                                      { "flag", true },
                                      { "binary", binary } });
    tree.setProperty ("list", juce::Array<juce::var> { 1, "two", juce::Array<juce::var> { 3.0 } }, nullptr);

    for (int i = 0; i < numChildren; ++i)
    {
        juce::ValueTree child ("Patch", { { "name", "Patch " + juce::String (i) }, { "path", "/p/" + juce::String (i) } });
        child.appendChild (juce::ValueTree ("inner", { { "v", i } }), nullptr);
        tree.appendChild (child, nullptr);
    }

    return tree;
}

juce::MemoryBlock zlibCompress (const void* data, size_t size)
{
    juce::MemoryOutputStream out;
    {
        // The compressor writes the end of the stream when it is destroyed, so it has to go out of
        // scope before the block is taken from out.
        juce::GZIPCompressorOutputStream zip (out, 1);
        zip.write (data, size);
    }
    return out.getMemoryBlock();
}

// Gives the tree's bytes before compression, which the tests need for the checksum, for the size
// limit and as raw material to damage.
juce::MemoryBlock serialise (const juce::ValueTree& tree)
{
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

void writeBytes (const juce::File& file, const juce::MemoryBlock& bytes)
{
    file.deleteFile();
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
}

// Passes the first bytes on to the real stream, then fails, as a write cut short does.
class FailingStream : public juce::OutputStream
{
public:
    // Only a reference to the target is kept, so the target has to outlive this stream.
    FailingStream (juce::OutputStream& target, size_t bytesBeforeFailure)
        : destination (target), budget (bytesBeforeFailure) {}

    // Passes on what the budget still allows and returns false as soon as something is held back.
    // With a budget of 10, a write of 8 succeeds and leaves 2, a following write of 5 passes 2
    // bytes and fails, and later ones pass nothing.
    bool write (const void* data, size_t numBytes) override
    {
        const auto passed = std::min (numBytes, budget);
        destination.write (data, passed);
        budget -= passed;
        position += (juce::int64) passed;
        return passed == numBytes;
    }

    void flush() override { destination.flush(); }
    // Seeking is refused, so the position only grows and equals the number of bytes passed on.
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return position; }

private:
    juce::OutputStream& destination;
    size_t budget;
    juce::int64 position = 0;
};
} // namespace

TEST (GzipHandler, TreeRoundTripsWithTypesOrderAndChildren)
{
    ScratchFolder scratch;
    const auto tree = sampleTree (50);

    // The test does not create the folder sub itself; the write has to cope with that.
    ASSERT_TRUE (KV_GzipHandler::writeValueTreeToFile (tree, scratch.file ("sub/lib.xml")));
    const auto read = KV_GzipHandler::getValueTreeFromFile (scratch.file ("sub/lib.xml"));

    ASSERT_TRUE (read.isValid());
    EXPECT_TRUE (read.isEquivalentTo (tree));
    // isEquivalentTo() compares values by loose rules, under which a number of another type can
    // still match, so the types are checked one by one.
    EXPECT_TRUE (read["int64"].isInt64());
    EXPECT_TRUE (read["double"].isDouble());
    EXPECT_TRUE (read["flag"].isBool());
    EXPECT_TRUE (read["binary"].isBinaryData());
}

TEST (GzipHandler, FileIsOneZlibStreamWithHeaderAndAdlerTrailer)
{
    ScratchFolder scratch;
    const auto tree = sampleTree (10);
    ASSERT_TRUE (KV_GzipHandler::writeValueTreeToFile (tree, scratch.file ("lib.xml")));

    juce::MemoryBlock bytes;
    scratch.file ("lib.xml").loadFileAsData (bytes);
    // Two header bytes and four trailer bytes are read at fixed places below.
    ASSERT_GT (bytes.getSize(), 6u);
    EXPECT_EQ ((unsigned char) bytes[0], 0x78);
    EXPECT_EQ ((unsigned char) bytes[1], 0x9c);

    const auto raw = serialise (tree);
    // Called with a null buffer, adler32() returns the checksum's start value. The sum runs over
    // the uncompressed bytes, and zlib stores it at the end of the stream with the high byte
    // first.
    const auto adler = adler32 (adler32 (0, nullptr, 0), static_cast<const Bytef*> (raw.getData()), (uInt) raw.getSize());
    const auto* end = static_cast<const unsigned char*> (bytes.getData()) + bytes.getSize() - 4;
    EXPECT_EQ (((juce::uint32) end[0] << 24) | ((juce::uint32) end[1] << 16) | ((juce::uint32) end[2] << 8) | end[3],
               (juce::uint32) adler);
}

TEST (GzipHandler, SmallerTreeOverLargerLeavesNoOldBytes)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("lib.xml");
    ASSERT_TRUE (KV_GzipHandler::writeValueTreeToFile (sampleTree (2000), file));
    const auto largeSize = file.getSize();

    const auto small = sampleTree (1);
    ASSERT_TRUE (KV_GzipHandler::writeValueTreeToFile (small, file));

    juce::MemoryOutputStream expected;
    // Writing to memory gives the exact size the file should have. Bytes left over from the tree
    // of 2000 patches would make the file longer.
    KV_GzipHandler::writeValueTreeToStream (small, expected);
    EXPECT_LT (file.getSize(), largeSize);
    EXPECT_EQ (file.getSize(), (juce::int64) expected.getDataSize());
    EXPECT_TRUE (KV_GzipHandler::getValueTreeFromFile (file).isEquivalentTo (small));
}

// Covers a path with nothing there, a folder, a File without a path and text that was never
// compressed.
TEST (GzipHandler, MissingFolderAndPlainXmlReadAsInvalid)
{
    ScratchFolder scratch;
    scratch.file ("plain.xml").replaceWithText ("<?xml version=\"1.0\"?>\n<MD_LIB/>\n");

    EXPECT_FALSE (KV_GzipHandler::getValueTreeFromFile (scratch.file ("missing")).isValid());
    EXPECT_FALSE (KV_GzipHandler::getValueTreeFromFile (scratch.path()).isValid());
    EXPECT_FALSE (KV_GzipHandler::getValueTreeFromFile (juce::File()).isValid());
    EXPECT_FALSE (KV_GzipHandler::getValueTreeFromFile (scratch.file ("plain.xml")).isValid());
}

TEST (GzipHandler, EveryTruncationOfAValidFileIsRejected)
{
    ScratchFolder scratch;
    juce::MemoryOutputStream whole;
    ASSERT_TRUE (KV_GzipHandler::writeValueTreeToStream (sampleTree (20), whole));
    const auto bytes = whole.getMemoryBlock();

    // Samples about a hundred places to cut: for 1000 bytes the step is 10, and the cuts fall at
    // 1, 11, 21 and so on up to 991. The loop starts at 1 because replacing a file with no data
    // deletes it.
    for (size_t cut = 1; cut < bytes.getSize(); cut += std::max<size_t> (1, bytes.getSize() / 97))
    {
        writeBytes (scratch.file ("cut"), juce::MemoryBlock (bytes.getData(), cut));
        EXPECT_FALSE (KV_GzipHandler::getValueTreeFromFile (scratch.file ("cut")).isValid()) << "cut at " << cut;
    }

    // Trailing bytes after a complete stream are damage too.
    auto extended = bytes;
    extended.append ("xyz", 3);
    writeBytes (scratch.file ("long"), extended);
    EXPECT_FALSE (KV_GzipHandler::getValueTreeFromFile (scratch.file ("long")).isValid());
}

TEST (GzipHandler, RandomBytesAreRejected)
{
    ScratchFolder scratch;
    juce::Random random (1234);

    for (int trial = 0; trial < 200; ++trial)
    {
        // The end of the range is exclusive, so the size lies between 1 and 4095 and is never
        // zero.
        juce::MemoryBlock bytes ((size_t) random.nextInt ({ 1, 4096 }));
        random.fillBitsRandomly (bytes.getData(), bytes.getSize());

        if (trial % 2 == 0 && bytes.getSize() > 2)
        {
            // A valid zlib header, so that the damage is found inside the stream.
            bytes[0] = (char) 0x78;
            bytes[1] = (char) 0x9c;
        }

        writeBytes (scratch.file ("random"), bytes);
        EXPECT_FALSE (KV_GzipHandler::getValueTreeFromFile (scratch.file ("random")).isValid()) << trial;
    }
}

// The inputs here are damaged before they are compressed, so zlib finds nothing wrong with them
// and it is up to the tree reader to refuse them.
TEST (GzipHandler, IntactStreamOfDamagedTreeDataIsRejected)
{
    ScratchFolder scratch;
    juce::Random random (99);
    const auto valid = serialise (sampleTree (5));

    // A count of two billion children, which the framework's reader would reserve memory for.
    const unsigned char hugeCount[] = { 'M', 'D', '_', 'L', 'I', 'B', 0, 0, 4, 0xff, 0xff, 0xff, 0x7f, 'P', 0, 0, 0 };
    // The count is written as its length, 4, and then low byte first, which makes 0x7fffffff,
    // while the data goes on to hold a single child.
    writeBytes (scratch.file ("count"), zlibCompress (hugeCount, sizeof (hugeCount)));
    EXPECT_FALSE (KV_GzipHandler::getValueTreeFromFile (scratch.file ("count")).isValid());

    // Nesting deeper than any file of this program.
    juce::MemoryOutputStream deep;

    // Each round adds five bytes: the name with its zero, no properties and a count of one child.
    // That makes half a megabyte, and the child promised by the innermost node never comes.
    for (int i = 0; i < 100000; ++i)
    {
        deep.writeString ("n");
        deep.writeCompressedInt (0);
        deep.writeCompressedInt (1);
    }

    writeBytes (scratch.file ("deep"), zlibCompress (deep.getData(), deep.getDataSize()));
    EXPECT_FALSE (KV_GzipHandler::getValueTreeFromFile (scratch.file ("deep")).isValid());

    for (int trial = 0; trial < 100; ++trial)
    {
        auto damaged = valid;
        // The new byte can equal the old one, and the cut on the next line can keep the full
        // length, so a block may still be valid. That is why the loop expects no particular
        // result.
        damaged[(size_t) random.nextInt ((int) damaged.getSize())] = (char) random.nextInt (256);
        damaged.setSize ((size_t) random.nextInt ({ 1, (int) damaged.getSize() + 1 }));
        writeBytes (scratch.file ("damaged"), zlibCompress (damaged.getData(), damaged.getSize()));

        // Whatever a damaged block reads as, reading it must not crash or run away.
        KV_GzipHandler::getValueTreeFromFile (scratch.file ("damaged"));
    }
}

TEST (GzipHandler, ReadingStopsAtEachLimitTheFilePasses)
{
    using Outcome = KV_TreeReader::Outcome;
    ScratchFolder scratch;
    const auto tree = sampleTree (3000); // 6001 nodes, two levels below the root
    ASSERT_TRUE (KV_GzipHandler::writeValueTreeToFile (tree, scratch.file ("lib")));
    const auto rawSize = serialise (tree).getSize();

    // The limits stand in the order bytes, nodes, levels, and a tree that just reaches them is
    // still read. The first case sits exactly on all three: 1 root and 3000 patches with an inner
    // node each make 6001. Each later case lowers a single limit by one, so the outcome has to
    // name that limit.
    const struct
    {
        KV_GzipHandler::Limits limits;
        Outcome outcome;
    } cases[] = {
        { { rawSize, 6001, 2 }, Outcome::read },
        { { rawSize - 1, 6001, 2 }, Outcome::tooLarge },
        { { rawSize, 6000, 2 }, Outcome::tooManyNodes },
        { { rawSize, 6001, 1 }, Outcome::tooDeep },
    };

    for (const auto& c : cases)
    {
        const auto read = KV_GzipHandler::readFile (scratch.file ("lib"), c.limits);
        EXPECT_EQ (read.outcome, c.outcome) << KV_TreeReader::describe (c.outcome);
        // Checks both directions: the whole tree comes back when it was read, and not when a limit
        // was passed.
        EXPECT_EQ (read.tree.isEquivalentTo (tree), c.outcome == Outcome::read) << KV_TreeReader::describe (c.outcome);
    }
}

// 117 KB that unpack to thirty million empty nodes: refused at the node limit, having
// inflated only what the nodes up to it take.
TEST (GzipHandler, ANodeBombIsRefusedWithoutInflatingTheRest)
{
    ScratchFolder scratch;
    // At 4 bytes a node this is 120 MB of tree data once unpacked.
    writeBytes (scratch.file ("bomb"), DamagedInputs::emptyNodesBomb (30'000'000));
    EXPECT_LT (scratch.file ("bomb").getSize(), 128 * 1024);

    const auto read = KV_GzipHandler::readFile (scratch.file ("bomb"));
    EXPECT_EQ (read.outcome, KV_TreeReader::Outcome::tooManyNodes);
    EXPECT_FALSE (read.tree.isValid());
    // Allows 4 bytes for each node up to the default limit, plus 8 MB for data inflated ahead of
    // the reader.
    EXPECT_LT (read.bytesInflated, (size_t) KV_GzipHandler::Limits {}.maxNodes * 4 + 8 * 1024 * 1024);
}

TEST (GzipHandler, HugeFileOfZerosIsRejectedAtTheDefaultCap)
{
    ScratchFolder scratch;
    // One byte more than the cap. The true on the next line makes HeapBlock clear the memory.
    const size_t size = KV_GzipHandler::maxTreeBytes + 1;
    juce::HeapBlock<char> zeros (size, true);
    writeBytes (scratch.file ("bomb"), zlibCompress (zeros.get(), size));

    EXPECT_LT (scratch.file ("bomb").getSize(), 1024 * 1024);
    EXPECT_FALSE (KV_GzipHandler::getValueTreeFromFile (scratch.file ("bomb")).isValid());
}

TEST (GzipHandler, WriteFailingHalfWayLeavesTheOldFileIntact)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("lib.xml");
    const auto oldTree = sampleTree (5);
    ASSERT_TRUE (KV_GzipHandler::writeValueTreeToFile (oldTree, file));

    juce::MemoryOutputStream full;
    // A trial write to memory tells the full size, so that a budget of half of it runs out in the
    // middle of the stream, after real bytes have gone to the new file.
    KV_GzipHandler::writeValueTreeToStream (sampleTree (500), full);

    const bool replaced = KV_SafeFileWriter::replace (file, [&] (juce::OutputStream& out)
    {
        FailingStream failing (out, full.getDataSize() / 2);
        // The stream's failure has to come back through writeValueTreeToStream() and out of the
        // lambda, as this result is how replace() learns that the new content must not take the
        // old file's place.
        return KV_GzipHandler::writeValueTreeToStream (sampleTree (500), failing);
    });

    EXPECT_FALSE (replaced);
    EXPECT_TRUE (KV_GzipHandler::getValueTreeFromFile (file).isEquivalentTo (oldTree));
    EXPECT_EQ (scratch.allFiles().size(), 1) << "the half-written temporary file is removed";
}

// Three reasons to fail: a parent that is a file, a target that is a folder and a tree that is not
// valid. The last check makes sure that the invalid tree leaves no file behind.
TEST (GzipHandler, UnwritableTargetsReportFailure)
{
    ScratchFolder scratch;
    scratch.file ("blocker").replaceWithText ("x");

    EXPECT_FALSE (KV_GzipHandler::writeValueTreeToFile (sampleTree (1), scratch.file ("blocker/lib")));
    EXPECT_FALSE (KV_GzipHandler::writeValueTreeToFile (sampleTree (1), scratch.path()));
    EXPECT_FALSE (KV_GzipHandler::writeValueTreeToFile (juce::ValueTree(), scratch.file ("lib")));
    EXPECT_FALSE (scratch.file ("lib").exists());
}

TEST (GzipHandlerThreads, ConcurrentWritersOfOneFileLeaveOneWholeTree)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("lib.xml");
    std::vector<juce::ValueTree> trees;

    // The trees have 50, 90, 130 and 170 patches, so the results of the four writers can be told
    // apart.
    for (int i = 0; i < 4; ++i)
        trees.push_back (sampleTree (50 + i * 40));

    std::vector<std::thread> writers;
    std::atomic<int> failures { 0 };

    // createCopy() runs on this thread, before the writer starts, and gives the writer nodes of
    // its own. Copying the ValueTree alone would share the nodes between threads, and the
    // framework does not guard them.
    for (auto& tree : trees)
        writers.emplace_back ([&file, &failures, copy = tree.createCopy()]
        {
            // Ten rounds in each of four threads make 40 writes to the same path, and each of them
            // has to succeed.
            for (int round = 0; round < 10; ++round)
                if (! KV_GzipHandler::writeValueTreeToFile (copy, file))
                    ++failures;
        });

    for (auto& w : writers)
        w.join();

    EXPECT_EQ (failures.load(), 0);
    const auto read = KV_GzipHandler::getValueTreeFromFile (file);
    ASSERT_TRUE (read.isValid());
    // Which thread writes last is not fixed, so any of the four trees will do as long as it is
    // complete. A mixture of two would match none of them.
    EXPECT_TRUE (std::any_of (trees.begin(), trees.end(), [&] (auto& t) { return t.isEquivalentTo (read); }));
    EXPECT_EQ (scratch.allFiles().size(), 1);
}
