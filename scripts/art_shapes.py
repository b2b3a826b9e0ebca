"""Shapes of the vector art format (content/art/README.md), shared by the art scripts."""
import json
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


def writer(out):
    """A function that writes one picture into the folder `out`."""
    def write(name, size, shapes, pivot=None):
        os.makedirs(out, exist_ok=True)
        doc = {"size": size, "shapes": shapes}
        if pivot:
            doc["pivot"] = pivot
        with open(os.path.join(out, name + ".json"), "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")
    return write
