// Screen manager: opening, reuse, closing with animations, destruction and the once-per-frame close notices.
#include "foundation/ui/UIManager.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/template/TemplateLoader.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"
#include "foundation/MDebug.h"
#include "foundation/Resources.h"

UIManager_GetUIClass::UIManager_GetUIClass(const ScreenTable& table) {
    // Going through Add fills in empty template names and lets a later entry replace an earlier
    // one of the same name.
    for (const ScreenEntry& e : table) Add(e);
}

void UIManager_GetUIClass::Add(ScreenEntry entry) {
    if (entry.templateName.empty()) entry.templateName = entry.name;
    std::string name = entry.name;
    _entries[name] = std::move(entry);
}

const ScreenEntry* UIManager_GetUIClass::Find(const std::string& name) const {
    auto it = _entries.find(name);
    return it == _entries.end() ? nullptr : &it->second;
}

// Makes a new object on each call; GetGameUI is what keeps one per name. The entry's own factory
// comes first, then the pop-up base, then the plain base.
std::unique_ptr<UIBase> UIManager_GetUIClass::GetUIClass(const std::string& name) const {
    const ScreenEntry* e = Find(name);
    if (!e) {
        MDebug::LogError("Can't find ui type with name :" + name);
        return nullptr;
    }
    std::unique_ptr<UIBase> ui;
    if (e->make)
        ui = e->make();
    else if (e->popup)
        ui = std::make_unique<PopAnimUIBase>();
    else
        ui = std::make_unique<UIBase>();
    // A factory may return null, which is reported like an unknown name.
    if (!ui) {
        MDebug::LogError("Can't find ui type with name :" + name);
        return nullptr;
    }
    // A new object stands on the middle canvas by default, so the table's canvas must be set
    // before ShowGameUI asks for it.
    ui->SetUICanvas(e->canvas);
    return ui;
}

// A missing canvas is logged and stays null. LoadTree then returns null for screens on it, and
// opening them fails with a log line instead of a crash.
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
    // The screens handed in before the canvases were found stay.
    if (!_getUIClass) _getUIClass = std::make_unique<UIManager_GetUIClass>();
}

// Replaces the whole table, while AddScreen adds to it. Screen objects already made are kept.
void UIManager::SetScreens(const ScreenTable& table) {
    _getUIClass = std::make_unique<UIManager_GetUIClass>(table);
}

void UIManager::AddScreen(ScreenEntry entry) {
    if (!_getUIClass) _getUIClass = std::make_unique<UIManager_GetUIClass>();
    _getUIClass->Add(std::move(entry));
}

const ScreenEntry* UIManager::FindScreen(const std::string& name) const {
    return _getUIClass ? _getUIClass->Find(name) : nullptr;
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
    // Reached only by a value outside the enum, for instance a number cast from data.
    return _midUITransform;
}

// Returns the screen's one object, making it on first request. It stays in _openedView after the
// screen closes, until the screen is destroyed, so being in that map does not mean being visible.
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

// Builds a screen's tree under its canvas, hidden. Null means that the template file or the canvas
// is missing; a broken template throws. The caller must record the tree in _mViewDic.
engine::Node* UIManager::LoadTree(const std::string& name, EUICanvas canvas) {
    const ScreenEntry* entry = FindScreen(name);
    // A screen without a template name uses its own: "MessageBoxUI" gives respath followed by
    // "MessageBoxUI.json".
    std::string relative = respath + (entry ? entry->templateName : name) + ".json";
    if (!Resources::Exists(relative)) return nullptr;
    engine::Node* parent = CanvasOf(canvas);
    if (!parent) return nullptr;
    // A broken template is a broken resource: TemplateError names the file and the field.
    std::shared_ptr<const engine::Template> tpl = engine::TemplateLoader::Load(Resources::Path(relative));
    engine::Node* tree = tpl->Instantiate(parent);
    tree->SetName(name);
    engine::RectTransform& r = tree->rect();
    r.SetLocalScale(1.0f);
    r.SetRotation(0.0f);
    // Anchors from 0 to 1 with no extra size make the screen fill its canvas, whatever rectangle
    // the template gave its root.
    r.SetAnchors({0, 0}, {1, 1});
    r.SetPivot({0.5f, 0.5f});
    r.SetSizeDelta({0, 0});
    r.SetAnchoredPosition({0, 0});
    // Hidden until ShowUI, so a tree built ahead never appears by itself.
    tree->SetActive(false);
    return tree;
}

// Tree and object are kept in separate maps and either may exist without the other, which gives
// four cases. Only when both exist is the screen reused as it is; otherwise a new object is made
// and initialised on the tree.
bool UIManager::ShowGameUI(const std::string& UIName, const UIParams& args) {
    auto treeIt = _mViewDic.find(UIName);
    auto objIt = _openedView.find(UIName);
    engine::Node* tree = treeIt != _mViewDic.end() ? treeIt->second : nullptr;
    bool hasObj = objIt != _openedView.end();

    if (tree && hasObj) {
        return ShowUI(UIName, tree, objIt->second.get(), false, args);
    }
    // The tree was built ahead by JustLoadUIObj, which makes no object, so the object is made now.
    if (tree) {
        UIBase* ui = GetGameUI(UIName);
        if (!ui) {
            MDebug::LogError("The name of the UIClass [ " + UIName + " ] is not exist");
            return false;
        }
        // A name left in the showing list would make ShowUI take the screen as already open and
        // skip activating and initialising it.
        RemoveShowing(UIName);
        return ShowUI(UIName, tree, ui, true, args);
    }
    // An object without a tree is what a failed load leaves behind. It is dropped here so that
    // this attempt starts with a new one.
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
        return false;
    }
    // When the load gives null, ShowUI logs it and returns false; the object stays in _openedView
    // and the next attempt clears it.
    tree = LoadTree(UIName, ui->GetUICanvas());
    if (tree) _mViewDic.emplace(UIName, tree);
    return ShowUI(UIName, tree, ui, true, args);
}

bool UIManager::ShowUI(const std::string& name, engine::Node* tree, UIBase* ui, bool isNew,
                       const UIParams& args) {
    if (!tree || !ui) {
        MDebug::LogError("The Game view/ui [ " + name + " ] is not exist");
        return false;
    }
    // The last sibling is drawn over the others on its canvas, so a screen that is already open
    // also comes to the front.
    tree->SetAsLastSibling();
    _currentView_Name = name;
    if (std::find(_showingView.begin(), _showingView.end(), name) != _showingView.end()) {
        // A repeatable screen gets OnShow again with the new arguments, without being initialised
        // a second time.
        if (ui->CanOpenRepeat) {
            ui->ShowUI(args);
            return true;
        }
        // A screen shrinking away is not opened again by this: it hides when its animation ends.
        return !IsTheUIClosing(name);
    }
    tree->SetActive(true);
    // Listed before its hooks run, so a screen that asks during OnShow finds itself showing.
    // InitializeUI must come before ShowUI because it sets the root that Bind searches.
    _showingView.push_back(name);
    if (isNew) ui->InitializeUI(tree);
    ui->ShowUI(args);
    // Update counts this down, one per frame, before it builds the next tree ahead, which keeps
    // that work out of the opening animation.
    _loadAheadHold = kLoadAheadSettleFrames;
    if (engine::World* world = engine::World::Current()) {
        const ScreenEntry* entry = FindScreen(name);
        world->LimitPrepareShare(kOpeningFrames,
                                 entry && entry->popup ? kDialogOpeningShareMs : kScreenOpeningShareMs);
    }
    PreloadUIObj();
    return true;
}

// Looks only at the list of the screen opened last; LikelyFromAShowingScreen also looks at those
// still showing beneath it.
bool UIManager::LikelyNext(const std::string& UIName) const {
    auto it = _prepareAhead.find(_currentView_Name);
    return it != _prepareAhead.end() &&
           std::find(it->second.begin(), it->second.end(), UIName) != it->second.end();
}

bool UIManager::LikelyFromAShowingScreen(const std::string& UIName) const {
    if (LikelyNext(UIName)) return true;
    for (const std::string& shown : _showingView) {
        auto it = _prepareAhead.find(shown);
        if (it != _prepareAhead.end() &&
            std::find(it->second.begin(), it->second.end(), UIName) != it->second.end())
            return true;
    }
    return false;
}

// Re-sorts the work done ahead for the screen just opened. A screen without a list changes
// nothing, so the earlier queue goes on.
void UIManager::PreloadUIObj() {
    auto it = _prepareAhead.find(_currentView_Name);
    if (it == _prepareAhead.end()) return;
    const std::vector<std::string>& likely = it->second;
    auto isLikely = [&likely](const std::string& name) {
        return std::find(likely.begin(), likely.end(), name) != likely.end();
    };
    // No condition means wanted. A name missing from the table passes here too, but Update drops
    // it when its turn comes.
    auto wanted = [this](const std::string& name) {
        const ScreenEntry* entry = FindScreen(name);
        return !entry || !entry->wantedAhead || entry->wantedAhead();
    };
    // Textures are made for the screens likely next from the screens showing only (a dialog over the game
    // leaves the game's own): those of a screen left behind wait until it shows again (its trees stay
    // built), and this one's trees already built are queued again, first (what is made already is found
    // made).
    if (engine::World* world = engine::World::Current()) {
        // Trees no showing screen leads to, or whose condition is now false, give up their place
        // in the texture queue.
        for (auto& [name, tree] : _mViewDic)
            if (!LikelyFromAShowingScreen(name) || !wanted(name)) world->ForgetPrepareAhead(tree);
        // Goes backwards because each tree is put at the front: for A, B, C the calls run C, B, A
        // and leave A first.
        for (auto n = likely.rbegin(); n != likely.rend(); ++n)
            if (engine::Node* tree = GetUITree(*n); tree && wanted(*n) && !IsTheUIShowing(*n)) {
                world->ForgetPrepareAhead(tree);
                world->PrepareAhead(tree, true);
            }
    }
    // The trees still to build: this screen's first, in their order; those still queued for a screen left
    // behind follow.
    std::deque<std::string> queue;
    // With A and B likely and B and C still queued, the new queue is A, B, C. Loaded screens and
    // repeats are left out.
    for (const std::string& next : likely)
        if (!IsUILoad(next) && wanted(next) && std::find(queue.begin(), queue.end(), next) == queue.end())
            queue.push_back(next);
    for (std::string& earlier : _loadAhead)
        if (!isLikely(earlier)) queue.push_back(std::move(earlier));
    _loadAhead.swap(queue);
}

// Builds only the hidden tree. The object is made when ShowGameUI finds the tree without one. An
// unknown name or a missing template is passed over silently.
void UIManager::JustLoadUIObj(const std::string& UIName, int layer) {
    (void)layer;
    if (IsUILoad(UIName)) return;
    const ScreenEntry* entry = FindScreen(UIName);
    if (!entry) return;
    engine::Node* tree = nullptr;
    try {
        tree = LoadTree(UIName, entry->canvas);
    } catch (const engine::TemplateError&) {
        return;  // reported when the screen is really opened
    }
    if (!tree) return;
    _mViewDic.emplace(UIName, tree);
    // Filled before its textures are prepared, so the world gets the tree with its content already
    // in place.
    if (entry->fillAhead) entry->fillAhead(tree);
    if (engine::World* world = engine::World::Current()) world->PrepareAhead(tree, LikelyNext(UIName));
}

// The screen counts as showing until its closing animation ends. Then the lambda hides it, runs
// the caller's callback and queues the notice for Update. A plain UIBase has no animation, so all
// this happens before the call returns.
void UIManager::CloseGameUI(const std::string& UIName, UICallback callback) {
    if (!IsTheUIShowing(UIName)) return;
    auto it = _openedView.find(UIName);
    if (it == _openedView.end()) return;
    SetClosing(UIName, true);
    it->second->CloseUI([this, UIName, cb = std::move(callback)] {
        SetClosing(UIName, false);
        if (engine::Node* tree = GetUITree(UIName)) tree->SetActive(false);
        RemoveShowing(UIName);
        // The callback may be DestroyNow for this same screen, so nothing after it touches the
        // object or the tree.
        if (cb) cb();
        // A name is queued once, so two closings finished before the next Update give one notice.
        if (std::find(_closeUIQueue.begin(), _closeUIQueue.end(), UIName) == _closeUIQueue.end())
            _closeUIQueue.push_back(UIName);
    });
}

void UIManager::SetClosing(const std::string& name, bool closing) {
    engine::Node* tree = GetUITree(name);
    auto* group = tree ? tree->GetComponent<engine::CanvasGroup>() : nullptr;
    if (closing) {
        // Only the first call saves the state. A second close during the animation would save the
        // false set here, and the screen would stay dead to input when reopened.
        if (!tree || _closing.count(name)) return;
        if (!group) group = tree->AddComponent<engine::CanvasGroup>();
        _closing.emplace(name, group->interactable);
        group->interactable = false;
        return;
    }
    auto it = _closing.find(name);
    if (it == _closing.end()) return;
    // Puts back the value from before the close, so a group that was not interactable stays so.
    if (group) group->interactable = it->second;
    _closing.erase(it);
}

void UIManager::DestroyNow(const std::string& name) {
    _closing.erase(name);
    auto objIt = _openedView.find(name);
    if (objIt != _openedView.end()) {
        // This may run inside the object's own close callback, so the object leaves the map but is
        // only parked in _destroyed; the next Update frees it. DestoryUI comes before the tree is
        // destroyed, so the hook can still reach its elements.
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

// A showing screen plays its closing animation first and is destroyed in the callback; a hidden or
// prebuilt one goes at once.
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
    // Works on a copy, because a screen without a closing animation leaves _showingView during the
    // call.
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

// Goes through the loaded trees, so hidden screens and those built ahead are destroyed too. Names
// are collected first because destroying erases from the map.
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

// Still true while the closing animation plays; IsTheUIClosing tells that state apart.
bool UIManager::IsTheUIShowing(const std::string& UIName) const {
    return std::find(_showingView.begin(), _showingView.end(), UIName) != _showingView.end();
}

// Needs both object and tree, so a tree built ahead does not count, while a closed screen that is
// kept does.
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

// Does not check whether the screen is open: the action waits for its next finished closing,
// however late. An empty action is dropped.
void UIManager::WhenClosed(const std::string& UIName, UICallback action) {
    if (action) _whenClosed.emplace_back(UIName, std::move(action));
}

void UIManager::Update() {
    // Objects parked since the last frame are freed here, once the close callbacks that parked
    // them have returned.
    _destroyed.clear();
    // One screen built ahead per frame, not in the first frames of a screen that just showed, nor while a
    // screen's opening or closing animation plays (unless one keeps playing for a second); what else moves
    // (the board, the game screen's own effects) does not hold it back.
    auto screenAnimating = [this] {
        if (!_closing.empty()) return true;
        for (const std::string& name : _showingView)
            if (auto it = _openedView.find(name); it != _openedView.end() && it->second->Opening())
                return true;
        return false;
    };
    if (_loadAheadHold > 0) {
        // The wait counter rises only in frames held back by an animation. At 60 frames per
        // second, an endless animation delays each build by about a second.
        --_loadAheadHold;
    } else if (!_loadAhead.empty() && (!screenAnimating() || ++_loadAheadWait >= 60)) {
        _loadAheadWait = 0;
        std::string next = std::move(_loadAhead.front());
        // Taken off the queue before building, so a screen that cannot be built is not tried again
        // every frame.
        _loadAhead.pop_front();
        const ScreenEntry* entry = FindScreen(next);
        // Asked again because the condition may have changed since the screen was queued.
        if (entry && (!entry->wantedAhead || entry->wantedAhead())) {
            JustLoadUIObj(next);
            // Left from a screen shown before: built, its textures wait until that screen shows again.
            if (!LikelyFromAShowingScreen(next))
                if (engine::World* world = engine::World::Current())
                    world->ForgetPrepareAhead(GetUITree(next));
        }
    }
    // Leaves before the reset at the end, so OnUIClose waits through frames in which nothing
    // closed.
    if (_closeUIQueue.empty()) return;
    // The queue is checked anew each round, so a closing that an action finishes at once is
    // reported in this same frame.
    while (!_closeUIQueue.empty()) {
        std::string name = std::move(_closeUIQueue.front());
        _closeUIQueue.pop_front();
        // A copy: the callback may replace itself while it runs.
        if (auto cb = OnUIClose) cb(name);
        // The actions waiting for this screen are taken out first: one may wait for the screen's next
        // closing (it reopens the screen and asks again) and must not run now.
        std::vector<UICallback> due;
        for (auto it = _whenClosed.begin(); it != _whenClosed.end();) {
            if (it->first == name) {
                due.push_back(std::move(it->second));
                it = _whenClosed.erase(it);
            } else {
                ++it;
            }
        }
        for (UICallback& action : due) action();
    }
    // The hook serves one batch: it hears every name reported this frame, then must be set again.
    OnUIClose = nullptr;
}

void UIManager::OnDestroy() {
    // Each object gets its destroy hook while the maps are still filled. Actions still waiting for
    // a closing are dropped without running.
    for (auto& [name, ui] : _openedView) ui->DestoryUI();
    _openedView.clear();
    _mViewDic.clear();
    _showingView.clear();
    _whenClosed.clear();
    SceneSingleton<UIManager>::OnDestroy();
}
