/*
 * Sets a few parameters on a fresh stage, once collapsed and once extended, and saves the same
 * strip of the editor from each. Each pass has its own processor, so nothing carries over between
 * them. A failed write is reported and the other pass still runs.
 */
#include "tools/snapshot/SynthPanelViews.h"

#include "engine/parameters/StateNodes.h"

#include <iostream>

namespace
{
void setPlain(juce::AudioProcessorValueTreeState& tree, const char* id, float value)
{
    // An unknown id is skipped silently. The host call takes a 0 to 1 value, so the plain one is
    // converted through the parameter's own range.
    if (auto* p = tree.getParameter(id))
        p->setValueNotifyingHost(p->convertTo0to1(value));
}

void playSomething(Morvex3AudioProcessor& processor)
{
    auto& tree = processor.getValueTreeState();
    setPlain(tree, "PPCBendAmount", 0.6f);
    setPlain(tree, "PPCLfoDepth", 0.4f);
    setPlain(tree, "FilterType", 1.0f);
    setPlain(tree, "ATDestination", 5.0f);
    setPlain(tree, "VelocityDestination", 2.0f);
}
} // namespace

bool renderSynthPanelViews(const SnapshotStage::Options& base, const juce::File& out, const juce::String& skinName)
{
    bool ok = true;
    for (const bool extended : { false, true })
    {
        auto options = base;
        options.extended = extended;
        SnapshotStage stage(options);
        playSomething(stage.getProcessor());
        stage.setWidth(2607);
        // The panel row: canvas y 430 to 1510 above the preset bar.
        const auto top = extended ? 430 : 30;
        // Both strips are 1080 high: extended covers y 430 to 1510, collapsed 30 to 1110, which is
        // 400 higher.
        const auto image = stage.editor().createComponentSnapshot({ 0, top, 2607, 1080 }, true, 1.0f);
        const auto file = out.getChildFile(skinName + "-synth-panels-" + (extended ? "extended" : "collapsed") + ".png");
        file.deleteFile();
        juce::FileOutputStream stream(file);
        const bool written = stream.openedOk() && juce::PNGImageFormat().writeImageToStream(image, stream);
        std::cout << (written ? "" : "cannot write ") << file.getFullPathName() << "\n";
        ok = written && ok;
    }
    return ok;
}
