/*
 * Shows one modal alert, places its child components and takes it down again. Construction leaves
 * it hidden; the async update then makes it modal, visible and frontmost. Drawing is left to the
 * look-and-feel while resized places the children, so both have to work out the same box from the
 * same bounds. A button press passes on the entered text, then the button's index, and dismisses
 * the alert last, because onDismissed ends its life.
 */
#include "gui/toolkit/KVJuce_UPB_Alert.h"

#include "gui/toolkit/KVJuce_UPB_LookAndFeel.h"
#include "gui/toolkit/UPB_StyleSheet.h"

KVJuce_UPB_Alert::KVJuce_UPB_Alert (juce::Component* hostComponent, std::function<void (int)> resultCallback,
                                    juce::String alertTitle, juce::String alertMessage,
                                    const juce::String& buttonText1, const juce::String& buttonText2,
                                    const juce::String& buttonText3, bool hostHidden, bool withProgressBar,
                                    bool withTextField)
    : host (hostComponent),
      onResult (std::move (resultCallback)),
      title (std::move (alertTitle)),
      message (std::move (alertMessage)),
      hostWasHidden (hostHidden),
      hasProgressBar (withProgressBar),
      hasTextField (withTextField)
{
    setOpaque (false);
    setVisible (false);
    initButton (button1, buttonText1, "b1");
    initButton (button2, buttonText2, "b2");
    initButton (button3, buttonText3, "b3");
}

void KVJuce_UPB_Alert::initButton (juce::TextButton& button, const juce::String& text, const juce::String& name)
{
    // With an empty text the button is neither added nor made visible. layOutButtons picks its
    // layout from that visibility, so this early return also decides how the row looks.
    if (text.isEmpty())
        return;

    addAndMakeVisible (button);
    button.setButtonText (text);
    button.setName (name);
    button.onClick = [this, &button] { buttonClicked (button); };
}

void KVJuce_UPB_Alert::handleAsyncUpdate()
{
    // The last argument keeps JUCE from deleting the alert when the modal state ends; its owner
    // does that.
    enterModalState (true, nullptr, false);
    setVisible (true);
    toFront (true);
}

void KVJuce_UPB_Alert::buttonClicked (const juce::Button& button)
{
    const auto& name = button.getName();
    const auto index = name == "b1" ? 0 : name == "b2" ? 1 : name == "b3" ? 2 : -1;

    // The text goes out before the index, so a result handler can already rely on it. If the flag
    // is set but no field exists, the callback still runs, with an empty string.
    if (hasTextField && onTextEntered)
        onTextEntered (textField != nullptr ? textField->getText() : juce::String());

    if (onResult)
        onResult (index);

    dismiss();
}

void KVJuce_UPB_Alert::dismiss()
{
    exitModalState (1);
    dismissed = true;
    // The purge destroys this alert, so the call runs from a copy.
    const auto purge = onDismissed;
    // onDismissed has to be set by now, as calling an empty std::function throws.
    purge();
}

void KVJuce_UPB_Alert::showItemList (const juce::StringArray& items)
{
    itemList = std::make_unique<juce::TextEditor>();
    // Word wrap is off, so a long item stays on its one line.
    itemList->setMultiLine (true, false);
    itemList->setReadOnly (true);
    itemList->setScrollbarsShown (true);
    itemList->setCaretVisible (false);
    const auto font = UPB_StyleSheet::getRegularFont();
    itemList->setFont (font.withHeight (font.getHeight() * 0.75f));
    itemList->setText (items.joinIntoString ("\n"), false);
    addAndMakeVisible (*itemList);
    // The new field has no bounds until this runs. The repaint is needed too, since paint passes
    // on whether a list exists and the message area depends on it.
    resized();
    repaint();
}

void KVJuce_UPB_Alert::paint (juce::Graphics& g)
{
    auto* look = dynamic_cast<KVJuce_UPB_LookAndFeel*> (&getLookAndFeel());
    jassert (look != nullptr); // alerts draw only in the browser look or a subclass of it

    if (look != nullptr)
        look->drawKV_Alert (g, getLocalBounds(), title, message, itemList != nullptr);
}

void KVJuce_UPB_Alert::resized()
{
    const auto w = getWidth(), h = getHeight();
    auto bw = (int) (w * 0.5), bh = (int) (h * 0.5);
    auto bx = (w - bw) / 2, by = (h - bh) / 2;

    // Scales the box about its centre, the same geometry as the look-and-feel's alertBoxIn. In an
    // 800 x 600 alert with a multiplier of 1.5, the 400 x 300 box at (200, 150) becomes 600 x 450
    // at (100, 75).
    if (const auto m = UPB_StyleSheet::fontSizeMultiplier; m != 1.0f)
    {
        const auto scaledW = (int) ((float) bw * m), scaledH = (int) ((float) bh * m);
        bx += (bw - scaledW) / 2;
        by += (bh - scaledH) / 2;
        bw = scaledW;
        bh = scaledH;
    }

    boxBounds = { bx, by, bw, bh };
    const auto at = [&] (double fx, double fy, double fw, double fh)
    {
        return juce::Rectangle<int> (bx + (int) (bw * fx), by + (int) (bh * fy), (int) (bw * fw), (int) (bh * fh));
    };

    // A progress alert places its bar alone: the return skips the list, the text field and the
    // buttons.
    if (hasProgressBar && progressComponent != nullptr)
    {
        progressComponent->setBounds (at (0.2375, 0.4375, 0.525, 0.125));
        return;
    }

    if (itemList != nullptr)
        itemList->setBounds (KVJuce_UPB_LookAndFeel::listAreaIn (getLocalBounds()));

    if (hasTextField && textField != nullptr)
        textField->setBounds (at (0.2375, 0.5875, 0.525, 0.125));

    layOutButtons (boxBounds);
}

int KVJuce_UPB_Alert::widthForOneLine (juce::TextButton& button)
{
    // The framework's button text keeps an indent on each side of min(font height, 2 + a
    // quarter of the height) and breaks a line that does not fit between them.
    const auto h = button.getHeight();
    const auto font = getLookAndFeel().getTextButtonFont (button, h);
    const auto indent = juce::jmin (juce::roundToInt (font.getHeight() * 0.6f), 2 + h / 4);
    // The 2 extra pixels are slack for rounding. At height 40 with an 18 px font the indent is
    // min(11, 12) = 11, so a 61.3 px text gives 62 + 22 + 2 = 86.
    return (int) std::ceil (font.getStringWidthFloat (button.getButtonText())) + 2 * indent + 2;
}

void KVJuce_UPB_Alert::layOutButtons (juce::Rectangle<int> box)
{
    const auto bw = box.getWidth(), bh = box.getHeight();
    const auto place = [&] (juce::TextButton& button, double f)
    {
        button.setBounds (box.getX() + (int) (bw * f), box.getY() + (int) (bh * 0.7875), (int) (bw * 0.125),
                          (int) (bh * 0.125));
    };

    // The highest visible button selects the layout. Each button is placed before its width is
    // measured, because the measurement reads its height.
    if (button3.isVisible())
    {
        place (button1, 0.2375);
        place (button2, 0.4375);
        place (button3, 0.6375);

        // A text wider than an eighth of the box ("OK & Hide") widens its button, so it stays on
        // one line; the row keeps its gaps and stays centred.
        juce::TextButton* const row[] { &button1, &button2, &button3 };
        int total = 0;
        for (auto* button : row)
        {
            button->setSize (juce::jmax (button->getWidth(), widthForOneLine (*button)), button->getHeight());
            total += button->getWidth();
        }
        const auto gap = (int) (bw * 0.075);
        auto x = box.getCentreX() - (total + 2 * gap) / 2;
        // Unwidened buttons keep the positions set above. In a 400 px box, widths of 90, 50 and 50
        // with 30 px gaps make a 250 px row, which starts 75 px from the left edge.
        if (total > 3 * (int) (bw * 0.125))
            for (auto* button : row)
            {
                button->setTopLeftPosition (x, button->getY());
                x += button->getWidth() + gap;
            }
    }
    else if (button2.isVisible())
    {
        place (button1, 0.3375);
        place (button2, 0.5375);

        for (auto* button : { &button1, &button2 })
            button->setSize (getLookAndFeel().getTextButtonWidthToFitText (*button, button->getHeight()),
                             button->getHeight());

        // A long first text would run into the second button; it keeps a small gap instead.
        const auto room = button2.getX() - button1.getX() - (int) (bw * 0.02);
        // In a 400 px box the buttons start at 135 and 215, so the first may be at most 80 - 8 =
        // 72 px wide. The second grows to the right without a limit here.
        button1.setSize (juce::jmin (button1.getWidth(), room), button1.getHeight());
    }
    else if (button1.isVisible())
    {
        place (button1, 0.4375);
    }
}
