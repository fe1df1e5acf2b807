#pragma once

#include <juce_core/juce_core.h>

namespace kvx
{
// The archive reader's one error type: what went wrong, where it was raised and a code.
class Exception
{
public:
    Exception(const char* message, const char* sourceFile, int line, int code);
    virtual ~Exception() = default;

    const juce::String& GetMessage() const { return message; }
    const juce::String& GetSourceFile() const { return sourceFile; }
    int GetLine() const { return line; }
    int GetCode() const { return code; }

private:
    juce::String message;
    juce::String sourceFile;
    int line;
    int code;
};

// The codes the reader raises besides the failed file-positioning call's own result.
namespace ErrorCodes
{
inline constexpr int couldNotOpen = -69999;
inline constexpr int badArchive = -64444;
inline constexpr int damagedIndex = -64445;
} // namespace ErrorCodes

// Raises an Exception that names the calling source line. The builtins, not std::source_location,
// since the clang of the fuzzing tree has no source_location.
[[noreturn]] void Throw(const char* message, int code, const char* sourceFile = __builtin_FILE(),
                        int line = __builtin_LINE());
} // namespace kvx
