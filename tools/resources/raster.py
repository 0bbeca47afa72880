"""A tiny supersampling rasteriser: flat shapes on an RGBA canvas.

Shapes are drawn on a grid SS times finer than the picture and averaged down,
so edges come out smooth where the output format can hold the in-between
tones. Coordinates are in output pixels (floats), origin top-left.
"""

SS = 4  # samples per pixel along each axis


def hex_rgb(text):
    text = text.lstrip("#")
    return tuple(int(text[i:i + 2], 16) for i in (0, 2, 4))


def mix(a, b, t):
    """Colour a moved toward colour b by t (0..1)."""
    return tuple(round(a[i] + (b[i] - a[i]) * t) for i in range(3))


class Canvas:
    def __init__(self, width, height, background=None):
        self.width, self.height = width, height
        self.sw, self.sh = width * SS, height * SS
        fill = (background + (1.0,)) if background else (0, 0, 0, 0.0)
        self.px = [list(fill) for _ in range(self.sw * self.sh)]

    # -- sample-level primitive: every shape ends up here ------------------
    def _paint(self, bbox, inside, colour, alpha=1.0):
        x0, y0, x1, y1 = bbox
        sx0 = max(0, int(x0 * SS))
        sy0 = max(0, int(y0 * SS))
        sx1 = min(self.sw, int(x1 * SS) + 1)
        sy1 = min(self.sh, int(y1 * SS) + 1)
        r, g, b = colour
        for sy in range(sy0, sy1):
            y = (sy + 0.5) / SS
            row = sy * self.sw
            for sx in range(sx0, sx1):
                x = (sx + 0.5) / SS
                if not inside(x, y):
                    continue
                p = self.px[row + sx]
                if alpha >= 1.0:
                    p[0], p[1], p[2], p[3] = r, g, b, 1.0
                else:
                    # "over" compositing, kept in straight (not premultiplied) colour
                    out_a = alpha + p[3] * (1 - alpha)
                    for i, c in enumerate((r, g, b)):
                        p[i] = (c * alpha + p[i] * p[3] * (1 - alpha)) / out_a
                    p[3] = out_a

    # -- shapes ---------------------------------------------------------------
    def rect(self, x, y, w, h, colour, alpha=1.0):
        self._paint((x, y, x + w, y + h),
                    lambda px, py: x <= px < x + w and y <= py < y + h, colour, alpha)

    def round_rect(self, x, y, w, h, radius, colour, alpha=1.0):
        r = min(radius, w / 2, h / 2)

        def inside(px, py):
            if not (x <= px < x + w and y <= py < y + h):
                return False
            cx = min(max(px, x + r), x + w - r)
            cy = min(max(py, y + r), y + h - r)
            return (px - cx) ** 2 + (py - cy) ** 2 <= r * r
        self._paint((x, y, x + w, y + h), inside, colour, alpha)

    def ellipse(self, cx, cy, rx, ry, colour, alpha=1.0):
        self._paint((cx - rx, cy - ry, cx + rx, cy + ry),
                    lambda px, py: ((px - cx) / rx) ** 2 + ((py - cy) / ry) ** 2 <= 1.0,
                    colour, alpha)

    def circle(self, cx, cy, r, colour, alpha=1.0):
        self.ellipse(cx, cy, r, r, colour, alpha)

    def ring(self, cx, cy, r_out, r_in, colour, alpha=1.0):
        def inside(px, py):
            d = (px - cx) ** 2 + (py - cy) ** 2
            return r_in * r_in <= d <= r_out * r_out
        self._paint((cx - r_out, cy - r_out, cx + r_out, cy + r_out), inside, colour, alpha)

    def polygon(self, points, colour, alpha=1.0):
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        edges = list(zip(points, points[1:] + points[:1]))

        def inside(px, py):
            hit = False
            for (ax, ay), (bx, by) in edges:
                if (ay > py) != (by > py):
                    if px < ax + (py - ay) * (bx - ax) / (by - ay):
                        hit = not hit
            return hit
        self._paint((min(xs), min(ys), max(xs), max(ys)), inside, colour, alpha)

    def line(self, x0, y0, x1, y1, width, colour, alpha=1.0):
        """A stroke with round ends."""
        dx, dy = x1 - x0, y1 - y0
        length2 = dx * dx + dy * dy or 1e-9
        half = width / 2

        def inside(px, py):
            t = max(0.0, min(1.0, ((px - x0) * dx + (py - y0) * dy) / length2))
            qx, qy = x0 + t * dx - px, y0 + t * dy - py
            return qx * qx + qy * qy <= half * half
        self._paint((min(x0, x1) - half, min(y0, y1) - half,
                     max(x0, x1) + half, max(y0, y1) + half), inside, colour, alpha)

    # -- output -----------------------------------------------------------------
    def pixels(self):
        """Averaged output pixels as (r, g, b, a) with a in 0..1, rows top first."""
        out = []
        n = SS * SS
        for y in range(self.height):
            for x in range(self.width):
                r = g = b = a = 0.0
                for sy in range(y * SS, y * SS + SS):
                    row = sy * self.sw
                    for sx in range(x * SS, x * SS + SS):
                        p = self.px[row + sx]
                        r += p[0] * p[3]
                        g += p[1] * p[3]
                        b += p[2] * p[3]
                        a += p[3]
                if a > 0:
                    out.append((r / a, g / a, b / a, a / n))
                else:
                    out.append((0.0, 0.0, 0.0, 0.0))
        return out


def nearest(colour, palette):
    """Index of the palette entry closest to colour (perceptually weighted)."""
    best, best_d = 0, None
    for i, p in enumerate(palette):
        d = 3 * (colour[0] - p[0]) ** 2 + 4 * (colour[1] - p[1]) ** 2 + 2 * (colour[2] - p[2]) ** 2
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


def flatten(pixels, background):
    """Opaque colours: every pixel composited over the background colour."""
    out = []
    for r, g, b, a in pixels:
        out.append((r * a + background[0] * (1 - a),
                    g * a + background[1] * (1 - a),
                    b * a + background[2] * (1 - a)))
    return out
