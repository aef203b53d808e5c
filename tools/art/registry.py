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
    """The images of images.txt in order: name -> dict(frames, w, h, ox, oy)."""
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
                info = dict(frames=int(t[1]), w=int(t[2]), h=int(t[3]), ox=float(t[4]), oy=float(t[5]))
            except ValueError:
                raise ListError(where + "'%s' has a size or origin that is not a number" % t[0]) from None
            if info['frames'] < 1 or info['w'] < 1 or info['h'] < 1:
                raise ListError(where + "'%s' needs at least one frame and a size" % t[0])
            if t[0] in out:
                raise ListError(where + "image '%s' is listed twice" % t[0])
            out[t[0]] = info
    return out


def file_names(name, info):
    """The files an image is kept in: NAME.svg, or NAME_0.svg .. NAME_{n-1}.svg."""
    if info['frames'] == 1:
        return [name + '.svg']
    return ['%s_%d.svg' % (name, k) for k in range(info['frames'])]
