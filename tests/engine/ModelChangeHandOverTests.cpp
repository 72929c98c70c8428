#include "engine/ModelChangeHandOver.h"

#include <gtest/gtest.h>

// The order that the hand-over keeps between changes and a requested switch, step by step; the
// processor-level tests show the same with real models and threads.
namespace
{
using HandOver = ModelChangeHandOver;

uint32_t change (int index) { return HandOver::valueBit (index); }

float valueOf (int index) { return 0.1f * (float) index; }

auto model (int32_t m)
{
    return [m] { return m; };
}
} // namespace

TEST (ModelChangeHandOver, ChangesFallBeforeOrAfterTheSwitchAsTheyCame)
{
    HandOver handOver;
    HandOver::Switch made;
    uint32_t after = 0;

    handOver.addChanges (change (3));
    ASSERT_TRUE (handOver.requestSwitch (model (2), valueOf));
    handOver.addChanges (change (4));

    ASSERT_TRUE (handOver.take (made, after));
    EXPECT_EQ (made.model, 2);
    EXPECT_EQ (made.changesBefore, change (3));
    EXPECT_EQ (made.valuesBefore[3], valueOf (3));
    EXPECT_EQ (made.valuesBetween, 0u);
    EXPECT_EQ (after, change (4));

    // Taken: nothing waits any more.
    EXPECT_FALSE (handOver.take (made, after));
    EXPECT_EQ (after, 0u);
}

TEST (ModelChangeHandOver, ChangeNotedWhileTheSwitchIsWrittenFollowsIt)
{
    HandOver handOver;
    HandOver::Switch made;
    uint32_t after = 0;
    bool tookDuringWriting = true;
    uint32_t takenDuringWriting = 1;

    handOver.addChanges (change (2));
    ASSERT_TRUE (handOver.requestSwitch (model (1), [&] (int index) {
        // Another thread notes a change, and the audio thread starts a block, right now.
        handOver.addChanges (change (5));
        tookDuringWriting = handOver.take (made, takenDuringWriting);
        return valueOf (index);
    }));

    EXPECT_FALSE (tookDuringWriting);
    EXPECT_EQ (takenDuringWriting, 0u);

    ASSERT_TRUE (handOver.take (made, after));
    EXPECT_EQ (made.changesBefore, change (2));
    EXPECT_EQ (after, change (5));
}

TEST (ModelChangeHandOver, SecondSwitchBeforeAnyBlockKeepsTheValuesBetween)
{
    HandOver handOver;
    HandOver::Switch made;
    uint32_t after = 0;

    handOver.addChanges (change (3));
    ASSERT_TRUE (handOver.requestSwitch (model (1), [] (int) { return 0.25f; }));
    handOver.addChanges (change (3) | change (6));
    ASSERT_TRUE (handOver.requestSwitch (model (2), [] (int) { return 0.75f; }));

    ASSERT_TRUE (handOver.take (made, after));
    EXPECT_EQ (made.model, 2);
    // The old target still gets the first change with its value then.
    EXPECT_EQ (made.changesBefore, change (3));
    EXPECT_EQ (made.valuesBefore[3], 0.25f);
    // The changes between come with their values at the last switch.
    EXPECT_EQ (made.valuesBetween, change (3) | change (6));
    EXPECT_EQ (made.valuesAtSwitch[3], 0.75f);
    EXPECT_EQ (made.valuesAtSwitch[6], 0.75f);
    EXPECT_EQ (after, 0u);
}

TEST (ModelChangeHandOver, ClearDropsChangesAndAWaitingSwitch)
{
    HandOver handOver;
    HandOver::Switch made;
    uint32_t after = 0;

    handOver.addChanges (change (3));
    ASSERT_TRUE (handOver.requestSwitch (model (1), valueOf));
    handOver.addChanges (change (4));
    handOver.clear();

    EXPECT_FALSE (handOver.hasWaitingSwitch());
    EXPECT_FALSE (handOver.take (made, after));
    EXPECT_EQ (after, 0u);
}

TEST (ModelChangeHandOver, ClearWhileASwitchIsWrittenCancelsIt)
{
    // A bulk change brings the models in line while the timer is writing a request with the
    // model and values it read before: that request must never be carried out.
    HandOver handOver;
    HandOver::Switch made;
    uint32_t after = 0;

    handOver.addChanges (change (3));
    const auto requested = handOver.requestSwitch (model (2), [&] (int index) {
        handOver.clear();
        handOver.addChanges (change (5)); // made after the bulk change: it stays
        return valueOf (index);
    });

    EXPECT_FALSE (requested) << "the timer must ask again with the values after the bulk change";
    EXPECT_FALSE (handOver.hasWaitingSwitch());
    EXPECT_FALSE (handOver.take (made, after));
    EXPECT_EQ (after, change (5));

    // Asked again, it goes through as usual.
    ASSERT_TRUE (handOver.requestSwitch (model (1), valueOf));
    ASSERT_TRUE (handOver.take (made, after));
    EXPECT_EQ (made.model, 1);
}
