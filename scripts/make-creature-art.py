#!/usr/bin/env python3
"""Writes the creatures' vector art (content/art/creatures/<key>/<stage>.json and the shared
pieces) in the game's shape format. Every file is one creature at one stage drawn on a canvas
whose pivot is the skeleton origin (its feet); each group is one skeleton attachment, named as
the attachment. Run it after changing a look; the output is committed."""
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "content/art/creatures")
W, H = 420, 420           # canvas px; 100 px = 1 skeleton unit
PX, PY = 0.5, 0.08        # pivot: the skeleton origin (between the feet)
OX, OY = W * PX, H * PY


def p(x, y):
    return [round(OX + 100 * x, 1), round(OY + 100 * y, 1)]


def r(v):
    return round(100 * v, 1)


def shade(hex_color, f):
    c = hex_color.lstrip("#")
    rgb = [int(c[i:i + 2], 16) for i in (0, 2, 4)]
    if f < 0:
        rgb = [int(v * (1 + f)) for v in rgb]
    else:
        rgb = [int(v + (255 - v) * f) for v in rgb]
    return "#%02X%02X%02X" % tuple(max(0, min(255, v)) for v in rgb)


def ellipse(name, cx, cy, rx, ry, fill, outline=None, width=6, soft=None, opacity=None, rotate=None):
    s = {"name": name, "ellipse": {"center": p(cx, cy), "radius": [r(rx), r(ry)]}, "fill": fill}
    if outline:
        s["outline"] = {"color": outline, "width": width}
    if soft:
        s["soft"] = soft
    if opacity is not None:
        s["opacity"] = opacity
    if rotate:
        s["transform"] = {"rotate": rotate, "origin": p(cx, cy)}
    return s


def rrect(name, x, y, w, h, radius, fill, outline=None, width=6, rotate=None, origin=None, opacity=None):
    s = {"name": name, "roundedRect": {"rect": p(x, y) + [r(w), r(h)], "radius": r(radius)}, "fill": fill}
    if opacity is not None:
        s["opacity"] = opacity
    if outline:
        s["outline"] = {"color": outline, "width": width}
    if rotate:
        s["transform"] = {"rotate": rotate, "origin": p(*(origin or (x + w / 2, y + h)))}
    return s


def path(name, points_cmds, fill, outline=None, width=6, soft=None):
    s = {"name": name, "path": points_cmds, "fill": fill}
    if outline:
        s["outline"] = {"color": outline, "width": width}
    if soft:
        s["soft"] = soft
    return s


def P(x, y):
    a = p(x, y)
    return f"{a[0]} {a[1]}"


def group(name, shapes):
    # An empty piece keeps one clear dot, so the part exists and draws nothing.
    return {"name": name, "shapes": shapes or [{"name": "none", "ellipse": {"center": [1, 1], "radius": 1}, "fill": "#00000000"}]}


def crescent(name, x0, y0, x1, y1, sag, thick, fill):
    """A smiling (sag < 0: frowning) stroke as a filled crescent."""
    mx = (x0 + x1) / 2
    return path(name, f"M {P(x0, y0)} Q {P(mx, y0 - 2 * sag)} {P(x1, y1)} Q {P(mx, y0 - 2 * sag + thick)} {P(x0, y0)} Z", fill)


DARK = "#3B2A20"

# key: body colour, belly, accent, kind, feature
ROSTER = {
    "cat": ("#FF9F43", "#FFE2C4", "#D9782A", "animal", "stripes"),
    "bunny": ("#F4F4F8", "#FFFFFF", "#FFB3C6", "animal", "longEars"),
    "chick": ("#FFD43B", "#FFF3B8", "#FF9F43", "bird", "tuft"),
    "puppy": ("#B98A63", "#F2DEC9", "#6E4B33", "animal", "floppyEars"),
    "frog": ("#6BCB77", "#D8F5D2", "#3E9C4F", "animal", "eyeBumps"),
    "parrot": ("#4D96FF", "#CFE3FF", "#FF6B8A", "bird", "crest"),
    "fox": ("#F27A3D", "#FFF4EA", "#FFFFFF", "animal", "bushyTail"),
    "pony": ("#9B72CF", "#E9DDFB", "#FF6B8A", "animal", "mane"),
    "penguin": ("#3D5A80", "#F4F4F8", "#FFA63D", "bird", "bowtie"),
    "lion": ("#FFC23D", "#FFF0C2", "#C96F2A", "animal", "lionMane"),
    "panda": ("#F4F4F8", "#FFFFFF", "#3A3A46", "animal", "patches"),
}


def face(stage, hx, hy, head_r, eye_scale, mouth_y):
    """Eye and mouth groups around the head centre (hx, hy)."""
    ex = 0.24 * head_r / 0.72
    ey = hy + 0.05
    er = 0.13 * eye_scale
    eyes_open = [ellipse("white", hx - ex, ey, er, er * 1.15, DARK),
                 ellipse("white2", hx + ex, ey, er, er * 1.15, DARK),
                 ellipse("glint", hx - ex - er * 0.3, ey + er * 0.45, er * 0.35, er * 0.35, "#FFFFFF"),
                 ellipse("glint2", hx + ex - er * 0.3, ey + er * 0.45, er * 0.35, er * 0.35, "#FFFFFF"),
                 ellipse("glintSmall", hx - ex + er * 0.35, ey - er * 0.4, er * 0.15, er * 0.15, "#FFFFFF"),
                 ellipse("glintSmall2", hx + ex + er * 0.35, ey - er * 0.4, er * 0.15, er * 0.15, "#FFFFFF")]
    w = er * 1.1
    eyes_happy = [crescent("l", hx - ex - w, ey - 0.03, hx - ex + w, ey - 0.03, -0.09, 0.06, DARK),
                  crescent("r", hx + ex - w, ey - 0.03, hx + ex + w, ey - 0.03, -0.09, 0.06, DARK)]
    eyes_sad = [ellipse("l", hx - ex, ey - 0.02, er * 0.8, er * 0.95, DARK),
                ellipse("r", hx + ex, ey - 0.02, er * 0.8, er * 0.95, DARK),
                ellipse("gl", hx - ex - er * 0.25, ey + er * 0.35, er * 0.3, er * 0.3, "#FFFFFF"),
                ellipse("gr", hx + ex - er * 0.25, ey + er * 0.35, er * 0.3, er * 0.3, "#FFFFFF"),
                # Inner ends raised: a worried look, not a cross one.
                rrect("browL", hx - ex - w, ey + er + 0.04, 2 * w, 0.045, 0.02, DARK, rotate=14),
                rrect("browR", hx + ex - w, ey + er + 0.04, 2 * w, 0.045, 0.02, DARK, rotate=-14)]
    eyes_closed = [crescent("l", hx - ex - w, ey, hx - ex + w, ey, 0.07, 0.05, DARK),
                   crescent("r", hx + ex - w, ey, hx + ex + w, ey, 0.07, 0.05, DARK)]
    mw = 0.14 * head_r / 0.72
    mouths = {
        "mouthSmile": [crescent("m", hx - mw, mouth_y, hx + mw, mouth_y, 0.07, 0.045, DARK)],
        "mouthFlat": [rrect("m", hx - mw * 0.7, mouth_y - 0.02, mw * 1.4, 0.04, 0.02, DARK)],
        "mouthOpen": [ellipse("m", hx, mouth_y - 0.04, mw * 0.75, 0.09, DARK),
                      ellipse("tongue", hx, mouth_y - 0.09, mw * 0.45, 0.04, "#FF8FA3")],
        "mouthSad": [crescent("m", hx - mw * 0.8, mouth_y - 0.05, hx + mw * 0.8, mouth_y - 0.05, -0.06, 0.045, DARK)],
        "mouthEat": [ellipse("m", hx, mouth_y - 0.05, mw, 0.12, DARK),
                     ellipse("tongue", hx, mouth_y - 0.12, mw * 0.6, 0.05, "#FF8FA3")],
    }
    groups = [group("eyesOpen", eyes_open), group("eyesHappy", eyes_happy), group("eyesSad", eyes_sad),
              group("eyesClosed", eyes_closed)]
    groups += [group(k, v) for k, v in mouths.items()]
    return groups


def animal_art(key, stage):
    body, belly, accent, kind, feature = ROSTER[key]
    line = shade(body, -0.28) if body not in ("#F4F4F8",) else "#B9B9C8"
    baby = stage == "baby"
    g = {}
    # Joints of the four-legged skeleton (skeleton units).
    bx, by = 0, 0.9
    hx, hy = 0.2, 1.9
    head_r = 0.8 if baby else 0.72
    body_rx, body_ry = (0.72, 0.55) if baby else (0.85, 0.62)
    leg = "#3A3A46" if key == "panda" else shade(body, -0.08)
    legs = {"legBackLeft": (-0.55, 0.35), "legBackRight": (-0.35, 0.3), "legFrontLeft": (0.35, 0.3),
            "legFrontRight": (0.55, 0.35)}
    for name, (lx, ly) in legs.items():
        back = "Back" in name
        fill = shade(leg, -0.1) if back else leg
        lh = 0.38 if baby else 0.45
        g[name] = [rrect("leg", lx - 0.13, 0.0, 0.26, lh, 0.12, fill, line, 5),
                   ellipse("paw", lx, 0.06, 0.12, 0.06, shade(fill, 0.35))]
    # Tail by creature.
    tail_len = 0.55 if baby else 0.8
    if feature == "bushyTail":
        g["tail"] = [ellipse("tail", -0.95, 1.25, 0.3, tail_len * 0.75, body, line, 6, rotate=30),
                     ellipse("tip", -1.12, 1.62 if not baby else 1.5, 0.17, 0.2, accent, rotate=30)]
    elif feature == "longEars" or feature == "patches":
        g["tail"] = [ellipse("tail", -0.9, 1.0, 0.2, 0.2, belly if key == "bunny" else accent, line, 5)]
    elif feature == "mane":
        g["tail"] = [ellipse("tail", -1.0, 0.85, 0.18, tail_len * 0.7, accent, shade(accent, -0.3), 5, rotate=-20)]
    elif feature == "eyeBumps":
        g["tail"] = [ellipse("tail", -0.8, 0.8, 0.08, 0.08, body)]
    elif feature == "lionMane":
        k = 0.7 if baby else 1.0
        g["tail"] = [ellipse("tail", -0.85 - 0.24 * k, 1.0 + 0.19 * k, 0.3 * k, 0.06, body, line, 4, rotate=-38),
                     ellipse("tuft", -0.85 - 0.5 * k, 1.0 + 0.4 * k, 0.13, 0.13, accent, shade(accent, -0.3), 4)]
    else:
        # A tail curling up from the back, striped on the cat.
        k = 0.7 if baby else 1.0
        cx, cy = -0.85 - 0.2 * k, 1.0 + 0.35 * k
        g["tail"] = [ellipse("tail", cx, cy, 0.12, 0.42 * k, body, line, 5, rotate=28)]
        if feature == "stripes":
            for i in range(3 if not baby else 2):
                t = (i - 1) * 0.22 * k
                g["tail"].append(ellipse(f"s{i}", cx - 0.47 * t, cy + 0.88 * t, 0.11, 0.035, accent, rotate=28))
    g["body"] = [ellipse("body", bx, by, body_rx, body_ry, body, line, 6),
                 ellipse("light", bx - 0.25, by + 0.22, body_rx * 0.5, body_ry * 0.35, shade(body, 0.35), soft=14, opacity=0.7),
                 ellipse("shade", bx, by - body_ry * 0.6, body_rx * 0.8, body_ry * 0.3, shade(body, -0.15), soft=16, opacity=0.5)]
    if key == "panda":
        g["body"].insert(1, ellipse("band", bx, by + 0.25, body_rx * 0.95, 0.22, accent))
    g["belly"] = [ellipse("belly", bx + 0.15, by - 0.05, body_rx * 0.55, body_ry * 0.6, belly)]
    # Ears.
    ear_fill, inner = body, shade(accent if key in ("bunny",) else body, 0.35)
    if key == "panda":
        ear_fill, inner = accent, shade(accent, 0.2)
    def ear(name, ex, ey, sign):
        if feature == "longEars":
            h = 0.55 if baby else 0.85
            return [ellipse("ear", ex, ey + h * 0.5, 0.17, h * 0.6, ear_fill, line, 6, rotate=-10 * sign),
                    ellipse("inner", ex, ey + h * 0.5, 0.08, h * 0.45, "#FFB3C6", rotate=-10 * sign)]
        if feature == "floppyEars":
            h = 0.45 if baby else 0.6
            return [ellipse("ear", ex - 0.22 * sign, ey - 0.55, 0.2, h * 0.6, accent, shade(accent, -0.3), 6, rotate=-15 * sign)]
        if feature == "eyeBumps":
            return [ellipse("bump", ex + 0.1 * sign, ey + 0.12, 0.25, 0.22, body, line, 6),
                    ellipse("light", ex + 0.04 * sign, ey + 0.2, 0.1, 0.07, shade(body, 0.4), soft=6, opacity=0.7)]
        if feature in ("patches", "lionMane"):
            return [ellipse("ear", ex, ey - 0.05, 0.2, 0.2, ear_fill, line if key != "panda" else shade(accent, -0.2), 6),
                    ellipse("inner", ex, ey - 0.07, 0.1, 0.1, inner)]
        if feature == "mane":
            return [path("ear", f"M {P(ex - 0.15, ey - 0.15)} Q {P(ex, ey + 0.35)} {P(ex + 0.15, ey - 0.15)} Z", body, line, 6)]
        # Cat and fox: rounded triangles.
        tall = 0.3 if baby else 0.42
        return [path("ear", f"M {P(ex - 0.22, ey - 0.12)} Q {P(ex - 0.05, ey + tall + 0.1)} {P(ex + 0.02, ey + tall)} "
                            f"Q {P(ex + 0.12, ey + tall - 0.05)} {P(ex + 0.22, ey - 0.15)} Z", body, line, 6),
                path("inner", f"M {P(ex - 0.1, ey - 0.05)} Q {P(ex - 0.02, ey + tall - 0.05)} {P(ex + 0.02, ey + tall - 0.1)} "
                              f"Q {P(ex + 0.08, ey + tall - 0.12)} {P(ex + 0.1, ey - 0.08)} Z", shade(accent if key == "fox" else "#FFB3C6", 0.1))]
    g["earLeft"] = ear("earLeft", hx - 0.45, hy + 0.55, 1)
    g["earRight"] = ear("earRight", hx + 0.45, hy + 0.55, -1)
    head = [ellipse("head", hx, hy, head_r, head_r * 0.92, body, line, 6),
            ellipse("light", hx - 0.25, hy + 0.3, head_r * 0.45, head_r * 0.28, shade(body, 0.4), soft=14, opacity=0.7)]
    if feature == "lionMane":
        mane_r = head_r + (0.18 if baby else 0.32)
        head.insert(0, ellipse("mane", hx, hy, mane_r, mane_r * 0.95, accent, shade(accent, -0.3), 6))
    if key == "fox" or key == "cat":
        head.append(ellipse("muzzle", hx, hy - 0.33, head_r * 0.45, head_r * 0.3, belly))
    elif key not in ("frog",):
        head.append(ellipse("muzzle", hx, hy - 0.33, head_r * 0.38, head_r * 0.26, shade(belly, 0.2)))
    head.append(ellipse("nose", hx, hy - 0.2, 0.07, 0.05, "#5A3A2E" if key != "panda" else DARK))
    g["head"] = head
    # Signature feature on the head.
    feat = []
    if feature == "stripes":
        feat = [rrect(f"s{i}", hx - 0.2 + 0.2 * i - 0.04, hy + head_r * 0.62, 0.08, 0.2 if i != 1 else 0.26, 0.04, accent)
                for i in range(3)]
    elif feature == "patches":
        feat = [ellipse("patchL", hx - 0.24, hy + 0.03, 0.2, 0.24, accent, rotate=-25),
                ellipse("patchR", hx + 0.24, hy + 0.03, 0.2, 0.24, accent, rotate=25)]
    elif feature == "floppyEars":
        feat = [ellipse("spot", hx + 0.28, hy + 0.12, 0.22, 0.2, shade(accent, 0.15), opacity=0.85)]
    elif feature == "mane":
        n = 3 if baby else 5
        feat = [ellipse(f"m{i}", hx - 0.35 + 0.17 * i, hy + head_r * 0.8 - 0.03 * abs(i - n // 2), 0.14, 0.2, accent,
                        shade(accent, -0.3), 4, rotate=-20 + 10 * i) for i in range(n)]
    elif feature == "bushyTail":
        feat = [ellipse("blaze", hx, hy + 0.35, 0.08, 0.14, belly)]
    elif feature == "eyeBumps":
        feat = []
    g["feature"] = feat
    g["cheeks"] = [ellipse("cheekL", hx - 0.42, hy - 0.2, 0.12, 0.08, "#FF8FA3", soft=8, opacity=0.7),
                   ellipse("cheekR", hx + 0.42, hy - 0.2, 0.12, 0.08, "#FF8FA3", soft=8, opacity=0.7)]
    faces = face(stage, hx, hy, head_r, 1.35 if baby else 1.0, hy - 0.42)
    return g, faces


def bird_art(key, stage):
    body, belly, accent, kind, feature = ROSTER[key]
    line = shade(body, -0.28)
    baby = stage == "baby"
    g = {}
    bx, by = 0, 1.0
    hx, hy = 0, 2.1
    head_r = 0.78 if baby else 0.68
    body_rx, body_ry = (0.75, 0.62) if baby else (0.82, 0.75)
    feet = "#FFA63D"
    for name, fx in (("footLeft", -0.3), ("footRight", 0.3)):
        g[name] = [rrect("leg", fx - 0.05, 0.1, 0.1, 0.2, 0.05, feet), ellipse("toes", fx, 0.08, 0.2, 0.08, feet, shade(feet, -0.3), 4)]
    wing = shade(body, -0.12) if key != "penguin" else body
    for name, wx, sign in (("wingLeft", -0.75, 1), ("wingRight", 0.75, -1)):
        g[name] = [ellipse("wing", wx, by - 0.05, 0.22 if baby else 0.26, 0.42 if baby else 0.5, wing, line, 6, rotate=-18 * sign)]
    tail_fill = accent if key == "parrot" else shade(body, -0.1)
    if key == "parrot":
        n = 2 if baby else 3
        g["tail"] = [ellipse(f"f{i}", -0.9 - 0.05 * i, 0.55 - 0.1 * i, 0.12, 0.5 if not baby else 0.3, [accent, "#FFD43B", "#6BCB77"][i],
                             shade(accent, -0.3), 4, rotate=35 + 8 * i) for i in range(n)]
    else:
        g["tail"] = [ellipse("tail", -0.8, 0.8, 0.22, 0.14, tail_fill, line, 5, rotate=20)]
    g["body"] = [ellipse("body", bx, by, body_rx, body_ry, body, line, 6),
                 ellipse("light", bx - 0.25, by + 0.3, body_rx * 0.45, body_ry * 0.3, shade(body, 0.35), soft=14, opacity=0.6)]
    g["belly"] = [ellipse("belly", bx, by - 0.1, body_rx * 0.62, body_ry * 0.7, belly)]
    if feature == "bowtie":
        g["belly"].append(path("bow", f"M {P(-0.18, 1.62)} L {P(0, 1.52)} L {P(0.18, 1.62)} L {P(0.18, 1.42)} L {P(0, 1.52)} L {P(-0.18, 1.42)} Z",
                               "#FF6B8A", "#C94A66", 4))
    head_fill = body
    g["head"] = [ellipse("head", hx, hy, head_r, head_r * 0.95, head_fill, line, 6),
                 ellipse("light", hx - 0.22, hy + 0.3, head_r * 0.42, head_r * 0.26, shade(body, 0.4), soft=14, opacity=0.7)]
    if key == "penguin":
        g["head"].append(ellipse("face", hx, hy - 0.1, head_r * 0.72, head_r * 0.62, belly))
    feat = []
    if feature == "tuft":
        n = 2 if baby else 3
        feat = [ellipse(f"t{i}", hx - 0.08 + 0.08 * i, hy + head_r * 0.95, 0.06, 0.16 if not baby else 0.11, body, line, 4,
                        rotate=20 - 20 * i) for i in range(n)]
    elif feature == "crest":
        n = 2 if baby else 4
        feat = [ellipse(f"c{i}", hx - 0.12 + 0.1 * i, hy + head_r * 0.9 + 0.05 * i, 0.08, 0.25 if not baby else 0.15, accent,
                        shade(accent, -0.3), 4, rotate=25 - 12 * i) for i in range(n)]
    g["earLeft"] = []
    g["earRight"] = []
    g["feature"] = feat
    g["cheeks"] = [ellipse("cheekL", hx - 0.4, hy - 0.18, 0.11, 0.07, "#FF8FA3", soft=8, opacity=0.7),
                   ellipse("cheekR", hx + 0.4, hy - 0.18, 0.11, 0.07, "#FF8FA3", soft=8, opacity=0.7)]
    beak = "#FFA63D"
    faces = face(stage, hx, hy, head_r, 1.35 if baby else 1.0, hy - 0.42)
    # The beak sits over the mouth; each mouth keeps its own shape just below it.
    beak_shape = path("beak", f"M {P(hx - 0.16, hy - 0.2)} Q {P(hx, hy - 0.05)} {P(hx + 0.16, hy - 0.2)} Q {P(hx, hy - 0.42)} {P(hx - 0.16, hy - 0.2)} Z",
                      beak, shade(beak, -0.3), 4)
    for f in faces:
        if f["name"].startswith("mouth"):
            f["shapes"] = [s for s in f["shapes"]] + [beak_shape]
    return g, faces


def egg_art(key):
    body, belly, accent, kind, feature = ROSTER[key]
    line = shade(body, -0.28) if body != "#F4F4F8" else "#B9B9C8"
    shell = shade(body, 0.45)
    spots = accent if accent != "#FFFFFF" else shade(body, -0.1)
    egg = [ellipse("egg", 0, 0.8, 0.6, 0.78, shell, line, 6),
           ellipse("light", -0.2, 1.15, 0.2, 0.28, "#FFFFFF", soft=14, opacity=0.6)]
    speck = [ellipse(f"s{i}", x, y, rr, rr * 0.85, spots, opacity=0.9)
             for i, (x, y, rr) in enumerate([(-0.25, 0.55, 0.1), (0.2, 0.9, 0.13), (0.05, 1.3, 0.08), (-0.3, 1.0, 0.07),
                                             (0.32, 0.45, 0.08), (-0.05, 0.3, 0.06)])]
    band = [rrect("band", -0.58, 0.62, 1.16, 0.12, 0.06, shade(body, 0.1), opacity=0.9)]
    return [group("egg", egg + band), group("speckles", speck)]


def write(rel, shapes):
    path_ = os.path.join(OUT, rel + ".json")
    os.makedirs(os.path.dirname(path_), exist_ok=True)
    with open(path_, "w") as f:
        json.dump({"size": [W, H], "pivot": [PX, PY], "shapes": shapes}, f, separators=(",", ":"))
        f.write("\n")


ORDER = ["tail", "legBackLeft", "legBackRight", "footLeft", "footRight", "wingLeft", "body", "belly", "legFrontLeft",
         "legFrontRight", "wingRight", "earLeft", "head", "earRight", "feature", "cheeks"]


def main():
    for key, (_, _, _, kind, _) in ROSTER.items():
        for stage in ("adult", "baby"):
            g, faces = (bird_art if kind == "bird" else animal_art)(key, stage)
            shapes = [group(n, g[n]) for n in ORDER if n in g] + faces
            write(f"{key}/{stage}", shapes)
        write(f"{key}/egg", egg_art(key))
    # Shared pieces: cracks, the basket, food and props.
    cracks = []
    zig = [(-0.45, 0.85), (-0.3, 0.95), (-0.18, 0.8), (-0.05, 0.97), (0.08, 0.82), (0.2, 0.96), (0.32, 0.8), (0.45, 0.9)]
    for level in range(0, 5):
        pts = zig[: 2 * level]
        if level == 0 or len(pts) < 2:
            cracks.append(group("crack" + (str(level) if level else ""), []))
            continue
        top = " L ".join(P(x, y + 0.03) for x, y in pts)
        bottom = " L ".join(P(x, y - 0.03) for x, y in reversed(pts))
        cracks.append(group(f"crack{level}", [path("line", f"M {top} L {bottom} Z", "#6E4B33")]))
    write("shared/cracks", cracks)
    basket = [group("basket", [
        rrect("back", -0.95, 0.05, 1.9, 0.55, 0.25, "#C98B5A", "#A86E45", 6),
        rrect("weave1", -0.85, 0.2, 1.7, 0.06, 0.03, "#A86E45"),
        rrect("weave2", -0.85, 0.38, 1.7, 0.06, 0.03, "#A86E45"),
        rrect("rim", -1.0, 0.52, 2.0, 0.14, 0.07, "#E0A878", "#A86E45", 5)])]
    write("shared/basket", basket)
    foods = {"MilkBottle": [rrect("bottle", 0.35, 1.2, 0.22, 0.4, 0.08, "#FFFFFF", "#B9B9C8", 4),
                            rrect("teat", 0.41, 1.58, 0.1, 0.1, 0.05, "#FFB3C6")],
             "Apple": [ellipse("apple", 0.5, 1.42, 0.17, 0.15, "#FF6B8A", "#C94A66", 4), ellipse("leaf", 0.55, 1.6, 0.06, 0.03, "#6BCB77")],
             "Carrot": [path("carrot", f"M {P(0.35, 1.5)} L {P(0.7, 1.42)} L {P(0.35, 1.36)} Z", "#FF9F43", "#D9782A", 4)],
             "Cookie": [ellipse("cookie", 0.5, 1.45, 0.16, 0.16, "#D9A066", "#A86E45", 4), ellipse("chip", 0.46, 1.5, 0.03, 0.03, "#6E4B33")],
             "Fish": [ellipse("fish", 0.5, 1.45, 0.18, 0.09, "#4D96FF", "#2E6FCC", 4)],
             "Seeds": [ellipse("seed", 0.45, 1.45, 0.05, 0.03, "#C98B5A"), ellipse("seed2", 0.55, 1.47, 0.05, 0.03, "#C98B5A")]}
    write("shared/food", [group("food", [])] + [group(n, s) for n, s in foods.items()])
    props = {"marker": [rrect("marker", 0.45, 0.1, 0.08, 0.35, 0.04, "#4D96FF", "#2E6FCC", 3)],
             "wateringCan": [rrect("can", 0.3, 0.05, 0.35, 0.28, 0.08, "#6BCB77", "#3E9C4F", 4)],
             "brush": [rrect("brush", 0.45, 0.05, 0.07, 0.4, 0.03, "#C98B5A", "#A86E45", 3)],
             "flower": [ellipse("flower", 0.5, 0.35, 0.12, 0.12, "#FFD43B", "#FF9F43", 3)]}
    write("shared/props", [group("prop", [])] + [group(n, s) for n, s in props.items()])


if __name__ == "__main__":
    main()
