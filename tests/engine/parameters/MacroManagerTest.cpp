/*
 * Checks that the registry groups followers by host parameter ID, whichever stage they belong to,
 * and returns them in the order they were added.
 */
#include "ParameterTestRig.h"

#include "engine/parameters/RampedParameter.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using namespace ParameterTestRig;

TEST (MacroManagerRegistry, ListsFollowersPerIDInRegistrationOrder)
{
    Tree tree;
    MacroManager registry;
    std::vector<std::unique_ptr<Stage>> voices;
    std::array<RampedParameter, 16> levels;
    RampedParameter globalCutoff;

    for (auto& level : levels)
    {
        // Held by pointer, so a stage keeps its address when the vector grows.
        auto& voice = *voices.emplace_back (std::make_unique<Stage> (tree.state, 48000.0f, registry));
        // Initialising comes first: addParameter receives only the follower, so the ID to file it
        // under must already be set.
        voice.initialiseParameter (level, {}, "Level");
        registry.addParameter (&level);
    }

    voices.front()->initialiseParameter (globalCutoff, {}, "Cutoff");
    registry.addParameter (&globalCutoff);

    const auto perVoice = registry.getParameters ("Level");
    ASSERT_EQ (perVoice.size(), 16u);
    for (size_t i = 0; i < levels.size(); ++i)
        EXPECT_EQ (perVoice[i], &levels[i]) << "voice " << i;

    ASSERT_EQ (registry.getParameters ("Cutoff").size(), 1u);
    EXPECT_EQ (registry.getParameters ("Cutoff")[0], &globalCutoff);
    EXPECT_TRUE (registry.getParameters ("Steps").empty());
    // An unknown ID yields an empty list, just like a known one without followers.
    EXPECT_TRUE (registry.getParameters ("NoSuchParameter").empty());
}
} // namespace
