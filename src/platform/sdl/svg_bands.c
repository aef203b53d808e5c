#include "platform/sdl/svg_bands.h"

#include <SDL.h>

// nanosvg is built here as SDL_image builds it for its SVG reader, with SDL's C runtime in
// place of the system's (its qsort orders the edges), so that the pixels are the same.
#if !SDL_VERSION_ATLEAST(2, 0, 16)
static float SDLCALL SDL_roundf(float x) { return (x >= 0.0f) ? SDL_floorf(x + 0.5f) : SDL_ceilf(x - 0.5f); }
#endif
#define free SDL_free
#define malloc SDL_malloc
#undef memcpy
#define memcpy SDL_memcpy
#undef memset
#define memset SDL_memset
#define qsort SDL_qsort
#define realloc SDL_realloc
#define sscanf SDL_sscanf
#undef strchr
#define strchr SDL_strchr
#undef strcmp
#define strcmp SDL_strcmp
#undef strncmp
#define strncmp SDL_strncmp
#undef strncpy
#define strncpy SDL_strlcpy
#define strlen SDL_strlen
#define strstr SDL_strstr
#define strtol SDL_strtol
#define strtoll SDL_strtoll
#define acosf SDL_acosf
#define atan2f SDL_atan2f
#define cosf SDL_cosf
#define ceilf SDL_ceilf
#define fabs SDL_fabs
#define fabsf SDL_fabsf
#define floorf SDL_floorf
#define fmodf SDL_fmodf
#define pow SDL_pow
#define sinf SDL_sinf
#define sqrt SDL_sqrt
#define sqrtf SDL_sqrtf
#define tanf SDL_tanf
#define roundf SDL_roundf
#ifndef FLT_MAX
#define FLT_MAX 3.402823466e+38F
#endif
#undef HAVE_STDIO_H

#define NSVG_EXPORT static
#define NANOSVG_IMPLEMENTATION
#include <nanosvg.h>
#define NANOSVGRAST_IMPLEMENTATION
#include <nanosvgrast.h>

// What nsvgRasterize does in one call, as a state that goes on from where it stopped: each
// visible shape's fill and then its stroke, every row top to bottom, then the alpha made
// straight again and the clear pixels given their neighbours' colour.
enum { kShapes, kUnpremultiply, kDefringe, kDone };

struct KvSvg {
    NSVGimage* image;
    NSVGrasterizer* r;
    float scale;
    int phase;
    NSVGshape* shape; // the shape being drawn
    int stroke;       // 0: its fill, 1: its stroke
    int drawing;      // the edges of this pass are made and sorted
    int y;            // the next row
    int e;            // the next edge to take in
    NSVGactiveEdge* active;
    NSVGcachedPaint cache;
    char fill_rule;
};

KvSvg* kv_svg_parse(char* text) {
    NSVGimage* image = nsvgParse(text, "px", 96.0f);
    if (!image) return NULL;
    if (image->width <= 0.0f || image->height <= 0.0f) {
        nsvgDelete(image);
        return NULL;
    }
    KvSvg* svg = (KvSvg*)SDL_calloc(1, sizeof(KvSvg));
    if (!svg) {
        nsvgDelete(image);
        return NULL;
    }
    svg->image = image;
    return svg;
}

void kv_svg_size(const KvSvg* svg, float* w, float* h) {
    *w = svg->image->width;
    *h = svg->image->height;
}

void kv_svg_free(KvSvg* svg) {
    if (!svg) return;
    if (svg->r) nsvgDeleteRasterizer(svg->r);
    nsvgDelete(svg->image);
    SDL_free(svg);
}

int kv_svg_begin(KvSvg* svg, float scale, unsigned char* dst, int w, int h, int stride) {
    if (!svg->r) svg->r = nsvgCreateRasterizer();
    NSVGrasterizer* r = svg->r;
    if (!r) return 0;
    r->bitmap = dst;
    r->width = w;
    r->height = h;
    r->stride = stride;
    if (w > r->cscanline) {
        r->cscanline = w;
        r->scanline = (unsigned char*)realloc(r->scanline, (size_t)w);
        if (r->scanline == NULL) return 0;
    }
    for (int i = 0; i < h; i++) memset(&dst[i * stride], 0, (size_t)w * 4);
    svg->scale = scale;
    svg->phase = kShapes;
    svg->shape = svg->image->shapes;
    svg->stroke = 0;
    svg->drawing = 0;
    svg->y = 0;
    return 1;
}

// Makes the edges of the current pass, as nsvgRasterize does before it draws; 0 when the pass
// draws nothing. Counts the work in `units`.
static int start_pass(KvSvg* svg, int* units) {
    NSVGrasterizer* r = svg->r;
    NSVGshape* shape = svg->shape;
    const float tx = 0.0f, ty = 0.0f;
    if (!(shape->flags & NSVG_FLAGS_VISIBLE)) return 0;
    if (!svg->stroke) {
        if (shape->fill.type == NSVG_PAINT_NONE) return 0;
    } else if (!(shape->stroke.type != NSVG_PAINT_NONE && (shape->strokeWidth * svg->scale) > 0.01f)) {
        return 0;
    }
    nsvg__resetPool(r);
    r->freelist = NULL;
    r->nedges = 0;
    if (!svg->stroke) nsvg__flattenShape(r, shape, svg->scale);
    else nsvg__flattenShapeStroke(r, shape, svg->scale);
    for (int i = 0; i < r->nedges; i++) {
        NSVGedge* e = &r->edges[i];
        e->x0 = tx + e->x0;
        e->y0 = (ty + e->y0) * NSVG__SUBSAMPLES;
        e->x1 = tx + e->x1;
        e->y1 = (ty + e->y1) * NSVG__SUBSAMPLES;
    }
    if (r->nedges != 0) qsort(r->edges, (size_t)r->nedges, sizeof(NSVGedge), nsvg__cmpEdge);
    if (!svg->stroke) {
        nsvg__initPaint(&svg->cache, &shape->fill, shape->opacity);
        svg->fill_rule = shape->fillRule;
    } else {
        nsvg__initPaint(&svg->cache, &shape->stroke, shape->opacity);
        svg->fill_rule = NSVG_FILLRULE_NONZERO;
    }
    *units -= 1 + r->nedges / 256;
    svg->active = NULL;
    svg->e = 0;
    svg->y = 0;
    return 1;
}

// One row of the pass: the loop body of nsvg__rasterizeSortedEdges.
static void draw_row(KvSvg* svg) {
    NSVGrasterizer* r = svg->r;
    const float tx = 0.0f, ty = 0.0f;
    const int maxWeight = (255 / NSVG__SUBSAMPLES);
    const int y = svg->y;
    int xmin, xmax;
    memset(r->scanline, 0, (size_t)r->width);
    xmin = r->width;
    xmax = 0;
    for (int s = 0; s < NSVG__SUBSAMPLES; ++s) {
        float scany = (float)(y * NSVG__SUBSAMPLES + s) + 0.5f;
        NSVGactiveEdge** step = &svg->active;
        while (*step) {
            NSVGactiveEdge* z = *step;
            if (z->ey <= scany) {
                *step = z->next;
                nsvg__freeActive(r, z);
            } else {
                z->x += z->dx;
                step = &((*step)->next);
            }
        }
        for (;;) {
            int changed = 0;
            step = &svg->active;
            while (*step && (*step)->next) {
                if ((*step)->x > (*step)->next->x) {
                    NSVGactiveEdge* t = *step;
                    NSVGactiveEdge* q = t->next;
                    t->next = q->next;
                    q->next = t;
                    *step = q;
                    changed = 1;
                }
                step = &(*step)->next;
            }
            if (!changed) break;
        }
        while (svg->e < r->nedges && r->edges[svg->e].y0 <= scany) {
            if (r->edges[svg->e].y1 > scany) {
                NSVGactiveEdge* z = nsvg__addActive(r, &r->edges[svg->e], scany);
                if (z == NULL) break;
                if (svg->active == NULL) {
                    svg->active = z;
                } else if (z->x < svg->active->x) {
                    z->next = svg->active;
                    svg->active = z;
                } else {
                    NSVGactiveEdge* p = svg->active;
                    while (p->next && p->next->x < z->x) p = p->next;
                    z->next = p->next;
                    p->next = z;
                }
            }
            svg->e++;
        }
        if (svg->active != NULL) nsvg__fillActiveEdges(r->scanline, r->width, svg->active, maxWeight, &xmin, &xmax, svg->fill_rule);
    }
    if (xmin < 0) xmin = 0;
    if (xmax > r->width - 1) xmax = r->width - 1;
    if (xmin <= xmax)
        nsvg__scanlineSolid(&r->bitmap[y * r->stride] + xmin * 4, xmax - xmin + 1, &r->scanline[xmin], xmin, y, tx, ty,
                            svg->scale, &svg->cache);
}

// Makes a row's colours straight again, as the first loop of nsvg__unpremultiplyAlpha.
static void unpremultiply_row(unsigned char* row, int w) {
    for (int x = 0; x < w; x++) {
        int r = row[0], g = row[1], b = row[2], a = row[3];
        if (a != 0) {
            row[0] = (unsigned char)(r * 255 / a);
            row[1] = (unsigned char)(g * 255 / a);
            row[2] = (unsigned char)(b * 255 / a);
        }
        row += 4;
    }
}

// Gives a row's clear pixels the mean colour of their drawn neighbours, as the second loop
// of nsvg__unpremultiplyAlpha (its tests of the edges kept as they are).
static void defringe_row(unsigned char* image, int y, int w, int h, int stride) {
    unsigned char* row = &image[y * stride];
    for (int x = 0; x < w; x++) {
        int r = 0, g = 0, b = 0, a = row[3], n = 0;
        if (a == 0) {
            if (x - 1 > 0 && row[-1] != 0) {
                r += row[-4];
                g += row[-3];
                b += row[-2];
                n++;
            }
            if (x + 1 < w && row[7] != 0) {
                r += row[4];
                g += row[5];
                b += row[6];
                n++;
            }
            if (y - 1 > 0 && row[-stride + 3] != 0) {
                r += row[-stride];
                g += row[-stride + 1];
                b += row[-stride + 2];
                n++;
            }
            if (y + 1 < h && row[stride + 3] != 0) {
                r += row[stride];
                g += row[stride + 1];
                b += row[stride + 2];
                n++;
            }
            if (n > 0) {
                row[0] = (unsigned char)(r / n);
                row[1] = (unsigned char)(g / n);
                row[2] = (unsigned char)(b / n);
            }
        }
        row += 4;
    }
}

// The next pass that draws something, from the current one on; 0 when the shapes are done.
static int next_pass(KvSvg* svg, int* units) {
    while (svg->shape) {
        if (!svg->drawing) {
            if (start_pass(svg, units)) {
                svg->drawing = 1;
                return 1;
            }
        } else {
            return 1;
        }
        // This pass draws nothing: the shape's stroke, or the next shape.
        if (svg->stroke) svg->shape = svg->shape->next;
        svg->stroke = !svg->stroke;
    }
    return 0;
}

static void end_pass(KvSvg* svg) {
    svg->drawing = 0;
    if (svg->stroke) svg->shape = svg->shape->next;
    svg->stroke = !svg->stroke;
}

int kv_svg_work(KvSvg* svg, int units) {
    NSVGrasterizer* r = svg->r;
    if (!r) return 1;
    while (units > 0 && svg->phase == kShapes) {
        if (!next_pass(svg, &units)) {
            svg->phase = kUnpremultiply;
            svg->y = 0;
            break;
        }
        while (units > 0 && svg->y < r->height) {
            // A row with no edge in it and none starting in it draws nothing: passed over.
            if (svg->active == NULL) {
                if (svg->e >= r->nedges) break;
                if (r->edges[svg->e].y0 > (float)(svg->y * NSVG__SUBSAMPLES + NSVG__SUBSAMPLES - 1) + 0.5f) {
                    svg->y++;
                    continue;
                }
            }
            draw_row(svg);
            svg->y++;
            units--;
        }
        if (svg->y >= r->height || (svg->active == NULL && svg->e >= r->nedges)) end_pass(svg);
    }
    // The colours made straight takes about a third of a row's drawing a row.
    while (units > 0 && svg->phase == kUnpremultiply) {
        for (int n = 0; n < 4 && svg->y < r->height; n++, svg->y++) unpremultiply_row(&r->bitmap[svg->y * r->stride], r->width);
        units--;
        if (svg->y >= r->height) svg->phase = kDefringe, svg->y = 0;
    }
    while (units > 0 && svg->phase == kDefringe) {
        for (int n = 0; n < 4 && svg->y < r->height; n++, svg->y++) defringe_row(r->bitmap, svg->y, r->width, r->height, r->stride);
        units--;
        if (svg->y >= r->height) svg->phase = kDone;
    }
    return svg->phase == kDone;
}
