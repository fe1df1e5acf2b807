#include "patches/XmlGate.h"

#include "patches/Utf8Check.h"

#include <juce_core/juce_core.h>

#include <cstring>

namespace
{
using Text = juce::CharPointer_UTF8;

// The parser's rule for names: a table for the first 160 characters, letters and digits above.
bool isIdentifierChar (juce::juce_wchar c)
{
    static const juce::uint32 legalChars[] = { 0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0 };

    return (int) c < (int) juce::numElementsInArray (legalChars) * 32
               ? (legalChars[c >> 5] & (juce::uint32) (1 << (c & 31))) != 0
               : juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
}

Text endOfIdentifier (Text p)
{
    while (isIdentifierChar (*p))
        ++p;

    return p;
}

bool startsWith (Text p, const char* prefix)
{
    return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (prefix), (int) std::strlen (prefix)) == 0;
}

// Moves p past the first `closer` found from p; false when there is none.
bool skipPast (Text& p, const char* closer)
{
    const auto index = p.indexOf (juce::CharPointer_ASCII (closer));

    if (index < 0)
        return false;

    p += index + (int) std::strlen (closer);
    return true;
}

class Walk
{
public:
    Walk (const char* text, XmlGate::Limits limitsToUse, const XmlGate::ContentVisitor& visitorToUse)
        : p (text), limits (limitsToUse), visitor (visitorToUse) {}

    bool document()
    {
        if (! prolog() || *p != '<')
            return false;

        if (openElement())
        {
            auto outcome = Outcome::carryOn;

            while (outcome == Outcome::carryOn)
                outcome = content();

            if (outcome == Outcome::refused)
                return false;
        }

        // The parser stops after the root; a well-kept file has nothing but space
        // and comments after it.
        skipSpace();
        return ! refused && *p == 0;
    }

private:
    enum class Outcome { refused, carryOn, closedRoot };

    // White space, the leading declaration, comments: what the parser skips before the root.
    bool prolog()
    {
        p.incrementToEndOfWhitespace();

        if (startsWith (p, "<?xml"))
        {
            p += 2;

            if (! skipPast (p, "?>"))
                return false;
        }

        return skipSpace();
    }

    // The parser's white-space skip: spaces and comments. Processing instructions,
    // which it skips as well, are refused here. False at the end of the text too.
    bool skipSpace()
    {
        for (;;)
        {
            p.incrementToEndOfWhitespace();

            if (*p != '<')
                return *p != 0;

            if (p[1] == '?')
                return refuse();

            if (! startsWith (p, "<!--"))
                return true;

            p += 4;

            if (! skipPast (p, "-->"))
                return refuse();
        }
    }

    // At "<": reads a start tag and its attributes. True when content follows (the
    // element is open), false when the element closed itself or was refused.
    bool openElement()
    {
        const auto tagStart = p;
        ++p;

        if (endOfIdentifier (p) == p && (! skipSpace() || endOfIdentifier (p) == p))
            return refuse();

        p = endOfIdentifier (p);

        for (;;)
        {
            if (! skipSpace())
                return refuse();

            if (*p == '/' && p[1] == '>')
            {
                p += 2;
                return false;
            }

            if (*p == '>')
            {
                ++p;

                if (++depth > limits.maxDepth)
                    return refuse();

                if (visitor)
                    p = Text (visitor (depth, tagStart.getAddress(), p.getAddress()));

                return true;
            }

            if (! isIdentifierChar (*p))
                return refuse();

            p = endOfIdentifier (p);

            if (! skipSpace() || *p != '=')
                return refuse();

            ++p;

            if (! skipSpace())
                return refuse();

            // The parser ends the element at a value without quotes, with no content.
            if (*p != '"' && *p != '\'')
                return false;

            if (! quotedValue())
                return refuse();
        }
    }

    bool quotedValue()
    {
        const auto quote = *p;

        for (++p; *p != quote; )
        {
            if (*p == 0)
                return false;

            if (*p == '&' ? ! entity() : (++p, false))
                return false;
        }

        ++p;
        return true;
    }

    // The five named entities and numeric ones, as the parser reads them. Any other
    // name is looked up in a document type, and without one the parser reads the
    // name itself as markup.
    bool entity()
    {
        ++p;

        for (auto* name : { "amp;", "quot;", "apos;", "lt;", "gt;" })
        {
            if (p.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (name), (int) std::strlen (name)) == 0)
            {
                p += (int) std::strlen (name);
                return true;
            }
        }

        if (*p != '#')
            return false;

        ++p;
        const bool hex = *p == 'x' || *p == 'X';
        const int maxDigits = hex ? 8 : 12;
        int digits = 0;

        for (p += hex ? 1 : 0; *p != ';'; ++p)
            if ((hex ? juce::CharacterFunctions::getHexDigitValue (*p) < 0 : ! juce::CharacterFunctions::isDigit (*p))
                || ++digits > maxDigits)
                return false;

        ++p;
        return digits > 0;
    }

    // One step of the parser's reading of an element's content.
    Outcome content()
    {
        const auto beforeSpace = p;

        if (! skipSpace())
            return Outcome::refused;

        if (*p != '<')
        {
            p = beforeSpace; // the parser reads the text from before the white space
            return text() ? Outcome::carryOn : Outcome::refused;
        }

        if (p[1] == '/')
        {
            if (! skipPast (p, ">"))
                return Outcome::refused;

            return --depth == 0 ? Outcome::closedRoot : Outcome::carryOn;
        }

        if (startsWith (p, "<![CDATA["))
        {
            p += 9;
            return skipPast (p, "]]>") ? Outcome::carryOn : Outcome::refused;
        }

        if (p[1] == '!') // a document type or declaration inside an element
            return Outcome::refused;

        openElement();
        return refused ? Outcome::refused : Outcome::carryOn;
    }

    // Text up to the next markup that is not a comment.
    bool text()
    {
        for (;;)
        {
            if (*p == 0)
                return false;

            if (*p == '<')
            {
                if (! startsWith (p, "<!--"))
                    return true;

                p += 4;

                if (! skipPast (p, "-->"))
                    return false;
            }
            else if (*p == '&')
            {
                if (! entity())
                    return false;
            }
            else
            {
                ++p;
            }
        }
    }

    bool refuse()
    {
        refused = true;
        return false;
    }

    Text p;
    XmlGate::Limits limits;
    const XmlGate::ContentVisitor& visitor;
    int depth = 0;
    bool refused = false;
};
} // namespace

bool XmlGate::admits (const char* text, size_t numBytes, Limits limits, const ContentVisitor& visitor)
{
    if (text == nullptr || numBytes == 0 || numBytes > limits.maxBytes || text[numBytes] != 0
        || ! Utf8Check::isValid (text, numBytes))
        return false;

    Walk walk (text, limits, visitor);
    return walk.document();
}
