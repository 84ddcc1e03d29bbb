/*
 * Checks that the shared haptics can be replaced for the length of a scope, and that the desktop
 * version copes without a controller or an earlier Initialize.
 */
#include <gtest/gtest.h>

#include "engine/services/DesktopHaptics.h"
#include "engine/services/FakeHaptics.h"

namespace bf {

TEST(Haptics, OverridesNestAndRestore) {
    Haptics& desktop = Haptics::Instance();
    FakeHaptics outer, inner;
    {
        Haptics::Override a(outer);
        EXPECT_EQ(&Haptics::Instance(), &outer);
        {
            Haptics::Override b(inner);
            Haptics::Instance().Pop();
        }
        // The inner override has ended, so these two pops go to outer again and inner stays at
        // one.
        Haptics::Instance().Pop();
        Haptics::Instance().Pop();
    }
    EXPECT_EQ(inner.pops, 1);
    EXPECT_EQ(outer.pops, 2);
    EXPECT_EQ(&Haptics::Instance(), &desktop);
}

TEST(Haptics, FakeThrowsOnRequestWithoutCountingThePop) {
    FakeHaptics fake;
    fake.throwOnPop = true;
    EXPECT_THROW(fake.Pop(), std::runtime_error);
    EXPECT_EQ(fake.pops, 0);
    fake.throwOnInitialize = true;
    EXPECT_THROW(fake.Initialize(), std::runtime_error);
    // Initialize counts its call even when it throws, whereas a throwing Pop leaves its count at
    // 0.
    EXPECT_EQ(fake.initializeCalls, 1);
}

TEST(Haptics, DesktopWithoutControllerGoesOnQuietly) {
    DesktopHaptics h;
    h.Initialize();
    // A second call must be accepted as well.
    h.Initialize();
    EXPECT_TRUE(h.initialized());
    EXPECT_NO_THROW(h.Pop());
    EXPECT_EQ(h.pops(), 1);
}

TEST(Haptics, DesktopPopBeforeInitialiseIsHarmless) {
    DesktopHaptics h;
    EXPECT_NO_THROW(h.Pop());
}

}  // namespace bf
