/*
 * Checks the XML patch file format in both directions: the exact bytes written, what comes back
 * when they are read, and which inputs are refused. Most tests build a tree, write it into a
 * scratch folder and compare what is read with the source by text, since a file holds attributes
 * as text while a built tree may hold numbers. Further groups cover writeUnique, which picks a
 * free file beside a taken one and renames the patch to match, and the lighter read that leaves
 * out parameter values but must otherwise agree with a full one.
 */
#include "patches/MacroData.h"
#include "patches/PatchFile.h"
#include "patches/PatchIdentifiers.h"
#include "patches/PatchTree.h"
#include "tests/patches/ScratchFolder.h"

#include <gtest/gtest.h>

namespace ids = Constants::PatchIdentifiers;

namespace
{
juce::File dataFile (const juce::String& name)
{
    return juce::File (MORVEX_PATCH_TEST_DATA_DIR).getChildFile (name);
}

// Widening to double makes 0.3f slightly different from 0.3, so the written text has to be one
// that narrows back to the same float.
juce::ValueTree param (const juce::String& id, float value)
{
    return juce::ValueTree (ids::Param, { { "id", id }, { "value", (double) value } });
}

// The patch the golden file was written by hand for.
juce::ValueTree goldenPatch()
{
    // The result is compared with golden_patch.xml byte by byte, so a change to a value or to the
    // order of calls here needs the same change in that file.
    auto patch = PatchTree::createPatchTemplate();
    auto metadata = patch.getChildWithName (ids::Metadata);
    metadata.setProperty (ids::Name, "Bass", nullptr);
    metadata.setProperty (ids::Author, "KV", nullptr);
    metadata.setProperty (ids::Collection, "Factory", nullptr);
    // Holds an accented letter, quotes and angle brackets, which all need escaping inside an ASCII
    // attribute.
    metadata.setProperty (ids::Notes, juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \"x\" <y>")), nullptr);
    metadata.setProperty (ids::Category, "Bass", nullptr);
    metadata.setProperty (ids::Types, PatchTree::joinTags ({ "Detuned", "Soft" }), nullptr);
    metadata.setProperty (ids::Timbres, PatchTree::joinTags ({ "Warm" }), nullptr);
    metadata.setProperty (ids::Alpha, "13", nullptr);

    auto parameters = patch.getChildWithName (ids::ParameterData);
    parameters.appendChild (param ("Cutoff", 0.3f), nullptr);
    parameters.appendChild (param ("VCO2Portamento", 0.5f), nullptr);
    parameters.appendChild (param ("Vintage", 1.0f), nullptr);
    parameters.appendChild (param ("macro1", 0.0f), nullptr);

    // A ValueTree is a handle to shared data, so edits through macro1 land in the patch that is
    // returned.
    auto macro1 = patch.getChildWithName (ids::MacroData).getChild (0);
    macro1.setProperty (ids::Name, "Sweep & Grit", nullptr);
    MacroData::appendMapping (macro1, "Cutoff", -0.25f);
    MacroData::appendMapping (macro1, "Vintage", 1.0f);
    return patch;
}

// Every property of every node must be text after reading.
void expectAllPropertiesAreText (const juce::ValueTree& tree)
{
    for (int i = 0; i < tree.getNumProperties(); ++i)
        EXPECT_TRUE (tree[tree.getPropertyName (i)].isString())
            << tree.getType().toString() << "." << tree.getPropertyName (i).toString();

    for (const auto& child : tree)
        expectAllPropertiesAreText (child);
}

// Trees equal when every property is compared by its text form.
bool equalAsText (const juce::ValueTree& a, const juce::ValueTree& b)
{
    // With the counts equal, the loops can use the same index on both trees. Property order
    // matters too, because names are compared position by position.
    if (a.getType() != b.getType() || a.getNumProperties() != b.getNumProperties()
        || a.getNumChildren() != b.getNumChildren())
        return false;

    for (int i = 0; i < a.getNumProperties(); ++i)
    {
        const auto name = a.getPropertyName (i);

        if (b.getPropertyName (i) != name || a[name].toString() != b[name].toString())
            return false;
    }

    for (int i = 0; i < a.getNumChildren(); ++i)
        if (! equalAsText (a.getChild (i), b.getChild (i)))
            return false;

    return true;
}
} // namespace

TEST (PatchFileFormat, WrittenBytesEqualTheGoldenFile)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("Bass.xml");

    ASSERT_TRUE (PatchFile::write (goldenPatch(), file));

    juce::MemoryBlock written, golden;
    ASSERT_TRUE (file.loadFileAsData (written));
    ASSERT_TRUE (dataFile ("golden_patch.xml").loadFileAsData (golden));
    // The text comparison comes first because its failure message is readable. The block
    // comparison then settles equality for the raw bytes, whatever the conversion to text may have
    // hidden.
    EXPECT_EQ (written.toString(), golden.toString());
    EXPECT_TRUE (written == golden);
}

TEST (PatchFileFormat, ReadingGivesTheEquivalentTreeWithEveryPropertyAsText)
{
    const auto read = PatchFile::read (dataFile ("golden_patch.xml"));

    ASSERT_TRUE (read.isValid());
    expectAllPropertiesAreText (read);
    EXPECT_TRUE (equalAsText (read, goldenPatch()));

    const auto metadata = read.getChildWithName (ids::Metadata);
    EXPECT_EQ (metadata[ids::Types].toString(), "Detuned,Soft,");
    EXPECT_EQ (metadata[ids::Timbres].toString(), "Warm,");
    EXPECT_EQ (metadata[ids::Notes].toString(), juce::String (juce::CharPointer_UTF8 ("Caf\xc3\xa9 \"x\" <y>")));

    // Numbers read back to the single-precision values they were written from.
    const auto cutoff = read.getChildWithName (ids::ParameterData).getChild (0);
    EXPECT_EQ ((float) (double) cutoff["value"], 0.3f);
    const auto mapping = read.getChildWithName (ids::MacroData).getChild (0).getChild (0);
    EXPECT_EQ (MacroData::getAmount (mapping), -0.25f);
}

TEST (PatchFileFormat, TextWithLineBreaksAndNonAsciiRoundTripsThroughAnAsciiFile)
{
    ScratchFolder scratch;
    auto patch = PatchTree::createPatchTemplate();
    // By the rules of XML, raw line breaks and tabs in an attribute are read as spaces, so they
    // survive just when written as character references. The euro sign needs a reference as well,
    // because the file must stay ASCII.
    const juce::String notes (juce::CharPointer_UTF8 ("first line\r\nsecond\tline \xe2\x82\xac & more"));
    patch.getChildWithName (ids::Metadata).setProperty (ids::Notes, notes, nullptr);

    ASSERT_TRUE (PatchFile::write (patch, scratch.file ("n.xml")));

    juce::MemoryBlock bytes;
    scratch.file ("n.xml").loadFileAsData (bytes);

    for (size_t i = 0; i < bytes.getSize(); ++i)
        ASSERT_LT ((unsigned char) bytes[i], 128u) << "byte " << i;

    EXPECT_EQ (PatchFile::read (scratch.file ("n.xml")).getChildWithName (ids::Metadata)[ids::Notes].toString(), notes);
}

// One case on each side of the limit: 60 characters for name, author and collection keep the
// fourth attribute on the line, 61 push it to the next.
struct WrapCase
{
    int firstThreeAttributesLength;
    bool wrapsBeforeFourth;
};

class AttributeWrapping : public ::testing::TestWithParam<WrapCase>
{
};

// Only the collection's length varies. For 60 it is 60 - 8 - 9 - 10 - 9 - 14 = 10 and for 61 it is
// 11, where the two nines are the lengths of the name and author values set below.
TEST_P (AttributeWrapping, LineBreaksOnlyOnceMoreThanSixtyCharactersAreWritten)
{
    // name, author and collection take 8, 10 and 14 characters around their values.
    const int collectionLength = GetParam().firstThreeAttributesLength - 8 - 9 - 10 - 9 - 14;
    auto patch = PatchTree::createPatchTemplate();
    auto metadata = patch.getChildWithName (ids::Metadata);
    metadata.setProperty (ids::Name, juce::String::repeatedString ("n", 9), nullptr);
    metadata.setProperty (ids::Author, juce::String::repeatedString ("a", 9), nullptr);
    metadata.setProperty (ids::Collection, juce::String::repeatedString ("c", collectionLength), nullptr);

    ScratchFolder scratch;
    ASSERT_TRUE (PatchFile::write (patch, scratch.file ("w.xml")));
    const auto lines = juce::StringArray::fromLines (scratch.file ("w.xml").loadFileAsString());
    const auto metadataLine = lines[3];

    // Confirms that the fourth line really is the metadata element before anything is concluded
    // from what it contains.
    ASSERT_TRUE (metadataLine.startsWith ("  <metadata name="));
    EXPECT_EQ (metadataLine.contains (" notes="), ! GetParam().wrapsBeforeFourth) << metadataLine;

    if (GetParam().wrapsBeforeFourth)
    {
        // The continuation lines up under the first attribute: two spaces of indent, nine
        // characters for the opening tag and one space make twelve.
        EXPECT_TRUE (lines[4].startsWith ("            notes=")) << lines[4];
    }
}

INSTANTIATE_TEST_SUITE_P (PatchFileFormat, AttributeWrapping,
                          ::testing::Values (WrapCase { 60, false }, WrapCase { 61, true }));

TEST (PatchFileFormat, TemplateRoundTripKeepsEveryPropertyAsText)
{
    ScratchFolder scratch;
    // Uses the filled golden patch, so parameters and macro mappings take the round trip too, to a
    // target two folders below the scratch folder.
    auto patch = goldenPatch();
    ASSERT_TRUE (PatchFile::write (patch, scratch.file ("deep/er/p.xml")));

    const auto read = PatchFile::read (scratch.file ("deep/er/p.xml"));
    ASSERT_TRUE (read.isValid());
    EXPECT_TRUE (equalAsText (read, patch));
}

TEST (PatchFileFormat, WriteReportsFailureAndLeavesNoFileBehind)
{
    ScratchFolder scratch;
    // A plain file in the place of the parent folder makes the first target impossible to create.
    scratch.file ("blocker").replaceWithText ("a file where a folder should be");

    EXPECT_FALSE (PatchFile::write (goldenPatch(), scratch.file ("blocker/p.xml")));
    EXPECT_FALSE (PatchFile::write (goldenPatch(), scratch.path())); // a folder as target
    EXPECT_FALSE (PatchFile::write (juce::ValueTree(), scratch.file ("invalid.xml")));
    // The one file left is the blocker, so none of the three failed writes left a target or a
    // temporary file.
    EXPECT_EQ (scratch.allFiles().size(), 1);
}

TEST (PatchFileFormat, RewritingReplacesTheWholeFileAndLeavesNoTemporaryFile)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("p.xml");
    ASSERT_TRUE (PatchFile::write (goldenPatch(), file));
    // The template has no parameters or mappings and so is the smaller tree; remains of the longer
    // first version would make the file differ or fail to parse.
    ASSERT_TRUE (PatchFile::write (PatchTree::createPatchTemplate(), file));

    EXPECT_TRUE (equalAsText (PatchFile::read (file), PatchTree::createPatchTemplate()));
    EXPECT_EQ (scratch.allFiles().size(), 1);
}

struct UnreadableCase
{
    const char* label;
    const char* content;
};

class UnreadablePatchFile : public ::testing::TestWithParam<UnreadableCase>
{
};

TEST_P (UnreadablePatchFile, ReadsAsAnInvalidTree)
{
    ScratchFolder scratch;
    // The content goes in as plain text, past PatchFile::write, since the writer would not produce
    // such files.
    scratch.file ("p.xml").replaceWithText (GetParam().content);

    EXPECT_FALSE (PatchFile::read (scratch.file ("p.xml")).isValid());
}

// CapitalRoot has the expected children and differs from a patch in the root's case alone, so the
// root's name is matched exactly. The entity in DocumentType refers to itself twice, so expanding
// it would have no end. Other cases leave an element or a comment open, or hold nothing at all.
INSTANTIATE_TEST_SUITE_P (
    PatchFileFormat, UnreadablePatchFile,
    ::testing::Values (
        UnreadableCase { "NotXml", "this is not xml" },
        UnreadableCase { "Unclosed", "<patch><metadata name=\"x\"/>" },
        UnreadableCase { "CapitalRoot", "<Patch><metadata/><parameter_data/><macro_data/></Patch>" },
        UnreadableCase { "OtherRoot", "<preset/>" },
        UnreadableCase { "Empty", "" },
        UnreadableCase { "DocumentType",
                         "<?xml version=\"1.0\"?><!DOCTYPE patch [<!ENTITY a \"&a;&a;\">]>"
                         "<patch><metadata name=\"&a;\"/></patch>" },
        UnreadableCase { "UnterminatedComment", "<patch><!-- no end" }),
    [] (const auto& info) { return std::string (info.param.label); });

TEST (PatchFileFormat, DeeplyNestedFileIsRefusedWithoutParsing)
{
    ScratchFolder scratch;
    {
        // The stream lives in its own block so that it is flushed and closed before the file is
        // read.
        juce::FileOutputStream out (scratch.file ("deep.xml"));
        out << "<patch>";

        // A parser that calls itself for each level would need 100000 nested calls for this file
        // and could run out of stack.
        for (int i = 0; i < 100000; ++i)
            out << "<a>";
    }

    EXPECT_FALSE (PatchFile::read (scratch.file ("deep.xml")).isValid());

    // Nesting within the limit, with quoted '>' and self-closed elements, is read.
    scratch.file ("ok.xml").replaceWithText ("<patch><metadata name=\"a>b\"/><x><y/></x></patch>");
    // The deepest path here is three levels: patch, x and y. The '>' inside the name must not be
    // taken for the end of the tag when levels are counted.
    const auto ok = PatchFile::read (scratch.file ("ok.xml"));
    ASSERT_TRUE (ok.isValid());
    EXPECT_EQ (ok.getChild (0)[ids::Name].toString(), "a>b");
}

TEST (PatchFileFormat, MissingFolderAndOversizedFilesReadAsInvalid)
{
    ScratchFolder scratch;
    EXPECT_FALSE (PatchFile::read (scratch.file ("missing.xml")).isValid());
    EXPECT_FALSE (PatchFile::read (scratch.path()).isValid());

    // The value alone is as long as the limit, and the markup around it adds 17 bytes. The XML is
    // well formed, so size is the sole reason to refuse it. The stream stays open during the read,
    // hence the explicit flush.
    juce::FileOutputStream out (scratch.file ("huge.xml"));
    out << "<patch notes=\"";
    out.writeRepeatedByte ('x', (size_t) PatchFile::maxFileBytes);
    out << "\"/>";
    out.flush();
    EXPECT_FALSE (PatchFile::read (scratch.file ("huge.xml")).isValid());
}

class UniquePatchWriting : public ::testing::Test
{
protected:
    ScratchFolder scratch;
    juce::StringArray libraryNames;
    // Looks names up in libraryNames at the time of the call, so a test can add names after
    // construction. The false argument makes the match case-sensitive.
    std::function<bool (const juce::String&)> nameIsTaken = [this] (const juce::String& n)
    { return libraryNames.contains (n, false); };

    juce::ValueTree patchNamed (const juce::String& name)
    {
        auto patch = PatchTree::createPatchTemplate();
        patch.getChildWithName (ids::Metadata).setProperty (ids::Name, name, nullptr);
        return patch;
    }

    static juce::String nameOf (const juce::ValueTree& patch)
    {
        return patch.getChildWithName (ids::Metadata)[ids::Name].toString();
    }
};

TEST_F (UniquePatchWriting, TakenFileAndNameGiveBracketedSiblingAndNumberedName)
{
    scratch.file ("Bass.xml").replaceWithText ("old");
    scratch.file ("Bass(2).xml").replaceWithText ("old");
    libraryNames.add ("Bass(3)");

    auto patch = patchNamed ("Bass");
    // The file and the name are settled in turn. Bass.xml and Bass(2).xml exist, so the file
    // becomes Bass(3).xml; the patch takes that file's name, finds Bass(3) in the library and gets
    // a counter of its own, giving "Bass(3) (1)".
    ASSERT_TRUE (PatchFile::writeUnique (patch, scratch.file ("Bass.xml"), nameIsTaken));

    // The caller's tree is renamed as well as the file, so the two agree after the call.
    EXPECT_EQ (nameOf (patch), "Bass(3) (1)");
    EXPECT_EQ (nameOf (PatchFile::read (scratch.file ("Bass(3).xml"))), "Bass(3) (1)");
    EXPECT_EQ (scratch.file ("Bass.xml").loadFileAsString(), "old");
}

TEST_F (UniquePatchWriting, BracketedNumberCountsOnAndNameCounterNeverStacks)
{
    scratch.file ("Bass(4).xml").replaceWithText ("old");
    libraryNames.addArray ({ "Bass(5)", "Bass(5) (1)" });

    auto patch = patchNamed ("whatever");
    // A number already in brackets is raised, so Bass(4) leads to Bass(5), not to Bass(4)(2). The
    // name counter likewise goes from (1) to (2) without appending a second one. The old name
    // "whatever" is lost, since the new name is built from the file's.
    ASSERT_TRUE (PatchFile::writeUnique (patch, scratch.file ("Bass(4).xml"), nameIsTaken));

    EXPECT_TRUE (scratch.file ("Bass(5).xml").existsAsFile());
    EXPECT_EQ (nameOf (patch), "Bass(5) (2)");
}

// The framework reads a name that starts with "~" as a home folder; the sibling stays beside it.
TEST_F (UniquePatchWriting, ATakenFileWhoseNameStartsWithATildeGetsItsSiblingInTheSameFolder)
{
    // Joins the path as text, so that it begins with the folder and the tilde is not at its start.
    const juce::File taken (scratch.path().getFullPathName() + "/~Pad.xml");
    taken.replaceWithText ("old");

    auto patch = patchNamed ("~Pad");
    ASSERT_TRUE (PatchFile::writeUnique (patch, taken, nameIsTaken));

    EXPECT_EQ (nameOf (patch), "~Pad(2)");
    EXPECT_EQ (nameOf (PatchFile::read (juce::File (scratch.path().getFullPathName() + "/~Pad(2).xml"))), "~Pad(2)");
    EXPECT_EQ (taken.loadFileAsString(), "old");
    // Two files, the old one and its sibling, show that the new file landed in the same folder.
    EXPECT_EQ (scratch.allFiles().size(), 2);
}

TEST_F (UniquePatchWriting, FreeFileKeepsFileAndName)
{
    auto patch = patchNamed ("Lead");
    ASSERT_TRUE (PatchFile::writeUnique (patch, scratch.file ("Lead.xml"), nameIsTaken));

    // With the file free and the library empty, nothing needs a number and the name stays as
    // typed.
    EXPECT_EQ (nameOf (patch), "Lead");
    EXPECT_EQ (scratch.allFiles().size(), 1);
}

TEST_F (UniquePatchWriting, PatchWithoutMetadataIsWrittenUnchangedBesideATakenFile)
{
    scratch.file ("Bare.xml").replaceWithText ("old");
    // There is no metadata node to hold a new name, so the file moves to a free sibling while the
    // tree stays as it is. Reading back an equivalent tree shows that no metadata was added on the
    // way.
    juce::ValueTree bare (ids::Patch);

    ASSERT_TRUE (PatchFile::writeUnique (bare, scratch.file ("Bare.xml"), nameIsTaken));

    EXPECT_EQ (scratch.file ("Bare.xml").loadFileAsString(), "old");
    EXPECT_TRUE (PatchFile::read (scratch.file ("Bare(2).xml")).isEquivalentTo (bare));
}

TEST (PatchFileFormat, ReadingWithoutParameterValuesKeepsEverythingElse)
{
    const auto full = PatchFile::read (dataFile ("golden_patch.xml"));
    const auto light = PatchFile::read (dataFile ("golden_patch.xml"), PatchFile::Parts::withoutParameterValues);

    ASSERT_TRUE (light.isValid());
    // The list node itself must remain; only its children are left out, so callers can still look
    // it up.
    EXPECT_EQ (light.getChildWithName (ids::ParameterData).getNumChildren(), 0);
    EXPECT_TRUE (light.getChildWithName (ids::Metadata).isEquivalentTo (full.getChildWithName (ids::Metadata)));
    EXPECT_TRUE (light.getChildWithName (ids::MacroData).isEquivalentTo (full.getChildWithName (ids::MacroData)));
}

// Reading without parameter values must give what a full read gives with the
// parameter list emptied, whatever the parameter list's body holds.
struct LightReadCase
{
    const char* label;
    std::string content;
    bool valid;
};

// Places the body between a metadata element and a macro element, so a reader that skips too much
// or too little of it also spoils a neighbour.
std::string patchWithParameterBody (const std::string& body)
{
    return "<?xml version=\"1.0\"?>\r\n<patch>\r\n  <metadata name=\"A\" collection=\"C\"/>\r\n  <parameter_data>"
           + body + "</parameter_data>\r\n  <macro_data><macro1 name=\"M\"/></macro_data>\r\n</patch>\r\n";
}

class LightPatchRead : public ::testing::TestWithParam<LightReadCase>
{
};

TEST_P (LightPatchRead, EqualsAFullReadWithoutParameterChildren)
{
    ScratchFolder scratch;
    const auto file = scratch.file ("p.xml");
    file.replaceWithText (GetParam().content);

    auto expected = PatchFile::read (file).createCopy();
    const auto light = PatchFile::read (file, PatchFile::Parts::withoutParameterValues);

    // Validity is checked for both reads first. In the cases that expect false, both trees are
    // invalid, the loop below has no children to visit, and the final comparison sees two equally
    // empty trees.
    ASSERT_EQ (expected.isValid(), GetParam().valid);
    ASSERT_EQ (light.isValid(), GetParam().valid);

    // Empties each parameter list instead of stopping at the first, which the case with two lists
    // depends on.
    for (auto child : expected)
        if (child.hasType (ids::ParameterData))
            child.removeAllChildren (nullptr);

    EXPECT_TRUE (light.isEquivalentTo (expected));
}

// The valid cases hold content that a simple text search for the list would misjudge: comments,
// entities, single quotes, nested elements, and the list's tag inside a comment or an attribute
// value. The invalid ones show that skipping the values doesn't excuse errors: a broken attribute
// inside the list, a list left open, or damage after it must fail the light read just as it fails
// the full one. A value missing after the equals sign is accepted by both.
INSTANTIATE_TEST_SUITE_P (
    PatchFileFormat, LightPatchRead,
    ::testing::Values (
        LightReadCase { "Plain", patchWithParameterBody ("\r\n    <PARAM id=\"a\" value=\"0.5\"/>\r\n    <PARAM id=\"b\" value=\"1.0\"/>\r\n  "), true },
        LightReadCase { "EmptyBody", patchWithParameterBody (""), true },
        LightReadCase { "SelfClosedList", "<patch><metadata name=\"A\"/><parameter_data/><macro_data/></patch>", true },
        LightReadCase { "Comment", patchWithParameterBody ("<PARAM id=\"a\" value=\"1\"/><!-- x --><PARAM id=\"b\"/>"), true },
        LightReadCase { "Entity", patchWithParameterBody ("<PARAM id=\"a&amp;b\" value=\"0.5\"/>"), true },
        LightReadCase { "SingleQuotes", patchWithParameterBody ("<PARAM id='a' value='0.5'/>"), true },
        LightReadCase { "NoSpaceBetweenAttributes", patchWithParameterBody ("<PARAM id=\"a\"value=\"1\"/>"), true },
        LightReadCase { "NestedChild", patchWithParameterBody ("<PARAM id=\"a\"><x y=\"1\"/></PARAM>"), true },
        LightReadCase { "Text", patchWithParameterBody ("junk<PARAM id=\"a\"/>"), true },
        LightReadCase { "ListTagInsideAComment",
                        "<patch><!-- <parameter_data><PARAM id=\"x\"/></parameter_data> -->"
                        "<metadata name=\"A\"/><parameter_data><PARAM id=\"a\"/></parameter_data></patch>", true },
        LightReadCase { "ListTagInsideAValue",
                        "<patch><metadata name='<parameter_data><PARAM id=\"x\"/></parameter_data>'/>"
                        "<parameter_data><PARAM id=\"a\"/></parameter_data></patch>", true },
        LightReadCase { "TwoLists", "<patch><parameter_data><PARAM id=\"a\"/></parameter_data>"
                                    "<parameter_data><PARAM id=\"b\"/></parameter_data></patch>", true },
        LightReadCase { "ValueMissingAfterEquals", patchWithParameterBody ("<PARAM id=\"a\" value=/>"), true },
        LightReadCase { "AttributeWithoutEquals", patchWithParameterBody ("<PARAM id=\"a\" value/>"), false },
        LightReadCase { "UnclosedValue", patchWithParameterBody ("<PARAM id=\"a/>"), false },
        LightReadCase { "UnclosedList", "<patch><metadata name=\"A\"/><parameter_data><PARAM id=\"a\"/>", false },
        LightReadCase { "BrokenAfterTheList", patchWithParameterBody ("<PARAM id=\"a\"/>") + "<macro_data", false }),
    [] (const auto& info) { return std::string (info.param.label); });
