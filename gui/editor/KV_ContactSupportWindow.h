#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// What the editor shows instead of its images when the resource archive cannot be used: a
// dark panel with an orange rim, the built-in logo, the message that the resource file is
// missing, or damaged with the entries that cannot be read, and a "Support" button that opens
// the support page.
class KV_ContactSupportWindow : public juce::Component
{
public:
    // The panel's own look: the orange-rimmed dark button with an "Oswald" label.
    class KV_LF : public juce::LookAndFeel_V4
    {
    public:
        KV_LF();
        void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& background,
                                  bool highlighted, bool down) override;
        juce::Font getTextButtonFont(juce::TextButton& button, int buttonHeight) override;
    };

    KV_ContactSupportWindow();
    ~KV_ContactSupportWindow() override;

    void paint(juce::Graphics& g) override;
    void resized() override;

    // Entries of the archive that cannot be read: the message then says the file is damaged.
    void setDamagedEntries(const juce::StringArray& entries);
    // The two lines of the message.
    juce::StringArray getMessageLines() const;

    juce::TextButton& getSupportButton() noexcept { return supportButton; }
    // The box the two message lines are fitted into, and their font height.
    juce::Rectangle<int> getMessageBox() const;
    float getMessageFontHeight() const;

private:
    KV_LF lookAndFeel;
    std::unique_ptr<juce::Drawable> logo;
    juce::TextButton supportButton;
    juce::StringArray damagedEntries;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(KV_ContactSupportWindow)
};
