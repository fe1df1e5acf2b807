#pragma once

#include "resources/ImageHandler.h"

#include <memory>

// The one T resolved from the program's image handle in use now, shared by every look and
// control that holds it. `make` builds a new one only once nothing holds the last one, or when
// the handle has been replaced since. Message thread only, as every look and control is built there.
template <typename T, typename Make>
std::shared_ptr<T> sharedPerImageHandle(Make&& make)
{
    static std::weak_ptr<T> current;
    static const ImageHandler* resolvedFrom = nullptr;

    const auto* handle = &*Paths::Images;
    if (auto held = current.lock(); held != nullptr && resolvedFrom == handle)
        return held;
    std::shared_ptr<T> fresh(make());
    current = fresh;
    resolvedFrom = handle;
    return fresh;
}
