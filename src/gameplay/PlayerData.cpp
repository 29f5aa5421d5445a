// Prop counters, their clamping at zero, the change announcements and the "more props" offer.
#include "gameplay/PlayerData.h"

#include <string>

#include "foundation/CommonFunction.h"
#include "foundation/MessageCenter.h"
#include "foundation/Scheduler.h"
#include "foundation/ui/ScreenCalls.h"
#include "gameplay/GameManager.h"

namespace {
// The name a counter is created with follows from its prop type, so each type needs its own
// ToString text.
std::string CountName(EPropType type) {
    return std::string("PropCount_").append(ToString(type));
}
}  // namespace

PropNum::PropNum(EPropType propType) : PropType(propType), Count(CountName(propType)) {}

// Zero or less counts as empty; with showTip the empty case also opens the offer for this prop.
bool PropNum::IsEmpty(bool showTip) {
    if (Count.Value() > 0) return false;
    if (showTip) ScreenCalls::ShowUI("ShopPropAdUI", {PropType});
    return true;
}

// Makes the four counters anew, so a pointer taken from GetProp before a second call no longer
// holds.
void PlayerData::Initialize() {
    TipNum = std::make_unique<PropNum>(EPropType::Tip);
    BoomNum = std::make_unique<PropNum>(EPropType::Boom);
    UndoNum = std::make_unique<PropNum>(EPropType::Undo);
    SwapNum = std::make_unique<PropNum>(EPropType::Swap);
    CommonFunction::GrantPropsHandler = [](EPropType type, int num, const std::string& way,
                                           const std::string& location) {
        // The four-argument ChangeProp is used so that grants are also reported to the game
        // events.
        PlayerData::Instance().ChangeProp(type, num, way, location);
    };
}

PropNum* PlayerData::GetProp(EPropType propType) const {
    switch (propType) {
        case EPropType::Tip:
            return TipNum.get();
        case EPropType::Boom:
            return BoomNum.get();
        case EPropType::Undo:
            return UndoNum.get();
        case EPropType::Swap:
            return SwapNum.get();
    }
    return nullptr;
}

int PlayerData::GetPropNum(EPropType propType) const {
    const PropNum* prop = GetProp(propType);
    return prop ? prop->Count.Value() : 0;
}

void PlayerData::GiveDefaultProp() {
    // TipNum stands for all four counters here, since Initialize creates them together.
    if (!TipNum) Initialize();
    TipNum->SetNum(Const::DefaultTipNum);
    BoomNum->SetNum(Const::DefaultBoomNum);
    UndoNum->SetNum(Const::DefaultUndoNum);
    SwapNum->SetNum(Const::DefaultSwapNum);
}

// A type without a counter gives false here, although GetPropNum gives 0 for it.
bool PlayerData::IsPropEmpty(EPropType propType, bool showTip) {
    PropNum* prop = GetProp(propType);
    return prop ? prop->IsEmpty(showTip) : false;
}

// Spending 3 from a count of 2 gives -1, which is set back to 0 and, as a spend that ends at zero,
// schedules the offer. A gain never schedules it. The message goes out even when no counter was
// found.
void PlayerData::ChangeProp(EPropType propType, int num) {
    if (PropNum* prop = GetProp(propType)) {
        prop->ChangeNum(num);
        if (prop->Count.Value() < 0) prop->SetNum(0);
        if (num < 0 && prop->Count.Value() == 0) OfferMoreLater(propType);
    }
    MessageCenter::SendMessage(MessageID::UI_UPDATE_PROPNUM, propType);
}

void PlayerData::ChangeProp(EPropType propType, int num, std::string_view way, std::string_view location) {
    ChangeProp(propType, num);
    // Only gains are reported, with the total after the change: 2 added to 3 reports 2 and 5.
    if (num > 0)
        GameManager::Instance().Events().OnPropObtained(propType, num, way, location, GetPropNum(propType));
}

void PlayerData::ChangeProp(const ItemList& items, std::string_view way, std::string_view location) {
    if (!items) return;
    for (const ShopDataItem& item : *items) ChangeProp(item.proptype, item.num, way, location);
}

void PlayerData::OfferMoreLater(EPropType propType) {
    // One pending offer per prop: a second spend at zero inside the half second does not stack wheels.
    std::string tag = std::string("OfferMore_").append(ToString(propType));
    Scheduler::Instance().AddTimer(
        Const::TimerConfig::PropEmptyWindowDelay, false, OnScheduler(this, tag, [propType] {
            // Registered before the wheel opens, so that closing it leads to the shop; propType is
            // captured by value because this runs after OfferMoreLater has returned.
            ScreenCalls::WhenClosed("RouletteUI",
                                    [propType] { ScreenCalls::ShowUI("ShopPropAdUI", {propType}); });
            ScreenCalls::ShowUI("RouletteUI");
        }));
}
