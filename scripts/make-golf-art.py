#!/usr/bin/env python3
"""Writes the golf course's vector art (content/art/golf/*.json): backdrop, walls, zones, the
moving parts, the ball, the coloured buttons and the windows.

Run from the repository root after changing a shape here; commit what it writes. Pieces that are
stretched to their size in the level (walls, zones, doors, platforms) are drawn on a square or
bar canvas with soft corners, so they read well stretched.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from vectorart import button, ell, grad, path, poly, rect, star, write_to  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "art", "golf")


def write(name, size, shapes, pivot=None):
    write_to(OUT, name, size, shapes, pivot)


# --- the course ---

hills = [ell("hillFar", 500, 200, 900, 420, "#BFE3B0"), ell("hillFar2", 1700, 160, 800, 380, "#B5DDA5"),
         ell("hillNear", 1100, -120, 1300, 420, "#9ED28E")]
clouds = []
for i, (x, y, s) in enumerate([(300, 1250, 1.0), (1000, 1380, 0.8), (1650, 1200, 1.2)]):
    clouds += [ell("cloud%da" % i, x, y, 120 * s, 60 * s, "#FFFFFFDD"), ell("cloud%db" % i, x + 90 * s, y + 20 * s, 90 * s, 55 * s, "#FFFFFFDD"),
               ell("cloud%dc" % i, x - 80 * s, y - 5 * s, 80 * s, 45 * s, "#FFFFFFDD")]
write("background", [2048, 1536], [rect("sky", 0, 0, 2048, 1536, 0, grad("#BFE6FF", "#FFF1D6", 0, 1536))] + clouds + hills)

write("wall", [100, 100], [
    rect("body", 2, 2, 96, 96, 22, grad("#E7B98A", "#C98B5A", 0, 100), "#A86E45", 4),
    rect("grass", 6, 74, 88, 20, 10, "#8EE08F", "#5FB36A", 3),
    ell("shine", 30, 60, 18, 8, "#FFFFFF33", soft=4),
])
write("lava", [100, 100], [
    rect("glow", 0, 0, 100, 100, 20, grad("#FFC83D", "#FF6B3D", 0, 100), "#E0502A", 4),
    ell("bubble0", 25, 70, 9, 7, "#FFE89A"), ell("bubble1", 62, 52, 12, 9, "#FFE89A"), ell("bubble2", 80, 78, 6, 5, "#FFF4C0"),
])
arrows_up = [poly("arrow%d" % i, [(x - 14, 40), (x, 64), (x + 14, 40), (x + 6, 40), (x + 6, 28), (x - 6, 28), (x - 6, 40)], "#FFFFFFCC")
             for i, x in enumerate([25, 50, 75])]
write("gravity_flip", [100, 100], [rect("zone", 0, 0, 100, 100, 24, "#C9B2F2", opacity=0.55)] + arrows_up)
arrows_down = [poly("arrow%d" % i, [(x - 14, 60), (x, 36), (x + 14, 60), (x + 6, 60), (x + 6, 72), (x - 6, 72), (x - 6, 60)], "#FFFFFFCC")
               for i, x in enumerate([25, 50, 75])]
write("gravity_reset", [100, 100], [rect("zone", 0, 0, 100, 100, 24, "#9FD0FF", opacity=0.55)] + arrows_down)
write("flag", [100, 100], [rect("pole", 20, 4, 8, 92, 4, "#A86E45"), path("flag", "M 28 92 Q 60 86 88 72 Q 60 60 28 54 Z", "#FF6B8A", "#D94C6C", 3)])

write("flipper", [300, 50], [
    rect("bar", 3, 5, 294, 40, 20, grad("#FFB870", "#FF9F43", 5, 45), "#D9782A", 4),
    ell("shine", 90, 33, 60, 6, "#FFFFFF55", soft=3),
])
write("door_wing", [200, 50], [
    rect("wing", 3, 5, 194, 40, 14, grad("#9FD0FF", "#6FAEF0", 5, 45), "#4D86C9", 4),
    rect("stripe", 20, 20, 160, 8, 4, "#FFFFFF66"),
])
write("pin", [60, 60], [ell("pin", 30, 30, 26, 26, "#FFE89A", "#C9A23D", 4), ell("dot", 30, 30, 8, 8, "#C9A23D")])
write("sliding_door", [200, 40], [
    rect("slab", 2, 3, 196, 34, 12, grad("#D7C4F5", "#B59BE8", 3, 37), "#8C6FC9", 3),
    rect("stripe0", 30, 12, 40, 14, 6, "#FFFFFF55"), rect("stripe1", 130, 12, 40, 14, 6, "#FFFFFF55"),
])
teeth = []
for i in range(8):
    a = math.radians(i * 45)
    teeth.append(rect("tooth%d" % i, 45 + 34 * math.cos(a) - 9, 45 + 34 * math.sin(a) - 9, 18, 18, 5, "#C9B2A0", "#A08A78", 2))
write("cog", [90, 90], teeth + [ell("wheel", 45, 45, 32, 32, "#D9C6B4", "#A08A78", 3), ell("hub", 45, 45, 10, 10, "#A08A78")])
write("spring_base", [260, 40], [rect("base", 2, 2, 256, 36, 12, grad("#C9B2A0", "#A08A78", 2, 38), "#7D6959", 3)])
write("spring_top", [260, 30], [rect("top", 2, 2, 256, 26, 10, grad("#FF8FAB", "#F0708F", 2, 28), "#D94C6C", 3)])
coil = "M 20 5 " + " ".join("L %d %d" % (160 if i % 2 == 0 else 20, 5 + (i + 1) * 19) for i in range(10))
write("spring_coil", [180, 200], [path("coil", coil, None, "#8C8C9C", 10)])

write("ball", [80, 80], [
    ell("ball", 40, 40, 37, 37, {"radial": {"center": [30, 52], "radius": 50}, "stops": [[0, "#FFFFFF"], [1, "#FFD6E0"]]}, "#E8A0B4", 3),
    ell("dimple0", 50, 30, 5, 5, "#F0C0CC"), ell("dimple1", 30, 24, 4, 4, "#F0C0CC"), ell("dimple2", 56, 50, 4, 4, "#F0C0CC"),
    ell("shine", 28, 54, 10, 7, "#FFFFFFCC"),
])
write("indicator", [50, 50], [ell("ring", 25, 25, 20, 20, "#FFFFFF", "#FFFFFF", 3), ell("dot", 21, 30, 6, 5, "#FFFFFF88")])
write("must_collect", [130, 130], [ell("glow", 65, 65, 60, 60, "#FFE89A88", soft=14)])
write("sparkle", [160, 160], [star(80, 80, 70, "#FFE89A", "#FFC83D", 4), ell("core", 80, 80, 18, 18, "#FFFFFF")])

# --- buttons and windows ---

for name, fill, rim in [("red", "#FF6B6B", "#D94C4C"), ("blue", "#4D96FF", "#3471C9"),
                        ("green", "#6BCB77", "#3E8E4A"), ("yellow", "#FFD93D", "#D9A81D")]:
    write("button_" + name, [240, 240], button(240, fill, rim) + [ell("ring", 120, 120, 62, 62, "#FFFFFF55", "#FFFFFF", 8)])
write("ui_retry", [200, 200], button(200, "#FF9F43", "#D9782A") + [
    path("arrow", "M 60 110 Q 64 60 110 58 Q 146 60 150 96", None, "#FFFFFF", 16),
    poly("head", [(132, 100), (170, 100), (150, 130)], "#FFFFFF"),
])
write("ui_watch_ad", [260, 260], button(260, "#C9B2F2", "#8C6FC9") + [
    rect("screen", 62, 80, 136, 100, 18, "#FFFFFF"),
    poly("play", [(112, 102), (112, 158), (156, 130)], "#8C6FC9"),
    ell("ball", 190, 70, 26, 26, "#FFD6E0", "#E8A0B4", 3),
])
write("ui_win_panel", [1100, 820], [
    rect("shadow", 30, 10, 1040, 770, 90, "#00000033"),
    rect("panel", 20, 30, 1060, 770, 90, grad("#FFFFFF", "#FFF4E0", 30, 800), "#FFC83D", 14),
    star(550, 690, 70, "#FFC83D", "#F29B1D", 6),
])
write("ui_lose_panel", [1100, 820], [
    rect("shadow", 30, 10, 1040, 770, 90, "#00000033"),
    rect("panel", 20, 30, 1060, 770, 90, grad("#FFFFFF", "#EAF4FF", 30, 800), "#9FD0FF", 14),
    ell("lava", 550, 560, 220, 70, grad("#FFC83D", "#FF6B3D", 490, 630)),
    ell("ball", 550, 610, 60, 60, "#FFD6E0", "#E8A0B4", 5),
    ell("tear", 590, 640, 10, 14, "#9FD0FF"),
])
