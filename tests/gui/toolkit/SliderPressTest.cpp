/*
 * Checks what a press, a drag or a modifier key does to a slider's value, and when the value snaps
 * to notches. The snapping tests call snapValue on a bare slider, or switch a processor parameter
 * to start and stop the snapping. The press tests use a rig with a bound parameter, and there the
 * stored thumb bounds decide whether a press drags or is only a click. The corona tests write to
 * or read the shared MacroGUIState tree, through which a macro number selects what sliders show.
 */
#include "engine/parameters/ParameterIDs.h"
#include "tests/gui/harness/Pump.h"
#include "tests/gui/harness/SliderRig.h"

#include <gtest/gtest.h>

namespace
{
struct NotchCase
{
    double value, snapped;
};

class NotchSnapping : public ::testing::TestWithParam<NotchCase>
{
protected:
    NotchSnapping()
    {
        // The last argument is false, so the host tempo plays no part and snapsToNotches has to be
        // set by hand.
        slider.setIsTimebaseSlider(true, { 0.25f, 0.5f, 1.0f }, false);
        slider.snapsToNotches = true;
    }

    KVJuce_Slider slider;
};

TEST_P(NotchSnapping, SnapsToTheNearerNotchATieToTheLowerAndNothingWithShift)
{
    const auto [value, snapped] = GetParam();
    EXPECT_DOUBLE_EQ(slider.snapValue(value, juce::Slider::absoluteDrag), snapped);
    // Shift is held from here to the end of the scope, so the check without it has to come first.
    HeldKeys shift { juce::ModifierKeys::shiftModifier };
    EXPECT_DOUBLE_EQ(slider.snapValue(value, juce::Slider::absoluteDrag), value);
}

// 0.375 and 0.75 lie exactly halfway between two notches and go to the lower one. 0.1 and 1.5 lie
// outside the notches and go to the nearest end.
INSTANTIATE_TEST_SUITE_P(Notches, NotchSnapping,
                         ::testing::Values(NotchCase { 0.375, 0.25 }, NotchCase { 0.4, 0.5 }, NotchCase { 0.3, 0.25 },
                                           NotchCase { 0.1, 0.25 }, NotchCase { 1.5, 1.0 }, NotchCase { 0.75, 0.5 },
                                           NotchCase { 0.8, 1.0 }, NotchCase { 0.5, 0.5 }));

TEST(NotchSnappingOff, ANonTimebaseOrNonSnappingSliderKeepsTheValue)
{
    KVJuce_Slider slider;
    // Notches and the snapping flag alone are not enough: the slider hasn't been made a timebase
    // slider yet, so 0.4 stays.
    slider.notches = { 0.25f, 0.5f, 1.0f };
    slider.snapsToNotches = true;
    EXPECT_DOUBLE_EQ(slider.snapValue(0.4, juce::Slider::absoluteDrag), 0.4);
    slider.setIsTimebaseSlider(true, { 0.25f, 0.5f, 1.0f }, false);
    slider.snapsToNotches = false;
    EXPECT_DOUBLE_EQ(slider.snapValue(0.4, juce::Slider::absoluteDrag), 0.4);
}

TEST(HostTempoSnapping, FollowingTheHostTempoSnapsAtOnceAndNotFollowingStopsWithoutMoving)
{
    ProcessorFixture fixture;
    // The parameter is phrased negatively: 1 means the host tempo is not followed, so the slider
    // starts without snapping.
    fixture.setPlain(ParameterIDs::DontTrackHostTempo, 1.0f);
    KVJuce_Slider slider;
    slider.setRange(0.0, 2.0);
    slider.setValue(0.4);
    slider.setTreeState(fixture.tree());
    slider.setIsTimebaseSlider(true, { 0.25f, 0.5f, 1.0f }, true);
    EXPECT_FALSE(slider.snapsToNotches);
    EXPECT_DOUBLE_EQ(slider.getValue(), 0.4);
    EXPECT_DOUBLE_EQ(slider.snapValue(0.4, juce::Slider::absoluteDrag), 0.4);

    // No user action follows: the parameter change alone moves the value. 0.4 is 0.1 from 0.5 and
    // 0.15 from 0.25, so it goes to 0.5.
    fixture.setPlain(ParameterIDs::DontTrackHostTempo, 0.0f);
    EXPECT_TRUE(slider.snapsToNotches);
    EXPECT_DOUBLE_EQ(slider.getValue(), 0.5) << "snapped at once";

    // A value set from code doesn't pass through snapValue, so 0.4 stands although snapping is on.
    // It must also survive the switch back.
    slider.setValue(0.4);
    fixture.setPlain(ParameterIDs::DontTrackHostTempo, 1.0f);
    EXPECT_FALSE(slider.snapsToNotches);
    EXPECT_DOUBLE_EQ(slider.getValue(), 0.4) << "stopping leaves the value";
}

class SliderPress : public ::testing::Test
{
protected:
    SliderPress()
    {
        // The value is set before the listener is added, so the counts below come from the
        // gestures alone.
        rig.fixture.parameter("VCFResonance").setValueNotifyingHost(0.5f);
        rig.slider.addListener(&events);
    }

    SliderRig rig;
    SliderEvents events;
};

TEST_F(SliderPress, APressOffTheThumbIsAClickThatMovesNothing)
{
    bool dragStartCallback = false;
    rig.slider.onDragStart = [&] { dragStartCallback = true; };
    rig.placeThumb();
    // The press lands below the thumb, so the 60 pixels of movement are ignored, though the press
    // still reports a click and a drag start.
    rig.mouse.drag(rig.slider, { 20, 180 }, { 20, 120 });
    EXPECT_EQ(events.clicks, 1);
    EXPECT_TRUE(dragStartCallback);
    EXPECT_FLOAT_EQ(rig.parameter().getValue(), 0.5f);

    // An empty rectangle contains no point, so no press can hit the thumb.
    rig.slider.thumbBounds = {};
    rig.mouse.drag(rig.slider, { 20, 100 }, { 20, 60 });
    EXPECT_EQ(events.clicks, 2) << "no thumb drawn yet: every press is a click";
    EXPECT_FLOAT_EQ(rig.parameter().getValue(), 0.5f);
}

TEST_F(SliderPress, APressOnTheThumbDragsFromThePressPoint)
{
    // The thumb is put far from where 0.5 would draw it. If the press jumped to the pointer, the
    // value would fall towards the bottom of the range.
    rig.slider.thumbBounds = { 0, 170, 40, 20 }; // away from where the value sits
    rig.mouse.press(rig.slider, { 20, 180 });
    EXPECT_FLOAT_EQ(rig.parameter().getValue(), 0.5f) << "no jump to the pointer";
    EXPECT_EQ(events.clicks, 1);
    rig.mouse.dragTo(rig.slider, { 20, 160 });
    rig.mouse.dragTo(rig.slider, { 20, 140 });
    rig.mouse.release(rig.slider, { 20, 140 });
    // A range is checked instead of an exact value: the 40 pixels must raise the 0.5 clearly, but
    // not push it to the top.
    EXPECT_GT(rig.parameter().getValue(), 0.6f);
    EXPECT_LT(rig.parameter().getValue(), 0.9f);
}

TEST_F(SliderPress, TheSteppedModifierSetsWholeUnitsForThePressOnADiscreteEditSliderOnly)
{
    for (const bool discrete : { true, false })
    {
        SliderRig coarse { ParameterIDs::VCO1FreqCoarse };
        coarse.slider.discreteEditsEnabled = discrete;
        // setModifier takes the slider's own modifier slot, so Alt is bound to the stepped
        // adjustment for this slider before the key goes down.
        KVJuce_Slider::setModifier(KVJuce_Slider::AltKey, coarse.slider.isDiscreteAdjustModifierDown);
        coarse.placeThumb();
        coarse.keys.change(juce::ModifierKeys::altModifier);

        coarse.mouse.press(coarse.slider, coarse.thumbCentre());
        // The step is written into the parameter's range at the press: 1 for a discrete-edit
        // slider, while the other keeps 0, meaning no step.
        EXPECT_EQ(coarse.parameter().getNormalisableRange().interval, discrete ? 1.0f : 0.0f) << discrete;
        coarse.mouse.dragTo(coarse.slider, coarse.thumbCentre() - juce::Point<float>(0, 13));
        if (discrete)
        {
            const float semitones = coarse.fixture.plain(ParameterIDs::VCO1FreqCoarse);
            EXPECT_FLOAT_EQ(semitones, std::round(semitones));
            // Zero is a whole number too, so without this check a drag that moved nothing would
            // pass.
            EXPECT_NE(semitones, 0.0f);
        }
        coarse.mouse.release(coarse.slider, coarse.thumbCentre() - juce::Point<float>(0, 13));
        // The range belongs to the parameter, not to the gesture, so the step has to be gone after
        // the release.
        EXPECT_EQ(coarse.parameter().getNormalisableRange().interval, 0.0f) << discrete;
    }
}

TEST_F(SliderPress, WithoutTheSteppedModifierADiscreteEditSliderMovesFreely)
{
    SliderRig coarse { ParameterIDs::VCO1FreqCoarse };
    coarse.slider.discreteEditsEnabled = true;
    KVJuce_Slider::setModifier(KVJuce_Slider::AltKey, coarse.slider.isDiscreteAdjustModifierDown);
    coarse.placeThumb();
    coarse.mouse.press(coarse.slider, coarse.thumbCentre());
    // Alt is bound but not held, so the press leaves the range without a step.
    EXPECT_EQ(coarse.parameter().getNormalisableRange().interval, 0.0f);
    coarse.mouse.release(coarse.slider, coarse.thumbCentre());
}

struct CoronaCase
{
    int value;
    bool shown;
};

class CoronaState : public ::testing::TestWithParam<CoronaCase>
{
};

TEST_P(CoronaState, TheSharedStateShowsTheCoronasOfAnAssignedMacro)
{
    const auto [value, shown] = GetParam();
    juce::ValueTree state { "MacroGUIState" };
    KVJuce_Slider slider;
    // The slider is wired by hand to a local tree: the pointer lets it read the state and the
    // listener tells it of changes. Both are undone at the end, before either object is destroyed.
    slider.macroGUIState = &state;
    state.addListener(&slider);
    slider.isAssignedToMacro = { false, true, false, false };
    state.setProperty(Constants::StateNodes::MacroCoronas, value, nullptr);
    EXPECT_EQ(slider.showCoronas, shown);
    state.removeListener(&slider);
    slider.macroGUIState = nullptr;
}

// Only macro 2 is assigned, so 2 shows the coronas while 1, 3 and 4 do not. 5 also shows them
// although it is no macro's number; 0, 6 and -1 hide them.
INSTANTIATE_TEST_SUITE_P(Values, CoronaState,
                         ::testing::Values(CoronaCase { 0, false }, CoronaCase { 1, false }, CoronaCase { 2, true },
                                           CoronaCase { 3, false }, CoronaCase { 4, false }, CoronaCase { 5, true },
                                           CoronaCase { 6, false }, CoronaCase { -1, false }));

TEST_F(SliderPress, ModifierChangesOverTheControlShowTheLowestAssignedMacroOrNone)
{
    auto& coronas = rig.fixture.macroGUIState;
    rig.useMacroModifier(KVJuce_Slider::CommandKey);
    // The pointer has to be over the slider first, since the key changes are meant for the control
    // under it.
    rig.mouse.moveTo(rig.slider, { 20, 20 });

    // Macros 3 and 4 are assigned and the lower one is chosen, so the state becomes 3.
    rig.slider.isAssignedToMacro = { false, false, true, true };
    rig.keys.change(juce::ModifierKeys::commandModifier);
    EXPECT_EQ(static_cast<int>(coronas[Constants::StateNodes::MacroCoronas]), 3);

    rig.slider.isAssignedToMacro = {};
    // Adding Shift is a key change too, but with Command still held the state keeps 3 even though
    // no macro is assigned now. Only letting go of the modifier writes 0.
    rig.keys.change(juce::ModifierKeys::commandModifier | juce::ModifierKeys::shiftModifier);
    EXPECT_EQ(static_cast<int>(coronas[Constants::StateNodes::MacroCoronas]), 3) << "the macro modifier is still down";
    rig.keys.change({});
    EXPECT_EQ(static_cast<int>(coronas[Constants::StateNodes::MacroCoronas]), 0);
}

TEST_F(SliderPress, DoubleClickGivesTheParametersDefault)
{
    rig.placeThumb();
    // The value was set to 0.5 beforehand. No macro modifier is held, so the double click resets
    // the parameter and leaves the mappings out of it.
    rig.mouse.doubleClick(rig.slider, rig.thumbCentre());
    EXPECT_FLOAT_EQ(rig.parameter().getValue(), rig.parameter().getDefaultValue());
}
} // namespace
