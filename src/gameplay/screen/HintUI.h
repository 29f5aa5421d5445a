// The toast screen: HintUI shows short notices on the top canvas, HintItem is one toast (fade in, two
// seconds, fade out upwards). A new toast ends the showing one at once; finished toasts are reused, and the
// screen closes when its last toast has gone.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/platform/Color.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

class HintItem : public engine::ComponentOf<HintItem, engine::Component> {
  public:
    static constexpr float MAX_DISPLAY_TIME = 2.0f;
    static constexpr float inAniTime = 0.1f;
    static constexpr float outAniTime = 0.3f;
    // Widest a toast grows before its text wraps onto further lines (layout units).
    static constexpr float MAX_WIDTH = 640.0f;
    static constexpr float TEXT_PADDING = 20.0f;

    engine::Image* Img_BG = nullptr;
    engine::Node* RTrans_BG = nullptr;
    engine::Text* Txt_info = nullptr;
    engine::Vec2 MinSize{410, 46};
    engine::Color WordStartColor{1, 1, 1, 0};
    engine::Color BGStartColor{0, 0, 0, 0};
    float BGAlpha = 0.39215687f;
    bool isUsed = false;
    bool isEnd = false;
    float currentTime = 0;
    std::function<void(HintItem*)> hideCallBack;

    // Binds the background ("BG") and text ("Text") of the toast's node and takes the sizes and colours the
    // template gives them. False (and a logged error) when either is missing.
    bool Bind();
    void SetInfo(const std::string& info, std::function<void(HintItem*)> callback);
    void EndAnimation();
    void Update() override;

  private:
    // Background and text size for a text: one line as wide as it needs, wrapped lines at MAX_WIDTH.
    void FitToText(const std::string& info);
};

class HintUIBase : public UIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    engine::Node* Gobj_Content = nullptr;
    engine::Node* Gobj_HintItem = nullptr;
};

class HintUI : public HintUIBase {
  public:
    static constexpr const char* NAME = "HintUI";
    static constexpr int MAX_HINT_COUNT = 1;
    static constexpr float ITEM_SPACING = 70.0f;
    // The text the next opening shows (set by CommonFunction::ShowHint).
    static inline ContextSlot<std::string> NeedShowInfo;

    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnDestory() override;
    void ShowHint(const std::string& info);

    // Live toasts, newest first, and the finished ones waiting for reuse.
    const std::vector<HintItem*>& HintItems() const { return _hintItems; }
    size_t RecoveryCount() const { return _recoveryItems.size(); }

  private:
    HintItem* TakeItem();
    void OnItemHidden(HintItem* item);
    void RefreshPositions();

    std::vector<HintItem*> _hintItems;
    std::deque<HintItem*> _recoveryItems;
};

// Installs CommonFunction's toast and prop-flight handlers: they open "HintUI" and "FlyPropUI".
void InstallNoticeHandlers();
