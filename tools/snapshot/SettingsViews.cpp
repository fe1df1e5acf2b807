/*
 * Renders the settings dialogue three times and writes each picture as a PNG; a failed write
 * doesn't stop the later ones, but makes the result false. The first picture comes from a plain
 * editor stage that is gone before the standalone one is built. The other two share one dialogue
 * over scripted audio and MIDI devices.
 */
#include "tools/snapshot/SettingsViews.h"

#include "gui/editor/KV_PluginSettingsDialogue.h"
#include "tests/standalone/NullAudioDevice.h"
#include "tests/standalone/devices/ScriptedMidiInputs.h"
#include "tools/snapshot/DisplayErrors.h"
#include "tools/snapshot/StandaloneStage.h"

#include <iostream>

namespace
{
bool write(const juce::Image& image, const juce::File& file)
{
    // JUCE's file stream appends to an existing file, so an old picture has to go first.
    file.deleteFile();
    juce::FileOutputStream stream(file);
    if (! stream.openedOk() || ! juce::PNGImageFormat().writeImageToStream(image, stream))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return false;
    }
    std::cout << file.getFullPathName() << "\n";
    return true;
}

KV_PluginSettingsDialogue& openDialogue(Morvex3AudioProcessorEditor& editor)
{
    auto& section = editor.getRootComponent().getMainSection();
    section.showSettingsDialog();
    // Opening may leave work queued as messages; 50 ms of the message loop lets it run before the
    // snapshot.
    juce::MessageManager::getInstance()->runDispatchLoopUntil(50);
    return dynamic_cast<KV_PluginSettingsDialogue&>(*section.getSettingsWindow()->getContentComponent());
}

juce::Image shoot(KV_PluginSettingsDialogue& dialogue)
{
    return dialogue.createComponentSnapshot(dialogue.getLocalBounds(), true, 1.0f);
}

NullDeviceScript interfaceScript()
{
    NullDeviceScript script;
    script.outputDevices = { "Null Output", "Null Interface" };
    script.outputChannels = { "Out 1", "Out 2", "Out 3", "Out 4" };
    script.sampleRates = { 44100.0, 48000.0, 96000.0 };
    script.bufferSizes = { 64, 128, 256, 512 };
    return script;
}
} // namespace

bool renderSettingsViews(const SnapshotStage::Options& options, const juce::File& out)
{
    tolerateDisplayErrors(); // the dialogue's window asks for properties only a window manager has
    bool ok = true;
    {
        SnapshotStage stage(options);
        // The write stands left of && so that it runs even when ok is already false.
        ok = write(shoot(openDialogue(stage.editor())), out.getChildFile("settings-options.png")) && ok;
    }

    ScriptedMidiInputs midiInputs;
    midiInputs.plug("USB Keyboard");
    midiInputs.plug("Pad Controller");
    midiInputs.enabled.insert("id:USB Keyboard");
    // Declared before the stage, so the scripted ports are in place while it is built and outlast
    // it.
    const ScopedMidiInputPorts inUse(midiInputs);
    StandaloneStage stage(options.archive, std::make_unique<NullAudioDeviceType>(interfaceScript()));
    auto& dialogue = openDialogue(stage.getEditor());
    ok = write(shoot(dialogue), out.getChildFile("settings-devices.png")) && ok;
    auto& viewport = dialogue.getViewport();
    // The viewport limits the position to its lowest valid one: content 900 high in a 600 high
    // view stops at 300.
    viewport.setViewPosition(0, viewport.getViewedComponent()->getHeight());
    ok = write(shoot(dialogue), out.getChildFile("settings-devices-scrolled.png")) && ok;
    return ok;
}
