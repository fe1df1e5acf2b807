#include "gui/toolkit/KVJuce_Slider.h"
#include "resources/ImageFetch.h"
#include "tests/gui/editor/EditorRig.h"

namespace
{
namespace Nodes = Constants::StateNodes;

void forEachSlider(juce::Component& parent, const std::function<void(KVJuce_Slider&)>& f)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* slider = dynamic_cast<KVJuce_Slider*>(child))
            f(*slider);
        forEachSlider(*child, f);
    }
}

// Every overlay a knob or slider can lay over itself: focus corners, glow, thick grading, corona.
void showEveryOverlay(juce::Component& editor, float glowAmount)
{
    forEachSlider(editor, [glowAmount](KVJuce_Slider& s)
    {
        s.isModulatable = s.isXModPanelShown = s.isXModFocused = true;
        s.setGlowAmount(glowAmount);
        s.isDropHighlighted = s.showCoronas = true;
        s.macroAmounts = { 0.25f, 0.0f, 0.0f, 0.0f };
    });
}

// The archive paths asked for while the whole editor paints once.
juce::StringArray fetchedByOnePaint(juce::Component& editor)
{
    juce::StringArray fetched;
    const juce::ScopedValueSetter<std::function<void(const juce::String&)>> watch(
        Paths::onFetch, [&fetched](const juce::String& path) { fetched.addIfNotAlreadyThere(path); });
    juce::Image image(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
    juce::Graphics g(image);
    editor.paintEntireComponent(g, true);
    return fetched;
}
} // namespace

// The looks and controls hold their images from the moment their skin is set: a paint neither
// builds an archive path nor looks one up, so it touches neither the archive nor the disk.
TEST(EditorPaint, APaintOfTheWholeEditorFetchesNothingInAnySkinWithEveryOverlayShowing)
{
    for (const bool extended : { false, true })
    {
        EditorRig rig({ 0, extended });
        auto& editor = rig.editor();
        for (int skin : { 0, 1, 2, 0 })
        {
            SCOPED_TRACE(juce::String(skin) + (extended ? " extended" : " collapsed"));
            rig.settings().setProperty(Nodes::EditorSkin, skin, nullptr);
            for (const float glow : { 0.0f, 0.05f, 0.5f, 1.0f })
            {
                showEveryOverlay(editor, glow);
                const auto fetched = fetchedByOnePaint(editor);
                EXPECT_TRUE(fetched.isEmpty()) << glow << ": " << fetched.joinIntoString(", ");
            }
        }
    }
}
