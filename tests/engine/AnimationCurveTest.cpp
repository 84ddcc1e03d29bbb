#include "engine/core/AnimationCurve.h"

#include <gtest/gtest.h>

using bf::AnimationCurve;

TEST(AnimationCurve, EvaluatesBetweenAndBeyondItsKeys) {
    EXPECT_EQ(AnimationCurve{}.Evaluate(0.5f), 0.0f);
    EXPECT_EQ((AnimationCurve{{0.3f, 2.0f}}).Evaluate(-1.0f), 2.0f);

    // Flat tangents ease in and out; the ends hold outside the keys.
    AnimationCurve ease{{0.0f, 0.0f}, {1.0f, 1.0f}};
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);
    EXPECT_EQ(ease.Evaluate(-2.0f), 0.0f);
    EXPECT_EQ(ease.Evaluate(3.0f), 1.0f);

    AnimationCurve line = AnimationCurve::Linear(1.0f, 2.0f, 3.0f, 6.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 3.0f);
    EXPECT_FLOAT_EQ(line.Evaluate(2.5f), 5.0f);

    // Keys sort by time whatever order they come in; a second key at a time replaces the first.
    AnimationCurve hill;
    hill.AddKey(1.0f, 0.0f);
    hill.AddKey(0.0f, 0.0f);
    hill.AddKey(0.5f, 9.0f);
    hill.AddKey(0.5f, 1.5f);
    EXPECT_EQ(hill.length(), 3);
    EXPECT_FLOAT_EQ(hill.Evaluate(0.5f), 1.5f);
    EXPECT_GT(hill.Evaluate(0.25f), 0.0f);
    EXPECT_LT(hill.Evaluate(0.25f), 1.5f);
}
