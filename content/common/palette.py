"""The game's shared colours (0..1 floats, RGB). Every generator draws from this one list.

Warm paper grounds, dark ink outlines, a few strong accents. Use `rgb255` for 0..255 tuples
and `mix`/`shade` for two-tone shading instead of inventing new colours.
"""

PAPER = (0.957, 0.910, 0.800)
PAPER_LIGHT = (0.990, 0.965, 0.900)
PAPER_DARK = (0.860, 0.770, 0.610)
PAPER_SHADE = (0.700, 0.590, 0.430)
INK = (0.120, 0.095, 0.085)
INK_SOFT = (0.300, 0.240, 0.200)
RED = (0.800, 0.160, 0.120)
RED_DARK = (0.520, 0.070, 0.060)
GOLD = (0.960, 0.740, 0.230)
GOLD_DARK = (0.680, 0.450, 0.100)
JADE = (0.170, 0.580, 0.460)
JADE_DARK = (0.070, 0.340, 0.270)
INDIGO = (0.200, 0.330, 0.620)
INDIGO_DARK = (0.090, 0.160, 0.360)
PURPLE = (0.500, 0.270, 0.620)
SKY = (0.600, 0.800, 0.900)
STEEL = (0.720, 0.760, 0.800)
STEEL_DARK = (0.400, 0.440, 0.500)
SKIN = (0.980, 0.820, 0.680)
SKIN_SHADE = (0.850, 0.640, 0.500)
WHITE = (1.0, 1.0, 1.0)
BLACK = (0.0, 0.0, 0.0)

# Outline widths at design size (points); drawn at 2x they double.
OUTLINE = 2.5
OUTLINE_THIN = 1.5


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def shade(c, k):
    """Darker (k < 0, towards INK) or lighter (k > 0, towards white) by |k| in 0..1."""
    return mix(c, INK, -k) if k < 0 else mix(c, WHITE, k)


def rgb255(c):
    return tuple(int(round(max(0.0, min(1.0, x)) * 255)) for x in c)


def hexcode(c):
    return "#%02x%02x%02x" % rgb255(c)
