// Drawing into a surface, through SDL's software renderer and straight into its pixels:
// what lands on which pixel, the same either way.
#include "platform/runtime.h"
#include "platform/scene_data.h"
#include "platform/sdl/canvas.h"
#include "platform/sdl/pixel_painter.h"
#include "platform/sdl/renderer.h"
#include "platform/sdl/textures.h"

#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <pixman.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <set>
#include <unistd.h>
#include <vector>

namespace kv::sdl {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
    friend bool operator==(Rgb, Rgb) = default;
};
std::ostream& operator<<(std::ostream& o, Rgb c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }

// Writes a PNG of w x h whose pixels `at(x, y)` gives, as 0xRRGGBB.
template <class F> void write_png(const fs::path& p, int w, int h, F at) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = 0xFF000000u | at(x, y);
    IMG_SavePNG(s, p.string().c_str());
    SDL_FreeSurface(s);
}

class RenderTest : public ::testing::TestWithParam<Keep> {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(TTF_Init(), 0);
        IMG_Init(IMG_INIT_PNG);
    }

    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir = fs::temp_directory_path() / ("kivaro-render-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        // arrow: 20 x 10, red left half, blue right half, standing on its left middle.
        write_png(dir / "arrow.png", 20, 10, [](int x, int) { return x < 10 ? 0xFF0000u : 0x0000FFu; });
        add({"arrow", 1, 20, 10, 0, 5, {0, 0, 20, 10}, "arrow", false});
        // two: frames green and white, one file each; half: frame 1 has no file.
        write_png(dir / "two_0.png", 10, 10, [](int, int) { return 0x00FF00u; });
        write_png(dir / "two_1.png", 10, 10, [](int, int) { return 0xFFFFFFu; });
        add({"two", 2, 10, 10, 0, 0, {0, 0, 10, 10}, "two", false});
        write_png(dir / "half_0.png", 30, 30, [](int, int) { return 0x00FF00u; });
        add({"half", 2, 30, 30, 0, 0, {0, 0, 30, 30}, "half", false});
        add({"nothing_yet", 1, 60, 40, 0, 0, {0, 0, 60, 40}, "nothing_yet", false});
        add({"font", 96, 48, 56, 0, 0, {0, 0, 48, 56}, "font", false});
    }
    void TearDown() override {
        close();
        fs::remove_all(dir);
    }
    void close() {
        painter.reset();
        pixels.reset();
        textures.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (target) SDL_FreeSurface(target);
        renderer = nullptr;
        target = nullptr;
    }
    void add(ImageInfo i) { ids[i.name] = bank.add(i); }

    // A target of w x h pixels filled with `bg`, the art made for `scale`.
    void open(int w, int h, double scale = 1, Rgb bg = {0, 0, 0}) {
        close(); // a table of cases opens one target after another
        target = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr);
        textures = std::make_unique<ImageTextures>(renderer, bank, dir.string(), scale, Typefaces::find(), GetParam());
        if (GetParam() == Keep::pixels) pixels = std::make_unique<PixelPainter>(*textures, bank);
        else painter = std::make_unique<Painter>(renderer, *textures, bank);
        SDL_SetRenderDrawColor(renderer, Uint8(bg.r), Uint8(bg.g), Uint8(bg.b), 255);
        SDL_RenderClear(renderer);
        vp = fit_viewport(w, h, w / scale, h / scale);
    }
    void paint(double cam_x = 0, double cam_y = 0) {
        if (pixels) {
            SDL_RenderFlush(renderer); // a clear of the renderer first
            pixels->draw(target, draw.commands(), draw, cam_x, cam_y, vp, {SDL_Rect{0, 0, target->w, target->h}}, false);
        } else {
            painter->draw(draw.commands(), draw, cam_x, cam_y, vp);
        }
        draw.clear_commands();
        SDL_RenderFlush(renderer);
    }
    Rgb px(int x, int y) const {
        const Uint32 v = static_cast<const Uint32*>(target->pixels)[y * target->pitch / 4 + x];
        return {int(v >> 16 & 255), int(v >> 8 & 255), int(v & 255)};
    }

    fs::path dir;
    ImageBank bank;
    std::map<std::string, int> ids;
    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<ImageTextures> textures;
    std::unique_ptr<Painter> painter;
    std::unique_ptr<PixelPainter> pixels;
    Viewport vp;
    Draw draw;
};

const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0}, kGreen{0, 255, 0}, kWhiteRgb{255, 255, 255};

TEST_P(RenderTest, ImageStandsOnItsOriginThroughTheCamera) {
    open(100, 100);
    draw.image(ids["arrow"], 0, 150, 120); // the camera at (100, 100): the origin on (50, 20)
    paint(100, 100);
    EXPECT_EQ(px(52, 20), kRed);
    EXPECT_EQ(px(67, 20), kBlue);
    EXPECT_EQ(px(49, 20), kBlack);
    EXPECT_EQ(px(52, 14), kBlack); // the top edge is 5 above the origin
    EXPECT_EQ(px(52, 15), kRed);
    EXPECT_EQ(px(52, 25), kBlack);
}

TEST_P(RenderTest, AnglesTurnCounterClockwiseAndNegativeScalesMirror) {
    struct Case {
        const char* what;
        double xscale, yscale, angle;
        SDL_Point red, blue, empty;
    } cases[] = {
        {"turned 90 degrees: the right half points up", 1, 1, 90, {50, 17}, {50, 5}, {50, 35}},
        {"turned -90 degrees: down", 1, 1, -90, {50, 23}, {50, 35}, {50, 5}},
        {"mirrored: it points left from its origin", -1, 1, 0, {47, 20}, {35, 20}, {55, 20}},
        {"doubled", 2, 2, 0, {60, 12}, {85, 28}, {95, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        open(100, 100);
        draw.image(ids["arrow"], 0, 50, 20, c.xscale, c.yscale, c.angle);
        paint();
        EXPECT_EQ(px(c.red.x, c.red.y), kRed);
        EXPECT_EQ(px(c.blue.x, c.blue.y), kBlue);
        EXPECT_EQ(px(c.empty.x, c.empty.y), kBlack);
    }
}

TEST_P(RenderTest, FrameNumbersWrapAround) {
    open(60, 20);
    draw.image(ids["two"], 0, 0, 0);
    draw.image(ids["two"], 3, 15, 0);
    draw.image(ids["two"], -1, 30, 0);
    draw.image(ids["two"], 4, 45, 0);
    paint();
    EXPECT_EQ(px(5, 5), kGreen);
    EXPECT_EQ(px(20, 5), kWhiteRgb);
    EXPECT_EQ(px(35, 5), kWhiteRgb);
    EXPECT_EQ(px(50, 5), kGreen);
}

TEST_P(RenderTest, TintOpacityAndAdditiveBlending) {
    open(40, 20, 1, {0, 0, 200});
    draw.image(ids["two"], 1, 0, 0, 1, 1, 0, Colour::hex(0xFF0000), 0.5);
    draw.set_blend(Blend::additive);
    draw.image(ids["two"], 0, 20, 0, 1, 1, 0, kWhite, 1);
    paint();
    const Rgb half = px(5, 5);
    EXPECT_NEAR(half.r, 128, 2);
    EXPECT_EQ(half.g, 0);
    EXPECT_NEAR(half.b, 100, 2);
    EXPECT_EQ(px(25, 5), (Rgb{0, 255, 200})) << "added to what was there";
}

TEST_P(RenderTest, StripOfNVerticesDrawsNMinusTwoTrianglesWithVertexColours) {
    open(100, 40);
    // A band of three triangles along the top, red at the left, blue at the right.
    draw.strip_begin();
    draw.strip_vertex(0, 0, Colour::hex(0xFF0000), 1);
    draw.strip_vertex(0, 30, Colour::hex(0xFF0000), 1);
    draw.strip_vertex(60, 0, Colour::hex(0x0000FF), 1);
    draw.strip_vertex(60, 30, Colour::hex(0x0000FF), 1);
    draw.strip_vertex(90, 15, Colour::hex(0x0000FF), 1);
    draw.strip_end();
    paint();
    const Rgb left = px(3, 15), right = px(57, 15), tip = px(75, 15);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(left.b, 40);
    EXPECT_GT(right.b, 200);
    EXPECT_LT(right.r, 40);
    EXPECT_GT(tip.b, 200) << "the third triangle";
    EXPECT_EQ(px(95, 15), kBlack);
    EXPECT_EQ(px(50, 35), kBlack);
}

TEST_P(RenderTest, StripOpacityAndAdditiveBlending) {
    open(40, 20, 1, {200, 0, 0});
    auto quad = [&](double x, double alpha) {
        draw.strip_begin();
        for (auto [vx, vy] : {std::pair{x, 0.0}, {x, 20.0}, {x + 20, 0.0}, {x + 20, 20.0}})
            draw.strip_vertex(vx, vy, Colour::hex(0x0000FF), alpha);
        draw.strip_end();
    };
    quad(0, 0.5);
    draw.set_blend(Blend::additive);
    quad(20, 1);
    paint();
    const Rgb mixed = px(10, 10);
    EXPECT_NEAR(mixed.r, 100, 3);
    EXPECT_NEAR(mixed.b, 128, 3);
    EXPECT_EQ(px(30, 10), (Rgb{200, 0, 255}));
}

TEST_P(RenderTest, DiscShadesFromCentreToRim) {
    open(100, 100);
    draw.disc(50, 50, 40, Colour::hex(0xFFFFFF), Colour::hex(0xFF0000), 1);
    paint();
    const Rgb centre = px(50, 50), edge = px(50, 88);
    EXPECT_GT(centre.g, 240);
    EXPECT_GT(edge.r, 240);
    EXPECT_LT(edge.g, 40);
    EXPECT_EQ(px(50, 95), kBlack);
    EXPECT_EQ(px(10, 10), kBlack) << "round, not square";
}

// Discs and strips are worked out more pixels at a time where the processor allows: the same
// bytes either way, for shaded and one-coloured discs, blended and added, any size and place,
// and strips of any shape, thin slivers and shared edges included.
TEST_P(RenderTest, DiscsAndStripsAreTheSameWorkedOutMorePixelsAtATime) {
    if (GetParam() != Keep::pixels) GTEST_SKIP() << "the game's own painter";
    struct Disc {
        double x, y, r, alpha;
        Colour centre, rim;
        Blend blend;
    };
    std::vector<Disc> discs;
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> at(-20, 220), radius(0.2, 45), unit(0, 1);
    auto channel = [&] { return static_cast<std::uint8_t>(rng() & 255); };
    for (int i = 0; i < 300; ++i) {
        const Colour centre{channel(), channel(), channel()};
        const Colour rim = i % 3 == 0 ? centre : Colour{channel(), channel(), channel()};
        discs.push_back({at(rng), at(rng), radius(rng), unit(rng), centre, rim, i % 2 ? Blend::additive : Blend::normal});
    }
    struct Strip {
        std::vector<Vertex> corners;
        Blend blend;
    };
    std::vector<Strip> strips;
    std::uniform_int_distribution<int> count(3, 9), lattice(0, 20);
    for (int i = 0; i < 120; ++i) {
        Strip st{{}, i % 2 ? Blend::additive : Blend::normal};
        const int n = count(rng);
        for (int k = 0; k < n; ++k) {
            // Every third strip on a 10-pixel lattice, where edges meet exactly at pixel centres.
            const double x = i % 3 == 0 ? lattice(rng) * 10 + 0.5 : at(rng), y = i % 3 == 0 ? lattice(rng) * 10 + 0.5 : at(rng);
            st.corners.push_back({x, y, {channel(), channel(), channel()}, unit(rng)});
        }
        strips.push_back(st);
    }
    std::vector<std::vector<Uint32>> frames;
    for (const bool wide : {true, false}) {
        open(200, 200, 1, {30, 60, 90});
        for (const Disc& d : discs) {
            draw.set_blend(d.blend);
            draw.disc(d.x, d.y, d.r, d.centre, d.rim, d.alpha);
        }
        for (const Strip& st : strips) {
            draw.set_blend(st.blend);
            draw.strip_begin();
            for (const Vertex& v : st.corners) draw.strip_vertex(v.x, v.y, v.colour, v.alpha);
            draw.strip_end();
        }
        wide_rows_allowed = wide;
        paint();
        wide_rows_allowed = true;
        const auto* p = static_cast<const Uint32*>(target->pixels);
        frames.emplace_back(p, p + target->pitch / 4 * target->h);
    }
    EXPECT_EQ(frames[0], frames[1]);
}

// Images are copied, scaled, blended and added by pixman: the bytes its own composite of the
// whole image gives, over, added and faded, where the image is clear, opaque and in between,
// also where a large image is drawn only in the bands of rows and columns that are not clear.
TEST_P(RenderTest, ImagesAreBlendedAsPixmanBlendsThem) {
    if (GetParam() != Keep::pixels) GTEST_SKIP() << "the game's own painter";
    // glass: clear, in between and opaque columns; pane, large: clear but for a blotch.
    auto picture = [&](const char* name, int w, int h, auto alpha) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Uint8* q = static_cast<Uint8*>(s->pixels) + y * s->pitch + 4 * x;
                q[0] = Uint8(x * 7), q[1] = Uint8(y * 11), q[2] = Uint8(x * y), q[3] = Uint8(alpha(x, y));
            }
        IMG_SavePNG(s, (dir / (std::string(name) + ".png")).string().c_str());
        SDL_FreeSurface(s);
        add({name, 1, w, h, 0, 0, {0, 0, double(w), double(h)}, name, false});
    };
    picture("glass", 37, 23, [](int x, int y) { return x < 5 ? 0 : x > 28 ? 255 : (x * 13 + y * 29) % 256; });
    picture("pane", 160, 90, [](int x, int y) { return x > 100 && x < 131 && y > 40 && y < 61 ? (x * 5 + y * 3) % 256 : 0; });
    struct Case {
        const char* image;
        int x, y;
        double scale, alpha;
        Blend blend;
    };
    const Case cases[] = {{"glass", 3, 4, 1, 1, Blend::normal},
                          {"glass", 50, 30, 1, 0.55, Blend::normal},
                          {"glass", 20, 17, 1, 1, Blend::additive},
                          {"glass", 90, 2, 1, 0.3, Blend::additive},
                          {"glass", 101, 40, 1, 1, Blend::normal},
                          {"glass", 150, 60, 2.25, 1, Blend::normal},
                          {"glass", 250, 120, 0.75, 0.4, Blend::additive},
                          {"pane", 10, 10, 1, 1, Blend::normal},
                          {"pane", 170, 5, 1.5, 0.7, Blend::normal},
                          {"pane", -60, 60, 1.25, 1, Blend::additive}};
    open(400, 200, 1, {30, 160, 90});
    // What pixman makes of the same calls on a copy of the target.
    std::vector<Uint32> expected(static_cast<const Uint32*>(target->pixels),
                                 static_cast<const Uint32*>(target->pixels) + target->pitch / 4 * target->h);
    pixman_image_t* dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, target->w, target->h, expected.data(), target->pitch);
    for (const Case& c : cases) {
        const ImageTexture* tex = textures->get(ids[c.image]);
        ASSERT_TRUE(tex && tex->pixels);
        const SDL_Rect& f = tex->frames[0];
        pixman_image_t* src = pixman_image_create_bits(
            PIXMAN_a8r8g8b8, f.w, f.h,
            reinterpret_cast<uint32_t*>(static_cast<Uint8*>(tex->pixels->pixels) + f.y * tex->pixels->pitch + f.x * 4),
            tex->pixels->pitch);
        draw.set_blend(c.blend);
        draw.image(ids[c.image], 0, c.x, c.y, c.scale, c.scale, 0, kWhite, c.alpha);
        const auto a = static_cast<uint16_t>(std::lround(c.alpha * 255) * 257);
        const pixman_color_t fade{a, a, a, a};
        pixman_image_t* mask = c.alpha < 1 ? pixman_image_create_solid_fill(&fade) : nullptr;
        const pixman_op_t op = c.blend == Blend::additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
        if (c.scale == 1) {
            pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, c.x, c.y, f.w, f.h);
        } else {
            pixman_f_transform forward, inverse;
            pixman_f_transform_init_scale(&forward, c.scale, c.scale);
            forward.m[0][2] = c.x, forward.m[1][2] = c.y;
            pixman_transform t;
            ASSERT_TRUE(pixman_f_transform_invert(&inverse, &forward) && pixman_transform_from_pixman_f_transform(&t, &inverse));
            pixman_image_set_transform(src, &t);
            pixman_image_set_filter(src, PIXMAN_FILTER_BILINEAR, nullptr, 0);
            pixman_image_composite32(op, src, mask, dst, 0, 0, 0, 0, 0, 0, target->w, target->h);
        }
        if (mask) pixman_image_unref(mask);
        pixman_image_unref(src);
    }
    pixman_image_unref(dst);
    paint();
    const auto* p = static_cast<const Uint32*>(target->pixels);
    EXPECT_EQ(std::vector<Uint32>(p, p + target->pitch / 4 * target->h), expected);
}

TEST_P(RenderTest, ImagesWithoutArtDrawAsNamedPlaceholders) {
    open(200, 100);
    draw.image(ids["nothing_yet"], 0, 10, 10);
    draw.image(ids["half"], 0, 100, 10);
    draw.image(ids["half"], 1, 140, 10);
    draw.image(ids["two"], 0, 180, 10);
    paint();
    const auto& missing = textures->missing();
    EXPECT_NE(std::find(missing.begin(), missing.end(), "nothing_yet"), missing.end());
    EXPECT_NE(std::find(missing.begin(), missing.end(), "half"), missing.end()) << "one of its frames";
    EXPECT_EQ(std::find(missing.begin(), missing.end(), "two"), missing.end());
    EXPECT_NE(px(40, 30), kBlack);
    EXPECT_EQ(px(115, 25), kGreen) << "the frame that has art shows it";
    const Rgb stand_in = px(143, 25);
    EXPECT_NE(stand_in, kBlack);
    EXPECT_NE(stand_in, kGreen);
}

TEST_P(RenderTest, ArtIsMadeForTheTargetScale) {
    open(200, 100, 2); // two pixels per logical pixel
    draw.image(ids["arrow"], 0, 10, 10);
    paint();
    EXPECT_EQ(px(21, 20), kRed);
    EXPECT_EQ(px(58, 20), kBlue);
    EXPECT_EQ(px(62, 20), kBlack);
    EXPECT_EQ(px(21, 9), kBlack);
}

// Made a step at a time, a large texture is said to be made only at the call after the one
// that sent it to the graphics card, so that the card takes it in before a frame draws it;
// a small one, or art kept as pixels, at once. Either way it is there from the first call.
TEST_P(RenderTest, ALargeTextureMadeInStepsIsSaidToBeMadeATurnLater) {
    write_png(dir / "large.png", 600, 600, [](int, int) { return 0x336699u; });
    add({"large", 1, 600, 600, 0, 0, {0, 0, 600, 600}, "large", false});
    ASSERT_GT(600u * 600u * 4u, ImageTextures::kLargeUpload);
    ASSERT_LT(20u * 10u * 4u, ImageTextures::kLargeUpload);
    open(20, 20);
    for (const char* name : {"large", "arrow"}) {
        SCOPED_TRACE(name);
        const int id = ids[name];
        const bool later = GetParam() == Keep::textures && std::string(name) == "large";
        EXPECT_EQ(textures->make_within(id, 0), !later);
        EXPECT_NE(textures->find(id), nullptr);
        EXPECT_TRUE(textures->make_within(id, 0));
        EXPECT_TRUE(textures->make_within(id, 0));
    }
}

// A host that makes its art in slices draws an image first needed mid-scene once it is
// made, a step a frame, never making it whole in the frame that first draws it.
TEST_P(RenderTest, AnImageFirstDrawnLaterIsMadeInStepsWhenSlicing) {
    open(20, 20);
    textures->make_at_first_use(false);
    const int arrow = ids["arrow"], two = ids["two"];
    EXPECT_EQ(textures->get(arrow), nullptr);
    EXPECT_EQ(textures->get(two), nullptr);
    EXPECT_EQ(textures->get(arrow), nullptr); // asked for once
    EXPECT_EQ(textures->made(), 0);
    int calls = 0;
    while (!(textures->find(arrow) && textures->find(two)) && calls < 10) {
        textures->make_asked_within(1); // a step each, the budget long gone
        ++calls;
    }
    EXPECT_GT(calls, 2); // a few steps each
    EXPECT_LT(calls, 10);
    EXPECT_NE(textures->get(arrow), nullptr);
    EXPECT_FALSE(textures->make_asked_within(0)); // nothing left to make
    // A new scene's art lets go of what was asked for and not made yet.
    EXPECT_EQ(textures->get(ids["half"]), nullptr);
    textures->make({arrow}, true);
    EXPECT_FALSE(textures->make_asked_within(0));
    EXPECT_EQ(textures->find(ids["half"]), nullptr);
}

// A window's scale is rarely whole (1.05 on a screen 1,000 pixels high): an opaque
// drawing must still come out opaque to its last column and row, or a backdrop is blended
// over a fill at every frame instead of copied, and a thin line of the fill shows through.
TEST_P(RenderTest, AnOpaqueDrawingStaysOpaqueAtEveryScaleOfAWindow) {
    {
        std::ofstream svg(dir / "wall.svg");
        svg << R"(<svg xmlns="http://www.w3.org/2000/svg" width="512" height="910">)"
            << R"(<rect width="512" height="910" fill="#336699"/><rect y="455" width="512" height="455" fill="#ffcc00"/></svg>)";
    }
    add({"wall", 1, 512, 910, 0, 0, {0, 0, 512, 910}, "wall", false});
    for (const double scale : {0.35, 0.85, 1.05, 1.1, 1.15, 1.35, 1.55, 2.05}) {
        open(8, 8, scale);
        const ImageTexture* t = textures->get(ids["wall"]);
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->opaque) << "at " << scale;
        const SDL_Rect f = t->frames.front();
        EXPECT_EQ(f.w, std::lround(512 * scale));
        EXPECT_EQ(f.h, std::lround(910 * scale));
        if (!t->pixels) continue;
        // The colours as drawn out to the far corners.
        auto at = [&](int x, int y) {
            return static_cast<const Uint32*>(t->pixels->pixels)[(f.y + y) * t->pixels->pitch / 4 + f.x + x];
        };
        const int meet = int(455 * scale);
        EXPECT_EQ(at(f.w - 1, meet - 2), 0xFF336699u) << "at " << scale;
        EXPECT_EQ(at(f.w - 1, meet + 2), 0xFFFFCC00u) << "at " << scale;
        EXPECT_EQ(at(f.w - 1, 0), 0xFF336699u) << "at " << scale;
        EXPECT_EQ(at(f.w - 1, f.h - 1), 0xFFFFCC00u) << "at " << scale;
    }
}

TEST_P(RenderTest, TextIsTintedAlignedAndRimmed) {
    open(300, 100);
    const int font = draw.add_font({ids["font"], 32, true, -8});
    draw.set_font(font);
    draw.set_colour(Colour::hex(0xFFFF00));
    draw.set_halign(HAlign::center);
    draw.set_valign(VAlign::middle);
    draw.text(150, 50, "HIH");
    paint();
    // The ink spans a block centred on the anchor.
    int left = 300, right = -1, top = 100, bottom = -1, yellow = 0, dark_rim = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 300; ++x) {
            const Rgb c = px(x, y);
            if (c == kBlack) continue;
            left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
            yellow += c.r > 200 && c.g > 200 && c.b < 60;
        }
    for (int x = left; x <= right; ++x) dark_rim += px(x, 50) == kBlack;
    EXPECT_NEAR((left + right) / 2.0, 150, 2);
    EXPECT_NEAR((top + bottom) / 2.0, 50, 6);
    EXPECT_GT(right - left, 45); // three narrow glyphs, 8 pixels over one another
    EXPECT_GT(yellow, 100) << "white glyphs take the text colour";
    // The rim is black: inside the block, along the middle line, some pixels stay black.
    EXPECT_GT(dark_rim, 0);
}

TEST_P(RenderTest, CanvasFillsTheScreenWithTheBackgroundAndLeavesBlackBars) {
    Runtime rt;
    SceneData sd;
    sd.background = Colour::hex(0x336699);
    rt.add_scene("blue", sd);
    rt.start_scene_now("blue");
    rt.step();
    target = SDL_CreateRGBSurfaceWithFormat(0, 1024, 910, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer = SDL_CreateSoftwareRenderer(target);
    Canvas canvas(renderer, bank, dir.string(), 1, Typefaces::find(), GetParam());
    canvas.frame(rt, fit_viewport(1024, 910, 512, 910), nullptr, target);
    SDL_RenderFlush(renderer);
    EXPECT_EQ(px(255, 400), kBlack);
    EXPECT_EQ(px(256, 400), (Rgb{0x33, 0x66, 0x99}));
    EXPECT_EQ(px(767, 400), (Rgb{0x33, 0x66, 0x99}));
    EXPECT_EQ(px(768, 400), kBlack);
}

TEST_P(RenderTest, OutlinedTextInOneCallLooksLikeTheTextDrawnAtEveryOffsetAndThenOnTop) {
    open(200, 100, 1, {40, 90, 160});
    const int font = draw.add_font({ids["font"], 32, true, -8});
    draw.set_font(font);
    const Colour rim = Colour::hex(0x333333), fill = Colour::hex(0xFFCC00);
    // Drawn the long way: in the rim colour at the nine offsets of one pixel, then on top.
    draw.set_colour(rim);
    for (int i = -1; i <= 1; ++i)
        for (int n = -1; n <= 1; ++n) draw.text(20 + i, 20 + n, "8");
    draw.set_colour(fill);
    draw.text(20, 20, "8");
    paint();
    std::vector<Rgb> long_way;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) long_way.push_back(px(x, y));
    SDL_SetRenderDrawColor(renderer, 40, 90, 160, 255);
    SDL_RenderClear(renderer);
    draw.text_outlined(20, 20, "8", rim, 1);
    ASSERT_EQ(draw.commands().size(), 1u);
    paint();
    int differ = 0, inked = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x) {
            const Rgb a = long_way[static_cast<std::size_t>(y * 100 + x)], b = px(x, y);
            inked += a != Rgb{40, 90, 160} ? 1 : 0;
            const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            differ += d > 8 ? 1 : 0; // blending rounds at each of the long way's twenty layers
        }
    EXPECT_GT(inked, 300);
    EXPECT_EQ(differ, 0);
}

// Painted into pixels, an opaque backdrop over the whole screen is copied only where the
// next call does not take it from where it lies: the frame is the one a blended backdrop
// gives, inside the clip, and nothing changes outside it.
// Outlined glyphs made ahead, a few rows a step, are the ones made at their first use.
TEST_P(RenderTest, OutlinedGlyphsMadeAheadInStepsAreTheOnesMadeAtFirstUse) {
    if (GetParam() != Keep::pixels) GTEST_SKIP() << "the same glyphs, kept as textures";
    open(200, 200, 1.5);
    const Colour rim{40, 50, 60}, fills[] = {{255, 0, 0}, {250, 240, 10}};
    int steps = 1;
    while (!textures->make_outlined_within(ids["font"], rim, 2, {fills[0], fills[1]}, 1)) ++steps;
    EXPECT_GT(steps, 10);
    ImageTextures at_first_use(renderer, bank, dir.string(), 1.5, Typefaces::find(), Keep::pixels);
    for (const Colour fill : fills) {
        // Made already: found without a step more.
        ASSERT_TRUE(textures->make_outlined_within(ids["font"], rim, 2, {fill}, 1));
        auto outlined_pixels = [&](ImageTextures& t) {
            const ImageTexture::Outlined* o = t.outlined(ids["font"], fill, rim, 2);
            return o ? o->pixels.get() : nullptr;
        };
        SDL_Surface* a = outlined_pixels(*textures);
        SDL_Surface* b = outlined_pixels(at_first_use);
        ASSERT_TRUE(a && b);
        ASSERT_EQ(a->h, b->h);
        for (int y = 0; y < a->h; ++y)
            ASSERT_EQ(std::memcmp(static_cast<Uint8*>(a->pixels) + y * a->pitch, static_cast<Uint8*>(b->pixels) + y * b->pitch,
                                  static_cast<std::size_t>(a->w) * 4),
                      0)
                << "row " << y;
    }
}

TEST_P(RenderTest, ABackdropCopiedLateLooksLikeOneBlendedFirst) {
    if (GetParam() != Keep::pixels) GTEST_SKIP() << "the SDL painter always copies the backdrop first";
    write_png(dir / "wall.png", 80, 60, [](int x, int y) { return Uint32(x * 3) << 16 | Uint32(y * 4) << 8 | 0x40u; });
    add({"wall", 1, 80, 60, 0, 0, {0, 0, 80, 60}, "wall", false});
    const std::vector<SDL_Rect> clip{{2, 2, 30, 24}, {36, 4, 40, 30}, {10, 40, 20, 15}, {50, 45, 25, 12}};
    auto frame = [&](bool covers) {
        open(80, 60);
        SDL_FillRect(target, nullptr, 0xFFFF00FFu);
        draw.image(ids["wall"], 0, 0, 0);
        draw.image(ids["two"], 0, 40, 8);                // plain, in the second rectangle
        draw.image(ids["half"], 0, 20, 10, 1.3, 0.7);    // scaled, over the first two
        draw.image(ids["arrow"], 0, 12, 48, -1.5, 1.2);  // mirrored, in the third only
        draw.image(ids["two"], 1, 58, 30, 1.0, 1.0, 30); // turned, over the second and fourth
        SDL_RenderFlush(renderer);
        pixels->draw(target, draw.commands(), draw, 0, 0, vp, clip, covers);
        draw.clear_commands();
        std::vector<Rgb> out;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 80; ++x) out.push_back(px(x, y));
        return out;
    };
    const std::vector<Rgb> blended = frame(false), copied = frame(true);
    int outside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            const SDL_Point p{x, y};
            const bool in = std::any_of(clip.begin(), clip.end(), [&](const SDL_Rect& r) { return SDL_PointInRect(&p, &r); });
            ASSERT_EQ(copied[std::size_t(y * 80 + x)], blended[std::size_t(y * 80 + x)]) << "at " << x << "," << y;
            outside += !in && copied[std::size_t(y * 80 + x)] == (Rgb{255, 0, 255});
        }
    EXPECT_EQ(outside, 80 * 60 - 30 * 24 - 40 * 30 - 20 * 15 - 25 * 12);
}

INSTANTIATE_TEST_SUITE_P(Painters, RenderTest, ::testing::Values(Keep::textures, Keep::pixels),
                         [](const ::testing::TestParamInfo<Keep>& i) {
                             return i.param == Keep::pixels ? std::string("IntoPixels") : std::string("ThroughSdl");
                         });

// Every scene's backdrop, made for a window at the scales screens give it, is opaque out to
// its edges: one partly clear pixel and it is blended over a fill at every frame.
TEST(GameArt, EveryBackdropIsOpaqueAtTheScalesOfAWindow) {
    const std::string data = KIVARO_SOURCE_DATA_DIR;
    ImageBank bank;
    bank.load(data + "/images/images.txt");
    std::set<std::string> backdrops;
    for (const fs::directory_entry& e : fs::directory_iterator(data + "/scenes"))
        if (e.path().extension() == ".scene") {
            const SceneData sd = load_scene_file(e.path().stem().string(), e.path().string());
            if (!sd.backdrop.empty()) backdrops.insert(sd.backdrop);
        }
    ASSERT_GE(backdrops.size(), 5u);
    ASSERT_EQ(TTF_Init(), 0);
    const Typefaces faces = Typefaces::find();
    // A small screen, a laptop's 1,080 rows, a 1,440-row and a 2,160-row screen.
    for (const double scale : {0.75, 1.0, 1.05, 1.5, 2.2}) {
        SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
        ASSERT_NE(renderer, nullptr);
        {
            ImageTextures textures(renderer, bank, data + "/images", scale, faces, Keep::pixels);
            for (const std::string& b : backdrops) {
                const ImageTexture* t = textures.get(bank.id(b));
                ASSERT_NE(t, nullptr) << b;
                EXPECT_TRUE(t->opaque) << b << " at " << scale;
            }
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }
}

} // namespace
} // namespace kv::sdl
