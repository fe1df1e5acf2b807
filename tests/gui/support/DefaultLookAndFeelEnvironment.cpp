#include "gui/toolkit/DefaultLookAndFeel.h"

#include <gtest/gtest.h>

namespace
{
// Every GUI test runs with the program's default look-and-feel, as the application does.
class DefaultLookAndFeelEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { installDefaultLookAndFeel(); }
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment(new DefaultLookAndFeelEnvironment);
} // namespace
