#include "tools/snapshot/XModViews.h"

#include "engine/parameters/StateNodes.h"
#include "gui/panels/PanelLayout.h"

#include <iostream>

namespace
{
namespace Nodes = Constants::StateNodes;

bool writePng(const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out(file);
    if (! out.openedOk() || ! juce::PNGImageFormat().writeImageToStream(image, out))
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return false;
    }
    std::cout << file.getFullPathName() << "\n";
    return true;
}

// The XMod editor's part of the extended view at the canvas's own scale, section background included.
juce::Image xmodPanelAlone(SnapshotStage& stage, int width)
{
    stage.setWidth(PanelLayout::canvas.width);
    const auto& panel = stage.editor().getRootComponent().getFXSection().getXModPanel();
    auto image = stage.render().getClippedImage(panel.getBounds());
    stage.setWidth(width);
    return image;
}
} // namespace

bool renderXModViews(SnapshotStage& stage, int width, const juce::File& out, const juce::String& skin, bool withOverlay)
{
    stage.settings().setProperty(Nodes::ExtendMode, true, nullptr);
    stage.setWidth(width);
    auto& panel = stage.editor().getRootComponent().getFXSection().getXModPanel();
    panel.updateAttachments("VCFFreq");
    bool ok = writePng(stage.render(), out.getChildFile(skin + "-xmod-extended.png"));
    ok = writePng(xmodPanelAlone(stage, width), out.getChildFile(skin + "-xmod-panel.png")) && ok;
    if (withOverlay)
    {
        panel.updateAttachments("DelayAmount");
        stage.getProcessor().getProcessorData().setProperty(Nodes::DelayLock, true, nullptr);
        ok = writePng(xmodPanelAlone(stage, width), out.getChildFile(skin + "-xmod-locked.png")) && ok;
        stage.getProcessor().getProcessorData().setProperty(Nodes::DelayLock, false, nullptr);
        panel.updateAttachments("VCFFreq");
    }
    return ok;
}
