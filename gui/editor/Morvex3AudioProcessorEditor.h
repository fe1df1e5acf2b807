#pragma once

#include "gui/editor/Morvex_GUI.h"
#include "gui/editor/ScreenFit.h"
#include "gui/toolkit/KV_ValueTreeListener.h"
#include "gui/toolkit/StyleSheet.h"
#include "gui/toolkit/VBlankPoll.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Morvex3AudioProcessor;

// The processor's editor: lays the whole GUI out once on the 2607 x 2052 design canvas and shows
// it scaled to the editor's width, keeps the editor's size and skin in the user settings, owns
// the command manager of the root component's keyboard commands, and carries every skin and
// scale change to all sections and panels.
class Morvex3AudioProcessorEditor : public juce::AudioProcessorEditor,
                                    public juce::DragAndDropContainer
{
public:
    static constexpr float canvasWidth = 2607.0f;
    static constexpr float canvasHeight = 2052.0f;

    explicit Morvex3AudioProcessorEditor(Morvex3AudioProcessor& processor);
    ~Morvex3AudioProcessorEditor() override;

    void paint(juce::Graphics&) override {}
    void resized() override;

    // Applies a skin; any value reaches the sections, only 0 to 2 change the shared colours.
    void setNewSkin(StyleSheet2::Skin skin);

    const juce::AffineTransform& getCanvasTransform() const noexcept { return transform; }
    juce::ApplicationCommandManager& getCommandManager() noexcept { return commandManager; }
    Morvex_GUI& getRootComponent() noexcept { return root; }

private:
    // Step 9 of construction: the stored size, fitted to the view only when it is off its
    // ratio by more than a pixel or outside its limits (a damaged or older settings file).
    void applyStoredSize();

    juce::AffineTransform transform;
    Morvex3AudioProcessor& processor;
    juce::AudioProcessorValueTreeState& parameters;
    std::shared_ptr<juce::ValueTree> userSettings;
    bool initialised = false;
    ScreenFit::Constrainer sizeConstrainer { *this };
    juce::Image background;
    juce::ApplicationCommandManager commandManager;
    Morvex_GUI root;
    KV_ValueTreeListener skinListener;
    VBlankPoll vBlankPoll { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Morvex3AudioProcessorEditor)
};
