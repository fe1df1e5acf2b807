/*
 * Takes parameter changes from whichever thread reports them, parks parameter and value in two
 * atomics, and turns them into label text on the message thread, directly or through the poll. The
 * text-writing methods hold a shared ignore flag while they run, so a change arriving meanwhile is
 * dropped, not queued. Showing a change also starts the hide timer.
 */
#include "gui/editor/KV_Parameter_Display.h"

KV_Parameter_Display::KV_Parameter_Display(juce::AudioProcessorValueTreeState& tree)
    : parameters(tree),
      font(juce::LookAndFeel::getDefaultLookAndFeel().getLabelFont(nameLabel))
{
    addAndMakeVisible(nameLabel);
    addChildComponent(valueLabel);
    // One click opens the editor, and losing focus keeps what was typed instead of discarding it.
    valueLabel.setEditable(true, false, false);
    valueLabel.setJustificationType(juce::Justification::right);
}

KV_Parameter_Display::~KV_Parameter_Display() = default;

void KV_Parameter_Display::setText(const juce::String& text)
{
    const ScopedIgnore ignore(ignoreChanges);
    messageText = text;
    nameLabel.setText(text, juce::dontSendNotification);
    valueLabel.setText({}, juce::dontSendNotification);
    valueLabel.setVisible(false);
}

void KV_Parameter_Display::parameterChanged(const juce::String& parameterID, float newValue)
{
    if (ignoreChanges.load())
        return;
    // An ID that names no parameter leaves the read-out as it is.
    auto* parameter = parameters.getParameter(parameterID);
    if (parameter == nullptr)
        return;

    currentParameter.store(parameter);
    currentValue.store(static_cast<double>(newValue));
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        // This change is shown right here, so a delivery still waiting from another thread would
        // merely repeat it.
        cancelPending();
        handleAsyncUpdate();
    }
    else
    {
        markPending();
    }
}

void KV_Parameter_Display::handleAsyncUpdate()
{
    const ScopedIgnore ignore(ignoreChanges);
    auto* parameter = currentParameter.load();
    if (parameter == nullptr)
        return;
    nameLabel.setText(parameter->getName(50) + ": ", juce::dontSendNotification);
    valueLabel.setVisible(true);
    // The kept value is in the parameter's own units, while getText expects 0 to 1: on a linear 0
    // to 10 range, 5 becomes 0.5.
    const auto normalised = parameter->convertTo0to1(static_cast<float>(currentValue.load()));
    valueLabel.setText(parameter->getText(normalised, 5), juce::dontSendNotification);
    startTimer(4000);
}

void KV_Parameter_Display::resized()
{
    const auto nameWidth = juce::jmin(getWidth(), static_cast<int>(static_cast<float>(getWidth()) * 0.7f));
    nameLabel.setBounds(0, 0, nameWidth, getHeight());
    valueLabel.setBounds(nameWidth, 0, getWidth() - nameWidth, getHeight());
    const auto scaled = font.withHeight(static_cast<float>(getHeight()) * 0.5f);
    nameLabel.setFont(scaled);
    valueLabel.setFont(scaled);
}

void KV_Parameter_Display::ParamValueLabel::textWasEdited()
{
    if (onEdit)
        onEdit();
}

bool KV_Parameter_Display::readsAsOneNumber(const juce::String& typed)
{
    // "12.5 Hz" shrinks to "12.5" and passes; "1.2.3" fails at its second point and "1 2" at the
    // inner space.
    const auto number = typed.removeCharacters("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ").trim();
    auto p = number.getCharPointer();
    if (*p == '+' || *p == '-')
        ++p;
    bool point = false;
    for (; ! p.isEmpty(); ++p)
    {
        if (*p == '.' && ! point)
            point = true;
        else if (! juce::CharacterFunctions::isDigit(*p))
            return false;
    }
    return true;
}
