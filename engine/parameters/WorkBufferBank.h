#pragma once

#include <array>
#include <cstddef>

namespace basic
{
/** A fixed-size array held by value. */
template <typename Element, std::size_t Size>
using Array = std::array<Element, Size>;
} // namespace basic

/** The 15 work buffers of 8192 samples that the stages of the voice being
    rendered (and the global delay) share, each stage by fixed buffer numbers. */
using WorkBufferBank = basic::Array<basic::Array<float, 8192>, 15>;
