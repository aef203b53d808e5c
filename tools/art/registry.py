"""Which function draws which image, and the image list the game loads.

A family module registers each of its images with the decorator:

    @image('cesta')
    def img_cesta(s, k, info):   # s: the Svg to draw on, k: the frame, info: its images.txt line
        ...

The function is called once per frame, on a fresh Svg of the listed size.
"""

DRAW = {}


def image(name):
    """Registers the decorated function as the one that draws image `name`."""
    def deco(fn):
        if name in DRAW:
            raise ValueError("image '%s' is drawn twice: by %s.%s and by %s.%s"
                             % (name, DRAW[name].__module__, DRAW[name].__name__, fn.__module__, fn.__name__))
        DRAW[name] = fn
        return fn
    return deco


class ListError(Exception):
    pass


def read_images(list_path):
    """The images of images.txt in order: name -> dict(frames, w, h, ox, oy, file, sheet).

    A line is NAME FRAMES WIDTH HEIGHT ORIGIN_X ORIGIN_Y [box L T R B] [file PATH] [sheet],
    read as the game reads it."""
    out = {}
    with open(list_path) as fh:
        for n, line in enumerate(fh, 1):
            t = line.split()
            if not t or t[0].startswith('#'):
                continue
            where = '%s:%d: ' % (list_path, n)
            if len(t) < 6:
                raise ListError(where + 'an image needs NAME FRAMES WIDTH HEIGHT ORIGIN_X ORIGIN_Y')
            try:
                info = dict(frames=int(t[1]), w=int(t[2]), h=int(t[3]), ox=float(t[4]), oy=float(t[5]),
                            file=t[0], sheet=False)
            except ValueError:
                raise ListError(where + "'%s' has a size or origin that is not a number" % t[0]) from None
            if info['frames'] < 1 or info['w'] < 1 or info['h'] < 1:
                raise ListError(where + "'%s' needs at least one frame and a size" % t[0])
            i = 6
            while i < len(t):
                if t[i] == 'box' and i + 4 < len(t):
                    i += 5
                elif t[i] == 'file' and i + 1 < len(t):
                    info['file'] = t[i + 1]
                    i += 2
                elif t[i] == 'sheet':
                    info['sheet'] = True
                    i += 1
                else:
                    raise ListError(where + "'%s' has a word the list does not know: '%s'" % (t[0], t[i]))
            if t[0] in out:
                raise ListError(where + "image '%s' is listed twice" % t[0])
            out[t[0]] = info
    return out


def file_names(info):
    """The files an image is kept in, relative to the images folder: FILE.svg, or
    FILE_0.svg .. FILE_{n-1}.svg (FILE is the name unless the list gives another)."""
    if info['frames'] == 1:
        return [info['file'] + '.svg']
    return ['%s_%d.svg' % (info['file'], k) for k in range(info['frames'])]
