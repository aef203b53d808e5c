"""The hundred levels, in the order a player meets them.

Each entry is what the level teaches or asks (the first line becomes the scene's title
comment), the name of its board's shape, and the board. The four maps:

- 1-24: the board and its pieces, one at a time: ledges (6), cages (11), breakable ledges (17).
- 25-45: jelly, in every place a chain can reach: bands, corners, pockets, under cages.
- 46-70: more points from level 50, and gold, brought down beside jelly, from baskets resting
  on ledges, past cages in pockets.
- 71-100: smaller and more divided boards, everything together.

Every map climbs in stretches of four to six levels, each ending harder than it began, with a
rest (an easier board) between two stretches; a map's hardest level is its last or the one
before. The order inside a stretch comes from the measured report (docs/levels.md).
"""
from .board import (Board, COLUMNS, ROWS, alcove, band, checker, cup, diamond, divider, half_cup, hole,
                    pillars, ring, scatter, shafts, shelves, stairs)


def B():
    return Board()


def B4():
    """The last map's boards: walls along the foot of both sides make them smaller."""
    return pillars(Board(), {0: 4, 7: 3})


def with_balloon(b, image):
    b.balloon = image
    return b


def gold(b, deepest=ROWS - 1):
    return b.baskets(deepest)


def J(b, cells):
    return b.jelly(cells)


def cage(b, cells, code='J'):
    return b.cages(cells, code)


def cells_of(b, test):
    return b.cells(test)


LEVELS = []


def level(*lines, shape=''):
    def wrap(fn):
        fn.shape = shape
        LEVELS.append((list(lines), fn))
        return fn
    return wrap


# ---- Map 1: the board and its pieces ---------------------------------------------------

@level('an open board: link three or more fruits of a kind', shape='open')
def _():
    return with_balloon(B(), 'explicacion_1')


@level('an open board with its lower corners walled in', shape='cup')
def _():
    return cup(B(), 2)


@level('long chains leave power-ups', shape='pillar')
def _():
    return with_balloon(pillars(B(), {5: 2}), 'explicacion_7')


@level('two pillars rising from the floor', shape='pillars')
def _():
    return shafts(B(), [2, 5], 3)


@level('steps down to the right', shape='steps')
def _():
    return stairs(B(), -1, 4)


@level('ledges: fruit slides under them into the pockets at the sides',
       'A ledge pushes the fruit beside it into the pocket under it; each pocket stands on a wall.',
       shape='alcoves')
def _():
    b = alcove(alcove(B(), -1, 2, 6), +1, 2, 6)
    return with_balloon(b, 'explicacion_2')


@level('a low alcove on the left and a step on the right', shape='alcove, pillar')
def _():
    return pillars(alcove(B(), -1, 3, 7), {6: 2, 7: 3})


@level('shelves: fruit comes down the middle and slides out under the ledges', shape='shelves')
def _():
    return shelves(B(), 2, 2)


@level('a slope on the right, an alcove high on the left', shape='slope, alcove')
def _():
    return alcove(half_cup(B(), +1, 3), -1, 2, 5)


@level('a hole left of the middle; the fruit under it is not replaced', shape='hole, alcove')
def _():
    return alcove(hole(B(), [(2, 4), (3, 4), (2, 5)]), +1, 2, 7)


@level('cages: a caged fruit cannot be linked until it falls out',
       'A cage holds whatever fruit stands in its cell; clear the fruit under it to free it.', shape='open')
def _():
    return with_balloon(cage(B(), [(2, 5), (5, 5), (3, 7), (4, 7)]), 'explicacion_3')


@level('narrow shafts at the bottom', shape='shafts')
def _():
    return cage(shafts(B(), [1, 3, 6], 3), [(4, 5), (5, 5)])


@level('cages over steps', shape='steps')
def _():
    return cage(stairs(B(), +1, 3), [(1, 4), (2, 5), (3, 6), (4, 3)], 'K')


@level('a ring of cages', shape='open')
def _():
    return cage(B(), [(c, r) for (c, r) in B().cells(ring(1, 3, 6, 7)) if (c + r) % 2 == 0])


@level('cages on wide shelves', shape='shelves')
def _():
    return cage(shelves(B(), 2, 3), [(3, 4), (4, 4), (4, 7)])


@level('two boards side by side, the left one narrow', shape='divider')
def _():
    return cage(divider(B(), 3, 5), [(5, 3), (6, 4)], 'K')


@level('breakable ledges: a power-up\'s blast breaks them and opens the pocket',
       'They push fruit like ledges until a line power-up or a bomb breaks them.', shape='alcoves')
def _():
    b = alcove(alcove(B(), -1, 2, 5, 'l'), +1, 2, 5, 'r')
    return with_balloon(b, 'explicacion_4')


@level('a breakable alcove on the right, steps on the left', shape='steps, alcove')
def _():
    return alcove(stairs(B(), -1, 3), +1, 3, 5, 'r')


@level('a stepped cup with a shaft', shape='cup, pillar')
def _():
    return shafts(cup(B(), 2), [3], 4)


@level('breakable shelves', shape='shelves')
def _():
    return shelves(B(), 3, 2, 'l', 'r')


@level('uneven steps both ways and cages at the top', shape='steps')
def _():
    b = stairs(stairs(B(), -1, 3), +1, 2)
    return cage(b, [(2, 1), (3, 1), (5, 1), (1, 4), (6, 5)])


@level('ledges and shafts', shape='alcove, pillars')
def _():
    return shafts(alcove(B(), -1, 2, 5), [4, 6], 3)


@level('a deep cup with cages and a pillar', shape='cup, pillar')
def _():
    b = pillars(cup(B(), 3), {4: 4})
    return cage(b, [(1, 3), (6, 2), (5, 4)], 'K')


@level('breakable ledges and cages', shape='alcoves')
def _():
    b = alcove(alcove(B(), -1, 3, 6, 'l'), +1, 2, 6, 'R')
    return cage(b, [(3, 3), (4, 3), (5, 3)])


# ---- Map 2: jelly --------------------------------------------------------------------

@level('jelly: clear the fruit over every piece of it',
       'The level is not won while any jelly is left.', shape='open')
def _():
    b = B()
    return with_balloon(J(b, b.cells(band(2, 3))), 'explicacion_5')


@level('jelly low down, a slope on the left', shape='slope')
def _():
    b = half_cup(B(), -1, 2)
    return J(b, b.cells(band(8, 9)))


@level('the board parted at the bottom, jelly above', shape='divider')
def _():
    b = divider(B(), 4, 6)
    return J(b, b.cells(band(4, 5)))


@level('a band of jelly over a hole', shape='hole')
def _():
    b = hole(B(), [(5, 7), (6, 7)])
    return J(b, b.cells(band(4, 5)))


@level('jelly in the corners of two slopes', shape='slopes')
def _():
    b = pillars(half_cup(B(), -1, 3), {6: 2, 7: 2})
    return J(b, b.cells(lambda c, r: r >= 5 and (c <= 2 or c >= 5)))


@level('jelly beside breakable ledges', shape='alcoves')
def _():
    b = alcove(alcove(B(), -1, 2, 6, 'l'), +1, 2, 6, 'r')
    return J(b, b.cells(band(5, 7)))


@level('jelly beside the pockets under the ledges', shape='alcoves')
def _():
    b = alcove(alcove(B(), -1, 2, 6), +1, 3, 7)
    return J(b, b.cells(band(7, 8)))


@level('jelly around tall pillars', shape='pillars')
def _():
    b = pillars(B(), {2: 4, 5: 3})
    return J(b, b.cells(band(5, 7)))


@level('a little jelly between two pillars', shape='pillars')
def _():
    b = pillars(B(), {2: 2, 6: 3})
    return J(b, b.cells(lambda c, r: 3 <= c <= 5 and 4 <= r <= 7))


@level('jelly, cages and breakable shelves', shape='shelves')
def _():
    b = shelves(B(), 2, 2, 'l', 'r')
    J(b, b.cells(band(6, 9)))
    return cage(b, [(3, 2), (4, 2), (2, 4), (5, 4)])


@level('jelly over low shelves', shape='shelves')
def _():
    b = shelves(B(), 1, 2)
    return J(b, b.cells(band(7, 9)))


@level('a short row of jelly', shape='open')
def _():
    b = B()
    return J(b, b.cells(lambda c, r: r == 3 and 1 <= c <= 6))


@level('a frame of jelly round a low step', shape='pillar')
def _():
    b = pillars(B(), {0: 1, 1: 1})
    return J(b, b.cells(ring(0, 2, 7, 8)))


@level('jelly among uneven pillars', shape='pillars')
def _():
    b = pillars(B(), {1: 3, 3: 2, 5: 3, 7: 2})
    return J(b, b.cells(band(5, 9)))


@level('steps of jelly', shape='steps')
def _():
    b = stairs(B(), +1, 4)
    return J(b, b.cells(lambda c, r: 4 <= r <= 5 + c // 2))


@level('jelly over a slope on the right', shape='slope')
def _():
    b = pillars(stairs(B(), +1, 3), {0: 2})
    return J(b, b.cells(band(6, 8)))


@level('jelly scattered over shelves', shape='shelves')
def _():
    b = shelves(B(), 3, 2)
    return J(b, scatter(b, 16, 39))


@level('a diamond of jelly', shape='open')
def _():
    b = B()
    return J(b, b.cells(diamond(3.5, 5, 2.5)))


@level('jelly on a checker board over steps', shape='steps')
def _():
    b = pillars(B(), {0: 1, 5: 2, 6: 3, 7: 4})
    return J(b, b.cells(checker(0, 4)))


@level('jelly under cages: power-ups reach what chains cannot', shape='open')
def _():
    b = B()
    J(b, b.cells(band(4, 5)))
    return cage(b, [(1, 5), (6, 5)])


@level('jelly and a ring of cages', shape='open')
def _():
    b = B()
    J(b, b.cells(band(3, 6)))
    return cage(b, [(2, 3), (5, 3), (2, 6), (5, 6)], 'K')


# ---- Map 3: gold ---------------------------------------------------------------------

@level('jelly between tall pillars', shape='pillars')
def _():
    b = shafts(B(), [2, 5], 5)
    return J(b, b.cells(band(4, 6)))


@level('jelly at the sides, an alcove on the right', shape='alcove')
def _():
    b = alcove(B(), +1, 2, 4)
    return J(b, b.cells(lambda c, r: (c <= 1 or c >= 5) and 2 <= r <= 7))


@level('jelly between a tall and a low pillar', shape='pillars')
def _():
    b = pillars(B(), {2: 4, 6: 2})
    return J(b, b.cells(band(5, 8)))


@level('a cross of jelly round a stone', shape='hole')
def _():
    b = hole(B(), [(5, 3)])
    return J(b, b.cells(lambda c, r: c in (3, 4) or r in (5, 6)))


@level('gold: bring it down into the baskets',
       'Feeders drop a gold piece now and then; clear the fruit under it until it falls into a basket.',
       shape='steps')
def _():
    b = stairs(B(), +1, 2)
    gold(b, 6)
    J(b, b.cells(band(2, 3)))
    return with_balloon(b, 'explicacion_6')


@level('gold down the jelly\'s columns, between two walls', shape='pillars')
def _():
    b = shafts(B(), [0, 7], 3)
    gold(b)
    return J(b, b.cells(band(3, 4)))


@level('a band of jelly over a stone', shape='hole')
def _():
    b = hole(B(), [(2, 7)])
    return J(b, b.cells(lambda c, r: r == 5 and 1 <= c <= 6))


@level('jelly on shelves, cages in their pockets', shape='shelves')
def _():
    b = pillars(shelves(B(), 2, 2), {3: 1})
    J(b, b.cells(band(8, 9)))
    return cage(b, [(0, 9), (7, 7), (1, 3), (6, 3)], 'K')


@level('jelly in the middle, a diamond beside a pillar', shape='pillars')
def _():
    b = pillars(B(), {1: 2, 6: 1})
    return J(b, b.cells(diamond(3.5, 4.5, 2)))


@level('jelly on a checker board in a cup', shape='cup')
def _():
    b = pillars(cup(B(), 2), {7: 3})
    return J(b, b.cells(checker(1, 4)))


@level('gold with no jelly: three pieces down stepped columns', shape='steps')
def _():
    b = stairs(stairs(B(), -1, 3), +1, 3)
    return gold(b)


@level('jelly scattered over a cup', shape='cup')
def _():
    b = pillars(cup(B(), 3), {2: 4})
    return J(b, scatter(b, 18, 64))


@level('breakable alcoves with jelly beside their pockets', shape='alcoves')
def _():
    b = alcove(alcove(B(), -1, 2, 7, 'l'), +1, 2, 7, 'r')
    return J(b, b.cells(band(6, 8)))


@level('jelly beside wide alcoves', shape='alcoves')
def _():
    b = alcove(alcove(B(), -1, 3, 6), +1, 3, 6)
    return J(b, b.cells(band(6, 7)))


@level('two boards, the right one narrow', shape='divider')
def _():
    b = divider(B(), 5, 5)
    return J(b, b.cells(band(3, 5)))


@level('gold between pillars into baskets level with their tops, jelly over them', shape='pillars')
def _():
    b = shafts(B(), [2, 5], 4)
    gold(b, 5)
    return J(b, b.cells(band(3, 4)))


@level('jelly over narrow shafts', shape='shafts')
def _():
    b = shafts(B(), [0, 2, 5, 7], 4)
    return J(b, b.cells(band(4, 9)))


@level('more points: jelly in a V', shape='pillar')
def _():
    b = pillars(B(), {3: 1})
    return J(b, b.cells(lambda c, r: r >= 3 and abs(c - 3.5) + 2 >= r - 3 and abs(c - 3.5) + 1 <= r - 3 + 1.5))


@level('jelly under breakable shelves', shape='shelves')
def _():
    b = shelves(B(), 3, 2, 'l', 'R')
    return J(b, b.cells(band(5, 9)))


@level('five gold pieces, two baskets resting on ledges', shape='alcove')
def _():
    b = alcove(B(), -1, 2, 7)
    gold(b, 7)
    return J(b, b.cells(band(1, 2)))


@level('four gold pieces and no jelly, round a pillar', shape='pillars')
def _():
    b = pillars(B(), {3: 3})
    return gold(b)


@level('gold, jelly and cages', shape='pillar')
def _():
    b = pillars(B(), {7: 2})
    gold(b, 7)
    J(b, b.cells(band(4, 5)))
    return cage(b, [(2, 2), (5, 2)])


@level('jelly down the middle, steps on the left', shape='steps')
def _():
    b = hole(stairs(B(), -1, 2), [(6, 2)])
    return J(b, b.cells(lambda c, r: 2 <= c <= 5 and r >= 2))


@level('a ring of jelly round a hole, and cages', shape='hole')
def _():
    b = hole(B(), [(3, 4), (4, 4)])
    J(b, b.cells(ring(1, 2, 6, 8)))
    return cage(b, [(2, 6), (5, 6)])


@level('jelly in a cup with cages and a low pillar', shape='cup')
def _():
    b = pillars(cup(B(), 3), {3: 2})
    J(b, b.cells(band(4, 7)))
    return cage(b, [(3, 2), (4, 2), (1, 4), (6, 4)], 'K')


# ---- Map 4: everything, on smaller boards --------------------------------------------

@level('jelly beside the pockets of deep shelves', shape='shelves')
def _():
    b = pillars(shelves(B4(), 2, 3), {3: 1})
    return J(b, b.cells(lambda c, r: r in (5, 7, 9) and 2 <= c <= 5))


@level('a diamond of jelly over two stones', shape='hole')
def _():
    b = hole(B4(), [(0, 6), (7, 4)])
    return J(b, b.cells(diamond(3.5, 5.5, 2)))


@level('three gold pieces down steps, no jelly', shape='steps')
def _():
    b = pillars(stairs(B4(), +1, 4), {0: 2})
    return gold(b)


@level('jelly round uneven shafts', shape='shafts')
def _():
    b = pillars(B4(), {1: 4, 3: 3, 5: 4, 7: 2})
    return J(b, b.cells(band(4, 9)))


@level('jelly on the pillars\' tops', shape='pillars')
def _():
    b = shafts(B4(), [1, 6], 4)
    return J(b, b.cells(band(5, 5)))


@level('gold through a crowd of cages, a hole at the side', shape='cup, hole')
def _():
    b = hole(cup(B4(), 2), [(6, 4)])
    gold(b)
    J(b, b.cells(band(2, 3)))
    return cage(b, [(1, 5), (3, 5), (4, 5)])


@level('jelly round two tall pillars', shape='shafts')
def _():
    b = pillars(B4(), {2: 5, 5: 4})
    return J(b, b.cells(band(4, 9)))


@level('a frame of jelly round a cup', shape='cup')
def _():
    b = pillars(cup(B4(), 2), {4: 2})
    return J(b, b.cells(lambda c, r: r >= 3 and (c in (0, 1, 6, 7) or r >= 7)))


@level('one gold piece, jelly beside its columns', shape='divider')
def _():
    b = divider(B4(), 3, 4)
    gold(b)
    return J(b, b.cells(band(6, 7)))


@level('jelly on breakable shelves with cages', shape='shelves')
def _():
    b = pillars(shelves(B4(), 2, 2, 'l', 'r'), {4: 1})
    J(b, b.cells(band(5, 9)))
    return cage(b, [(3, 2), (4, 2)])


@level('jelly beside breakable alcoves, cages in their pockets', shape='alcoves')
def _():
    b = alcove(alcove(B4(), -1, 3, 6, 'l'), +1, 2, 6, 'r')
    J(b, b.cells(band(5, 7)))
    return cage(b, [(3, 3), (4, 3), (0, 7)])


@level('gold round a pillar, with jelly over it', shape='pillar')
def _():
    b = pillars(B4(), {3: 3})
    gold(b)
    return J(b, b.cells(band(2, 4)))


@level('jelly in a small cross beside two stones', shape='hole')
def _():
    b = hole(half_cup(B4(), +1, 2), [(1, 3), (6, 3)])
    return J(b, b.cells(lambda c, r: (c in (3, 4) and 3 <= r <= 7) or (r == 5 and 1 <= c <= 6)))


@level('jelly everywhere below the middle, beside a wall', shape='divider')
def _():
    b = divider(B4(), 6, 6)
    return J(b, b.cells(band(5, 9)))


@level('a wide band of jelly in a cup', shape='cup, pillar')
def _():
    b = pillars(cup(B4(), 2), {3: 3})
    return J(b, b.cells(band(4, 8)))


@level('gold in two boards', shape='divider')
def _():
    b = divider(B4(), 4, 5)
    gold(b)
    return J(b, b.cells(band(3, 4)))


@level('jelly at the top of a deep cup', shape='cup')
def _():
    b = half_cup(cup(B4(), 3), -1, 4)
    return J(b, b.cells(band(3, 4)))


@level('jelly scattered over shafts', shape='shafts')
def _():
    b = shafts(B4(), [0, 3, 7], 4)
    return J(b, scatter(b, 22, 88))


@level('jelly on both sides of a divider', shape='divider')
def _():
    b = divider(half_cup(B4(), +1, 2), 4, 4)
    return J(b, b.cells(band(5, 9)))


@level('nine gold pieces into shallow baskets', shape='cup')
def _():
    b = hole(cup(B4(), 2), [(4, 6)])
    gold(b, 5)
    return J(b, b.cells(band(1, 2)))


@level('six gold pieces and cages', shape='steps')
def _():
    b = stairs(B4(), -1, 3)
    gold(b)
    J(b, b.cells(band(3, 4)))
    return cage(b, [(3, 1), (5, 1)])


@level('jelly and cages on a checker board, walls at the sides', shape='pillars')
def _():
    b = shafts(B4(), [0, 7], 4)
    J(b, b.cells(checker(0, 3)))
    return cage(b, [(1, 3), (6, 3), (3, 5), (4, 5)])


@level('jelly in two columns between walls', shape='pillars')
def _():
    b = pillars(B4(), {0: 5, 7: 3})
    return J(b, b.cells(lambda c, r: c in (2, 5) and 3 <= r <= 7))


@level('three gold pieces through jelly in a cup', shape='cup')
def _():
    b = pillars(cup(B4(), 3), {5: 4})
    gold(b)
    return J(b, b.cells(band(3, 5)))


@level('jelly, cages and breakable ledges in a deep cup', shape='cup, pillars')
def _():
    b = shafts(cup(B4(), 3), [2, 5], 3)
    b.ledge(2, 5, 'l').ledge(5, 5, 'r')
    J(b, b.cells(band(3, 9)))
    return cage(b, [(1, 4), (6, 4), (3, 8), (4, 8)], 'K')


@level('jelly over nearly the whole board, an alcove on the left', shape='alcove')
def _():
    b = alcove(B4(), -1, 2, 6)
    J(b, b.cells(band(2, 9)))
    return cage(b, [(7, 9), (3, 6), (4, 6)])


@level('eight gold pieces with jelly to clear', shape='pillars')
def _():
    b = shafts(B4(), [0, 7], 2)
    gold(b, 6)
    return J(b, b.cells(band(2, 3)))


@level('jelly over the lower half, with cages and a stone', shape='hole')
def _():
    b = hole(B4(), [(2, 3)])
    J(b, b.cells(band(4, 9)))
    return cage(b, [(1, 2), (6, 2), (3, 4)], 'K')


@level('jelly everywhere, cages, and walls at the sides',
       'Hard but fair: every cell is fed from above and a power-up reaches every row.', shape='pillars')
def _():
    b = pillars(B4(), {0: 5, 6: 1})
    J(b, b.cells(band(1, 9)))
    return cage(b, [(2, 3), (5, 3), (3, 6), (4, 6), (1, 8), (6, 8)])


@level('jelly and cages in a deep cup', shape='cup')
def _():
    b = pillars(cup(B4(), 2), {3: 4})
    J(b, b.cells(band(4, 7)))
    return cage(b, [(2, 3), (5, 3), (4, 5)], 'K')


assert len(LEVELS) == 100, len(LEVELS)
