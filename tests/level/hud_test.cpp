/*
 * Checks what the display entities of a level show, by creating them by hand, stepping frames and
 * reading back the result. The numbers are looked up in the draw commands of the latest frame by
 * their exact position, so globals such as the gold count are set before the step that draws them.
 * The blinking eyes leave no text, so they are followed through their display frame over many
 * steps.
 */
#include "support/game_fixture.h"

using namespace kv;
using kv::testing::GameFixture;

namespace {
// Compares positions exactly and returns null when no text stands there. The pointer leads into
// the command list, so it is fetched again after each step.
const DrawCmd* text_at(const Runtime& rt, double x, double y) {
    for (const DrawCmd& c : const_cast<Runtime&>(rt).draw().commands())
        if (c.type == DrawCmd::Type::text && c.x == x && c.y == y) return &c;
    return nullptr;
}
} // namespace

TEST_F(GameFixture, TheDisplayWritesScoreLevelAndGoldOverItsPanels) {
    boot();
    g->nivel = 65; // a gold level: five pieces
    g->oro_cogido = 2;
    rt.score = 1200;
    Entity& score = rt.create("score", 134, 0);
    Entity& level = rt.create("level", 265, 600);
    Entity& gold = rt.create("objetivo_oro", 5, 13);
    step();
    const DrawCmd* s = text_at(rt, score.x + 78, score.y + 34);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->text, "1200");
    EXPECT_EQ(s->font, g->font_peq);
    const DrawCmd* l = text_at(rt, level.x + 130, level.y + 29);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->text, "65");
    EXPECT_EQ(l->font, g->font);
    EXPECT_EQ(l->colour, kWhite);
    // The gold count stands in its panel, in view.
    const DrawCmd* o = text_at(rt, gold.x + 52, gold.y + 25);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->text, "2,5");
    EXPECT_EQ(o->colour, kWhite);
    EXPECT_GT(o->y, 13);
    EXPECT_LT(o->x, 512);
    // The numbers come after every image of the frame.
    const auto& cmds = rt.draw().commands();
    // Every text follows every image if the highest image index is below the lowest text index.
    // The texts found above make sure that first_text is a real index.
    std::size_t last_image = 0, first_text = cmds.size();
    for (std::size_t i = 0; i < cmds.size(); ++i) {
        if (cmds[i].type == DrawCmd::Type::image) last_image = i;
        if (cmds[i].type == DrawCmd::Type::text) first_text = std::min(first_text, i);
    }
    EXPECT_LT(last_image, first_text);

    // It counts up from 0,5 to 5,5 as the gold reaches the baskets.
    for (int caught = 0; caught <= 5; ++caught) {
        g->oro_cogido = caught;
        step();
        const DrawCmd* c = text_at(rt, gold.x + 52, gold.y + 25);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->text, std::to_string(caught) + ",5");
    }
}

TEST_F(GameFixture, TheEyesBlinkOnTheirOwnSequencesOverAndOver) {
    boot();
    Entity& baya = rt.create("ojos_baya", 226, 752);
    Entity& zanahoria = rt.create("ojos_zanahoria", 112, 761);
    std::vector<int> baya_frames, zanahoria_frames;
    int last_baya = 0, last_zanahoria = 0, blinks_together = 0;
    for (int n = 0; n < 2 * 340; ++n) {
        step();
        // Records changes only. Both entities count as starting on frame 0, so a first blink adds
        // 1 and then 0; six blinks, two rounds of three, make the 12 entries expected below.
        if (baya.display_frame() != last_baya) baya_frames.push_back(last_baya = baya.display_frame());
        if (zanahoria.display_frame() != last_zanahoria)
            zanahoria_frames.push_back(last_zanahoria = zanahoria.display_frame());
        blinks_together += baya.display_frame() == 1 && zanahoria.display_frame() == 1;
    }
    EXPECT_EQ(baya.anim_speed, 0);
    // Three blinks a round, and the round starts over.
    EXPECT_EQ(baya_frames, (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_GE(zanahoria_frames.size(), 8u);
    EXPECT_LT(blinks_together, 10);
}
