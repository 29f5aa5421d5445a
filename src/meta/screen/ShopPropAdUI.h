// The offer of more props for a rewarded advert, opened with the prop that ran out: the offer row of that
// prop (its name and description with the count it grants, its icon) and the watch button, a rewarded
// button whose placement names the prop and the mode. The reward adds the row's props, shows them in the
// reward dialog and closes the offer; closing it lets the button go.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/GameTypes.h"
#include "foundation/ui/UIBase.h"

namespace engine {
class Text;
}  // namespace engine
class UIButton;
class RewardBtnInfo;
struct ShopData;

class ShopPropAdUIBase : public PopAnimUIBase {
  public:
    void OnInitialize(engine::Node* uiRoot) override;

  protected:
    UIButton* Btn_Close = nullptr;
    engine::Text* Txt_Name = nullptr;
    engine::Text* Txt_Des = nullptr;
    engine::Node* Trans_Icon = nullptr;
    UIButton* Btn_Watch = nullptr;
};

class ShopPropAdUI : public ShopPropAdUIBase {
  public:
    static constexpr const char* NAME = "ShopPropAdUI";
    void OnInitialize(engine::Node* uiRoot) override;
    // Argument 0: the prop (EPropType).
    void OnShow(const UIParams& paras) override;
    void OnClose() override;
    void OnDestory() override;

    // The offer row of a prop and the placement of its advert in a mode.
    static uint32_t OfferRowId(EPropType type);
    static std::string Placement(EPropType type, EGameMode mode);
    const ShopData* Row() const { return _row; }
    RewardBtnInfo* WatchButton() const { return _watch; }

  private:
    void OnRewarded();
    void ShowIcon(const std::string& name);

    EPropType _type = EPropType::Tip;
    const ShopData* _row = nullptr;
    RewardBtnInfo* _watch = nullptr;
    engine::Node* _icon = nullptr;
    bool _backPushed = false;
};
