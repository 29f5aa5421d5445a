// Loading screen and message box behaviour, and the registration of the screens built so far.
#include "gameplay/GameScreens.h"

#include "engine/scene/Node.h"
#include "engine/ui/Text.h"
#include "foundation/MDebug.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/HintUI.h"
#include "meta/MenuUI.h"

namespace {
// Returns null and logs the path when the root, the node or its component is missing, so callers
// must test the result.
template <class T>
T* Find(engine::Node* root, const char* path) {
    engine::Node* n = root ? root->Find(path) : nullptr;
    T* c = n ? n->GetComponent<T>() : nullptr;
    if (!c)
        MDebug::LogError(std::string("screen ") + (root ? root->name() : "?") + ": no element \"" + path +
                         "\"");
    return c;
}
}  // namespace

void LoadingUI::OnInitialize(engine::Node* uiRoot) {
    _dots = uiRoot->Find("Panel/Dots");
}

void LoadingUI::OnShow(const UIParams&) {
    if (!_dots) return;
    // Closing may stop the pulse at a size between 1 and 1.15, so each showing starts again from
    // 1.
    _dots->rect().SetLocalScale(1.0f);
    // The loop has no end of its own; OnClose has to kill it through _pulse.
    _pulse = engine::Tween::Scale(_dots, 1.15f, 0.45f).SetEase(engine::Ease::InOutSine).SetLoops(-1, true);
}

void LoadingUI::OnClose() {
    _pulse.Kill();
}

void MessageBoxUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Close = Find<UIButton>(uiRoot, "BG/Close");
    Txt_Content = Find<engine::Text>(uiRoot, "BG/Content");
    Btn_Yes = Find<UIButton>(uiRoot, "BG/Yes");
    Txt_Yes_Text = Find<engine::Text>(uiRoot, "BG/Yes/Text");
    Btn_No = Find<UIButton>(uiRoot, "BG/No");
    Txt_No_Text = Find<engine::Text>(uiRoot, "BG/No/Text");
}

// Listeners are added here and not in OnShow, or every showing would add another and one click
// would run several times. The button places are saved before OnShow can move them.
void MessageBoxUI::OnInitialize(engine::Node* uiRoot) {
    MessageBoxUIBase::OnInitialize(uiRoot);
    if (Btn_Yes) {
        Btn_Yes->onClick.AddListener([this] { OnYes(); });
        _btnYesTrans = Btn_Yes->node();
        _yesBtnPos = _btnYesTrans->rect().anchoredPosition();
    }
    if (Btn_No) {
        Btn_No->onClick.AddListener([this] { OnNo(); });
        _btnNoTrans = Btn_No->node();
        _noBtnPos = _btnNoTrans->rect().anchoredPosition();
    }
    if (Btn_Close) Btn_Close->onClick.AddListener([this] { OnNo(); });
}

// Parameters in order: content, Yes text, No text, Yes action, No action, hide No. Both actions
// are overwritten, so none is left from an earlier showing.
void MessageBoxUI::OnShow(const UIParams& paras) {
    if (Txt_Content) Txt_Content->SetText(UIParam<std::string>(paras, 0));
    if (Txt_Yes_Text) Txt_Yes_Text->SetText(UIParam<std::string>(paras, 1));
    if (Txt_No_Text) Txt_No_Text->SetText(UIParam<std::string>(paras, 2));
    _yesCallback = UIParam<std::function<void()>>(paras, 3);
    _noCallback = UIParam<std::function<void()>>(paras, 4);
    bool hideNo = UIParam<bool>(paras, 5, false);
    if (_btnNoTrans) _btnNoTrans->SetActive(!hideNo);
    // A lone Yes button takes No's place. The saved layout positions bring it back when the next
    // box has both buttons.
    if (_btnYesTrans) _btnYesTrans->rect().SetAnchoredPosition(hideNo ? _noBtnPos : _yesBtnPos);
}

// The box closes first, then the action runs (it may open the box again).
void MessageBoxUI::OnYes() {
    // A copy is run because reopening the box replaces _yesCallback while the action is still
    // running.
    auto action = _yesCallback;
    ScreenCalls::CloseUI(NAME);
    if (action) action();
}

// The close button also ends here, so the No action can run even when the No button is hidden.
void MessageBoxUI::OnNo() {
    auto action = _noCallback;
    ScreenCalls::CloseUI(NAME);
    if (action) action();
}
