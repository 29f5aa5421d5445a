// The leaderboard: the Global tab (the player among 49 rivals of the player's tier; a guest sees it too)
// and the Friend tab (friends from the account, or the login offer while playing as a guest), the player's
// own row with score, tier, rank and percentile, and the list on the recycling row view with the invite
// button under its last row. Head pictures and flags arrive through HeadIconManager.
#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "foundation/ui/UIBase.h"
#include "meta/HeadIconManager.h"
#include "meta/LeaderBoardManager.h"

namespace engine {
class Image;
class Node;
class Text;
class Toggle;
}  // namespace engine
class UIButton;
class UIDynamic;

class LeaderBoardUIBase : public UIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Back = nullptr;
    UIButton* Btn_Share = nullptr;
    UIButton* Btn_Invite = nullptr;
    UIButton* Btn_Login = nullptr;
    UIButton* Btn_NativeLogin = nullptr;
    engine::Toggle* Tog_Global = nullptr;
    engine::Toggle* Tog_Friend = nullptr;
    engine::Node* Gobj_Tabs = nullptr;
    engine::Node* Gobj_List = nullptr;
    engine::Node* Gobj_Loading = nullptr;
    engine::Node* Gobj_NotLogin = nullptr;
    engine::Node* Gobj_LoginReward = nullptr;
    engine::Node* Gobj_Self = nullptr;
    UIDynamic* Dynamic_List = nullptr;
};

// One row's pictures: the head and the flag, set when they arrive.
class LeaderBoardHeads : public IHeadIconRequester {
  public:
    engine::Image* Pic = nullptr;
    engine::Image* Flag = nullptr;
    void Reset();
    void SetIcon(const engine::TextureRef& texture) override;
    void SetFlag(const engine::TextureRef& texture) override;
};

class LeaderBoardUI : public LeaderBoardUIBase {
  public:
    static constexpr const char* NAME = "LeaderBoardUI";
    // On screens taller than twice their width the list gives up this much height.
    static constexpr float TALL_SCREEN_OFFSET = 100.0f;

    void OnInitialize(engine::Node* uiRoot) override;
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    void OnDestory() override;

    ELeaderboardType ShownType() const { return _shown; }
    const std::vector<RankInfo>& Entries() const { return _entries; }
    // The medal sprite of ranks 1 to 3; empty for any other rank.
    static std::string BadgeSprite(int rank);
    // The value given to the percentile text: rank / players x 100, rounded half to even.
    static int Percentile(int rank, int players);

    void ShowList(ELeaderboardType type);

    // Built ahead from the menu: the global list placed, the rows in sight made and filled with their texts
    // and the pictures they will show, and the player's own row filled, so the first opening draws from
    // textures made ahead.
    static void FillAhead(engine::Node* tree);

  private:
    void ApplyLoginState(bool login);
    void RefreshSelf();
    void RefreshNativeButton();
    void OnList(ELeaderboardType type, std::vector<RankInfo> list);
    void BindRow(engine::Node* row, int index);
    // The texts, medal and background of one row (the pictures are the caller's).
    static void FillRow(engine::Node* row, const RankInfo& entry);
    // The player's own row: name, score, tier, rank, percentile and the tier bar (the picture is the
    // caller's).
    static void FillSelf(engine::Node* self);
    void PlaceInvite();
    void SelectTab(ELeaderboardType type);
    void Listen(bool on);

    ELeaderboardType _shown = ELeaderboardType::None;
    std::vector<RankInfo> _entries;
    std::unordered_map<engine::Node*, std::unique_ptr<LeaderBoardHeads>> _rows;
    LeaderBoardHeads _selfHeads;
    bool _backPushed = false;
    bool _listening = false;
};
