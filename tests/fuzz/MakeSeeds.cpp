// Writes the fuzzers' seed corpora, one folder per harness, from the factory patches and
// the files the project's own writers make.
//
//     morvex_fuzz_seeds <output folder>
#include "tests/fuzz/FuzzSupport.h"
#include "tests/fuzz/ProcessorHarness.h"
#include "tests/patches/legacy/LegacyFixtures.h"

#include "patches/KVJuce_UPB_MDL_Manager.h"
#include "processor/Paths.h"
#include "tools/cpt/CPTWriter.h"

#include <juce_graphics/juce_graphics.h>

#include <cstring>
#include <iostream>

namespace
{
// Creates the harness's folder on first use and returns it, so callers can write into it straight
// away. Asking again for a folder that exists returns it with its files kept.
juce::File folderFor(const juce::File& output, const char* harness)
{
    auto folder = output.getChildFile(harness);
    folder.createDirectory();
    return folder;
}

// Looks only at the top level of the folder fixed at build time; patches in subfolders are not
// found.
juce::Array<juce::File> factoryPatches()
{
    return juce::File(MORVEX_FACTORY_PATCH_DIR).findChildFiles(juce::File::findFiles, false, "*.xml");
}

// Builds one record and wraps it three ways, so the record, bank and preset harnesses start from
// the same content.
void writeLegacySeeds(const juce::File& output)
{
    using namespace legacy_fixtures;
    RecordContent content;
    content.params = indexedValues(697);
    const auto record = makeRecord(content);
    folderFor(output, "legacy_record").getChildFile("record").replaceWithData(record.getData(), record.getSize());
    // The record goes in twice, so the seed bank has a second entry to step to.
    const auto bank = makeBank({ record, record });
    folderFor(output, "legacy_bank").getChildFile("bank.pbk").replaceWithData(bank.getData(), bank.getSize());
    folderFor(output, "legacy_preset").getChildFile("preset.aupreset").replaceWithText(makeAuPreset(record));
}
// The gradient fades from opaque orange at the top to fully transparent at the bottom. In an ARGB
// image the alpha therefore varies from row to row; an RGB image has no alpha channel, so there
// the fade darkens to the cleared black.
juce::MemoryBlock pngOf(juce::Image::PixelFormat format, int size)
{
    juce::Image image(format, size, size, true);
    juce::Graphics g(image);
    g.setGradientFill(juce::ColourGradient(juce::Colours::orange, 0, 0, juce::Colours::transparentBlack, 0,
                                           static_cast<float>(size), false));
    g.fillAll();
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream(image, out);
    return out.getMemoryBlock();
}

// A small plain archive, so that mutations reach the images' bytes unenciphered: a PNG with and
// one without alpha, one inside a folder, and an SVG.
void writeArchiveSeed(const juce::File& output)
{
    const char* const svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"8\"><path d=\"M1 1L7 1L4 7Z\" "
                            "fill=\"#000000\"/></svg>";
    kvx::CPTWriter writer;
    // The chain stops at the first entry that fails, so the one check below covers all three.
    // strlen leaves the string's closing zero out of the SVG entry.
    const auto added = writer.Add("Knob.png", pngOf(juce::Image::ARGB, 6)).wasOk()
                    && writer.Add("Keyboard/Flat.png", pngOf(juce::Image::RGB, 4)).wasOk()
                    && writer.Add("cogglyph.svg", juce::MemoryBlock(svg, std::strlen(svg))).wasOk();
    fuzz::check(added, "the seed entries can be packed");
    fuzz::check(writer.Write(folderFor(output, "archive").getChildFile("data.cpt4"), kvx::CPTWriter::Form::plain).wasOk(),
                "the seed archive can be written");
}
} // namespace

int main(int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: morvex_fuzz_seeds <output folder>\n";
        return 2;
    }
    // A relative argument is resolved against the working directory; an absolute path is taken as
    // it is.
    const auto output = juce::File::getCurrentWorkingDirectory().getChildFile(argv[1]);
    auto& processor = fuzz::processor();

    const auto patches = folderFor(output, "patch_file");
    const auto states = folderFor(output, "host_state");
    for (const auto& patch : factoryPatches())
    {
        patch.copyFileTo(patches.getChildFile(patch.getFileName()));
        // The order matters: load the patch, deliver the messages that posted, then take the
        // state. One processor serves every patch, so undelivered messages would carry over into
        // the next round.
        processor.getPatchManager()->loadPatch(patch.getFullPathName());
        fuzz::deliverMessages();
        juce::MemoryBlock state;
        processor.getStateInformation(state);
        states.getChildFile(patch.getFileNameWithoutExtension()).replaceWithData(state.getData(), state.getSize());
    }

    // Saving a state rewrote the properties file.
    Paths::getPluginPropertiesFile().copyFileTo(folderFor(output, "properties_file").getChildFile("props"));

    juce::Array<juce::File> scanned;
    const auto libraryFile = folderFor(output, "library_file").getChildFile("library");
    // The manager gets a path inside the seed folder, which folderFor has already created.
    KVJuce_UPB_MDL_Manager library(nullptr, libraryFile);
    library.rescanFromPatchFiles(nullptr, { juce::File(MORVEX_FACTORY_PATCH_DIR) }, scanned, {});

    writeLegacySeeds(output);
    writeArchiveSeed(output);
    std::cout << "seeds written to " << output.getFullPathName() << "\n";
    return 0;
}
