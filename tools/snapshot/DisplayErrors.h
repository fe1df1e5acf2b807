#pragma once

/** A bare virtual display has no window manager, so some window properties are missing; the
    framework ignores such errors only inside an application, so a test or tool process does too. */
void tolerateDisplayErrors();
