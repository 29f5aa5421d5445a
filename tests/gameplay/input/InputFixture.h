// Fixture of the selection input tests: a headless host with a board scene (a scroll view of 60-unit cells,
// one touch area per digit, routed by selection type as the board's cell views route it), the three
// handlers, and a Classic board built from a digit list. Pointer positions are screen pixels (720 x 1280).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../board/BoardTestSupport.h"
#include "board/Map_Classic.h"
#include "engine/backend/headless/HeadlessHost.h"
#include "engine/platform/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "gameplay/input/BoomSelectHandler.h"
#include "gameplay/input/InteractableImage.h"
#include "gameplay/input/MouseEvent.h"
#include "gameplay/input/SelectHandler.h"
#include "gameplay/input/SwapSelectHandler.h"

// Test double of a number cell view: shows nothing, routes its touch area's reports like the real cell.
class FakeCell : public engine::ComponentOf<FakeCell>, public ICellView {
  public:
    NumNode* NodeData = nullptr;
    void AnimateNumber(int) override {}
    BoardPoint AnchoredPosition() const override {
        auto p = node()->rect().anchoredPosition();
        return {p.x, p.y};
    }
    void Bind(NumNode* n) {
        NodeData = n;
        n->Item = this;
        auto* touch = node()->GetComponent<InteractableImage>();
        touch->OnImgDown = [this] { Down(); };
        touch->OnImgEnter = [this] { Enter(); };
    }
    void Down() {
        switch (SelectHandler::SelectType.get()) {
            case ESelectType::Swap:
                SwapSelectHandler::Instance()->OnImgDown(NodeData);
                break;
            case ESelectType::Bomb:
                BoomSelectHandler::Instance()->OnImgDown(NodeData);
                break;
            case ESelectType::Merge:
                if (NodeData->IsActive()) SelectHandler::Instance()->OnImgDown(NodeData);
                break;
        }
    }
    void Enter() {
        if (SelectHandler::SelectType == ESelectType::Bomb)
            BoomSelectHandler::Instance()->OnImgEnter(NodeData);
        else if (SelectHandler::SelectType.get() == ESelectType::Merge && NodeData->IsActive())
            SelectHandler::Instance()->OnImgEnter(NodeData);
    }
};

class SelectInputTest : public BoardTest {
  public:
  public:
    static constexpr float kCell = 60.0f;
    static constexpr float kTop = 200.0f;  // screen y of the first row's top edge
    static constexpr float kLeft = 90.0f;  // screen x of the first column's left edge

    void SetUp() override {
        BoardTest::SetUp();
        host = std::make_unique<engine::HeadlessHost>(engine::HeadlessConfig{720, 1280, false});
        MouseEvent::Bind(&host->input());
        scene = host->world().CreateScene("Board");
        BuildScene();
    }
    void TearDown() override {
        // Tweens point into the scene: they go before it.
        engine::TweenManager::Instance().KillAll();
        map.reset();
        host.reset();
        BoardTest::TearDown();
    }

    void BuildScene() {
        engine::Node* mapRoot = scene->CreateRoot("Map_Classic");
        mapRoot->SetFillsScreen(true);
        engine::Node* view = mapRoot->CreateChild("Scroll View");
        // 540 x 600 units with its top-left corner at (90, 200) from the top-left of the screen.
        view->rect().SetAnchors({0, 1}, {0, 1});
        view->rect().SetPivot({0, 1});
        view->rect().SetAnchoredPosition({kLeft, -kTop});
        view->rect().SetSizeDelta({540, 600});
        view->AddComponent<engine::Image>()->SetColor({1, 1, 1, 0});
        engine::Node* viewport = view->CreateChild("Viewport");
        viewport->rect().Stretch();
        content = viewport->CreateChild("Content");
        content->rect().SetAnchors({0, 1}, {1, 1});
        content->rect().SetPivot({0, 1});
        content->rect().SetSizeDelta({0, 1200});
        content->rect().SetAnchoredPosition({0, 0});
        scroll = view->AddComponent<engine::ScrollRect>();
        scroll->content = content;
        scroll->viewport = viewport;
        scroll->inertia = false;

        engine::Node* bottom = scene->CreateRoot("Map_Bottom");
        bottom->SetFillsScreen(true);
        engine::Node* mask = bottom->CreateChild("MaskRect");
        mask->rect().Stretch();
        tip = mask->CreateChild("BoomTip");
        tip->rect().SetSizeDelta({180, 180});

        engine::Node* input = scene->CreateRoot("Input");
        select = input->AddComponent<SelectHandler>();
        boom = input->AddComponent<BoomSelectHandler>();
        engine::Node* frames = input->CreateChild("Frames");
        swap = frames->AddComponent<SwapSelectHandler>();
        swap->SelectBG = {frames->CreateChild("Frame0"), frames->CreateChild("Frame1")};
    }

    // A Classic board of `digits` with one cell per digit, started (the handler enabled), one frame run.
    void Board(const std::vector<int>& digits) {
        map = Make<Map_Classic>(digits);
        LevelManager::Instance().CurMap = map.get();
        for (size_t i = 0; i < map->NodeList.size(); ++i) {
            NumNode* n = map->NodeList[i];
            engine::Node* c = content->CreateChild("Cell" + std::to_string(i));
            c->rect().SetAnchors({0, 1}, {0, 1});
            c->rect().SetPivot({0, 1});
            c->rect().SetAnchoredPosition({n->Index.y * kCell, -n->Index.x * kCell});
            c->rect().SetSizeDelta({kCell, kCell});
            c->AddComponent<InteractableImage>();
            c->AddComponent<FakeCell>()->Bind(n);
            cells.push_back(c);
        }
        select->EnableHandler(map.get(), scroll);
        Run(1);
    }

    // Screen pixel at the centre of list position i.
    static engine::Vec2 At(int i) {
        return {kLeft + (i % 9) * kCell + kCell / 2, kTop + (i / 9) * kCell + kCell / 2};
    }
    void Run(int frames) {
        for (int f = 0; f < frames; ++f) {
            host->Frame();
            Scheduler::Instance().Update();
        }
    }
    void Down(int i) { host->PointerDown(At(i).x, At(i).y); }
    void Up(int i) { host->PointerUp(At(i).x, At(i).y); }
    void Move(engine::Vec2 p) { host->PointerMove(p.x, p.y); }
    void Hold(int i) {
        Down(i);
        Run(20);  // a third of a second
    }
    void Tap(int i) {
        Down(i);
        Run(1);
        Up(i);
        Run(1);
    }
    std::vector<int> Selected() const {
        std::vector<int> out;
        for (size_t i = 0; i < map->NodeList.size(); ++i)
            if (map->NodeList[i]->IsSelected()) out.push_back(static_cast<int>(i));
        return out;
    }
    bool Crossed(int i) const { return !map->NodeList[static_cast<size_t>(i)]->IsActive(); }

    std::unique_ptr<engine::HeadlessHost> host;
    engine::Scene* scene = nullptr;
    engine::Node* content = nullptr;
    engine::Node* tip = nullptr;
    engine::ScrollRect* scroll = nullptr;
    SelectHandler* select = nullptr;
    BoomSelectHandler* boom = nullptr;
    SwapSelectHandler* swap = nullptr;
    std::unique_ptr<Map_Classic> map;
    std::vector<engine::Node*> cells;
};
