/*
 * Keeps one vblank listener on the window that holds the component, and moves it when the
 * component changes windows.
 */
#include "gui/toolkit/VBlankPoll.h"

VBlankPoll::VBlankPoll(juce::Component& c) : component(c)
{
    component.addComponentListener(this);
    // A component already in a window gets no hierarchy callback for it, so the first registration
    // happens here.
    follow();
}

VBlankPoll::~VBlankPoll()
{
    component.removeComponentListener(this);
    leave();
}

void VBlankPoll::follow()
{
    auto* now = component.getPeer();
    if (now == peer && juce::ComponentPeer::isValidPeer(peer))
        return;
    leave();
    peer = now;
    if (peer != nullptr)
        peer->addVBlankListener(this);
}

void VBlankPoll::leave()
{
    // A window already gone took its listeners with it.
    if (peer != nullptr && juce::ComponentPeer::isValidPeer(peer))
        peer->removeVBlankListener(this);
    peer = nullptr;
}
