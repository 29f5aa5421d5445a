// Coming back to the window: the network check probes again once the window returns from the background
// (focus lost or minimised, then back), and the share's focus follows the same window events.
#include <gtest/gtest.h>

#include "meta/NativeShareAndroid.h"
#include "meta/NetworkCheck.h"
#include "support/AppDriver.h"

namespace {

using engine::LifecycleEvent;
using testsupport::AppDriver;

TEST(WindowReturnE2E, NetworkIsCheckedAgainOnReturnFromTheBackgroundAndShareFollowsTheFocus) {
    testsupport::TempDir work;
    AppDriver app(work.path);
    ASSERT_TRUE(app.WaitForMenu());

    // The device reports no network at all, so each pass asks once and sends no probe.
    int passes = 0;
    CheckNetwork& net = CheckNetwork::Instance();
    net.SetReachability([&passes] {
        ++passes;
        return false;
    });
    NetworkSettings settings;
    settings.Offline = false;
    net.SetSettings(settings);
    CheckNetwork::ForceState(ENetworkForce::None);  // back to probing: one pass at once
    ASSERT_EQ(passes, 1);
    EXPECT_FALSE(net.IsNetworkConnected());

    struct Step {
        LifecycleEvent event;
        int passesAfter;
        bool shareHasFocus;
    };
    const Step steps[] = {
        {LifecycleEvent::FocusGained, 1, true},  // already in front: nothing to check
        {LifecycleEvent::Minimized, 1, false},  {LifecycleEvent::FocusLost, 1, false},
        {LifecycleEvent::Restored, 2, true},     // back from the background: one new pass
        {LifecycleEvent::FocusGained, 2, true},  // the focus that follows the restore counts once
        {LifecycleEvent::FocusLost, 2, false},  {LifecycleEvent::FocusGained, 3, true},
        {LifecycleEvent::Resized, 3, true},
    };
    for (const Step& s : steps) {
        app.host->Signal(s.event);
        app.Frames(2);
        EXPECT_EQ(passes, s.passesAfter) << "after event " << static_cast<int>(s.event);
        ASSERT_TRUE(NativeShareAndroid::HasInstance());
        EXPECT_EQ(NativeShareAndroid::Instance().HasFocus(), s.shareHasFocus)
            << "after event " << static_cast<int>(s.event);
    }
    net.SetReachability(nullptr);
}

}  // namespace
