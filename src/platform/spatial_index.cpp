/*
 * Keeps the cell lists and the entities' records in step as boxes come, move and go. An entity's
 * `index_slot` leads to its record, the cells hold that same slot, and the record holds its
 * position in each cell's list. place and erase raise `version_` first and then stamp the cells
 * they touch with it, which is how recall knows that a kept answer is out of date.
 */
#include "platform/spatial_index.h"

#include <algorithm>
#include <cmath>

namespace kv {

void SpatialIndex::reset(double left, double top, double right, double bottom) {
    first_column_ = static_cast<int>(std::floor(left / kCellSize));
    first_row_ = static_cast<int>(std::floor(top / kCellSize));
    // From left -10 to right 130 the first column is -1 and the edge rounds up to 3, which makes 4
    // columns. An empty or reversed area still gets one cell, so clamped lookups have somewhere to
    // land.
    columns_ = std::max(1, static_cast<int>(std::ceil(right / kCellSize)) - first_column_);
    rows_ = std::max(1, static_cast<int>(std::ceil(bottom / kCellSize)) - first_row_);
    cells_.assign(cell(0, rows_), {});
    changed_.assign(cells_.size(), 0);
    // This writes through the stored pointers, so an entity must be erased from the grid before it
    // is destroyed.
    for (Record& rec : records_)
        if (rec.entry.entity) rec.entry.entity->index_slot = -1;
    records_.clear();
    free_slots_.clear();
    ++version_;
}

void SpatialIndex::unlist(Record& rec) {
    if (!rec.listed) return;
    for (int r = rec.span.r0; r <= rec.span.r1; ++r)
        for (int c = rec.span.c0; c <= rec.span.c1; ++c) {
            const std::size_t at = cell(c, r);
            auto& list = cells_[at];
            changed_[at] = version_;
            const std::uint32_t mine = rec.where[where_index(rec, c, r)];
            // With slots 5, 8, 3 in a cell, removing 5 puts 3 in its place, leaving 3, 8, and sets
            // the position kept by record 3 to 0.
            if (mine + 1 != list.size()) {
                // The cell's last one takes its place, and learns where it went.
                const std::uint32_t moved = list[mine] = list.back();
                Record& other = records_[moved];
                other.where[where_index(other, c, r)] = mine;
            }
            list.pop_back();
        }
    rec.listed = false;
}

void SpatialIndex::place(Entity& e, const Box& b, const Inputs& in) {
    if (e.index_slot < 0) {
        if (free_slots_.empty()) {
            e.index_slot = static_cast<int>(records_.size());
            records_.emplace_back();
        } else {
            e.index_slot = free_slots_.back();
            free_slots_.pop_back();
        }
    }
    Record& rec = records_[static_cast<std::size_t>(e.index_slot)];
    ++version_;
    // Its own box changed: what it was told, it asked with another box.
    if (rec.asked) rec.kept->answers.fill(Answer{});
    rec.asked = false;
    const bool area = b.left < b.right && b.top < b.bottom; // without, it never meets anything
    const Span s = area ? span(b) : Span{};
    rec.entry = Entry{&e, b, e.id, e.kind};
    rec.in = in;
    if (rec.listed && area && s == rec.span) {
        // In the same cells as before (most moves are a few pixels): only the record changed.
        for (int r = s.r0; r <= s.r1; ++r)
            for (int c = s.c0; c <= s.c1; ++c) changed_[cell(c, r)] = version_;
        return;
    }
    // Needs the old span and positions, so it comes before they are overwritten.
    unlist(rec);
    if (!area) return;
    rec.span = s;
    rec.listed = true;
    // Filled in the order where_index counts: in a span of columns 4 to 6 and rows 2 to 3, cell
    // (5, 3) is at 1 * 3 + 1 = 4 of 6.
    rec.where.resize(static_cast<std::size_t>(s.r1 - s.r0 + 1) * static_cast<std::size_t>(s.c1 - s.c0 + 1));
    std::uint32_t* where = rec.where.data();
    const auto slot = static_cast<std::uint32_t>(e.index_slot);
    for (int r = s.r0; r <= s.r1; ++r)
        for (int c = s.c0; c <= s.c1; ++c) {
            auto& list = cells_[cell(c, r)];
            *where++ = static_cast<std::uint32_t>(list.size());
            list.push_back(slot);
            changed_[cell(c, r)] = version_;
        }
}

void SpatialIndex::erase(Entity& e) {
    if (e.index_slot < 0) return;
    Record& rec = records_[static_cast<std::size_t>(e.index_slot)];
    ++version_;
    unlist(rec);
    // Cleared only after unlist has used its span; this also drops its kept answers, so the next
    // entity given the slot does not inherit them.
    rec = Record{};
    free_slots_.push_back(e.index_slot);
    e.index_slot = -1;
}

} // namespace kv
