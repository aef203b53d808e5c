"""The hundred levels, in the order a player meets them.

Each entry is what the level teaches or asks (the first line becomes the scene's title
comment) and the board it is built on. The four maps: 1-24 open boards, ledges, cages and
breakable ledges; 25-45 jelly; 46-70 gold joins; 71-100 everything, harder, with a rest after
each step up.
"""
from .board import (Board, COLUMNS, ROWS, alcove, band, checker, cup, diamond, divider, hole, ring,
                    scatter, shafts, shelves, stairs)


def B():
    return Board()


def with_balloon(b, image):
    b.balloon = image
    return b


def gold(b, deepest=ROWS - 1):
    return b.baskets(deepest)


def J(b, cells):
    return b.jelly(cells)


def cage(b, cells, code='J'):
    return b.cages(cells, code)


LEVELS = []


def level(*lines):
    def wrap(fn):
        LEVELS.append((list(lines), fn))
        return fn
    return wrap


# ---- Map 1: the board and its pieces ---------------------------------------------------

@level('an open board: link three or more fruits of a kind')
def _():
    return with_balloon(B(), 'explicacion_1')


@level('an open board with its lower corners walled in')
def _():
    return cup(B(), 2)


@level('long chains leave power-ups')
def _():
    return with_balloon(B(), 'explicacion_7')


@level('two pillars rising from the floor')
def _():
    return shafts(B(), [2, 5], 3)


@level('steps down to the right')
def _():
    return stairs(B(), -1, 4)


@level('ledges: fruit slides under them into the pockets at the sides',
      'A ledge pushes the fruit beside it into the pocket under it; each pocket stands on a wall.')
def _():
    b = alcove(alcove(B(), -1, 2, 6), +1, 2, 6)
    return with_balloon(b, 'explicacion_2')


@level('shelves: fruit comes down the middle and slides out under the ledges')
def _():
    return shelves(B(), 3, 3)


@level('a deep cup')
def _():
    return cup(B(), 3)


@level('a rest: a hole in the middle; the fruit under it is not replaced')
def _():
    return hole(B(), [(3, 4), (4, 4), (3, 5), (4, 5)])


@level('alcoves on both sides, low down')
def _():
    return alcove(alcove(B(), -1, 3, 7), +1, 3, 7)


@level('cages: a caged fruit cannot be linked until it falls out',
      'A cage holds whatever fruit stands in its cell; clear the fruit under it to free it.')
def _():
    return with_balloon(cage(B(), [(2, 5), (5, 5), (3, 7), (4, 7)]), 'explicacion_3')


@level('cages in a V')
def _():
    return cage(B(), [(0, 2), (7, 2), (1, 3), (6, 3), (2, 4), (5, 4), (3, 5), (4, 5)], 'K')


@level('narrow shafts at the bottom')
def _():
    return shafts(B(), [1, 3, 5, 7], 3)


@level('cages on shelves')
def _():
    b = shelves(B(), 2, 2)
    return cage(b, [(3, 4), (4, 4), (3, 7), (4, 7)])


@level('a rest: two boards side by side')
def _():
    return divider(B(), 4, 4)


@level('a ring of cages')
def _():
    return cage(B(), [(c, r) for (c, r) in B().cells(ring(1, 3, 6, 7))
                      if (c + r) % 2 == 0])


@level('breakable ledges: a power-up\'s blast breaks them and opens the pocket',
      'They push fruit like ledges until a line power-up or a bomb breaks them.')
def _():
    b = alcove(alcove(B(), -1, 2, 5, 'l'), +1, 2, 5, 'r')
    return with_balloon(b, 'explicacion_4')


@level('breakable shelves')
def _():
    return shelves(B(), 2, 3, 'l', 'r')


@level('breakable ledges and cages')
def _():
    b = alcove(alcove(B(), -1, 3, 6, 'l'), +1, 2, 6, 'R')
    return cage(b, [(3, 3), (4, 3), (5, 3)])


@level('a stepped cup with shafts')
def _():
    return shafts(cup(B(), 2), [3], 4)


@level('a rest: a wide cup')
def _():
    return cup(B(), 2)


@level('steps both ways and cages at the top')
def _():
    b = stairs(stairs(B(), -1, 3), +1, 3)
    return cage(b, [(2, 1), (3, 1), (4, 1), (5, 1), (1, 4), (6, 4), (3, 6), (4, 6)])


@level('ledges and shafts')
def _():
    b = alcove(B(), -1, 2, 5)
    shafts(b, [4, 6], 3)
    return b


@level('the first map\'s last board: a deep cup crowded with cages')
def _():
    b = cup(B(), 4)
    return cage(b, scatter(b, 12, 24), 'K')


# ---- Map 2: jelly --------------------------------------------------------------------

@level('jelly: clear the fruit over every piece of it',
      'The level is not won while any jelly is left.')
def _():
    b = B()
    return with_balloon(J(b, b.cells(band(2, 3))), 'explicacion_5')


@level('jelly along the bottom')
def _():
    b = B()
    return J(b, b.cells(band(8, 9)))


@level('a diamond of jelly')
def _():
    b = B()
    return J(b, b.cells(diamond(3.5, 5, 2.5)))


@level('jelly in a cup')
def _():
    b = cup(B(), 2)
    return J(b, b.cells(band(6, 8)))


@level('a rest: a little jelly in the middle')
def _():
    b = B()
    return J(b, b.cells(lambda c, r: 3 <= c <= 4 and 4 <= r <= 6))


@level('jelly in the pockets under the ledges')
def _():
    b = alcove(alcove(B(), -1, 2, 6), +1, 2, 6)
    return J(b, b.cells(band(7, 7)))


@level('jelly on a checker board')
def _():
    b = B()
    return J(b, b.cells(checker(0, 5)))


@level('jelly around pillars')
def _():
    b = shafts(B(), [2, 5], 4)
    return J(b, b.cells(band(5, 7)))


@level('jelly under cages: power-ups reach what chains cannot')
def _():
    b = B()
    J(b, b.cells(band(4, 5)))
    return cage(b, [(1, 5), (6, 5)])


@level('a rest: a short row of jelly')
def _():
    b = B()
    return J(b, b.cells(lambda c, r: r == 3 and 1 <= c <= 6))


@level('jelly on shelves')
def _():
    b = shelves(B(), 2, 2)
    return J(b, b.cells(band(8, 9)))


@level('jelly in narrow shafts')
def _():
    b = shafts(B(), [1, 3, 5, 7], 3)
    return J(b, b.cells(band(6, 9)))


@level('a frame of jelly')
def _():
    b = B()
    return J(b, b.cells(ring(0, 2, 7, 9)))


@level('jelly beside breakable ledges')
def _():
    b = alcove(alcove(B(), -1, 2, 6, 'l'), +1, 2, 6, 'r')
    return J(b, b.cells(band(5, 7)))


@level('a rest: the board parted at the bottom, jelly above')
def _():
    b = divider(B(), 4, 6)
    return J(b, b.cells(band(4, 4)))


@level('jelly in the corners of a cup')
def _():
    b = cup(B(), 3)
    return J(b, b.cells(lambda c, r: r >= 5 and (c <= 2 or c >= 5)))


@level('jelly and a ring of cages')
def _():
    b = B()
    J(b, b.cells(band(3, 6)))
    return cage(b, [(2, 3), (5, 3), (2, 6), (5, 6)], 'K')


@level('steps of jelly')
def _():
    b = stairs(B(), +1, 4)
    return J(b, b.cells(lambda c, r: r >= 4 and r <= 5 + c // 2))


@level('jelly scattered over shelves')
def _():
    b = shelves(B(), 3, 2)
    return J(b, scatter(b, 14, 39))


@level('a rest: a band of jelly across the middle')
def _():
    b = B()
    return J(b, b.cells(band(4, 4)))


@level('the second map\'s last board: jelly, cages and breakable shelves')
def _():
    b = shelves(B(), 2, 2, 'l', 'r')
    J(b, b.cells(band(6, 9)))
    return cage(b, [(3, 2), (4, 2), (2, 4), (5, 4)])


# ---- Map 3: gold ---------------------------------------------------------------------

@level('jelly in a deep cup')
def _():
    b = cup(B(), 3)
    return J(b, b.cells(band(5, 8)))


@level('a cross of jelly')
def _():
    b = B()
    return J(b, b.cells(lambda c, r: c in (3, 4) or r in (5, 6)))


@level('a rest: jelly at the sides')
def _():
    b = B()
    return J(b, b.cells(lambda c, r: c in (0, 7) and 2 <= r <= 5))


@level('jelly between pillars')
def _():
    b = shafts(B(), [2, 5], 5)
    return J(b, b.cells(band(4, 6)))


@level('gold: bring it down into the baskets',
      'Feeders drop a gold piece now and then; clear the fruit under it until it falls into a basket.')
def _():
    b = cup(B(), 2)
    gold(b, 6)
    J(b, b.cells(band(2, 2)))
    return with_balloon(b, 'explicacion_6')


@level('gold into a deeper row of baskets')
def _():
    b = shafts(B(), [0, 7], 3)
    gold(b)
    return J(b, b.cells(band(3, 4)))


@level('more points: jelly in a V')
def _():
    b = B()
    return J(b, b.cells(lambda c, r: r >= 3 and abs(c - 3.5) + 2 >= r - 3 and abs(c - 3.5) + 1 <= r - 3 + 1.5))


@level('jelly on a checker board in a cup')
def _():
    b = cup(B(), 2)
    return J(b, b.cells(checker(1, 4)))


@level('a rest: a band of jelly')
def _():
    b = B()
    return J(b, b.cells(lambda c, r: r == 5 and 1 <= c <= 6))


@level('jelly in the alcoves')
def _():
    b = alcove(alcove(B(), -1, 3, 6), +1, 3, 6)
    return J(b, b.cells(band(6, 7)))


@level('gold with no jelly: three pieces down stepped columns')
def _():
    b = stairs(stairs(B(), -1, 3), +1, 3)
    return gold(b)


@level('jelly and cages on shelves')
def _():
    b = shelves(B(), 2, 2)
    J(b, b.cells(band(8, 9)))
    return cage(b, [(0, 2), (7, 2), (1, 3), (6, 3)], 'K')


@level('jelly down the middle')
def _():
    b = B()
    return J(b, b.cells(lambda c, r: 2 <= c <= 5 and r >= 2))


@level('breakable alcoves with jelly in their pockets')
def _():
    b = alcove(alcove(B(), -1, 2, 7, 'l'), +1, 2, 7, 'r')
    return J(b, b.cells(band(6, 8)))


@level('a rest: two boards')
def _():
    b = divider(B(), 3, 5)
    return J(b, b.cells(band(4, 5)))


@level('gold between pillars')
def _():
    b = shafts(B(), [2, 5], 4)
    gold(b)
    return J(b, b.cells(band(3, 4)))


@level('a ring of jelly round a hole, and cages')
def _():
    b = hole(B(), [(3, 4), (4, 4)])
    J(b, b.cells(ring(1, 2, 6, 8)))
    return cage(b, [(2, 6), (5, 6)])


@level('jelly in narrow shafts')
def _():
    b = shafts(B(), [0, 2, 5, 7], 4)
    return J(b, b.cells(band(6, 9)))


@level('jelly scattered over a cup')
def _():
    b = cup(B(), 3)
    return J(b, scatter(b, 18, 64))


@level('five gold pieces into a cup')
def _():
    b = cup(B(), 2)
    gold(b, 7)
    return J(b, b.cells(band(1, 2)))


@level('four gold pieces and no jelly, between shafts')
def _():
    b = shafts(B(), [1, 6], 3)
    return gold(b)


@level('gold, jelly and cages')
def _():
    b = B()
    gold(b, 8)
    J(b, b.cells(band(4, 5)))
    return cage(b, [(2, 2), (5, 2)])


@level('a rest: jelly in the middle')
def _():
    b = B()
    return J(b, b.cells(diamond(3.5, 4.5, 2)))


@level('jelly under breakable shelves')
def _():
    b = shelves(B(), 3, 2, 'l', 'r')
    return J(b, b.cells(band(5, 9)))


@level('the third map\'s last board: jelly in a cup with cages')
def _():
    b = cup(B(), 3)
    J(b, b.cells(band(4, 7)))
    return cage(b, [(3, 2), (4, 2), (1, 4), (6, 4)], 'K')


# ---- Map 4: everything, harder -------------------------------------------------------

@level('a wide band of jelly')
def _():
    b = B()
    return J(b, b.cells(band(4, 8)))


@level('jelly on both sides of a divider')
def _():
    b = divider(B(), 4, 4)
    return J(b, b.cells(band(5, 9)))


@level('three gold pieces down steps, no jelly')
def _():
    b = stairs(B(), +1, 4)
    return gold(b)


@level('jelly and cages on a checker board')
def _():
    b = B()
    J(b, b.cells(checker(0, 4)))
    return cage(b, [(1, 3), (6, 3), (3, 5), (4, 5), (0, 7), (7, 7)])


@level('a rest: jelly at the top of a cup')
def _():
    b = cup(B(), 2)
    return J(b, b.cells(band(3, 3)))


@level('gold through a crowd of cages')
def _():
    b = cup(B(), 2)
    gold(b)
    J(b, b.cells(band(3, 3)))
    return cage(b, [(1, 5), (3, 5), (4, 5), (6, 5)])


@level('jelly in every pocket of the shelves')
def _():
    b = shelves(B(), 3, 3)
    return J(b, b.cells(lambda c, r: r in (5, 7, 9) and (c <= 2 or c >= 5)))


@level('jelly deep in narrow shafts')
def _():
    b = shafts(B(), [1, 3, 5, 7], 4)
    return J(b, b.cells(band(5, 9)))


@level('one gold piece down the deepest columns')
def _():
    b = B()
    gold(b)
    return J(b, b.cells(band(6, 7)))


@level('a rest: jelly in a small cross beside two holes')
def _():
    b = hole(B(), [(1, 3), (6, 3)])
    return J(b, b.cells(lambda c, r: (c in (3, 4) and 3 <= r <= 7) or (r == 5 and 1 <= c <= 6)))


@level('jelly under breakable alcoves and cages')
def _():
    b = alcove(alcove(B(), -1, 3, 6, 'l'), +1, 3, 6, 'r')
    J(b, b.cells(band(5, 7)))
    return cage(b, [(3, 3), (4, 3)])


@level('gold between pillars, with jelly over it')
def _():
    b = shafts(B(), [2, 5], 3)
    gold(b)
    return J(b, b.cells(band(2, 4)))


@level('a frame of jelly around a cup')
def _():
    b = cup(B(), 2)
    return J(b, b.cells(lambda c, r: r >= 3 and (c in (0, 1, 6, 7) or r >= 8)))


@level('jelly everywhere below the middle')
def _():
    b = B()
    return J(b, b.cells(band(5, 9)))


@level('a rest: a diamond of jelly')
def _():
    b = B()
    return J(b, b.cells(diamond(3.5, 5.5, 2)))


@level('gold in two boards')
def _():
    b = divider(B(), 4, 5)
    gold(b)
    return J(b, b.cells(band(3, 4)))


@level('jelly and cages in a deep cup')
def _():
    b = cup(B(), 3)
    J(b, b.cells(band(4, 7)))
    return cage(b, [(2, 3), (5, 3), (3, 5), (4, 5)], 'K')


@level('jelly scattered over shafts')
def _():
    b = shafts(B(), [0, 3, 7], 4)
    return J(b, scatter(b, 22, 88))


@level('a rest: jelly in two columns')
def _():
    b = B()
    return J(b, b.cells(lambda c, r: c in (2, 5) and 3 <= r <= 6))


@level('nine gold pieces into shallow baskets')
def _():
    b = cup(B(), 2)
    gold(b, 5)
    return J(b, b.cells(band(1, 2)))


@level('six gold pieces and cages')
def _():
    b = stairs(B(), -1, 3)
    gold(b)
    J(b, b.cells(band(3, 4)))
    return cage(b, [(3, 1), (5, 1)])


@level('a rest: jelly on the pillars\' tops')
def _():
    b = shafts(B(), [1, 6], 4)
    return J(b, b.cells(band(5, 5)))


@level('jelly over the whole lower half, with cages')
def _():
    b = B()
    J(b, b.cells(band(4, 9)))
    return cage(b, [(1, 2), (6, 2), (3, 4), (4, 4), (0, 6), (7, 6), (2, 8), (5, 8)], 'K')


@level('three gold pieces through jelly in a cup')
def _():
    b = cup(B(), 3)
    gold(b)
    return J(b, b.cells(band(3, 5)))


@level('jelly on breakable shelves with cages')
def _():
    b = shelves(B(), 2, 2, 'l', 'r')
    J(b, b.cells(band(5, 9)))
    return cage(b, [(3, 2), (4, 2)])


@level('jelly in the narrowest shafts')
def _():
    b = shafts(B(), [0, 2, 4, 6], 5)
    return J(b, b.cells(band(4, 9)))


@level('eight gold pieces with jelly to clear')
def _():
    b = shafts(B(), [0, 7], 2)
    gold(b, 6)
    return J(b, b.cells(band(2, 3)))


@level('jelly over nearly the whole board')
def _():
    b = B()
    J(b, b.cells(band(2, 9)))
    return cage(b, [(0, 9), (7, 9), (3, 6), (4, 6)])


@level('jelly, cages and breakable ledges in a deep cup')
def _():
    b = shafts(cup(B(), 3), [2, 5], 3)
    b.ledge(2, 5, 'l').ledge(5, 5, 'r')
    J(b, b.cells(band(3, 9)))
    return cage(b, [(1, 4), (6, 4), (3, 8), (4, 8)], 'K')


@level('the last board: jelly everywhere, cages, and shafts',
      'Hard but fair: every cell is fed from above and a power-up reaches every row.')
def _():
    b = shafts(B(), [0, 7], 3)
    J(b, b.cells(band(1, 9)))
    return cage(b, [(2, 3), (5, 3), (3, 6), (4, 6), (1, 8), (6, 8), (2, 9), (5, 9)])


assert len(LEVELS) == 100, len(LEVELS)
