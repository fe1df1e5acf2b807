#pragma once

#include "engine/parameters/MessageThreadPoll.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

// A one-line read-out of the parameter that changed last: a name label and a value label that
// the user can click to type a new value, with a hide timer. Changes arrive on any thread and
// reach the message thread through the GUI's poll; the derived read-out decides what it listens
// to and what it shows when the timer runs out.
class KV_Parameter_Display : public juce::Component,
                             public juce::AudioProcessorValueTreeState::Listener,
                             private PolledDelivery,
                             public juce::Timer
{
public:
    explicit KV_Parameter_Display(juce::AudioProcessorValueTreeState& parameters);
    ~KV_Parameter_Display() override;

    // Shows a message with no value; starts no timer.
    void setText(const juce::String& text);

    // Any thread: keeps the parameter and its value; on the message thread shows it at once.
    void parameterChanged(const juce::String& parameterID, float newValue) override;
    // Message thread: shows the kept parameter and value.
    virtual void handleAsyncUpdate();
    void timerCallback() override {}
    void resized() override;

    virtual void addListeners() = 0;
    virtual void removeListeners() = 0;
    virtual void initLabelText() = 0;

    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getValueLabel() noexcept { return valueLabel; }
    const juce::String& getMessageText() const noexcept { return messageText; }
    juce::RangedAudioParameter* getCurrentParameter() const noexcept { return currentParameter.load(); }

protected:
    // The value label: typed values go to the edit callback; while its editor is open the hide
    // timer waits.
    class ParamValueLabel : public juce::Label
    {
    public:
        explicit ParamValueLabel(KV_Parameter_Display& owner) : owner(owner) {}

        std::function<void()> onEdit;

    private:
        void textWasEdited() override;
        void editorShown(juce::TextEditor*) override { owner.stopTimer(); }
        void editorAboutToBeHidden(juce::TextEditor*) override { owner.startTimer(4000); }

        KV_Parameter_Display& owner;
    };

    // Sets the ignore flag for the life of the scope and restores the previous state after.
    class ScopedIgnore
    {
    public:
        explicit ScopedIgnore(std::atomic<bool>& flag) : flag(flag), previous(flag.exchange(true)) {}
        ~ScopedIgnore() { flag.store(previous); }

    private:
        std::atomic<bool>& flag;
        bool previous;
    };

    // Whether a typed value, its ASCII letters removed and trimmed, is one decimal number (an
    // optional sign, digits, at most one point); nothing left counts as one.
    static bool readsAsOneNumber(const juce::String& typed);

    juce::AudioProcessorValueTreeState& parameters;
    juce::Label nameLabel;
    std::atomic<bool> ignoreChanges { false };
    std::atomic<juce::RangedAudioParameter*> currentParameter { nullptr };
    std::atomic<double> currentValue { 0.0 };
    juce::String messageText;
    juce::Font font;
    int hideDelay = 4000;
    ParamValueLabel valueLabel { *this };

private:
    void deliver() override { handleAsyncUpdate(); }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KV_Parameter_Display)
};
