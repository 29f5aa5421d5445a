// The base of every screen class: the canvas it opens on, show and close animations and the lifecycle hooks
// the screen manager calls (initialise once per loaded tree, show on every opening, close, destroy).
// PopAnimUIBase is the pop-up dialog flavour that scales its panel in and out.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {
class Node;
}

enum class EUICanvas { Bottom = 0, Middle = 1, Top = 2 };

// The argument array handed to a screen when it opens.
using UIParams = std::vector<std::any>;
using UICallback = std::function<void()>;

// Reads argument i as T; def when it is missing or of another type.
template <class T>
T UIParam(const UIParams& paras, size_t i, T def = T{}) {
    if (i >= paras.size()) return def;
    if (const T* v = std::any_cast<T>(&paras[i])) return *v;
    return def;
}

class UIBase {
  public:
    static constexpr std::string_view NAME = "UIBase";
    virtual ~UIBase() = default;

    bool CanOpenRepeat = false;

    virtual EUICanvas GetUICanvas() { return EUICanvas::Middle; }
    virtual void DoShowAnimation() {}
    virtual void DoCloseAnimation(UICallback callback) {
        if (callback) callback();
    }
    virtual void OnInitialize(engine::Node* uiRoot) { (void)uiRoot; }
    virtual void OnShow(const UIParams& paras) { (void)paras; }
    virtual void OnClose() {}
    virtual void OnDestory() {}

    void InitializeUI(engine::Node* uiRoot) {
        _uiRoot = uiRoot;
        OnInitialize(uiRoot);
    }
    void ShowUI(const UIParams& paras) {
        OnShow(paras);
        DoShowAnimation();
    }
    void CloseUI(UICallback callback) {
        OnClose();
        DoCloseAnimation(std::move(callback));
    }
    void DestoryUI() { OnDestory(); }

    // The root of the screen's element tree (set before OnInitialize).
    engine::Node* uiRoot() const { return _uiRoot; }

  protected:
    engine::Node* _uiRoot = nullptr;
};

class PopAnimUIBase : public UIBase {
  public:
    static constexpr float ANIM_TIME = 0.3f;

    void OnInitialize(engine::Node* uiRoot) override;
    void DoShowAnimation() override;
    void DoCloseAnimation(UICallback callback) override;

  protected:
    engine::Node* _animTrans = nullptr;

  private:
    engine::Tweener _showTween;
};
