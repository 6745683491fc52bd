/*
 * Checks how an event channel hands an event to the handlers subscribed for its type. Handlers run
 * in the order they were added and share one mutable event, and they may be plain callables or
 * member functions bound to an object. Each test builds its own channel, so no subscription
 * carries over to another test.
 */
#include "battle/EventableObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zol {
namespace {

Event eventOf(uint32_t type) {
    Event e;
    e.type = type;
    return e;
}

TEST(EventableObjectTest, WithoutListenersOrForAnUnsubscribedTypeNothingIsCalled) {
    EventableObject channel;
    Event e = eventOf(1);
    channel.dispatchEvent(e);  // nobody at all

    int calls = 0;
    channel.addEventListener(2, [&](Event&) { ++calls; });
    channel.dispatchEvent(e);
    Event other = eventOf(3);
    channel.dispatchEvent(other);
    EXPECT_EQ(calls, 0);
}

TEST(EventableObjectTest, HandlersOfOneTypeCountUpAndRunInSubscriptionOrderWithTheEvent) {
    EventableObject channel;
    std::vector<std::string> order;
    // The returned number counts the handlers of that type alone: type 7 gives 1 and then 2, while
    // type 8 starts at 1 again.
    EXPECT_EQ(
        channel.addEventListener(7, [&](Event& e) { order.push_back("first " + std::to_string(e.type)); }),
        1);
    EXPECT_EQ(
        channel.addEventListener(7, [&](Event& e) { order.push_back("second " + std::to_string(e.type)); }),
        2);
    EXPECT_EQ(channel.addEventListener(8, [&](Event&) { order.push_back("other type"); }), 1);

    Event e = eventOf(7);
    channel.dispatchEvent(e);
    EXPECT_EQ(order, (std::vector<std::string>{"first 7", "second 7"}));
}

TEST(EventableObjectTest, HandlersCanChangeTheEventForTheOnesAfterThem) {
    EventableObject channel;
    channel.addEventListener(1, [](Event& e) { e.payload[0] = 42; });
    uint8_t seen = 0;
    channel.addEventListener(1, [&](Event& e) { seen = e.payload[0]; });
    Event e = eventOf(1);
    // The payload starts at zero, so the 42 seen after the dispatch can only come from the first
    // handler.
    EXPECT_EQ(e.payload[0], 0);
    channel.dispatchEvent(e);
    EXPECT_EQ(seen, 42);
}

struct Listener {
    std::vector<uint32_t> heard;
    void onEvent(Event& e) { heard.push_back(e.type); }
};

TEST(EventableObjectTest, MemberFunctionsSubscribeThroughTheirObject) {
    EventableObject channel;
    Listener listener;
    EXPECT_EQ(channel.addEventListener(4, &listener, &Listener::onEvent), 1);
    Event e = eventOf(4);
    channel.dispatchEvent(e);
    channel.dispatchEvent(e);
    EXPECT_EQ(listener.heard, (std::vector<uint32_t>{4, 4}));
}

TEST(EventableObjectTest, AHandlerSubscribedDuringDispatchHearsOnlyLaterEvents) {
    EventableObject channel;
    int late = 0;
    int early = 0;
    // Every run adds 16 more handlers. The first dispatch leaves them uncalled, so late stays 0;
    // the second calls those 16 and adds another 16 that have to wait, so late is 16 and not 32.
    channel.addEventListener(5, [&](Event&) {
        ++early;
        // Enough subscriptions to make the list move while its first handler runs.
        for (int i = 0; i < 16; ++i) channel.addEventListener(5, [&](Event&) { ++late; });
    });
    Event e = eventOf(5);
    channel.dispatchEvent(e);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
    channel.dispatchEvent(e);
    EXPECT_EQ(early, 2);
    EXPECT_EQ(late, 16);
}

}  // namespace
}  // namespace zol
