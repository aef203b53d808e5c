#include "platform/sdl/damage.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

namespace kv::sdl {

namespace {

std::uint64_t mix(std::uint64_t h, std::uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    return h;
}
std::uint64_t bits(double d) {
    std::uint64_t u;
    std::memcpy(&u, &d, sizeof u);
    return u;
}

// Equal calls hash alike; the hash only narrows the search, equality decides.
std::uint64_t hash_of(const DrawCmd& c) {
    std::uint64_t h = static_cast<std::uint64_t>(c.type);
    h = mix(h, bits(c.x));
    h = mix(h, bits(c.y));
    h = mix(h, static_cast<std::uint64_t>(c.image) * 131 + static_cast<std::uint64_t>(c.frame));
    h = mix(h, bits(c.angle));
    h = mix(h, bits(c.xscale) ^ (bits(c.yscale) << 1));
    h = mix(h, c.text.size());
    h = mix(h, c.vertices.size());
    if (!c.vertices.empty()) h = mix(h, bits(c.vertices.front().x) ^ bits(c.vertices.back().y));
    return h;
}

} // namespace

Damage::Change Damage::compare(const std::vector<DrawCmd>& now, const std::vector<Extent>& extents, const SDL_Rect& screen,
                               const std::vector<double>& context, const Bounds& bounds) {
    const Change nothing{true, false, {}}, all{false, true, {}};
    if (!known_ || context != context_) return all;
    if (now == last_) return nothing;
    // Match every call of the new list with the first unmatched equal one of the old list;
    // a match that would break the order of the matches so far counts as no match.
    // The old calls by hash, and within a hash in their order (kept between frames: a
    // frame allocates nothing here once the lists have reached their size).
    old_by_hash_.clear();
    for (std::size_t i = 0; i < last_.size(); ++i) old_by_hash_.push_back({hash_of(last_[i]), i});
    std::sort(old_by_hash_.begin(), old_by_hash_.end());
    old_matched_.assign(last_.size(), 0);
    std::vector<SDL_Rect> rects; // where the screen changes
    std::size_t last_match = 0;
    bool any_match = false;
    for (std::size_t j = 0; j < now.size(); ++j) {
        const DrawCmd& c = now[j];
        bool matched = false;
        const std::uint64_t h = hash_of(c);
        auto k = std::lower_bound(old_by_hash_.begin(), old_by_hash_.end(), std::pair<std::uint64_t, std::size_t>{h, 0});
        for (; k != old_by_hash_.end() && k->first == h; ++k) {
            const std::size_t i = k->second;
            if (old_matched_[i] || (any_match && i <= last_match) || !(last_[i] == c)) continue;
            old_matched_[i] = 1;
            last_match = i;
            any_match = matched = true;
            break;
        }
        if (!matched) rects.push_back(extents[j].rect);
    }
    for (std::size_t i = 0; i < last_.size(); ++i)
        if (!old_matched_[i]) rects.push_back(bounds(last_[i]).rect);

    // Clip to the screen, join what overlaps, and take in whole every call that must be
    // drawn whole and meets a rectangle, until nothing changes.
    std::vector<SDL_Rect> on_screen;
    for (const SDL_Rect& r : rects) {
        SDL_Rect c;
        if (SDL_IntersectRect(&r, &screen, &c)) on_screen.push_back(c);
    }
    rects = std::move(on_screen);
    auto absorb = [&rects](SDL_Rect r) { // joins r with every rectangle it meets
        for (bool grew = true; grew;) {
            grew = false;
            for (std::size_t k = 0; k < rects.size(); ++k)
                if (SDL_HasIntersection(&rects[k], &r)) {
                    SDL_UnionRect(&rects[k], &r, &r);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(k));
                    grew = true;
                    break;
                }
        }
        rects.push_back(r);
    };
    {
        std::vector<SDL_Rect> loose = std::move(rects);
        rects.clear();
        for (const SDL_Rect& r : loose) absorb(r);
    }
    for (bool grew = !rects.empty(); grew;) {
        grew = false;
        for (const Extent& e : extents) {
            if (!e.whole || e.rect.w <= 0) continue;
            SDL_Rect inside;
            if (!SDL_IntersectRect(&e.rect, &screen, &inside)) continue;
            bool meets = false, held = false;
            for (const SDL_Rect& r : rects) {
                SDL_Rect both;
                if (!SDL_IntersectRect(&r, &inside, &both)) continue;
                meets = true;
                held = both.w == inside.w && both.h == inside.h;
                break;
            }
            if (meets && !held) {
                absorb(inside);
                grew = true;
            }
        }
    }
    if (rects.empty()) return nothing;
    long long area = 0;
    for (const SDL_Rect& r : rects) area += static_cast<long long>(r.w) * r.h;
    if (area * 10 > static_cast<long long>(screen.w) * screen.h * 6) return all;
    return {false, false, std::move(rects)};
}

void Damage::remember(const std::vector<DrawCmd>& drawn, const std::vector<double>& context) {
    last_ = drawn;
    context_ = context;
    known_ = true;
}

} // namespace kv::sdl
