// The screen manager: opens screens by class name, builds each screen's element tree from its template on
// first use and keeps tree and screen object for reuse, places trees on the three canvases under "/UIRoot",
// closes (hides) and destroys them, and announces finished closings once per frame.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/SceneSingleton.h"
#include "foundation/ui/UIBase.h"

// The screen class registry: screen name -> factory of a new screen object. It starts with every screen of
// the game (a screen whose behaviour has not been built yet opens as its plain binding class); the layers
// that build a screen replace its entry with Register.
class UIManager_GetUIClass {
  public:
    using Factory = std::function<std::unique_ptr<UIBase>()>;

    UIManager_GetUIClass();
    std::map<std::string, Factory> UITypes;

    // A new screen object, or none and the error "Can't find ui type with name :<name>".
    std::unique_ptr<UIBase> GetUIClass(const std::string& name) const;

    // Process-wide replacements applied to every registry made afterwards (and to the live one).
    static void Register(const std::string& name, Factory factory);
    // The screen names of the game, with their canvas, whether they pop up and use the back key.
    struct ScreenInfo {
        const char* name;
        EUICanvas canvas;
        bool popup;
        bool backKey;
    };
    static const std::vector<ScreenInfo>& Screens();
    static const ScreenInfo* FindScreen(const std::string& name);
};

class UIManager : public SceneSingleton<UIManager> {
  public:
    void Initialize() override;

    void ShowGameUI(const std::string& UIName, const UIParams& args = {});
    void CloseGameUI(const std::string& UIName, UICallback callback = {});
    void DestoryGameUI(const std::string& UIName);
    void CloseAllGameUIInCanvas(EUICanvas canvas);
    void CloseAllGameUI();
    void DestroyAllGameUIInCanvas(EUICanvas canvas);
    void DestroyAllGameUI();
    void DestroyAllGameUI_Except(const std::string& exceptUIName);

    UIBase* GetGameUI(const std::string& vName);
    bool IsTheUIShowing(const std::string& UIName) const;
    bool IsTheUICurrent(const std::string& UIName) const { return UIName == _currentView_Name; }
    bool IsUIOpened(const std::string& UIName) const;
    bool IsUILoad(const std::string& UIName) const { return _mViewDic.count(UIName) > 0; }
    void SetUITemplatePath(const std::string& path) { respath = path; }
    const std::string& UITemplatePath() const { return respath; }
    static void SetUIObjShow(engine::Node* tran, bool show);
    void PreloadUIObj() {}
    void JustLoadUIObj(const std::string&, int) {}

    const std::string& CurrentView_Name() const { return _currentView_Name; }
    int ShowingViewCount() const { return static_cast<int>(_showingView.size()); }
    const std::vector<std::string>& ShowingViews() const { return _showingView; }
    // The element tree of a loaded screen (null when not loaded).
    engine::Node* GetUITree(const std::string& UIName) const;
    engine::Node* BottomCanvas() const { return _bottomUITransform; }
    engine::Node* MiddleCanvas() const { return _midUITransform; }
    engine::Node* TopCanvas() const { return _topUITransform; }
    engine::Node* UICamera() const { return _uiCamera; }

    // Called with each screen name whose closing finished, on the next frame; cleared once announced.
    std::function<void(const std::string&)> OnUIClose;

    void Update() override;
    void OnDestroy() override;

  private:
    friend class UIManager_GetUIClass;
    void ShowUI(const std::string& name, engine::Node* tree, UIBase* ui, bool isNew, const UIParams& args);
    engine::Node* LoadTree(const std::string& name, UIBase& ui);
    engine::Node* CanvasOf(EUICanvas canvas) const;
    void DestroyNow(const std::string& name);
    void RemoveShowing(const std::string& name);

    std::string respath = "UI/";
    std::string _currentView_Name;
    std::map<std::string, engine::Node*> _mViewDic;
    std::map<std::string, std::unique_ptr<UIBase>> _openedView;
    std::vector<std::string> _showingView;
    engine::Node* _bottomUITransform = nullptr;
    engine::Node* _midUITransform = nullptr;
    engine::Node* _topUITransform = nullptr;
    engine::Node* _uiCamera = nullptr;
    std::unique_ptr<UIManager_GetUIClass> _getUIClass;
    std::deque<std::string> _closeUIQueue;
    // Screen objects destroyed while one of their own calls may still be on the stack; freed next frame.
    std::vector<std::unique_ptr<UIBase>> _destroyed;
    int _layerShow = -1;
    int _layerHide = -1;
};
