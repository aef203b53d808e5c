/*
 * Paints a box from nothing but a name, a frame number and a size, so the same input gives the
 * same colours each time. The name's hash picks a hue, the frame shifts it, and each pixel's
 * distance from the outline decides between rim, fill and clear. The label comes last, blended
 * onto the finished box: sizes are tried from large to small, the name is wrapped anew at each,
 * and LabelFonts keeps the opened fonts between calls.
 */
#include "platform/sdl/placeholder.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kv::sdl {

// The size is clamped before the lookup, so 300 and 200 share one entry. The font stays with the
// map, and later insertions do not move it. If open_font throws, nothing is stored and the next
// call tries again.
TTF_Font* LabelFonts::at(int px) {
    px = std::clamp(px, 4, 200);
    auto it = fonts_.find(px);
    if (it == fonts_.end()) it = fonts_.emplace(px, open_font(ttf_, px)).first;
    return it->second.get();
}

namespace {

// Hue is in degrees and wraps round; s and v run from 0 to 1. For (120, 0.45, 0.92, 0xD0), c is
// 0.414, m is 0.506 and x is 0, which gives 0xD081EB81.
Uint32 hsv(double h, double s, double v, Uint8 a) {
    h = std::fmod(h, 360.0);
    if (h < 0) h += 360;
    const double c = v * s, x = c * (1 - std::fabs(std::fmod(h / 60, 2) - 1)), m = v - c;
    double r = 0, g = 0, b = 0;
    switch (int(h / 60)) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    auto byte = [&](double u) { return Uint32(std::lround((u + m) * 255)); };
    return Uint32(a) << 24 | byte(r) << 16 | byte(g) << 8 | byte(b);
}

// FNV-1a over the bytes, wrapping at 32 bits. The cast keeps bytes above 127 from being
// sign-extended where char is signed.
Uint32 name_hash(const std::string& s) {
    Uint32 h = 2166136261u;
    for (char ch : s) h = (h ^ static_cast<unsigned char>(ch)) * 16777619u;
    return h;
}

// Splits a name into lines that fit `width`, breaking after underscores.
std::vector<std::string> wrap(TTF_Font* f, const std::string& name, int width) {
    std::vector<std::string> words;
    std::string cur;
    for (char c : name) {
        cur += c;
        // The underscore stays at the end of its word: "big_red_door" becomes "big_", "red_" and
        // "door".
        if (c == '_') words.push_back(cur), cur.clear();
    }
    if (!cur.empty()) words.push_back(cur);
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& w : words) {
        int tw = 0, th = 0;
        TTF_SizeUTF8(f, (line + w).c_str(), &tw, &th);
        // A word wider than the limit still gets a line of its own, so the caller has to measure
        // the result again.
        if (!line.empty() && tw > width) lines.push_back(line), line.clear();
        line += w;
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

int widest(TTF_Font* f, const std::vector<std::string>& lines) {
    int most = 0;
    for (const std::string& l : lines) {
        int tw = 0, th = 0;
        TTF_SizeUTF8(f, l.c_str(), &tw, &th);
        most = std::max(most, tw);
    }
    return most;
}

} // namespace

Surface make_placeholder(const std::string& name, int frame, int frames, int w, int h, double scale, LabelFonts& fonts) {
    Surface s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    // Each frame moves the hue on by 137.508 degrees; hsv wraps what goes past 360.
    const double hue = double(name_hash(name) % 360) + frame * 137.508;
    // Screen-sized pictures (backdrops) stay faint, so that what stands on them shows.
    const bool backdrop = w * h >= 0.4 * 512 * 910 * scale * scale;
    const Uint32 fill = hsv(hue, 0.45, 0.92, backdrop ? 0x50 : 0xD0);
    const Uint32 rim = hsv(hue, 0.65, 0.45, 0xFF);
    const double radius = std::clamp(std::min(w, h) * 0.18, 1.0, 14.0 * scale);
    const double border = std::clamp(std::min(w, h) / 28.0, 1.0, 3.0 * scale);

    // A rounded box with a soft edge, from the distance of each pixel to its outline.
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        // How far the row lies beyond the straight part of the sides; 0 between the corners.
        const double py = y + 0.5, qy = std::max(0.0, std::fabs(py - h / 2.0) - (h / 2.0 - radius));
        for (int x = 0; x < w; ++x) {
            const double px = x + 0.5, qx = std::max(0.0, std::fabs(px - w / 2.0) - (w / 2.0 - radius));
            double d; // distance outside the box; negative inside
            // In a corner the outline is an arc, so the distance is taken from the arc's centre;
            // elsewhere the nearest straight side decides.
            if (qx > 0 && qy > 0) d = std::sqrt(qx * qx + qy * qy) - radius;
            else d = std::max(std::fabs(px - w / 2.0) - w / 2.0, std::fabs(py - h / 2.0) - h / 2.0);
            // The edge fades over one pixel: full cover at d = -0.5, half at 0, none at 0.5.
            const double cover = std::clamp(0.5 - d, 0.0, 1.0);
            const Uint32 c = d > -border ? rim : fill;
            // Only the alpha is scaled by the cover; the colour stays straight, not premultiplied.
            row[x] = (c & 0x00FFFFFFu) | Uint32(std::lround((c >> 24) * cover)) << 24;
        }
    }

    // The label, as large as fits (none on a box too small to hold one).
    const int room_w = w - int(2 * border) - 4, room_h = h - int(2 * border) - 2;
    std::string frame_line = frames > 1 ? "#" + std::to_string(frame) : "";
    // A box 30 high at scale 1 starts at size 10. One 15 high would start at 5, below the least
    // size of 6, and gets no label.
    for (int px = int(std::min(16.0 * scale, h / 3.0)); px >= int(std::max(6.0, 6 * scale)); --px) {
        TTF_Font* f = nullptr;
        try {
            f = fonts.at(px);
        } catch (const FontError&) {
            // Without a font the box is still returned, just without its label.
            break;
        }
        std::vector<std::string> lines = wrap(f, name, room_w);
        if (!frame_line.empty()) lines.push_back(frame_line);
        const int line_h = TTF_FontLineSkip(f);
        if (int(lines.size()) * line_h > room_h || widest(f, lines) > room_w) continue;
        int y = (h - int(lines.size()) * line_h) / 2;
        for (const std::string& l : lines) {
            if (const Surface t{TTF_RenderUTF8_Blended(f, l.c_str(), SDL_Color{25, 25, 35, 255})}) {
                SDL_Rect at{(w - t->w) / 2, y, t->w, t->h};
                SDL_SetSurfaceBlendMode(t.get(), SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(t.get(), nullptr, s.get(), &at);
            }
            y += line_h;
        }
        break;
    }
    return s;
}

} // namespace kv::sdl
