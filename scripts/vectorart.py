"""Shapes of the vector art format (content/art/README.md), shared by the art scripts."""
import json
import math
import os


def ell(name, cx, cy, rx, ry, fill, outline=None, width=0, soft=0, opacity=None):
    s = {"name": name, "ellipse": {"center": [cx, cy], "radius": [rx, ry]}, "fill": fill}
    if outline:
        s["outline"] = {"color": outline, "width": width}
    if soft:
        s["soft"] = soft
    if opacity is not None:
        s["opacity"] = opacity
    return s


def rect(name, x, y, w, h, r, fill, outline=None, width=0, opacity=None):
    s = {"name": name, "roundedRect": {"rect": [x, y, w, h], "radius": r}, "fill": fill}
    if outline:
        s["outline"] = {"color": outline, "width": width}
    if opacity is not None:
        s["opacity"] = opacity
    return s


def poly(name, points, fill, outline=None, width=0, opacity=None):
    s = {"name": name, "polygon": [[round(x, 1), round(y, 1)] for x, y in points], "fill": fill}
    if outline:
        s["outline"] = {"color": outline, "width": width}
    if opacity is not None:
        s["opacity"] = opacity
    return s


def path(name, d, fill=None, outline=None, width=0):
    s = {"name": name, "path": d}
    if fill:
        s["fill"] = fill
    if outline:
        s["outline"] = {"color": outline, "width": width}
    return s


def grad(top, bottom, y0, y1):
    return {"linear": {"from": [0, y1], "to": [0, y0]}, "stops": [top, bottom]}


def write_to(folder, name, size, shapes, pivot=None):
    os.makedirs(folder, exist_ok=True)
    doc = {"size": size, "shapes": shapes}
    if pivot:
        doc["pivot"] = pivot
    with open(os.path.join(folder, name + ".json"), "w") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def writer(out):
    """A function that writes one picture into the folder `out`."""
    return lambda name, size, shapes, pivot=None: write_to(out, name, size, shapes, pivot)


def star(cx, cy, r, fill, rim, width):
    pts = []
    for i in range(10):
        a = math.radians(90 + 36 * i)
        rr = r if i % 2 == 0 else r * 0.5
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly("star", pts, fill, rim, width)


def button(size, fill, rim):
    c = size / 2
    return [ell("shadow", c, c - size * 0.04, c * 0.92, c * 0.92, "#00000033", soft=8),
            ell("button", c, c, c * 0.9, c * 0.9, fill, rim, size * 0.03),
            ell("shine", c * 0.8, c * 1.35, c * 0.45, c * 0.2, "#FFFFFF55", soft=6)]


