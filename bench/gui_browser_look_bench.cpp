// Paint costs of the patch browser's look: the browser paints about 30 rows a frame
// and must scroll within 16 ms a frame, and alerts repaint over it.
#include "gui/toolkit/KVJuce_UPB_AlertManager.h"
#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
constexpr int rowWidth = 1000, rowHeight = 35;

// Look, image and graphics context are built once outside the loop, so the timing covers only the
// draw calls. Each row is painted over the last on one strip that isn't cleared between
// iterations.
template <typename DrawRow>
void paintRows (benchmark::State& state, DrawRow drawRow)
{
    KVJuce_UPB_LookAndFeel look;
    juce::Image image (juce::Image::ARGB, rowWidth, rowHeight, true);
    juce::Graphics g (image);
    int row = 0;

    for (auto _ : state)
    {
        // One row in seven is drawn selected: 3, 10, 17 and so on, so the mean blends both states.
        drawRow (look, row, g, row % 7 == 3);
        ++row;
    }

    benchmark::DoNotOptimize (image.getPixelAt (500, 17));
}

void BM_drawPatchListboxRow (benchmark::State& state)
{
    paintRows (state, [] (KVJuce_UPB_LookAndFeel& look, int row, juce::Graphics& g, bool selected) {
        look.drawPatchListboxRow (row, g, rowWidth, rowHeight, "Morvex 3 Persuader", selected);
    });
}

void BM_drawListboxRow (benchmark::State& state)
{
    paintRows (state, [] (KVJuce_UPB_LookAndFeel& look, int row, juce::Graphics& g, bool selected) {
        look.drawListboxRow (row, g, rowWidth, rowHeight, "Sequences", selected);
    });
}

// One whole alert, box and two buttons, over a browser-sized host.
void BM_alertPaint (benchmark::State& state)
{
    // Declared before the host, which keeps only a non-owning pointer to it, so it is destroyed
    // after the host.
    KVJuce_UPB_LookAndFeel look;
    juce::Component host;
    host.setLookAndFeel (&look);
    host.setBounds (0, 0, 1185, 751);
    KVJuce_UPB_AlertManager manager (&host);
    manager.createAndShowAlert ([] (int) {}, "WARNING", "A patch with this name already exists. Overwrite it?", "Yes",
                                "Cancel", "", false, false);
    // Relies on the alert being in the list as soon as the call returns, since no message loop
    // runs here.
    auto& alert = *manager.alerts.back();
    alert.setBounds (host.getLocalBounds());
    juce::Image image (juce::Image::ARGB, host.getWidth(), host.getHeight(), true);
    juce::Graphics g (image);

    // Passing false makes the paint honour the component's own alpha.
    for (auto _ : state)
        alert.paintEntireComponent (g, false);

    benchmark::DoNotOptimize (image.getPixelAt (600, 380));
    manager.alerts.clear();
    host.setLookAndFeel (nullptr);
}

// Row times come out in nanoseconds: 16 ms shared by 30 rows leaves about 533,000 each.
BENCHMARK (BM_drawPatchListboxRow);
BENCHMARK (BM_drawListboxRow);
BENCHMARK (BM_alertPaint)->Unit (benchmark::kMicrosecond);
} // namespace
