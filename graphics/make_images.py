#!/usr/bin/env python3
"""Draws the program's images and writes them as XPM files beside this
script, plus images.inc, which includes them all. The build uses the committed
XPM files; run this only to change a picture:  python3 graphics/make_images.py
"""
import math
import os
import sys

sys.dont_write_bytecode = True  # keep the source folder clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from raster import (Layer, annulus_sector, arc_points, circle, darken, ellipse, gear, hexcolour, lighten,
                    linear, mix, polygon, polyline, radial, rect, roundrect, segment, shape, star, to_xpm,
                    transformed)
from strokefont import text_strokes, text_width

HERE = os.path.dirname(os.path.abspath(__file__))

WHITE = '#FFFFFF'
ROW_GREY = '#F7F7F7'     # inner panel of an overview row
CELL_BLUE = '#70B2E3'    # cells of the group grid
FRAME_BLUE = '#003355'   # frames, header and status panels
BLUE = '#026BB9'

GREEN = ('#5FCB5A', '#23882A')
RED = ('#F2665B', '#B8231B')
ORANGE = ('#F8B04A', '#D8731A')
BLUE_G = ('#4FA3E8', '#0B5CA8')
GREY_G = ('#8C99A8', '#4E5B6A')
YELLOW = ('#FFD866', '#E3A81B')


def vgrad(colours, top, bottom):
    return linear(0, top, colours[0], 0, bottom, colours[1])


# ------------------------------------------------------------ 32 x 32 glyphs
# Each glyph is drawn on a transparent layer of size n; coordinates are given
# for 32 pixels and scaled by s = n / 32.

def glyph_plus(n):
    s = n / 32.0
    g = Layer(n, n)
    g.draw([roundrect(12.5 * s, 4 * s, 19.5 * s, 28 * s, 2 * s), roundrect(4 * s, 12.5 * s, 28 * s, 19.5 * s, 2 * s)],
           vgrad(GREEN, 4 * s, 28 * s))
    return g


def glyph_cross(n, x0=7, y0=7, x1=25, y1=25, w=6.0):
    s = n / 32.0
    g = Layer(n, n)
    g.draw([segment(x0 * s, y0 * s, x1 * s, y1 * s, w * s), segment(x1 * s, y0 * s, x0 * s, y1 * s, w * s)],
           vgrad(RED, y0 * s, y1 * s))
    return g


def glyph_delete(n):
    return glyph_cross(n)


def glyph_trash(n):
    g = Layer(n, n)
    body = polygon([(8, 10), (24, 10), (22.5, 28.5), (9.5, 28.5)])
    g.draw(body, vgrad(RED, 10, 29))
    for x in (12.5, 16, 19.5):
        g.draw(segment(x, 13, x - (x - 16) * 0.1, 25.5, 1.6), lighten(hexcolour(RED[0]), 0.45))
    g.draw(roundrect(5.5, 6, 26.5, 9.5, 1.2), vgrad(RED, 6, 10))
    g.draw(polyline([(12.5, 6.5), (12.5, 3.5), (19.5, 3.5), (19.5, 6.5)], 2.0), hexcolour(RED[1]))
    return g


def glyph_pencil(n):
    g = Layer(n, n)
    # Drawn lying along the x axis, tip to the left, then turned by 45 degrees.
    c = (16, 16)

    def turn(pts):
        return transformed(pts, angle=-45, origin=c)
    g.draw(polygon(turn([(7, 12.5), (23, 12.5), (23, 19.5), (7, 19.5)])), linear(0, 8, YELLOW[0], 0, 26, YELLOW[1]))
    g.draw(polygon(turn([(7, 12.5), (23, 12.5), (23, 14.8), (7, 14.8)])), '#FFE9A8')
    g.draw(polygon(turn([(1.5, 16), (7, 12.5), (7, 19.5)])), '#F1D1A0')
    g.draw(polygon(turn([(1.0, 16), (3.6, 14.4), (3.6, 17.6)])), '#3A3A3A')
    g.draw(polygon(turn([(23, 12.5), (25.5, 12.5), (25.5, 19.5), (23, 19.5)])), linear(0, 0, '#D5DCE4', 0, 32, '#8393A3'))
    g.draw(polygon(turn([(25.5, 12.5), (29.5, 12.5), (30.5, 14), (30.5, 18), (29.5, 19.5), (25.5, 19.5)])),
           '#F28BA0')
    return g


def glyph_folder(n):
    g = Layer(n, n)
    g.draw(polygon([(3, 8), (11, 8), (13.5, 10.5), (26, 10.5), (26, 26), (3, 26)]), linear(0, 8, '#E9A820', 0, 26, '#B9780F'))
    g.draw(polygon([(7.5, 14.5), (30, 14.5), (25.5, 26.5), (3, 26.5)]), linear(0, 14, '#FFE08A', 0, 27, '#F2B632'))
    return g


def glyph_save(n):
    g = Layer(n, n)
    g.draw(polygon([(4, 5.5), (24.5, 5.5), (28, 9), (28, 27), (26.5, 28.5), (5.5, 28.5), (4, 27)]),
           vgrad(BLUE_G, 5, 29))
    g.draw(roundrect(9, 5.5, 23, 13, 1), linear(0, 5, '#E8EDF2', 0, 13, '#B6C2CE'))
    g.draw(rect(18.5, 7, 21, 11.5), '#35506B')
    g.draw(roundrect(7.5, 17, 24.5, 28.5, 1.2), WHITE)
    for y in (20.5, 23.5):
        g.draw(segment(10, y, 22, y, 1.3), '#9BB3C9')
    return g


def _triangle(x0, y0, x1, y1):
    return polygon([(x0, y0), (x1, (y0 + y1) / 2.0), (x0, y1)])


def glyph_play(n):
    g = Layer(n, n)
    g.draw([_triangle(8.5, 4.5, 27, 27.5), segment(8.5, 4.5, 8.5, 27.5, 1.0)], vgrad(GREEN, 4, 28))
    return g


def glyph_play_all(n):
    g = Layer(n, n)
    g.draw(_triangle(3.5, 6, 17.5, 26), vgrad(GREEN, 6, 26))
    g.draw(_triangle(14, 6, 28.5, 26), vgrad(GREEN, 6, 26))
    g.draw(polyline([(14, 8.3), (14, 23.7)], 1.2), darken(hexcolour(GREEN[1]), 0.15), 0.6)
    return g


def glyph_stop(n):
    g = Layer(n, n)
    g.draw(roundrect(6.5, 6.5, 25.5, 25.5, 2.5), vgrad(RED, 6, 26))
    return g


def glyph_stop_all(n):
    g = Layer(n, n)
    g.draw(roundrect(3.5, 3.5, 19.5, 19.5, 2.2), linear(0, 3, '#E5847C', 0, 20, '#A8362E'))
    g.draw(roundrect(11, 11, 28.5, 28.5, 2.4), vgrad(RED, 11, 29))
    g.draw(polyline([(11, 13), (11, 11), (13, 11)], 1.0), WHITE, 0.6)
    return g


def glyph_info(n):
    g = Layer(n, n)
    g.draw(circle(16, 16, 13), radial(12, 10, 18, '#66B4F0', '#0B5CA8'))
    g.draw([circle(16, 9.5, 2.4), roundrect(14, 13.5, 18, 24.5, 1.2), rect(12.5, 13.5, 16, 15.3),
            rect(12.5, 22.8, 19.5, 24.5)], WHITE)
    return g


def _bars(g, x0, bars, base, width, gap):
    x = x0
    for height, colours in bars:
        g.draw(roundrect(x, base - height, x + width, base, 0.8), linear(x, 0, colours[0], x + width, 0, colours[1]))
        x += width + gap


def glyph_summary(n):
    g = Layer(n, n)
    _bars(g, 6, [(10, BLUE_G), (19, GREEN), (14, ORANGE), (23, BLUE_G)], 26.5, 4.2, 1.6)
    g.draw(segment(3.5, 27.7, 29, 27.7, 1.8), '#4E5B6A')
    g.draw(segment(3.5, 4, 3.5, 27.7, 1.8), '#4E5B6A')
    return g


def _eraser(g, offset=(0, 0), scale=1.0, angle=35):
    c = (16, 16)

    def turn(pts):
        return transformed(pts, angle=angle, origin=c, offset=offset, scale=scale)
    g.draw(polygon(turn([(5, 11), (15, 11), (15, 21), (5, 21)])), linear(0, 8, '#F7A9B8', 0, 26, '#D9607A'))
    g.draw(polygon(turn([(15, 11), (27, 11), (27, 21), (15, 21)])), linear(0, 8, '#7FB7EA', 0, 26, '#2F78C4'))
    g.draw(polygon(turn([(5, 11), (27, 11), (27, 13), (5, 13)])), WHITE, 0.45)


def glyph_clear(n):
    g = Layer(n, n)
    g.draw(segment(4, 28, 20, 28, 1.6), '#8C99A8')
    _eraser(g, offset=(1, -1))
    return g


def glyph_clear_all(n):
    g = Layer(n, n)
    _bars(g, 3.5, [(12, BLUE_G), (20, GREEN), (15, ORANGE)], 20, 4.2, 1.5)
    g.draw(segment(2.5, 21, 20, 21, 1.6), '#4E5B6A')
    _eraser(g, offset=(6.5, 7), scale=0.7)
    return g


def glyph_gears(n):
    g = Layer(n, n)
    big = shape(n, n, gear(12.5, 12.5, 8.2, 11.2, 9, 0.45, 10)).cut(circle(12.5, 12.5, 3.6))
    g.fill(big, radial(9, 8, 16, '#AEBBC9', '#4E5B6A'))
    small = shape(n, n, gear(23, 23, 5.4, 7.8, 7, 0.45, 0)).cut(circle(23, 23, 2.4))
    g.fill(small, radial(21, 20, 10, '#F8B04A', '#C0651A'))
    return g


def glyph_power(n):
    g = Layer(n, n)
    g.draw(annulus_sector(16, 17.5, 8.6, 12.4, 125, 55), vgrad(RED, 5, 30))
    g.draw(segment(16, 3.5, 16, 16, 3.8), vgrad(RED, 3, 17))
    return g


def glyph_server_client(n):
    g = Layer(n, n)
    # server tower on the left
    g.draw(roundrect(2.5, 4, 13, 28.5, 1.6), linear(0, 4, '#3D5A78', 0, 28, '#1C2E42'))
    for y in (8, 12, 16):
        g.draw(segment(5, y, 10.5, y, 1.4), '#7F9BB8')
    g.draw(circle(7.8, 23.5, 1.6), '#5FE067')
    # monitor on the right
    g.draw(roundrect(15.5, 8, 30, 21, 1.4), linear(0, 8, '#3D5A78', 0, 21, '#1C2E42'))
    g.draw(rect(17, 9.6, 28.5, 19.3), linear(0, 9, '#BFE2FF', 0, 19, '#4FA3E8'))
    g.draw(polygon([(21, 21), (24.5, 21), (25.5, 25), (20, 25)]), '#3D5A78')
    g.draw(roundrect(18, 25, 27.5, 26.8, 0.8), '#3D5A78')
    # the link
    g.draw(segment(13, 15.5, 15.5, 15.5, 2.2), '#23882A')
    return g


def _circular_arrow(g, cx, cy, r, width, a0, a1, colours, head=6.5):
    """An arc from a0 to a1 (degrees; a1 < a0 runs clockwise) with an arrow
    head at a1."""
    lo, hi = (a1, a0) if a1 < a0 else (a0, a1)
    g.draw(annulus_sector(cx, cy, r - width / 2.0, r + width / 2.0, lo, hi), vgrad(colours, cy - r, cy + r))
    a = math.radians(a1)
    ex, ey = cx + r * math.cos(a), cy - r * math.sin(a)
    # direction of travel at the end
    sign = -1.0 if a1 < a0 else 1.0
    tx, ty = -math.sin(a) * sign, -math.cos(a) * sign
    nx, ny = math.cos(a), -math.sin(a)
    tip = (ex + tx * head, ey + ty * head)
    left = (ex + nx * head * 0.85 - tx * 0.6, ey + ny * head * 0.85 - ty * 0.6)
    right = (ex - nx * head * 0.85 - tx * 0.6, ey - ny * head * 0.85 - ty * 0.6)
    g.draw(polygon([tip, left, right]), hexcolour(colours[1]) if ey > cy else hexcolour(colours[0]))


def glyph_reset(n):
    g = Layer(n, n)
    _circular_arrow(g, 16, 16.5, 9.5, 4.2, -50, 205, ORANGE, head=7)
    return g


def glyph_refresh(n):
    g = Layer(n, n)
    _circular_arrow(g, 16, 16, 10, 3.8, 200, 50, GREEN, head=6.5)
    _circular_arrow(g, 16, 16, 10, 3.8, 20, -130, GREEN, head=6.5)
    return g


def _document(g, x0, y0, x1, y1, fill, edge):
    fold = 5.0
    g.draw(polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)]), edge)
    g.draw(polygon([(x0 + 1.2, y0 + 1.2), (x1 - fold - 0.4, y0 + 1.2), (x1 - 1.2, y0 + fold + 0.4), (x1 - 1.2, y1 - 1.2),
                    (x0 + 1.2, y1 - 1.2)]), fill)
    g.draw(polygon([(x1 - fold, y0), (x1, y0 + fold), (x1 - fold, y0 + fold)]), edge)
    for k in range(3):
        y = y0 + 9 + k * 3.6
        if y < y1 - 3:
            g.draw(segment(x0 + 3.5, y, x1 - 3.5 - (k == 2) * 3, y, 1.3), '#8FB3D6')


def glyph_copy(n):
    g = Layer(n, n)
    _document(g, 4, 3, 20, 23, '#F2F5F8', '#7C8A99')
    _document(g, 12, 9, 28, 29.5, WHITE, '#2F6FB5')
    return g


def _arrow(n, angle):
    s = n / 32.0
    g = Layer(n, n)
    pts = [(16, 3.5), (28, 15.5), (20.5, 15.5), (20.5, 28.5), (11.5, 28.5), (11.5, 15.5), (4, 15.5)]
    pts = transformed(pts, angle=angle, origin=(16, 16), scale=1.0)
    pts = [(x * s, y * s) for x, y in pts]
    g.draw(polygon(pts), linear(0, 3 * s, BLUE_G[0], 0, 29 * s, BLUE_G[1]) if angle % 180 == 0 else
           linear(3 * s, 0, BLUE_G[0], 29 * s, 0, BLUE_G[1]))
    return g


BUTTONS_32 = [
    ('plus', glyph_plus), ('edit', glyph_pencil), ('delete', glyph_delete), ('delete_all', glyph_trash),
    ('load', glyph_folder), ('save', glyph_save), ('play_all', glyph_play_all), ('stop_all', glyph_stop_all),
    ('media_play', glyph_play), ('media_stop', glyph_stop), ('status', glyph_info), ('summary', glyph_summary),
    ('clear_all', glyph_clear_all), ('clear', glyph_clear), ('gears', glyph_gears), ('close', glyph_power),
    ('server_client', glyph_server_client), ('reset', glyph_reset), ('refresh', glyph_refresh),
    ('copy', glyph_copy), ('up', lambda n: _arrow(n, 0)), ('down', lambda n: _arrow(n, 180)),
]

BUTTONS_24 = [('left', lambda n: _arrow(n, 90)), ('right', lambda n: _arrow(n, -90))]


# ------------------------------------------------------------ button states
def _tile(n, fill, edge):
    layer = Layer(n, n, WHITE)
    s = n / 32.0
    layer.draw(roundrect(0.5 * s, 0.5 * s, n - 0.5 * s, n - 0.5 * s, 5 * s), edge)
    layer.draw(roundrect(1.6 * s, 1.6 * s, n - 1.6 * s, n - 1.6 * s, 4 * s), fill)
    return layer


def button_states(glyph):
    """normal, pressed, disabled and hover images of one glyph, opaque on
    white: the button draws them without a mask."""
    n = glyph.w
    shadow = glyph.shadow(alpha=0.22)
    normal = Layer(n, n, WHITE).over(shadow, 1, 1).over(glyph)
    hover = _tile(n, linear(0, 0, '#F2F8FD', 0, n, '#D5E9F8'), '#70B2E3')
    hover.over(shadow, 1, 1).over(glyph)
    pressed = _tile(n, linear(0, 0, '#B9D8F1', 0, n, '#D9EAF7'), '#2F7DBF')
    pressed.over(glyph, 1, 1)

    def faded(c):
        grey = 0.30 * c[0] + 0.59 * c[1] + 0.11 * c[2]
        return mix((grey, grey, grey), (1.0, 1.0, 1.0), 0.5)
    disabled = Layer(n, n, WHITE).over(glyph.map_colours(faded), alpha=0.85)
    return normal, pressed, disabled, hover


# ------------------------------------------------------------ balls
def ball(n, colours, background):
    """A shaded ball filling an n x n image, opaque, its rim blended into the
    background."""
    layer = Layer(n, n, background)
    c = n / 2.0
    r = n / 2.0 - 0.6
    layer.draw(circle(c, c, r), radial(c - r * 0.35, c - r * 0.4, r * 1.55, colours[0], colours[1]))
    layer.draw(ellipse(c - r * 0.22, c - r * 0.45, r * 0.5, r * 0.3), WHITE, 0.55)
    return layer


GREEN_BALL = ('#A4F08C', '#1E7F1E')
RED_BALL = ('#FF9C8C', '#A8140C')


# ------------------------------------------------------------ 16-pixel menu opener
def navigate_open():
    layer = Layer(16, 16, ROW_GREY)
    layer.draw(circle(8, 8, 7.3), radial(6, 5, 10, '#3D8FD4', FRAME_BLUE))
    layer.draw(polyline([(4.6, 6.6), (8, 10), (11.4, 6.6)], 2.0), WHITE)
    return layer


# ------------------------------------------------------------ 64-pixel icons
def service_image(background):
    """The service: a clock face on a blue tile (the services keep time)."""
    layer = Layer(64, 64, background)
    layer.draw(roundrect(4, 4, 60, 60, 11), linear(0, 4, '#2B8FDB', 0, 60, FRAME_BLUE))
    layer.draw(roundrect(5.5, 5.5, 58.5, 30, 9.5), WHITE, 0.12)
    layer.draw(circle(32, 32, 20), linear(0, 12, '#FFFFFF', 0, 52, '#D8E8F5'))
    layer.draw(annulus_sector(32, 32, 18.2, 20, 0, 360), '#9CC3E3')
    for k in range(12):
        a = math.radians(k * 30)
        inner = 14.5 if k % 3 == 0 else 16
        layer.draw(segment(32 + inner * math.cos(a), 32 - inner * math.sin(a), 32 + 17.2 * math.cos(a),
                           32 - 17.2 * math.sin(a), 2.0 if k % 3 == 0 else 1.2), FRAME_BLUE)
    layer.draw(segment(32, 32, 32, 19.5, 2.8), FRAME_BLUE)
    layer.draw(segment(32, 32, 41, 36.5, 2.8), FRAME_BLUE)
    layer.draw(segment(32, 35, 24, 20, 1.2), '#D8342B')
    layer.draw(circle(32, 32, 2.4), '#D8342B')
    return layer


def with_star(layer, colours):
    layer.draw(star(48, 48, 15.5, 7.2), '#FFFFFF')
    layer.draw(star(48, 48.3, 13.2, 5.8), radial(45, 42, 16, colours[0], colours[1]))
    return layer


def outdated(layer):
    layer.draw(circle(48, 48, 14.5), WHITE)
    layer.draw(circle(48, 48, 12.8), radial(45, 43, 16, '#FF7B70', '#B01A12'))
    layer.draw(roundrect(46.2, 40, 49.8, 50.5, 1.6), WHITE)
    layer.draw(circle(48, 54.5, 2.0), WHITE)
    return layer


def app_icon():
    layer = service_image(None)
    return layer


def stop_sign():
    layer = Layer(64, 64, WHITE)
    octagon = [(32 + 30 * math.cos(math.radians(22.5 + 45 * k)), 32 - 30 * math.sin(math.radians(22.5 + 45 * k)))
               for k in range(8)]
    inner = [(32 + 26.5 * math.cos(math.radians(22.5 + 45 * k)), 32 - 26.5 * math.sin(math.radians(22.5 + 45 * k)))
             for k in range(8)]
    inner2 = [(32 + 24.5 * math.cos(math.radians(22.5 + 45 * k)), 32 - 24.5 * math.sin(math.radians(22.5 + 45 * k)))
              for k in range(8)]
    layer.draw(polygon(octagon), linear(0, 2, '#E94B3F', 0, 62, '#A5160F'))
    layer.draw(polygon(inner), WHITE)
    layer.draw(polygon(inner2), linear(0, 6, '#F0574B', 0, 58, '#B61C14'))
    cap, weight = 11.5, 2.8
    width = text_width('STOP', cap, weight, 0.16)
    prims, _ = text_strokes('STOP', 32 - width / 2.0, 32 + cap / 2.0, cap, weight, 0.16)
    layer.draw(prims, WHITE)
    return layer


# ------------------------------------------------------------ 550 x 50 banner
def banner():
    w, h = 550, 50
    layer = Layer(w, h, FRAME_BLUE)
    # mark: a clock ring
    layer.draw(annulus_sector(27, 25, 14.5, 18.5, 0, 360), linear(0, 6, '#70B2E3', 0, 44, '#2B8FDB'))
    layer.draw(segment(27, 25, 27, 14.5, 3.0), WHITE)
    layer.draw(segment(27, 25, 34.5, 29, 3.0), WHITE)
    layer.draw(circle(27, 25, 2.6), '#F2665B')
    prims, x = text_strokes('KRT', 56, 40, 30, 6.2, 0.14)
    layer.draw(prims, WHITE)
    prims, x = text_strokes('Remote Control', x + 10, 40, 17, 2.6, 0.16)
    layer.draw(prims, CELL_BLUE)
    # timing pulses fading out to the right
    start = int(x) + 24
    count = (w - 6 - start) // 18
    for k in range(count):
        px = start + 18 * k
        fade = 1.0 - k / float(count)
        layer.draw(polyline([(px, 33), (px + 4, 33), (px + 4, 17), (px + 11, 17), (px + 11, 33), (px + 18, 33)], 1.6),
                   CELL_BLUE, 0.55 * fade)
    return layer


# ------------------------------------------------------------ output
def write(rel_path, name, layer, **kwargs):
    path = os.path.join(HERE, rel_path)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'w') as f:
        f.write(to_xpm(layer, name, **kwargs))
    return rel_path


def main():
    written = []
    for stem, draw in BUTTONS_32:
        images = button_states(draw(32))
        for suffix, layer in zip(('', '_pressed', '_disabled', '_hover'), images):
            written.append(write('buttons/button_%s%s.xpm' % (stem, suffix), 'button_%s%s_xpm' % (stem, suffix),
                                 layer, keep=[WHITE]))
    for stem, draw in BUTTONS_24:
        images = button_states(draw(24))
        for suffix, layer in zip(('', '_pressed', '_disabled', '_hover'), images):
            written.append(write('buttons/24/button_%s%s.xpm' % (stem, suffix),
                                 'button_%s%s_24_xpm' % (stem, suffix), layer, keep=[WHITE]))
    written.append(write('16/bullet_ball_green_16.xpm', 'bullet_ball_green_16_xpm', ball(16, GREEN_BALL, CELL_BLUE),
                         keep=[CELL_BLUE]))
    written.append(write('16/bullet_ball_red_16.xpm', 'bullet_ball_red_16_xpm', ball(16, RED_BALL, CELL_BLUE),
                         keep=[CELL_BLUE]))
    written.append(write('16/navigate_open_bg_grey_16.xpm', 'navigate_open_bg_grey_16_xpm', navigate_open(),
                         keep=[ROW_GREY]))
    written.append(write('24/bullet_ball_red_bg_white_24.xpm', 'bullet_ball_red_bg_white_24_xpm',
                         ball(24, RED_BALL, WHITE), keep=[WHITE]))
    written.append(write('64/tallwick.xpm', 'tallwick_xpm', app_icon(), chars_per_pixel=2, masked=True))
    for colour, colours in (('yellow', ('#FFE680', '#E9A400')), ('red', ('#FF8A7E', '#C2190F')),
                            ('green', ('#9BF08A', '#1F8A25')), ('grey', ('#E1E4E8', '#8A939C'))):
        written.append(write('64/tallwick_star_%s.xpm' % colour, 'tallwick_star_%s_xpm' % colour,
                             with_star(service_image(ROW_GREY), colours), chars_per_pixel=2, keep=[ROW_GREY]))
    written.append(write('64/tallwick_outdated.xpm', 'tallwick_outdated_xpm', outdated(service_image(ROW_GREY)),
                         chars_per_pixel=2, keep=[ROW_GREY]))
    written.append(write('64/stop.xpm', 'stop_xpm', stop_sign(), chars_per_pixel=2, keep=[WHITE]))
    written.append(write('krt.xpm', 'krt_xpm', banner(), chars_per_pixel=2, keep=[FRAME_BLUE]))
    with open(os.path.join(HERE, 'images.inc'), 'w') as f:
        f.write('// Written by make_images.py: every compiled-in image.\n')
        for rel in written:
            f.write('#include "graphics/%s"\n' % rel)
    print('%d images written' % len(written))


if __name__ == '__main__':
    main()
