"""Colours of the five chapter maps, kept in one place.

When the shared palette (content/common/palette.py) exists its ink and paper tones are used, so the
maps share the outline colour of the UI and the units; the scenery tones below stay here.
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
try:
    import palette as _shared  # noqa: E402
except ImportError:  # the shared palette is optional: the maps build without it
    _shared = None


def rgb(hex_text):
    """'#rrggbb' -> (r, g, b) in 0..1."""
    h = hex_text.lstrip("#")
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def _shared_colour(names, fallback):
    for name in names:
        value = getattr(_shared, name, None) if _shared else None
        if isinstance(value, str) and value.startswith("#") and len(value) == 7:
            return rgb(value)
        if isinstance(value, (tuple, list)) and len(value) >= 3:
            scale = 255.0 if max(value[:3]) > 1 else 1.0
            return tuple(float(c) / scale for c in value[:3])
    return rgb(fallback)


INK = _shared_colour(["INK", "ink"], "#2b2118")
PAPER = _shared_colour(["PAPER", "paper"], "#f3e6c8")

# Per chapter: sky top/bottom, sun or moon, three ridge tones far to near, mist, ground far/near,
# and the accents the scenery uses.
THEMES = {
    "bamboo": dict(
        sky=(rgb("#cfe3d2"), rgb("#f4efd6")), sun=rgb("#fff6d8"), sun_at=(0.78, 0.22, 46),
        ridges=[rgb("#a9c7b4"), rgb("#86ad97"), rgb("#5f8f74")], mist=rgb("#eef3e4"),
        ground=(rgb("#b59a6a"), rgb("#7a6040")), edge=rgb("#6f9a4a"),
        stalk=[rgb("#9cc48e"), rgb("#6fa764"), rgb("#3f7d44")], leaf=rgb("#2f6b3a"),
        stone=rgb("#8d8a7e")),
    "village": dict(
        sky=(rgb("#f2b77a"), rgb("#fbe3b4")), sun=rgb("#fff1c9"), sun_at=(0.2, 0.3, 52),
        ridges=[rgb("#c99b86"), rgb("#a57a6c"), rgb("#7d5d55")], mist=rgb("#f7dcbc"),
        ground=(rgb("#c9a676"), rgb("#8b6a45")), edge=rgb("#8f8a4c"),
        wall=rgb("#efe4cc"), wood=rgb("#6b4429"), roof=rgb("#4b4a52"), lantern=rgb("#d8412f"),
        stone=rgb("#94897a")),
    "temple": dict(
        sky=(rgb("#1c1b3a"), rgb("#5b4a78")), sun=rgb("#f1ecd2"), sun_at=(0.66, 0.2, 40),
        ridges=[rgb("#3d3960"), rgb("#2f2b4d"), rgb("#221f38")], mist=rgb("#8f86b5"),
        ground=(rgb("#6f6a7c"), rgb("#3f3b4a")), edge=rgb("#4f4a5e"),
        pillar=rgb("#9b2f2a"), roof=rgb("#2a2736"), wall=rgb("#b9ab94"), glow=rgb("#7de3c4"),
        stone=rgb("#7b7686")),
    "snow": dict(
        sky=(rgb("#9cc2e4"), rgb("#e9f1f7")), sun=rgb("#ffffff"), sun_at=(0.3, 0.18, 36),
        ridges=[rgb("#c9d9ea"), rgb("#a9bfd6"), rgb("#7f9ab6")], mist=rgb("#f2f6fa"),
        ground=(rgb("#eef3f8"), rgb("#c5d3e2")), edge=rgb("#ffffff"),
        pine=rgb("#2f5a4f"), snow=rgb("#fbfdff"), shadow=rgb("#a9bcd3"), wood=rgb("#5a4030"),
        stone=rgb("#7c8794")),
    "palace": dict(
        sky=(rgb("#e8855a"), rgb("#f8d49a")), sun=rgb("#ffe7a8"), sun_at=(0.5, 0.26, 60),
        ridges=[rgb("#d59a80"), rgb("#b97966"), rgb("#96584c")], mist=rgb("#f6c99a"),
        ground=(rgb("#b8ab98"), rgb("#7d7264")), edge=rgb("#8e8373"),
        wall=rgb("#a8322b"), roof=rgb("#d9a02c"), roof_dark=rgb("#9c6a18"), pillar=rgb("#b8352b"),
        stone=rgb("#cfc6b4"), banner=rgb("#f0c23b")),
}

# Chapter (map id 1..5) -> theme; other map ids reuse them in turn.
CHAPTER_THEMES = ["bamboo", "village", "temple", "snow", "palace"]


def theme_for_map(map_id):
    return CHAPTER_THEMES[(int(map_id) - 1) % len(CHAPTER_THEMES)]


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, f):
    """Darker (f < 1) or lighter (f > 1) towards black or white."""
    if f < 1:
        return tuple(x * f for x in c)
    return mix(c, (1.0, 1.0, 1.0), min(1.0, f - 1.0))
