// The reward wheel: its sectors, the spin and the grant.
#include "meta/screen/RouletteUI.h"

#include <cmath>

#include "engine/scene/Node.h"
#include "engine/ui/CachedLayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"
#include "foundation/Random.h"
#include "foundation/TextFormatter.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/config/ConfigRecords.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/PlayerData.h"
#include "gameplay/screen/DialogKit.h"
#include "meta/GameAnalyticsManager.h"

using namespace dialog;

namespace {
// Turns a stored count of prizes won into a wheel of the remaining ones, spins it and grants the
// prize. Showing the screen builds the sectors; a spin takes its target from the first sector,
// starts the tween and lays out the following wheel behind the cached face. The turn's end grants
// the prize, moves the count on and builds again. The count, not the sectors, says which prize is
// due, because the sectors may already have been rearranged during the turn.
constexpr float kPi = 3.14159265358979f;
// A prize of several props shows this picture; one prop shows its own.
constexpr const char* kGiftIcon = "wheel_gift";

RouletteItemInfo Item(uint32_t hex, std::vector<ShopDataItem> rewards) {
    // The icon is picked while rewards still holds its items; the return below moves them away.
    std::string icon = rewards.size() == 1 ? std::string(ToString(rewards[0].proptype)) : kGiftIcon;
    return {icon, engine::Color::FromHex(hex), std::move(rewards)};
}
}  // namespace

RouletteConfig RouletteConfig::Default() {
    using P = EPropType;
    // The order of this list is the order in which the prizes are won.
    return {{
        Item(0xF2C14E, {{P::Tip, 1}}),
        Item(0x7FB8D9, {{P::Undo, 1}}),
        Item(0xE8826E, {{P::Boom, 1}}),
        Item(0x9CCB6B, {{P::Tip, 2}}),
        Item(0xB69AD6, {{P::Swap, 1}}),
        Item(0x6FC7B5, {{P::Undo, 2}}),
        Item(0xF0A35E, {{P::Tip, 1}, {P::Boom, 1}}),
        Item(0xE07B9E, {{P::Tip, 2}, {P::Undo, 1}, {P::Swap, 1}}),
    }};
}

namespace roulette {

Angles SectorAngles(int i, int n) {
    // With no sectors the whole circle is returned, which avoids a division by zero.
    if (n <= 0) return {0, 360};
    // Sector 1 of 8 runs from 45 to 90 degrees.
    return {360.0f * static_cast<float>(i) / static_cast<float>(n),
            360.0f * static_cast<float>(i + 1) / static_cast<float>(n)};
}

float SpinEndRotation(Angles sector, float u) {
    // One degree is kept free at both edges, so the wheel does not stop on a border between two
    // sectors.
    const float lo = sector.start + 1, hi = sector.end - 1;
    const float drawn = lo + u * (hi - lo);
    // For the sector 0 to 45 and u = 0.5 the drawn value is 22.5, cut to 22, and the result is
    // 7178: that is 22 degrees short of 20 full turns, which brings the sector's 22-degree point
    // to the top.
    return 7200.0f - std::floor(drawn);
}

}  // namespace roulette

// ---- the wheel's content

void RouletteContent::Attach(engine::Node* uiRoot) {
    Trans_Wheel = FindElement(uiRoot, "BG/Wheel");
    Trans_Sectors = FindElement(uiRoot, "BG/Wheel/Sectors");
    SectorTemplate = FindElement(uiRoot, "BG/Wheel/SectorTemplate");
    // The template is only a source for clones; Fill switches each clone on when it is used.
    if (SectorTemplate) SectorTemplate->SetActive(false);
    if (Trans_Sectors) {
        Face = Trans_Sectors->GetComponent<engine::CachedLayer>();
        // A tree filled ahead already carries the layer, so one is added only when none is found.
        if (!Face) Face = Trans_Sectors->AddComponent<engine::CachedLayer>();
    }
}

// Grows the list until slot i exists. The reference holds only until a later call grows the
// vector, so use it at once, as Layout does.
FanShapedItem& RouletteContent::SectorSlot(int i) {
    while (static_cast<int>(_sectors.size()) <= i) {
        FanShapedItem s;
        if (SectorTemplate && Trans_Sectors) {
            const std::string name = "Sector" + std::to_string(_sectors.size());
            // Looked up by name first, so sectors that another RouletteContent left in this tree
            // are reused instead of cloned twice.
            s.Root = Trans_Sectors->Find(name);
            if (!s.Root) s.Root = engine::Node::Instantiate(*SectorTemplate, Trans_Sectors);
            s.Root->SetName(name);
            s.Img_Circle = FindElement<engine::Image>(s.Root, "Circle");
            s.Trans_Group = FindElement(s.Root, "Group");
            s.Img_Icon = FindElement<engine::Image>(s.Root, "Group/Icon");
            for (int t = 0; t < MAX_REWARDS; ++t) {
                const std::string path = "Group/Txt" + std::to_string(t + 1);
                s.Txt_Counts[t] = FindElement<engine::Text>(s.Root, path);
                s.Img_Props[t] = FindElement<engine::Image>(s.Root, path + "/Prop");
            }
        }
        // Added even when no node could be made: the loop needs the list to grow to end, and Fill
        // skips a slot without a Root.
        _sectors.push_back(s);
    }
    return _sectors[static_cast<size_t>(i)];
}

void RouletteContent::Build() {
    if (!_getCount) _getCount = std::make_unique<RecordInt>(RECORD);
    _getCount->LoadValue();
    const int m = static_cast<int>(Config.RouletteItems.size());
    // A count equal to the number of items means all are won: with 8 items, 8 goes back to 0 and
    // the wheel is full again.
    if (_getCount->Value() >= m) _getCount->SetValue(0);
    // Spin targets are absolute rotations measured with the first sector starting at the top, so
    // each build starts from 0.
    if (Trans_Wheel) Trans_Wheel->rect().SetRotation(0);
    Layout(_getCount->Value());
    if (Face) Face->Release();
}

void RouletteContent::PrepareNext() {
    // Only while the face is drawn as one picture: the sectors under it change, not what is seen.
    if (!Face || !Face->CoversChildren()) return;
    // Held before Layout touches the sectors, so the turning picture stays; Build releases it.
    Face->Hold();
    const int m = static_cast<int>(Config.RouletteItems.size());
    const int next = PrizeIndex() + 1;
    // Wraps as Build will after the win: with 8 items, prize 7 is followed by 0. Layout also
    // changes _shown, so the current spin's target must be taken before this.
    Layout(next >= m ? 0 : next);
}

void RouletteContent::Layout(int g) {
    const int m = static_cast<int>(Config.RouletteItems.size());
    // With g = 3 of 8 items, n is 5: slots 0 to 4 show items 3 to 7, and slots left from a fuller
    // wheel are hidden below.
    const int n = m - g;
    _shown = n;
    for (int i = 0; i < n; ++i) Fill(SectorSlot(i), i, n, Config.RouletteItems[static_cast<size_t>(g + i)]);
    for (size_t i = static_cast<size_t>(std::max(n, 0)); i < _sectors.size(); ++i)
        if (_sectors[i].Root) _sectors[i].Root->SetActive(false);
    // What the sectors show follows from the cycle's position alone.
    if (Face) Face->SetContent("won " + std::to_string(g) + " of " + std::to_string(m));
}

void RouletteContent::Fill(FanShapedItem& s, int i, int n, const RouletteItemInfo& info) {
    const roulette::Angles a = roulette::SectorAngles(i, n);
    s.StartAngle = a.start;
    s.EndAngle = a.end;
    // Points into Config.RouletteItems, so changing that list calls for a new Build before Info is
    // read again.
    s.Info = &info;
    if (!s.Root) return;
    s.Root->SetActive(true);
    // The root is turned to the sector's start, so everything inside it is placed relative to that
    // edge.
    s.Root->rect().SetRotation(a.start);
    if (s.Img_Circle) {
        // The sprite is chosen by the number of sectors, since their width depends on it: five
        // sectors use wheel_sector_5.
        s.Img_Circle->SetSprite("wheel_sector_" + std::to_string(n));
        s.Img_Circle->SetColor(info.BGColor);
    }
    if (s.Img_Icon) s.Img_Icon->SetSprite(info.Icon);
    if (s.Trans_Group) {
        // Along the sector's middle, turned with it; angles run counter-clockwise from the top.
        const float half = (a.end - a.start) / 2;
        const float rad = half * kPi / 180.0f;
        // For one of 8 sectors half is 22.5 degrees, which at distance 185 gives about (-71, 171).
        s.Trans_Group->rect().SetAnchoredPosition(
            {-std::sin(rad) * IconDistance, std::cos(rad) * IconDistance});
        s.Trans_Group->rect().SetRotation(half);
    }
    const size_t count = info.Rewards.size();
    // Only logged: the loop below still shows the first three rewards.
    if (count > MAX_REWARDS) MDebug::LogError("配置错误，不应该有大于3个的奖励");
    const std::vector<engine::Vec2>& pos = count <= 1 ? TxtPos1 : count == 2 ? TxtPos2 : TxtPos3;
    for (size_t t = 0; t < MAX_REWARDS; ++t) {
        engine::Text* txt = s.Txt_Counts[t];
        const bool used = t < count;
        if (txt) {
            // Unused lines are emptied because the slot may have shown a prize with more rewards
            // before.
            txt->SetText(used ? StringFormatter::Format("X{0}", info.Rewards[t].num) : std::string());
            if (used && t < pos.size()) txt->node()->rect().SetAnchoredPosition(pos[t]);
        }
        if (engine::Image* prop = s.Img_Props[t]) {
            // A single reward has its picture in the sector's main icon, so the small ones appear
            // only from two rewards on.
            prop->node()->SetActive(used && count > 1);
            if (used) prop->SetSprite(std::string(ToString(info.Rewards[t].proptype)));
        }
    }
}

float RouletteContent::SpinTarget(float u) const {
    // Layout puts the next prize in slot 0, so the target is always drawn from the first sector; u
    // moves only the stopping point inside it.
    return roulette::SpinEndRotation(roulette::SectorAngles(0, std::max(_shown, 1)), u);
}

void RouletteContent::MarkWon() {
    if (!_getCount) _getCount = std::make_unique<RecordInt>(RECORD);
    // May bring the count up to the number of items; the next Build turns that into 0.
    _getCount->SetValue(_getCount->Value() + 1);
}

// ---- the screen

void RouletteUIBase::OnInitialize(engine::Node* uiRoot) {
    PopAnimUIBase::OnInitialize(uiRoot);
    Txt_Title = Bind<engine::Text>("BG/Title");
    Btn_Spin = Bind<UIButton>("BG/Spin");
    Txt_Spin = Bind<engine::Text>("BG/Spin/Text");
    Btn_Close = Bind<UIButton>("BG/Close");
    Content.Attach(uiRoot);
}

void RouletteUI::FillAhead(engine::Node* tree) {
    // This object is temporary, but the nodes it makes stay in the tree, where the real screen's
    // content finds them by name.
    RouletteContent ahead;
    ahead.Attach(tree);
    ahead.Build();
}

void RouletteUI::OnInitialize(engine::Node* uiRoot) {
    RouletteUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Spin, [this] { OnBtnSpin(); });
    OnClick(Btn_Close, [this] { OnBtnClose(); });
}

void RouletteUI::OnShow(const UIParams&) {
    if (const ShopDataConfig* shop = ConfigManger::Instance().ShopData)
        if (const ShopData* row = shop->GetData(WHEEL_OFFER_ID)) SetText(Txt_Title, row->Name());
    SetText(Txt_Spin, Text(SPIN_TEXT_ID));
    // Built on every opening, so the sectors follow the stored count.
    Content.Build();
    if (Btn_Spin) Btn_Spin->interactable = true;
}

void RouletteUI::OnClose() {
    // A turn still running ends now, so its prize is granted rather than lost.
    if (_spin.IsActive()) _spin.Kill(true);
}

void RouletteUI::OnBtnSpin() {
    // A running turn blocks a second one, which would otherwise replace the tween before its prize
    // is granted.
    if (_spin.IsActive() || Content.SectorCount() <= 0) return;
    if (Btn_Spin) Btn_Spin->interactable = false;
    // Taken before PrepareNext, which changes the sector count the target is computed from.
    const float target = Content.SpinTarget(Random::Value());
    _spin = engine::Tween::Rotate(Content.Trans_Wheel, target, Content.rotateDuration)
                .SetEase(Content.rotateCurve)
                .OnComplete([this] { OnTurnEnded(); });
    if (!Content.Trans_Wheel) return OnTurnEnded();
    // The wheel after this win is made while this one turns, so the frame the prize shows in makes nothing.
    Content.PrepareNext();
}

void RouletteUI::OnTurnEnded() {
    // Read before MarkWon, after which the index names the following prize.
    const int g = Content.PrizeIndex();
    const auto& items = Content.Config.RouletteItems;
    if (g < 0 || g >= static_cast<int>(items.size())) return;
    const std::vector<ShopDataItem> rewards = items[static_cast<size_t>(g)].Rewards;
    Content.MarkWon();
    // The reward dialog starts listening in its OnShow, so it is opened before the reward message
    // is sent.
    ScreenCalls::ShowUI("RewardUI");
    PlayerData::Instance().ChangeProp(ItemList(rewards), AnalyticsParamsStr::PropGetWay::Get,
                                      AnalyticsParamsStr::PropGetLocation::Wheel);
    std::string icon;
    if (const ShopDataConfig* shop = ConfigManger::Instance().ShopData)
        if (const ShopData* row = shop->GetData(WHEEL_OFFER_ID)) icon = row->Icon;
    // The empty text makes the dialog show its default line.
    MessageCenter::SendMessage(MessageID::UI_REWARD_SET_REWARD, rewards, icon, std::string());
    // Comes after MarkWon, so the won prize is gone from the new layout and the wheel is back at
    // rotation 0.
    Content.Build();
    if (Btn_Spin) Btn_Spin->interactable = true;
}

void RouletteUI::OnBtnClose() {
    // Needs no check for a running turn, since OnClose completes it.
    Close(NAME);
}
