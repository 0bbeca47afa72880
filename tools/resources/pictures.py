"""The stub's pictures, drawn as flat shapes in one calm blue palette.

Every function returns a Canvas (or a list of them); make_resources.py turns
them into the stored formats.
"""
import math

from raster import Canvas, hex_rgb

NAVY = hex_rgb("#123B6B")
DEEP = hex_rgb("#1D5BA6")
BLUE = hex_rgb("#2F7BD1")
SKY = hex_rgb("#5AA0E6")
LIGHT = hex_rgb("#A9CDF2")
PALE = hex_rgb("#DCEBFA")
WHITE = hex_rgb("#FFFFFF")
TEAL = hex_rgb("#2BB3A3")
FACE = hex_rgb("#F0F0F0")  # the usual dialog face colour


def package(c, cx, top, size, arrow=True, arrow_colour=WHITE):
    """An open-looking box seen from above-front: lid, left and right faces,
    with a down arrow dropping into it. size = the box's width."""
    s = size / 2
    h = size * 0.30  # depth of the lid's diamond
    body = size * 0.55
    lid = [(cx, top), (cx + s, top + h), (cx, top + 2 * h), (cx - s, top + h)]
    left = [(cx - s, top + h), (cx, top + 2 * h), (cx, top + 2 * h + body), (cx - s, top + h + body)]
    right = [(cx + s, top + h), (cx, top + 2 * h), (cx, top + 2 * h + body), (cx + s, top + h + body)]
    c.polygon(left, SKY)
    c.polygon(right, BLUE)
    c.polygon(lid, PALE)
    if arrow:
        w = size * 0.14
        shaft_top = top - size * 0.30
        tip = top + h * 1.35
        head = size * 0.20
        c.rect(cx - w / 2, shaft_top, w, tip - head - shaft_top + 0.5, arrow_colour)
        c.polygon([(cx - head, tip - head), (cx + head, tip - head), (cx, tip)], arrow_colour)


# -- bitmaps --------------------------------------------------------------------

def wizard_side():
    """Bitmap 102: the wizard's side picture, 162 x 314."""
    c = Canvas(162, 314, DEEP)
    c.circle(150, 20, 95, hex_rgb("#2366B5"))
    c.circle(-10, 250, 80, hex_rgb("#2366B5"))
    c.circle(150, 20, 55, hex_rgb("#2A72C2"))
    # a soft floor under the box
    c.ellipse(81, 178, 56, 10, hex_rgb("#174C8C"))
    package(c, 81, 96, 96)
    # a progress track: what the package is about to do
    c.round_rect(36, 214, 90, 8, 4, hex_rgb("#174C8C"))
    c.round_rect(36, 214, 60, 8, 4, LIGHT)
    for i, x in enumerate((62, 81, 100)):
        c.circle(x, 244, 3.2, LIGHT if i == 0 else hex_rgb("#3C86D6"))
    # the ground: two gentle hills
    c.ellipse(30, 340, 130, 58, hex_rgb("#174C8C"))
    c.ellipse(160, 350, 120, 62, hex_rgb("#123F77"))
    return c


def header_picture():
    """Bitmap 104: the small picture at the right end of a page header, 49 x 49,
    on the header's white."""
    c = Canvas(49, 49, WHITE)
    c.circle(24.5, 24.5, 23, PALE)
    package(c, 24.5, 17, 28, arrow_colour=DEEP)
    return c


SIDE_PALETTE = [DEEP, hex_rgb("#2366B5"), hex_rgb("#2A72C2"), hex_rgb("#174C8C"),
                hex_rgb("#123F77"), PALE, LIGHT, SKY, BLUE, WHITE, hex_rgb("#3C86D6"),
                hex_rgb("#8DBDEE"), hex_rgb("#C3DDF6"), hex_rgb("#4690DC"),
                hex_rgb("#16467F"), hex_rgb("#76ADE8")]

HEADER_PALETTE = [WHITE, PALE, LIGHT, SKY, BLUE, DEEP, NAVY, hex_rgb("#EEF5FC"),
                  hex_rgb("#C3DDF6"), hex_rgb("#8DBDEE"), hex_rgb("#76ADE8"),
                  hex_rgb("#4690DC"), hex_rgb("#2669BC"), hex_rgb("#B6D4F4"),
                  hex_rgb("#E6F0FB"), hex_rgb("#6AA7E7")]

# -- icons (drawn on a 32-pixel grid, scaled by size / 32) ----------------------

ICON_PALETTE = [(0, 0, 0), WHITE, PALE, LIGHT, SKY, BLUE, DEEP, NAVY, TEAL,
                hex_rgb("#8DBDEE"), hex_rgb("#4690DC"), hex_rgb("#2669BC"),
                hex_rgb("#C3DDF6"), hex_rgb("#7AD1C6"), hex_rgb("#EEF5FC"),
                hex_rgb("#1A4C86")]


class Scaled:
    """Draws on a canvas in the coordinates of a 32 x 32 icon."""

    def __init__(self, canvas, size):
        self.c, self.k = canvas, size / 32

    def __getattr__(self, name):
        draw = getattr(self.c, name)
        k = self.k

        def scaled(*args, **kw):
            out = []
            for a in args:
                if isinstance(a, (int, float)):
                    out.append(a * k)
                elif isinstance(a, list):
                    out.append([(x * k, y * k) for x, y in a])
                else:
                    out.append(a)
            return draw(*out, **kw)
        return scaled


def icon_setup(size):
    """Icon 101 and MAINICON: a package receiving a down arrow."""
    c = Canvas(size, size)
    s = Scaled(c, size)
    s.polygon([(16, 10), (30, 15), (16, 20), (2, 15)], PALE)
    s.polygon([(2, 15), (16, 20), (16, 31), (2, 26)], SKY)
    s.polygon([(30, 15), (16, 20), (16, 31), (30, 26)], BLUE)
    # the arrow, outlined so it reads against the pale lid
    s.rect(12.5, 0.5, 7, 8.5, DEEP)
    s.polygon([(8, 8), (24, 8), (16, 17), ], DEEP)
    s.rect(14, 0.5, 4, 9, TEAL)
    s.polygon([(10.5, 9), (21.5, 9), (16, 15), ], TEAL)
    return c


def icon_destination(size):
    """Icon 102: the destination folder."""
    c = Canvas(size, size)
    s = Scaled(c, size)
    s.round_rect(2, 6, 13, 6, 1.5, DEEP)
    s.round_rect(2, 8, 28, 20, 2, DEEP)
    s.round_rect(2, 11, 28, 18, 2, SKY)
    s.rect(2, 11, 28, 1.5, LIGHT)
    # a down arrow: files arrive here
    s.rect(14.5, 14, 3, 6, WHITE)
    s.polygon([(11, 19), (21, 19), (16, 25)], WHITE)
    return c


# -- the progress animation ------------------------------------------------------

AVI_WIDTH, AVI_HEIGHT, AVI_FRAMES = 176, 40, 12


def sheet(c, x, y):
    """A sheet of paper with a folded corner and three lines of text, 15 x 19,
    drawn in whole pixels and without shading: every frame redraws it, and
    each edge tone would cost bytes in every one of them."""
    c.rect(x, y, 15, 19, BLUE)
    c.rect(x + 1, y + 1, 13, 17, WHITE)
    c.polygon([(x + 10, y), (x + 15, y + 5), (x + 10, y + 5)], BLUE)
    for k in range(5):  # the corner folded away, in whole-pixel steps
        c.rect(x + 11 + k, y + k, 4 - k, 1, FACE)
    for i in range(3):
        c.rect(x + 3, y + 7 + i * 4, 8 if i < 2 else 5, 1, SKY)


def animation_frames():
    """Animation 103: a sheet travels on an arc from left to right over a track
    that fills behind it. The background is the dialog face colour, and the
    top-left pixel stays background so a transparent control can key on it.
    Whole-pixel positions keep the edges crisp and the frames small."""
    frames = []
    for n in range(AVI_FRAMES):
        t = n / (AVI_FRAMES - 1)
        c = Canvas(AVI_WIDTH, AVI_HEIGHT, FACE)
        x = round(14 + t * (AVI_WIDTH - 28))
        y = round(21 - 10 * math.sin(math.pi * t))
        c.round_rect(6, 33, AVI_WIDTH - 12, 4, 2, LIGHT)
        c.round_rect(6, 33, max(4, x - 6), 4, 2, BLUE)
        sheet(c, x - 8, y - 11)
        frames.append(c)
    return frames
