// The box queries answer from a grid of cells. Whatever moves, turns, scales, changes its
// image, comes or goes, every answer must stay the one a look at every entity gives.
#include "platform/runtime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

using namespace kv;

namespace {

bool overlap(const Box& a, const Box& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom && a.left < a.right && a.top < a.bottom &&
           b.left < b.right && b.top < b.bottom;
}

// The plain definitions, over every live entity in order.
struct Oracle {
    const Runtime& rt;
    bool place_free(const Entity& e, double x, double y) const {
        if (!rt.has_box(e)) return true;
        const Box me = rt.box_at(e, x, y);
        for (const Entity* o : rt.live())
            if (o != &e && rt.kind_of(*o).solid && rt.has_box(*o) && overlap(me, rt.box(*o))) return false;
        return true;
    }
    const Entity* meeting(const Entity& e, double x, double y, int kind) const {
        if (!rt.has_box(e)) return nullptr;
        const Box me = rt.box_at(e, x, y);
        for (const Entity* o : rt.live())
            if (o != &e && o->kind == kind && rt.has_box(*o) && overlap(me, rt.box(*o))) return o;
        return nullptr;
    }
    const Entity* at_point(int kind, double px, double py) const {
        for (const Entity* o : rt.live()) {
            if (o->kind != kind || !rt.has_box(*o)) continue;
            const Box b = rt.box(*o);
            if (px >= b.left && px < b.right && py >= b.top && py < b.bottom) return o;
        }
        return nullptr;
    }
};

struct SpatialIndexTest : ::testing::Test {
    Runtime rt;
    std::mt19937 rng{12345};
    std::vector<int> kinds;
    std::vector<int> images;

    SpatialIndexTest() {
        ImageInfo cell;
        cell.name = "cell";
        images.push_back(rt.images().add(cell));
        ImageInfo narrow = cell; // half a cell wide, like a tile
        narrow.name = "narrow";
        narrow.box = {16, 0, 48, 64};
        images.push_back(rt.images().add(narrow));
        ImageInfo wide = cell; // centred on its position, larger than a cell
        wide.name = "wide";
        wide.width = wide.height = 300;
        wide.origin_x = wide.origin_y = 150;
        wide.box = {0, 0, 300, 300};
        images.push_back(rt.images().add(wide));
        ImageInfo flat = cell; // no area: meets nothing
        flat.name = "flat";
        flat.box = {0, 10, 64, 10};
        images.push_back(rt.images().add(flat));

        const char* names[] = {"solid_a", "solid_b", "loose", "masked", "bare", "kept"};
        for (const char* n : names) {
            Kind& k = rt.define_kind(n);
            k.image = images[static_cast<std::size_t>(kinds.size()) % 3];
            kinds.push_back(k.id);
        }
        rt.kind("solid_a").solid = rt.kind("solid_b").solid = rt.kind("masked").solid = true;
        rt.kind("masked").mask = images[1];
        rt.kind("bare").image = -1;
        rt.kind("kept").persistent = true;
        rt.kind("kept").solid = true;
        rt.add_scene("one");
        rt.add_scene("two");
        rt.start_scene_now("one");
    }

    double coord() {
        // Mostly on and near the lattice, sometimes fractional, on cell edges or far away.
        switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
        case 0:
            return -10000;
        case 1:
            return std::uniform_real_distribution<double>(-3000, 3000)(rng);
        case 2:
            return 64.0 * std::uniform_int_distribution<int>(-3, 16)(rng) + 0.5;
        case 3:
            return 64.0 * std::uniform_int_distribution<int>(-3, 16)(rng) - 1e-9;
        default:
            return 16.0 * std::uniform_int_distribution<int>(-12, 64)(rng);
        }
    }
    int pick(std::size_t n) { return std::uniform_int_distribution<int>(0, static_cast<int>(n) - 1)(rng); }
    Entity* any() {
        auto all = rt.live();
        return all.empty() ? nullptr : all[static_cast<std::size_t>(pick(all.size()))];
    }

    void mutate() {
        Entity* e = any();
        switch (pick(11)) {
        case 0:
        case 1:
            rt.create(kinds[static_cast<std::size_t>(pick(kinds.size()))], coord(), coord());
            break;
        case 2:
            if (e) rt.remove(*e);
            break;
        case 3:
            if (e) e->x = coord();
            break;
        case 4:
            if (e) e->y += 1;
            break;
        case 5:
            if (e) e->xscale = std::vector<double>{1, -1, 0.5, 2, 0}[static_cast<std::size_t>(pick(5))];
            break;
        case 6:
            if (e) e->image = std::vector<int>{-1, images[0], images[1], images[2], images[3]}[static_cast<std::size_t>(pick(5))];
            break;
        case 7:
            if (e) rt.turn_into(*e, rt.kind_name(kinds[static_cast<std::size_t>(pick(kinds.size()))]));
            break;
        case 8:
            if (e) Runtime::snap(*e);
            break;
        case 9:
            // A frame: speeds and eased moves move things from inside the runtime.
            if (e) e->vspeed = 7;
            if (Entity* m = any()) rt.ease_move(*m, m->x, m->y, coord(), coord(), 3, Ease::linear);
            rt.step();
            break;
        case 10:
            // Now and then a new scene, which keeps only the persistent kind's entities.
            if (pick(8) == 0) {
                rt.goto_scene(rt.scene() == "one" ? "two" : "one");
                rt.step();
            }
            break;
        }
    }
};

} // namespace

TEST_F(SpatialIndexTest, EveryAnswerAndCountIsTheOneALookAtEveryEntityGives) {
    Oracle oracle{rt};
    int checked = 0;
    // Queries asked before, asked again after later changes: an answer kept from then must
    // still be the one a look gives now, whether the change was near it or far away.
    struct Asked {
        Entity* e;
        double x, y;
        int kind;
    };
    std::vector<Asked> earlier;
    for (int round = 0; round < 3000; ++round) {
        mutate();
        const auto live = rt.live();
        for (const Asked& a : earlier) {
            if (std::find(live.begin(), live.end(), a.e) == live.end()) continue;
            ASSERT_EQ(rt.place_free(*a.e, a.x, a.y), oracle.place_free(*a.e, a.x, a.y)) << "round " << round;
            ASSERT_EQ(rt.meeting(*a.e, a.x, a.y, a.kind), oracle.meeting(*a.e, a.x, a.y, a.kind)) << "round " << round;
        }
        if (earlier.size() > 24) earlier.erase(earlier.begin(), earlier.begin() + 6);
        for (int q = 0; q < 6; ++q) {
            Entity* e = any();
            if (!e) break;
            const double x = q == 0 ? e->x.get() : coord(), y = q == 0 ? e->y + 1 : coord();
            const int kind = kinds[static_cast<std::size_t>(pick(kinds.size()))];
            // Asked twice: the second answer may be one kept from the first.
            for (int twice = 0; twice < 2; ++twice) {
                ASSERT_EQ(rt.place_free(*e, x, y), oracle.place_free(*e, x, y)) << "round " << round;
                ASSERT_EQ(rt.meeting(*e, x, y, kind), oracle.meeting(*e, x, y, kind)) << "round " << round;
            }
            ASSERT_EQ(rt.at_point(kind, x, y), oracle.at_point(kind, x, y)) << "round " << round;
            earlier.push_back({e, x, y, kind});
            ++checked;
        }
        // The count of each kind is kept as entities come, go and turn.
        for (int kind : kinds) {
            int n = 0;
            for (const Entity* o : rt.live()) n += o->kind == kind ? 1 : 0;
            ASSERT_EQ(rt.count(kind), n) << "round " << round;
        }
    }
    EXPECT_GT(checked, 10000);
}

// A handler that moves another entity: the query right after it sees the new place.
TEST_F(SpatialIndexTest, AMoveMadeInsideAHandlerIsSeenByTheNextQuery) {
    Entity& wall = rt.create("solid_a", 0, 0);
    Entity& probe = rt.create("loose", 200, 0);
    Kind& mover = rt.define_kind("mover");
    std::vector<bool> seen;
    mover.step = [&](Entity&) {
        seen.push_back(rt.place_free(probe, 0, 0));
        wall.x = 500;
        seen.push_back(rt.place_free(probe, 0, 0));
        wall.image = -1;
        seen.push_back(rt.place_free(probe, 500, 0));
        wall.image = images[0];
        wall.xscale = -1; // now reaches from 436 to 500
        seen.push_back(rt.place_free(probe, 480, 0));
    };
    rt.create("mover", 0, 0);
    rt.step();
    EXPECT_EQ(seen, (std::vector<bool>{false, true, true, false}));
}
