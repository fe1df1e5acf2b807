#include "resources/CPTFile.h"
#include "tests/resources/ArchiveFixture.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
using Form = kvx::CPTWriter::Form;
constexpr int casesPerForm = 2000;

// One damage at a random place of the reader's view: mostly the header and the index, where a
// wrong byte changes what the reader trusts.
void mutate(ArchiveBytes& bytes, std::mt19937& random)
{
    const auto pick = [&random](size_t below) { return std::uniform_int_distribution<size_t>(0, below - 1)(random); };
    const auto indexEnd = std::min(bytes.size(), size_t { 2 * 4096 });
    switch (pick(4))
    {
        case 0:
            bytes.at(pick(indexEnd))[0] ^= static_cast<std::uint8_t>(1u << pick(8));
            break;
        case 1:
        {
            static constexpr std::uint32_t extremes[] { 0, 1, 4095, 4096, 0x7FFFFFFFu, 0xFFFFFFFFu, 0xFFFFF000u };
            const auto value = pick(2) == 0 ? extremes[pick(std::size(extremes))] : static_cast<std::uint32_t>(random());
            bytes.put32(4096 + pick(indexEnd - 4096 - 4), value);
            break;
        }
        case 2:
            bytes.at(pick(bytes.size()))[0] = static_cast<std::uint8_t>(random());
            break;
        default:
            bytes.truncate(pick(bytes.size()));
            break;
    }
}

struct Outcome
{
    int opened = 0;
    int refused = 0;
};

// Everything a caller can do with an archive that opened stays within the entries and the file.
void readEverything(kvx::CPTFile& archive, const juce::File& file)
{
    const auto fileSize = static_cast<std::uint64_t>(file.getSize());
    const auto& entries = archive.GetEntries();
    ASSERT_LE(entries.size(), fileSize / kvx::Format::recordSizeWithoutName) << "memory bounded by the file";
    std::vector<char> buffer;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        const auto entry = entries[i];
        ASSERT_LE(entry.dataOffset + entry.size, fileSize);
        juce::StringArray children;
        archive.GetPathChildren(entry.path, children);
        archive.IsPathFolder(entry.path);

        // A damaged index may repeat a path; lookups serve the first entry that has it.
        const auto first = std::find_if(entries.begin(), entries.end(), [&](const auto& e) { return e.path == entry.path; });
        auto input = archive.CreateInputStreamForPath(entry.path);
        ASSERT_NE(input, nullptr);
        buffer.assign(first->size + 64, 0);
        ASSERT_EQ(input->Read(buffer.data(), static_cast<std::uint32_t>(buffer.size())), first->size);
        ASSERT_TRUE(input->Eof());
        input->Seek(-3, kvx::Input::END);
        input->ReadLine(buffer.data(), 8);
        if (i == 0)
            archive.GetJuceFileForPath(entry.path);
    }
}

Outcome runMutations(Form form, const ScratchFolder& scratch)
{
    const ArchiveBytes base(writeArchive(scratch.file("base.cpt4"),
                                   { { "Keyboard/Blackkey-up.png", patternBytes(5000, 1) },
                                     { "Keyboard/Small/a.png", patternBytes(10, 2) },
                                     { "line.txt", textBytes("ab\ncd") },
                                     { "Big.bin", patternBytes(9000, 3) } },
                                   form));
    const auto file = scratch.file("mutated.cpt4");
    const auto cache = scratch.file("cache");
    Outcome outcome;
    for (int i = 0; i < casesPerForm; ++i)
    {
        std::mt19937 random(static_cast<std::uint32_t>(i * 2 + (form == Form::plain ? 0 : 1)));
        auto bytes = base;
        for (int damage = 0, count = 1 + static_cast<int>(random() % 3); damage < count; ++damage)
            mutate(bytes, random);
        bytes.store(file);
        try
        {
            kvx::CPTFile archive(file.getFullPathName(), cache);
            ++outcome.opened;
            readEverything(archive, file);
        }
        catch (const kvx::Exception&)
        {
            ++outcome.refused;
        }
        if (::testing::Test::HasFatalFailure())
        {
            ADD_FAILURE() << "case " << i;
            break;
        }
    }
    return outcome;
}

// Thousands of damaged archives, each opened and read: every one either reads within its entries
// and the file or throws the reader's exception. Extracted files never land outside the cache.
TEST(MutatedArchives, OpenAndReadWithinBoundsOrThrow)
{
    for (const auto form : { Form::plain, Form::enciphered })
    {
        ScratchFolder scratch;
        const auto outcome = runMutations(form, scratch);
        EXPECT_EQ(outcome.opened + outcome.refused, casesPerForm);
        EXPECT_GT(outcome.opened, casesPerForm / 10) << "damage the reader cannot see still reads safely";
        EXPECT_GT(outcome.refused, casesPerForm / 10);
        for (const auto& written : scratch.allFiles())
            EXPECT_TRUE(written.isAChildOf(scratch.file("cache")) || written.getParentDirectory() == scratch.path())
                << written.getFullPathName();
    }
}
} // namespace
