// The base of every screen class: the canvas it opens on, show and close animations and the lifecycle hooks
// the screen manager calls (initialise once per loaded tree, show on every opening, close, destroy).
// PopAnimUIBase is the pop-up dialog flavour that scales its panel in and out.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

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

void LogMissingElement(const engine::Node* root, std::string_view path, bool lacksComponent);

// The element at a path under root, or its component T. A missing element or component is logged with the
// root's name and the path and gives null, so a screen with a broken template still opens.
template <class T = engine::Node>
T* FindElement(engine::Node* root, std::string_view path) {
    engine::Node* n = root ? root->Find(path) : nullptr;
    if (!n) {
        LogMissingElement(root, path, false);
        return nullptr;
    }
    if constexpr (std::is_same_v<T, engine::Node>) {
        return n;
    } else {
        T* c = n->GetComponent<T>();
        if (!c) LogMissingElement(root, path, true);
        return c;
    }
}

class UIBase {
  public:
    static constexpr std::string_view NAME = "UIBase";
    virtual ~UIBase() = default;

    bool CanOpenRepeat = false;

    // The canvas comes from the screen table; the screen manager sets it when it makes the object.
    EUICanvas GetUICanvas() const { return _canvas; }
    void SetUICanvas(EUICanvas canvas) { _canvas = canvas; }
    virtual void DoShowAnimation() {}
    virtual void DoCloseAnimation(UICallback callback) {
        if (callback) callback();
    }
    // Its opening animation is playing.
    virtual bool Opening() const { return false; }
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

    // The element at a path under the screen's root, or its component T (see FindElement).
    template <class T = engine::Node>
    T* Bind(std::string_view path) const {
        return FindElement<T>(_uiRoot, path);
    }

  protected:
    engine::Node* _uiRoot = nullptr;

  private:
    EUICanvas _canvas = EUICanvas::Middle;
};

class PopAnimUIBase : public UIBase {
  public:
    static constexpr float ANIM_TIME = 0.3f;

    void OnInitialize(engine::Node* uiRoot) override;
    void DoShowAnimation() override;
    void DoCloseAnimation(UICallback callback) override;
    bool Opening() const override { return _showTween.IsActive(); }

  protected:
    engine::Node* _animTrans = nullptr;

  private:
    engine::Tweener _showTween;
};
