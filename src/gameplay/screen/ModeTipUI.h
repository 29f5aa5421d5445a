// The first-entry tip of a mode: its title, rules text and pictures; a close action set by the opener.
#pragma once

#include <functional>

#include "foundation/GameTypes.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Text;
}  // namespace engine
class UIButton;

class ModeTipUIBase : public PopAnimUIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    engine::Text* Txt_ModeTip = nullptr;
    engine::Text* Txt_Title = nullptr;
    engine::Node* Gobj_ClassicRole = nullptr;
    engine::Node* Gobj_DynamicRole = nullptr;
    engine::Node* Gobj_SurvivalRole = nullptr;
    engine::Node* Gobj_EasyRole = nullptr;  // the Easy tip has its icon and an add-merge example too
    UIButton* Btn_Close = nullptr;
    engine::Node* Gobj_xiaochu = nullptr;
    engine::Node* Gobj_New_xiaohcu = nullptr;
    engine::Node* Gobj_SurvivalObj = nullptr;
    engine::Node* Gobj_EasyObj = nullptr;
};
class ModeTipUI : public ModeTipUIBase {
  public:
    static constexpr const char* NAME = "ModeTipUI";
    // Run after the tip closes; set by whoever opens the tip and kept until replaced.
    static inline ContextSlot<std::function<void()>> CloseCallback;
    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    EGameMode GameMode() const { return _gameMode; }

  private:
    EGameMode _gameMode = EGameMode::Classic;
};
