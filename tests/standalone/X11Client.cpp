/*
 * Watches and steers another program's windows over an X connection of its own. waitForWindow
 * searches the window tree from the root until a title matches, and the id it returns feeds
 * getPosition and requestClose. The connection may fail to open, so check isConnected() before
 * other calls; only warpPointer checks for itself. The error handler set on connecting applies to
 * the whole process.
 */
#include "tests/standalone/X11Client.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <chrono>
#include <thread>

X11Client::X11Client() : display (XOpenDisplay (nullptr))
{
    // A window manager defines these atoms; on a bare server nobody has, and an application started
    // before they exist cannot recognise a close request.
    if (display != nullptr)
    {
        // The application's windows may vanish between two requests; that is no failure here.
        XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
        // False means the atom is created if it does not exist yet.
        XInternAtom (display, "WM_PROTOCOLS", False);
        XInternAtom (display, "WM_DELETE_WINDOW", False);
        XSync (display, False);
    }
}

X11Client::~X11Client()
{
    if (display != nullptr)
        XCloseDisplay (display);
}

// Searches depth first, testing a window before its children. The recursion matters because a
// window manager may wrap the application's window in a frame.
unsigned long X11Client::findWindow (unsigned long parent, const std::string& title)
{
    Window root = 0, parentOut = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    // A window that vanished since it was listed counts as having no match below it.
    if (XQueryTree (display, parent, &root, &parentOut, &children, &count) == 0)
        return 0;

    unsigned long found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i)
    {
        // The title may be stored as UTF-8, which XFetchName refuses; compare the raw bytes.
        XTextProperty name {};
        if (XGetWMName (display, children[i], &name) != 0 && name.value != nullptr)
        {
            if (title == std::string (reinterpret_cast<const char*> (name.value), name.nitems))
                found = children[i];
            XFree (name.value);
        }
        if (found == 0)
            found = findWindow (children[i], title);
    }
    if (children != nullptr)
        XFree (children);
    return found;
}

unsigned long X11Client::waitForWindow (const std::string& title, int timeoutMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds (timeoutMs);
    while (std::chrono::steady_clock::now() < deadline)
    {
        if (auto window = findWindow (DefaultRootWindow (display), title); window != 0)
            return window;
        std::this_thread::sleep_for (std::chrono::milliseconds (100));
    }
    return 0;
}

bool X11Client::getPosition (unsigned long window, int& x, int& y)
{
    Window child = 0;
    // Translating the window's own origin gives root coordinates even when its parent is a frame.
    return XTranslateCoordinates (display, window, DefaultRootWindow (display), 0, 0, &x, &y, &child) != 0;
}

void X11Client::getScreenSize (int& width, int& height)
{
    width = DisplayWidth (display, DefaultScreen (display));
    height = DisplayHeight (display, DefaultScreen (display));
}

void X11Client::requestClose (unsigned long window)
{
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom (display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    // With format 32 the data is read as longs: first the protocol asked for, then a timestamp.
    event.xclient.data.l[0] = (long) XInternAtom (display, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window.
    XSendEvent (display, window, False, NoEventMask, &event);
    // XSendEvent only queues the request; unflushed, it could sit here while the caller waits for
    // the exit.
    XFlush (display);
}

void X11Client::warpPointer (int x, int y)
{
    if (display == nullptr)
        return;
    XWarpPointer (display, None, DefaultRootWindow (display), 0, 0, 0, 0, x, y);
    XSync (display, False);
}
