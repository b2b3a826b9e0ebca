#!/usr/bin/env python3
"""Writes the jumper's vector art (content/art/jumper/*.json): leaves, pick-ups, scenery and HUD.

Run from the repository root after changing a shape here; commit what it writes.
"""
import json
import math
import os

from vectorart import ell, grad, path, poly, rect, writer

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "art", "jumper")
write = writer(OUT)


def arc_band(cx, cy, r0, r1, a0, a1, steps=24):
    """An annulus piece between angles a0..a1 (degrees, counter-clockwise)."""
    outer = [(cx + r1 * math.cos(math.radians(a0 + (a1 - a0) * i / steps)),
              cy + r1 * math.sin(math.radians(a0 + (a1 - a0) * i / steps))) for i in range(steps + 1)]
    inner = [(cx + r0 * math.cos(math.radians(a1 - (a1 - a0) * i / steps)),
              cy + r0 * math.sin(math.radians(a1 - (a1 - a0) * i / steps))) for i in range(steps + 1)]
    return outer + inner


# --- leaves (360 x 130, the standing surface at 110 px) ---

def leaf(fill_top, fill_bottom, rim, vein, cracks=0, broken=False, curl=False, petals=None):
    shapes = [ell("shadow", 180, 28, 130, 12, "#00000022", soft=10)]
    if curl:
        shapes += [ell("curl", 180, 92, 58, 26, fill_bottom, rim, 5),
                   ell("curlInner", 180, 96, 30, 12, fill_top, None, 0, opacity=0.8)]
        return shapes
    if broken:
        shapes += [poly("halfLeft", [(20, 86), (70, 112), (160, 118), (150, 70), (60, 60)], fill_bottom, rim, 4, 0.55),
                   poly("halfRight", [(340, 80), (290, 108), (205, 116), (215, 66), (300, 58)], fill_bottom, rim, 4, 0.55)]
        return shapes
    body = path("body", "M 12 86 Q 60 128 180 120 Q 300 128 348 86 Q 300 46 180 50 Q 60 46 12 86 Z",
                grad(fill_top, fill_bottom, 46, 126), rim, 5)
    shapes.append(body)
    shapes.append(ell("highlight", 130, 104, 70, 9, "#FFFFFF55", soft=4))
    shapes.append(path("vein", "M 40 86 Q 180 96 320 84", None, vein, 5))
    for i in range(cracks):
        x = 110 + 70 * i
        shapes.append(path("crack%d" % i, "M %d 116 L %d 96 L %d 88 L %d 70" % (x, x + 12, x - 6, x + 8), None, "#6B4A2B", 4))
    if petals:
        for i, (px, py) in enumerate([(70, 108), (140, 118), (220, 118), (290, 108)]):
            shapes.append(ell("petal%d" % i, px, py, 16, 12, petals, "#F29B1D", 3))
            shapes.append(ell("heart%d" % i, px, py, 6, 5, "#FFFFFF"))
    return shapes


write("leaf", [360, 130], leaf("#8EE08F", "#4FB05E", "#3E8E4A", "#3E8E4A"), [0.5, 0.85])
write("leaf_finish", [360, 130], leaf("#FFE27A", "#FFC83D", "#E09A1F", "#E09A1F", petals="#FF8FAB"), [0.5, 0.85])
write("leaf_onoff_on", [360, 130], leaf("#9FD0FF", "#4D96FF", "#3471C9", "#3471C9"), [0.5, 0.85])
write("leaf_onoff_off", [360, 130], leaf("#9FD0FF", "#4D96FF", "#3471C9", "#3471C9", curl=True), [0.5, 0.85])
for k in range(4):
    write("leaf_slow_%d" % k, [360, 130], leaf("#E3F08A", "#B5C94B", "#8C9C35", "#8C9C35", cracks=k, broken=k == 3), [0.5, 0.85])
    write("leaf_fast_%d" % k, [360, 130], leaf("#FFC58A", "#FF9F43", "#C9722A", "#C9722A", cracks=k, broken=k == 3), [0.5, 0.85])

# --- pick-ups (128 x 128) ---

def jetpack(cx=64, cy=64, s=1.0):
    def p(x, y):
        return (cx + (x - 64) * s, cy + (y - 64) * s)
    return [
        ell("flame", *p(64, 22), 14 * s, 20 * s, "#FFC83D", "#FF9F43", 3 * s),
        poly("finLeft", [p(34, 40), p(48, 62), p(48, 36)], "#4D96FF", "#3471C9", 3 * s),
        poly("finRight", [p(94, 40), p(80, 62), p(80, 36)], "#4D96FF", "#3471C9", 3 * s),
        path("body", "M %.1f %.1f Q %.1f %.1f %.1f %.1f Q %.1f %.1f %.1f %.1f Z" % (
            *p(46, 36), *p(40, 110), *p(64, 118), *p(88, 110), *p(82, 36)), "#FF6B8A", "#D94C6C", 4 * s),
        ell("window", *p(64, 78), 12 * s, 12 * s, "#CFE8FF", "#3471C9", 4 * s),
        ell("glint", *p(60, 82), 4 * s, 4 * s, "#FFFFFF"),
    ]


def magnet(cx=64, cy=64, s=1.0):
    shapes = [poly("horseshoe", arc_band(cx, cy + 6 * s, 18 * s, 42 * s, 180, 360), "#FF6B8A", "#D94C6C", 4 * s)]
    shapes.append(rect("armLeft", cx - 42 * s, cy + 6 * s, 24 * s, 40 * s, 4 * s, "#FF6B8A", "#D94C6C", 4 * s))
    shapes.append(rect("armRight", cx + 18 * s, cy + 6 * s, 24 * s, 40 * s, 4 * s, "#FF6B8A", "#D94C6C", 4 * s))
    shapes.append(rect("tipLeft", cx - 42 * s, cy + 36 * s, 24 * s, 16 * s, 4 * s, "#F4F4F8", "#A7A7B5", 3 * s))
    shapes.append(rect("tipRight", cx + 18 * s, cy + 36 * s, 24 * s, 16 * s, 4 * s, "#F4F4F8", "#A7A7B5", 3 * s))
    return shapes


def star(cx, cy, r, fill, rim, width):
    pts = []
    for i in range(10):
        a = math.radians(90 + 36 * i)
        rr = r if i % 2 == 0 else r * 0.48
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly("star", pts, fill, rim, width)


write("jetpack", [128, 128], [ell("shadow", 64, 8, 30, 5, "#00000022", soft=5)] + jetpack())
write("magnet", [128, 128], [ell("shadow", 64, 8, 30, 5, "#00000022", soft=5)] + magnet())
write("booster_token", [128, 128], [
    ell("shadow", 64, 8, 30, 5, "#00000022", soft=5),
    ell("coin", 64, 66, 48, 48, {"radial": {"center": [52, 82], "radius": 60}, "stops": ["#D9C6FF", "#9B72CF"]}, "#7650A8", 5),
    ell("ring", 64, 66, 36, 36, "#00000000", "#FFFFFF88", 4),
    star(64, 66, 24, "#FFFFFF", "#E4D6FF", 3),
])
write("rocket", [150, 190], jetpack(75, 100, 1.25))
write("magnet_glow", [320, 320], [
    ell("glow", 160, 160, 150, 150, "#E4D6FF55", soft=40),
    ell("ring", 160, 160, 130, 130, "#00000000", "#B99BEA88", 8),
])
write("sky_glow", [256, 256], [ell("glow", 128, 128, 128, 110, "#FFFFFFCC", soft=70)])
write("shadow", [160, 40], [ell("shadow", 80, 20, 70, 14, "#00000033", soft=10)])

# --- scenery ---

write("stalk", [140, 620], [
    rect("stem", 52, 0, 36, 620, 18, grad("#7FD68A", "#4FB05E", 0, 620), "#3E8E4A", 4),
    path("leafLeft", "M 60 300 Q 0 330 10 390 Q 50 360 62 320 Z", "#6BCB77", "#3E8E4A", 4),
    path("leafRight", "M 80 480 Q 140 500 132 560 Q 92 536 78 500 Z", "#6BCB77", "#3E8E4A", 4),
], [0.5, 0])
write("stalk_far", [110, 620], [
    rect("stem", 42, 0, 26, 620, 13, "#B9E6C2"),
    path("leaf", "M 50 200 Q 0 220 8 270 Q 40 250 52 220 Z", "#B9E6C2"),
], [0.5, 0])
write("cloud", [420, 200], [
    ell("puff1", 130, 90, 90, 60, "#FFFFFF", opacity=0.9),
    ell("puff2", 230, 110, 110, 75, "#FFFFFF", opacity=0.9),
    ell("puff3", 320, 85, 80, 55, "#FFFFFF", opacity=0.9),
    ell("base", 220, 70, 180, 40, "#FFFFFF", opacity=0.9),
])
write("hill_far", [1800, 520], [
    path("hill", "M 0 0 L 0 320 Q 450 560 900 360 Q 1350 160 1800 320 L 1800 0 Z", grad("#CFF2DC", "#A9E3BC", 0, 520)),
], [0.5, 0])
# The near hills stand side by side every 13 units: both edges meet at the same height, and the
# ground runs on below them.
write("hill_near", [1300, 700], [
    path("hill", "M 0 0 L 0 580 Q 330 720 650 600 Q 980 480 1300 580 L 1300 0 Z", grad("#8EE08F", "#5DBB6B", 300, 700)),
    ell("flower1", 300, 600, 16, 16, "#FF8FAB", "#D96A8A", 3), ell("flower1Heart", 300, 600, 6, 6, "#FFE89A"),
    ell("flower2", 800, 560, 16, 16, "#FFE89A", "#E0B64B", 3), ell("flower2Heart", 800, 560, 6, 6, "#FF9F43"),
    ell("flower3", 1050, 560, 14, 14, "#CFE8FF", "#7FA8D9", 3),
], [0.5, 0])
rainbow = []
for i, colour in enumerate(["#FF8FAB", "#FFC58A", "#FFE89A", "#8EE08F", "#9FD0FF", "#C9B2F2"]):
    r1 = 430 - 28 * i
    rainbow.append(poly("band%d" % i, arc_band(450, 0, r1 - 28, r1, 0, 180, 40), colour))
rainbow += [ell("cloudLeft", 90, 30, 90, 46, "#FFFFFF"), ell("cloudRight", 810, 30, 90, 46, "#FFFFFF")]
write("finish_banner", [900, 360], rainbow, [0.5, 0])
write("finish_line", [520, 70], [
    rect("ribbon", 4, 14, 512, 42, 21, grad("#FFE27A", "#FFC83D", 14, 56), "#E09A1F", 4),
    star(130, 35, 16, "#FFFFFF", None, 0), star(260, 35, 16, "#FFFFFF", None, 0), star(390, 35, 16, "#FFFFFF", None, 0),
], [0.5, 0.5])

# --- HUD ---

def button(size, fill, rim):
    c = size / 2
    return [ell("shadow", c, c - size * 0.04, c * 0.92, c * 0.92, "#00000033", soft=8),
            ell("button", c, c, c * 0.9, c * 0.9, fill, rim, size * 0.03),
            ell("shine", c * 0.8, c * 1.35, c * 0.45, c * 0.2, "#FFFFFF44", soft=6)]


def arrow_shape(c, s, direction):
    d = 1 if direction > 0 else -1
    pts = [(c - 40 * s * d, c - 22 * s), (c + 0 * d, c - 22 * s), (c + 0 * d, c - 50 * s), (c + 50 * s * d, c),
           (c + 0 * d, c + 50 * s), (c + 0 * d, c + 22 * s), (c - 40 * s * d, c + 22 * s)]
    return poly("arrow", pts, "#FFFFFF", "#E8E0D0", 3)


write("ui_arrow_left", [230, 230], button(230, "#FF9F43", "#D9782A") + [arrow_shape(115, 1.3, -1)])
write("ui_arrow_right", [230, 230], button(230, "#FF9F43", "#D9782A") + [arrow_shape(115, 1.3, 1)])
write("ui_next", [220, 220], button(220, "#6BCB77", "#3E8E4A") + [poly("play", [(85, 60), (85, 160), (165, 110)], "#FFFFFF")])
write("ui_home", [170, 170], button(170, "#4D96FF", "#3471C9") + [
    poly("roof", [(40, 90), (85, 132), (130, 90)], "#FFFFFF"),
    rect("house", 52, 44, 66, 52, 8, "#FFFFFF"),
    rect("door", 76, 44, 18, 28, 6, "#4D96FF"),
])
write("ui_jetpack_button", [210, 210], button(210, "#CFE8FF", "#7FA8D9") + jetpack(105, 105, 1.2))
write("ui_magnet_button", [210, 210], button(210, "#FFE0E8", "#D98AA0") + magnet(105, 100, 1.2))
write("ui_count", [90, 90], [ell("badge", 45, 45, 42, 42, "#FF9F43", "#D9782A", 4)])
write("ui_ring_back", [230, 230], [
    ell("disc", 115, 115, 108, 108, "#FFFFFF99", "#E4D6FF", 5),
    poly("track", arc_band(115, 115, 76, 104, 0, 360, 64), "#E4D6FF"),
])
for q in range(4):
    # Quarters fill clockwise from the top.
    a1 = 90 - 90 * q
    write("ui_ring_q%d" % q, [230, 230], [poly("quarter", arc_band(115, 115, 78, 102, a1 - 86, a1 - 4, 20), "#FFC83D", "#F29B1D", 3)])
write("ui_progress_back", [90, 900], [rect("bar", 10, 10, 70, 880, 35, "#FFF4E0CC", "#C98B5A", 5)])
write("ui_progress_fill", [90, 900], [rect("fill", 18, 18, 54, 864, 27, grad("#FFE89A", "#6BCB77", 18, 882))])
write("ui_progress_flag", [130, 130], [
    rect("pole", 36, 10, 12, 110, 6, "#A86E45"),
    path("flag", "M 48 118 Q 90 112 118 96 Q 90 84 48 76 Z", "#FF6B8A", "#D94C6C", 4),
])
write("ui_progress_marker", [110, 110], [ell("dot", 55, 55, 44, 44, "#FF9F43", "#FFFFFF", 8), ell("glint", 44, 68, 10, 8, "#FFFFFF88")])
write("ui_backdrop", [64, 64], [rect("dim", 0, 0, 64, 64, 0, "#3B2A2066")])
confetti = []
for i, (x, y, colour) in enumerate([(120, 700, "#FF8FAB"), (980, 690, "#9FD0FF"), (200, 120, "#FFE89A"),
                                    (900, 140, "#8EE08F"), (550, 760, "#C9B2F2"), (1040, 420, "#FFC58A"), (60, 420, "#FFC58A")]):
    confetti.append(ell("confetti%d" % i, x, y, 18, 12, colour))
write("ui_win_panel", [1100, 820], [
    rect("shadow", 30, 10, 1040, 770, 90, "#00000033"),
    rect("panel", 20, 30, 1060, 770, 90, grad("#FFFFFF", "#FFF4E0", 30, 800), "#FFC83D", 14),
    star(550, 690, 70, "#FFC83D", "#F29B1D", 6),
] + confetti)
wheel = [ell("shadow", 410, 398, 398, 398, "#00000033", soft=14)]
colours = ["#9FD0FF", "#FFB8C8", "#9FD0FF", "#FFB8C8"]
for q in range(4):
    # Clockwise from the top right (what the arrow's position 0..0.25 points at), then on round.
    a1 = 90 - 90 * q
    wheel.append(poly("segment%d" % q, [(410, 410)] + arc_band(410, 410, 0, 390, a1 - 90, a1, 30)[:31], colours[q], "#FFFFFF", 10))
for q in range(4):
    a = math.radians(45 - 90 * q)
    cx, cy = 410 + 230 * math.cos(a), 410 + 230 * math.sin(a)
    icon = jetpack(cx, cy, 1.6) if q % 2 == 0 else magnet(cx, cy, 1.6)
    wheel.append({"name": "icon%d" % q, "shapes": icon})
wheel += [ell("rim", 410, 410, 396, 396, "#00000000", "#FFC83D", 18), ell("hub", 410, 410, 56, 56, "#FFC83D", "#F29B1D", 8)]
write("ui_wheel", [820, 820], wheel)
write("ui_wheel_arrow", [150, 300], [
    poly("pointer", [(75, 296), (30, 120), (75, 36), (120, 120)], "#FF6B8A", "#FFFFFF", 8),
    ell("pin", 75, 36, 26, 26, "#FFFFFF", "#D94C6C", 6),
], [0.5, 0.12])

# --- the booster-for-an-ad offer ---

def tv(cx, cy, s):
    """A little screen with a play sign: what an advertisement looks like to a child."""
    return [rect("tv", cx - 46 * s, cy - 34 * s, 92 * s, 68 * s, 14 * s, "#4D96FF", "#3471C9", 4 * s),
            rect("screen", cx - 36 * s, cy - 25 * s, 72 * s, 50 * s, 9 * s, "#CFE8FF"),
            poly("play", [(cx - 10 * s, cy - 15 * s), (cx - 10 * s, cy + 15 * s), (cx + 16 * s, cy)], "#FFFFFF", "#3471C9", 3 * s),
            poly("antenna", [(cx - 16 * s, cy + 34 * s), (cx - 28 * s, cy + 52 * s), (cx - 23 * s, cy + 54 * s), (cx - 10 * s, cy + 34 * s)], "#3471C9")]


write("ad_offer", [128, 128], [ell("glow", 64, 64, 60, 60, "#FFFFFF88", soft=8)] + tv(64, 58, 1.0))
write("ui_watch_ad", [260, 220], [
    rect("shadow", 10, 4, 240, 200, 60, "#00000033"),
    rect("button", 10, 16, 240, 196, 60, grad("#8EE08F", "#5CB85C", 16, 212), "#3E8E4A", 7),
] + tv(130, 110, 1.3))
write("ui_close", [150, 150], button(150, "#FF8FAB", "#D94C6C") + [
    poly("cross1", [(48, 58), (58, 48), (102, 92), (92, 102)], "#FFFFFF"),
    poly("cross2", [(92, 48), (102, 58), (58, 102), (48, 92)], "#FFFFFF"),
])
write("ui_offer_panel", [900, 760], [
    rect("shadow", 24, 8, 852, 720, 80, "#00000033"),
    rect("panel", 14, 26, 872, 720, 80, grad("#FFFFFF", "#EAF4FF", 26, 746), "#9FD0FF", 14),
])

# --- bursts: small pieces the view scatters and fades ---

write("spark", [64, 64], [star(32, 32, 28, "#FFF6C2", "#FFC83D", 3)])
write("puff", [64, 64], [ell("puff", 32, 32, 28, 24, "#FFFFFFDD", "#E8F3E0", 3)])
write("leaf_bit", [64, 64], [path("bit", "M 8 32 Q 32 6 56 32 Q 32 58 8 32 Z", "#8BC34A", "#5E8F2E", 3)])
write("confetti_pink", [48, 48], [rect("c", 8, 14, 32, 20, 6, "#FF8FAB")])
write("confetti_blue", [48, 48], [rect("c", 8, 14, 32, 20, 6, "#9FD0FF")])
write("confetti_yellow", [48, 48], [rect("c", 8, 14, 32, 20, 6, "#FFE27A")])
write("confetti_green", [48, 48], [rect("c", 8, 14, 32, 20, 6, "#8EE08F")])
write("flame", [64, 96], [path("flame", "M 32 4 Q 4 52 20 74 Q 32 92 44 74 Q 60 52 32 4 Z", grad("#FFE27A", "#FF9F43", 4, 92), "#FF7B3A", 3)], [0.5, 1.0])
print("jumper art written")
