/*
 * Tests how progress and flow events travel from UIObserver through the engine's dispatcher to an
 * EventListenerUI callback. An event carries an event type that tells which of its two further
 * fields counts, the data type or the flow type. Hero member names are mapped to data types by a
 * separate lookup, tested on its own.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/EventUI.h"
#include "app/UIObserver.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/RefPtr.h"

namespace {

using zol::EventUI;

// Listeners are autoreleased; the pool is drained here as a frame would.
class EventUITest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::instance().clear(); }
};

// The key has to match in full and in case: "Level" and "levelProgress2" come close to known keys
// and still fall through to cash, as totalExp does.
TEST_F(EventUITest, HeroKeysRaiseTheirOwnDataTypeAndEveryOtherKeyIsCash) {
    const std::pair<const char*, EventUI::DataType> cases[] = {
        {"levelProgress", EventUI::DATA_LEVEL_PROGRESS}, {"weaponId", EventUI::DATA_WEAPON_ID},
        {"maxCombo", EventUI::DATA_MAX_COMBO},           {"level", EventUI::DATA_HERO_LEVEL},
        {"levelPass", EventUI::DATA_LEVEL_PASS},         {"money", EventUI::DATA_CASH},
        {"totalExp", EventUI::DATA_CASH},                {"Level", EventUI::DATA_CASH},
        {"levelProgress2", EventUI::DATA_CASH},
    };
    for (const auto& [key, type] : cases) EXPECT_EQ(EventUI::dataTypeForKey(key), type) << key;
}

TEST_F(EventUITest, ListenerHearsBusEventsSynchronouslyAndIgnoresForeignEventsOfTheSameName) {
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    std::vector<std::pair<int, int>> heard;  // (event type, flow or data type)
    // The callback writes to a local vector by reference, so the listener is removed before this
    // test returns.
    engine::RefPtr<zol::EventListenerUI> listener(zol::EventListenerUI::create([&](EventUI* event) {
        heard.emplace_back(event->eventType, event->eventType == EventUI::EVENT_FLOW ? int(event->flowType)
                                                                                      : int(event->dataType));
    }));
    ASSERT_TRUE(listener);
    EXPECT_TRUE(listener->checkAvailable());
    dispatcher->addEventListenerWithFixedPriority(listener.get(), 1);

    // The arguments are event type, data type and flow type; the one that does not apply is -1.
    zol::UIObserver::instance().dispatchEventUI(EventUI::EVENT_FLOW, -1, EventUI::FLOW_DIALOG_CLOSED);
    ASSERT_EQ(heard.size(), 1u);  // delivered before the call returned
    zol::UIObserver::instance().dispatchEventUI(EventUI::EVENT_DATA, EventUI::DATA_GUIDE, -1);
    // It reaches the same listener by name, but it is a plain custom event without the fields the
    // callback reads, so the callback must not run.
    dispatcher->dispatchCustomEvent(EventUI::EVENT_NAME);  // not an EventUI: must not be read as one
    dispatcher->removeEventListener(listener.get());

    const std::vector<std::pair<int, int>> expected = {{EventUI::EVENT_FLOW, EventUI::FLOW_DIALOG_CLOSED},
                                                       {EventUI::EVENT_DATA, EventUI::DATA_GUIDE}};
    EXPECT_EQ(heard, expected);
}

TEST_F(EventUITest, ListenerWithoutCallbackIsNotAvailableAndCloneKeepsTheCallback) {
    // Creating one without a callback gives a listener object, not null; checkAvailable is what
    // reports that it cannot be used.
    engine::RefPtr<zol::EventListenerUI> empty(zol::EventListenerUI::create(nullptr));
    ASSERT_TRUE(empty);
    EXPECT_FALSE(empty->checkAvailable());

    int calls = 0;
    engine::RefPtr<zol::EventListenerUI> listener(zol::EventListenerUI::create([&](EventUI*) { ++calls; }));
    engine::RefPtr<zol::EventListenerUI> copy(listener->clone());
    ASSERT_TRUE(copy);
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // The copy alone is registered, so a count of 1 can only come from the callback it took over
    // from the original.
    dispatcher->addEventListenerWithFixedPriority(copy.get(), 1);
    zol::UIObserver::instance().dispatchEventUI(EventUI::EVENT_FLOW, -1, EventUI::FLOW_BATTLE_START);
    dispatcher->removeEventListener(copy.get());
    EXPECT_EQ(calls, 1);
}

}  // namespace
