/*
 * Switches the stage to the extended view and passes each rendered picture to save, continuing
 * after a failure. The panel pictures resize the shared editor for a moment, and the overlay step
 * changes processor state, so each puts back what it changed. Extended mode itself stays on.
 */
#include "tools/snapshot/XModViews.h"

#include "engine/parameters/StateNodes.h"
#include "gui/panels/PanelLayout.h"

namespace
{
namespace Nodes = Constants::StateNodes;

// The XMod editor's part of the extended view at the canvas's own scale, section background included.
juce::Image xmodPanelAlone(SnapshotStage& stage, int width)
{
    stage.setWidth(PanelLayout::canvas.width);
    const auto& panel = stage.editor().getRootComponent().getFXSection().getXModPanel();
    auto image = stage.render().getClippedImage(panel.getBounds());
    // Back to the caller's width, since the stage is shared with later renders.
    stage.setWidth(width);
    return image;
}
} // namespace

bool renderXModViews(SnapshotStage& stage, int width, bool withOverlay,
                     const std::function<bool(const juce::Image&, const juce::String&)>& save)
{
    stage.settings().setProperty(Nodes::ExtendMode, true, nullptr);
    stage.setWidth(width);
    auto& panel = stage.editor().getRootComponent().getFXSection().getXModPanel();
    panel.updateAttachments("VCFFreq");
    bool ok = save(stage.render(), "xmod-extended");
    ok = save(xmodPanelAlone(stage, width), "xmod-panel") && ok;
    if (withOverlay)
    {
        auto& processorData = stage.getProcessor().getProcessorData();
        panel.updateAttachments("DelayAmount");
        // Set while the panel is on "DelayAmount", so the lock applies to what it shows; cleared
        // again after the picture.
        processorData.setProperty(Nodes::DelayLock, true, nullptr);
        ok = save(xmodPanelAlone(stage, width), "xmod-locked") && ok;
        processorData.setProperty(Nodes::DelayLock, false, nullptr);
        panel.updateAttachments("VCFFreq");
    }
    return ok;
}
