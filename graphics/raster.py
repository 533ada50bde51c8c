"""A tiny anti-aliasing rasterizer for the program's icons (pure Python).

Shapes are lists of primitives that are added to or cut from a supersampled
coverage mask; a layer is filled through a mask with a paint (a colour or a
gradient) and layers are composed over each other. Coordinates are in pixels,
y pointing down, (0, 0) the top-left corner of the top-left pixel.
"""
import math

SS = 4  # samples per pixel along each axis


def hexcolour(text):
    text = text.lstrip('#')
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def lighten(c, t):
    return mix(c, (1.0, 1.0, 1.0), t)


def darken(c, t):
    return mix(c, (0.0, 0.0, 0.0), t)


# ---------------------------------------------------------------- primitives
class Prim:
    def __init__(self, bbox, inside):
        self.bbox = bbox
        self.inside = inside


def circle(cx, cy, r):
    r2 = r * r
    return Prim((cx - r, cy - r, cx + r, cy + r), lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r2)


def ellipse(cx, cy, rx, ry):
    return Prim((cx - rx, cy - ry, cx + rx, cy + ry),
                lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0)


def rect(x0, y0, x1, y1):
    return Prim((x0, y0, x1, y1), lambda x, y: x0 <= x <= x1 and y0 <= y <= y1)


def roundrect(x0, y0, x1, y1, r):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        dx = max(x0 + r - x, 0.0, x - (x1 - r))
        dy = max(y0 + r - y, 0.0, y - (y1 - r))
        return dx * dx + dy * dy <= r * r
    return Prim((x0, y0, x1, y1), inside)


def polygon(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    n = len(points)

    def inside(x, y):
        result = False
        j = n - 1
        for i in range(n):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return Prim((min(xs), min(ys), max(xs), max(ys)), inside)


def segment(x0, y0, x1, y1, width, round_caps=True):
    """A stroke of the given width from (x0, y0) to (x1, y1)."""
    h = width / 2.0
    dx, dy = x1 - x0, y1 - y0
    length2 = dx * dx + dy * dy or 1e-9

    def inside(x, y):
        t = ((x - x0) * dx + (y - y0) * dy) / length2
        if not round_caps and (t < 0.0 or t > 1.0):
            return False
        t = min(1.0, max(0.0, t))
        px, py = x0 + t * dx - x, y0 + t * dy - y
        return px * px + py * py <= h * h
    return Prim((min(x0, x1) - h, min(y0, y1) - h, max(x0, x1) + h, max(y0, y1) + h), inside)


def annulus_sector(cx, cy, r0, r1, a0, a1):
    """Ring between radii r0 and r1 from angle a0 to a1 (degrees,
    counter-clockwise on screen, 0 = right, 90 = up)."""
    span = (a1 - a0) % 360.0 or 360.0

    def inside(x, y):
        dx, dy = x - cx, cy - y
        d2 = dx * dx + dy * dy
        if d2 < r0 * r0 or d2 > r1 * r1:
            return False
        a = math.degrees(math.atan2(dy, dx))
        return (a - a0) % 360.0 <= span
    return Prim((cx - r1, cy - r1, cx + r1, cy + r1), inside)


def star(cx, cy, r_out, r_in, points=5, rotation=90.0):
    pts = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180.0 / points)
        pts.append((cx + r * math.cos(a), cy - r * math.sin(a)))
    return polygon(pts)


def gear(cx, cy, r_root, r_tip, teeth, tooth_fraction=0.5, rotation=0.0):
    pts = []
    steps = teeth * 4
    for i in range(steps):
        phase = (i % 4)
        base = (i // 4) * 360.0 / teeth + rotation
        width = 360.0 / teeth
        offsets = [0.0, width * (1 - tooth_fraction) / 2, width * (1 + tooth_fraction) / 2, width]
        # root, rise, tip, fall
        if phase == 0:
            pts.append((base + offsets[0] + width * 0.08, r_root))
        elif phase == 1:
            pts.append((base + offsets[1] + width * 0.06, r_tip))
        elif phase == 2:
            pts.append((base + offsets[2] - width * 0.06, r_tip))
        else:
            pts.append((base + offsets[3] - width * 0.08, r_root))
    return polygon([(cx + r * math.cos(math.radians(a)), cy - r * math.sin(math.radians(a))) for a, r in pts])


def transformed(points, angle=0.0, origin=(0.0, 0.0), offset=(0.0, 0.0), scale=1.0):
    """Rotates points (degrees, counter-clockwise on screen) about origin,
    scales them and moves them by offset."""
    a = math.radians(angle)
    ca, sa = math.cos(a), math.sin(a)
    ox, oy = origin
    out = []
    for x, y in points:
        dx, dy = (x - ox) * scale, (y - oy) * scale
        out.append((ox + dx * ca + dy * sa + offset[0], oy - dx * sa + dy * ca + offset[1]))
    return out


def arc_points(cx, cy, rx, ry, a0, a1, steps=None):
    steps = steps or max(6, int(abs(a1 - a0) / 8))
    return [(cx + rx * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
             cy - ry * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]


def polyline(points, width):
    return [segment(points[i][0], points[i][1], points[i + 1][0], points[i + 1][1], width)
            for i in range(len(points) - 1)]


# ---------------------------------------------------------------- masks
class Mask:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.bits = bytearray(w * SS * h * SS)
        self.box = None  # pixel bounds touched so far

    def _touch(self, x0, y0, x1, y1):
        if self.box is None:
            self.box = [x0, y0, x1, y1]
        else:
            b = self.box
            self.box = [min(b[0], x0), min(b[1], y0), max(b[2], x1), max(b[3], y1)]

    def paint(self, prim, value=1):
        bx0, by0, bx1, by1 = prim.bbox
        W, H = self.w * SS, self.h * SS
        sx0 = max(0, int(math.floor(bx0 * SS)))
        sy0 = max(0, int(math.floor(by0 * SS)))
        sx1 = min(W - 1, int(math.ceil(bx1 * SS)))
        sy1 = min(H - 1, int(math.ceil(by1 * SS)))
        if sx0 > sx1 or sy0 > sy1:
            return self
        inside = prim.inside
        bits = self.bits
        for sy in range(sy0, sy1 + 1):
            y = (sy + 0.5) / SS
            row = sy * W
            for sx in range(sx0, sx1 + 1):
                if inside((sx + 0.5) / SS, y):
                    bits[row + sx] = value
        if value:
            self._touch(sx0 // SS, sy0 // SS, sx1 // SS, sy1 // SS)
        return self

    def add(self, *prims):
        for p in prims:
            if isinstance(p, (list, tuple)):
                self.add(*p)
            else:
                self.paint(p, 1)
        return self

    def cut(self, *prims):
        for p in prims:
            if isinstance(p, (list, tuple)):
                self.cut(*p)
            else:
                self.paint(p, 0)
        return self

    def coverage(self, px, py):
        W = self.w * SS
        total = 0
        for sy in range(py * SS, py * SS + SS):
            row = sy * W + px * SS
            total += sum(self.bits[row:row + SS])
        return total / float(SS * SS)

    def shifted(self, dx, dy):
        """The same mask moved by whole pixels."""
        out = Mask(self.w, self.h)
        W, H = self.w * SS, self.h * SS
        for sy in range(H):
            ty = sy + dy * SS
            if not 0 <= ty < H:
                continue
            for sx in range(W):
                if self.bits[sy * W + sx]:
                    tx = sx + dx * SS
                    if 0 <= tx < W:
                        out.bits[ty * W + tx] = 1
        out.box = None if self.box is None else [0, 0, self.w - 1, self.h - 1]
        return out


def shape(w, h, *prims):
    return Mask(w, h).add(*prims)


# ---------------------------------------------------------------- paints
def solid(c):
    c = hexcolour(c) if isinstance(c, str) else c
    return lambda x, y: c


def linear(x0, y0, c0, x1, y1, c1):
    c0 = hexcolour(c0) if isinstance(c0, str) else c0
    c1 = hexcolour(c1) if isinstance(c1, str) else c1
    dx, dy = x1 - x0, y1 - y0
    l2 = dx * dx + dy * dy or 1e-9

    def paint(x, y):
        t = min(1.0, max(0.0, ((x - x0) * dx + (y - y0) * dy) / l2))
        return mix(c0, c1, t)
    return paint


def radial(cx, cy, r, c0, c1):
    c0 = hexcolour(c0) if isinstance(c0, str) else c0
    c1 = hexcolour(c1) if isinstance(c1, str) else c1

    def paint(x, y):
        t = min(1.0, math.hypot(x - cx, y - cy) / r)
        return mix(c0, c1, t)
    return paint


# ---------------------------------------------------------------- layers
class Layer:
    """Premultiplied RGBA pixels."""

    def __init__(self, w, h, background=None):
        self.w, self.h = w, h
        if background is None:
            self.px = [[0.0, 0.0, 0.0, 0.0] for _ in range(w * h)]
        else:
            c = hexcolour(background) if isinstance(background, str) else background
            self.px = [[c[0], c[1], c[2], 1.0] for _ in range(w * h)]

    def fill(self, mask, paint, alpha=1.0):
        if mask.box is None:
            return self
        if isinstance(paint, str) or isinstance(paint, tuple):
            paint = solid(paint)
        x0, y0, x1, y1 = mask.box
        for py in range(max(0, y0), min(self.h, y1 + 1)):
            for px in range(max(0, x0), min(self.w, x1 + 1)):
                a = mask.coverage(px, py) * alpha
                if a <= 0.0:
                    continue
                r, g, b = paint(px + 0.5, py + 0.5)
                d = self.px[py * self.w + px]
                k = 1.0 - a
                d[0] = r * a + d[0] * k
                d[1] = g * a + d[1] * k
                d[2] = b * a + d[2] * k
                d[3] = a + d[3] * k
        return self

    def draw(self, prims, paint, alpha=1.0):
        return self.fill(shape(self.w, self.h, prims), paint, alpha)

    def over(self, top, dx=0, dy=0, alpha=1.0):
        """Composes another layer over this one, moved by whole pixels."""
        for y in range(top.h):
            ty = y + dy
            if not 0 <= ty < self.h:
                continue
            for x in range(top.w):
                tx = x + dx
                if not 0 <= tx < self.w:
                    continue
                s = top.px[y * top.w + x]
                a = s[3] * alpha
                if a <= 0.0:
                    continue
                d = self.px[ty * self.w + tx]
                k = 1.0 - a
                for i in range(3):
                    d[i] = s[i] * alpha + d[i] * k
                d[3] = a + d[3] * k
        return self

    def copy(self):
        out = Layer(self.w, self.h)
        out.px = [list(p) for p in self.px]
        return out

    def map_colours(self, fn):
        """A copy with fn applied to each straight (not premultiplied) colour."""
        out = self.copy()
        for p in out.px:
            if p[3] > 0.0:
                c = fn((p[0] / p[3], p[1] / p[3], p[2] / p[3]))
                p[0], p[1], p[2] = c[0] * p[3], c[1] * p[3], c[2] * p[3]
        return out

    def shadow(self, colour=(0.0, 0.0, 0.0), alpha=0.25, blur=1):
        """A soft shadow of this layer's shape."""
        out = Layer(self.w, self.h)
        for y in range(self.h):
            for x in range(self.w):
                total, n = 0.0, 0
                for yy in range(y - blur, y + blur + 1):
                    for xx in range(x - blur, x + blur + 1):
                        if 0 <= xx < self.w and 0 <= yy < self.h:
                            total += self.px[yy * self.w + xx][3]
                        n += 1
                a = total / n * alpha
                out.px[y * self.w + x] = [colour[0] * a, colour[1] * a, colour[2] * a, a]
        return out


# ---------------------------------------------------------------- XPM output
# "?" is left out: two in a row would start a trigraph in C++.
CHARS = ''.join(chr(c) for c in range(32, 127) if chr(c) not in '"\\?')


def _median_cut(colours, limit):
    """colours: {rgb tuple: count}; returns {rgb: palette rgb}."""
    boxes = [list(colours.items())]
    while len(boxes) < limit:
        best, best_range, best_axis = None, -1, 0
        for i, box in enumerate(boxes):
            if len(box) < 2:
                continue
            for axis in range(3):
                values = [c[0][axis] for c in box]
                r = (max(values) - min(values)) * math.sqrt(sum(c[1] for c in box))
                if r > best_range:
                    best, best_range, best_axis = i, r, axis
        if best is None or best_range <= 0:
            break
        box = sorted(boxes.pop(best), key=lambda c: c[0][best_axis])
        total = sum(c[1] for c in box)
        acc, cut = 0, 1
        for k, c in enumerate(box):
            acc += c[1]
            if acc >= total / 2:
                cut = min(max(k, 1), len(box) - 1)
                break
        boxes.append(box[:cut])
        boxes.append(box[cut:])
    mapping = {}
    for box in boxes:
        total = sum(c[1] for c in box)
        avg = tuple(int(round(sum(c[0][a] * c[1] for c in box) / total)) for a in range(3))
        for c in box:
            mapping[c[0]] = avg
    return mapping


def to_xpm(layer, name, chars_per_pixel=1, keep=(), masked=False):
    """XPM text of a layer. Opaque unless masked (then pixels under half
    coverage are transparent). Colours listed in keep stay exact."""
    keep = {tuple(int(round(v * 255)) for v in (hexcolour(k) if isinstance(k, str) else k)) for k in keep}
    pixels = []
    for p in layer.px:
        a = p[3]
        if masked and a < 0.5:
            pixels.append(None)
            continue
        if a <= 0.0:
            rgb = (0, 0, 0)
        else:
            rgb = tuple(max(0, min(255, int(round(p[i] / (a if masked else 1.0) * 255)))) for i in range(3))
        pixels.append(rgb)
    counts = {}
    for rgb in pixels:
        if rgb is not None and rgb not in keep:
            counts[rgb] = counts.get(rgb, 0) + 1
    limit = (len(CHARS) if chars_per_pixel == 1 else 1500) - len(keep) - (1 if masked else 0)
    mapping = _median_cut(counts, limit) if len(counts) > limit else {c: c for c in counts}
    mapping.update({k: k for k in keep})
    palette = sorted(set(mapping[p] for p in pixels if p is not None))
    codes = []
    for i in range(len(palette) + (1 if masked else 0)):
        if chars_per_pixel == 1:
            codes.append(CHARS[i])
        else:
            codes.append(CHARS[i // len(CHARS)] + CHARS[i % len(CHARS)])
    none_code = codes.pop(0) if masked else None
    code_of = dict(zip(palette, codes))
    lines = ['/* XPM */', 'static const char* const %s[] = {' % name,
             '"%d %d %d %d",' % (layer.w, layer.h, len(palette) + (1 if masked else 0), chars_per_pixel)]
    if masked:
        lines.append('"%s c None",' % none_code)
    for rgb in palette:
        lines.append('"%s c #%02X%02X%02X",' % ((code_of[rgb],) + rgb))
    for y in range(layer.h):
        row = ''.join(none_code if pixels[y * layer.w + x] is None else code_of[mapping[pixels[y * layer.w + x]]]
                      for x in range(layer.w))
        lines.append('"%s"%s' % (row, ',' if y < layer.h - 1 else ''))
    lines.append('};')
    return '\n'.join(lines) + '\n'
