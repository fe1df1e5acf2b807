#include "resources/CPTException.h"

namespace
{
juce::String fromCString(const char* text)
{
    // Null text becomes an empty string.
    return text == nullptr ? juce::String() : juce::String(text);
}
} // namespace

kvx::Exception::Exception(const char* message_, const char* sourceFile_, int line_, int code_)
    : message(fromCString(message_)), sourceFile(fromCString(sourceFile_)), line(line_), code(code_)
{
}

void kvx::Throw(const char* message, int code, const char* sourceFile, int line)
{
    throw Exception(message, sourceFile, line, code);
}
