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

// One row of the screen table: the screen's name, the canvas it opens on, whether it pops in with the
// dialog animation, whether it answers the back key, how its screen object is made and the template its
// element tree is built from (a file of that name, ".json", in the current theme's templates folder).
// A row without a maker opens as the plain binding class of its kind until its behaviour is built.
struct ScreenEntry {
    using Factory = std::function<std::unique_ptr<UIBase>()>;
    using FillAhead = std::function<void(engine::Node*)>;
    std::string name;
    EUICanvas canvas = EUICanvas::Middle;
    bool popup = false;
    bool backKey = false;
    Factory make;
    std::string templateName;
    // Writes into a tree built ahead the texts the screen will show in the form it shows them (the names it
    // already knows, its numbers as it writes them), so the textures made ahead are the ones it draws.
    FillAhead fillAhead;
    // Whether the screen may come up now: a dialog of one game mode only (the Classic run's end), or one
    // that opens only now and then (an offer made once, a prompt that is due). It is built ahead only then,
    // and otherwise costs no memory. Empty: always.
    std::function<bool()> wantedAhead = {};
};
using ScreenTable = std::vector<ScreenEntry>;
// The screens a player is likely to open next from a screen (the menu: a mode's game screen, statistics...).
// When the screen shows, their element trees are built hidden, one per frame, and their pictures and texts
// are made into textures in the frames' spare time, so their first frame draws from ready textures.
using ScreenPrepareAhead = std::map<std::string, std::vector<std::string>>;

// Builds a table row for the screen class T: its NAME, its template of the same name.
// A class with `static void FillAhead(engine::Node* tree)` fills its trees built ahead, and one with
// `static bool WantedAhead()` is built ahead only while that holds (see ScreenEntry).
template <class T>
ScreenEntry ScreenOf(EUICanvas canvas, bool popup, bool backKey) {
    ScreenEntry row{T::NAME, canvas, popup, backKey, [] { return std::make_unique<T>(); }, T::NAME, {}, {}};
    if constexpr (requires(engine::Node * tree) { T::FillAhead(tree); })
        row.fillAhead = [](engine::Node* tree) { T::FillAhead(tree); };
    if constexpr (requires { T::WantedAhead(); }) row.wantedAhead = [] { return T::WantedAhead(); };
    return row;
}
// A row for a screen whose behaviour is not built yet.
inline ScreenEntry PlainScreen(const char* name, EUICanvas canvas, bool popup, bool backKey) {
    return {name, canvas, popup, backKey, {}, name, {}, {}};
}

// The screen class registry of one screen manager: screen name -> its table row.
class UIManager_GetUIClass {
  public:
    explicit UIManager_GetUIClass(const ScreenTable& table = {});

    // A new screen object on its row's canvas, or none and the error "Can't find ui type with name :<name>".
    std::unique_ptr<UIBase> GetUIClass(const std::string& name) const;
    const ScreenEntry* Find(const std::string& name) const;
    // Adds a row, or replaces the row of the same name.
    void Add(ScreenEntry entry);
    const std::map<std::string, ScreenEntry>& Entries() const { return _entries; }

  private:
    std::map<std::string, ScreenEntry> _entries;
};

class UIManager : public SceneSingleton<UIManager> {
  public:
    void Initialize() override;

    // The screens this manager can open (the game's table at start-up; tests may hand in their own).
    void SetScreens(const ScreenTable& table);
    void AddScreen(ScreenEntry entry);
    // The table row of a screen, or null for a name the table does not know.
    const ScreenEntry* FindScreen(const std::string& name) const;

    // Opens (or re-shows) a screen; false, with the error logged, when the name is unknown or its template
    // is missing, so a caller records "shown" only for a screen the player saw.
    bool ShowGameUI(const std::string& UIName, const UIParams& args = {});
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
    // Its closing animation is playing: it still counts as showing until the animation ends.
    bool IsTheUIClosing(const std::string& UIName) const { return _closing.count(UIName) > 0; }
    bool IsUIOpened(const std::string& UIName) const;
    bool IsUILoad(const std::string& UIName) const { return _mViewDic.count(UIName) > 0; }
    void SetUITemplatePath(const std::string& path) { respath = path; }
    const std::string& UITemplatePath() const { return respath; }
    static void SetUIObjShow(engine::Node* tran, bool show);
    void SetPrepareAhead(ScreenPrepareAhead plan) { _prepareAhead = std::move(plan); }
    // A screen that just showed has its first frames to itself: no tree is built ahead in them (building
    // one and making its textures takes milliseconds its opening frames cannot spare).
    static constexpr int kLoadAheadSettleFrames = 15;
    // A screen's opening frames (a dialog's pop-in and the moments after) draw within these, textures made
    // ahead included, with no texture started that is expected to overrun them
    // (engine::World::LimitPrepareShare).
    static constexpr int kOpeningFrames = 45;
    static constexpr double kDialogOpeningShareMs = 3.0;
    static constexpr double kScreenOpeningShareMs = 5.0;
    // Queues the screens likely opened next from the current one (done for every screen that shows).
    void PreloadUIObj();
    // Builds a screen's element tree hidden, without its screen object, and queues its textures to be made
    // ahead. Nothing for a screen already built, unknown or without a template. The canvas comes from the
    // screen table; the layer argument is kept for the callers that name one.
    void JustLoadUIObj(const std::string& UIName, int layer = 0);
    // The screen is one of those likely opened next from the current one.
    bool LikelyNext(const std::string& UIName) const;
    // ... or from any screen showing.
    bool LikelyFromAShowingScreen(const std::string& UIName) const;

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
    // Runs the action once, on the frame that announces the next finished closing of the named screen. Unlike
    // OnUIClose these stay registered across frames until their screen closes.
    void WhenClosed(const std::string& UIName, UICallback action);

    void Update() override;
    void OnDestroy() override;

  private:
    bool ShowUI(const std::string& name, engine::Node* tree, UIBase* ui, bool isNew, const UIParams& args);
    engine::Node* LoadTree(const std::string& name, EUICanvas canvas);
    engine::Node* CanvasOf(EUICanvas canvas) const;
    void DestroyNow(const std::string& name);
    void RemoveShowing(const std::string& name);
    // A closing screen stays on screen while its close animation plays; its buttons take no presses then.
    void SetClosing(const std::string& name, bool closing);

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
    std::vector<std::pair<std::string, UICallback>> _whenClosed;
    // The screens whose close animation is playing, with whether their root took presses before.
    std::map<std::string, bool> _closing;
    ScreenPrepareAhead _prepareAhead;
    std::deque<std::string> _loadAhead;  // built one per frame, once no animation runs
    int _loadAheadWait = 0;
    int _loadAheadHold = 0;  // frames left before the next tree is built ahead
    // Screen objects destroyed while one of their own calls may still be on the stack; freed next frame.
    std::vector<std::unique_ptr<UIBase>> _destroyed;
    int _layerShow = -1;
    int _layerHide = -1;
};
