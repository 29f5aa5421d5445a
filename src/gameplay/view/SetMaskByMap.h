// The board mask: at every game start it takes the place and size of the board in use (the endless grid
// or the scaled Survival grid), so effects and decorations under it are clipped to that board.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "foundation/ServiceRegistry.h"

class LevelManager;
class ParticleUIMask;

class SetMaskByMap : public engine::ComponentOf<SetMaskByMap> {
  public:
    static constexpr const char* ENDLESS_GRID = "/Map_Classic/MapGrid";
    static constexpr const char* SURVIVAL_GRID = "/Map_Survival/MapGrid";

    static SetMaskByMap* Instance() { return s_instance; }

    ~SetMaskByMap() override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Follows the fitted board when its place or size changes during a game (a resized window).
    void LateUpdate() override;

    // Refits the mask to the current mode's board.
    void OnGameStart();

  private:
    static inline ContextSlot<SetMaskByMap*> s_instance;
    void FindParts();
    void FitTo(engine::Node* grid, bool scaled);
    LevelManager* _levelManager = nullptr;
    engine::Node* _mapEndlessGrid = nullptr;
    engine::Node* _mapSurvivalGrid = nullptr;
    ParticleUIMask* _particleUIMask = nullptr;
    engine::Node* _maskRTrans = nullptr;
    bool _listening = false;
    engine::Node* _fitted = nullptr;  // the grid of the game in progress
    bool _fittedScaled = false;
    engine::Rect _fittedRect{-1, -1, -1, -1};
};

void RegisterBoardMaskComponents();
