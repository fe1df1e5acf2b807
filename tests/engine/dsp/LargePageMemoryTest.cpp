/*
 * Checks the block allocator through its public calls: alignment, separate contents, reuse of
 * released blocks, very large requests, the large-page advice on the mapping, and use as a
 * container's allocator. Each block goes back with the size it was requested with. Tests of pool
 * behaviour skip themselves where blocks are not pooled.
 */
#include "engine/dsp/LargePageMemory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
bool aligned (const void* p)
{
    return reinterpret_cast<std::uintptr_t> (p) % LargePageMemory::alignment == 0;
}

// The "VmFlags" line of the mapping that holds the address, from the system's own account.
std::string mappingFlags (const void* address)
{
    const auto a = reinterpret_cast<std::uintptr_t> (address);
    std::ifstream maps ("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline (maps, line);)
    {
        std::uintptr_t from = 0, to = 0;
        char dash = 0;
        std::istringstream range (line);
        // A mapping starts with a line of the form from-to in hex, the end exclusive. Attribute
        // lines start with words; the dash check also rejects those whose first letters happen to
        // read as hex digits. The flag then holds until the next mapping's line.
        if (range >> std::hex >> from >> dash >> to && dash == '-')
            inside = from <= a && a < to;
        else if (inside && line.rfind ("VmFlags:", 0) == 0)
            return line;
    }
    // No mapping matched or the file could not be read; the caller's search for a flag then fails
    // and so does its test.
    return {};
}
} // namespace

TEST (LargePageMemory, BlocksAreAlignedAndKeepTheirOwnContents)
{
    const std::vector<std::size_t> sizes { 1, 63, 64, 1000, 100000, std::size_t { 3 } << 20 };
    std::vector<unsigned char*> blocks;
    for (auto size : sizes)
    {
        auto* block = static_cast<unsigned char*> (LargePageMemory::allocate (size));
        ASSERT_NE (block, nullptr);
        EXPECT_TRUE (aligned (block)) << size;
        blocks.push_back (block);
    }
    // All blocks are filled, with 1 to 6, before any is compared, so an overlap would show as a
    // later block's value inside an earlier one.
    for (size_t i = 0; i < sizes.size(); ++i)
        std::memset (blocks[i], (int) i + 1, sizes[i]);
    for (size_t i = 0; i < sizes.size(); ++i)
    {
        const std::vector<unsigned char> expected (sizes[i], (unsigned char) (i + 1));
        EXPECT_EQ (std::memcmp (blocks[i], expected.data(), sizes[i]), 0) << "block of " << sizes[i] << " bytes";
    }
    for (size_t i = 0; i < sizes.size(); ++i)
        LargePageMemory::release (blocks[i], sizes[i]);
}

TEST (LargePageMemory, AReleasedBlockServesTheNextRequestOfItsSize)
{
    if (! LargePageMemory::isPooled())
        GTEST_SKIP() << "blocks come from the ordinary heap here";
    void* first = LargePageMemory::allocate (5000);
    LargePageMemory::release (first, 5000);

    // The released block of 5000 bytes must not go to a request of another size; this one stays
    // held while 5000 is asked for again.
    void* other = LargePageMemory::allocate (7000);
    EXPECT_NE (other, first);
    void* again = LargePageMemory::allocate (5000);
    EXPECT_EQ (again, first);

    LargePageMemory::release (other, 7000);
    LargePageMemory::release (again, 5000);
}

TEST (LargePageMemory, RequestsLargerThanARegionAreServed)
{
    constexpr std::size_t huge = std::size_t { 40 } << 20;
    auto* block = static_cast<unsigned char*> (LargePageMemory::allocate (huge));
    ASSERT_NE (block, nullptr);
    // Writing the first and last byte touches both ends of the 40 MiB. The sum 1 + 2 = 3 below
    // shows that the write to the next block changed neither.
    block[0] = 1;
    block[huge - 1] = 2;
    auto* after = static_cast<unsigned char*> (LargePageMemory::allocate (1 << 20));
    ASSERT_NE (after, nullptr);
    after[0] = 3;
    EXPECT_TRUE (after + (1 << 20) <= block || after >= block + huge);
    EXPECT_EQ (block[0] + block[huge - 1], 3);

    LargePageMemory::release (after, 1 << 20);
    LargePageMemory::release (block, huge);
}

TEST (LargePageMemory, PooledBlocksAreAdvisedForLargePages)
{
    if (! LargePageMemory::isPooled() || ! std::ifstream ("/sys/kernel/mm/transparent_hugepage/enabled"))
        GTEST_SKIP() << "no large pages on offer here";
    void* block = LargePageMemory::allocate (4096);
    const auto flags = mappingFlags (block);
    // The kernel lists hg among a mapping's flags once large pages were advised for it.
    EXPECT_NE (flags.find (" hg"), std::string::npos) << flags;
    LargePageMemory::release (block, 4096);
}

TEST (LargePageMemory, TheAllocatorServesAGrowingContainer)
{
    std::vector<int, LargePageAllocator<int>> values;
    // Growing to a million elements reallocates many times, so blocks of rising size are
    // requested, copied into and released. The check below then samples every 9973rd value.
    for (int i = 0; i < 1'000'000; ++i)
        values.push_back (i * 7);
    ASSERT_EQ (values.size(), 1'000'000u);
    EXPECT_TRUE (aligned (values.data()));
    for (int i = 0; i < 1'000'000; i += 9973)
        EXPECT_EQ (values[(size_t) i], i * 7);
}
