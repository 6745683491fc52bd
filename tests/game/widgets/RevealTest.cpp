// Dialogue text reveal: the width estimate, line cutting, the pace of the reveal and finishing at once.
#include <string>

#include "WidgetFixture.h"
#include "engine/DrawNode.h"
#include "ui/widgets/LabelClippingNode.h"
#include "ui/widgets/ScrollDailog.h"

namespace {

using zol::LabelClippingNode;
using zol::ScrollDailog;

// At size 20 the tests expect 22 points per character, and at size 30 the mask test counts 32.
const engine::TTFConfig FONT("HKHLJ.ttf", 20.f);
const std::string CHAR3 = "\xe4\xb8\x80";  // one three-byte character

// The result is 3 * n bytes long, and bytes are what both the width estimate and the line cutting
// count. Zero gives an empty string.
std::string characters(int n) {
    std::string text;
    for (int i = 0; i < n; ++i) text += CHAR3;
    return text;
}

using RevealTest = WidgetTest;

TEST_F(RevealTest, ALineEstimatesItsWidthAsOneFullCharacterPerThreeBytes) {
    auto* line = LabelClippingNode::createWithTTF(FONT, 100.f);
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getReadState(), LabelClippingNode::READ_READY);
    struct Case {
        std::string text;
        float width;
    };
    // Width goes by bytes in groups of three at 22 points each: 30 bytes make 10 groups, so 220. A
    // started group counts in full, which is why the 4 bytes of "abcd" and of one character plus
    // "a" both give 2 x 22 = 44.
    const Case cases[] = {{characters(10), 220.f}, {"abcd", 44.f}, {"", 0.f}, {characters(1) + "a", 44.f}};
    for (const Case& c : cases) {
        line->setContent(c.text);
        EXPECT_FLOAT_EQ(line->getTextWidth(), c.width) << c.text;
        // The duration is the width divided by the speed given at creation, so 220 points at 100
        // points per second take 2.2 s and an empty text takes none.
        EXPECT_FLOAT_EQ(line->getDuration(), c.width / 100.f);
        EXPECT_EQ(line->getReadState(), LabelClippingNode::READ_READY);
    }
    // The duration divides by the speed, so a speed of zero is refused at creation.
    EXPECT_EQ(LabelClippingNode::createWithTTF(FONT, 0.f), nullptr);
}

TEST_F(RevealTest, ALineIsUncoveredAtItsSpeedAndCanBeFinishedOrHiddenAgain) {
    auto* line = LabelClippingNode::createWithTTF(FONT, 110.f);
    ASSERT_NE(line, nullptr);
    scene->addChild(line);
    line->setContent(characters(10));  // 220 wide: 2 s
    line->startReading();
    EXPECT_EQ(line->getReadState(), LabelClippingNode::READ_READING);
    advance(1.f);
    // One second at 110 points per second. A frame of 0.05 s moves the mask 5.5 points, so the
    // tolerance of 3 is less than one frame.
    EXPECT_NEAR(line->getMask()->getPositionX(), 110.f, 3.f);
    // This brings the total to 2.05 s, one frame past the 2 s duration, so the move has ended and
    // the state has changed.
    advance(1.05f);
    EXPECT_EQ(line->getReadState(), LabelClippingNode::READ_DONE);
    EXPECT_FLOAT_EQ(line->getMask()->getPositionX(), 220.f);
    // A reset covers the text again but leaves the line in the cleared state, which is distinct
    // from the ready state that setContent gives.
    line->resetReading();
    EXPECT_EQ(line->getReadState(), LabelClippingNode::READ_CLEARED);
    EXPECT_FLOAT_EQ(line->getMask()->getPositionX(), 0.f);
    line->setContent(characters(10));
    line->startReading();
    advance(0.5f);
    // Only 0.5 s of 2 s has run, so the mask stands near 55 and has to jump to the full width.
    line->endReading();
    EXPECT_EQ(line->getReadState(), LabelClippingNode::READ_DONE);
    EXPECT_FLOAT_EQ(line->getMask()->getPositionX(), 220.f);
    advance(2.f);  // the stopped move does not come back
    EXPECT_FLOAT_EQ(line->getMask()->getPositionX(), 220.f);
}

TEST_F(RevealTest, TheMaskHidesTheTextItCoversInTheDrawnPicture) {
    auto* line = LabelClippingNode::createWithTTF(engine::TTFConfig("HKHLJ.ttf", 30.f), 600.f);
    ASSERT_NE(line, nullptr);
    line->setPosition(engine::Vec2(100, 240));
    scene->addChild(line);
    line->setContent("MMMMMMMMMMMM");  // 12 bytes: 4 x 32 = 128 points estimated, more drawn
    // Counts the columns from `from` up to but not including `to` that have at least one pixel
    // with red above 100 in a band of 15 points either side of the line's height. The inner break
    // makes a column count once however many of its pixels are lit.
    auto litColumns = [&](int from, int to) {
        const auto picture = renderScene();
        int lit = 0;
        for (int x = from; x < to; ++x) {
            for (int y = 225; y <= 255; ++y) {
                if (pixelAt(picture, x, y)[0] > 100) {
                    ++lit;
                    break;
                }
            }
        }
        return lit;
    };
    EXPECT_EQ(litColumns(100, 400), 0);  // ready: all covered
    line->endReading();
    // The uncovered part ends at 100 + 128 = 228. The check after this one starts at 232, so the
    // few columns around the mask's edge are left out of both.
    EXPECT_GT(litColumns(100, 228), 40);  // uncovered up to the estimate
    EXPECT_EQ(litColumns(232, 400), 0);   // the wider drawn text stays under the mask
}

TEST_F(RevealTest, TextIsCutIntoLinesOfTheGivenBytesAtMostFive) {
    auto* box = ScrollDailog::createWithParam(FONT, 30.f);
    ASSERT_NE(box, nullptr);
    struct Case {
        std::string text;
        int lines;
        std::string last;
    };
    // The cut is at 30 bytes, or 10 characters. 45 characters are 135 bytes: four full lines take
    // 120 and the last one holds the remaining 15 bytes, 5 characters.
    const Case cases[] = {
        {characters(50), 5, characters(10)},  // exactly five lines: no remainder line
        {characters(45), 5, characters(5)},   // four and a half
        {"", 1, ""},                          // one empty line
        {characters(70), 5, characters(10)},  // beyond five lines: dropped
        {characters(20), 2, characters(10)},
        {characters(3), 1, characters(3)},
    };
    for (const Case& c : cases) {
        box->setContent(c.text, 30);
        EXPECT_EQ(box->getLineCount(), c.lines) << c.text.size();
        EXPECT_EQ(box->getLine(c.lines - 1)->getLabel()->getString(), c.last);
        for (int i = c.lines; i < ScrollDailog::LINE_COUNT; ++i)
            EXPECT_EQ(box->getLine(i)->getLabel()->getString(), "");
    }
    // Lines run downwards from the first at 30 points each, so index 3 sits at -90.
    EXPECT_FLOAT_EQ(box->getLine(3)->getPositionY(), -90.f);
}

TEST_F(RevealTest, LinesAreUncoveredOneAfterAnotherAtASteadySpeed) {
    auto* box = ScrollDailog::createWithParam(FONT, 30.f);
    ASSERT_NE(box, nullptr);
    scene->addChild(box);
    box->setContent(characters(30), 30);               // three lines of 220 points; speed 800 - 200 = 600
    EXPECT_EQ(box->getLine(0)->getParent(), nullptr);  // lines join as they start
    box->startDailog();
    // About 0.367 s for each line, so the three lines are done after about 1.1 s.
    const float perLine = 220.f / 600.f;
    // -1 marks a line not yet seen done, so that only the first frame in which it is done gets
    // recorded.
    std::vector<float> finished(3, -1.f);
    float t = 0.f;
    // The limit of 5 s ends the loop if the box never stops by itself. The check after the loop
    // then fails instead of the test hanging.
    while (box->isRunning() && t < 5.f) {
        director()->mainLoop(0.01f);
        t += 0.01f;
        for (int i = 0; i < 3; ++i) {
            if (finished[i] < 0 && box->getLine(i)->getReadState() == LabelClippingNode::READ_DONE)
                finished[i] = t;
        }
    }
    EXPECT_FALSE(box->isRunning());
    // The hand-over frames add up from line to line, so the tolerance grows with the index: 0.03,
    // 0.06 and 0.09 s.
    for (int i = 0; i < 3; ++i) {
        // Each line takes its own duration, plus a frame or two of hand-over.
        EXPECT_NEAR(finished[i], perLine * (i + 1), 0.03f * (i + 1)) << i;
        EXPECT_EQ(box->getLine(i)->getParent(), box);
    }
    // A line without text is not started, so it never joins the box in a normal run.
    EXPECT_EQ(box->getLine(3)->getParent(), nullptr);
}

TEST_F(RevealTest, EndingTheBoxShowsEveryLineAtOnceAndALaterStartPassesOverThem) {
    auto* box = ScrollDailog::createWithParam(FONT, 30.f);
    ASSERT_NE(box, nullptr);
    scene->addChild(box);
    box->setContent(characters(30), 30);
    box->startDailog();
    advance(0.5f, 0.01f);  // into line 2
    ASSERT_EQ(box->getLine(1)->getReadState(), LabelClippingNode::READ_READING);
    box->endDailog();
    EXPECT_FALSE(box->isRunning());
    // Ending finishes all the lines, including the two without text, and adds those that had not
    // started yet as children.
    for (int i = 0; i < ScrollDailog::LINE_COUNT; ++i) {
        EXPECT_EQ(box->getLine(i)->getReadState(), LabelClippingNode::READ_DONE);
        EXPECT_EQ(box->getLine(i)->getParent(), box);
        EXPECT_FLOAT_EQ(box->getLine(i)->getMask()->getPositionX(), box->getLine(i)->getTextWidth());
    }
    EXPECT_EQ(box->getLine(4)->getLabel()->getString(), "");
    box->startDailog();  // index at line 2: lines 2 and 3 done, one per frame, then off
    // Read before the first frame, because the frames that follow move the index on.
    const int from = box->getLineIndex();
    int frames = 0;
    while (box->isRunning() && frames < 10) {
        director()->mainLoop(0.01f);
        ++frames;
    }
    // With the index at 1 this is 3 frames: one for each of the two lines passed over and one in
    // which the box switches off.
    EXPECT_EQ(frames, 3 - from + 1);
    EXPECT_FALSE(box->isRunning());

    box->resetDailog();
    EXPECT_EQ(box->getLineIndex(), 0);
    EXPECT_EQ(box->getLine(0)->getReadState(), LabelClippingNode::READ_CLEARED);
}

TEST_F(RevealTest, AnEmptyTextReadsForNoTimeAndStopsTheBox) {
    auto* box = ScrollDailog::createWithParam(FONT, 30.f);
    ASSERT_NE(box, nullptr);
    scene->addChild(box);
    // An empty text still makes one line, of width 0 and duration 0. The box has to start it and
    // see it done before it can stop.
    box->setContent("", 30);
    box->startDailog();
    advance(0.1f, 0.01f);
    EXPECT_FALSE(box->isRunning());
    EXPECT_EQ(box->getLine(0)->getReadState(), LabelClippingNode::READ_DONE);
}

}  // namespace
