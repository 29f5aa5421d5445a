// Shared test fixture: a headless host that does not draw, with a clean clock and tween list.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/headless/HeadlessHost.h"
#include "engine/platform/Time.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::Time::Reset();
        engine::TweenManager::Instance().KillAll();
        engine::HeadlessConfig cfg;
        cfg.render = false;
        host = std::make_unique<engine::HeadlessHost>(cfg);
        scene = host->world().CreateScene("Main");
    }
    void TearDown() override {
        engine::TweenManager::Instance().KillAll();
        host.reset();
    }
    // A screen-covering canvas root.
    engine::Node* MakeCanvas(const std::string& name, int sortOrder = 0) {
        engine::Node* n = scene->CreateRoot(name);
        n->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
        return n;
    }
    // An image child at a position (pivot centre, world units) and size.
    static engine::Node* MakeImage(engine::Node* parent, const std::string& name, engine::Vec2 pos,
                                   engine::Vec2 size) {
        engine::Node* n = parent->CreateChild(name);
        n->rect().SetAnchors({0, 0}, {0, 0});
        n->rect().SetAnchoredPosition(pos);
        n->rect().SetSizeDelta(size);
        n->AddComponent<engine::Image>();
        return n;
    }
    void Frames(int n) { host->Run(n); }

    std::unique_ptr<engine::HeadlessHost> host;
    engine::Scene* scene = nullptr;
};
