#pragma once

#include "processor/Paths.h"
#include "tests/patches/ScratchFolder.h"

// A scratch folder that stands in for both the user's and the machine's data folders,
// so every well-known path of the instrument lands inside it.
class ProcessorScratch
{
public:
    ProcessorScratch() : roots({ scratch.file("user"), scratch.file("machine") }) {}

    juce::File propertiesFile() const { return Paths::getPluginPropertiesFile(); }

    ScratchFolder scratch;

private:
    Paths::ScopedRoots roots;
};
