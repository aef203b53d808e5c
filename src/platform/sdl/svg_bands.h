#pragma once
// An SVG drawing rasterised a few rows at a time, with the pixels SDL_image's own SVG reader
// would make in one call (the same nanosvg, the same steps in the same order: only where
// the work stops between calls differs).
#ifdef __cplusplus
extern "C" {
#endif

typedef struct KvSvg KvSvg;

// Parses `text` (changed in place; it may go once this returns). Null when it holds no
// drawing with a size.
KvSvg* kv_svg_parse(char* text);
void kv_svg_size(const KvSvg* svg, float* w, float* h);
// Starts drawing at `scale` into `dst`, w x h pixels of RGBA bytes (cleared here), `stride`
// bytes a row; dst must outlive the drawing. 0 when it could not start (no memory).
int kv_svg_begin(KvSvg* svg, float scale, unsigned char* dst, int w, int h, int stride);
// Does about `units` rows' worth of the drawing; 1 once the picture is done (straight alpha,
// as SDL_image leaves it).
int kv_svg_work(KvSvg* svg, int units);
void kv_svg_free(KvSvg* svg);

#ifdef __cplusplus
}
#endif
