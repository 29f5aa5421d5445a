// Leaderboard behaviour: the login state, the tabs, the player's row, the list rows bound as they scroll
// into sight, sharing and login.
#include "meta/screen/LeaderBoardUI.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/MessageCenter.h"
#include "foundation/TextFormatter.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/ui/ScreenCalls.h"
#include "foundation/ui/UIButton.h"
#include "gameplay/screen/DialogKit.h"
#include "gameplay/view/UIDynamic.h"
#include "meta/GameAnalyticsManager.h"
#include "meta/NativeShareAndroid.h"
#include "meta/UserManager.h"

using namespace dialog;

namespace {
// Runs the leaderboard from login state to filled rows. ShowList empties the list and requests a
// ranking, the answer returns as a message to OnList, and the recycling list then calls BindRow
// for the rows it needs. The field _shown ties the steps together: it names the tab being waited
// for, so an answer for another tab is dropped. Text filling lives in static functions, which lets
// FillAhead prepare a tree without a screen object. Pictures are requested separately through
// LeaderBoardHeads objects, which must be withdrawn from HeadIconManager before they are
// destroyed.
constexpr std::string_view LOGIN_SCENE = "leader_board";

void Share() {
    GameAnalyticsManager::Instance().SendEvent("share_click");
    NativeShareAndroid::Instance().ShareText();
}

engine::Text* TextIn(engine::Node* root, std::string_view path) {
    return FindElement<engine::Text>(root, path);
}
}  // namespace

void LeaderBoardUIBase::OnInitialize(engine::Node*) {
    Btn_Back = Bind<UIButton>("Top/Back");
    Btn_Share = Bind<UIButton>("Top/Share");
    Gobj_Tabs = Bind("Content/Tabs");
    Tog_Global = Bind<engine::Toggle>("Content/Tabs/Global");
    Tog_Friend = Bind<engine::Toggle>("Content/Tabs/Friend");
    Gobj_Self = Bind("Content/Self");
    Gobj_List = Bind("Content/List");
    Dynamic_List = Bind<UIDynamic>("Content/List");
    Btn_Invite = Bind<UIButton>("Content/List/Viewport/Content/Invite");
    Gobj_Loading = Bind("Content/Loading");
    Gobj_NotLogin = Bind("Content/NotLogin");
    Btn_Login = Bind<UIButton>("Content/NotLogin/Login");
    Btn_NativeLogin = Bind<UIButton>("Content/NotLogin/NativeLogin");
    Gobj_LoginReward = Bind("Content/NotLogin/Reward");
}

// ---- row pictures

void LeaderBoardHeads::Reset() {
    // A reused row would otherwise keep the previous player's face and country until the new
    // pictures arrive. The flag has no default picture, so it is hidden until SetFlag turns it on.
    if (Pic) Pic->SetTexture(HeadIconManager::GetDefaultIcon());
    if (Flag) Flag->node()->SetActive(false);
}

void LeaderBoardHeads::SetIcon(const engine::TextureRef& texture) {
    if (Pic) Pic->SetTexture(texture);
}

void LeaderBoardHeads::SetFlag(const engine::TextureRef& texture) {
    if (!Flag) return;
    Flag->SetTexture(texture);
    Flag->node()->SetActive(true);
}

// ---- the screen

std::string LeaderBoardUI::BadgeSprite(int rank) {
    return rank >= 1 && rank <= 3 ? "tu_huizhang_" + std::to_string(rank) : std::string();
}

int LeaderBoardUI::Percentile(int rank, int players) {
    // With no players there is no share to compute, and the early return avoids dividing by zero.
    // In the default rounding mode 1 of 8 gives 12.5 and becomes 12, while 3 of 8 gives 37.5 and
    // becomes 38.
    if (players <= 0) return 0;
    return static_cast<int>(std::nearbyint(static_cast<double>(rank) / players * 100.0));
}

void LeaderBoardUI::OnInitialize(engine::Node* uiRoot) {
    LeaderBoardUIBase::OnInitialize(uiRoot);
    OnClick(Btn_Back, [] { Close(NAME); });
    OnClick(Btn_Share, [] { Share(); });
    OnClick(Btn_Invite, [] { Share(); });
    OnClick(Btn_Login, [] { UserManager::Instance().Login(LOGIN_SCENE); });
    OnClick(Btn_NativeLogin, [] { UserManager::Instance().NativeLogin(); });
    // The tabs are a pair: turning one on turns the other off; the one on stays on when tapped again.
    auto pair = [this](engine::Toggle* self, engine::Toggle* other, ELeaderboardType type) {
        if (!self) return;
        // Both toggles are captured by pointer and the pairing is done by hand, so each direction
        // needs its own call below. Turning a toggle off is undone here, which means a tap on the
        // active tab does not request the list again.
        self->onValueChanged.AddListener([self, other, type, this](bool on) {
            if (!on) {
                self->SetIsOn(true, false);
                return;
            }
            if (other) other->SetIsOn(false, false);
            SelectTab(type);
        });
    };
    pair(Tog_Global, Tog_Friend, ELeaderboardType::Global);
    pair(Tog_Friend, Tog_Global, ELeaderboardType::Friend);
    // A 1080 by 2400 screen has a ratio of about 2.22 and is adjusted; 1080 by 2160 is exactly 2.0
    // and is not. The list moves up 50 and loses 100 of height, so with a centred pivot its top
    // edge stays put and its bottom edge rises by 100. The change is relative to the current
    // layout, so it belongs in one-time setup: repeating it would shrink the list again.
    if (engine::World* w = engine::World::Current();
        w && w->screenPixelWidth() > 0 &&
        static_cast<double>(w->screenPixelHeight()) / static_cast<double>(w->screenPixelWidth()) > 2.0 &&
        Gobj_List) {
        engine::Vec2 p = Gobj_List->rect().anchoredPosition();
        engine::Vec2 size = Gobj_List->rect().sizeDelta();
        Gobj_List->rect().SetAnchoredPosition({p.x, p.y + TALL_SCREEN_OFFSET / 2});
        Gobj_List->rect().SetSizeDelta({size.x, size.y - TALL_SCREEN_OFFSET});
    }
    if (Gobj_Self) {
        _selfHeads.Pic = FindElement<engine::Image>(Gobj_Self, "Head/Pic");
        _selfHeads.Flag = FindElement<engine::Image>(Gobj_Self, "Flag");
    }
    if (Dynamic_List) {
        // The callback captures this screen, which is why OnDestory clears it.
        Dynamic_List->UpdateItem = [this](engine::Node* row, int index) { BindRow(row, index); };
    }
}

void LeaderBoardUI::Listen(bool on) {
    // The flag makes repeated calls harmless: OnDestory calls OnClose again after a normal close,
    // and the second Listen(false) stops here.
    if (on == _listening) return;
    _listening = on;
    // The callbacks are built for removal as well as for adding, so both branches use the same
    // owner and name for each message. A new message needs a line in both branches, or its
    // listener outlives the screen.
    Callback<bool> login(this, "LeaderBoardUI.login", [this](bool state) { ApplyLoginState(state); });
    // A newly arrived cloud score changes the tier and the rivals, so the view goes to the Global
    // list even if the Friend tab was open.
    Callback<> score(this, "LeaderBoardUI.score", [this] {
        RefreshSelf();
        ShowList(ELeaderboardType::Global);
    });
    Callback<> native(this, "LeaderBoardUI.native", [this] {
        RefreshNativeButton();
        // The invitation to link the account is offered only while the login reward has not been
        // collected.
        if (!UserManager::Instance().IsGotLoginReward.GetValue()) ScreenCalls::ShowUI("FBBindingUI");
    });
    Callback<std::vector<RankInfo>> global(this, "LeaderBoardUI.global", [this](std::vector<RankInfo> list) {
        OnList(ELeaderboardType::Global, std::move(list));
    });
    Callback<std::vector<RankInfo>> friends(this, "LeaderBoardUI.friend", [this](std::vector<RankInfo> list) {
        OnList(ELeaderboardType::Friend, std::move(list));
    });
    if (on) {
        MessageCenter::AddListener(MessageID::LOGIN_STATE_CHANGE, login);
        MessageCenter::AddListener(MessageID::GET_DB_USER_SCORE, score);
        MessageCenter::AddListener(MessageID::NATIVE_LOGIN_STATE_CHANGE, native);
        MessageCenter::AddListener(MessageID::UI_LEADERBOARD_SHOW_GLOBAL, global);
        MessageCenter::AddListener(MessageID::UI_LEADERBOARD_SHOW_FRIEND, friends);
    } else {
        MessageCenter::RemoveListener(MessageID::LOGIN_STATE_CHANGE, login);
        MessageCenter::RemoveListener(MessageID::GET_DB_USER_SCORE, score);
        MessageCenter::RemoveListener(MessageID::NATIVE_LOGIN_STATE_CHANGE, native);
        MessageCenter::RemoveListener(MessageID::UI_LEADERBOARD_SHOW_GLOBAL, global);
        MessageCenter::RemoveListener(MessageID::UI_LEADERBOARD_SHOW_FRIEND, friends);
    }
}

void LeaderBoardUI::OnShow(const UIParams&) {
    RefreshNativeButton();
    // Listening starts before ApplyLoginState, because that call may request a list whose answer
    // is sent at once; registered later, the screen would miss it and keep showing the loading
    // sign.
    Listen(true);
    ApplyLoginState(UserManager::Instance().IsLogin);
    GameAnalyticsManager::Instance().SendScreenEvent("leaderboard");
    PushBack(_backPushed, [] { Close(NAME); });
}

void LeaderBoardUI::OnClose() {
    Listen(false);
    PopBack(_backPushed);
    // With no tab remembered, a guest who reopens the screen starts on Global, even after leaving
    // from the Friend tab.
    _shown = ELeaderboardType::None;
}

void LeaderBoardUI::OnDestory() {
    OnClose();
    // The check avoids creating the manager during teardown. It was handed plain pointers to these
    // objects, which die with the screen, so each one is withdrawn first.
    if (HeadIconManager::HasInstance()) {
        HeadIconManager& heads = HeadIconManager::Instance();
        heads.Forget(&_selfHeads);
        for (auto& [node, row] : _rows) heads.Forget(row.get());
    }
    if (Dynamic_List) Dynamic_List->UpdateItem = nullptr;
}

void LeaderBoardUI::RefreshNativeButton() {
    Show(Btn_NativeLogin ? Btn_NativeLogin->node() : nullptr,
         !UserManager::Instance().IsNativeLogin.GetValue());
}

// Brings the whole screen in line with the login state, both on opening and on every login change.
// It first clears the loading sign and shows the tabs, then each branch turns on what it needs.
void LeaderBoardUI::ApplyLoginState(bool login) {
    UserManager& user = UserManager::Instance();
    Show(Gobj_Loading, false);
    Show(Gobj_Tabs, true);
    if (login) {
        Show(Gobj_LoginReward, false);
        Show(Gobj_NotLogin, false);
        Show(Gobj_List, true);
        if (!user.IsGetUser) {
            Show(Gobj_Loading, true);
        } else if (user.IsGetScore) {
            if (Tog_Global && !Tog_Global->isOn()) Tog_Global->SetIsOn(true, false);
            if (Tog_Friend) Tog_Friend->SetIsOn(false, false);
            ShowList(ELeaderboardType::Global);
        }
    } else {
        // A guest plays against the rivals too: the Global tab shows the list, the Friend tab the login
        // offer.
        GameAnalyticsManager::Instance().SendEvent("fblogin", {"show_location", std::string(LOGIN_SCENE)});
        Show(Gobj_LoginReward, !user.IsGotLoginReward.GetValue());
        // A guest on the Friend tab stays there and sees the login offer; any other state,
        // including None on first opening, leads to Global. The toggles are set to match, since
        // this path does not start from a tap.
        const bool friendTab = _shown == ELeaderboardType::Friend;
        if (Tog_Global) Tog_Global->SetIsOn(!friendTab, false);
        if (Tog_Friend) Tog_Friend->SetIsOn(friendTab, false);
        ShowList(friendTab ? ELeaderboardType::Friend : ELeaderboardType::Global);
    }
    RefreshSelf();
}

void LeaderBoardUI::SelectTab(ELeaderboardType type) {
    ShowList(type);
}

void LeaderBoardUI::ShowList(ELeaderboardType type) {
    // The tab is recorded before the request, because OnList compares against it and the answer
    // may arrive inside RequestLeaderboard. Clearing the entries along with the row count keeps
    // the previous tab's players from showing while waiting.
    _shown = type;
    _entries.clear();
    if (Dynamic_List) Dynamic_List->Init(0);
    PlaceInvite();
    UserManager& user = UserManager::Instance();
    const bool needsLogin = type == ELeaderboardType::Friend && !user.IsLogin;
    Show(Gobj_NotLogin, needsLogin);
    Show(Gobj_List, !needsLogin);
    if (needsLogin) {
        Show(Gobj_Loading, false);
        return;
    }
    // The answer comes by message, at once or (friends, a cloud score) a few frames later.
    Show(Gobj_Loading, true);
    LeaderBoardManager::Instance().RequestLeaderboard(type);
}

void LeaderBoardUI::OnList(ELeaderboardType type, std::vector<RankInfo> list) {
    if (type != _shown) return;  // an answer for the tab the player has left
    // The entries are stored before Init, since the rows it creates read them through BindRow.
    // PlaceInvite follows because its position depends on the new count.
    _entries = std::move(list);
    Show(Gobj_Loading, false);
    if (Dynamic_List) Dynamic_List->Init(static_cast<int>(_entries.size()));
    PlaceInvite();
    // The player's row is filled again with a global answer, as its rank and percentile come from
    // the manager's UserRank and player count.
    if (type == ELeaderboardType::Global) RefreshSelf();
}

void LeaderBoardUI::PlaceInvite() {
    if (!Btn_Invite || !Dynamic_List) return;
    engine::Node* invite = Btn_Invite->node();
    const int count = static_cast<int>(_entries.size());
    const float gap = Dynamic_List->hegithSpace;
    // Positions run downwards from the top, so y is negative. With 3 rows, a line step of 110, a
    // gap of 10 and a button 80 high, the centre lands at -(330) - 10 - 40 = -380. With no rows
    // the button sits just under the top edge.
    const float y = -(count * Dynamic_List->LineStep()) - gap - invite->rect().sizeDelta().y / 2;
    invite->rect().SetAnchoredPosition({Dynamic_List->cellWidth / 2, y});
}

void LeaderBoardUI::BindRow(engine::Node* row, int index) {
    if (index < 0 || index >= static_cast<int>(_entries.size())) return;
    const RankInfo& entry = _entries[static_cast<size_t>(index)];
    // Rows are recycled, so the picture holder is kept per row node and not per entry. It is
    // created on the node's first use, and its child lookups are not repeated while scrolling.
    auto& heads = _rows[row];
    if (!heads) {
        heads = std::make_unique<LeaderBoardHeads>();
        heads->Pic = FindElement<engine::Image>(row, "Head/Pic");
        heads->Flag = FindElement<engine::Image>(row, "Flag");
    }
    FillRow(row, entry);
    // The reset comes before the request, so a picture delivered at once is not overwritten by the
    // default one.
    heads->Reset();
    HeadIconManager::Instance().LoadIcon(heads.get(), entry.User);
}

void LeaderBoardUI::FillRow(engine::Node* row, const RankInfo& entry) {
    // Rank 2 shows the badge and hides the number; rank 7 does the opposite. Both are switched
    // every time, because a recycled row may last have held the other kind.
    const std::string badge = BadgeSprite(entry.Rank);
    engine::Node* badgeNode = row->Find("Badge");
    if (badgeNode) {
        badgeNode->SetActive(!badge.empty());
        if (auto* img = badgeNode->GetComponent<engine::Image>(); img && !badge.empty())
            img->SetSprite(badge);
    }
    engine::Text* rank = TextIn(row, "Rank");
    Show(rank ? rank->node() : nullptr, badge.empty());
    if (rank && badge.empty()) rank->SetText(std::to_string(entry.Rank));
    SetText(TextIn(row, "Name"), entry.User.Name);
    SetText(TextIn(row, "Score"), std::to_string(entry.User.Score));
    // The player's own row is recognised by comparing IDs with the manager's UserRank, so that
    // must be current when rows are filled.
    const bool self = entry.User.ID == LeaderBoardManager::Instance().UserRank.User.ID;
    if (auto* bg = row->GetComponent<engine::Image>()) bg->SetSprite(self ? "lb_row_me" : "lb_row_other");
}

void LeaderBoardUI::FillAhead(engine::Node* tree) {
    UserManager& user = UserManager::Instance();
    if (user.IsLogin && (!user.IsGetUser || !user.IsGetScore)) return;  // the list waits for the cloud
    auto* list = FindElement<UIDynamic>(tree, "Content/List");
    if (!list) return;
    const std::vector<RankInfo> entries = LeaderBoardManager::Instance().RefreshGlobalRank();
    HeadIconManager& heads = HeadIconManager::Instance();
    // The callback holds references to locals of this function. It serves only the rows made
    // during Init below and is cleared right after, since a later call would read a destroyed
    // list.
    list->UpdateItem = [&entries, &heads](engine::Node* row, int index) {
        if (index < 0 || index >= static_cast<int>(entries.size())) return;
        const RankInfo& entry = entries[static_cast<size_t>(index)];
        FillRow(row, entry);
        auto* pic = FindElement<engine::Image>(row, "Head/Pic");
        auto* flag = FindElement<engine::Image>(row, "Flag");
        engine::TextureRef head = heads.PictureAhead(HeadIconManager::HeadAddress(entry.User));
        // A picture not available yet leaves the default head in place, whereas a missing flag is
        // hidden, matching what LeaderBoardHeads::Reset shows.
        if (pic) pic->SetTexture(head.empty() ? HeadIconManager::GetDefaultIcon() : head);
        engine::TextureRef country = heads.PictureAhead(HeadIconManager::FlagAddress(entry.User.Country));
        if (flag) {
            if (!country.empty()) flag->SetTexture(country);
            flag->node()->SetActive(!country.empty());
        }
    };
    list->Init(static_cast<int>(entries.size()));
    list->UpdateItem = nullptr;
    if (engine::Node* self = FindElement(tree, "Content/Self")) {
        FillSelf(self);
        // The player's own pictures, as RefreshSelf asks for them once the account is in.
        const bool asked = user.IsLogin && user.IsGetUser;
        engine::TextureRef head, country;
        if (asked) {
            head = heads.PictureAhead(HeadIconManager::HeadAddress(user.UserInfo));
            country = heads.PictureAhead(HeadIconManager::FlagAddress(user.UserInfo.Country));
        }
        if (auto* pic = FindElement<engine::Image>(self, "Head/Pic"))
            pic->SetTexture(head.empty() ? HeadIconManager::GetDefaultIcon() : head);
        if (auto* flag = FindElement<engine::Image>(self, "Flag")) {
            if (!country.empty()) flag->SetTexture(country);
            flag->node()->SetActive(!country.empty());
        }
    }
}

void LeaderBoardUI::RefreshSelf() {
    if (!Gobj_Self) return;
    UserManager& user = UserManager::Instance();
    _selfHeads.Reset();
    // Any request still open for this row is dropped, so a picture of the previous account cannot
    // arrive after a login change. Without a loaded account no new request follows, and the
    // default head remains.
    HeadIconManager::Instance().Forget(&_selfHeads);
    FillSelf(Gobj_Self);
    if (user.IsLogin && user.IsGetUser) HeadIconManager::Instance().LoadIcon(&_selfHeads, user.UserInfo);
}

// Fills the row in stages, by how much of the account has arrived: nothing yet, name and score
// only, or everything. Each early return blanks the fields it cannot fill, because the same row is
// refilled and would otherwise keep old values. Guests skip both waiting stages and use their own
// lifetime score.
void LeaderBoardUI::FillSelf(engine::Node* self) {
    UserManager& user = UserManager::Instance();
    LeaderBoardManager& board = LeaderBoardManager::Instance();
    engine::Text* name = TextIn(self, "Name");
    engine::Text* score = TextIn(self, "Score");
    engine::Text* rank = TextIn(self, "Rank");
    engine::Text* percent = TextIn(self, "Percent");
    engine::Text* tier = TextIn(self, "Tier");
    engine::Node* bar = FindElement(self, "Bar");
    engine::Node* fill = FindElement(self, "Bar/Fill");

    if (user.IsLogin && !user.IsGetUser) {
        SetText(name, Text(2022));
        SetText(score, "");
        SetText(rank, "");
        SetText(percent, "");
        SetText(tier, "");
        Show(bar, false);
        return;
    }
    if (user.IsLogin && !user.IsGetScore) {
        SetText(name, user.UserInfo.Name);
        SetText(score, std::to_string(user.UserInfo.Score));
        SetText(rank, "");
        SetText(percent, "");
        SetText(tier, "");
        Show(bar, false);
        return;
    }
    // With the lifetime score (the cloud's, or the guest's own): the tier and the place among the rivals.
    const int lifetime = user.LifetimeScore();
    const RankData* data = board.GetRankDataByScore(lifetime);
    const RankInfo& placed = board.UserRank;
    SetText(name, user.IsLogin ? user.UserInfo.Name : Text(2022));
    const int max = data ? data->MaxScore : 0;
    SetText(score, std::to_string(lifetime) + "/" + std::to_string(max));
    Show(bar, data != nullptr);
    // The fill is stretched by its right anchor, so it follows the width of the bar: 300 of 1200
    // sets the anchor to 0.25. The clamp holds a score beyond the tier's maximum at a full bar,
    // and a share of zero hides the fill altogether. The test on max also prevents a division by
    // zero.
    if (fill && max > 0) {
        const float share = std::clamp(static_cast<float>(lifetime) / static_cast<float>(max), 0.0f, 1.0f);
        fill->rect().SetAnchorMax({share, 1.0f});
        fill->SetActive(share > 0.0f);
    }
    SetText(tier, data ? data->Name() : std::string());
    // A rank of zero or less means the player has not been placed, so both texts stay empty. Rank
    // 5 among 50 players shows "#5" and passes 10 to the percentile text.
    if (placed.Rank > 0) {
        SetText(rank, "#" + std::to_string(placed.Rank));
        SetText(percent,
                StringFormatter::Format(Text(2023), Percentile(placed.Rank, board.GlobalRankPlayerCount())));
    } else {
        SetText(rank, "");
        SetText(percent, "");
    }
}
