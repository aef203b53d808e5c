/*
 * Keeps the entities of the running scene and drives them frame by frame through the handlers of
 * their kinds. step() turns queued input into pointer state, runs the phases in a fixed order from
 * eased moves to drawing, frees the dead and only then changes the scene, if one was asked for.
 * remove() merely marks an entity dead; purge() deletes it, but not while a loop over the entities
 * is under way, so references stay good inside handlers. Box queries go through index_, which
 * sync() brings up to date before each look.
 */
#include "platform/runtime.h"

#include "platform/data_reader.h"
#include "platform/ease.h"

#include <algorithm>
#include <cmath>

namespace kv {

Runtime::Runtime() {
    sound_.set_frame(0);
    index_.reset(-256, -256, kViewWidth + 256.0, kViewHeight + 256.0);
}

// ---- Kinds --------------------------------------------------------------------------

Kind& Runtime::define_kind(std::string_view name) {
    // Names are unique, and the id is the position in kinds_. Each kind sits behind its own
    // pointer, so the reference returned here stays good when later kinds make the vector grow.
    if (has_kind(name)) throw NameError("kind '" + std::string(name) + "' is defined twice");
    Kind k;
    k.name = std::string(name);
    k.id = static_cast<int>(kinds_.size());
    kind_ids_[k.name] = k.id;
    kinds_.push_back(std::make_unique<Kind>(std::move(k)));
    return *kinds_.back();
}

int Runtime::kind_id(std::string_view name) const {
    auto it = kind_ids_.find(std::string(name));
    if (it == kind_ids_.end()) throw NameError("unknown kind '" + std::string(name) + "'");
    return it->second;
}

bool Runtime::has_kind(std::string_view name) const { return kind_ids_.count(std::string(name)) > 0; }

Kind& Runtime::kind(std::string_view name) { return kind_at(kind_id(name)); }
const Kind& Runtime::kind(std::string_view name) const { return kind_at(kind_id(name)); }

bool Runtime::is(const Entity& e, std::string_view kind) const { return e.kind == kind_id(kind); }

// ---- Entities -----------------------------------------------------------------------

Entity& Runtime::spawn(int kind, double x, double y) {
    // No creation handler runs in here: begin_scene() relies on that to place a whole scene before
    // any handler looks around in it. create() is this plus the handler.
    if (kind < 0 || kind >= kind_count()) throw NameError("no kind has the id " + std::to_string(kind));
    const Kind& k = kind_at(kind);
    auto e = std::make_unique<Entity>();
    e->id = next_id_++;
    e->kind = kind;
    e->x = x;
    e->y = y;
    e->image = k.image;
    e->depth = k.depth;
    e->visible = k.visible;
    e->anim_speed = k.anim_speed;
    count_live(kind, +1);
    // This is the list sync_changes() works through. The new entity is noted at once, so that the
    // next box query finds it in the index.
    e->box_changed = &box_changed_;
    note_box_write(*e);
    entities_.push_back(std::move(e));
    return *entities_.back();
}

void Runtime::run(const Handler& h, Entity& e) {
    if (h && e.alive) h(e);
}

// The entity handed back may already be dead, or of another kind, if its creation handler removed
// or turned it.
Entity& Runtime::create(int kind, double x, double y) {
    Entity& e = spawn(kind, x, y);
    Iterating guard(*this); // the creation handler may create and remove
    run(kind_at(kind).create, e);
    return e;
}

Entity& Runtime::create(std::string_view name, double x, double y) { return create(kind_id(name), x, y); }

void Runtime::remove(Entity& e) {
    // Counted down on the first call only, so removing an entity twice leaves the count right. The
    // object stays in entities_ until purge(), but it leaves the index at once, so queries later
    // in the same frame no longer find it.
    if (e.alive) count_live(e.kind, -1);
    e.alive = false;
    index_.erase(e);
    e.move.active = false;
    e.path.path = -1;
    e.timeline.timeline = -1;
    e.timer_at.fill(-1);
}

void Runtime::turn_into(Entity& e, int id) {
    if (!e.alive) return;
    const Kind& k = *kinds_.at(static_cast<std::size_t>(id));
    // An id out of range has thrown in at() above, before any count changed. Position, scale,
    // timers, path and visibility carry over; image and depth come from the new kind, whose
    // creation handler then runs.
    count_live(e.kind, -1);
    count_live(id, +1);
    e.kind = id;
    note_box_write(e); // its solidity and mask may differ
    e.image = k.image;
    e.depth = k.depth;
    Iterating guard(*this);
    run(k.create, e);
}

Entity* Runtime::find(std::uint64_t id) {
    for (auto& e : entities_)
        if (e->id == id && e->alive) return e.get();
    return nullptr;
}

int Runtime::count(int kind) const {
    // live_by_kind_ grows on demand and may be shorter than the list of kinds; an id past its end
    // has had no entity yet and counts 0.
    return kind >= 0 && kind < static_cast<int>(live_by_kind_.size()) ? live_by_kind_[static_cast<std::size_t>(kind)] : 0;
}

void Runtime::count_live(int kind, int change) {
    if (kind < 0) return;
    if (static_cast<std::size_t>(kind) >= live_by_kind_.size()) live_by_kind_.resize(static_cast<std::size_t>(kind) + 1, 0);
    live_by_kind_[static_cast<std::size_t>(kind)] += change;
}

int Runtime::count(std::string_view kind) const { return count(kind_id(kind)); }

Entity* Runtime::first(std::string_view kind) { return first(kind_id(kind)); }

Entity* Runtime::first(int kind) {
    for (auto& e : entities_)
        if (e->alive && e->kind == kind) return e.get();
    return nullptr;
}

// A snapshot in creation order. The pointers hold until the next purge that does its work, though
// an entity in it may die before then.
std::vector<Entity*> Runtime::live() const {
    std::vector<Entity*> out;
    for (const auto& e : entities_)
        if (e->alive) out.push_back(e.get());
    return out;
}

void Runtime::purge() {
    // Deleting now would leave a running loop with dangling references and shifted indexes. The
    // dead wait for the purge at the end of step().
    if (iterating_ > 0) return;
    sync(); // the list of changed boxes may name an entity about to go
    std::erase_if(entities_, [](const std::unique_ptr<Entity>& e) { return !e->alive; });
}

// ---- Timers, moves, paths, sequences ------------------------------------------------

void Runtime::set_timer(Entity& e, int n, long long k) {
    if (n < 0 || n > 4) return;
    // Stored as the frame it is due: k = 3 set in frame 100 gives 103, and phase_timers() runs it
    // in that frame. A k of 0 or less stops the timer.
    e.timer_at[static_cast<std::size_t>(n)] = k >= 1 ? frame_ + k : -1;
}

long long Runtime::timer_left(const Entity& e, int n) const {
    if (n < 0 || n > 4) return -1;
    auto at = e.timer_at[static_cast<std::size_t>(n)];
    return at < 0 ? -1 : at - frame_;
}

void Runtime::ease_move(Entity& e, double x0, double y0, double x1, double y1, int frames, Ease curve) {
    e.x = x0;
    e.y = y0;
    // A move that takes no time lands at once and ends any earlier one. Otherwise phase_moves()
    // does the work, one count a frame: with frames = 10 the goal is reached in its tenth pass.
    if (frames <= 0) {
        e.x = x1;
        e.y = y1;
        e.move.active = false;
        return;
    }
    e.move = EasedMove{true, curve, x0, y0, x1, y1, 0, frames};
}

int Runtime::add_path(std::string name, Path p) {
    paths_.push_back(std::move(p));
    int id = static_cast<int>(paths_.size()) - 1;
    // A name used again leads to the newer path from now on; the older one keeps its id, so
    // entities already following it are not disturbed.
    path_ids_[std::move(name)] = id;
    return id;
}

int Runtime::path_id(std::string_view name) const {
    auto it = path_ids_.find(std::string(name));
    return it == path_ids_.end() ? -1 : it->second;
}

namespace {

double path_length(const Path& p) {
    double len = 0;
    std::size_t n = p.points.size();
    for (std::size_t i = 1; i < n; ++i)
        len += std::hypot(p.points[i].first - p.points[i - 1].first, p.points[i].second - p.points[i - 1].second);
    if (p.closed && n > 1)
        len += std::hypot(p.points[0].first - p.points[n - 1].first, p.points[0].second - p.points[n - 1].second);
    return len;
}

std::pair<double, double> path_point(const Path& p, double u) {
    if (p.points.empty()) return {0, 0};
    if (p.points.size() == 1) return p.points[0];
    double len = path_length(p);
    // Turns the fraction into a distance and walks the segments until it is used up. For the
    // points (0,0), (10,0), (10,30) the length is 40; u = 0.5 wants 20, the first segment takes
    // 10, and the other 10 are a third of the second: (10,10).
    double want = std::clamp(u, 0.0, 1.0) * len;
    std::vector<std::pair<double, double>> pts = p.points;
    if (p.closed) pts.push_back(pts.front());
    for (std::size_t i = 1; i < pts.size(); ++i) {
        double seg = std::hypot(pts[i].first - pts[i - 1].first, pts[i].second - pts[i - 1].second);
        if (want <= seg || i + 1 == pts.size()) {
            // Two equal points in a row make a segment of length 0, which must not be divided by.
            // The last segment takes whatever distance is left, and the min keeps rounding from
            // carrying it past the final point.
            double f = seg > 0 ? std::min(1.0, want / seg) : 0;
            return {pts[i - 1].first + (pts[i].first - pts[i - 1].first) * f,
                    pts[i - 1].second + (pts[i].second - pts[i - 1].second) * f};
        }
        want -= seg;
    }
    return pts.back();
}

} // namespace

void Runtime::path_start(Entity& e, int path, double speed, PathEnd end, bool absolute) {
    if (path < 0 || path >= static_cast<int>(paths_.size())) return;
    const Path& p = paths_[static_cast<std::size_t>(path)];
    // A negative speed runs the path backwards, so it begins at the far end, position 1.
    e.path = PathFollow{path, speed, speed < 0 ? 1.0 : 0.0, end, 0, 0};
    auto start = path_point(p, e.path.position);
    if (!absolute) {
        // The offset shifts the whole path to where the entity stands: at (100,50), with a path
        // starting at (20,20), it is (80,30) and the entity does not jump. An absolute start
        // leaves it 0, and the entity jumps to the path.
        e.path.dx = e.x - start.first;
        e.path.dy = e.y - start.second;
    }
    e.x = start.first + e.path.dx;
    e.y = start.second + e.path.dy;
}

void Runtime::path_set_position(Entity& e, double position) {
    if (e.path.path < 0) return;
    e.path.position = std::clamp(position, 0.0, 1.0);
    auto pt = path_point(paths_[static_cast<std::size_t>(e.path.path)], e.path.position);
    e.x = pt.first + e.path.dx;
    e.y = pt.second + e.path.dy;
}

int Runtime::add_timeline(std::string name, Timeline t) {
    // Ordered by frame alone; std::sort promises no order between two moments of the same frame.
    std::sort(t.moments.begin(), t.moments.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    timelines_.push_back(std::move(t));
    int id = static_cast<int>(timelines_.size()) - 1;
    timeline_ids_[std::move(name)] = id;
    return id;
}

int Runtime::timeline_id(std::string_view name) const {
    auto it = timeline_ids_.find(std::string(name));
    return it == timeline_ids_.end() ? -1 : it->second;
}

void Runtime::timeline_start(Entity& e, int timeline, bool loop, int at) {
    if (timeline < 0 || timeline >= static_cast<int>(timelines_.size())) return;
    // The next phase_timers() runs the moments at this position before counting on, so with at = 0
    // those of frame 0 are not missed.
    e.timeline = TimelineRun{timeline, at, loop};
}

// ---- Box queries --------------------------------------------------------------------

Box Runtime::box_at(const Entity& e, double x, double y) const {
    const Kind& k = kind_at(e.kind);
    // The kind's mask, where set, stands in for the image shown, so the box need not change with
    // the picture. Without either, the box is a mere point, which overlaps nothing. The entity's
    // angle plays no part.
    int img = k.mask >= 0 ? k.mask : e.image.get();
    if (img < 0 || img >= images_.size()) return Box{x, y, x, y};
    const ImageInfo& info = images_.get(img);
    double l = (info.box.left - info.origin_x) * e.xscale;
    double r = (info.box.right - info.origin_x) * e.xscale;
    double t = (info.box.top - info.origin_y) * e.yscale;
    double b = (info.box.bottom - info.origin_y) * e.yscale;
    // A negative scale mirrors the box and swaps its edges. With left 2, right 10, origin 4 and
    // xscale -2, l is 4 and r is -12; swapped, the box runs from x - 12 to x + 4.
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    return Box{x + l, y + t, x + r, y + b};
}

namespace {
bool boxes_overlap(const Box& a, const Box& b) {
    // Strict comparisons: boxes that only share an edge, such as 0 to 10 and 10 to 20, do not
    // overlap. The tests of each box against itself rule out empty ones, which could otherwise
    // count when lying inside the other.
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom && a.left < a.right && a.top < a.bottom &&
           b.left < b.right && b.top < b.bottom;
}
// Left and top belong to the box, right and bottom do not, so a point on the edge between two
// neighbours hits just one of them.
bool box_holds(const Box& b, double px, double py) { return px >= b.left && px < b.right && py >= b.top && py < b.bottom; }
} // namespace

bool Runtime::overlaps(const Entity& a, const Entity& b) const { return boxes_overlap(box(a), box(b)); }

void Runtime::place_in_index(Entity& e) const {
    // Cleared before the checks below, so it is reset even where the entity is dead or its entry
    // still current. The dead need no place: remove() has taken them out.
    e.on_box_changed = false;
    if (!e.alive) return;
    const SpatialIndex::Inputs in = SpatialIndex::inputs_of(e);
    if (!index_.current(e, in)) index_.place(e, has_box(e) ? box(e) : Box{}, in);
}

void Runtime::sync_changes() const {
    // The entities that took note of a change; after a change nobody took note of, all.
    if (synced_writes_ != box_writes) {
        for (const auto& p : entities_) place_in_index(*p);
        synced_writes_ = box_writes;
    } else {
        for (Entity* e : box_changed_) place_in_index(*e);
    }
    // Right after the full pass too, since that pass has dealt with the entities listed here.
    box_changed_.clear();
}

bool Runtime::place_free(const Entity& e, double x, double y) const {
    sync();
    // A piece at rest asks the same every frame: while nothing moved, the answer stands. (An
    // answer is kept only for an entity with a box, and forgotten when its box changes.)
    if (const SpatialIndex::Answer* a = index_.recall(e, SpatialIndex::kFree, x, y)) return a->found == nullptr;
    if (!has_box(e)) return true;
    const Box me = box_at(e, x, y);
    const SpatialIndex::Span cells = index_.span(me);
    Entity* taken = nullptr;
    index_.visit(cells, [&](const SpatialIndex::Entry& o) {
        // One solid entity settles the question, whichever it is, so the visit ends at the first.
        // The entity itself is left out, or it would block its own place.
        if (o.entity != &e && boxes_overlap(me, o.box) && kind_at(o.kind).solid) taken = o.entity;
        return taken != nullptr;
    });
    index_.remember(e, SpatialIndex::kFree, x, y, cells, taken);
    return taken == nullptr;
}

Entity* Runtime::meeting(const Entity& e, double x, double y, int kind) const {
    if (kind < 0) return nullptr;
    sync();
    if (const SpatialIndex::Answer* a = index_.recall(e, kind, x, y)) return a->found;
    if (!has_box(e)) return nullptr;
    const Box me = box_at(e, x, y);
    const SpatialIndex::Span cells = index_.span(me);
    const SpatialIndex::Entry* best = nullptr;
    index_.visit(cells, [&](const SpatialIndex::Entry& o) {
        // The grid hands out entries cell by cell, so the lowest order is kept to make the answer
        // independent of the cells. That is why the visit goes on after a hit. The cheap tests
        // come before the overlap.
        if (o.kind == kind && o.entity != &e && (!best || o.order < best->order) && boxes_overlap(me, o.box)) best = &o;
        return false;
    });
    Entity* found = best ? best->entity : nullptr;
    index_.remember(e, kind, x, y, cells, found);
    return found;
}

bool Runtime::place_meeting(const Entity& e, double x, double y, std::string_view kind) const {
    return meeting(e, x, y, kind_id(kind)) != nullptr;
}

Entity* Runtime::at_point(int kind, double px, double py) const {
    if (kind < 0) return nullptr;
    sync();
    const SpatialIndex::Entry* best = nullptr;
    // The same choice by lowest order as in meeting(), but the answer is not remembered.
    index_.visit_point(px, py, [&](const SpatialIndex::Entry& o) {
        if (o.kind == kind && (!best || o.order < best->order) && box_holds(o.box, px, py)) best = &o;
    });
    return best ? best->entity : nullptr;
}

Entity* Runtime::at_point(std::string_view kind, double px, double py) const { return at_point(kind_id(kind), px, py); }

void Runtime::snap(Entity& e, double grid) {
    // Halves go up, also below zero: with a grid of 8, 12 becomes 16 and -12 becomes -8. The grid
    // must not be 0.
    e.x = std::floor(e.x / grid + 0.5) * grid;
    e.y = std::floor(e.y / grid + 0.5) * grid;
}

// ---- Scenes -------------------------------------------------------------------------

void Runtime::add_scene(std::string name, SceneData data) {
    // A scene whose code was set before its data was read takes its place in the order now.
    if (std::find(order_.begin(), order_.end(), name) == order_.end()) order_.push_back(name);
    data.name = name;
    // A known scene gets the new data but keeps its code, so data and code can arrive in either
    // order.
    for (auto& s : scenes_)
        if (s.name == name) {
            s.data = std::move(data);
            return;
        }
    scenes_.push_back(SceneDef{name, std::move(data), {}});
}

void Runtime::set_scene_code(std::string_view name, std::function<void()> code) {
    for (auto& s : scenes_)
        if (s.name == name) {
            s.code = std::move(code);
            return;
        }
    // Not read yet: the scene waits for its data, outside the order of scenes.
    SceneData data;
    data.name = std::string(name);
    scenes_.push_back(SceneDef{std::string(name), std::move(data), std::move(code)});
}

void Runtime::load_scenes(const std::string& dir) {
    order_file_ = dir + "/scenes.txt";
    DataReader in = DataReader::open(order_file_, "the scene order");
    DataLine w;
    while (in.next(w)) {
        if (w.size() != 1) throw w.error("one scene name a line");
        const std::string& name = w[0];
        // The name becomes part of a file path below; a slash or two dots could lead out of dir.
        if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
            throw w.error("a scene name is a plain name");
        if (std::find(order_.begin(), order_.end(), name) != order_.end()) throw w.error("scene '" + name + "' is listed twice");
        add_scene(name, load_scene_file(name, dir + "/" + name + ".scene", &w));
    }
}

bool Runtime::has_scene(std::string_view name) const { return scene_def(name) != nullptr; }

// The pointer leads into scenes_, so adding a scene may leave it dangling.
const SceneDef* Runtime::scene_def(std::string_view name) const {
    for (const auto& s : scenes_)
        if (s.name == name) return &s;
    return nullptr;
}

void Runtime::goto_scene(std::string_view name) {
    // Only noted here. step() carries it out after its phases, so of several requests in a frame
    // the last one wins; an unknown name changes nothing.
    if (has_scene(name)) pending_ = std::string(name);
}

void Runtime::goto_next_scene() {
    // Written as i + 1 < size so that an empty order does not wrap round below zero. The last
    // scene has no next one, and the call then does nothing.
    for (std::size_t i = 0; i + 1 < order_.size(); ++i)
        if (order_[i] == scene_) {
            pending_ = order_[i + 1];
            return;
        }
}

void Runtime::start_scene_now(std::string_view name) {
    // Drops an earlier request, which would otherwise replace this scene at the end of the next
    // step.
    pending_.clear();
    begin_scene(std::string(name));
}

void Runtime::begin_scene(const std::string& name) {
    const SceneDef* def = scene_def(name);
    if (!def) return;
    // Checked before anything is torn down: if it throws, the current scene is still whole.
    check_scene(*def);
    // Every entity ends with its scene, without running a handler; persistent ones stay.
    for (auto& e : entities_)
        if (!kind_at(e->kind).persistent) remove(*e);
    purge();
    // The grid covers the scene and a margin around it; what lies beyond sits in its border.
    index_.reset(-256, -256, def->data.width + 256.0, def->data.height + 256.0);
    // The reset emptied the grid, but persistent entities have not moved and so are not on the
    // list of changes. Raising the count makes the next sync_changes() place every live entity
    // again.
    ++box_writes;
    scene_ = name;
    ++scenes_begun_;
    draw_.clear_art_ahead();
    // Called between the scenes: the old entities are gone unless persistent, scene_ has the new
    // name, but size, camera, backdrop and placements are still to come.
    if (on_scene_begin) on_scene_begin(name);
    width_ = def->data.width;
    height_ = def->data.height;
    camera_left = def->data.camera_x;
    camera_top = def->data.camera_y;
    background_ = def->data.background;
    backdrop_ = def->data.backdrop.empty() ? -1 : images_.id(def->data.backdrop);
    // Place everything first, then run the creation handlers in placement order.
    std::vector<Entity*> placed;
    for (const Placement& p : def->data.placements) {
        Entity& e = spawn(kind_id(p.kind), p.x, p.y);
        // spawn() has filled in the kind's own depth and visibility. The has_ flags tell a value
        // written in the scene from one left out, so that the kind's setting survives where the
        // scene is silent.
        if (p.has_frame) e.frame = p.frame;
        e.xscale = p.xscale;
        e.yscale = p.yscale;
        e.angle = p.angle;
        if (p.has_depth) e.depth = p.depth;
        if (p.has_visible) e.visible = p.visible;
        placed.push_back(&e);
    }
    {
        // The guard keeps the pointers in placed good even if one handler removes an entity whose
        // turn is still to come; run() then passes over it. The scene's code comes last and finds
        // everything created.
        Iterating guard(*this);
        for (Entity* e : placed) run(kind_at(e->kind).create, *e);
        if (def->code) def->code();
    }
    purge();
}

// Throws with the scene's file and line. validate_scenes() applies it to all scenes, begin_scene()
// once more to the one about to start.
void Runtime::check_scene(const SceneDef& s) const {
    for (const Placement& p : s.data.placements)
        if (!has_kind(p.kind)) throw DataError(s.data.file, p.line, "unknown kind '" + p.kind + "'");
    if (!s.data.backdrop.empty() && !images_.has(s.data.backdrop))
        throw DataError(s.data.file, s.data.backdrop_line, "unknown image '" + s.data.backdrop + "'");
}

void Runtime::validate_scenes() const {
    for (const auto& s : scenes_) {
        // Code for a scene that no scene data ever placed in the order: a misspelt scene name.
        if (std::find(order_.begin(), order_.end(), s.name) == order_.end())
            throw NameError("scene code for '" + s.name + "', which is not in the order of scenes" +
                            (order_file_.empty() ? "" : " (" + order_file_ + ")"));
        check_scene(s);
    }
}

// ---- Input --------------------------------------------------------------------------

void Runtime::press(double x, double y) { queued_.push_back({InputEvent::press, x, y}); }
// Input waits in queued_ in order of arrival, and nothing reacts to it before the next step().
void Runtime::move(double x, double y) { queued_.push_back({InputEvent::move, x, y}); }
void Runtime::release(double x, double y) { queued_.push_back({InputEvent::release, x, y}); }
void Runtime::back() { queued_.push_back({InputEvent::back, 0, 0}); }

// ---- The frame ----------------------------------------------------------------------

void Runtime::step() {
    ++frame_;
    sound_.set_frame(frame_);

    // Between frames: the advertising service's notifications.
    if (services.ads) {
        for (const ServiceEvent& ev : services.ads->poll()) {
            Iterating guard(*this);
            // Handlers may create entities and so make entities_ reallocate: the loop goes by
            // index, and newcomers past n are left out. The entities themselves do not move, so
            // the reference e stays good. The phases that run handlers follow the same pattern.
            const std::size_t n = entities_.size();
            for (std::size_t i = 0; i < n; ++i) {
                Entity& e = *entities_[i];
                const auto& h = kind_at(e.kind).service;
                if (e.alive && h) h(e, ev);
            }
        }
    }

    // The input of this frame.
    pointer_.pressed = pointer_.released = false;
    back_now_ = false;
    // pressed and released last for one frame, held until the release. A press and release queued
    // together set both flags and leave held false.
    for (const InputEvent& ev : queued_) {
        if (on_input) on_input(static_cast<int>(ev.type), ev.x, ev.y);
        switch (ev.type) {
        case InputEvent::press:
            pointer_.x = ev.x, pointer_.y = ev.y;
            pointer_.held = pointer_.pressed = true;
            break;
        case InputEvent::move:
            pointer_.x = ev.x, pointer_.y = ev.y;
            break;
        case InputEvent::release:
            pointer_.x = ev.x, pointer_.y = ev.y;
            // A release without a press before it moves the pointer but is not reported as one.
            if (pointer_.held) pointer_.released = true;
            pointer_.held = false;
            break;
        case InputEvent::back:
            back_now_ = true;
            break;
        }
    }
    queued_.clear();

    // The order matters. Eased moves and timers come before the step handlers, which thus see
    // their results; speeds set in those handlers count in the same frame's motion; collisions are
    // tested at the new places; and the dead are freed only when drawing is done.
    phase_moves();
    phase_timers();
    phase_input();
    phase_step();
    phase_motion();
    phase_collisions();
    particles_.step();
    phase_draw();
    purge();

    if (!pending_.empty()) {
        // Taken out first, because handlers run by begin_scene() may ask for yet another scene.
        // That request then stays in pending_ until the end of the next step.
        std::string next = std::move(pending_);
        pending_.clear();
        begin_scene(next);
    }
}

void Runtime::phase_moves() {
    Iterating guard(*this);
    for (auto& p : entities_) {
        Entity& e = *p;
        if (!e.alive || !e.move.active) continue;
        EasedMove& m = e.move;
        ++m.t;
        // The end is set from the goal itself and not from the curve, so no rounding is left over.
        if (m.t >= m.d) {
            e.x = m.x1;
            e.y = m.y1;
            m.active = false;
        } else {
            e.x = ease(m.ease, m.t, m.x0, m.x1 - m.x0, m.d);
            e.y = ease(m.ease, m.t, m.y0, m.y1 - m.y0, m.d);
        }
    }
}

void Runtime::phase_timers() {
    Iterating guard(*this);
    const std::size_t n = entities_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entity& e = *entities_[i];
        for (int t = 0; t < 5 && e.alive; ++t) {
            auto& at = e.timer_at[static_cast<std::size_t>(t)];
            // With k at least 1, a timer set by one of these handlers is due in a later frame at
            // the earliest, so it cannot go off again in this loop.
            if (at >= 0 && at <= frame_) {
                // Cleared before the handler runs, so that the handler can set the same timer
                // again.
                at = -1;
                run(kind_at(e.kind).timer[static_cast<std::size_t>(t)], e);
            }
        }
    }
    // Blink sequences: a moment at frame count k runs when the sequence has run k frames.
    for (std::size_t i = 0; i < n; ++i) {
        Entity& e = *entities_[i];
        if (!e.alive || e.timeline.timeline < 0) continue;
        const Timeline& tl = timelines_[static_cast<std::size_t>(e.timeline.timeline)];
        for (const auto& [at, h] : tl.moments)
            if (at == e.timeline.position) run(h, e);
        // Asked again, since a moment's handler may have removed the entity or ended its sequence.
        if (!e.alive || e.timeline.timeline < 0) continue;
        ++e.timeline.position;
        if (e.timeline.position >= tl.length()) {
            if (e.timeline.loop) e.timeline.position = 0;
            else e.timeline.timeline = -1;
        }
    }
}

void Runtime::phase_input() {
    if (!pointer_.pressed && !pointer_.released && !back_now_) return;
    Iterating guard(*this);
    const std::size_t n = entities_.size();
    if (pointer_.pressed) {
        for (std::size_t i = 0; i < n; ++i) {
            Entity& e = *entities_[i];
            const Kind& k = kind_at(e.kind);
            // Every entity under the pointer gets the press, not just the topmost, and whether it
            // is visible does not matter. Only when all of these are through do the global
            // handlers run, wherever the pointer is.
            if (e.alive && k.press && has_box(e) && box_holds(box(e), pointer_.x, pointer_.y)) k.press(e);
        }
        for (std::size_t i = 0; i < n; ++i) run(kind_at(entities_[i]->kind).global_press, *entities_[i]);
    }
    if (pointer_.released)
        for (std::size_t i = 0; i < n; ++i) run(kind_at(entities_[i]->kind).global_release, *entities_[i]);
    if (back_now_)
        for (std::size_t i = 0; i < n; ++i) run(kind_at(entities_[i]->kind).back_key, *entities_[i]);
}

void Runtime::phase_step() {
    Iterating guard(*this);
    const std::size_t n = entities_.size();
    for (std::size_t i = 0; i < n; ++i) run(kind_at(entities_[i]->kind).step, *entities_[i]);
}

void Runtime::phase_motion() {
    for (auto& p : entities_) {
        Entity& e = *p;
        if (!e.alive) continue;
        // An entity on a path is placed by the path below, which overwrites what the speeds did
        // here.
        e.x += e.hspeed;
        e.y += e.vspeed;
        if (e.path.path >= 0) {
            const Path& path = paths_[static_cast<std::size_t>(e.path.path)];
            double len = path_length(path);
            PathFollow& f = e.path;
            // Position is a fraction of the path and speed a distance per frame: 4 on a length of
            // 200 adds 0.02. A path of no length counts as run through in one frame.
            f.position += len > 0 ? f.speed / len : 1;
            if (f.position > 1 || f.position < 0) {
                switch (f.end) {
                case PathEnd::stop:
                    f.position = std::clamp(f.position, 0.0, 1.0);
                    break;
                case PathEnd::restart:
                    // Carries the overshoot over instead of losing it: 1.02 becomes 0.02 and,
                    // running backwards, -0.02 becomes 0.98.
                    f.position -= std::floor(f.position);
                    break;
                case PathEnd::reverse:
                    // Mirrored at the end it passed: 1.02 becomes 0.98 and -0.02 becomes 0.02,
                    // with the speed turned round.
                    f.position = f.position > 1 ? 2 - f.position : -f.position;
                    f.speed = -f.speed;
                    break;
                }
            }
            auto pt = path_point(path, f.position);
            e.x = pt.first + f.dx;
            e.y = pt.second + f.dy;
            // The path is over only at the end the entity is heading for: 1 going forwards, 0
            // going backwards. It has been placed on that end already and stays there. With a
            // speed of 0 it keeps its path.
            if (f.end == PathEnd::stop && (f.position >= 1 || f.position <= 0) && f.speed != 0 &&
                ((f.speed > 0) == (f.position >= 1)))
                f.path = -1;
        }
        if (e.image >= 0 && e.image < images_.size() && e.anim_speed != 0) {
            int frames = images_.get(e.image).frames;
            // Runs round in both directions: with 8 frames, 7.5 + 1 wraps to 0.5, and 0 - 0.5 to
            // 7.5.
            e.frame += e.anim_speed;
            if (e.frame >= frames) e.frame = std::fmod(e.frame, frames);
            if (e.frame < 0) e.frame += frames;
        }
    }
}

void Runtime::phase_collisions() {
    Iterating guard(*this);
    const std::size_t n = entities_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entity& a = *entities_[i];
        if (!a.alive) continue;
        const Kind& k = kind_at(a.kind);
        if (k.collisions.empty() || !has_box(a)) continue;
        // Most meet nothing, which the grid tells without a look at every other entity. A
        // handler runs only on a meeting, so where none is when a kind's turn comes, none
        // comes about during it.
        bool meets = false;
        for (const auto& c : k.collisions)
            if ((meets = meeting(a, a.x, a.y, c.first) != nullptr)) break;
        if (!meets) continue;
        // Copy: a handler may turn `a` into another kind.
        auto handlers = k.collisions;
        for (const auto& [other, h] : handlers) {
            if (!a.alive) break;
            // Asked anew for each kind, because a handler before may have moved or removed what
            // was met.
            if (!meeting(a, a.x, a.y, other)) continue;
            for (std::size_t j = 0; j < n && a.alive; ++j) {
                Entity& b = *entities_[j];
                if (&b == &a || !b.alive || b.kind != other) continue;
                // Tested on the boxes as they are now, so a handler that moves a away spares it
                // the rest. This is a's side alone: if b's kind handles a's kind as well, that
                // runs in b's own turn.
                if (overlaps(a, b)) h(a, b);
            }
            if (!a.alive) break;
        }
    }
}

void Runtime::draw_self(Entity& e) {
    if (e.image < 0) return;
    draw_.image(e.image, e.display_frame(), e.x, e.y, e.xscale, e.yscale, e.angle, kWhite, e.alpha);
}

void Runtime::phase_draw() {
    draw_.clear_commands();
    draw_.camera_x = camera_left;
    draw_.camera_y = camera_top;
    draw_.scene = scenes_begun_;
    if (backdrop_ >= 0) draw_.image(backdrop_, 0, 0, 0);
    // Entities and particle systems by depth: higher depth first, lower drawn on top;
    // at equal depth in the order of entities, systems after entities.
    // Without drawing, the entities drawn as their image and the particles (which change
    // nothing) are left out; the draw handlers keep their order among themselves.
    const bool all = draw_.recording();
    // Kept between frames, so its memory is used again. Items hold positions and not pointers,
    // which stay right while draw handlers add entities at the end.
    std::vector<DrawItem>& items = draw_items_;
    items.clear();
    for (std::size_t i = 0; i < entities_.size(); ++i) {
        const Entity& e = *entities_[i];
        if (e.alive && e.visible && (all || kind_at(e.kind).draw)) items.push_back({e.depth, 0, i});
    }
    if (all)
        for (int s = 0; s < particles_.system_count(); ++s)
            items.push_back({particles_.system_depth(s), 1, static_cast<std::size_t>(s)});
    // Entity A at depth 10, entity B and a system at 0 come out as A, B, system. The sort must be
    // stable, as nothing else keeps entities of equal depth in their own order.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.kind < b.kind;
    });
    Iterating guard(*this);
    for (const DrawItem& it : items) {
        if (it.kind == 1) {
            particles_.draw_system(static_cast<int>(it.index), draw_, images_);
            continue;
        }
        Entity& e = *entities_[it.index];
        // A draw handler earlier in the list may have removed or hidden this one.
        if (!e.alive || !e.visible) continue;
        const Kind& k = kind_at(e.kind);
        if (k.draw) k.draw(e);
        else draw_self(e);
    }
    if (all) particles_.draw_effects(draw_);
    // Counted after the draw handlers, so an entity made by one of them gets its late drawing in
    // this frame, though its ordinary drawing waits for the next. Late drawing lies above the
    // effects.
    const std::size_t n = entities_.size();
    for (std::size_t i = 0; i < n; ++i) {
        Entity& e = *entities_[i];
        if (e.alive && e.visible) run(kind_at(e.kind).draw_late, e);
    }
}

} // namespace kv
