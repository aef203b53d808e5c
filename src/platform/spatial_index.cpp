/*
 * Keeps the grid's cells and the per-entity records behind them in step as boxes come, move and
 * go. Each entity carries in index_slot the position of its record, and the record's span tells
 * which cells to clean when the box changes. place and erase first raise version_ and then stamp
 * the touched cells with it, which is how a remembered answer is found stale.
 */
#include "platform/spatial_index.h"

#include <algorithm>
#include <cmath>

namespace kv {

// Writes to the entities still recorded, so they must be alive; with index_slot at -1, place gives
// them new records.
void SpatialIndex::reset(double left, double top, double right, double bottom) {
    first_column_ = static_cast<int>(std::floor(left / kCellSize));
    first_row_ = static_cast<int>(std::floor(top / kCellSize));
    columns_ = std::max(1, static_cast<int>(std::ceil(right / kCellSize)) - first_column_);
    rows_ = std::max(1, static_cast<int>(std::ceil(bottom / kCellSize)) - first_row_);
    cells_.assign(cell(0, rows_), {});
    changed_.assign(cells_.size(), 0);
    for (Record& rec : records_)
        if (rec.entity) rec.entity->index_slot = -1;
    records_.clear();
    free_slots_.clear();
    ++version_;
}

// Callers raise version_ beforehand: an answer kept at version 7 is stale only once a cell's stamp
// is above 7.
void SpatialIndex::unlist(Record& rec) {
    if (!rec.listed) return;
    for (int r = rec.span.r0; r <= rec.span.r1; ++r)
        for (int c = rec.span.c0; c <= rec.span.c1; ++c) {
            auto& list = cells_[cell(c, r)];
            changed_[cell(c, r)] = version_;
            auto it = std::find_if(list.begin(), list.end(), [&](const Entry& en) { return en.entity == rec.entity; });
            if (it != list.end()) {
                *it = list.back();
                list.pop_back();
            }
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
    unlist(rec);
    rec.entity = &e;
    rec.in = in;
    // Its own box changed: what it was told, it asked with another box.
    rec.answers.fill(Answer{});
    // The record has kept the inputs, so current still returns true for this entity until they
    // change.
    if (!(b.left < b.right && b.top < b.bottom)) return; // no area: it never meets anything
    rec.span = span(b);
    rec.listed = true;
    const Entry en{&e, b, e.id, e.kind};
    for (int r = rec.span.r0; r <= rec.span.r1; ++r)
        for (int c = rec.span.c0; c <= rec.span.c1; ++c) {
            cells_[cell(c, r)].push_back(en);
            changed_[cell(c, r)] = version_;
        }
}

void SpatialIndex::erase(Entity& e) {
    if (e.index_slot < 0) return;
    Record& rec = records_[static_cast<std::size_t>(e.index_slot)];
    ++version_;
    unlist(rec);
    rec = Record{};
    free_slots_.push_back(e.index_slot);
    e.index_slot = -1;
}

} // namespace kv
