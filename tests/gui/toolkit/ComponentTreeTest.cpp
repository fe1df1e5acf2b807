/*
 * Checks the helpers that walk a component tree by type, a value tree listener that forwards to
 * assignable functions, and the darkening overlay. The walks run on one small tree built by the
 * fixture and are judged by the order of the names they meet. The listener's calls are gathered as
 * text, so a missing, extra or misplaced call changes one joined string. The overlay is painted
 * onto a white image and its pixels are read back.
 */
#include "gui/toolkit/ComponentTree.h"
#include "gui/toolkit/KV_ValueTreeListener.h"
#include "gui/toolkit/TranslucentOverlay.h"

#include <gtest/gtest.h>

namespace
{
struct Marked : juce::Component
{
    explicit Marked(const juce::String& name) { setName(name); }
};

// root ─ a(Marked) ─ a1(Marked) ─ a11(Marked "deep")
//      │           └ plain ─ p1(Marked "deep")
//      └ b(Marked "deep")
class ComponentWalks : public ::testing::Test
{
protected:
    ComponentWalks()
    {
        // addChildComponent, unlike addAndMakeVisible, leaves a child hidden, so the walks are
        // shown to ignore visibility.
        root.addChildComponent(a);
        root.addChildComponent(b);
        a.addChildComponent(a1);
        a.addChildComponent(plain);
        a1.addChildComponent(a11);
        plain.addChildComponent(p1);
    }

    juce::Component root, plain;
    Marked a { "a" }, a1 { "a1" }, a11 { "deep-a11" }, p1 { "deep-p1" }, b { "deep-b" };
};

TEST_F(ComponentWalks, VisitsEveryNestedMatchOuterFirstAndNeverTheParent)
{
    juce::StringArray visited;
    // plain is not a Marked, so it is not reported, yet the walk must still pass through it to
    // reach deep-p1.
    callOnAllChildren<Marked>(root, [&](Marked* m) { visited.add(m->getName()); });
    EXPECT_EQ(visited.joinIntoString(","), "a,a1,deep-a11,deep-p1,deep-b");

    visited.clear();
    callOnAllChildren<Marked>(a11, [&](Marked* m) { visited.add(m->getName()); });
    EXPECT_TRUE(visited.isEmpty());
}

TEST_F(ComponentWalks, SearchFindsADeepMatchBeforeALaterFirstLevelOne)
{
    const auto isDeep = [](Marked* m) { return m->getName().startsWith("deep"); };
    // Both a11 and b satisfy the condition. a11 wins although it lies three levels down, because
    // all of a's branch is searched before b.
    EXPECT_EQ(getChildComponentOfClassWithCondition<Marked>(root, isDeep), &a11);
    EXPECT_EQ(getChildComponentOfClassWithCondition<Marked>(plain, isDeep), &p1);
    EXPECT_EQ(getChildComponentOfClassWithCondition<Marked>(a11, isDeep), nullptr);
    EXPECT_EQ(getChildComponentOfClassWithCondition<Marked>(root, [](Marked*) { return false; }), nullptr);
}

TEST(ValueTreeListenerTest, ForwardsToTheSetFunctionsAndLeavesItsTree)
{
    juce::ValueTree tree("T");
    juce::StringArray heard;
    {
        KV_ValueTreeListener listener;
        listener.childAdded = [&](juce::ValueTree&, juce::ValueTree& c) { heard.add("added " + c.getType().toString()); };
        listener.childRemoved = [&](juce::ValueTree&, juce::ValueTree&, int i) { heard.add("removed " + juce::String(i)); };
        // The listener needs this pointer as well as addListener: its destructor uses it to leave
        // the tree, which outlives it here.
        listener.tree = &tree;
        tree.addListener(&listener);

        tree.setProperty("p", 1, nullptr); // no property function: ignored
        tree.appendChild(juce::ValueTree("C"), nullptr);
        tree.removeChild(0, nullptr);
        listener.propertyChanged = [&](juce::ValueTree&, const juce::Identifier& p) { heard.add(p.toString()); };
        tree.setProperty("q", 2, nullptr);
    }
    tree.setProperty("r", 3, nullptr); // the destroyed listener has left the tree
    EXPECT_EQ(heard.joinIntoString(","), "added C,removed 0,q");

    KV_ValueTreeListener neverAdded; // destroying one without a tree removes nothing
}

TEST(TranslucentOverlayTest, DarkensWhiteToSixtyPercent)
{
    juce::Image image(juce::Image::ARGB, 100, 100, true);
    juce::Graphics g(image);
    g.fillAll(juce::Colours::white);
    TranslucentOverlay overlay;
    overlay.setBounds(0, 0, 100, 100);
    overlay.paintEntireComponent(g, false);
    // Three fifths of white is 255 x 0.6 = 153; the tolerance of 1 allows for rounding in the
    // blend.
    const auto centre = image.getPixelAt(50, 50);
    EXPECT_NEAR(centre.getRed(), 153, 1);
    EXPECT_NEAR(centre.getGreen(), 153, 1);
    EXPECT_NEAR(centre.getBlue(), 153, 1);
    EXPECT_EQ(image.getPixelAt(0, 0).getRed(), 255) << "the corners are rounded away";
}
} // namespace
