/*
 * Tests the filter type switch, the decibel texts of the level sliders and the stepped tuning of
 * the coarse sliders, using mouse and key input on the real synth panels. Mouse positions for the
 * switch are canvas points, while the thumbs of sliders are looked up through the rig. Edits can
 * reach the controls and the undoable state later than the parameter, so the tests poll with
 * Pump::until or wait for the state before moving on. Listeners are declared after the rig and so
 * leave their parameter before it is destroyed.
 */
#include "tests/gui/harness/CodedArchive.h"
#include "tests/gui/harness/ParameterLog.h"
#include "tests/gui/harness/UndoSteps.h"
#include "tests/gui/panels/SynthPanelRig.h"

#include <cmath>
#include <set>

namespace
{
namespace Nodes = Constants::StateNodes;

// The filter type switch lies at canvas (1754, 612), 41 x 147: three bands of 49.
constexpr float switchX = 1774.0f;
// Points near the middle of each band. The top band runs from 612 to 661, for example, and its
// point is 636.
constexpr float bandY[] = { 636.0f, 685.0f, 734.0f };

// Collects the plain values a parameter takes, in order.
struct ValueTrail : juce::AudioProcessorParameter::Listener
{
    // Starts recording at construction, so a value set before that does not appear in the trail.
    explicit ValueTrail(juce::RangedAudioParameter& p) : parameter(p) { parameter.addListener(this); }
    ~ValueTrail() override { parameter.removeListener(this); }
    void parameterValueChanged(int, float v) override { values.push_back(parameter.convertFrom0to1(v)); }
    void parameterGestureChanged(int, bool) override {}

    juce::RangedAudioParameter& parameter;
    std::vector<float> values;
};

TEST(FilterTypeSwitch, APressSelectsTheBandUnderItInOneGesture)
{
    SynthPanelRig rig;
    // No two neighbours are equal, so from the second press on, each one has to change the value.
    for (int band : { 2, 0, 1, 2 })
    {
        // A new log for each press keeps the counts from adding up over the loop.
        ParameterLog log(rig.parameter("FilterType"));
        rig.click({ switchX, bandY[band] });
        EXPECT_TRUE(Pump::until([&] { return rig.plain("FilterType") == static_cast<float>(band); })) << band;
        EXPECT_EQ(log.gestureBegins, 1) << band;
        EXPECT_EQ(log.gestureEnds, 1) << band;
    }
}

TEST(FilterTypeSwitch, ADragFollowsTheBandsAndLeavingTheSwitchKeepsTheLastOne)
{
    SynthPanelRig rig;
    // Set before the trail is attached, so that this write is not recorded.
    rig.setPlain("FilterType", 0.0f);
    ValueTrail trail(rig.parameter("FilterType"));
    ParameterLog log(rig.parameter("FilterType"));

    rig.press({ switchX, bandY[0] });
    // The last point lies outside the switch, which ends at x 1795 and y 759. The drag must
    // neither change the value there nor end the gesture early.
    for (const auto& to : { juce::Point<float>(switchX, bandY[1]), { switchX, bandY[2] }, { switchX + 80.0f, 900.0f } })
    {
        rig.dragTo(to);
        Pump::forMilliseconds(20);
    }
    rig.release({ switchX + 80.0f, 900.0f });
    Pump::forMilliseconds(20);

    // There is no leading 0, because the press lands on the band already selected, and no further
    // entry after the pointer leaves.
    EXPECT_EQ(trail.values, (std::vector<float> { 1.0f, 2.0f }));
    EXPECT_EQ(rig.plain("FilterType"), 2.0f);
    EXPECT_EQ(log.gestureBegins, 1);
    EXPECT_EQ(log.gestureEnds, 1);
}

TEST(FilterTypeSwitch, BandsOfAnUnevenHeightOverlapAndTheTopOneWins)
{
    SynthPanelRig rig;
    auto& control = rig.main().getMixerFilterPanel().filterType;
    // A third of 148 is 49.33, so the band edges fall inside pixel rows 49 and 98. A click on such
    // a shared row must choose the upper band.
    control.setSize(41, 148);
    // Starts at the bottom band, so both clicks below have to change the value: 2 to 0, then 0 to
    // 1.
    rig.setPlain("FilterType", 2.0f);
    rig.mouse.click(control, { 20.0f, 49.0f });
    EXPECT_TRUE(Pump::until([&] { return rig.plain("FilterType") == 0.0f; }));
    rig.mouse.click(control, { 20.0f, 98.0f });
    EXPECT_TRUE(Pump::until([&] { return rig.plain("FilterType") == 1.0f; })) << "middle over bottom at 98";
}

TEST(FilterTypeSwitch, AnUndoRevertsTheCutoffButNotTheFilterType)
{
    SynthPanelRig rig;
    rig.setPlain("FilterType", 0.0f);
    EXPECT_TRUE(UndoSteps::stateFlushed(rig.tree(), "FilterType"));
    // With an empty history, the cutoff drag is the first edit that can be undone.
    rig.undo().clearUndoHistory();

    auto& cutoff = rig.main().getMixerFilterPanel().cutoff.slider;
    const float cutoffBefore = rig.normalised("VCFFreq");
    const auto thumb = rig.thumbOf(cutoff);
    rig.drag(thumb, thumb - juce::Point<float>(0.0f, 40.0f));
    EXPECT_GT(rig.normalised("VCFFreq"), cutoffBefore);
    // The cutoff must be in the state before the filter type changes, or the order of the two
    // edits would be unclear to the undo.
    EXPECT_TRUE(UndoSteps::stateFlushed(rig.tree(), "VCFFreq"));

    rig.click({ switchX, bandY[1] });
    EXPECT_TRUE(Pump::until([&] { return rig.plain("FilterType") == 1.0f; }));
    Pump::forMilliseconds(250); // the parameter tree's state tick

    // The filter type was changed last, yet a single undo has to reach past it to the cutoff.
    rig.undo().undo();
    EXPECT_TRUE(Pump::until([&] { return rig.normalised("VCFFreq") == cutoffBefore; }));
    Pump::forMilliseconds(250);
    EXPECT_EQ(rig.plain("FilterType"), 1.0f);
    EXPECT_FALSE(rig.undo().canUndo()) << "the filter type made no undo step of its own";
}

TEST(FilterTypeSwitch, MKIIDrawsTheGoldFacesAndTheOtherSkinsTheWhiteOnesUnscaled)
{
    const char* const white[] = { "WHITE-Filter Type Switch-top.png", "WHITE-Filter Type Switch-centre.png",
                                  "WHITE-Filter Type Switch-bottom.png" };
    const char* const gold[] = { "FilterTypeSwitch-top-41x147.png", "FilterTypeSwitch-mid-41x147.png",
                                 "FilterTypeSwitch-bot-41x147.png" };
    // Each face gets a code of its own in the archive, so the colour of a drawn pixel tells which
    // image was used.
    std::vector<CodedArchive::Entry> faces;
    for (int i = 0; i < 3; ++i)
    {
        faces.push_back({ white[i], 41, 147, 2 }); // a second frame below shows any scaling
        faces.push_back({ gold[i], 41, 147, 2 });
    }
    // Declared before the rig that reads its file, and so destroyed after it.
    const CodedArchive archive(faces);
    SynthPanelRig rig(archive.file());
    auto& control = rig.main().getMixerFilterPanel().filterType;

    for (const auto skin : { StyleSheet2::MKI, StyleSheet2::MKII, StyleSheet2::MKIII })
    {
        rig.editor().setNewSkin(skin);
        for (int value = 0; value < 3; ++value)
        {
            rig.setPlain("FilterType", static_cast<float>(value));
            // The control follows the parameter with a delay, and painting sooner could draw the
            // previous face.
            EXPECT_TRUE(Pump::until([&] { return control.getValue() == value; }));
            juce::Image drawn(juce::Image::ARGB, 41, 147, true);
            juce::Graphics g(drawn);
            control.paint(g);
            const auto expected = archive.codeOf(skin == StyleSheet2::MKII ? gold[value] : white[value]);
            EXPECT_EQ(drawn.getPixelAt(20, 1), expected) << skin << " " << value;
            // Two frames of 147 rows make 294. Squeezed into 147, row 146 would come from about
            // row 292, in the second frame, and show another code.
            EXPECT_EQ(drawn.getPixelAt(20, 146), expected) << skin << " " << value << ": unscaled, cropped";
        }
    }
}

TEST(MixerLevels, ExactlyTheGainSlidersOfThePanelsReadInDecibels)
{
    SynthPanelRig rig;
    const std::set<juce::String> gains { "VCAGain", "NoiseAmp", "SubOscAmp", "VCO1Amp", "VCO2Amp", "VCAModAmount",
                                         "ADSRSustain", "SHLevel1", "SHLevel2" };
    auto& main = rig.main();
    Morvex_GUI_Base* panels[] = { &main.getSubOscPanel(),      &main.getVCOPanel(0),      &main.getVCOPanel(1),
                                  &main.getSampleHoldPanel(), &main.getMixerFilterPanel(), &main.getEnvelopePanel() };
    std::set<juce::String> seen;
    for (auto* panel : panels)
        for (auto* slider : panel->initialisedSliders)
        {
            const auto id = slider->getName();
            const bool decibel = gains.count(id) == 1;
            // Compares two truth values, so it fails both for a gain slider without decibels and
            // for any other slider that has them.
            EXPECT_EQ(slider->getTextFromValue(0.5) == "-6.02 dB", decibel) << id;
            if (! decibel)
                continue;
            seen.insert(id);
            EXPECT_EQ(slider->getTextFromValue(1.0), "0.00 dB") << id;
            EXPECT_EQ(slider->getTextFromValue(0.0), "-INF dB") << id;
            EXPECT_NEAR(slider->getValueFromText("-6 dB"), std::pow(10.0, -6.0 / 20.0), 1e-9) << id;
        }
    // Without this, a gain slider missing from the panels would go unnoticed, as the loop checks
    // only the sliders it finds.
    EXPECT_EQ(seen, gains);
}

TEST(SteppedTune, TheCoarseSlidersStepInWholeUnitsWithTheModifierAndTheFineOnesDoNot)
{
    SynthPanelRig rig;
    rig.stage.settings().setProperty(Nodes::SteppedVCOTuneModifier, KVJuce_Slider::AltKey, nullptr);
    auto& main = rig.main();
    struct Case
    {
        KV_ModdedComponentWrapper& control;
        bool stepped;
    };
    const Case cases[] = { { main.getVCOPanel(0).coarse, true },   { main.getVCOPanel(0).fine, false },
                           { main.getVCOPanel(1).coarse, true },   { main.getVCOPanel(1).fine, false },
                           { main.getSubOscPanel().coarse, true }, { main.getSubOscPanel().fine, false } };
    for (const auto& c : cases)
    {
        const auto id = c.control.slider.getName();
        // Starts in the middle of the range, leaving room to move up, and gives the check after
        // the drag a known value to differ from.
        rig.setNormalised(id, 0.5f);
        Pump::forMilliseconds(5);
        const auto thumb = rig.thumbOf(c.control.slider);
        // The modifier has to be down before the press, since the interval is already checked
        // right after it.
        rig.keys.change(juce::ModifierKeys::altModifier);
        rig.press(thumb);
        // Stepping works by giving the parameter's range an interval of 1 while the slider is
        // held. The fine sliders keep 0, and the coarse ones must return to 0 on release.
        EXPECT_EQ(rig.parameter(id).getNormalisableRange().interval, c.stepped ? 1.0f : 0.0f) << id;
        rig.dragTo(thumb - juce::Point<float>(0.0f, 13.0f));
        // Read while the button is still down, when the stepped interval is in force.
        const float moved = rig.plain(id);
        rig.release(thumb - juce::Point<float>(0.0f, 13.0f));
        rig.keys.change({});
        if (c.stepped)
            EXPECT_FLOAT_EQ(moved, std::round(moved)) << id;
        else
            EXPECT_NE(moved, std::round(moved)) << id;
        EXPECT_NE(rig.normalised(id), 0.5f) << id << " moved";
        EXPECT_EQ(rig.parameter(id).getNormalisableRange().interval, 0.0f) << id << " after release";
    }
}
} // namespace
