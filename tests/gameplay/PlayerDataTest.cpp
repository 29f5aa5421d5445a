// Prop inventory: counts clamp at zero, every change is announced, the last one used offers more, the
// advert offer on an empty prop, reward lists, and counts that survive a restart.
#include "gameplay/PlayerData.h"

#include "engine/platform/PrefsStore.h"
#include "engine/scene/Node.h"
#include "foundation/CommonFunction.h"
#include "foundation/Const.h"
#include "gameplay/GuideManager.h"

#include "FlowTestSupport.h"

namespace {

// One row of the table below: the Tip count is set to start, delta goes in through a single
// ChangeProp call, and expected is the count after it. offersMore holds only for a negative delta
// that ends at zero, so the row with no change at zero expects neither screen.
struct ChangeCase {
    const char* name;
    int start;
    int delta;
    int expected;
    bool offersMore;  // the wheel, then the advert offer
};

class PlayerDataTest : public FlowTest {};

TEST_F(PlayerDataTest, DefaultGrantSetsTheFourCounts) {
    // Raising the count by 7 first tells setting from adding: the grant must bring Tip back to 3
    // whatever it held.
    props().ChangeProp(EPropType::Tip, 7);
    props().GiveDefaultProp();
    EXPECT_EQ(props().GetPropNum(EPropType::Tip), 3);
    EXPECT_EQ(props().GetPropNum(EPropType::Boom), 1);
    EXPECT_EQ(props().GetPropNum(EPropType::Undo), 3);
    EXPECT_EQ(props().GetPropNum(EPropType::Swap), 2);
}

TEST_F(PlayerDataTest, ChangeClampsAnnouncesAndOffersMoreWhenTheLastIsUsed) {
    const ChangeCase cases[] = {
        {"grant", 1, 2, 3, false},
        {"spend one of two", 2, -1, 1, false},
        {"spend the last", 1, -1, 0, true},
        {"spend with none left", 0, -1, 0, true},
        {"overspend clamps", 2, -5, 0, true},
        {"zero change at zero", 0, 0, 0, false},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows run in one fixture, so a wheel still waiting on the scheduler and the screens
        // recorded by the row before must go first, or they would be counted here.
        Scheduler::Instance().Clear();
        shown.clear();
        props().TipNum->SetNum(c.start);
        // Created after the start count is set, so that it hears the one ChangeProp call and
        // nothing earlier.
        MessageCounter<EPropType> updates(MessageID::UI_UPDATE_PROPNUM);
        props().ChangeProp(EPropType::Tip, c.delta);
        EXPECT_EQ(props().GetPropNum(EPropType::Tip), c.expected);
        // Exactly one message is expected even when the count stays put, as in 0 - 1 clamped to 0
        // or 0 + 0.
        EXPECT_EQ(updates.count, 1);
        EXPECT_EQ(std::get<0>(updates.last), EPropType::Tip);

        // The two waits bracket the delay: at 0.4 s there is no wheel yet, at 0.6 s in total it
        // must have been shown.
        Seconds(0.4f);
        EXPECT_EQ(ShownCount("RouletteUI"), 0) << "the wheel waits half a second";
        Seconds(0.2f);
        EXPECT_EQ(ShownCount("RouletteUI"), c.offersMore ? 1 : 0);
        EXPECT_EQ(ShownCount("ShopPropAdUI"), 0) << "the offer waits for the wheel to close";
        // Closing the wheel is what releases the advert offer. Rows that offer nothing make the
        // same call and must still end with no offer.
        FinishClosing("RouletteUI");
        ASSERT_EQ(ShownCount("ShopPropAdUI"), c.offersMore ? 1 : 0);
        if (c.offersMore) {
            EXPECT_EQ(std::any_cast<EPropType>(LastShown("ShopPropAdUI")->args.at(0)), EPropType::Tip);
        }
    }
}

TEST_F(PlayerDataTest, UnknownPropChangesNothingButIsAnnounced) {
    props().GiveDefaultProp();
    MessageCounter<EPropType> updates(MessageID::UI_UPDATE_PROPNUM);
    props().ChangeProp(static_cast<EPropType>(0), 5);
    // Here the change is negative, so an unknown prop is also tried on the path that for a real
    // one could end in an offer.
    props().ChangeProp(static_cast<EPropType>(9), -1, "get", "ingame_levelwin");
    EXPECT_EQ(updates.count, 2);
    // The sum 3 + 1 + 3 + 2 = 9 is the default grant, so neither call leaked into one of the four
    // real counts.
    EXPECT_EQ(props().GetPropNum(EPropType::Tip) + props().GetPropNum(EPropType::Boom) +
                  props().GetPropNum(EPropType::Undo) + props().GetPropNum(EPropType::Swap),
              9);
    // An unknown prop has no count, yet it is not reported as empty; otherwise the advert would
    // open for something that cannot be granted.
    EXPECT_FALSE(props().IsPropEmpty(static_cast<EPropType>(0), true));
    EXPECT_EQ(ShownCount("ShopPropAdUI"), 0);
}

TEST_F(PlayerDataTest, RewardListAppliesEachItemInOrder) {
    std::vector<EPropType> order;
    MessageCenter::AddListener(MessageID::UI_UPDATE_PROPNUM,
                               Callback<EPropType>(this, "order", [&](EPropType t) { order.push_back(t); }));
    props().ChangeProp(ItemList(std::vector<ShopDataItem>{{EPropType::Boom, 2}, {EPropType::Swap, 1}}), "get",
                       "dailyreward");
    props().ChangeProp(ItemList(), "get", "dailyreward");  // a missing list does nothing
    // Two entries and no more: the listener is still attached during the second call, so an empty
    // list must send no message either.
    EXPECT_EQ(order, (std::vector<EPropType>{EPropType::Boom, EPropType::Swap}));
    EXPECT_EQ(props().GetPropNum(EPropType::Boom), 2);
    EXPECT_EQ(props().GetPropNum(EPropType::Swap), 1);
}

TEST_F(PlayerDataTest, PropsGrantedWithNoFlightToShowReachTheCount) {
    // A reward screen hands its props to the flight; with no flight screen installed (or nothing to fly
    // from) they must still be added, not dropped.
    CommonFunction::FlyPropsHandler = nullptr;
    engine::Node from("RewardBox");
    // Only the difference is checked: 2 from the call with a node and 1 from the call without one
    // make 3.
    const int before = props().GetPropNum(EPropType::Undo);
    CommonFunction::FlyProps(&from, EPropType::Undo, 2, "get", "ingame_levelwin");
    CommonFunction::FlyProps(nullptr, EPropType::Undo, 1, "get", "ingame_levelwin");
    EXPECT_EQ(props().GetPropNum(EPropType::Undo), before + 3);
}

TEST_F(PlayerDataTest, EmptyPropOpensItsAdvertOffer) {
    props().TipNum->SetNum(1);
    EXPECT_FALSE(props().IsPropEmpty(EPropType::Tip, true));
    EXPECT_EQ(ShownCount("ShopPropAdUI"), 0);
    // The count is set directly because spending the last tip through ChangeProp would schedule a
    // wheel and an offer of its own.
    props().TipNum->SetNum(0);
    EXPECT_TRUE(props().IsPropEmpty(EPropType::Tip, true));
    ASSERT_EQ(ShownCount("ShopPropAdUI"), 1);
    EXPECT_EQ(std::any_cast<EPropType>(LastShown("ShopPropAdUI")->args.at(0)), EPropType::Tip);
}

TEST_F(PlayerDataTest, CountsSurviveARestart) {
    props().GiveDefaultProp();
    props().ChangeProp(EPropType::Swap, 5);
    Restart();
    // 2 from the grant plus 5 added; Undo below keeps its granted 3.
    EXPECT_EQ(props().GetPropNum(EPropType::Swap), 7);
    EXPECT_EQ(props().GetPropNum(EPropType::Undo), 3);
    EXPECT_TRUE(engine::PrefsStore::Current().HasKey("key_PropCount_Swap"));
}

}  // namespace

namespace {

// The first launch grants the starting props once; a later launch (the key is stored) leaves spent props
// alone.
TEST_F(PlayerDataTest, FirstLaunchGrantsTheStartingPropsOnce) {
    // Initialize has to run on a newly made instance, as it does at a launch.
    GuideManager::DestroyInstance();
    // A first-login screen opens: the first launch is held on it.
    GuideManager::ShowFirstLogin = [] { return true; };
    GuideManager::Instance().Initialize();
    EXPECT_TRUE(GuideManager::Instance().IsFirstGuide);
    EXPECT_EQ(props().GetPropNum(EPropType::Tip), Const::DefaultTipNum);
    EXPECT_EQ(props().GetPropNum(EPropType::Swap), Const::DefaultSwapNum);
    EXPECT_EQ(engine::PrefsStore::Current().GetInt(GuideManager::KEY_GUIDE), 1);

    // One tip is spent so that a second grant would show, by lifting the count back to the
    // default.
    props().ChangeProp(EPropType::Tip, -1);
    // With the instance gone, the stored key is all that can tell the next one that the first
    // launch is over.
    GuideManager::DestroyInstance();
    GuideManager::Instance().Initialize();
    EXPECT_FALSE(GuideManager::Instance().IsFirstGuide);
    EXPECT_EQ(props().GetPropNum(EPropType::Tip), Const::DefaultTipNum - 1);
    GuideManager::DestroyInstance();
}

}  // namespace
