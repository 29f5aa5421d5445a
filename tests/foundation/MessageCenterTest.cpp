// Event bus: registration identity, exact-type dispatch, re-entrant changes during a send, deferred
// broadcasts.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "foundation/MDebug.h"
#include "foundation/MessageCenter.h"

namespace {

// The test's game context starts and ends with an empty message center.
class MessageCenterTest : public ::testing::Test {};

// Writes each call it receives to a shared log as its name, the method's kind and the value, so
// one list shows who was reached, with what and in which order. The log belongs to the test and
// must outlive the sends.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnInt(int v) { log->push_back(name + ":int:" + std::to_string(v)); }
    void OnBool(bool v) { log->push_back(name + ":bool:" + (v ? "1" : "0")); }
    void OnNone() { log->push_back(name + ":none"); }
    void OnFive(int a, float b, bool c, std::string d, long e) {
        // The float is cut to an int before printing, so 2.0f appears as "2" and not with six
        // decimals.
        log->push_back(name + ":five:" + std::to_string(a) + "," + std::to_string(static_cast<int>(b)) + "," +
                       (c ? "1" : "0") + "," + d + "," + std::to_string(e));
    }
};

constexpr std::string_view kMsg = "TEST_MESSAGE";

TEST_F(MessageCenterTest, SameListenerTwiceIsHeldOnce) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    MessageCenter::AddListener(kMsg, Callback<int>(&a, &Listener::OnInt));
    // This is a newly built callback, but it has the same target and method as the first, so it
    // counts as the same listener and is not added.
    MessageCenter::AddListener(kMsg, Callback<int>(&a, &Listener::OnInt));
    EXPECT_EQ(MessageCenter::ListenerCount(kMsg), 1u);
    MessageCenter::SendMessage(kMsg, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"a:int:7"}));
}

// A listener is known by its target together with either a method or, for lambdas, a tag. Changing
// any of these makes a different listener; the body of a lambda plays no part, since two lambdas
// cannot be compared.
TEST_F(MessageCenterTest, IdentityDistinguishesTargetsMethodsAndTags) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    MessageCenter::AddListener(kMsg, Callback<int>(&a, &Listener::OnInt));
    MessageCenter::AddListener(kMsg, Callback<int>(&b, &Listener::OnInt));
    MessageCenter::AddListener(
        kMsg, Callback<int>(&a, "tag1", [&](int v) { log.push_back("l1:" + std::to_string(v)); }));
    // Target and tag match the entry above, so this one is ignored and its "dup" never appears.
    // That leaves four listeners: two for OnInt and one for each tag.
    MessageCenter::AddListener(kMsg, Callback<int>(&a, "tag1", [&](int) { log.push_back("dup"); }));
    MessageCenter::AddListener(
        kMsg, Callback<int>(&a, "tag2", [&](int v) { log.push_back("l2:" + std::to_string(v)); }));
    EXPECT_EQ(MessageCenter::ListenerCount(kMsg), 4u);

    MessageCenter::RemoveListener(kMsg, Callback<int>(&b, &Listener::OnInt));
    // An empty lambda is enough to remove the entry, as only the target and tag are compared.
    MessageCenter::RemoveListener(kMsg, Callback<int>(&a, "tag1", [](int) {}));
    MessageCenter::SendMessage(kMsg, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:int:1", "l2:1"}));
}

TEST_F(MessageCenterTest, RemovingUnknownChangesNothing) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    MessageCenter::RemoveListener("NO_SUCH_NAME", Callback<int>(&a, &Listener::OnInt));
    EXPECT_EQ(MessageCenter::ListenerCount("NO_SUCH_NAME"), 0u);
    MessageCenter::AddListener(kMsg, Callback<int>(&a, &Listener::OnInt));
    // OnBool was never added under this name, so there is nothing for this call to take out,
    // although the target is the same.
    MessageCenter::RemoveListener(kMsg, Callback<bool>(&a, &Listener::OnBool));
    MessageCenter::RemoveListener(kMsg, Callback<int>(&a, &Listener::OnInt));
    EXPECT_EQ(MessageCenter::ListenerCount(kMsg), 0u);
    // The name's entry stays after its list is emptied: adding again works normally.
    MessageCenter::AddListener(kMsg, Callback<int>(&a, &Listener::OnInt));
    MessageCenter::SendMessage(kMsg, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"a:int:3"}));
}

TEST_F(MessageCenterTest, SendReachesOnlyExactTypesAndLogsMismatches) {
    std::vector<std::string> log;
    Listener a{&log, "a"}, b{&log, "b"};
    MessageCenter::AddListener(kMsg, Callback<int>(&a, &Listener::OnInt));
    MessageCenter::AddListener(kMsg, Callback<bool>(&b, &Listener::OnBool));
    LogCapture capture;
    // C++ would convert an int to a bool, but dispatch does not convert: only the int listener
    // runs. The bool listener is passed over with one logged error, and the send itself goes on.
    MessageCenter::SendMessage(kMsg, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"a:int:5"}));
    // Stops the test if nothing was logged, because the next statement reads the first line.
    ASSERT_EQ(capture.CountErrors(), 1);
    const std::string line = capture.Lines()[0].text;
    EXPECT_NE(line.find("事件发送参数与接收方法不匹配=>MsgName:TEST_MESSAGE,TargetName:"), std::string::npos)
        << line;
    EXPECT_NE(line.find("Listener"), std::string::npos) << line;

    // Other arities and types: a long is not an int, no argument is not an int.
    log.clear();
    capture.Clear();
    // Neither listener takes a long, nor an empty argument list, so each of the two sends logs two
    // mismatches, four in all.
    MessageCenter::SendMessage(kMsg, 5L);
    MessageCenter::SendMessage(kMsg);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(capture.CountErrors(), 4);
}

TEST_F(MessageCenterTest, AllArities) {
    std::vector<std::string> log;
    Listener a{&log, "a"};
    MessageCenter::AddListener("M0", Callback<>(&a, &Listener::OnNone));
    MessageCenter::AddListener("M5", Callback<int, float, bool, std::string, long>(&a, &Listener::OnFive));
    MessageCenter::SendMessage("M0");
    // The arguments are spelled in the exact types of OnFive, as no conversion takes place: 2.0f
    // for the float, 9L for the long and a built std::string for the text.
    MessageCenter::SendMessage("M5", 1, 2.0f, true, std::string("x"), 9L);
    EXPECT_EQ(log, (std::vector<std::string>{"a:none", "a:five:1,2,1,x,9"}));
}

TEST_F(MessageCenterTest, ListenerAddedDuringSendIsReachedInThatSend) {
    std::vector<std::string> log;
    bool added = false;
    // The address of the log serves only as the target part of the identity here; the lambda
    // reaches the log through its capture.
    MessageCenter::AddListener(kMsg, Callback<int>(&log, "first", [&](int v) {
                                   log.push_back("first");
                                   // The flag keeps the listener from trying to add the late one
                                   // again on another send.
                                   if (!added) {
                                       added = true;
                                       MessageCenter::AddListener(kMsg, Callback<int>(&log, "late", [&](int) {
                                                                      log.push_back("late");
                                                                  }));
                                   }
                                   (void)v;
                               }));
    MessageCenter::SendMessage(kMsg, 1);
    // The late entry is appended while the walk is still at the first one, so the walk has to
    // check the list's current length rather than one taken at the start.
    EXPECT_EQ(log, (std::vector<std::string>{"first", "late"}));
}

TEST_F(MessageCenterTest, RemovalDuringSendShiftsLaterEntriesDown) {
    // [self-remover, b, c]: removing the current entry moves b into its position, so the walk (which goes on
    // at the next position) skips b and reaches c.
    std::vector<std::string> log;
    Callback<int> self(&log, "self", [&](int) {
        log.push_back("self");
        // The listener removes itself through a second callback with the same target and tag, so
        // it needs no reference to its own object.
        MessageCenter::RemoveListener(kMsg, Callback<int>(&log, "self", [](int) {}));
    });
    MessageCenter::AddListener(kMsg, self);
    MessageCenter::AddListener(kMsg, Callback<int>(&log, "b", [&](int) { log.push_back("b"); }));
    MessageCenter::AddListener(kMsg, Callback<int>(&log, "c", [&](int) { log.push_back("c"); }));
    MessageCenter::SendMessage(kMsg, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"self", "c"}));
    log.clear();
    // Nothing is removed during this send, so b, which was only passed over and not lost, is
    // reached again.
    MessageCenter::SendMessage(kMsg, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c"}));
}

TEST_F(MessageCenterTest, NestedSendFromListener) {
    std::vector<std::string> log;
    MessageCenter::AddListener("OUTER", Callback<int>(&log, "outer", [&](int v) {
                                   log.push_back("outer");
                                   // This send runs inside the outer one on the same thread, so it
                                   // must not wait for the outer one to finish. The inner listener
                                   // runs before the outer send returns.
                                   MessageCenter::SendMessage("INNER", v + 1);
                               }));
    MessageCenter::AddListener(
        "INNER", Callback<int>(&log, "inner", [&](int v) { log.push_back("inner:" + std::to_string(v)); }));
    MessageCenter::SendMessage("OUTER", 1);
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner:2"}));
}

TEST_F(MessageCenterTest, ThrowingListenerStopsTheSendAndReleasesTheLock) {
    std::vector<std::string> log;
    MessageCenter::AddListener(kMsg,
                               Callback<int>(&log, "boom", [](int) { throw std::runtime_error("boom"); }));
    MessageCenter::AddListener(kMsg, Callback<int>(&log, "after", [&](int) { log.push_back("after"); }));
    // The exception leaves SendMessage and reaches the caller, and listeners further down the list
    // are not called. Deferred actions behave differently: their exceptions are caught and logged.
    EXPECT_THROW(MessageCenter::SendMessage(kMsg, 1), std::runtime_error);
    EXPECT_TRUE(log.empty());
    // Another thread can use the bus afterwards: the lock was released.
    std::thread t([] { MessageCenter::SendMessage("OTHER", 1); });
    // If the lock were still held, the test would hang here instead of reporting a failure.
    t.join();
}

TEST_F(MessageCenterTest, DeferredBroadcast) {
    std::vector<std::string> log;
    MessageCenter::Brocast(kMsg, 1);  // no listeners: nothing is queued
    MessageCenter::AddListener(kMsg,
                               Callback<int>(&log, "l", [&](int v) { log.push_back(std::to_string(v)); }));
    // The listener came after the first broadcast, which had already been dropped, so the drain
    // has nothing to deliver.
    MessageCenter::ExecuteCallBack();
    EXPECT_TRUE(log.empty());

    // Only the value is fixed at this point; delivery waits for ExecuteCallBack, so the log is
    // still empty on the next line.
    MessageCenter::Brocast(kMsg, 2);
    EXPECT_TRUE(log.empty());
    // The queued action sees the list as it is when it runs.
    MessageCenter::AddListener(
        kMsg, Callback<int>(&log, "l2", [&](int v) { log.push_back("l2:" + std::to_string(v)); }));
    MessageCenter::ExecuteCallBack();
    // Both listeners get the queued 2, the second one too, although it was added after the
    // broadcast.
    EXPECT_EQ(log, (std::vector<std::string>{"2", "l2:2"}));
    log.clear();
    MessageCenter::ExecuteCallBack();  // empty queue returns at once
    EXPECT_TRUE(log.empty());
}

TEST_F(MessageCenterTest, DeferredActionThatThrowsIsLoggedAndTheDrainGoesOn) {
    std::vector<std::string> log;
    // The second argument labels the action, and the label appears in the log line when the action
    // fails.
    MessageCenter::AddCallBack([] { throw std::runtime_error("bad"); }, "FIRST");
    MessageCenter::AddCallBack([&] { log.push_back("second"); }, "SECOND");
    LogCapture capture;
    // Each action is guarded by itself, so the failure of the first is logged with its exception
    // text and the second still runs.
    MessageCenter::ExecuteCallBack();
    EXPECT_EQ(log, (std::vector<std::string>{"second"}));
    EXPECT_EQ(capture.Count("Msg:FIRST,Error:bad"), 1);
}

// Code may name a message by constant or by plain text, and both reach the same listeners only
// while the value equals the name.
TEST(MessageIDTest, ValuesEqualTheirNames) {
    EXPECT_EQ(MessageID::MAP_SCORE_CHANGE, "MAP_SCORE_CHANGE");
    EXPECT_EQ(MessageID::UI_REWARD_SET_REWARD, "UI_REWARD_SET_REWARD");
    EXPECT_EQ(MessageID::GET_USER_INFO, "GET_USER_INFO");
}

}  // namespace
