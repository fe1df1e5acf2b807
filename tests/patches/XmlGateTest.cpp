/*
 * Checks which texts XmlGate lets through to JUCE's XML parser. A table pairs texts with the
 * expected answer, and what the gate admits is then really parsed, to show that a root comes out
 * and that the tree is no deeper than the limit. nested builds texts of a wanted depth and depthOf
 * measures the parsed tree by the same count.
 */
#include "patches/XmlGate.h"

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <string>

namespace
{
// Used for the gate's limit and for the check on the parsed tree, so both judge by the same
// number.
constexpr int maxDepth = 4;

bool admits (const std::string& text, size_t maxBytes = 1 << 20)
{
    return XmlGate::admits (text.c_str(), text.size(), { maxBytes, maxDepth });
}

std::string nested (int depth, const std::string& inner = {})
{
    // Both halves grow by one tag per round, so the result stays balanced and inner lands inside
    // the deepest element.
    std::string open, close;

    for (int i = 0; i < depth; ++i)
    {
        open += "<a>";
        close += "</a>";
    }

    return open + inner + close;
}

// A text node counts 0 and an element one more than its deepest child. An element that holds just
// text therefore has depth 1, and the tree of nested (4) has depth 4.
int depthOf (const juce::XmlElement& element)
{
    int deepest = 0;

    for (auto* child : element.getChildIterator())
        deepest = std::max (deepest, depthOf (*child));

    return element.isTextElement() ? 0 : deepest + 1;
}

struct Case
{
    std::string text;
    bool admitted;
    const char* why;
};
} // namespace

TEST (XmlGate, AdmitsWhatTheParserReadsAsTheFileMeansIt)
{
    // The shortest hang is written as two literals because two question marks before a closing
    // bracket form a trigraph in older C++. The zero byte case passes its length, 3 + 1 + 4 = 8,
    // as the string would otherwise end after the first tag.
    const Case cases[] = {
        { "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<patch><metadata name=\"x\"/></patch>", true, "a patch" },
        { "<!-- note --><patch a='1' b = \"&amp;&lt;&#x41;&#66;\"> text &gt; <!-- c --> more </patch>", true, "comments, entities" },
        { "<a><![CDATA[" + nested (9) + "]]></a>", true, "markup inside CDATA is text" },
        { "<a><!-- " + nested (9) + " --></a>", true, "markup inside a comment is no element" },
        { "<patch name=\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x8e\xb9\"/>", true, "two, three and four byte characters" },
        { "<a/>\n<!-- end -->\n", true, "space and comments after the root" },
        { "<a/>trailing text the parser never reads", false, "anything else after the root" },
        { "<a b=c>text</a>", false, "the parser ends an element at a value without quotes" },
        { "<a><b c=d/></a>", true, "... and reads what follows as text" },
        { nested (maxDepth), true, "as deep as allowed" },
        { nested (maxDepth + 1), false, "one level too deep" },
        { "<!--> <? --> " + nested (maxDepth + 1) + " ?>", false, "a comment's closer is searched after its opener" },
        { "<a><!-- -->" + nested (maxDepth) + "</a>", false, "deep after a comment" },
        { "<patch><?pi?>t</patch>", false, "an instruction before text hangs the parser" },
        { "<h><?" "?>t", false, "the shortest such hang" },
        { "<?xml version=\"1.0\"?><?other?><a/>", false, "an instruction after the declaration" },
        { "<a><?pi?></a>", false, "an instruction inside an element" },
        { "<!DOCTYPE a [<!ENTITY e \"x\">]><a>&e;</a>", false, "a document type" },
        { "<a>&" + nested (maxDepth + 1) + ";</a>", false, "an unknown entity is parsed as markup" },
        { "<a>&nbsp;</a>", false, "an entity only a document type declares" },
        { "<a>&#xZZ;</a>", false, "a broken numeric entity" },
        { "<a>\xff</a>", false, "a byte that is never UTF-8" },
        { "<a>\xc0\xaf</a>", false, "an overlong form" },
        { "<a>\xed\xa0\x80</a>", false, "a surrogate" },
        { "<a>\xe2\x82</a>", false, "a cut sequence" },
        { std::string ("<a>\0</a>", 8), false, "a zero byte" },
        { "<a><b></a>", false, "an unclosed element" },
        { "<a>text", false, "no end" },
        { "<a><!-- open</a>", false, "an unterminated comment" },
        { "<a><![CDATA[ open</a>", false, "an unterminated CDATA section" },
        { "", false, "nothing" },
        { "text", false, "no element" },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (admits (c.text), c.admitted) << c.why;

        // What is admitted parses without trouble and no deeper than the limit.
        if (admits (c.text))
        {
            juce::XmlDocument document (juce::String::fromUTF8 (c.text.data(), (int) c.text.size()));
            const auto root = document.getDocumentElement();
            // Has to stop the test on a null root, since the next line dereferences it.
            ASSERT_NE (root, nullptr) << c.why;
            EXPECT_LE (depthOf (*root), maxDepth) << c.why;
        }
    }
}

TEST (XmlGate, RefusesATextLargerThanTheLimit)
{
    // The text has 3 + 100 + 4 = 107 bytes: a limit of 107 admits it and 106 refuses it, so the
    // limit itself is still allowed.
    const std::string text = "<a>" + std::string (100, ' ') + "</a>";
    EXPECT_TRUE (admits (text, text.size()));
    EXPECT_FALSE (admits (text, text.size() - 1));
}
