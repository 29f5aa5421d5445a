// Two scene-object tools the screens share: FullScreenMask, a full-screen touch blocker above every canvas
// (the board's row deletion blocks input with it), and DelayShowBtnTool, which hides buttons and shows
// them again after a delay.
#pragma once

#include <vector>

#include "foundation/SceneSingleton.h"

class FullScreenMask : public SceneSingleton<FullScreenMask> {
  public:
    // Blocks every touch; when timer > 0, lets them through again after timer seconds.
    void SetEnable(float timer);
    void SetDisable();
    void SetState(bool state);
    bool IsEnabled() const;

    void OnDestroy() override;

  private:
    engine::Node* Blocker();
    engine::Node* _blocker = nullptr;
};

class DelayShowBtnTool : public SceneSingleton<DelayShowBtnTool> {
  public:
    struct DelayBtnInfo {
        engine::Node* btn = nullptr;
        float delay = 0;
        float remaining = 0;
    };

    static constexpr float _updateTime = 0.1f;

    void AddBtn(engine::Node* btn, float delayTimer);
    void RemoveBtn(int index);
    void RemoveBtn(engine::Node* btn);
    int PendingCount() const { return static_cast<int>(_delayBtns.size()); }

    void OnDestroy() override;

  private:
    void Tick();
    bool _inited = false;
    std::vector<DelayBtnInfo*> _delayBtns;  // borrowed from the type-keyed pool
};
