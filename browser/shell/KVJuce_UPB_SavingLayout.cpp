// Where the save page's children go, its Tab order and its background.

#include "browser/shell/BrowserBackground.h"
#include "browser/shell/KVJuce_UPB_Saving.h"
#include "browser/shell/KV_FocusTraverser.h"

namespace
{
// Fields keep a margin of a twentieth of the height they had before, so a second pass settles them.
void placeField (TextBar& field, int x, int y, int width, int height)
{
    // The height read here comes from the previous layout: a field not yet sized gets margin 0 and
    // fills its cell, and one 60 high gives up 3 on each side at the next pass.
    const auto m = static_cast<int> (0.05 * field.getHeight());
    // After a sharp shrink the old margin can outgrow the new cell: a field that was 200 high has
    // margin 10, so a cell of 15 would give -5, and the size stops at 0.
    field.setBounds (x + m, y + m, juce::jmax (0, width - 2 * m), juce::jmax (0, height - 2 * m));
}

juce::Colour dimmed (juce::Colour colour)
{
    // The product is cut to a whole number, so 255 becomes 204 and 51 becomes 40; alpha does not
    // pass through here.
    const auto scale = [] (juce::uint8 channel) { return static_cast<juce::uint8> (channel * 0.8); };
    return juce::Colour (scale (colour.getRed()), scale (colour.getGreen()), scale (colour.getBlue()), colour.getAlpha());
}
} // namespace

// Tab visits a row's field, then its button, row by row, and the text boxes last. The traverser
// belongs to the caller but only borrows the components.
std::unique_ptr<juce::ComponentTraverser> KVJuce_UPB_Saving::createKeyboardFocusTraverser()
{
    std::vector<juce::Component*> order;
    for (auto* row : getAddTagRows())
    {
        order.push_back (&row->textBar);
        order.push_back (&row->addButton);
    }
    for (auto* box : getTextBoxes())
        order.push_back (box);
    return std::make_unique<KV_FocusTraverser> (std::move (order));
}

void KVJuce_UPB_Saving::resized()
{
    const auto W = getWidth(), H = getHeight();
    const auto w = (float) W, h = (float) H;
    // At a width of 1000 a column is 185, so the four columns take 740 and the metadata area gets
    // 260.
    const auto col = static_cast<int> (w * 0.2f * 0.925f);
    const auto top = static_cast<int> (h * 0.1f);
    const auto listH = static_cast<int> (h - 2.0f * (h * 0.1f));

    const std::array<juce::Component*, 4> headers { &collectionHeader, &categoryHeader, &typesHeader, &timbresHeader };
    const auto pickers = getTagPickers();
    const auto rows = getAddTagRows();
    for (int c = 0; c < 4; ++c)
    {
        const auto x = c * col;
        headers[(size_t) c]->setBounds (c == 0 ? 0 : headers[(size_t) c - 1]->getRight(), 0, col, top);
        pickers[(size_t) c]->setBounds (x, top, col, listH);
        rows[(size_t) c]->addButton.setBounds (static_cast<int> (col * (c + 0.8)), static_cast<int> (H * 0.925),
                                               static_cast<int> (W * 0.04), static_cast<int> (H * 0.05));
        placeField (rows[(size_t) c]->textBar, x, static_cast<int> (H * 0.9), col, top);
    }

    // Read after the loop, since the header's edge from before a resize would shift the whole
    // metadata area.
    const auto left = timbresHeader.getRight();
    const auto rest = W - left;
    const auto half = static_cast<int> (0.5 * rest);
    const auto mid = static_cast<int> (left + 0.5 * rest);
    const auto row = static_cast<int> (H * 0.1);
    // Rows start at fractions of the full height, so truncation does not add up: at 432 high a row
    // is 43, yet 0.9 lands on 388, not 387.
    const auto at = [H] (double fraction) { return static_cast<int> (fraction * H); };

    metadataHeader.setBounds (left, 0, rest, top);
    nameHeader.setBounds (left, at (0.1), half, row);
    authorHeader.setBounds (mid, at (0.1), half, row);
    placeField (nameBox, left, at (0.2), half, row);
    placeField (authorBox, mid, at (0.2), half, row);
    notesHeader.setBounds (left, at (0.3), rest, row);
    placeField (notesBox, left, at (0.4), rest, static_cast<int> (2 * 0.1 * H));
    macro1Header.setBounds (left, at (0.6), half, row);
    macro2Header.setBounds (mid, at (0.6), half, row);
    placeField (macro1Box, left, at (0.7), half, row);
    placeField (macro2Box, mid, at (0.7), half, row);
    macro3Header.setBounds (left, at (0.8), half, row);
    macro4Header.setBounds (mid, at (0.8), half, row);
    placeField (macro3Box, left, at (0.9), half, row);
    placeField (macro4Box, mid, at (0.9), half, row);

    const auto fillWidth = static_cast<int> (rest * 0.05), fillHeight = static_cast<int> (H * 0.05);
    // The buttons end just inside their half: with left 740 and rest 260, the left one covers 850
    // to 863 and mid is 870.
    const auto leftFill = static_cast<int> (left + 0.425 * rest), rightFill = static_cast<int> (left + 0.925 * rest);
    authorFill.button.setBounds (rightFill, at (0.1), fillWidth, fillHeight);
    macro1Fill.button.setBounds (leftFill, at (0.6), fillWidth, fillHeight);
    macro2Fill.button.setBounds (rightFill, at (0.6), fillWidth, fillHeight);
    macro3Fill.button.setBounds (leftFill, at (0.8), fillWidth, fillHeight);
    macro4Fill.button.setBounds (rightFill, at (0.8), fillWidth, fillHeight);

    directoriesButton.setBoundsRelative (0.00925f, 0.025f, 0.05f, 0.05f);
    refreshButton.setBoundsRelative (0.124875f, 0.025f, 0.05f, 0.05f);
    whiteBorder.setBounds (3 * col, top, col, listH + H / 10);
}

void KVJuce_UPB_Saving::paint (juce::Graphics& g)
{
    const auto background = browserBackground (getLookAndFeel());
    g.setColour (background);
    // The browser marks this page opaque, so JUCE draws nothing behind it and the fill has to
    // reach every edge.
    g.fillRect (getLocalBounds().expanded (1));

    const auto w = (float) getWidth(), h = (float) getHeight();
    const auto s = h * 0.1f;
    g.setColour (dimmed (background));
    // 0.2 x 3.7 is 0.74 of the width, the four columns of resized(); the second rectangle takes
    // the remaining 0.26.
    g.fillRect (juce::Rectangle<float> (0.0f, 8.9f * s, w * 0.2f * 3.7f, 1.1f * s));
    g.fillRect (juce::Rectangle<float> (w * 0.2f * 3.7f, 0.0f, w * 0.26f, h));
}
