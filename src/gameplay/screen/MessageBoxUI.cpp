// The message box's texts, buttons and actions.
#include "gameplay/screen/MessageBoxUI.h"

#include "engine/ui/Text.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"

// Fills a two-button box from positional parameters: content, Yes text, No text, Yes action, No
// action and a flag hiding No. OnInitialize wires the buttons and records their places, OnShow
// applies the parameters, and a press closes the box before running the stored action.
void MessageBoxUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Btn_Close = Bind<UIButton>("BG/Close");
    Txt_Content = Bind<engine::Text>("BG/Content");
    Btn_Yes = Bind<UIButton>("BG/Yes");
    Txt_Yes_Text = Bind<engine::Text>("BG/Yes/Text");
    Btn_No = Bind<UIButton>("BG/No");
    Txt_No_Text = Bind<engine::Text>("BG/No/Text");
}

void MessageBoxUI::OnInitialize(engine::Node* uiRoot) {
    MessageBoxUIBase::OnInitialize(uiRoot);
    if (Btn_Yes) {
        Btn_Yes->onClick.AddListener([this] { OnYes(); });
        _btnYesTrans = Btn_Yes->node();
        // Read once here, before OnShow can move Yes, so the template's place is never lost.
        _yesBtnPos = _btnYesTrans->rect().anchoredPosition();
    }
    if (Btn_No) {
        Btn_No->onClick.AddListener([this] { OnNo(); });
        _btnNoTrans = Btn_No->node();
        _noBtnPos = _btnNoTrans->rect().anchoredPosition();
    }
    // The close button counts as No, even when the No button is hidden.
    if (Btn_Close) Btn_Close->onClick.AddListener([this] { OnNo(); });
}

void MessageBoxUI::OnShow(const UIParams& paras) {
    if (Txt_Content) Txt_Content->SetText(UIParam<std::string>(paras, 0));
    if (Txt_Yes_Text) Txt_Yes_Text->SetText(UIParam<std::string>(paras, 1));
    if (Txt_No_Text) Txt_No_Text->SetText(UIParam<std::string>(paras, 2));
    _yesCallback = UIParam<std::function<void()>>(paras, 3);
    _noCallback = UIParam<std::function<void()>>(paras, 4);
    bool hideNo = UIParam<bool>(paras, 5, false);
    if (_btnNoTrans) _btnNoTrans->SetActive(!hideNo);
    // A lone button sits centred under the text, midway between where the pair stands.
    const engine::Vec2 lone{(_yesBtnPos.x + _noBtnPos.x) / 2, _yesBtnPos.y};
    // With Yes at x = -100 and No at 100, a lone Yes goes to 0; otherwise this restores it after a
    // box that hid No.
    if (_btnYesTrans) _btnYesTrans->rect().SetAnchoredPosition(hideNo ? lone : _yesBtnPos);
}

// The box closes first, then the action runs (it may open the box again).
void MessageBoxUI::OnYes() {
    // The local copy stays intact if the action reopens the box and OnShow replaces the member.
    auto action = _yesCallback;
    ScreenCalls::CloseUI(NAME);
    if (action) action();
}

void MessageBoxUI::OnNo() {
    auto action = _noCallback;
    ScreenCalls::CloseUI(NAME);
    if (action) action();
}
