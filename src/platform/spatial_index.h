#pragma once
#include "platform/entity.h"
#include "platform/images.h"

#include <array>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace kv {

// A uniform grid of square cells over the scene, for the box queries: each entity with a
// box is listed in every cell its box touches, so that a query looks only at the few
// entities near it instead of at all of them. A cell lists the entities' records, which
// hold a copy of the box: a move within the same cells changes the record alone, and
// listing or unlisting an entity costs the same however crowded its cells are.
//
// The grid holds what it was last told. The runtime tells it when an entity is created,
// removed or turns into another kind, and re-reads the boxes that changed before a query
// whenever `box_writes` says a position, image or scale was written (see `Runtime::sync`).
// Positions outside the grid are clamped into its border cells, which keeps every answer
// exact (an entity parked far away only costs a query near the border a look).
class SpatialIndex {
public:
    static constexpr double kCellSize = 64;

    struct Entry {
        Entity* entity;
        Box box;
        std::uint64_t order; // the entity's id, which grows in the order of entities: the first match wins
        int kind;
    };

    // What a box was computed from: when none of it changed, neither did the box.
    struct Inputs {
        double x, y, xscale, yscale;
        int image, kind;
        bool operator==(const Inputs&) const = default;
    };
    static Inputs inputs_of(const Entity& e) {
        return {e.x.get(), e.y.get(), e.xscale.get(), e.yscale.get(), e.image.get(), e.kind};
    }

    // Empties the grid and makes it cover [left, right) x [top, bottom).
    void reset(double left, double top, double right, double bottom);
    // Lists e under its box `b` (a box without area lists it nowhere), replacing what the
    // grid held for it.
    void place(Entity& e, const Box& b, const Inputs& in);
    void erase(Entity& e);
    // Whether e is listed with these inputs.
    bool current(const Entity& e, const Inputs& in) const {
        return e.index_slot >= 0 && records_[static_cast<std::size_t>(e.index_slot)].in == in;
    }

    // The cells a box touches, columns c0..c1 and rows r0..r1; a box without area, none.
    struct Span {
        int c0 = 0, r0 = 0, c1 = -1, r1 = -1;
        bool operator==(const Span&) const = default;
    };
    Span span(const Box& b) const {
        if (!(b.left < b.right && b.top < b.bottom)) return {};
        return {column(b.left), row(b.top), cell_of(b.right * kInverse, first_column_, columns_, true),
                cell_of(b.bottom * kInverse, first_row_, rows_, true)};
    }

    // A query's answer, kept with the entity that asked it. It was read from the cells of
    // the query's box alone, so while none of them has changed since (no box came, went or
    // moved there) and the asker's own box is the same, the same query has the same answer:
    // a piece at rest keeps its answer while others fall elsewhere.
    struct Answer {
        int query = kNoQuery; // what was asked: a kind met, or kFree
        double x = 0, y = 0;
        Span cells;
        std::uint64_t version = 0; // the grid's version when it was asked
        Entity* found = nullptr;   // the entity met, or for kFree a non-null mark when taken
    };
    static constexpr int kNoQuery = -3, kFree = -2;
    // The answer e was given to the same query, if none of its cells changed since.
    const Answer* recall(const Entity& e, int query, double x, double y) const {
        if (e.index_slot < 0) return nullptr;
        const Record& rec = records_[static_cast<std::size_t>(e.index_slot)];
        if (!rec.kept) return nullptr;
        for (const Answer& a : rec.kept->answers)
            if (a.query == query && a.x == x && a.y == y) return unchanged_since(a.cells, a.version) ? &a : nullptr;
        return nullptr;
    }
    // Keeps an answer in place of an older one to the same query, else in place of the oldest.
    void remember(const Entity& e, int query, double x, double y, const Span& cells, Entity* found) {
        if (e.index_slot < 0) return;
        Record& rec = records_[static_cast<std::size_t>(e.index_slot)];
        if (!rec.kept) rec.kept = std::make_unique<Kept>();
        Kept& k = *rec.kept;
        const Answer a{query, x, y, cells, version_, found};
        rec.asked = true;
        for (Answer& old : k.answers)
            if (old.query == query && old.x == x && old.y == y) {
                old = a;
                return;
            }
        k.answers[k.next] = a;
        k.next = (k.next + 1) % k.answers.size();
    }

    // Calls f(entry) for every entry in the cells of `s` (a query box's `span`), until f
    // returns true; an entity that spans several of those cells comes once for each.
    // Returns whether f stopped it.
    template <class F> bool visit(const Span& s, F&& f) const {
        for (int r = s.r0; r <= s.r1; ++r)
            for (int c = s.c0; c <= s.c1; ++c)
                for (const std::uint32_t slot : cells_[cell(c, r)])
                    if (f(std::as_const(records_[slot].entry))) return true;
        return false;
    }
    // Calls f(entry) for every entry of the cell that holds the point.
    template <class F> void visit_point(double px, double py, F&& f) const {
        for (const std::uint32_t slot : cells_[cell(column(px), row(py))]) f(std::as_const(records_[slot].entry));
    }

private:
    struct Kept {
        std::array<Answer, 8> answers{};
        std::size_t next = 0; // the oldest
    };
    struct Record {
        Entry entry{}; // the entity (null for a free record) and its box as listed
        Inputs in{};
        bool listed = false;
        Span span{};
        // Where it stands in the list of each cell of its span, row by row: unlisting it
        // takes a cell's last one into its place, with no search.
        std::vector<std::uint32_t> where;
        // Its last queries, made when it first asks: most entities never do, and a record
        // is read at every frame by every entity, so it stays small.
        std::unique_ptr<Kept> kept;
        bool asked = false; // whether `kept` holds an answer
    };

    // The cell of a coordinate (divided by the cell size, `first` the grid's first cell),
    // clamped into the grid; `upper` takes an exclusive edge, which stays out of the cell
    // it lies on the edge of. Exact: no rounding can put a box in the wrong cell.
    static int cell_of(double v, int first, int n, bool upper) {
        if (!(v > first - 1)) return 0; // also a coordinate that is not a number
        if (v > first + n) return n - 1;
        auto t = static_cast<long long>(v);                 // within the grid: no overflow
        if (upper) t -= static_cast<double>(t) < v ? 0 : 1; // ceil(v) - 1
        else t -= static_cast<double>(t) > v ? 1 : 0;       // floor(v)
        t -= first;
        return t < 0 ? 0 : t >= n ? n - 1 : static_cast<int>(t);
    }
    int column(double x) const { return cell_of(x * kInverse, first_column_, columns_, false); }
    int row(double y) const { return cell_of(y * kInverse, first_row_, rows_, false); }
    bool unchanged_since(const Span& s, std::uint64_t version) const {
        for (int r = s.r0; r <= s.r1; ++r)
            for (int c = s.c0; c <= s.c1; ++c)
                if (changed_[cell(c, r)] > version) return false;
        return true;
    }
    std::size_t cell(int c, int r) const {
        return static_cast<std::size_t>(r) * static_cast<std::size_t>(columns_) + static_cast<std::size_t>(c);
    }
    void unlist(Record& rec);
    // The place in `rec.where` of the cell (c, r) of its span.
    static std::size_t where_index(const Record& rec, int c, int r) {
        return static_cast<std::size_t>(r - rec.span.r0) * static_cast<std::size_t>(rec.span.c1 - rec.span.c0 + 1) +
               static_cast<std::size_t>(c - rec.span.c0);
    }

    // Cells are counted from the origin of the scene, so that every cell's edges are exact
    // multiples of the cell size and no rounding can put a box in the wrong cell.
    static constexpr double kInverse = 1 / kCellSize; // exact: the size is a power of two
    int first_column_ = 0, first_row_ = 0;
    int columns_ = 1, rows_ = 1;
    std::vector<std::vector<std::uint32_t>> cells_{1};                   // the records listed in each cell
    std::vector<std::uint64_t> changed_ = std::vector<std::uint64_t>(1); // the version of each cell's last change
    std::vector<Record> records_;
    std::uint64_t version_ = 1; // grows with every change of what the cells hold
    std::vector<int> free_slots_;
};

} // namespace kv
