/*
 * Builds the processor and checks the display name it reports.
 */
#include <gtest/gtest.h>
#include "engine/PondrelTX5148AudioProcessor.h"

TEST (EditorSmoke, ProcessorHasItsName)
{
    PondrelTX5148AudioProcessor p;
    EXPECT_EQ (p.getName(), juce::String ("Pondrel TX5148"));
}
