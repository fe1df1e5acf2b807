#pragma once

#include <string>

/** A minimal X11 client for tests: finds a top-level window by its title and asks it to close the way
    a window manager's close button does (WM_DELETE_WINDOW). */
class X11Client
{
public:
    X11Client();
    ~X11Client();

    bool isConnected() const { return display != nullptr; }

    /** Waits up to timeoutMs for a window titled exactly `title`; returns its id or 0. */
    unsigned long waitForWindow (const std::string& title, int timeoutMs);

    /** Window position in root coordinates, {x, y}; false if the window is gone. */
    bool getPosition (unsigned long window, int& x, int& y);

    /** Size of the default screen, {width, height}. */
    void getScreenSize (int& width, int& height);

    void requestClose (unsigned long window);

    /** Moves the display's real pointer; without a window manager the keyboard focus follows it. */
    void warpPointer (int x, int y);

private:
    unsigned long findWindow (unsigned long parent, const std::string& title);

    struct _XDisplay* display = nullptr;
};
