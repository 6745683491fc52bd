"""The frames of every UI package, registered by the modules that draw them, in the order they
are packed."""
import draw as D

_frames = {}  # package -> list of (name, maker)


def frame(package, name, w, h):
    """Decorates a drawing function fn(ctx, w, h) as the frame `name` of `package`, w x h points."""
    def wrap(fn):
        add_image(package, name, lambda: _render(fn, w, h))
        return fn
    return wrap


def add(package, name, w, h, fn):
    frame(package, name, w, h)(fn)


def add_image(package, name, maker):
    """A frame whose maker() returns the finished picture."""
    _frames.setdefault(package, []).append((name, maker))


def frames(package):
    return _frames[package]


def _render(fn, w, h):
    pic = D.Pic(w, h)
    fn(pic.ctx, w, h)
    return pic.image()
