#!/usr/bin/env python3
"""Writes the race's vector art (content/art/racing/*.json): rafts, water, the start pier, the
finish, the podium, the life vest and the HUD's arrows, bar and windows' pieces.

Run from the repository root after changing a shape here; commit what it writes.
"""
import os

from vectorart import ell, grad, poly, rect, star, writer

OUT = os.path.join(os.path.dirname(__file__), "..", "content", "art", "racing")
write = writer(OUT)


# --- rafts: the deck's top at 110 px is the platform's standing line ---

def raft(width, tint_top, tint_bottom, rim):
    shapes = [ell("ripple", width / 2, 34, width / 2 - 6, 18, "#FFFFFF55", soft=8)]
    logs = max(3, int(width / 110))
    lw = (width - 20) / logs
    for i in range(logs):
        x = 10 + i * lw
        shapes.append(rect("log%d" % i, x + 2, 50, lw - 4, 62, 26, grad(tint_top, tint_bottom, 50, 112), rim, 4))
        shapes.append(ell("ring%d" % i, x + lw / 2, 104, lw / 2 - 14, 5, "#FFFFFF44"))
    shapes.append(rect("rope", 8, 72, width - 16, 12, 6, "#F4D58D", "#C9A45C", 3))
    shapes.append(ell("shine", width * 0.3, 100, width * 0.18, 5, "#FFFFFF66"))
    return shapes


write("raft_short", [450, 160], raft(450, "#E8A867", "#B9773F", "#95592B"), [0.5, 110 / 160])
write("raft_medium", [600, 160], raft(600, "#F0B878", "#C48248", "#9A5E2E"), [0.5, 110 / 160])
write("raft_long", [800, 160], raft(800, "#E6B27C", "#B57A45", "#8E572A"), [0.5, 110 / 160])
write("side_platform", [300, 140], raft(300, "#C7E6A0", "#8CC063", "#6A9A45"), [0.5, 100 / 140])

# --- water: one lane's band, tiled along the course ---
write("water", [512, 220], [
    rect("band", 0, 0, 512, 220, 0, grad("#7FD3F7", "#4FB3E8", 0, 220)),
    ell("wave0", 80, 150, 60, 8, "#FFFFFF66"), ell("wave1", 300, 90, 70, 8, "#FFFFFF55"),
    ell("wave2", 450, 170, 40, 6, "#FFFFFF55"), ell("wave3", 200, 30, 50, 6, "#FFFFFF44"),
], [0.5, 0.5])
write("sky_glow", [256, 256], [ell("glow", 128, 128, 128, 128, "#FFFFFF", soft=90)])

# --- the start pier: posts across every lane, a plank walk on top ---
pier = [rect("post%d" % i, 40 + i * 150, 0, 40, 640, 16, grad("#B9773F", "#8E572A", 0, 640), "#6E4220", 4) for i in range(3)]
for lane in range(3):
    y = 100 + lane * 200
    pier.append(rect("walk%d" % lane, 0, y - 30, 420, 44, 14, grad("#F0C088", "#C8894E", y - 30, y + 14), "#9A5E2E", 4))
pier.append(rect("flag", 330, 560, 16, 120, 6, "#8E572A"))
pier.append(poly("pennant", [(346, 680), (430, 650), (346, 620)], "#FF8FAB", "#D96584", 4))
write("start_pier", [440, 700], pier, [0, 100 / 700])

# --- the finish: a chequered arch over the water, the sandy shore, the podium ---
checks = []
for i in range(8):
    for j in range(2):
        colour = "#3B2A20" if (i + j) % 2 == 0 else "#FFFFFF"
        checks.append(rect("check%d_%d" % (i, j), 20 + i * 45, 600 + j * 40, 45, 40, 0, colour))
write("finish_arch", [400, 720], [
    rect("poleLeft", 0, 0, 30, 700, 14, "#FF8FAB", "#D96584", 4),
    rect("poleRight", 370, 0, 30, 700, 14, "#FF8FAB", "#D96584", 4),
    rect("banner", 14, 594, 372, 92, 16, "#FFFFFF", "#D9D9D9", 4),
] + checks, [0.5, 100 / 720])
write("shore", [2000, 560], [
    ell("foam", 60, 280, 90, 270, "#FFFFFF88", soft=14),
    rect("sand", 40, 0, 1960, 520, 160, grad("#FFE3A3", "#F2C46D", 0, 520), "#D9A650", 6),
    ell("grass", 1400, 520, 700, 60, "#9ED36A", "#74AE47", 5),
    ell("shell", 400, 120, 26, 18, "#FFB3C1", "#E58A9D", 3),
    ell("pebble", 900, 80, 30, 16, "#E0C48F"),
], [0, 0.5])
write("podium", [560, 300], [
    ell("shadow", 280, 14, 270, 16, "#00000022", soft=10),
    rect("second", 20, 10, 170, 150, 18, grad("#CFE3FF", "#9DBEEA", 10, 160), "#7C9CC8", 5),
    rect("first", 190, 10, 180, 210, 18, grad("#FFE07A", "#FFC23D", 10, 220), "#E09A1D", 5),
    rect("third", 370, 10, 170, 110, 18, grad("#FFD1B0", "#F0A878", 10, 120), "#C98456", 5),
    ell("one", 280, 150, 34, 34, "#FFFFFF", "#E09A1D", 5),
    ell("two", 105, 100, 30, 30, "#FFFFFF", "#7C9CC8", 5),
    ell("three", 455, 70, 28, 28, "#FFFFFF", "#C98456", 5),
], [0.5, 0])
write("life_vest", [160, 90], [
    ell("ring", 80, 45, 76, 40, "#FF7A45", "#D9582A", 5),
    ell("hole", 80, 50, 40, 18, "#4FB3E8"),
    rect("strap0", 30, 30, 20, 34, 8, "#FFFFFF"), rect("strap1", 110, 30, 20, 34, 8, "#FFFFFF"),
], [0.5, 0.5])
write("shadow", [160, 40], [ell("shadow", 80, 20, 76, 16, "#00000033", soft=10)])
write("win_popup", [620, 260], [
    poly("ribbonLeft", [(20, 60), (120, 80), (120, 180), (20, 200), (60, 130)], "#FF8FAB", "#D96584", 5),
    poly("ribbonRight", [(600, 60), (500, 80), (500, 180), (600, 200), (560, 130)], "#FF8FAB", "#D96584", 5),
    rect("band", 100, 60, 420, 140, 40, grad("#FFE07A", "#FFC23D", 60, 200), "#E09A1D", 6),
    ell("star", 310, 130, 50, 50, "#FFFFFF", "#E09A1D", 5),
    poly("starInner", [(310, 170), (322, 142), (352, 140), (328, 122), (336, 92), (310, 110), (284, 92),
                       (292, 122), (268, 140), (298, 142)], "#FFC23D"),
])

# --- HUD ---

def arrow(up):
    # Drawn pointing up; the down arrow is its mirror image.
    points = [(115, 190), (55, 120), (92, 120), (92, 45), (138, 45), (138, 120), (175, 120)]
    if not up:
        points = [(x, 230 - y) for x, y in points]
    return [ell("shadow", 115, 108, 106, 106, "#00000033", soft=8),
            ell("button", 115, 115, 104, 104, "#6BCB77", "#4A9E55", 6),
            ell("shine", 90, 160, 50, 20, "#FFFFFF55"),
            poly("arrow", points, "#FFFFFF", "#3E8A49", 4)]


write("ui_arrow_up", [230, 230], arrow(True))
write("ui_arrow_down", [230, 230], arrow(False))
write("ui_progress_back", [1000, 70], [
    rect("track", 0, 5, 1000, 60, 30, "#FFFFFFCC", "#C9B8A6", 5),
    rect("water", 12, 16, 976, 38, 19, grad("#9FDFFA", "#62BEEB", 16, 54)),
])
write("ui_progress_flag", [110, 130], [
    rect("pole", 14, 0, 12, 128, 6, "#8E572A"),
    poly("flag", [(26, 124), (104, 100), (26, 70)], "#FF8FAB", "#D96584", 4),
])
write("ui_handle", [120, 120], [ell("ring", 60, 60, 56, 56, "#FFFFFF", "#F2A541", 7)])
write("ui_handle_player", [120, 120], [ell("ring", 60, 60, 56, 56, "#FFFFFF", "#6BCB77", 9)])
write("ui_coin_back", [320, 130], [rect("pill", 0, 0, 320, 130, 65, "#FFF6E5EE", "#E8C9A0", 6)])
write("ui_retry", [220, 220], [
    ell("shadow", 110, 102, 102, 102, "#00000033", soft=8),
    ell("button", 110, 110, 100, 100, "#FFB23D", "#D98A1D", 6),
    {"name": "loop", "path": "M 60 110 Q 60 165 110 165 Q 160 165 160 110 Q 160 60 110 60", "outline": {"color": "#FFFFFF", "width": 22}},
    poly("head", [(110, 30), (110, 92), (70, 60)], "#FFFFFF"),
])
write("ui_lose_panel", [1000, 760], [
    ell("shadow", 500, 30, 470, 30, "#00000022", soft=14),
    rect("panel", 20, 40, 960, 700, 80, grad("#FFF6E5", "#FFE3BD", 40, 740), "#E8C9A0", 10),
    rect("water", 120, 200, 760, 200, 100, grad("#9FDFFA", "#62BEEB", 200, 400)),
])
# A lane's strip: a lighter current under the rafts, stretched along the whole course (one unit
# of art per unit of course).
write("lane_strip", [100, 150], [
    rect("current", 0, 20, 100, 110, 0, "#FFFFFF1C"),
    rect("edgeTop", 0, 122, 100, 8, 0, "#FFFFFF2E"),
    rect("edgeBottom", 0, 20, 100, 8, 0, "#2F8FC41C"),
])
# The first race's swipe hint beside the hand: up and down.
write("ui_hint_arrows", [160, 420], [
    ell("glow", 80, 210, 70, 190, "#FFFFFF40", soft=16),
    poly("up", [(80, 410), (20, 330), (55, 330), (55, 240), (105, 240), (105, 330), (140, 330)], "#FFFFFFEE", "#4A9E55", 6),
    poly("down", [(80, 10), (20, 90), (55, 90), (55, 180), (105, 180), (105, 90), (140, 90)], "#FFFFFFEE", "#4A9E55", 6),
])
# The win window's confetti: white pieces the window tints.
write("confetti", [40, 24], [rect("piece", 2, 2, 36, 20, 8, "#FFFFFF", "#00000022", 2)])
write("confetti_star", [48, 48], [star(24, 24, 22, "#FFFFFF", "#00000022", 2)])
print("racing art written")
