#pragma once
#include "platform/ease.h"
#include "platform/images.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kv {

// The name of an entity's variable: its slot in Vars and the name it is written by. It is
// made only while compiling, by a VarList, so a variable is a named constant of the game and
// a mistyped name fails to compile instead of reading 0.
class VarName {
public:
    static constexpr std::size_t kSlots = 16; // the most names a game may have

    constexpr std::size_t slot() const { return slot_; }
    constexpr std::string_view name() const { return name_; }
    friend constexpr bool operator==(VarName a, VarName b) { return a.slot_ == b.slot_; }

private:
    template <std::size_t N> friend class VarList;
    consteval VarName(std::size_t slot, std::string_view name) : slot_(slot), name_(name) {}
    std::size_t slot_;
    std::string_view name_;
};

// A game's variable names, each once, in the order of their slots:
//     inline constexpr VarList kNames{"me_muevo", "toca_por_abajo"};
//     inline constexpr VarName me_muevo = kNames("me_muevo");
// A name twice, too many names or a name not in the list is an error while compiling.
template <std::size_t N> class VarList {
public:
    template <class... S> consteval explicit VarList(const S&... names) : names_{std::string_view(names)...} {
        static_assert(N <= VarName::kSlots, "more variable names than an entity has slots");
        for (std::size_t i = 0; i < N; ++i) {
            if (names_[i].empty()) throw "an empty variable name";
            for (std::size_t j = 0; j < i; ++j)
                if (names_[i] == names_[j]) throw "a variable name listed twice";
        }
    }
    consteval VarName operator()(std::string_view name) const {
        for (std::size_t i = 0; i < N; ++i)
            if (names_[i] == name) return VarName(i, names_[i]);
        throw "not a variable name of the list";
    }
    constexpr std::size_t size() const { return N; }
    // The name of a slot, for whatever prints variables; "" for a slot no name holds.
    constexpr std::string_view name(std::size_t slot) const { return slot < N ? names_[slot] : std::string_view(); }

private:
    std::array<std::string_view, N> names_;
};
template <class... S> VarList(const S&...) -> VarList<sizeof...(S)>;

// An entity's own variables (`numero_tocada`, `me_muevo`, ...). They stay with the entity
// when it turns into another kind. Unset variables read 0. Every tile reads several of them
// a frame: each is one number at its slot.
class Vars {
public:
    double get(VarName name) const { return values_[name.slot()]; }
    double& operator[](VarName name) { return values_[name.slot()]; }

private:
    std::array<double, VarName::kSlots> values_{};
};

struct Entity;

// Counts the writes that may change a box and that no entity takes note of, on this
// thread: after one, the box index reads every box again. The frame runs on one thread.
inline thread_local std::uint64_t box_writes = 0;
// Takes note that a position, image or scale of e changed (defined below Entity).
inline void note_box_write(Entity& e);

// A number that tells its entity when it changes, so that the box index reads that
// entity's box again before the next query. It reads as the plain number. A copy belongs
// to no entity: its writes count in `box_writes`.
template <class T> class Watched {
public:
    constexpr Watched(T v = T{}, Entity* owner = nullptr) : v_(v), owner_(owner) {}
    Watched(const Watched& o) : v_(o.v_) {}
    Watched& operator=(const Watched& o) { return *this = o.v_; }
    Watched& operator=(T v) {
        const bool changed = !(v_ == v);
        v_ = v; // even when equal: -0 is kept as written
        if (changed) {
            if (owner_) note_box_write(*owner_);
            else ++box_writes;
        }
        return *this;
    }
    constexpr operator T() const { return v_; }
    T get() const { return v_; }
    Watched& operator+=(T d) { return *this = v_ + d; }
    Watched& operator-=(T d) { return *this = v_ - d; }
    Watched& operator*=(T d) { return *this = v_ * d; }
    Watched& operator/=(T d) { return *this = v_ / d; }
    Watched& operator++() { return *this = v_ + 1; }
    Watched& operator--() { return *this = v_ - 1; }
    T operator++(int) {
        const T old = v_;
        *this = v_ + 1;
        return old;
    }
    T operator--(int) {
        const T old = v_;
        *this = v_ - 1;
        return old;
    }

private:
    T v_;
    Entity* owner_ = nullptr;
};

// Written to JSON as the plain number (found by the JSON library through the namespace).
template <class Json, class T> void to_json(Json& j, const Watched<T>& w) { j = w.get(); }

struct EasedMove {
    bool active = false;
    Ease ease = Ease::linear;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int t = 0, d = 1;
};

enum class PathEnd { stop, restart, reverse };

struct PathFollow {
    int path = -1;
    double speed = 0;    // pixels per frame along the path; negative runs it backwards
    double position = 0; // 0 at the start, 1 at the end
    PathEnd end = PathEnd::stop;
    double dx = 0, dy = 0; // offset of the path's points (a path followed from where one stands)
};

struct TimelineRun {
    int timeline = -1;
    int position = 0; // frames since the start of the sequence
    bool loop = false;
};

// A live object of the current scene.
struct Entity {
    std::uint64_t id = 0;
    int kind = -1;
    bool alive = true;

    Watched<double> x{0, this}, y{0, this};
    double hspeed = 0, vspeed = 0;
    Watched<int> image{-1, this};
    double frame = 0;      // display frame (its whole part is shown)
    double anim_speed = 1; // frames of the image per game frame
    Watched<double> xscale{1, this}, yscale{1, this};
    double angle = 0; // degrees, counter-clockwise
    double alpha = 1;
    int depth = 0;
    bool visible = true;

    Vars v;

    // Timers 0 to 4: the frame in which each fires, or -1 when it is not running.
    std::array<std::int64_t, 5> timer_at{-1, -1, -1, -1, -1};
    EasedMove move;
    PathFollow path;
    TimelineRun timeline;
    int index_slot = -1; // its record in the runtime's box index
    // The runtime's list of entities whose box may have changed, and whether this one is on it.
    std::vector<Entity*>* box_changed = nullptr;
    bool on_box_changed = false;

    // The frame shown; a frame that is not a number, or is out of all reason, shows frame 0.
    int display_frame() const { return frame >= -1e9 && frame <= 1e9 ? static_cast<int>(frame) : 0; }
};

inline void note_box_write(Entity& e) {
    if (!e.box_changed) {
        ++box_writes;
    } else if (!e.on_box_changed) {
        e.on_box_changed = true;
        e.box_changed->push_back(&e);
    }
}

} // namespace kv
