/*
 * Feeds literal patch texts to PatchXmlPrecheck::check and pins its two answers: whether the
 * markup is safe, and where the plain parameter body lies. bodyOf builds on check with a depth
 * limit of 32 and cuts the body out by its two offsets, so a test compares strings instead of
 * positions.
 */
#include "patches/PatchXmlPrecheck.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
PatchXmlPrecheck::Result check (const std::string& text, int maxDepth)
{
    return PatchXmlPrecheck::check (text.c_str(), text.size(), { 1 << 20, maxDepth });
}

std::string bodyOf (const std::string& text)
{
    const auto result = check (text, 32);
    EXPECT_TRUE (result.safe);

    // An empty body is an answer of its own, so a text without a plain body needs a marker that
    // differs from "".
    if (! result.hasPlainParameterBody())
        return "<none>";

    return text.substr (result.parameterBodyStart, result.parameterBodyEnd - result.parameterBodyStart);
}
} // namespace

TEST (PatchXmlPrecheck, FindsAPlainParameterBodyBetweenItsTags)
{
    const std::string body = "\r\n    <PARAM id=\"a\" value=\"0.5\"/>\r\n    <PARAM id=\"b:c\" value=\"1.0\" />\r\n  ";
    EXPECT_EQ (bodyOf ("<patch><metadata name=\"x\"/><parameter_data>" + body + "</parameter_data ><macro_data/></patch>"), body);
    EXPECT_EQ (bodyOf ("<patch><parameter_data></parameter_data></patch>"), "");
}

TEST (PatchXmlPrecheck, LeavesAnyOtherParameterBodyToTheParser)
{
    // bodyOf also expects these texts to be safe: they are well-formed enough to pass, just not
    // plain.
    for (const std::string body : { "<PARAM id=\"a\"/><!-- c -->", "<PARAM id=\"&amp;\"/>", "<PARAM id='a'/>",
                                    "<PARAM id=\"a\"><x/></PARAM>", "text", "<PARAM id=\"a\"value=\"b\"/>" })
        EXPECT_EQ (bodyOf ("<patch><parameter_data>" + body + "</parameter_data></patch>"), "<none>") << body;

    EXPECT_EQ (bodyOf ("<patch><a><parameter_data><PARAM/></parameter_data></a></patch>"), "<none>") << "not a child of the root";
    EXPECT_EQ (bodyOf ("<patch><parameter_dataX><PARAM/></parameter_dataX></patch>"), "<none>");
}

TEST (PatchXmlPrecheck, RefusesDocumentTypesDeepNestingAndUnfinishedMarkup)
{
    EXPECT_FALSE (check ("<!DOCTYPE patch><patch/>", 32).safe);
    EXPECT_FALSE (check ("<a><b><c>", 2).safe);
    // Two siblings below the root pass with a limit of 1, so siblings do not add up to depth.
    EXPECT_TRUE (check ("<a><b/><b/></a>", 1).safe);
    EXPECT_FALSE (check ("<patch name=\"x>", 32).safe);
    EXPECT_FALSE (check ("<patch><!-- open", 32).safe);
}
