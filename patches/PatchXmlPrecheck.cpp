#include "patches/PatchXmlPrecheck.h"

#include <cstring>

namespace
{
constexpr const char* parameterOpeningTag = "<parameter_data";
constexpr const char* parameterClosingTag = "</parameter_data";
constexpr int parameterDepth = 2; // a child of the root

bool isSpace (char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool isNameStart (char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNameChar (char c) { return isNameStart (c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == ':'; }

const char* skipSpace (const char* p)
{
    while (isSpace (*p))
        ++p;

    return p;
}

const char* skipName (const char* p)
{
    if (! isNameStart (*p))
        return p;

    while (isNameChar (*++p)) {}
    return p;
}

// Past the tag's start, optional white space and ">", or null when the text is no such tag.
const char* skipBareTag (const char* p, const char* tagStart)
{
    const auto length = std::strlen (tagStart);

    if (std::strncmp (p, tagStart, length) != 0 || isNameChar (p[length]))
        return nullptr;

    p = skipSpace (p + length);
    return *p == '>' ? p + 1 : nullptr;
}

// Past one empty element in the plainest form the parser accepts (ASCII names,
// double-quoted values without entities or "<"), or null for anything else.
const char* skipPlainEmptyElement (const char* p)
{
    if (*p != '<' || skipName (p + 1) == p + 1)
        return nullptr;

    p = skipName (p + 1);

    for (;;)
    {
        const auto* afterSpace = skipSpace (p);

        if (afterSpace[0] == '/' && afterSpace[1] == '>')
            return afterSpace + 2;

        if (afterSpace == p || skipName (afterSpace) == afterSpace)
            return nullptr;

        p = skipSpace (skipName (afterSpace));

        if (*p != '=')
            return nullptr;

        p = skipSpace (p + 1);

        if (*p != '"')
            return nullptr;

        for (++p; *p != '"'; ++p)
            if (*p == 0 || *p == '<' || *p == '&')
                return nullptr;

        ++p;
    }
}

// Past a run of plain empty elements and white space up to the parameter list's
// closing tag, or null when anything else comes first.
const char* findPlainParameterBodyEnd (const char* p)
{
    for (p = skipSpace (p); *p == '<' && p[1] != '/'; p = skipSpace (p))
        if ((p = skipPlainEmptyElement (p)) == nullptr)
            return nullptr;

    return skipBareTag (p, parameterClosingTag) != nullptr ? p : nullptr;
}

} // namespace

PatchXmlPrecheck::Result PatchXmlPrecheck::check (const char* text, size_t numBytes, XmlGate::Limits limits)
{
    Result result;

    // Only empty elements are passed over, so the depth the gate counts is unchanged.
    const auto findBody = [&result, text] (int depth, const char* tagStart, const char* contentStart)
    {
        if (depth != parameterDepth || result.hasPlainParameterBody()
            || skipBareTag (tagStart, parameterOpeningTag) != contentStart)
            return contentStart;

        const auto* bodyEnd = findPlainParameterBodyEnd (contentStart);

        if (bodyEnd == nullptr)
            return contentStart;

        result.parameterBodyStart = (size_t) (contentStart - text);
        result.parameterBodyEnd = (size_t) (bodyEnd - text);
        return bodyEnd;
    };

    result.safe = XmlGate::admits (text, numBytes, limits, findBody);

    if (! result.safe)
        result.parameterBodyStart = result.parameterBodyEnd = npos;

    return result;
}
