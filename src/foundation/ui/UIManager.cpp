// Screen manager: opening, reuse, closing with animations, destruction and the once-per-frame close notices.
#include "foundation/ui/UIManager.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/template/TemplateLoader.h"
#include "foundation/MDebug.h"
#include "foundation/Resources.h"

namespace {

// The plain binding class of a screen whose behaviour is built elsewhere: it knows its canvas and, for
// pop-ups, scales its panel.
template <class Base>
class BindingUI : public Base {
  public:
    explicit BindingUI(EUICanvas canvas) : _canvas(canvas) {}
    EUICanvas GetUICanvas() override { return _canvas; }

  private:
    EUICanvas _canvas;
};

std::map<std::string, UIManager_GetUIClass::Factory>& Overrides() {
    static std::map<std::string, UIManager_GetUIClass::Factory> overrides;
    return overrides;
}

}  // namespace

const std::vector<UIManager_GetUIClass::ScreenInfo>& UIManager_GetUIClass::Screens() {
    using C = EUICanvas;
    static const std::vector<ScreenInfo> screens = {
        {"AchievementDesUI", C::Middle, true, true},
        {"AchievementRewardUI", C::Top, false, false},
        {"AchievementTipUI", C::Top, false, false},
        {"AchievementUI", C::Bottom, false, true},
        {"BoxRewardUI", C::Middle, true, true},
        {"BtnSettingUI", C::Top, false, false},
        {"ChooseLvInitUI", C::Middle, true, false},
        {"ChooseThemeUI", C::Bottom, true, false},
        {"DailyRewardUI", C::Bottom, true, false},
        {"DelAccountUI", C::Top, false, false},
        {"DynamicRefreshUI", C::Middle, true, true},
        {"EasyGuideUI", C::Bottom, true, false},
        {"FBBindingUI", C::Middle, true, false},
        {"FirstLoginUI", C::Bottom, false, false},
        {"FlyPropUI", C::Bottom, false, false},
        {"GameLoseUI", C::Middle, true, false},
        {"GameUI", C::Bottom, false, true},
        {"GameWinUI", C::Middle, true, false},
        {"GuideUI", C::Top, false, false},
        {"GuideWinUI", C::Top, true, false},
        {"HintUI", C::Top, false, false},
        {"LeaderBoardUI", C::Bottom, false, true},
        {"LevelWinUI", C::Bottom, false, false},
        {"LoadingUI", C::Top, false, false},
        {"MenuUI", C::Bottom, false, false},
        {"MessageBoxUI", C::Top, true, false},
        {"ModeTipUI", C::Bottom, true, false},
        {"NewClassicLoseUI", C::Bottom, false, false},
        {"NoMoveTipUI", C::Top, true, true},
        {"PauseUI", C::Middle, true, true},
        {"RateUI", C::Bottom, true, false},
        {"RewardUI", C::Top, true, true},
        {"RouletteUI", C::Middle, true, false},
        {"SettingUI", C::Middle, false, true},
        {"ShopPropAdUI", C::Bottom, true, true},
        {"ShowADUI", C::Top, true, false},
        {"StatisticsUI", C::Bottom, false, true},
    };
    return screens;
}

const UIManager_GetUIClass::ScreenInfo* UIManager_GetUIClass::FindScreen(const std::string& name) {
    for (const ScreenInfo& s : Screens())
        if (name == s.name) return &s;
    return nullptr;
}

UIManager_GetUIClass::UIManager_GetUIClass() {
    for (const ScreenInfo& s : Screens()) {
        EUICanvas canvas = s.canvas;
        if (s.popup)
            UITypes[s.name] = [canvas] { return std::make_unique<BindingUI<PopAnimUIBase>>(canvas); };
        else
            UITypes[s.name] = [canvas] { return std::make_unique<BindingUI<UIBase>>(canvas); };
    }
    for (auto& [name, factory] : Overrides()) UITypes[name] = factory;
}

void UIManager_GetUIClass::Register(const std::string& name, Factory factory) {
    Overrides()[name] = factory;
    if (UIManager::HasInstance() && UIManager::Instance()->_getUIClass)
        UIManager::Instance()->_getUIClass->UITypes[name] = std::move(factory);
}

std::unique_ptr<UIBase> UIManager_GetUIClass::GetUIClass(const std::string& name) const {
    auto it = UITypes.find(name);
    if (it == UITypes.end() || !it->second) {
        MDebug::LogError("Can't find ui type with name :" + name);
        return nullptr;
    }
    return it->second();
}

void UIManager::Initialize() {
    engine::World* world = engine::World::Current();
    engine::Node* root = world ? world->Find("/UIRoot") : nullptr;
    if (!root) {
        MDebug::LogError("UIManager: no scene object \"/UIRoot\"; screens cannot open");
    } else {
        _bottomUITransform = root->Find("BottomCanvas");
        _midUITransform = root->Find("MiddleCanvas");
        _topUITransform = root->Find("TopCanvas");
        _uiCamera = root->Find("UICamera");
        for (auto [node, path] : {std::pair{_bottomUITransform, "BottomCanvas"},
                                  {_midUITransform, "MiddleCanvas"},
                                  {_topUITransform, "TopCanvas"}})
            if (!node) MDebug::LogError(std::string("UIManager: \"/UIRoot\" has no child \"") + path + "\"");
    }
    _getUIClass = std::make_unique<UIManager_GetUIClass>();
}

engine::Node* UIManager::CanvasOf(EUICanvas canvas) const {
    switch (canvas) {
        case EUICanvas::Top:
            return _topUITransform;
        case EUICanvas::Middle:
            return _midUITransform;
        case EUICanvas::Bottom:
            return _bottomUITransform;
    }
    return _midUITransform;
}

UIBase* UIManager::GetGameUI(const std::string& vName) {
    auto it = _openedView.find(vName);
    if (it != _openedView.end()) return it->second.get();
    if (!_getUIClass) _getUIClass = std::make_unique<UIManager_GetUIClass>();
    std::unique_ptr<UIBase> ui = _getUIClass->GetUIClass(vName);
    if (!ui) return nullptr;
    UIBase* raw = ui.get();
    _openedView[vName] = std::move(ui);
    return raw;
}

void UIManager::RemoveShowing(const std::string& name) {
    _showingView.erase(std::remove(_showingView.begin(), _showingView.end(), name), _showingView.end());
}

engine::Node* UIManager::LoadTree(const std::string& name, UIBase& ui) {
    std::string relative = respath + name + ".json";
    if (!Resources::Exists(relative)) return nullptr;
    engine::Node* parent = CanvasOf(ui.GetUICanvas());
    if (!parent) return nullptr;
    // A broken template is a broken resource: TemplateError names the file and the field.
    std::shared_ptr<const engine::Template> tpl = engine::TemplateLoader::Load(Resources::Path(relative));
    engine::Node* tree = tpl->Instantiate(parent);
    tree->SetName(name);
    engine::RectTransform& r = tree->rect();
    r.SetLocalScale(1.0f);
    r.SetRotation(0.0f);
    r.SetAnchors({0, 0}, {1, 1});
    r.SetPivot({0.5f, 0.5f});
    r.SetSizeDelta({0, 0});
    r.SetAnchoredPosition({0, 0});
    tree->SetActive(false);
    return tree;
}

void UIManager::ShowGameUI(const std::string& UIName, const UIParams& args) {
    auto treeIt = _mViewDic.find(UIName);
    auto objIt = _openedView.find(UIName);
    engine::Node* tree = treeIt != _mViewDic.end() ? treeIt->second : nullptr;
    bool hasObj = objIt != _openedView.end();

    if (tree && hasObj) {
        ShowUI(UIName, tree, objIt->second.get(), false, args);
        return;
    }
    if (tree) {
        UIBase* ui = GetGameUI(UIName);
        if (!ui) {
            MDebug::LogError("The name of the UIClass [ " + UIName + " ] is not exist");
            return;
        }
        RemoveShowing(UIName);
        ShowUI(UIName, tree, ui, true, args);
        return;
    }
    if (hasObj) {
        MDebug::LogWarning("The conflict in viewDic&uiDic.Skip...");
        std::unique_ptr<UIBase> leftover = std::move(objIt->second);
        _openedView.erase(objIt);
        leftover->DestoryUI();
        _destroyed.push_back(std::move(leftover));
    }
    RemoveShowing(UIName);
    UIBase* ui = GetGameUI(UIName);
    if (!ui) {
        MDebug::LogError("The name of the UIClass [ " + UIName + " ] is not exist");
        return;
    }
    tree = LoadTree(UIName, *ui);
    if (tree) _mViewDic.emplace(UIName, tree);
    ShowUI(UIName, tree, ui, true, args);
}

void UIManager::ShowUI(const std::string& name, engine::Node* tree, UIBase* ui, bool isNew,
                       const UIParams& args) {
    if (!tree || !ui) {
        MDebug::LogError("The Game view/ui [ " + name + " ] is not exist");
        return;
    }
    tree->SetAsLastSibling();
    _currentView_Name = name;
    if (std::find(_showingView.begin(), _showingView.end(), name) != _showingView.end()) {
        if (ui->CanOpenRepeat) ui->ShowUI(args);
        return;
    }
    tree->SetActive(true);
    _showingView.push_back(name);
    if (isNew) ui->InitializeUI(tree);
    ui->ShowUI(args);
}

void UIManager::CloseGameUI(const std::string& UIName, UICallback callback) {
    if (!IsTheUIShowing(UIName)) return;
    auto it = _openedView.find(UIName);
    if (it == _openedView.end()) return;
    it->second->CloseUI([this, UIName, cb = std::move(callback)] {
        if (engine::Node* tree = GetUITree(UIName)) tree->SetActive(false);
        RemoveShowing(UIName);
        if (cb) cb();
        if (std::find(_closeUIQueue.begin(), _closeUIQueue.end(), UIName) == _closeUIQueue.end())
            _closeUIQueue.push_back(UIName);
    });
}

void UIManager::DestroyNow(const std::string& name) {
    auto objIt = _openedView.find(name);
    if (objIt != _openedView.end()) {
        std::unique_ptr<UIBase> ui = std::move(objIt->second);
        _openedView.erase(objIt);
        ui->DestoryUI();
        _destroyed.push_back(std::move(ui));
    }
    auto treeIt = _mViewDic.find(name);
    if (treeIt != _mViewDic.end()) {
        engine::Node::Destroy(treeIt->second);
        _mViewDic.erase(treeIt);
    }
}

void UIManager::DestoryGameUI(const std::string& UIName) {
    if (!IsUILoad(UIName)) {
        MDebug::LogWarning("DestoryGameUI: the screen [ " + UIName + " ] is not loaded");
        return;
    }
    if (IsTheUIShowing(UIName))
        CloseGameUI(UIName, [this, UIName] { DestroyNow(UIName); });
    else
        DestroyNow(UIName);
}

void UIManager::CloseAllGameUIInCanvas(EUICanvas canvas) {
    engine::Node* parent = CanvasOf(canvas);
    std::vector<std::string> names = _showingView;
    for (const std::string& n : names) {
        engine::Node* tree = GetUITree(n);
        if (tree && parent && tree->parent() == parent) CloseGameUI(n);
    }
}

void UIManager::CloseAllGameUI() {
    std::vector<std::string> names = _showingView;
    for (const std::string& n : names) CloseGameUI(n);
}

void UIManager::DestroyAllGameUIInCanvas(EUICanvas canvas) {
    engine::Node* parent = CanvasOf(canvas);
    std::vector<std::string> names;
    for (auto& [n, tree] : _mViewDic)
        if (parent && tree->parent() == parent) names.push_back(n);
    for (const std::string& n : names) DestoryGameUI(n);
}

void UIManager::DestroyAllGameUI() {
    DestroyAllGameUI_Except(std::string());
}

void UIManager::DestroyAllGameUI_Except(const std::string& exceptUIName) {
    std::vector<std::string> names;
    for (auto& [n, tree] : _mViewDic)
        if (n != exceptUIName) names.push_back(n);
    for (const std::string& n : names) DestoryGameUI(n);
}

bool UIManager::IsTheUIShowing(const std::string& UIName) const {
    return std::find(_showingView.begin(), _showingView.end(), UIName) != _showingView.end();
}

bool UIManager::IsUIOpened(const std::string& UIName) const {
    return _openedView.count(UIName) > 0 && _mViewDic.count(UIName) > 0;
}

engine::Node* UIManager::GetUITree(const std::string& UIName) const {
    auto it = _mViewDic.find(UIName);
    return it == _mViewDic.end() ? nullptr : it->second;
}

void UIManager::SetUIObjShow(engine::Node* tran, bool show) {
    if (tran) tran->SetActive(show);
}

void UIManager::Update() {
    _destroyed.clear();
    if (_closeUIQueue.empty()) return;
    while (!_closeUIQueue.empty()) {
        std::string name = std::move(_closeUIQueue.front());
        _closeUIQueue.pop_front();
        // A copy: the callback may replace itself while it runs.
        if (auto cb = OnUIClose) cb(name);
    }
    OnUIClose = nullptr;
}

void UIManager::OnDestroy() {
    for (auto& [name, ui] : _openedView) ui->DestoryUI();
    _openedView.clear();
    _mViewDic.clear();
    _showingView.clear();
    SceneSingleton<UIManager>::OnDestroy();
}
