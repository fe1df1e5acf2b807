#pragma once

// What every harness shares: the framework started once, a scratch folder standing in
// for the user's and the machine's folders, the input put into a file, and a check that
// stops the run with a message when a reader breaks its promise.
#include <juce_events/juce_events.h>

#include <cstddef>
#include <cstdint>

namespace fuzz
{
// The scratch folder; the first call starts the framework and redirects the folders.
juce::File scratch();

// Replaces the named scratch file with the input.
juce::File writeInput(const std::uint8_t* data, std::size_t size, const juce::String& name);

// Delivers the messages posted so far, so none pile up between inputs.
void deliverMessages();

void check(bool condition, const char* promise);
} // namespace fuzz
