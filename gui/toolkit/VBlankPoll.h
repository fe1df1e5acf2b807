#pragma once

#include "engine/parameters/MessageThreadPoll.h"

#include <juce_gui_basics/juce_gui_basics.h>

// Runs the message-thread poll at the vblanks of the window a component sits in, so an open
// editor wakes the thread once per frame rather than for the vblank and the poll's timer apart.
class VBlankPoll : private juce::ComponentPeer::VBlankListener, private juce::ComponentListener
{
public:
    explicit VBlankPoll(juce::Component& component);
    ~VBlankPoll() override;

private:
    void onVBlank() override { poll->pollAtVBlank(); }
    void componentParentHierarchyChanged(juce::Component&) override { follow(); }
    void follow();
    void leave();

    juce::Component& component;
    juce::ComponentPeer* peer = nullptr;
    juce::SharedResourcePointer<MessageThreadPoll> poll;

    JUCE_DECLARE_NON_COPYABLE(VBlankPoll)
};
