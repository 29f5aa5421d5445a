// Hosts: the headless clock and frame order, and the windowed host's one-line error without a display.
#include <gtest/gtest.h>

#include <cstdlib>

#include "EngineFixture.h"
#include "engine/host/Host.h"

using namespace engine;

// Runs the headless host frame by frame and checks its fixed time step, its frame counters and the
// order of work inside a frame, then checks how the windowed host fails to open. Run takes a frame
// limit and returns the frames it ran, with onFrame called in each one.
class HostTest : public EngineTest {};

TEST_F(HostTest, HeadlessClockStepsExactlyOneSixtieth) {
    std::vector<float> deltas;
    host->onFrame = [&] { deltas.push_back(Time::deltaTime()); };
    EXPECT_EQ(host->Run(3), 3);
    EXPECT_EQ(deltas, (std::vector<float>(3, 1.0f / 60.0f)));
    EXPECT_EQ(host->frameNumber(), 3u);
    EXPECT_EQ(Time::frameCount(), 3u);
    host->onFrame = [&] { host->Quit(); };
    // Quit is called during the first frame, which still counts, so the result is 1 and not 0.
    EXPECT_EQ(host->Run(100), 1);  // stops once quit is asked for
}

TEST_F(HostTest, GameCallbackRunsBeforeComponentUpdates) {
    struct Marker : ComponentOf<Marker> {
        std::vector<std::string>* order = nullptr;
        void Update() override { order->push_back("update"); }
    };
    std::vector<std::string> order;
    scene->CreateRoot("N")->AddComponent<Marker>()->order = &order;
    host->onFrame = [&] { order.push_back("game"); };
    host->Frame();
    EXPECT_EQ(order, (std::vector<std::string>{"game", "update"}));
    // The callback refers to the local list, and the host outlives this body, so it is detached
    // here.
    host->onFrame = nullptr;
}

TEST(WindowHost, WithoutADisplayTheErrorSaysSo) {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Copied because the setenv below may invalidate the pointer getenv returned; afterwards old
    // only tells whether the variable was set.
    std::string saved = old ? old : "";
    setenv("SDL_VIDEODRIVER", "no_such_driver", 1);
    try {
        CreateSdlHost();
        FAIL() << "a window opened without a video driver";
    } catch (const HostError& e) {
        std::string msg = e.what();
        EXPECT_EQ(msg.rfind("no display available (", 0), 0u) << msg;
        EXPECT_NE(msg.find("); try --headless"), std::string::npos) << msg;
    }
    if (old)
        setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
}
