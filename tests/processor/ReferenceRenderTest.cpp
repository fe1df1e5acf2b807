/*
 * Renders the factory patches and measures the peak difference between renders. One test renders
 * the same case twice and demands identical samples. The other runs once for each patch and
 * compares its cases with reference files read from disk, skipping when the reference folder is
 * absent.
 */
#include "tests/support/ReferenceRenders.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
const juce::File factoryFolder { MORVEX_FACTORY_PATCH_DIR };
const juce::File referenceFolder { MORVEX_REFERENCE_RENDER_DIR };
// As a share of full scale, -100 dB is 0.00001, and a difference must lie below it to pass.
constexpr double allowedDifferenceDb = -100.0;

std::vector<juce::String> factoryPatchNames()
{
    std::vector<juce::String> names;
    for (const auto& file : ReferenceRenders::patchesIn (factoryFolder))
        names.push_back (file.getFileNameWithoutExtension());
    return names;
}

class ReferenceRender : public ::testing::TestWithParam<juce::String>
{
};
} // namespace

TEST (ReferenceRenders, ThePerformanceRendersTheSameTwice)
{
    // Otherwise no comparison with earlier renders could mean anything.
    const ReferenceRenders::Case c { factoryFolder.getChildFile ("Morvex 3 Persuader.xml"), 44100.0, 512 };
    const auto first = ReferenceRenders::render (c);
    ASSERT_GT (first.getNumSamples(), 0);
    // Two silent renders would also match, so the first must be audible before the comparison
    // counts.
    EXPECT_GT (first.getMagnitude (0, first.getNumSamples()), 0.01f);
    // Only a difference of exactly zero gives minus infinity in decibels, so this asks for
    // equality sample by sample.
    EXPECT_EQ (ReferenceRenders::peakDifferenceDb (first, ReferenceRenders::render (c)),
               -std::numeric_limits<double>::infinity());
}

// The renders of the engine before its speed work lie in the build tree, made by
// scripts/make-reference-renders.sh; without them there is nothing to compare.
TEST_P (ReferenceRender, EveryRateAndBlockSizeSoundsAsTheReference)
{
    if (! referenceFolder.isDirectory())
        GTEST_SKIP() << "no reference renders in " << referenceFolder.getFullPathName()
                     << "; scripts/make-reference-renders.sh makes them";

    double worst = -std::numeric_limits<double>::infinity();
    juce::String worstCase;
    for (const auto& c : ReferenceRenders::casesFor (factoryFolder))
    {
        // The list covers the cases of all patches, so those of other patches are passed over
        // here.
        if (c.patch.getFileNameWithoutExtension() != GetParam())
            continue;
        const auto reference = ReferenceRenders::read (referenceFolder.getChildFile (c.fileName()));
        // Once the folder exists, a single missing file is a failure and not a reason to skip.
        ASSERT_TRUE (reference.has_value()) << c.fileName();
        const double difference = ReferenceRenders::peakDifferenceDb (*reference, ReferenceRenders::render (c));
        EXPECT_LT (difference, allowedDifferenceDb) << c.fileName();
        // The empty check records the first case even when it matches exactly, since minus
        // infinity is not greater than itself.
        if (difference > worst || worstCase.isEmpty())
        {
            worst = difference;
            worstCase = c.fileName();
        }
    }
    std::printf ("%s: worst peak difference %.1f dBFS (%s)\n", GetParam().toRawUTF8(), worst, worstCase.toRawUTF8());
}

// Test names cannot contain spaces, so "Morvex 3 Persuader" becomes "Morvex3Persuader". Patch
// names that differ only in spaces would clash.
INSTANTIATE_TEST_SUITE_P (FactoryPatches, ReferenceRender, ::testing::ValuesIn (factoryPatchNames()),
                          [] (const auto& info)
                          { return info.param.removeCharacters (" ").toStdString(); });
