#pragma once

// What a long task on a worker thread needs of the alert that shows it: the
// user's stop request and a progress value from 0 to 1. The in-window alert with
// a worker thread implements it; code that runs without an alert passes null.
class KV_TaskProgress
{
public:
    virtual ~KV_TaskProgress() = default;

    // Read by the worker before each item; true once the user cancels or the alert closes.
    virtual bool isStopRequested() const = 0;

    // Written by the worker; shown by the alert on the message thread.
    virtual void setProgress (double proportionDone) = 0;
};
