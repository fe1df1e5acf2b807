/*
 * Gets legacy records out of files and turns them into checked programs and patch trees. A preset
 * is text that holds its record as Base64 in a data element; a bank is binary, a header followed
 * by records of fixed size. Both ways end in a MemoryBlock for readLegacyProgram, and failures
 * meet there: a reader that fails returns an empty block or one of the wrong size, which the size
 * test turns into no program. getPreset then puts parameter data into a fresh patch.
 */
#include "patches/legacy/LegacyStateConverter.h"

#include "patches/PatchIdentifiers.h"
#include "patches/PatchTree.h"

namespace
{
int base64Value(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

juce::String readPresetText(const juce::File& preset)
{
    if (preset.getFullPathName().isEmpty() || ! preset.existsAsFile()
        || preset.getSize() > Morvex_LegacyStateConverter::maxPresetFileSize)
        return {};

    return preset.loadFileAsString();
}

juce::String firstElementText(const juce::String& text, const char* open, const char* close)
{
    // Without the opening tag the result is empty; without the closing tag it is all the rest of
    // the text.
    return text.fromFirstOccurrenceOf(open, false, false).upToFirstOccurrenceOf(close, false, false);
}

juce::MemoryBlock readBytes(const juce::File& file, juce::int64 start, size_t count)
{
    juce::FileInputStream in { file };
    juce::MemoryBlock bytes;

    if (in.openedOk() && in.setPosition(start))
    {
        bytes.setSize(count);
        // Shrinks the block to what was read, so a short or failed read shows in its size.
        bytes.setSize((size_t) std::max(0, in.read(bytes.getData(), (int) count)));
    }

    return bytes;
}

juce::int64 recordStart(int index)
{
    return (juce::int64) Morvex_LegacyStateConverter::bankHeaderSize
           + (juce::int64) index * (juce::int64) vaxo::ProgramSlot::recordSize;
}
} // namespace

juce::MemoryBlock base64_decode(std::string_view text)
{
    juce::MemoryBlock decoded;
    // Room for the whole groups plus a tail: 7 characters reserve 6 bytes for the 5 they decode
    // to.
    decoded.ensureSize(text.size() / 4 * 3 + 3);
    size_t written = 0;
    std::uint32_t group = 0;
    int groupLength = 0;

    for (auto c : text)
    {
        const auto value = base64Value(c);
        // The padding sign ends the decoding, as does any other character outside the alphabet.
        if (value < 0)
            break;

        group = (group << 6) | (std::uint32_t) value;

        if (++groupLength == 4)
        {
            decoded[written++] = (char) (group >> 16);
            decoded[written++] = (char) (group >> 8);
            decoded[written++] = (char) group;
            group = 0;
            groupLength = 0;
        }
    }

    // Two characters left over hold one byte, three hold two: "QUI" has the values 16, 20 and 8,
    // group is 66824, and the shifts by 10 and 2 leave 65 and 66, "AB". A single one gives no
    // byte.
    if (groupLength == 2)
        decoded[written++] = (char) (group >> 4);
    else if (groupLength == 3)
    {
        decoded[written++] = (char) (group >> 10);
        decoded[written++] = (char) (group >> 2);
    }

    decoded.setSize(written);
    return decoded;
}

juce::MemoryBlock Morvex_LegacyStateConverter::getBase64DecodedFromFile(const juce::File& bank, int index)
{
    if (index < 0 || index >= programsPerBank)
        return {};

    // The record lies in the bank as raw bytes; no Base64 is involved here.
    auto record = readBytes(bank, recordStart(index), vaxo::ProgramSlot::recordSize);
    return record.getSize() == vaxo::ProgramSlot::recordSize ? record : juce::MemoryBlock();
}

juce::MemoryBlock Morvex_LegacyStateConverter::loadBank(const juce::File& bank)
{
    // Starts at 0 and so includes the header, because recordStart counts from the start of the
    // file.
    return readBytes(bank, 0, bankSize);
}

juce::MemoryBlock Morvex_LegacyStateConverter::getRecord(const juce::MemoryBlock& bank, int index)
{
    if (index < 0 || index >= programsPerBank
        || recordStart(index) + (juce::int64) vaxo::ProgramSlot::recordSize > (juce::int64) bank.getSize())
        return {};

    return { static_cast<const char*>(bank.getData()) + recordStart(index), vaxo::ProgramSlot::recordSize };
}

std::string Morvex_LegacyStateConverter::removeNonBase64Chars(std::string_view text)
{
    std::string kept;
    kept.reserve(text.size());

    for (auto c : text)
        if (c != '\t' && c != '\n')
            kept += c;

    return kept;
}

juce::MemoryBlock Morvex_LegacyStateConverter::readAuPresetRecord(const juce::File& preset)
{
    const auto text = readPresetText(preset);

    if (firstElementText(text, "<key>", "</key>") != "Object Chunk")
        return {};

    // Tabs and newlines go first: base64_decode would stop at the first line break and lose the
    // rest.
    return base64_decode(removeNonBase64Chars(firstElementText(text, "<data>", "</data>").toStdString()));
}

std::optional<vaxo::ProgramSlot> Morvex_LegacyStateConverter::readLegacyProgram(const juce::MemoryBlock& record)
{
    if (record.getSize() != vaxo::ProgramSlot::recordSize)
        return std::nullopt;

    vaxo::ProgramSlot slot;
    if (slot.read_from_memory(record.getData(), record.getSize()) != vaxo::ProgramSlot::readOk
        || ! converter.convert_prog(slot))
        return std::nullopt;

    return slot;
}

bool Morvex_LegacyStateConverter::validateAuPreset(const juce::File& preset)
{
    return readLegacyProgram(readAuPresetRecord(preset)).has_value();
}

bool Morvex_LegacyStateConverter::isLegacyFile(const juce::File& file)
{
    if (isPresetFile(file))
        return validateAuPreset(file);

    // The first record alone decides for the whole bank.
    if (isBankFile(file))
        return readLegacyProgram(getBase64DecodedFromFile(file, 0)).has_value();

    return false;
}

juce::ValueTree Morvex_LegacyStateConverter::getPreset(const juce::String& name, const juce::ValueTree& parameterData)
{
    namespace ids = Constants::PatchIdentifiers;

    // The template brings the four macros with their standard IDs and names.
    auto patch = PatchTree::createPatchTemplate();
    patch.getChildWithName(ids::Metadata).setProperty(ids::Name, name, nullptr);
    // Replaces what the template holds in this node with copies, so parameterData itself stays
    // unchanged.
    patch.getChildWithName(ids::ParameterData).copyPropertiesAndChildrenFrom(parameterData, nullptr);
    return patch;
}
