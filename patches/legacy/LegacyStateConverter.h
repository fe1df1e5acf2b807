#pragma once

#include "patches/legacy/BankConverter.h"

#include <optional>
#include <string>
#include <string_view>

/** Decodes standard base64 up to the first "=" or the first character outside the alphabet. */
juce::MemoryBlock base64_decode(std::string_view text);

/** Reads legacy programs out of ".pbk" banks (64 raw records behind a 16-byte header) and
    ".aupreset" property lists (one record as base64 under the key "Object Chunk"). */
class Morvex_LegacyStateConverter
{
public:
    static constexpr size_t bankHeaderSize = 16;
    static constexpr int programsPerBank = (int) vaxo::BankManager::programsPerBank;
    static constexpr size_t bankSize = bankHeaderSize + programsPerBank * vaxo::ProgramSlot::recordSize;
    /** Presets are a few kilobytes; anything far larger is not read into memory. */
    static constexpr juce::int64 maxPresetFileSize = 16 * 1024 * 1024;

    static bool isBankFile(const juce::File& file) { return file.hasFileExtension(".pbk"); }
    static bool isPresetFile(const juce::File& file) { return file.hasFileExtension(".aupreset"); }

    /** The bytes of record index of a bank file, or nothing when it does not lie wholly in the file. */
    static juce::MemoryBlock getBase64DecodedFromFile(const juce::File& bank, int index);
    /** The part of a bank file that holds records; bytes behind the 64th record are not read. */
    static juce::MemoryBlock loadBank(const juce::File& bank);
    /** Record index of a loaded bank, or nothing when it does not lie wholly in it. */
    static juce::MemoryBlock getRecord(const juce::MemoryBlock& bank, int index);

    /** Drops tabs and line feeds; nothing else. */
    static std::string removeNonBase64Chars(std::string_view text);
    /** The decoded text of the first <data> element of a preset whose first key is
        "Object Chunk", else nothing. A <data> without its closing tag runs to the end. */
    static juce::MemoryBlock readAuPresetRecord(const juce::File& preset);

    /** The program in a record of exactly one record's size that passes the chunk check. */
    std::optional<vaxo::ProgramSlot> readLegacyProgram(const juce::MemoryBlock& record);

    bool validateAuPreset(const juce::File& preset);

    /** A patch of the template's shape named after the program, holding its parameter data. */
    static juce::ValueTree getPreset(const juce::String& name, const juce::ValueTree& parameterData);
    /** A preset holding a legacy program, or a bank whose first record is one. */
    bool isLegacyFile(const juce::File& file);

private:
    BankConverter converter;
};
