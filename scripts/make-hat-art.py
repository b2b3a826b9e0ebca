#!/usr/bin/env python3
"""Writes the hat decoration's vector art (content/art/hats/*.json): the hats, the stickers, the
stage and the screen's buttons. Run from the repository root; commit what it writes."""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from vectorart import button, ell, grad, path, poly, rect, star, write_to  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "art", "hats")


def write(name, size, shapes):
    write_to(OUT, name, size, shapes)


# --- hats, 300 x 200: the outline in the catalogue follows these shapes ---
write("party_hat", [300, 200], [
    poly("cone", [(70, 20), (230, 20), (150, 190)], grad("#FF8FAB", "#F0708F", 20, 190), "#D94C6C", 6),
    ell("pompom", 150, 186, 14, 12, "#FFE89A", "#C9A23D", 3),
    rect("band", 60, 8, 180, 26, 12, "#FFE89A", "#C9A23D", 4),
])
write("top_hat", [300, 200], [
    rect("brim", 20, 10, 260, 36, 18, grad("#8C6FC9", "#6F52AE", 10, 46), "#5A3F94", 5),
    rect("crown", 75, 36, 150, 150, 22, grad("#B59BE8", "#8C6FC9", 36, 186), "#5A3F94", 5),
    rect("ribbon", 75, 50, 150, 30, 8, "#FFC83D", "#D9A81D", 3),
])
write("sun_hat", [300, 200], [
    ell("brim", 150, 50, 140, 40, grad("#FFE0A0", "#F2C46D", 10, 90), "#C9973D", 5),
    ell("crown", 150, 100, 80, 75, grad("#FFEDC4", "#FFD98A", 30, 175), "#C9973D", 5),
    rect("ribbon", 72, 62, 156, 26, 12, "#6BCB77", "#3E8E4A", 3),
])

# --- stickers, 128 x 128 ---
write("sticker_star", [128, 128], [star(64, 64, 56, "#FFC83D", "#F29B1D", 5)])
write("sticker_heart", [128, 128], [path("heart", "M 64 22 C 20 50 14 90 40 104 C 54 112 62 104 64 96 C 66 104 74 112 88 104 C 114 90 108 50 64 22 Z", "#FF6B8A", "#D94C6C", 5)])
write("sticker_flower", [128, 128], [ell("petal%d" % i, 64 + 30 * math.cos(math.radians(72 * i + 90)), 64 + 30 * math.sin(math.radians(72 * i + 90)), 22, 22, "#C9B2F2", "#8C6FC9", 3) for i in range(5)]
        + [ell("middle", 64, 64, 18, 18, "#FFE89A", "#C9A23D", 3)])
write("sticker_moon", [128, 128], [path("moon", "M 80 14 C 30 20 20 90 60 112 C 90 124 112 104 116 90 C 80 100 50 70 80 14 Z", "#FFE89A", "#C9A23D", 5)])
write("sticker_bow", [128, 128], [poly("left", [(64, 64), (14, 96), (14, 32)], "#4D96FF", "#3471C9", 4),
                                   poly("right", [(64, 64), (114, 96), (114, 32)], "#4D96FF", "#3471C9", 4),
                                   ell("knot", 64, 64, 14, 14, "#9FD0FF", "#3471C9", 4)])
write("sticker_dot", [128, 128], [ell("dot", 64, 64, 46, 46, "#6BCB77", "#3E8E4A", 5), ell("shine", 50, 82, 14, 9, "#FFFFFF88")])

# --- the stage and the screen ---
write("background", [2048, 1536], [
    rect("wall", 0, 0, 2048, 1536, 0, grad("#FFE9F2", "#FFF6E6", 0, 1536)),
    ell("spot", 1024, 800, 700, 560, "#FFFFFF88", soft=60),
    rect("table", 0, 0, 2048, 330, 0, grad("#E7B98A", "#C98B5A", 0, 330)),
])
write("ui_shelf", [1700, 700], [rect("shelf", 10, 10, 1680, 680, 80, "#FFFFFFCC", "#FFC8DA", 10)])
write("ui_hat_button", [460, 460], [rect("card", 10, 10, 440, 440, 60, grad("#FFFFFF", "#FFF0F5", 10, 450), "#FF8FAB", 8)])
write("ui_strip", [1800, 260], [rect("strip", 5, 5, 1790, 250, 60, "#FFFFFFDD", "#C9B2F2", 8)])
write("ui_sticker_slot", [200, 200], [rect("slot", 8, 8, 184, 184, 40, "#FFF6FA", "#FFC8DA", 5)])
write("ui_lock", [90, 90], [rect("body", 15, 10, 60, 46, 10, "#FFC83D", "#D9A81D", 4),
                            path("shackle", "M 28 56 Q 28 84 45 84 Q 62 84 62 56", None, "#D9A81D", 8)])
write("ui_done", [220, 220], button(220, "#6BCB77", "#3E8E4A") + [path("tick", "M 62 112 L 96 78 L 160 146", None, "#FFFFFF", 20)])
write("ui_back", [180, 180], button(180, "#FF9F43", "#D9782A") + [poly("arrow", [(50, 90), (100, 130), (100, 106), (135, 106), (135, 74), (100, 74), (100, 50)], "#FFFFFF")])
