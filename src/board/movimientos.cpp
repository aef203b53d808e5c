// Move detection: is there a group of three or more connected tiles of one kind?
#include "board/board.h"

namespace kv {

void count_run(Shared& g, int c, int r, int kind) {
    if (g.cell(c, r) > 1000) return;
    g.total_seguidas += 1;
    g.set_cell(c, r, -kind);
    // The neighbours, counter-clockwise on the screen from the left.
    static constexpr int kAround[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};
    for (const auto& d : kAround) {
        const int nc = c + d[0], nr = r + d[1];
        if (!Shared::on_board(nc, nr)) continue;
        if (g.cell(nc, nr) == kind) count_run(g, nc, nr, kind);
    }
}

bool has_move(Shared& g) {
    bool result = false;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) {
            g.total_seguidas = 0;
            count_run(g, c, r, g.cell(c, r));
            if (g.total_seguidas > 2) result = true;
            for (auto& col : g.mapa)
                for (int& code : col)
                    if (code < 0) code = -code;
        }
    return result;
}

} // namespace kv
