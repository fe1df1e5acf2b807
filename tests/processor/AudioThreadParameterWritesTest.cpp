// The hold pedal and the pitch wheel set their host parameters on the audio thread; the
// host and the editor must still hear of every change, but only later, on the message
// thread, so that the audio thread takes none of their locks.
#include "engine/parameters/ParameterIDs.h"
#include "tests/processor/ProcessorRig.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
struct Heard
{
    float value;
    bool onMessageThread;
};

// What a host hears through the processor, and what an editor's attachment hears.
class Listeners : private juce::AudioProcessorListener
{
public:
    Listeners(juce::AudioProcessor& p, juce::RangedAudioParameter& parameter)
        : processor(p), index(parameter.getParameterIndex()),
          attachment(parameter, [this](float plain) { editor.push_back({ plain, isMessageThread() }); })
    {
        processor.addListener(this);
    }
    ~Listeners() override { processor.removeListener(this); }

    std::vector<Heard> host, editor;

private:
    static bool isMessageThread() { return juce::MessageManager::getInstance()->isThisTheMessageThread(); }

    void audioProcessorParameterChanged(juce::AudioProcessor*, int parameterIndex, float value) override
    {
        if (parameterIndex == index)
            host.push_back({ value, isMessageThread() });
    }
    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;
    const int index;
    juce::ParameterAttachment attachment;
};
} // namespace

TEST(AudioThreadParameterWrites, PedalAndWheelReachHostAndEditorOnTheMessageThreadOnly)
{
    struct Case
    {
        const char* what;
        juce::MidiMessage message;
        const juce::String& id;
        float normalised;
    };
    const Case cases[] = {
        { "pedal down", juce::MidiMessage::controllerEvent(1, 64, 127), ParameterIDs::Hold, 1.0f },
        { "pedal up", juce::MidiMessage::controllerEvent(1, 64, 10), ParameterIDs::Hold, 0.0f },
        { "wheel up", juce::MidiMessage::pitchWheel(1, 12000), ParameterIDs::PPCBendAmount, 12000.0f / 16383.0f },
        { "wheel down", juce::MidiMessage::pitchWheel(1, 100), ParameterIDs::PPCBendAmount, 100.0f / 16383.0f },
    };

    ProcessorRig rig;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto& parameter = *rig->getValueTreeState().getParameter(c.id);
        Listeners listeners(*rig, parameter);

        juce::MidiBuffer midi;
        midi.addEvent(c.message, 10);
        rig.play(512, midi);
        EXPECT_NEAR(parameter.getValue(), c.normalised, 0.005f) << "the block sets the parameter, to its steps";
        EXPECT_TRUE(listeners.host.empty() && listeners.editor.empty()) << "no listener runs in the block";

        ProcessorRig::pumpMessages(100);
        ASSERT_EQ(listeners.host.size(), 1u);
        EXPECT_NEAR(listeners.host[0].value, c.normalised, 1.0e-6f);
        EXPECT_TRUE(listeners.host[0].onMessageThread);
        ASSERT_EQ(listeners.editor.size(), 1u);
        EXPECT_NEAR(listeners.editor[0].value, parameter.convertFrom0to1(c.normalised), 0.01f);
        EXPECT_TRUE(listeners.editor[0].onMessageThread);
    }
}

// A pedal lifted and pressed again before the message thread looks: the listeners end at
// the value the parameter holds; a pedal that stays down sends nothing more, but pressed
// again after the editor turned Hold off, it is heard again.
TEST(AudioThreadParameterWrites, ListenersEndAtTheLastValueAndHearNothingOfAnUnchangedOne)
{
    ProcessorRig rig;
    auto& hold = *rig->getValueTreeState().getParameter(ParameterIDs::Hold);
    Listeners listeners(*rig, hold);

    juce::MidiBuffer midi;
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, 127), 0);
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, 0), 100);
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, 127), 200);
    rig.play(512, midi);
    ProcessorRig::pumpMessages(100);
    ASSERT_FALSE(listeners.host.empty());
    EXPECT_EQ(listeners.host.back().value, 1.0f);

    const auto heard = listeners.host.size();
    midi.clear();
    midi.addEvent(juce::MidiMessage::controllerEvent(1, 64, 100), 0);
    rig.play(512, midi);
    ProcessorRig::pumpMessages(100);
    EXPECT_EQ(listeners.host.size(), heard);

    hold.setValueNotifyingHost(0.0f);
    listeners.host.clear();
    rig.play(512, midi);
    ProcessorRig::pumpMessages(100);
    EXPECT_EQ(hold.getValue(), 1.0f);
    ASSERT_EQ(listeners.host.size(), 1u);
    EXPECT_EQ(listeners.host[0].value, 1.0f);
}
