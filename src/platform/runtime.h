#pragma once
#include "platform/draw.h"
#include "platform/entity.h"
#include "platform/images.h"
#include "platform/particles.h"
#include "platform/random.h"
#include "platform/scene_data.h"
#include "platform/services.h"
#include "platform/sound.h"
#include "platform/spatial_index.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace kv {

using Handler = std::function<void(Entity&)>;
using CollisionHandler = std::function<void(Entity& self, Entity& other)>;
using ServiceHandler = std::function<void(Entity&, const ServiceEvent&)>;

// An entity kind: its image, its object data and its table of handlers.
struct Kind {
    std::string name;
    int id = -1;
    int image = -1; // the image an entity of this kind starts with
    int mask = -1;  // the image whose box collision tests use; -1: the entity's own image
    bool solid = false;
    int depth = 0;
    bool visible = true;
    double anim_speed = 1;
    bool persistent = false; // its entities outlive the scene that made them

    Handler create;
    Handler step;
    std::array<Handler, 5> timer;
    Handler press;          // the pointer pressed while over the entity's box
    Handler global_press;   // the pointer pressed anywhere
    Handler global_release; // the pointer released anywhere
    Handler back_key;       // the back key pressed (Escape, Backspace, a phone's back key)
    Handler draw;           // without one, the entity is drawn as its image
    Handler draw_late;      // after all other drawing of the frame
    ServiceHandler service; // a notification of the advertising service
    std::vector<std::pair<int, CollisionHandler>> collisions;

    // Declares a handler for every frame in which this kind's box overlaps one of `other`.
    Kind& on_collision(int other, CollisionHandler h) {
        collisions.emplace_back(other, std::move(h));
        return *this;
    }
    // The handler of a timer, by the name the kind gives its timers (an enum next to the kind).
    template <class Timer> Kind& on_timer(Timer which, Handler h) {
        timer.at(static_cast<std::size_t>(which)) = std::move(h);
        return *this;
    }
};

struct Pointer {
    double x = 0, y = 0; // scene coordinates
    bool held = false;
    bool pressed = false;  // in this frame
    bool released = false; // in this frame
};

// A path: points followed in a straight line from one to the next.
struct Path {
    std::vector<std::pair<double, double>> points;
    bool closed = false;
};

// A blink sequence: moments at frame counts from the sequence's start.
struct Timeline {
    std::vector<std::pair<int, Handler>> moments; // in rising frame order
    int length() const { return moments.empty() ? 0 : moments.back().first + 1; }
};

struct SceneDef {
    std::string name;
    SceneData data;
    std::function<void()> code; // runs after the creation handlers of the placed entities
};

// The 2D runtime: entity kinds and entities, the frame loop, timers, eased moves, paths,
// blink sequences, box queries, scenes, input, drawing, particles and sound.
//
// The frame, in order:
//   1. eased moves advance            5. speeds are added to positions (paths, animation)
//   2. timers, then blink sequences   6. collision handlers, after movement
//   3. pointer and key handlers       7. drawing: by depth (higher first), then late draw
//   4. per-frame handlers
// Service events are handled between frames, before phase 1; a change of scene asked
// for during a frame takes effect after its drawing.
//
// Entities run their handlers in creation order. Each phase visits the entities that
// existed when it began; one created during a phase joins from the next phase on. A
// removed entity runs no further handler and is forgotten at the end of the frame.
class Runtime {
public:
    Runtime();

    // Kinds. A kind is defined once, by name; every later look-up of a name that was never
    // defined is a NameError. Game code resolves the ids it uses once, when it registers.
    Kind& define_kind(std::string_view name); // NameError when it is already defined
    Kind& kind(std::string_view name);        // NameError when unknown
    const Kind& kind(std::string_view name) const;
    Kind& kind(int id) { return *kinds_.at(static_cast<std::size_t>(id)); }
    int kind_id(std::string_view name) const; // NameError when unknown
    bool has_kind(std::string_view name) const;
    const Kind& kind_of(const Entity& e) const { return kind_at(e.kind); }
    const std::string& kind_name(int id) const { return kinds_.at(static_cast<std::size_t>(id))->name; }
    bool is(const Entity& e, std::string_view kind) const;
    int kind_count() const { return static_cast<int>(kinds_.size()); }

    // Entities. The overloads that take a kind's name look it up (NameError when unknown):
    // they serve tests and tools; game code passes the ids it resolved.
    Entity& create(std::string_view kind, double x, double y);
    Entity& create(int kind, double x, double y);
    void remove(Entity& e);
    // Keeps position, speeds, variables, timers and place in the order; takes the new
    // kind's image, object data and handlers, then runs its creation handler.
    void turn_into(Entity& e, int kind);
    void turn_into(Entity& e, std::string_view kind) { turn_into(e, kind_id(kind)); }
    Entity* find(std::uint64_t id);

    // Every live entity of a kind, in order; safe while handlers create and remove.
    template <class F> void each(int kind, F&& f) {
        Iterating guard(*this);
        const std::size_t n = entities_.size();
        for (std::size_t i = 0; i < n; ++i) {
            Entity& e = *entities_[i];
            if (e.alive && e.kind == kind) f(e);
        }
    }
    template <class F> void each(std::string_view kind, F&& f) { each(kind_id(kind), std::forward<F>(f)); }
    template <class F> void each_entity(F&& f) {
        Iterating guard(*this);
        const std::size_t n = entities_.size();
        for (std::size_t i = 0; i < n; ++i)
            if (entities_[i]->alive) f(*entities_[i]);
    }
    int count(std::string_view kind) const;
    int count(int kind) const;
    bool exists(std::string_view kind) const { return count(kind) > 0; }
    bool exists(int kind) const { return count(kind) > 0; }
    Entity* first(std::string_view kind);
    Entity* first(int kind);
    std::vector<Entity*> live() const; // every live entity, in order

    // Timers: k >= 1 runs timer n's handler once, k frames from now (setting it again
    // restarts the count); k <= 0 cancels it without running it.
    void set_timer(Entity& e, int n, long long k);
    long long timer_left(const Entity& e, int n) const; // -1 when not running
    // The same, by the name the kind gives the timer (an enum next to the kind).
    template <class Timer>
    requires std::is_enum_v<Timer>
    void set_timer(Entity& e, Timer n, long long k) { set_timer(e, static_cast<int>(n), k); }
    template <class Timer>
    requires std::is_enum_v<Timer>
    long long timer_left(const Entity& e, Timer n) const { return timer_left(e, static_cast<int>(n)); }

    // Eased moves: put on (x0, y0) at once; in phase 1 of each later frame t grows by 1;
    // at t = d the entity stands exactly on (x1, y1) and the move ends.
    void ease_move(Entity& e, double x0, double y0, double x1, double y1, int frames, Ease curve);
    void ease_to(Entity& e, double x1, double y1, int frames, Ease curve) { ease_move(e, e.x, e.y, x1, y1, frames, curve); }

    // Paths and blink sequences.
    int add_path(std::string name, Path p);
    int path_id(std::string_view name) const;
    const Path& path(int id) const { return paths_.at(static_cast<std::size_t>(id)); }
    // Follows a path at `speed` pixels a frame; `absolute` takes its points as they are,
    // otherwise the path starts where the entity stands.
    void path_start(Entity& e, int path, double speed, PathEnd end, bool absolute);
    void path_set_position(Entity& e, double position); // 0..1 of its length
    int add_timeline(std::string name, Timeline t);
    int timeline_id(std::string_view name) const;
    void timeline_start(Entity& e, int timeline, bool loop, int at = 0);

    // Box queries.
    bool has_box(const Entity& e) const {
        const Kind& k = kind_at(e.kind);
        const int img = k.mask >= 0 ? k.mask : e.image.get();
        return img >= 0 && img < images_.size();
    }
    Box box_at(const Entity& e, double x, double y) const; // absolute, placed at (x, y)
    Box box(const Entity& e) const { return box_at(e, e.x, e.y); }
    bool overlaps(const Entity& a, const Entity& b) const;
    // Free when e's box at (x, y) would overlap no solid entity but e itself.
    bool place_free(const Entity& e, double x, double y) const;
    // The first entity of `kind` (solid or not, not e) that e's box at (x, y) would overlap.
    Entity* meeting(const Entity& e, double x, double y, int kind) const;
    bool place_meeting(const Entity& e, double x, double y, int kind) const { return meeting(e, x, y, kind) != nullptr; }
    bool place_meeting(const Entity& e, double x, double y, std::string_view kind) const;
    // The first entity of `kind` whose box holds the point.
    Entity* at_point(int kind, double px, double py) const;
    Entity* at_point(std::string_view kind, double px, double py) const;
    // Moves e to the nearest position whose x and y are multiples of `grid`; a position
    // exactly half-way goes to the larger multiple.
    static void snap(Entity& e, double grid = 64);

    // Scenes.
    void add_scene(std::string name, SceneData data = {});
    void set_scene_code(std::string_view name, std::function<void()> code);
    void load_scenes(const std::string& dir); // every scene of the order file scenes.txt
    bool has_scene(std::string_view name) const;
    const std::vector<std::string>& scene_order() const { return order_; }
    const SceneDef* scene_def(std::string_view name) const;
    void goto_scene(std::string_view name); // takes effect between frames
    void goto_next_scene();
    void start_scene_now(std::string_view name); // the first scene, or a test's scene
    const std::string& scene() const { return scene_; }
    const std::string& pending_scene() const { return pending_; }
    int scene_width() const { return width_; }
    int scene_height() const { return height_; }
    Colour background() const { return background_; }
    double camera_left = 0, camera_top = 0;
    static constexpr int kViewWidth = 512, kViewHeight = 910;
    // Checks that every placement of every scene names a known kind and every backdrop a
    // known image (DataError), and that no scene has code without data (NameError).
    void validate_scenes() const;

    // Input, queued by a backend or a script and applied at the start of the next frame.
    void press(double x, double y);
    void move(double x, double y);
    void release(double x, double y);
    void back();
    const Pointer& pointer() const { return pointer_; }
    // Where the pointer stands and whether it is held, as a recorded run found it when its
    // scene began: a replay starts from the same pointer.
    void place_pointer(double x, double y, bool held) { pointer_.x = x, pointer_.y = y, pointer_.held = held; }
    // Watchers of a run for a recording: a scene about to place its entities (its name), and
    // every input applied at the start of a frame (0 press, 1 move, 2 release, 3 back).
    std::function<void(const std::string& scene)> on_scene_begin;
    std::function<void(int type, double x, double y)> on_input;

    // The frame.
    void step();
    std::int64_t frame() const { return frame_; }
    // The game asks to end (the exit sign's yes); the loop that runs it stops after this frame.
    void request_quit() { quit_ = true; }
    bool quit_requested() const { return quit_; }
    void cancel_quit() { quit_ = false; }

    // The runtime's one score value.
    double score = 0;

    // Without drawing (a run that shows no frame), phase 7 runs only the draw handlers, in
    // their order, for what they do besides drawing (they draw random numbers), and the
    // drawing list stays empty.
    // The particles, which only ever show, are then not made at all.
    void set_drawing(bool on) {
        draw_.set_recording(on);
        particles_.set_shown(on);
    }

    Draw& draw() { return draw_; }
    Sound& sound() { return sound_; }
    Random& random() { return random_; }
    Particles& particles() { return particles_; }
    ImageBank& images() { return images_; }
    const ImageBank& images() const { return images_; }
    Services services;
    void draw_self(Entity& e); // the default drawing: the entity's image

private:
    struct Iterating {
        explicit Iterating(Runtime& r) : rt(r) { ++rt.iterating_; }
        ~Iterating() { --rt.iterating_; }
        Runtime& rt;
    };
    Entity& spawn(int kind, double x, double y);
    void run(const Handler& h, Entity& e);
    void purge();
    // Brings the box index up to date with every box written since; asked before every
    // query, mostly with nothing to do.
    void sync() const {
        if (synced_writes_ != box_writes || !box_changed_.empty()) sync_changes();
    }
    void sync_changes() const;
    void place_in_index(Entity& e) const;
    void count_live(int kind, int change);
    void begin_scene(const std::string& name);
    void check_scene(const SceneDef& s) const; // throws DataError
    void phase_moves();
    void phase_timers();
    void phase_input();
    void phase_step();
    void phase_motion();
    void phase_collisions();
    void phase_draw();

    // Each kind kept where it was made: handlers may register kinds while one runs.
    std::vector<std::unique_ptr<Kind>> kinds_;
    Kind& kind_at(int id) { return *kinds_[static_cast<std::size_t>(id)]; }
    const Kind& kind_at(int id) const { return *kinds_[static_cast<std::size_t>(id)]; }
    std::unordered_map<std::string, int> kind_ids_;
    std::vector<std::unique_ptr<Entity>> entities_;
    std::uint64_t next_id_ = 1;
    int iterating_ = 0;
    std::vector<int> live_by_kind_; // live entities of each kind
    mutable SpatialIndex index_;
    struct DrawItem {
        int depth;
        int kind; // 0 entity, 1 particle system
        std::size_t index;
    };
    std::vector<DrawItem> draw_items_; // kept from frame to frame: no allocation a frame
    mutable std::uint64_t synced_writes_ = 0;
    mutable std::vector<Entity*> box_changed_; // entities whose box may have changed since

    std::vector<Path> paths_;
    std::unordered_map<std::string, int> path_ids_;
    std::vector<Timeline> timelines_;
    std::unordered_map<std::string, int> timeline_ids_;

    std::vector<SceneDef> scenes_;
    std::vector<std::string> order_;
    std::string order_file_; // scenes.txt, where the order was read
    std::string scene_, pending_;
    std::uint64_t scenes_begun_ = 0;
    int width_ = kViewWidth, height_ = kViewHeight;
    Colour background_ = kBlack;
    int backdrop_ = -1;

    struct InputEvent {
        enum Type { press, move, release, back } type;
        double x, y;
    };
    std::vector<InputEvent> queued_;
    Pointer pointer_;
    bool back_now_ = false;

    std::int64_t frame_ = 0;
    bool quit_ = false;

    Draw draw_;
    Sound sound_;
    Random random_;
    Particles particles_;
    ImageBank images_;
};

} // namespace kv
