// Toast behaviour: HintUI keeps the live toasts and a queue of finished ones, HintItem sizes itself to its
// text (wrapping long texts inside the toast), fades in, and after two seconds fades out moving upwards.
#include "gameplay/screen/HintUI.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CommonFunction.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIManager.h"

namespace {
// Space above and below the lines, relative to the font size; extra width for rounding, in units.
constexpr float kVerticalPadding = 0.6f;
constexpr float kWidthSlack = 4.0f;

engine::Color WithAlpha(engine::Color c, float a) {
    c.a = a;
    return c;
}
}  // namespace

bool HintItem::Bind() {
    engine::Node* n = node();
    RTrans_BG = n->Find("BG");
    Img_BG = RTrans_BG ? RTrans_BG->GetComponent<engine::Image>() : nullptr;
    engine::Node* text = n->Find("Text");
    Txt_info = text ? text->GetComponent<engine::Text>() : nullptr;
    if (!Img_BG || !Txt_info) {
        MDebug::LogError("HintItem: toast template \"" + n->name() +
                         "\" needs an Image \"BG\" and a Text \"Text\"");
        return false;
    }
    MinSize = RTrans_BG->rect().sizeDelta();
    BGAlpha = Img_BG->color().a;
    // The toast starts transparent in the template's colours and fades in to them.
    BGStartColor = WithAlpha(Img_BG->color(), 0);
    WordStartColor = WithAlpha(Txt_info->color(), 0);
    return true;
}

void HintItem::FitToText(const std::string& info) {
    const float fontSize = Txt_info->fontSize();
    Txt_info->SetText(info);
    // A little slack keeps a text measured as one line from wrapping when drawn at another scale.
    const float width = Txt_info->PreferredSize(fontSize).x + kWidthSlack;
    const float bgWidth = std::min(MAX_WIDTH, std::max(MinSize.x, width + TEXT_PADDING));
    // A toast at its widest keeps a wider margin, since its text runs up to the rounded ends.
    const float textWidth = bgWidth - (bgWidth >= MAX_WIDTH ? 2 * TEXT_PADDING : TEXT_PADDING);
    const float textHeight = Txt_info->PreferredSize(fontSize, width <= textWidth ? -1 : textWidth).y;
    const float bgHeight = std::max(MinSize.y, textHeight + fontSize * kVerticalPadding);
    RTrans_BG->rect().SetSizeDelta({bgWidth, bgHeight});
    Txt_info->node()->rect().SetSizeDelta({textWidth, bgHeight});
    Txt_info->SetWrap(true);
}

void HintItem::SetInfo(const std::string& info, std::function<void(HintItem*)> callback) {
    if (!Img_BG || !Txt_info) return;
    engine::Node* n = node();
    // A reused toast may still be fading out.
    engine::Tween::Kill(n);
    engine::Tween::Kill(RTrans_BG);
    engine::Tween::Kill(Txt_info->node());
    n->SetActive(true);
    hideCallBack = std::move(callback);
    Txt_info->SetText(info);
    Txt_info->SetColor(WordStartColor);
    Txt_info->node()->rect().SetAnchoredPosition({0, 0});
    FitToText(info);
    Img_BG->SetColor(BGStartColor);
    currentTime = engine::Time::time();
    isUsed = true;
    isEnd = false;
    engine::Tween::Fade(RTrans_BG, BGAlpha, inAniTime);
    engine::Tween::Fade(Txt_info->node(), 1.0f, inAniTime);
}

void HintItem::EndAnimation() {
    isEnd = true;
    isUsed = false;
    if (!Img_BG || !Txt_info) return;
    engine::Node* n = node();
    engine::Tween::Kill(RTrans_BG);
    engine::Tween::Kill(Txt_info->node());
    engine::Tween::Kill(n);
    engine::Tween::Fade(RTrans_BG, 0.0f, outAniTime).SetEase(engine::Ease::Linear);
    engine::Tween::Fade(Txt_info->node(), 0.0f, outAniTime).SetEase(engine::Ease::Linear);
    const float y = n->rect().anchoredPosition().y;
    engine::Tween::AnchorPosY(n, y + 200.0f, outAniTime).SetEase(engine::Ease::Linear).OnComplete([this, n] {
        n->SetActive(false);
        if (hideCallBack) hideCallBack(this);
    });
}

void HintItem::Update() {
    if (isUsed && engine::Time::time() - currentTime > MAX_DISPLAY_TIME) EndAnimation();
}

void HintUIBase::OnInitialize(engine::Node*) {
    Gobj_Content = Bind("Content");
    Gobj_HintItem = Bind("Content/HintItem");
    if (!Gobj_Content || !Gobj_HintItem)
        MDebug::LogError("screen HintUI: no element \"" +
                         std::string(Gobj_Content ? "Content/HintItem" : "Content") + "\"");
}

void HintUI::OnInitialize(engine::Node* uiRoot) {
    HintUIBase::OnInitialize(uiRoot);
    CanOpenRepeat = true;
    // The template only serves as the pattern of the copies.
    if (Gobj_HintItem) Gobj_HintItem->SetActive(false);
}

void HintUI::OnShow(const UIParams&) {
    if (NeedShowInfo.get().empty()) return;
    std::string info = std::move(NeedShowInfo.ref());
    NeedShowInfo = std::string();
    ShowHint(info);
}

void HintUI::OnDestory() {
    // The toasts go with the screen's tree.
    _hintItems.clear();
    _recoveryItems.clear();
}

void HintUI::ShowHint(const std::string& info) {
    if (static_cast<int>(_hintItems.size()) >= MAX_HINT_COUNT) {
        HintItem* oldest = _hintItems.back();
        _hintItems.pop_back();
        oldest->EndAnimation();
    }
    HintItem* item = TakeItem();
    if (!item) return;
    item->node()->rect().SetLocalScale(1.0f);
    item->SetInfo(info, [this](HintItem* done) { OnItemHidden(done); });
    _hintItems.insert(_hintItems.begin(), item);
    RefreshPositions();
}

HintItem* HintUI::TakeItem() {
    if (!_recoveryItems.empty()) {
        HintItem* item = _recoveryItems.front();
        _recoveryItems.pop_front();
        item->node()->SetAsLastSibling();
        return item;
    }
    engine::Node* copy = CommonFunction::CreateSceneObject(Gobj_HintItem, Gobj_Content);
    if (!copy) return nullptr;
    copy->SetActive(true);
    auto* item = copy->AddComponent<HintItem>();
    if (!item->Bind()) {
        copy->SetActive(false);
        return nullptr;
    }
    return item;
}

void HintUI::OnItemHidden(HintItem* item) {
    std::erase(_hintItems, item);
    if (std::find(_recoveryItems.begin(), _recoveryItems.end(), item) == _recoveryItems.end())
        _recoveryItems.push_back(item);
    // With the last toast gone the screen closes, so it does not count as open over the game.
    if (!_hintItems.empty() || !Gobj_Content) return;
    for (const auto& child : Gobj_Content->children())
        if (child->activeSelf() && child->GetComponent<HintItem>()) return;
    ScreenCalls::CloseUI(NAME);
}

void HintUI::RefreshPositions() {
    // Oldest to newest; toasts that are on their way out keep their slot so the others do not jump.
    float slot = static_cast<float>(_hintItems.size()) - 1;
    for (auto it = _hintItems.rbegin(); it != _hintItems.rend(); ++it) {
        if (!(*it)->isEnd) slot -= 1;
        (*it)->node()->rect().SetAnchoredPosition({0, ITEM_SPACING * slot});
    }
}

void InstallNoticeHandlers() {
    CommonFunction::ShowHintHandler = [](const std::string& info) {
        HintUI::NeedShowInfo = info;
        ScreenCalls::ShowUI(HintUI::NAME);
    };
    CommonFunction::FlyPropsHandler = [](engine::Node* from, EPropType type, int num, const std::string& way,
                                         const std::string& location) {
        if (num <= 0) return;
        UIManager* ui = UIManager::Instance();
        const bool flying =
            from && ui && (ui->IsTheUIShowing("FlyPropUI") || ScreenCalls::ShowUI("FlyPropUI"));
        if (!flying) {
            // No flight screen to carry them: the props go into the inventory at once.
            CommonFunction::GrantProps(type, num, way, location);
            return;
        }
        MessageCenter::SendMessage(MessageID::FLY_PROP, from, type, num, way, location);
    };
}
