/*
 * Runs pairs of referring file and reference through TMXPath::resolve, which joins the reference
 * to the file's folder, folds "." and "..", and returns an empty string for whatever it refuses.
 */
#include <gtest/gtest.h>

#include "tmx/TMXPath.h"

using tmx::TMXPath;

TEST(TMXPath, ResolvesAgainstTheReferringFileAndRefusesEscapes) {
    struct Case {
        const char* base;
        const char* reference;
        const char* expected;
    };
    // From maps/level.tmx a second ".." passes the root and gives "". With an absolute base there
    // is room to climb: /abs/root/../x.png is /abs/x.png.
    const Case cases[] = {
        {"maps/level.tmx", "../tilesets/terrain.tsx", "tilesets/terrain.tsx"},
        {"maps/level.tmx", "tiles.png", "maps/tiles.png"},
        {"maps/level.tmx", "./a/./b/../c.png", "maps/a/c.png"},
        {"maps/level.tmx", "sub\\x.png", "maps/sub/x.png"},
        {"level.tmx", "images/a.png", "images/a.png"},
        {"a/b/level.tmx", "../../top.png", "top.png"},
        {"/abs/root/map.tmx", "../x.png", "/abs/x.png"},
        {"maps/level.tmx", "../../outside.png", ""},
        {"level.tmx", "../x.png", ""},
        {"maps/level.tmx", "/etc/passwd", ""},
        {"maps/level.tmx", "\\windows\\x.png", ""},
        {"maps/level.tmx", "C:/x.png", ""},
        {"maps/level.tmx", "file:x.png", ""},
        {"maps/level.tmx", "", ""},
        {"maps/level.tmx", "..", ""},
        {"maps/level.tmx", "a/../../..", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TMXPath::resolve(c.base, c.reference), c.expected) << c.base << " + " << c.reference;
}
