/*
 * Checks the layout tables alone, without drawing anything: frames, controls and labels are
 * rectangles compared by containment, overlap and distance. The tests lean on each other: labels
 * lie inside their panel's frame and frames do not overlap, so labels need comparing only within
 * one panel. A failure names the panel, control or label concerned and the loops carry on, so one
 * run lists every clash.
 */
#include "gui/panels/PanelLayout.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
std::string nameOf(std::string_view s)
{
    return std::string(s);
}
} // namespace

TEST(PanelLayout, EveryControlAndLabelLiesInItsPanelFrameAndSection)
{
    for (const auto& panel : PanelLayout::panels)
    {
        const auto section = PanelLayout::sectionArea(panel.section);
        EXPECT_TRUE(section.contains(panel.frame)) << panel.name;
        // A control is held to its section only and may reach past its panel's frame; a label may
        // not.
        for (const auto& control : panel.controls)
            EXPECT_TRUE(section.contains(control.bounds)) << panel.name << " " << control.name;
        for (const auto& label : panel.labels)
            EXPECT_TRUE(panel.frame.contains(label.bounds)) << panel.name << " " << label.text;
    }
    for (const auto& label : PanelLayout::mainSectionLabels)
        EXPECT_TRUE(PanelLayout::mainSection.contains(label.bounds)) << label.text;
}

TEST(PanelLayout, NoPrintedLabelHidesUnderAControlOrAnotherLabel)
{
    for (const auto& panel : PanelLayout::panels)
        for (size_t i = 0; i < panel.labels.size(); ++i)
        {
            // Controls of every panel are tried, since a control can reach out of its own frame.
            // The keyboard is left out, so a label may lie over it.
            const auto& label = panel.labels[i];
            for (const auto& other : PanelLayout::panels)
                for (const auto& control : other.controls)
                    if (control.kind != PanelLayout::Kind::keyboard)
                        EXPECT_FALSE(label.bounds.intersects(control.bounds)) << label.text << " under " << control.name;
            for (size_t j = i + 1; j < panel.labels.size(); ++j)
                EXPECT_FALSE(label.bounds.intersects(panel.labels[j].bounds)) << label.text << " over " << panel.labels[j].text;
        }
}

// A caption printed smaller than the others, or against its panel's edge, is one a musician
// cannot read at the default window size. (The XMod editor's slider captions sit on its lower
// edge by design: its sliders reach down to the section's last rows.)
TEST(PanelLayout, EveryCaptionIsPrintedFullSizeAndTheMainPanelsKeepThemClearOfTheirEdge)
{
    constexpr int smallestBand = 18, edgeMargin = 8;
    for (const auto& panel : PanelLayout::panels)
        for (const auto& label : panel.labels)
        {
            if (label.style != PanelLayout::Text::caption)
                continue;
            // Comes before the section check, so the minimum height holds for both sections and
            // the edge distance for the main one alone. With a frame bottom of 800, a label may
            // end at 792 but not at 793.
            EXPECT_GE(label.bounds.height, smallestBand) << panel.name << " " << label.text;
            if (panel.section != PanelLayout::Section::main)
                continue;
            EXPECT_GE(panel.frame.bottom() - label.bounds.bottom(), edgeMargin) << panel.name << " " << label.text;
            EXPECT_GE(label.bounds.y - panel.frame.y, edgeMargin) << panel.name << " " << label.text;
        }
}

TEST(PanelLayout, PanelFramesDoNotOverlap)
{
    for (size_t i = 0; i < std::size(PanelLayout::panels); ++i)
        for (size_t j = i + 1; j < std::size(PanelLayout::panels); ++j)
        {
            const auto& a = PanelLayout::panels[i];
            const auto& b = PanelLayout::panels[j];
            EXPECT_FALSE(a.frame.intersects(b.frame)) << a.name << " / " << b.name;
        }
}

TEST(PanelLayout, ControlNamesAreUniqueWithinAPanel)
{
    // The same name may recur in another panel; only a repeat within one panel fails.
    for (const auto& panel : PanelLayout::panels)
        for (size_t i = 0; i < panel.controls.size(); ++i)
            for (size_t j = i + 1; j < panel.controls.size(); ++j)
                EXPECT_NE(nameOf(panel.controls[i].name), nameOf(panel.controls[j].name)) << panel.name;
}
