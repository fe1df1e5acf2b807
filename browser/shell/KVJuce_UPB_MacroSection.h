#pragma once

#include "patches/KVJuce_UPB_MDL_Manager.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

// The browser header's four macro knobs with the selected patch's macro names under
// them. The browser binds the knobs to the host macros; the names follow the library's
// selection and stay when a node is removed.
class KVJuce_UPB_MacroSection : public juce::Component,
                                public juce::AsyncUpdater,
                                public KVJuce_UPB_MDL_Manager::Listener
{
public:
    explicit KVJuce_UPB_MacroSection (KVJuce_UPB_MDL_Manager& library);
    ~KVJuce_UPB_MacroSection() override;

    void paint (juce::Graphics&) override;
    void resized() override;
    void handleAsyncUpdate() override;
    void nodeSelected (juce::ValueTree& node) override;

    // A node's "macro_label1" to "macro_label4"; an empty one reads "Macro n".
    void setLabels (const juce::ValueTree& node);
    // Binds knob n (1 to 4) to host parameter "macro" + n; a missing parameter leaves it unbound.
    void attachMacros (juce::AudioProcessorValueTreeState& parameters);

    struct Macro
    {
        juce::Slider knob;
        juce::Label label;
        std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    };
    std::array<Macro, 4> macros;

private:
    KVJuce_UPB_MDL_Manager* library;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KVJuce_UPB_MacroSection)
};
