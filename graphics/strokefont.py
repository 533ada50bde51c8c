"""A small stroke font for the banner and the stop sign: the letters those
images need, drawn as round-capped strokes. Glyph coordinates: x from 0 to the
advance, y from 0 (cap height) to 1 (baseline); x-height at 0.38."""
from raster import arc_points, polyline, segment

X = 0.38  # top of the lower-case letters


def _arch(x, w):
    """An n-arch from the stem at x to x + w, down to the baseline."""
    r = w / 2.0
    return arc_points(x + r, X + r, r, r, 180, 0) + [(x + w, 1.0)]


GLYPHS = {
    'K': (0.74, [[(0, 0), (0, 1)], [(0.7, 0), (0.02, 0.6)], [(0.26, 0.4), (0.74, 1)]]),
    'R': (0.72, [[(0, 1), (0, 0), (0.42, 0)] + arc_points(0.42, 0.26, 0.26, 0.26, 90, -90)[1:] + [(0, 0.52)],
                 [(0.34, 0.52), (0.72, 1)]]),
    'T': (0.72, [[(0, 0), (0.72, 0)], [(0.36, 0), (0.36, 1)]]),
    'S': (0.64, [arc_points(0.31, 0.25, 0.29, 0.25, 25, 270) + arc_points(0.33, 0.75, 0.29, 0.25, 90, -155)[1:]]),
    'O': (0.86, [arc_points(0.43, 0.5, 0.43, 0.5, 0, 360, 48)]),
    'P': (0.66, [[(0, 1), (0, 0), (0.38, 0)] + arc_points(0.38, 0.27, 0.27, 0.27, 90, -90)[1:] + [(0, 0.54)]]),
    'C': (0.78, [arc_points(0.45, 0.5, 0.45, 0.5, 42, 318, 40)]),
    'e': (0.6, [[(0.02, 0.69), (0.58, 0.69)] + arc_points(0.3, 0.69, 0.28, 0.31, 0, 312, 36)[1:]]),
    'm': (0.86, [[(0, X), (0, 1)], _arch(0, 0.43), _arch(0.43, 0.43)]),
    'o': (0.62, [arc_points(0.31, 0.69, 0.31, 0.31, 0, 360, 36)]),
    't': (0.36, [[(0.14, 0.12), (0.14, 0.86)] + arc_points(0.3, 0.86, 0.16, 0.14, 180, 270, 6)[1:] + [(0.36, 1.0)],
                 [(0, X), (0.34, X)]]),
    'n': (0.5, [[(0, X), (0, 1)], _arch(0, 0.5)]),
    'r': (0.36, [[(0, X), (0, 1)], arc_points(0.22, X + 0.22, 0.22, 0.22, 180, 70, 8)]),
    'l': (0.0, [[(0, 0), (0, 1)]]),
    ' ': (0.3, []),
}


def text_strokes(text, x, baseline, cap_height, weight, spacing=0.2):
    """Stroke primitives for text whose first letter starts at x; returns
    (primitives, end x). weight is the stroke width in pixels."""
    prims = []
    for ch in text:
        advance, strokes = GLYPHS[ch]
        for stroke in strokes:
            pts = [(x + px * cap_height, baseline - (1.0 - py) * cap_height) for px, py in stroke]
            if len(pts) == 1:
                prims.append(segment(pts[0][0], pts[0][1], pts[0][0], pts[0][1], weight))
            else:
                prims.extend(polyline(pts, weight))
        x += (advance + spacing) * cap_height + (weight if advance else weight * 0.6)
    return prims, x


def text_width(text, cap_height, weight, spacing=0.2):
    return text_strokes(text, 0.0, 0.0, cap_height, weight, spacing)[1] - (spacing * cap_height + weight)
