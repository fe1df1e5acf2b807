#pragma once

#include <cstddef>

// Looks over the text of a patch file before the framework's XML parser does. The
// parser recurses once per nesting level and expands entities that a document type
// declares, so a hostile file could exhaust the stack or memory: anything with a
// document type or deeper nesting is turned away here. It also finds the body of
// "parameter_data" when that is nothing but plain empty elements, which a reader
// that needs no parameter values may cut without changing what parses.
class PatchXmlPrecheck
{
public:
    struct Result
    {
        bool safe = false;

        // Byte offsets of the parameter list's body in the text, or npos when the
        // body is absent or not plain enough to be cut.
        size_t parameterBodyStart = npos;
        size_t parameterBodyEnd = npos;

        bool hasPlainParameterBody() const { return parameterBodyStart != npos; }
    };

    static constexpr size_t npos = static_cast<size_t> (-1);

    // The text is UTF-8 and ends with a zero byte.
    static Result check (const char* text, int maxDepth);
};
