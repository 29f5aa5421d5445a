// The reward wheel: one sector per prize still to win in the current cycle. A spin always lands on the
// first remaining prize, turning the wheel 20 full turns to a random point inside that sector; the prize
// is granted and shown in the reward dialog, and the wheel is built again without it. After the last
// prize a new cycle starts with every sector. The cycle position survives restarts.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Color.h"
#include "engine/scene/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "foundation/Const.h"
#include "foundation/RecordItem.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class CachedLayer;
class Image;
class Text;
}  // namespace engine
class UIButton;
struct ShopData;

struct RouletteItemInfo {
    std::string Icon;  // sprite
    engine::Color BGColor;
    std::vector<ShopDataItem> Rewards;  // 1 to 3
};

struct RouletteConfig {
    std::vector<RouletteItemInfo> RouletteItems;
    // The wheel the game ships with.
    static RouletteConfig Default();
};

// One sector of the wheel.
struct FanShapedItem {
    engine::Node* Root = nullptr;
    engine::Image* Img_Circle = nullptr;
    engine::Image* Img_Icon = nullptr;
    engine::Node* Trans_Group = nullptr;
    std::array<engine::Text*, 3> Txt_Counts{};
    std::array<engine::Image*, 3> Img_Props{};
    float StartAngle = 0;
    float EndAngle = 0;
    const RouletteItemInfo* Info = nullptr;
};

namespace roulette {
struct Angles {
    float start, end;
};
// Sector i of n.
Angles SectorAngles(int i, int n);
// The wheel's end rotation for a spin landing in [start, end]: 7200 - r, r the integer part of a value
// drawn (u in [0, 1)) in [start + 1, end - 1].
float SpinEndRotation(Angles sector, float u);
}  // namespace roulette

class RouletteContent {
  public:
    static constexpr const char* RECORD = "RouletteContent_getCount";
    static constexpr int MAX_REWARDS = 3;

    RouletteConfig Config = RouletteConfig::Default();
    engine::Node* Trans_Wheel = nullptr;
    engine::Node* Trans_Sectors = nullptr;
    engine::Node* SectorTemplate = nullptr;
    // The sectors drawn once into one picture that turns with the wheel (made again when they change).
    engine::CachedLayer* Face = nullptr;
    engine::Ease rotateCurve = engine::Ease::OutCubic;
    float rotateDuration = 10.0f;
    float IconDistance = 185.0f;
    // Where the count texts sit in a sector's reward group, for 1, 2 and 3 rewards: a row apart (a count's
    // line and its prop's picture, 24 units, with room between), down to where the narrowest sector still
    // holds a row beside the hub.
    std::vector<engine::Vec2> TxtPos1{{0, -34}};
    std::vector<engine::Vec2> TxtPos2{{12, -24}, {12, -54}};
    std::vector<engine::Vec2> TxtPos3{{12, -22}, {12, -52}, {12, -82}};

    // Finds the wheel's parts in a screen tree (the sectors an earlier build left there are used again).
    void Attach(engine::Node* uiRoot);
    // Reads the record (a finished cycle starts again) and lays out the remaining sectors.
    void Build();
    // While the wheel turns: the sectors after the win are laid out under the face, which keeps showing the
    // turning wheel, and made into the next face in the frames' spare time (the record is not touched; the
    // turn's end builds the same sectors and shows them).
    void PrepareNext();
    // The prize of the next spin (item g) and the wheel's end rotation.
    int PrizeIndex() const { return _getCount ? _getCount->Value() : 0; }
    float SpinTarget(float u) const;
    // The turn ended on item g: the record moves on.
    void MarkWon();

    int SectorCount() const { return _shown; }
    const FanShapedItem& Sector(int i) const { return _sectors.at(static_cast<size_t>(i)); }

  private:
    FanShapedItem& SectorSlot(int i);
    void Layout(int g);  // the sectors of items g onwards
    void Fill(FanShapedItem& sector, int i, int n, const RouletteItemInfo& info);
    std::unique_ptr<RecordInt> _getCount;
    std::vector<FanShapedItem> _sectors;
    int _shown = 0;
};

class RouletteUIBase : public PopAnimUIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    engine::Text* Txt_Title = nullptr;
    UIButton* Btn_Spin = nullptr;
    engine::Text* Txt_Spin = nullptr;
    UIButton* Btn_Close = nullptr;
    RouletteContent Content;
};

class RouletteUI : public RouletteUIBase {
  public:
    static constexpr const char* NAME = "RouletteUI";
    static constexpr uint32_t WHEEL_OFFER_ID = 50;
    static constexpr int SPIN_TEXT_ID = 2032;

    void OnInitialize(engine::Node* uiRoot) override;
    // A tree built ahead gets the sectors it will show, so their pictures and the wheel's face are made
    // before it opens.
    static void FillAhead(engine::Node* tree);
    void OnShow(const UIParams& paras) override;
    void OnClose() override;

    void OnBtnSpin();
    void OnBtnClose();
    bool IsSpinning() const { return _spin.IsActive(); }
    RouletteContent& Wheel() { return Content; }

  private:
    void OnTurnEnded();
    engine::Tweener _spin;
};
