// The player's prop inventory: hints, bombs, undos and swaps, each a memory-protected persisted counter.
// Every change is announced with "UI_UPDATE_PROPNUM" so the game screen can redraw its counters; using the
// last one of a prop offers more (the reward wheel, then the advert offer for that prop).
#pragma once

#include <memory>
#include <string_view>

#include "foundation/Const.h"
#include "foundation/GameTypes.h"
#include "foundation/RecordItem.h"
#include "foundation/Singleton.h"
#include "foundation/config/ConfigRecords.h"

class PropNum {
  public:
    explicit PropNum(EPropType propType);

    EPropType PropType;
    RecordCheatInt Count;  // "key_PropCount_<type name>", 0 until written

    // False while any is owned; otherwise opens the advert offer for this prop (when showTip) and is true.
    bool IsEmpty(bool showTip);
    void ChangeNum(int num) { Count.SetValue(Count.Value() + num); }
    void SetNum(int num) { Count.SetValue(num); }
};

class PlayerData : public Singleton<PlayerData> {
    friend class Singleton<PlayerData>;

  public:
    std::unique_ptr<PropNum> TipNum;
    std::unique_ptr<PropNum> BoomNum;
    std::unique_ptr<PropNum> UndoNum;
    std::unique_ptr<PropNum> SwapNum;

    void Initialize() override;
    void GiveDefaultProp();
    // True when none of the prop is owned (and the advert offer opens); false for a value outside the four.
    bool IsPropEmpty(EPropType propType, bool showTip);
    void ChangeProp(EPropType propType, int num);
    // As above; a grant (num > 0) is reported to analytics with where it came from.
    void ChangeProp(EPropType propType, int num, std::string_view way, std::string_view location);
    // Each reward item in list order; a missing list does nothing.
    void ChangeProp(const ItemList& items, std::string_view way, std::string_view location);

    // The count held (0 for a value outside the four props or before Initialize).
    int GetPropNum(EPropType propType) const;
    PropNum* GetProp(EPropType propType) const;

  private:
    PlayerData() = default;
    void OfferMoreLater(EPropType propType);
};
