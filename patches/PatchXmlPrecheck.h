#pragma once

#include "patches/XmlGate.h"

#include <cstddef>

// Looks over the text of a patch file before the framework's XML parser does: the
// text must pass the XML gate, and the body of "parameter_data" is found when that
// is nothing but plain empty elements, which a reader that needs no parameter values
// may cut without changing what parses.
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

    // text[numBytes] is the zero byte the text ends with.
    static Result check (const char* text, size_t numBytes, XmlGate::Limits limits);
};
