/*
 * Takes close-ups by cutting component areas out of the editor. It switches the stage to extended
 * mode and a fixed width first and leaves both that way, so a caller that wants another size must
 * set it again. MIDI learn and the delay lock are switched on for one picture each and then set to
 * false.
 */
#include "tools/snapshot/GlobalPanelViews.h"

#include "engine/parameters/StateNodes.h"

namespace
{
namespace Nodes = Constants::StateNodes;

juce::Image cut(Morvex3AudioProcessorEditor& editor, juce::Rectangle<int> area)
{
    return editor.createComponentSnapshot(area, true, 1.0f);
}

juce::Rectangle<int> inEditor(Morvex3AudioProcessorEditor& editor, juce::Component& part)
{
    // getBounds() is relative to the parent, so the conversion starts from the parent and not from
    // the part.
    return editor.getLocalArea(part.getParentComponent(), part.getBounds());
}
} // namespace

bool renderGlobalPanelViews(SnapshotStage& stage,
                            const std::function<bool(const juce::Image&, const juce::String&)>& shoot)
{
    stage.settings().setProperty(Nodes::ExtendMode, true, nullptr);
    stage.setWidth(2607);
    auto& editor = stage.editor();
    auto& root = editor.getRootComponent();
    auto& main = root.getMainSection();
    auto& fx = root.getFXSection();
    auto& learn = stage.getProcessor().getMidiCCManager().mappingTree;
    auto& processorData = stage.getProcessor().getProcessorData();

    bool ok = shoot(cut(editor, inEditor(editor, main.getGlobalStrip())), "global-strip");
    const auto macros = inEditor(editor, main.getMacroPanel());
    ok = shoot(cut(editor, macros), "macros-learn-off") && ok;
    learn.setProperty(Nodes::MidiLearn, true, nullptr);
    ok = shoot(cut(editor, macros), "macros-learn-on") && ok;
    learn.setProperty(Nodes::MidiLearn, false, nullptr);

    processorData.setProperty(Nodes::DelayLock, true, nullptr);
    // One rectangle enclosing the three panels, with whatever lies between them.
    const auto effects = inEditor(editor, fx.getDistortionPanel())
                             .getUnion(inEditor(editor, fx.getDelayPanel()))
                             .getUnion(inEditor(editor, fx.getReverbPanel()));
    ok = shoot(cut(editor, effects), "effects-delay-locked") && ok;
    processorData.setProperty(Nodes::DelayLock, false, nullptr);
    return ok;
}
