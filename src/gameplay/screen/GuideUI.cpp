// The tutorial overlay: texts by id from the board's events, the prop buttons of the free board, skip and
// the closing tips.
#include "gameplay/screen/GuideUI.h"

#include "engine/ui/Animator.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "foundation/CommonFunction.h"
#include "foundation/MessageCenter.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/GuideManager.h"
#include "gameplay/Map_Tutorial.h"
#include "gameplay/screen/DialogKit.h"

using namespace dialog;

// Runs the tutorial overlay from messages sent while the board is played. OnShow takes the map
// pointer and the skip flag, resets the text state and subscribes. Title and content messages then
// swap the texts through ShowText, and others enable the prop buttons, until OnMapFinish either
// closes the guide or starts the closing tips that OnNext pages through. OnClose drops the map,
// unsubscribes and kills the text tweens.
void GuideUIBase::OnInitialize(engine::Node* uiRoot) {
    UIBase::OnInitialize(uiRoot);
    Txt_Title = Bind<engine::Text>("Title");
    Txt_Content = Bind<engine::Text>("Content");
    CvsGrp_NormalBtn = Bind<engine::CanvasGroup>("NormalBtn");
    Btn_Add = Bind<UIButton>("NormalBtn/Add");
    Btn_Tip = Bind<UIButton>("NormalBtn/Tip");
    Btn_Boom = Bind<UIButton>("NormalBtn/Boom");
    Btn_Undo = Bind<UIButton>("NormalBtn/Undo");
    Btn_Close = Bind<UIButton>("Close");
    Btn_Next = Bind<UIButton>("Next");
}

void GuideUI::OnInitialize(engine::Node* uiRoot) {
    GuideUIBase::OnInitialize(uiRoot);
    // Skipping passes false; the paths that reach the end of the tutorial pass true.
    OnClick(Btn_Close, [] { GuideManager::Instance().CloseGuide(false); });
    OnClick(Btn_Tip, [this] {
        if (_map) _map->UseTip();
    });
    OnClick(Btn_Undo, [this] {
        if (_map) _map->UseUndo();
    });
    // Add and bomb are shown for what is to come; the tutorial does not use them.
    OnClick(Btn_Add, [] {});
    OnClick(Btn_Boom, [] {});
    OnClick(Btn_Next, [this] { OnNext(); });
}

namespace {
// The idle animation plays whether or not the button may be pressed; a null button is skipped.
void Idle(UIButton* b, bool interactable) {
    if (!b) return;
    b->interactable = interactable;
    if (auto* anim = b->node()->GetComponent<engine::Animator>()) anim->Play("TipBtns_idle");
}
}  // namespace

void GuideUI::OnShow(const UIParams& paras) {
    _map = UIParam<Map_Tutorial*>(paras, 0, nullptr);
    const bool showSkip = UIParam<bool>(paras, 1, false);
    if (Btn_Close) Show(Btn_Close->node(), showSkip);
    // Until the free board the buttons are neither seen nor pressed.
    CommonFunction::SetCanvasGroupEnable(CvsGrp_NormalBtn, false);
    if (Btn_Next) Show(Btn_Next->node(), false);
    Idle(Btn_Boom, false);
    Idle(Btn_Add, false);
    Idle(Btn_Undo, true);
    Idle(Btn_Tip, true);
    // Without this reset, a new run whose first text has the id shown last would be taken for a
    // repeat and skipped.
    preTitle = preContent = 0;
    _contentStep = nullptr;
    _curStep = 0;
    Listen(true);
}

void GuideUI::OnClose() {
    // With the map null, a later press of hint or undo does nothing.
    _map = nullptr;
    Listen(false);
    for (engine::Tweener* t : {&_titleFade, &_titleSlide, &_contentFade, &_contentSlide}) t->Kill();
    if (Txt_Content) Txt_Content->node()->rect().SetAnchoredPosition({SLIDE_FROM, 311});
    if (Txt_Title) Txt_Title->node()->rect().SetAnchoredPosition({SLIDE_FROM, 408});
}

// The flag makes repeated calls harmless: a second OnShow without a close does not subscribe
// twice.
void GuideUI::Listen(bool on) {
    if (on == _listening) return;
    _listening = on;
    // One list serves adding and removing, so a message added below is also removed on close.
    auto both = [on](std::string_view msg, const auto& cb) {
        if (on)
            MessageCenter::AddListener(msg, cb);
        else
            MessageCenter::RemoveListener(msg, cb);
    };
    both(MessageID::GUIDE_SHOW_TITLE, Callback<int>(this, &GuideUI::OnShowTitle));
    both(MessageID::GUIDE_SHOW_CONTENT, Callback<int>(this, &GuideUI::OnShowContent));
    both(MessageID::GUIDE_SHOW_BTN, Callback<>(this, &GuideUI::OnShowBtn));
    both(MessageID::GUIDE_SHOW_UNDO, Callback<>(this, &GuideUI::OnShowUndo));
    both(MessageID::GUIDE_MAP_FINISH, Callback<const TeachContentStep*>(this, &GuideUI::OnMapFinish));
}

void GuideUI::ShowText(engine::Text* text, int textId, float y, engine::Tweener& fade,
                       engine::Tweener& slide) {
    if (!text) return;
    engine::Node* n = text->node();
    // Both tweens stop first, since a slide still running from the previous text would move the
    // node while it fades. The callback holds slide by reference, so callers must pass a member
    // that outlives the fade.
    fade.Kill();
    slide.Kill();
    // The old text fades out, then the new one slides in from the right at full opacity.
    fade = engine::Tween::Fade(n, 0.0f, 0.2f).OnComplete([this, text, n, textId, y, &slide] {
        text->SetText(Text(textId));
        engine::Color c = text->color();
        c.a = 1.0f;
        text->SetColor(c);
        n->rect().SetAnchoredPosition({SLIDE_FROM, y});
        slide = engine::Tween::AnchorPos(n, {0, y}, 1.0f);
    });
}

void GuideUI::OnShowTitle(int textId) {
    // A repeated id returns before any tween is touched, so the showing text does not restart its
    // slide.
    if (textId == preTitle) return;
    preTitle = textId;
    ShowText(Txt_Title, textId, TITLE_Y, _titleFade, _titleSlide);
}

void GuideUI::OnShowContent(int textId) {
    if (textId == preContent) return;
    preContent = textId;
    ShowText(Txt_Content, textId, CONTENT_Y, _contentFade, _contentSlide);
}

void GuideUI::OnShowBtn() {
    CommonFunction::SetCanvasGroupEnable(CvsGrp_NormalBtn, true);
}

void GuideUI::OnShowUndo() {
    if (Btn_Undo) Btn_Undo->interactable = true;
}

void GuideUI::OnMapFinish(const TeachContentStep* content) {
    if (!content || content->TipList.empty()) {
        GuideManager::Instance().CloseGuide(true);
        return;
    }
    // Only the pointer is kept, so the step must stay alive while its tips are paged.
    _contentStep = content;
    CommonFunction::SetCanvasGroupEnable(CvsGrp_NormalBtn, false);
    if (Btn_Next) Show(Btn_Next->node(), true);
    ShowContentTip(0);
}

// Needs a set _contentStep and an index inside TipList; both callers check this first. Consecutive
// tips sharing a title id leave the title still while the content changes.
void GuideUI::ShowContentTip(size_t index) {
    _curStep = index;
    const MergeTip& tip = _contentStep->TipList[index];
    OnShowTitle(tip.TitleID);
    OnShowContent(tip.ContentID);
}

void GuideUI::OnNext() {
    // With three tips, presses at steps 0 and 1 show tips 1 and 2; at step 2, 2 + 1 >= 3 closes
    // the guide.
    if (!_contentStep || _curStep + 1 >= _contentStep->TipList.size()) {
        GuideManager::Instance().CloseGuide(true);
        return;
    }
    ShowContentTip(_curStep + 1);
}
