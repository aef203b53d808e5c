/*
 * Wraps a kind's press, release and draw handlers so that a pressed button looks pressed. The
 * press wrapper records the entity and the frame, the release wrapper ends the hold, and the draw
 * wrapper picks the look from that record. The three share it through one shared_ptr, which lives
 * as long as the handlers do.
 */
#include "frame/pressed_look.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kv {

namespace {
// The last press on an entity of the kind. Kept beside the handlers, not in the entity's
// variables: the look is only drawn and must leave the game's state as it was.
struct LastPress {
    // One record serves the whole kind, so a press on another entity of it takes the look over.
    std::uint64_t entity = 0;
    std::int64_t pressed_at = -1;
    bool held = false;
};
} // namespace

void give_pressed_look(Runtime& rt, Kind& k, PressedLook look) {
    auto last = std::make_shared<LastPress>();
    // The old handlers move into the wrappers; a handler assigned to the kind later would replace
    // its wrapper.
    Handler press = std::move(k.press), release = std::move(k.global_release), draw = std::move(k.draw);
    k.press = [&rt, last, press, takes = look.takes, shows = look.shows](Entity& e) {
        if (takes && !takes(e)) return;
        if (!shows || shows(e)) *last = {e.id, rt.frame(), true};
        if (press) press(e);
    };
    k.global_release = [last, release](Entity& e) {
        if (e.id == last->entity) last->held = false;
        if (release) release(e);
    };
    k.draw = [&rt, last, look, draw](Entity& e) {
        // Pressed in frame 100 and let go in 103, the look lasts through frame 111 (11 < 12) and
        // ends in 112.
        const bool pressed = e.id == last->entity && (last->held || rt.frame() - last->pressed_at < kPressedFrames);
        if (!pressed || e.image < 0) {
            if (draw) draw(e);
            else rt.draw_self(e);
            return;
        }
        Draw& d = rt.draw();
        if (look.image >= 0) {
            const int frames = rt.images().get(look.image).frames;
            const int frame = e.display_frame() < frames ? e.display_frame() : 0;
            d.image(look.image, frame, e.x, e.y, e.xscale, e.yscale, e.angle, kWhite, e.alpha);
        } else {
            d.image(e.image, e.display_frame(), e.x, e.y, e.xscale * look.sink, e.yscale * look.sink, e.angle, kWhite, e.alpha);
        }
        if (look.over >= 0) d.image(look.over, 0, e.x, e.y, e.xscale, e.yscale, e.angle, kWhite, e.alpha);
    };
    // Comes after k.draw is set, because make_with_scene wraps the draw handler it finds.
    for (int image : {look.image, look.over})
        if (image >= 0) make_with_scene(rt, k, image);
}

void make_with_scene(Runtime& rt, Kind& k, int image) {
    auto drawn_in = std::make_shared<std::uint64_t>(0); // the scene it was last drawn for
    Handler draw = std::move(k.draw);
    k.draw = [&rt, drawn_in, image, draw](Entity& e) {
        if (draw) draw(e);
        else rt.draw_self(e);
        Draw& d = rt.draw();
        // The scene is marked only while recording, so an unrecorded frame leaves the image still
        // to be made; later entities of the kind find the mark and skip it.
        if (d.recording() && *drawn_in != d.scene) {
            *drawn_in = d.scene;
            d.image(image, 0, e.x, e.y, 1, 1, 0, kWhite, 0);
        }
    };
}

void give_pressed_look(Runtime& rt, Kind& k, std::string_view image_name) {
    PressedLook look;
    look.image = rt.images().id(std::string(image_name) + "_pulsado");
    give_pressed_look(rt, k, look);
}

} // namespace kv
