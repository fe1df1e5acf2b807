#pragma once

#include "processor/Paths.h"
#include "processor/PluginProcessor.h"
#include "tools/factory/FactorySounds.h"

#include <memory>

// Turns factory sounds into patch files the way a sound designer would: on a processor
// of its own, it returns every parameter to its default, sets the sound's values through
// the parameter objects, assigns the macros and saves through the patch manager. The
// processor runs in a scratch folder of its own, so the user's settings, patches and
// library stay untouched.
class FactoryPatchWriter
{
public:
    FactoryPatchWriter();
    ~FactoryPatchWriter();

    // Writes the sound into folder as "<name>.xml". An empty text on success; otherwise
    // what was wrong: an unknown parameter, a value outside its range or a macro amount the
    // parameter cannot reach (nothing is written then), or a saved file without the mappings.
    juce::String write (const FactorySound& sound, const juce::File& folder);

    // Writes every factory sound; stops at the first failure and returns its text.
    juce::String writeAll (const juce::File& folder);

private:
    void returnToDefaults();
    juce::String applySettings (const FactorySound& sound);
    juce::String assignMacros (const FactorySound& sound);
    juce::ValueTree makeMetadata (const FactorySound& sound) const;

    const juce::File scratch;
    std::unique_ptr<Paths::ScopedRoots> roots;
    std::unique_ptr<Morvex3AudioProcessor> processor;
};
