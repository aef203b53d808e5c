// The curtains: where each operation puts them, how long it takes, and the level dispatch
// that closes on a level.
#include "frame/curtains.h"
#include "platform/images.h"
#include "support/game_fixture.h"

using namespace kv;
using kv::testing::GameFixture;

namespace {

// Both accessors look the curtain up afresh and take the first of its kind, so with two pairs
// alive they give the older one. They dereference the result unchecked: call them only after an
// operation has made the curtains.
struct Curtains : GameFixture {
    Curtains() { boot(); }
    Entity& c1() { return *rt.first("cortina1"); }
    Entity& c2() { return *rt.first("cortina2"); }
};

} // namespace

// Each half travels 540 px from the camera's left edge: 100 + 540 = 640 for one, 100 - 540 = -440
// for the other. Looking one frame early as well pins the duration, since a move that ended sooner
// would already stand at 640.
TEST_F(Curtains, OpenFromTheCameraAndCloseInPlaceOnTheSceneOrigin) {
    rt.camera_left = 100;
    rt.camera_top = 40;
    open_curtains(*game);
    EXPECT_EQ(c1().x, 100);
    EXPECT_EQ(c1().y, 40);
    step(kCurtainFrames - 1);
    EXPECT_LT(c1().x, 640);
    step();
    EXPECT_EQ(c1().x, 640);
    EXPECT_EQ(c2().x, -440);
    EXPECT_EQ(c2().y, 40);

    close_curtains(*game); // to x = 0 of the scene, not of the camera; y unchanged
    step(kCurtainFrames);
    EXPECT_EQ(c1().x, 0);
    EXPECT_EQ(c2().x, 0);
    EXPECT_EQ(c1().y, 40);
}

// Twenty frames of opening leave the halves somewhere between closed and open. The new close must
// not continue from there: it starts at 64 + 540 = 604 and 64 - 540 = -476, and it has to undo the
// hiding too.
TEST_F(Curtains, CloseFromTheSidesStartsAgainAt540AndMeetsAtTheCamera) {
    rt.camera_left = 64;
    rt.camera_top = 10;
    open_curtains(*game);
    step(20); // part-way open
    hide_curtains(*game);
    close_curtains_from_sides(*game);
    EXPECT_EQ(c1().x, 64 + 540);
    EXPECT_EQ(c2().x, 64 - 540);
    EXPECT_TRUE(c1().visible);
    EXPECT_TRUE(c2().visible);
    step(kCurtainFrames);
    EXPECT_EQ(c1().x, 64);
    EXPECT_EQ(c2().x, 64);
    EXPECT_EQ(c2().y, 10);
}

// Had the camera at 300 counted, the halves would end at 840 and -240 instead of 540 and -540.
TEST_F(Curtains, TheMapOpeningIgnoresTheCamera) {
    rt.camera_left = 300;
    rt.camera_top = 200;
    open_curtains_on_map(*game);
    EXPECT_EQ(c1().x, 0);
    EXPECT_EQ(c1().y, 0);
    step(kCurtainFrames);
    EXPECT_EQ(c1().x, 540);
    EXPECT_EQ(c2().x, -540);
    EXPECT_EQ(c2().y, 0);
}

// If the first call's timer survived the second, the level would be entered 30 frames too early,
// so the scene is still checked one frame before the restarted closing ends.
TEST_F(Curtains, CerrarCortinasEntersTheLevelAsTheyMeetAndASecondCallPutsItOff) {
    g->nivel = 3;
    open_curtains(*game);
    step(kCurtainFrames);
    cerrar_cortinas(*game);
    step(30);
    cerrar_cortinas(*game); // restarts the moves and the timer
    step(kCurtainFrames - 1);
    EXPECT_EQ(rt.pending_scene(), "");
    EXPECT_EQ(rt.scene(), "test");
    step();
    EXPECT_EQ(c1().x, 0);
    EXPECT_EQ(rt.scene(), "room3");
}

// None of these numbers has a level scene: below the first, between two, past the last. The closed
// pair stays at 0 and a second pair opens over it, hence the count of 2. Entering the test scene
// anew on each pass keeps the pairs of the last pass out of that count.
TEST_F(Curtains, ALevelWithoutAScenePartsTheCurtainsAgain) {
    for (double nivel : {0.0, 2.5, 150.0}) {
        enter_test_scene();
        g->nivel = nivel;
        open_curtains(*game);
        step(kCurtainFrames);
        cerrar_cortinas(*game);
        step(kCurtainFrames + 1);
        EXPECT_EQ(rt.scene(), "test") << nivel;
        step(kCurtainFrames);
        EXPECT_EQ(rt.count("cortina1"), 2) << nivel;
        EXPECT_EQ(rt.first("cortina1")->x, 0) << nivel;
        Entity* open = nullptr;
        // Each visit overwrites the pointer, so it ends on the last curtain visited, the one that
        // opened; first() would give the closed one.
        rt.each("cortina1", [&](Entity& e) { open = &e; });
        EXPECT_EQ(open->x, 540) << nivel;
    }
}

// The cases sit on both sides of each change of map: 24/25, 45/46 and 70/71. A level past 100
// stays on the last map.
TEST(MapScene, EachLevelGoesToTheMapThatShowsIt) {
    const std::pair<double, const char*> cases[] = {{1, "room_mapa1"},  {24, "room_mapa1"},  {25, "room_mapa2"},
                                                    {45, "room_mapa2"}, {46, "room_mapa3"},  {70, "room_mapa3"},
                                                    {71, "room_mapa4"}, {100, "room_mapa4"}, {101, "room_mapa4"}};
    for (const auto& [level, scene] : cases) EXPECT_EQ(map_scene_of(level), scene) << level;
}

// The drawn halves: closed they meet at the middle and hide the whole 512-px view; open, 540 px
// aside, neither shows any of it.
TEST(CurtainImages, ClosedTheyMeetAtTheMiddleAndOpenTheyAreOutOfView) {
    ImageBank bank;
    bank.load(std::string(KIVARO_SOURCE_DATA_DIR) + "/images/images.txt");
    // Gives the left and right edges of an image drawn at x, with its origin taken off. The half
    // that starts at 256 when x is 0 starts at 796 when x is 540, beyond the 512-px view.
    const auto span = [&](const char* name, double x) {
        const ImageInfo& im = bank.get(bank.id(name));
        return std::pair{x - im.origin_x, x - im.origin_x + im.width};
    };
    const auto [r0, r1] = span("cortina1", 0);
    const auto [l0, l1] = span("cortina2", 0);
    EXPECT_EQ(r0, 256);
    EXPECT_EQ(l1, 256);
    EXPECT_LE(l0, 0);
    EXPECT_GE(r1, 512);
    EXPECT_GE(span("cortina1", kCurtainOpen).first, 512);
    EXPECT_LE(span("cortina2", -kCurtainOpen).second, 0);
}
