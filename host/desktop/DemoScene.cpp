/*
 * Builds a scene that exercises the engine's drawing features and animates it from a single clock.
 * init runs the add steps in turn; they share textures through the TextureCache under fixed keys,
 * and store the nodes that move in members. update then derives each moving node's state from the
 * time elapsed. A texture or font that cannot be had leaves out its part, and the rest of the
 * scene still stands.
 */
#include "DemoScene.h"

#include <cmath>
#include <filesystem>

#include "DemoArt.h"
#include "engine/BlendFunc.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/RenderTexture.h"
#include "engine/TextureCache.h"

namespace zolhost {

using namespace engine;

namespace {
const Color4F INK(0.13f, 0.12f, 0.11f, 1.f);
const Color4F INK_WASH(0.13f, 0.12f, 0.11f, 0.22f);
const Color4F SEAL_RED(0.70f, 0.13f, 0.13f, 1.f);

// A key must stand for one picture, because the first image stored under it is the one given back.
// Callers paint the image before this runs, so a hit saves making the texture but not the
// painting.
Texture2D* demoTexture(const char* key, const Image& image) {
    TextureCache& cache = TextureCache::instance();
    if (Texture2D* t = cache.getTextureForKey(key)) return t;
    return cache.addImage(image, key);
}

// The first TrueType file under the asset root's fonts folder, as a name FileUtils finds.
std::string findFont() {
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(FileUtils::getInstance()->getAssetRoot()) / "fonts";
    // With the error code, a missing folder gives an empty range instead of an exception, and the
    // result is an empty name. Directory order is unspecified, so with several fonts the choice
    // may differ between machines.
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string ext = entry.path().extension().string();
        if (ext == ".ttf" || ext == ".ttc" || ext == ".otf") return "fonts/" + entry.path().filename().string();
    }
    return {};
}
}  // namespace

DemoScene* DemoScene::create() {
    auto* scene = new DemoScene();
    // A scene whose init fails has not reached the autorelease pool yet, so it is deleted by hand.
    if (!scene->init()) {
        delete scene;
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

bool DemoScene::init() {
    if (!Scene::init()) return false;
    addBackdrop();
    // Must come before addClippedPanel and addVeil, which look up the seal and the blot in the
    // cache by key and do not paint them.
    addSprites();
    addClippedPanel();
    addTimers();
    addVeil();
    addLabels();
    scheduleUpdate();
    return true;
}

void DemoScene::addBackdrop() {
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    const Size size = Director::getInstance()->getVisibleSize();
    LayerColor* paper = LayerColor::create(Color4B(242, 232, 208, 255));
    // The paper at -10 and the hills at -5 lie behind the nodes added at the default order; the
    // veil takes 2, the seals 5 and the labels 10.
    addChild(paper, -10);

    DrawNode* hills = DrawNode::create();
    const Vec2 far[] = {{origin.x, 150}, {origin.x + size.width * 0.25f, 260}, {origin.x + size.width * 0.5f, 170},
                        {origin.x + size.width * 0.75f, 250}, {origin.x + size.width, 160},
                        {origin.x + size.width, origin.y}, {origin.x, origin.y}};
    // Two washes of one ridge line, drawn as fans from the bottom corners so each piece is convex.
    for (size_t i = 0; i + 1 < 5; ++i) {
        // One piece for each of the four spans between the five ridge points, from the ridge down
        // to the bottom edge. Neighbours share only an edge, so the translucent wash does not
        // darken where they meet.
        const Vec2 quad[] = {far[i], far[i + 1], {far[i + 1].x, origin.y}, {far[i].x, origin.y}};
        hills->drawSolidPoly(quad, 4, INK_WASH);
    }
    for (size_t i = 0; i + 1 < 5; ++i) hills->drawSegment(far[i], far[i + 1], 1.5f, INK);
    hills->drawDot({origin.x + size.width - 110, origin.y + size.height - 90}, 42, SEAL_RED);
    hills->drawRect({origin.x + 12, origin.y + 12}, {origin.x + size.width - 12, origin.y + size.height - 12}, INK);
    // Same centre as the red dot: radius 52 against 42 leaves a gap of ten all round.
    hills->drawCircle({origin.x + size.width - 110, origin.y + size.height - 90}, 52, 0, 48, false, INK);
    const Vec2 tri[] = {{60, 420}, {110, 420}, {85, 455}};
    hills->drawPolygon(tri, 3, Color4F(0.84f, 0.67f, 0.36f, 1.f), 2.f, INK);
    addChild(hills, -5);
}

void DemoScene::addSprites() {
    Texture2D* blot = demoTexture("demo/inkBlot", demoart::inkBlot(64));
    Texture2D* seal = demoTexture("demo/seal", demoart::seal(48));
    if (!blot || !seal) return;
    for (int i = 0; i < 7; ++i) {
        Sprite* s = Sprite::createWithTexture(blot);
        // Seven blots, 95 apart from x = 90 to 660, with scales cycling through 0.6, 0.7 and 0.8.
        s->setPosition(90.f + 95.f * float(i), 70.f);
        s->setScale(0.6f + 0.1f * float(i % 3));
        addChild(s);
        _blots.emplace_back(s);
    }
    Sprite* stamp = Sprite::createWithTexture(seal);
    stamp->setPosition(740, 60);
    stamp->setRotation(-8);
    addChild(stamp, 5);
    Sprite* flipped = Sprite::createWithTexture(seal);
    flipped->setPosition(690, 60);
    flipped->setFlippedX(true);
    flipped->setColor(Color3B(120, 120, 120));
    addChild(flipped, 5);
}

void DemoScene::addClippedPanel() {
    Texture2D* stripes = demoTexture("demo/stripes", demoart::stripes(256, 256));
    if (!stripes) return;
    DrawNode* disc = DrawNode::create();
    // The disc is the mask and not a child of the scene, so it is drawn around the clip node's own
    // origin and moves with it. The ring below is drawn in scene coordinates instead, one unit
    // wider.
    disc->drawSolidCircle(Vec2::ZERO, 80, 0, 64, Color4F::WHITE);
    ClippingNode* clip = ClippingNode::create(disc);
    clip->setPosition(150, 300);
    // The picture is 256 wide and the disc 160, which leaves 48 spare on either side; update
    // shifts it by at most 16, so no edge comes into view.
    Sprite* s = Sprite::createWithTexture(stripes);
    clip->addChild(s);
    _stripes = s;
    addChild(clip);

    DrawNode* ring = DrawNode::create();
    ring->drawCircle({150, 300}, 81, 0, 64, false, INK);
    addChild(ring);

    // The inverted kind: a seal shown everywhere but a small round window.
    DrawNode* window = DrawNode::create();
    window->drawSolidCircle(Vec2::ZERO, 16, 0, 32, Color4F::WHITE);
    ClippingNode* inverted = ClippingNode::create(window);
    inverted->setInverted(true);
    inverted->setPosition(290, 300);
    if (Sprite* sealSprite = Sprite::createWithTexture(TextureCache::instance().getTextureForKey("demo/seal"))) {
        sealSprite->setScale(1.5f);
        inverted->addChild(sealSprite);
    }
    addChild(inverted);
}

void DemoScene::addTimers() {
    Texture2D* icon = demoTexture("demo/skillIcon", demoart::skillIcon(96));
    if (!icon) return;
    // A dimmed copy under the timer at the same place, so the part the sweep hides still shows the
    // icon.
    Sprite* back = Sprite::createWithTexture(icon);
    back->setColor(Color3B(90, 90, 90));
    back->setPosition(430, 300);
    addChild(back);
    _radial = ProgressTimer::create(Sprite::createWithTexture(icon));
    _radial->setPosition(430, 300);
    addChild(_radial.get());

    DrawNode* frame = DrawNode::create();
    // One unit larger on every side than the 160 by 20 bar centred on (430, 210), which covers 350
    // to 510 and 200 to 220.
    frame->drawRect({349, 199}, {511, 221}, INK);
    addChild(frame);
    _bar = ProgressTimer::create(Sprite::createWithTexture(demoTexture("demo/stripes", demoart::stripes(256, 256)),
                                                           Rect(0, 0, 160, 20)));
    _bar->setType(ProgressTimer::Type::BAR);
    // A midpoint at x = 0 pins the left end, and the change rate lets only the width follow the
    // percentage, so the bar fills from left to right.
    _bar->setMidpoint({0, 0.5f});
    _bar->setBarChangeRate({1, 0});
    _bar->setPosition(430, 210);
    addChild(_bar.get());
}

void DemoScene::addVeil() {
    RenderTexture* veil = RenderTexture::create(180, 110);
    Texture2D* blot = TextureCache::instance().getTextureForKey("demo/inkBlot");
    if (!veil || !blot) return;
    veil->beginWithClear(0.08f, 0.07f, 0.06f, 0.85f);
    Sprite* hole = Sprite::createWithTexture(blot);
    // The blot adds no colour and keeps what is there times one minus its alpha. Where its alpha
    // is 1 the veil is cleared away; where it is 0.4, the veil's 0.85 drops to 0.51.
    hole->setBlendFunc({blend::ZERO, blend::ONE_MINUS_SRC_ALPHA});
    hole->setPosition(90, 55);
    hole->setScale(1.2f);
    // The blot is drawn into the texture between beginWithClear and end and is not added to the
    // scene. Its position is in the texture's own coordinates, (90, 55) being the middle of 180 by
    // 110.
    veil->renderNode(hole);
    veil->end();
    veil->setPosition(640, 190);
    addChild(veil, 2);
}

void DemoScene::addLabels() {
    const std::string font = findFont();
    if (font.empty()) {
        log("demo: no font under the assets' fonts folder; labels left out");
        return;
    }
    Label* title = Label::createWithTTF(TTFConfig(font, 44, GlyphCollection::DYNAMIC, true, 3), "Ink & Paper");
    title->setTextColor(Color4B(250, 240, 220, 255));
    title->enableOutline(Color4B(34, 30, 28, 255), 3);
    title->setPosition(260, 420);
    addChild(title, 10);
    Label* chinese = Label::createWithTTF(TTFConfig(font, 48, GlyphCollection::DYNAMIC, true, 2), "水墨江湖");
    chinese->setTextColor(Color4B(178, 34, 34, 255));
    chinese->enableOutline(Color4B(34, 30, 28, 255), 2);
    chinese->setPosition(530, 420);
    addChild(chinese, 10);
    Label* caption = Label::createWithTTF(TTFConfig(font, 20), "clipping  ·  progress  ·  render texture");
    caption->setTextColor(Color4B(34, 30, 28, 255));
    caption->setPosition(400, 130);
    addChild(caption, 10);
}

void DemoScene::update(float dt) {
    // Positions and angles come from the total time, not from step on step, so the frame rate does
    // not change the motion and a step of 0 leaves the picture as it was.
    _time += dt;
    for (size_t i = 0; i < _blots.size(); ++i) {
        _blots[i]->setRotation(_time * (40.f + 15.f * float(i)));
        // Runs from 140 to 255 and so fits the byte; each blot is one radian ahead of the one
        // before.
        _blots[i]->setOpacity(uint8_t(140 + 115 * (0.5f + 0.5f * std::sin(_time * 2.f + float(i)))));
    }
    // Slides from -16 towards 16 and jumps back by 32, a whole period of the stripes, so the jump
    // does not show.
    if (_stripes) _stripes->setPosition(std::fmod(_time * 30.f, 32.f) - 16.f, 0);
    // The sweep starts a quarter in so a short run already shows it.
    if (_radial) _radial->setPercentage(std::fmod(25.f + _time * 25.f, 100.f));
    // From 40 at 20 points a second, the bar first wraps to empty after three seconds.
    if (_bar) _bar->setPercentage(std::fmod(40.f + _time * 20.f, 100.f));
}

}  // namespace zolhost
