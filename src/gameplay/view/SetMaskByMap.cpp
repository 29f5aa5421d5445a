// Board mask fitting: the endless grid's place and size, or the Survival grid's place and scaled size.
#include "gameplay/view/SetMaskByMap.h"

#include <vector>

#include "board/LevelManager.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/template/TemplateLoader.h"
#include "foundation/MDebug.h"
#include "foundation/widgets/Widgets.h"
#include "gameplay/GameManager.h"

// Keeps a mask laid over the grid of the board in play. Awake registers for the game start, and
// each start picks the survival or the endless grid by game mode and copies its place and size to
// the mask. LateUpdate refits when that grid's world rectangle has changed since the last fit.
// OnDestroy ends both the listening and the following.
SetMaskByMap::~SetMaskByMap() {
    if (s_instance == this) s_instance = nullptr;
}

void SetMaskByMap::Awake() {
    // The first instance keeps the slot, so the places that clear it check for this object first.
    if (!s_instance) s_instance = this;
    _maskRTrans = node();
    _levelManager = &LevelManager::Instance();
    std::vector<ParticleUIMask*> masks;
    node()->GetComponentsInChildren(masks, true);
    _particleUIMask = masks.empty() ? nullptr : masks.front();
    GameManager::Instance().AddGameStartListener(Callback<>(this, &SetMaskByMap::OnGameStart));
    _listening = true;
}

void SetMaskByMap::Start() {
    FindParts();
}

void SetMaskByMap::OnDestroy() {
    // Stops LateUpdate from reading a grid that may go away with the scene.
    _fitted = nullptr;
    if (_listening && GameManager::HasInstance())
        GameManager::Instance().OnGameStart.Remove(Callback<>(this, &SetMaskByMap::OnGameStart));
    _listening = false;
    if (s_instance == this) s_instance = nullptr;
}

void SetMaskByMap::FindParts() {
    engine::World* world = engine::World::Current();
    if (!world) return;
    // Looks up only what is still missing, so a grid absent at Start can be found at a later game
    // start.
    if (!_mapEndlessGrid) _mapEndlessGrid = world->Find(ENDLESS_GRID);
    if (!_mapSurvivalGrid) _mapSurvivalGrid = world->Find(SURVIVAL_GRID);
}

void SetMaskByMap::OnGameStart() {
    FindParts();
    const bool survival = _levelManager->GameMode == EGameMode::Survival;
    engine::Node* grid = survival ? _mapSurvivalGrid : _mapEndlessGrid;
    if (!grid) {
        MDebug::LogError(std::string("SetMaskByMap: the scene has no ") +
                         (survival ? SURVIVAL_GRID : ENDLESS_GRID));
        return;
    }
    FitTo(grid, survival);
}

void SetMaskByMap::LateUpdate() {
    if (_fitted && _fitted->WorldRect() != _fittedRect) FitTo(_fitted, _fittedScaled);
}

void SetMaskByMap::FitTo(engine::Node* grid, bool scaled) {
    _fitted = grid;
    _fittedScaled = scaled;
    // Stored so that LateUpdate compares against this fit and does not refit on every frame.
    _fittedRect = grid->WorldRect();
    // Both grids and the mask hang from full-screen objects: a mask anchored at its parent's centre takes the
    // grid's place by its anchored position.
    engine::RectTransform& mask = _maskRTrans->rect();
    mask.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    mask.SetAnchoredPosition(grid->rect().anchoredPosition());
    engine::Vec2 size = grid->rect().size();
    if (scaled) {
        // The size leaves out the node's own scale: 500 by 700 at a scale of 0.8 needs a mask of
        // 400 by 560.
        const engine::Vec2 scale = grid->rect().localScale();
        size = {size.x * scale.x, size.y * scale.y};
    }
    // With both anchors on one point, the size delta is the mask's full size.
    mask.SetSizeDelta(size);
    // Comes last, so that the particle mask sees the new place and size.
    if (_particleUIMask) _particleUIMask->RefreshMask();
}

void RegisterBoardMaskComponents() {
    engine::TemplateLoader::RegisterComponent(
        "SetMaskByMap", [](engine::TemplateContext&) -> std::unique_ptr<engine::Component> {
            return std::make_unique<SetMaskByMap>();
        });
}
