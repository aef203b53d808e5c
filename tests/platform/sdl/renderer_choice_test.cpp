// Which GL renderers are software rasterisers, for the window's choice of renderer.
#include "platform/sdl/renderer_choice.h"

#include <gtest/gtest.h>

namespace kv::sdl {
namespace {

// The Radeon row carries "LLVM 15.0.6" just as the llvmpipe row does, so matching on LLVM alone
// would class a GPU as software. The software rows share no single word, and a failing row prints
// its renderer string.
TEST(RendererChoice, MesaSoftwareRasterisersAreToldFromGpus) {
    struct Case {
        const char* gl;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Software Rasterizer", true},
        {"Mesa X11 swrast", true},
        {"Google SwiftShader", true},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce GTX 1060/PCIe/SSE2", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(is_software_rasteriser(c.gl), c.software) << c.gl;
}

} // namespace
} // namespace kv::sdl
