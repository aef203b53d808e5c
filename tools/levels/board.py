"""A level's board as a grid of cells, the shapes it is built from, and its scene text."""
import random

COLUMNS, ROWS = 8, 10

# The characters of a level's grid and the kinds they stand for.
LEGEND = [
    ('T', 'moviles', 'a fruit tile'),
    ('F', 'alimentador', 'a feeder: drops a new piece two rows below itself'),
    ('W', 'muro', 'a wall'),
    ('L', 'suelo_empuja_izquierda', 'a ledge that pushes the piece beside it left into the pocket under it'),
    ('R', 'suelo_empuja_derecha', 'a ledge that pushes right'),
    ('l', 'suelo_destruible_izquierda', 'a breakable ledge that pushes left'),
    ('r', 'suelo_destruible_derecha', 'a breakable ledge that pushes right'),
    ('J', 'jaula1', 'a cage over the tile in its cell'),
    ('K', 'jaula2', 'a cage'),
    ('G', 'gelatina', 'jelly under the tile in its cell'),
    ('B', 'cesta', 'a basket that counts the gold falling into it'),
]
SOLID = set('WLRlr')
FLOORS = set('LRlr')


class Board:
    def __init__(self):
        self.g = [[['T'] for _ in range(COLUMNS)] for _ in range(ROWS)]
        self.balloon = None  # the explanation image of a level that shows something new

    # --- cells
    def codes(self, c, r):
        return self.g[r][c]

    def open(self, c, r):
        return 0 <= c < COLUMNS and 0 <= r < ROWS and not (set(self.g[r][c]) & SOLID)

    def put(self, c, r, *codes):
        self.g[r][c] = list(codes)

    def wall(self, cells):
        for c, r in cells:
            self.put(c, r, 'W')
        return self

    def pillar(self, c, h):
        """A wall rising h cells from the bottom of column c."""
        return self.wall((c, r) for r in range(ROWS - h, ROWS))

    def ledge(self, c, r, code):
        self.put(c, r, code)
        return self

    def add(self, cells, code):
        """Jelly and baskets lie under the tile of their cell; cages over it."""
        for c, r in cells:
            if not self.open(c, r) or code in self.g[r][c]:
                continue
            if code in 'GB':
                self.g[r][c].insert(0, code)
            else:
                self.g[r][c].append(code)
        return self

    def fed(self, c, r):
        """Whether a tile comes back to (c, r) once it is cleared: the column above is open up
        to a feeder, or a ledge covers the cell and fills it from the side."""
        if not self.open(c, r):
            return False
        if r > 0 and set(self.g[r - 1][c]) & FLOORS:
            return True
        return all(self.open(c, k) for k in range(r))

    def ways_in(self, c, r):
        """The neighbours (of eight) a chain can come into (c, r) from."""
        return sum(1 for dc in (-1, 0, 1) for dr in (-1, 0, 1)
                   if (dc or dr) and self.open(c + dc, r + dr))

    def jelly(self, cells):
        """Jelly only where a tile always comes back (elsewhere it could be left bare) and where
        a chain can come in from seven sides or more: a person's chains seldom pass through the
        bottom row, a cell against a wall, the bottom of a narrow shaft or the far end of a
        pocket, and the level's last jelly waits there for minutes."""
        return self.add([(c, r) for c, r in cells if self.fed(c, r) and self.ways_in(c, r) >= 7], 'G')

    # --- what the journey's checks look at
    def solid_layout(self):
        """The walls and ledges, cell by cell: the board's shape, whatever lies on it."""
        return tuple(tuple(''.join(ch for ch in self.g[r][c] if ch in SOLID) for c in range(COLUMNS))
                     for r in range(ROWS))

    def symmetric(self):
        mirror = {'L': 'R', 'R': 'L', 'l': 'r', 'r': 'l'}
        lay = self.solid_layout()
        return all(''.join(mirror.get(ch, ch) for ch in lay[r][c]) == lay[r][COLUMNS - 1 - c]
                   for r in range(ROWS) for c in range(COLUMNS))

    def open_cells(self):
        return len(self.cells())

    def holds(self, codes):
        return any(set(self.g[r][c]) & set(codes) for r in range(ROWS) for c in range(COLUMNS))

    def cages(self, cells, code='J'):
        return self.add(cells, code)

    def cells(self, test=None):
        return [(c, r) for r in range(ROWS) for c in range(COLUMNS)
                if self.open(c, r) and (test is None or test(c, r))]

    # --- feeders and gold
    def feeder_columns(self):
        return [c for c in range(COLUMNS) if self.open(c, 0)]

    def baskets(self, deepest=ROWS - 1):
        """A basket where the gold of every feeder's column comes to rest (or higher, at row
        `deepest`)."""
        for c in self.feeder_columns():
            r = 0
            while r + 1 < ROWS and self.open(c, r + 1) and r < deepest:
                r += 1
            self.add([(c, r)], 'B')
        return self

    # --- the scene
    def scene(self, level, lines):
        used = {ch for row in self.g for cell in row for ch in cell} | {'F', 'W', 'T'}
        out = ['# Level %d: %s' % (level, lines[0])]
        out += ['# ' + l for l in lines[1:]]
        out += ['# Made by tools/levels (python3 -m tools.levels); edit the description there.',
                'background #2E1A47', 'backdrop fondo_nivel']
        for ch, kind, _ in LEGEND:
            if ch in used:
                out.append('legend %s %s' % (ch, kind))
        out.append('# Columns -1..8 from x -64, rows from y -128: the wall that stops upward projectiles,')
        out.append('# the feeders, the strip above the board, the ten board rows, the wall below.')
        out.append('grid -64 -128')
        rows = [['W'] * 10,
                ['W'] + [('F' if c in self.feeder_columns() else '.') for c in range(COLUMNS)] + ['W'],
                ['W'] + ['.'] * COLUMNS + ['W']]
        for r in range(ROWS):
            rows.append(['W'] + [''.join(self.g[r][c]) for c in range(COLUMNS)] + ['W'])
        rows.append(['W'] * 10)
        width = max(len(w) for row in rows for w in row)
        for row in rows:
            out.append(' '.join(w.ljust(width) for w in row).rstrip())
        out.append('end')
        out.append('init_nivel 0 0')
        out.append('cursor 0 0')
        if self.balloon:
            # Placed after the level controller, so that the balloon holds play from the start.
            out.append('# The boss explains what is new here; play waits until the balloon is pressed.')
            out.append('jefe 6 430')
            out.append('globo 140 250')
            out.append('%s 170 262' % self.balloon)
        return '\n'.join(out) + '\n'


# --- Shapes ---------------------------------------------------------------------------

def cup(b, depth):
    """The bottom corners walled in a V, `depth` rows deep."""
    for k in range(depth):
        for c in range(depth - k):
            b.wall([(c, ROWS - 1 - k), (COLUMNS - 1 - c, ROWS - 1 - k)])
    return b


def stairs(b, side, top):
    """Steps rising toward one side, the highest `top` cells high."""
    for i in range(top):
        c = i if side < 0 else COLUMNS - 1 - i
        b.pillar(c, top - i)
    return b


def shafts(b, columns, h):
    """Pillars in the given columns, leaving narrow shafts between them."""
    for c in columns:
        b.pillar(c, h)
    return b


def divider(b, c, top=0):
    """A wall from row `top` down to the bottom of column c: two boards side by side."""
    return b.wall((c, r) for r in range(top, ROWS))


def shelves(b, count, width, top_left='L', top_right='R'):
    """`count` rows of ledges from both sides, every second row up from the bottom, over
    pockets that rest on the next ledge (or the bottom): fruit comes down the middle and
    slides out under them. The top row may be breakable; what holds a pocket up never is."""
    for i in range(count):
        r = ROWS - 2 - 2 * i
        top = i == count - 1
        for c in range(width):
            b.ledge(c, r, top_left if top else 'L')
            b.ledge(COLUMNS - 1 - c, r, top_right if top else 'R')
    return b


def alcove(b, side, width, row, code=None):
    """A covered alcove at one side: a ledge over a pocket row that rests on a wall block
    reaching the bottom; the pocket is filled from the open column beside it."""
    code = code or ('L' if side < 0 else 'R')
    for i in range(width):
        c = i if side < 0 else COLUMNS - 1 - i
        b.ledge(c, row, code)
        b.pillar(c, ROWS - row - 2)
    return b


def hole(b, cells):
    """Walls standing free in the board: the fruit under them is never replaced."""
    return b.wall(cells)


def diamond(cx, cy, rad):
    return lambda c, r: abs(c - cx) + abs(r - cy) <= rad


def band(r0, r1):
    return lambda c, r: r0 <= r <= r1


def ring(c0, r0, c1, r1):
    return lambda c, r: (c in (c0, c1) and r0 <= r <= r1) or (r in (r0, r1) and c0 <= c <= c1)


def checker(parity=0, r0=0):
    return lambda c, r: r >= r0 and (c + r) % 2 == parity


def scatter(b, n, seed, test=None):
    """n cells picked at random (the same ones every time) among the open ones."""
    cells = b.cells(test)
    random.Random(seed).shuffle(cells)
    return cells[:n]


def half_cup(b, side, depth):
    """One bottom corner walled in a slope, `depth` rows deep."""
    for k in range(depth):
        for i in range(depth - k):
            b.wall([(i if side < 0 else COLUMNS - 1 - i, ROWS - 1 - k)])
    return b


def pillars(b, heights):
    """Walls rising from the floor: {column: height}."""
    for c, h in heights.items():
        b.pillar(c, h)
    return b


def shelf(b, side, width, row, code=None):
    """Ledges from one side over a pocket row that rests on the next ledge row or a wall."""
    code = code or ('L' if side < 0 else 'R')
    for i in range(width):
        c = i if side < 0 else COLUMNS - 1 - i
        b.ledge(c, row, code)
    return b
