#!/usr/bin/env python3
"""Writes the creature skeletons (content/skeletons/fourlegged.json, bird.json, egg.json) from
the roster in content/catalogues/animals.json. Run it after adding a creature or an animation;
the output is committed (the game only reads it)."""
import json
import math
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ROSTER = json.load(open(os.path.join(ROOT, "content/catalogues/animals.json")))["entries"]


def r(v):
    return round(v, 3)


_ART = {}


def _points(shape, m):
    """Canvas points that bound a shape (outline included), through the affine m = (a, b, c, d, tx, ty)."""
    def ap(x, y):
        return (m[0] * x + m[1] * y + m[4], m[2] * x + m[3] * y + m[5])
    t = shape.get("transform")
    if t:
        ox, oy = t.get("origin", (0, 0))
        rad = math.radians(t.get("rotate", 0))
        cs, sn = math.cos(rad), math.sin(rad)
        tx, ty = t.get("translate", (0, 0))
        local = (cs, -sn, sn, cs, ox - (cs * ox - sn * oy) + tx, oy - (sn * ox + cs * oy) + ty)
        m = (m[0] * local[0] + m[1] * local[2], m[0] * local[1] + m[1] * local[3],
             m[2] * local[0] + m[3] * local[2], m[2] * local[1] + m[3] * local[3],
             m[0] * local[4] + m[1] * local[5] + m[4], m[2] * local[4] + m[3] * local[5] + m[5])
    pad = shape.get("outline", {}).get("width", 0) / 2 if isinstance(shape.get("outline"), dict) else 0
    pts = []
    if "ellipse" in shape:
        e = shape["ellipse"]
        cx, cy = e["center"]
        rx, ry = (e["radius"], e["radius"]) if not isinstance(e["radius"], list) else e["radius"]
        rx, ry = rx + pad, ry + pad
        pts = [ap(cx + rx * math.cos(a * math.pi / 16), cy + ry * math.sin(a * math.pi / 16)) for a in range(32)]
    elif "roundedRect" in shape:
        x, y, w, h = shape["roundedRect"]["rect"]
        pts = [ap(x - pad, y - pad), ap(x + w + pad, y - pad), ap(x - pad, y + h + pad), ap(x + w + pad, y + h + pad)]
    elif "polygon" in shape:
        pts = [ap(x, y) for x, y in shape["polygon"]]
    elif isinstance(shape.get("path"), str):
        # Creature paths are absolute (M, L, Q, Z): control points bound the curve.
        nums = [float(v) for v in re.findall(r"-?\d+(?:\.\d+)?", shape["path"])]
        pts = [ap(nums[i], nums[i + 1]) for i in range(0, len(nums) - 1, 2)]
        if pad:
            pts += [(x + dx, y + dy) for x, y in pts for dx, dy in ((-pad, -pad), (pad, pad))]
    for child in shape.get("shapes", []):
        pts += _points(child, m)
    return pts


def area(art):
    """What the art path ("creatures/cat/adult#body") covers, in skeleton units about its pivot:
    [x, y, width, height], or None when the file or the part is missing."""
    path, _, part = art.partition("#")
    if path not in _ART:
        try:
            _ART[path] = json.load(open(os.path.join(ROOT, "content/art", path + ".json")))
        except OSError:
            _ART[path] = None
    doc = _ART[path]
    if not doc:
        return None
    def find(shapes):
        for s in shapes:
            if s.get("name") == part:
                return s
            found = find(s.get("shapes", []))
            if found:
                return found
        return None
    shape = find(doc["shapes"]) if part else {"shapes": doc["shapes"]}
    if not shape:
        return None
    pts = _points(shape, (1, 0, 0, 1, 0, 0))
    if not pts:
        return None
    px, py = doc.get("pivot", (0.5, 0.5))
    w, h = doc["size"]
    x0, x1 = min(p[0] for p in pts), max(p[0] for p in pts)
    y0, y1 = min(p[1] for p in pts), max(p[1] for p in pts)
    return [r((x0 - px * w) / 100), r((y0 - py * h) / 100), r((x1 - x0) / 100), r((y1 - y0) / 100)]


def wave(bone, kind, dur, amp, cycles=1, phase=0.0, steps=8, base=0.0, axis="y"):
    keys = []
    for i in range(steps + 1):
        t = dur * i / steps
        v = base + amp * math.sin(2 * math.pi * cycles * i / steps + phase)
        if kind == "rotate":
            keys.append({"time": r(t), "angle": r(v)})
        elif kind == "translate":
            keys.append({"time": r(t), "x": r(v) if axis == "x" else 0, "y": r(v) if axis == "y" else 0})
        else:
            keys.append({"time": r(t), "x": r(1 + v) if axis in ("x", "xy") else 1,
                         "y": r(1 + (v if axis in ("y", "xy") else -v)) if True else 1})
    return {"bone": bone, kind: keys}


def squash(bone, dur, amp, cycles=1):
    keys = []
    for i in range(9):
        v = amp * math.sin(2 * math.pi * cycles * i / 8)
        keys.append({"time": r(dur * i / 8), "x": r(1 - v * 0.5), "y": r(1 + v)})
    return {"bone": bone, "scale": keys}


def hold(slot, name, dur=0):
    return {"slot": slot, "attachment": [{"time": 0, "name": name}]}


def blink(dur, at):
    keys = [{"time": 0, "name": "eyesOpen"}]
    for t in at:
        if t + 0.15 <= dur:
            keys += [{"time": r(t), "name": "eyesClosed"}, {"time": r(t + 0.15), "name": "eyesOpen"}]
    return {"slot": "eyes", "attachment": keys}


def anim(name, dur, bones=(), slots=(), events=()):
    a = {"name": name, "duration": dur}
    if events:
        a["events"] = [{"time": r(t), "name": n} for t, n in sorted(events)]
    if slots:
        a["slots"] = list(slots)
    if bones:
        merged = {}
        for b in bones:
            merged.setdefault(b["bone"], {"bone": b["bone"]}).update({k: v for k, v in b.items() if k != "bone"})
        a["bones"] = list(merged.values())
    return a


def body_animations(bird):
    step = "birdstep" if bird else "step"
    limbs = ("wingLeft", "wingRight") if bird else ("legFrontLeft", "legFrontRight")
    back = ("footLeft", "footRight") if bird else ("legBackLeft", "legBackRight")
    A = []
    side = {"Right": 1, "Left": -1}
    # Idles: breathing, a look around and an ear or crest wiggle; blinks ride on the body loops.
    # A resting creature smiles: the mouth of a hungry or sleepy loop before must not stay on.
    for i, d in enumerate((2.0, 2.4, 2.8), 1):
        A.append(anim(f"idle/bodyFrontIdle0{i}", d,
                      [squash("body", d, 0.03), wave("head", "rotate", d, 4 * i, 1),
                       wave("feature", "rotate", d, 8, 2)],
                      [blink(d, [d * 0.6]), hold("mouth", "mouthSmile")]))
    for s, k in side.items():
        for i in range(1, 5):
            d = 1.6 + 0.2 * i
            A.append(anim(f"idle/body{s}Idle0{i}", d,
                          [squash("body", d, 0.025), wave("head", "rotate", d, 3 * k, 1, base=5 * k),
                           wave("tail", "rotate", d, 12, 2)], [blink(d, [d * 0.5])]))
    A.append(anim("idle/bodyFrontLoveQA", 2.0, [squash("body", 2.0, 0.06, 2), wave("head", "rotate", 2.0, 8, 2)],
                  [hold("eyes", "eyesHappy"), hold("mouth", "mouthSmile")]))
    # Walks and runs: limbs swing opposite, one step event per footfall.
    for s, k in side.items():
        for kind, d, amp in (("Walk", 0.8, 22), ("Run", 0.5, 34)):
            bones = [wave(limbs[0], "rotate", d, amp), wave(limbs[1], "rotate", d, amp, phase=math.pi),
                     wave(back[0], "rotate", d, amp, phase=math.pi), wave(back[1], "rotate", d, amp),
                     wave("body", "translate", d, 0.06 if kind == "Walk" else 0.1, 2),
                     wave("head", "rotate", d, 3, 2, base=6 * k), wave("tail", "rotate", d, 15, 2)]
            A.append(anim(f"movement/body{s}{kind}01", d, bones, events=[(d * 0.25, step), (d * 0.75, step)]))
        A.append(anim(f"movement/body{s}Stop01", 0.5,
                      [{"bone": "body", "rotate": [{"time": 0, "angle": 0}, {"time": 0.15, "angle": -8 * k},
                                                   {"time": 0.5, "angle": 0}]}], events=[(0.05, "slide")]))
        A.append(anim(f"movement/body{s}Start01", 0.4,
                      [{"bone": "body", "rotate": [{"time": 0, "angle": 0}, {"time": 0.15, "angle": 6 * k},
                                                   {"time": 0.4, "angle": 0}]}], events=[(0.2, step)]))
        A.append(anim(f"movement/body{s}Turn01", 0.45,
                      [{"bone": "root", "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.22, "x": 0.1, "y": 1},
                                                  {"time": 0.45, "x": 1, "y": 1}]}]))
    # Body turns toward the four diagonals (0 at 45°, 1 at 135°, 2 at -135°, 3 at -45°).
    for i, (hx, hy) in enumerate(((1, 1), (-1, 1), (-1, -1), (1, -1)), 1):
        A.append(anim(f"look/bodyTurn0{i}", 1.0,
                      [{"bone": "head", "rotate": [{"time": 0, "angle": 12 * hy}],
                        "translate": [{"time": 0, "x": 0.15 * hx, "y": 0.05 * hy}]}]))
    # Faces, on the face track: eyes and mouth only.
    faces = {"Neutral": ("eyesOpen", "mouthFlat"), "Positive": ("eyesHappy", "mouthSmile"),
             "Negative": ("eyesSad", "mouthSad"), "Empty": ("eyesOpen", "mouthSmile")}
    for mood, (eyes, mouth) in faces.items():
        A.append(anim(f"emotions/face{mood}01", 3.0, [], [hold("eyes", eyes), hold("mouth", mouth)]))
        talk = [{"slot": "mouth", "attachment": [{"time": r(t * 0.2), "name": "mouthOpen" if t % 2 == 0 else mouth}
                                                 for t in range(5)]}, hold("eyes", eyes)]
        if mood == "Positive":
            A.append(anim("emotions/facePositiveTalk01", 1.0, [], talk))
            A.append(anim("emotions/facePositiveTalk02", 1.2, [wave("head", "rotate", 1.2, 5, 2)], talk))
        elif mood != "Empty":
            A.append(anim(f"emotions/face{mood}Talk01", 1.0, [], talk))
    # Jumps: crouch, fly, land (strict or sliding); ground hits where the landing sound goes.
    for s, k in side.items():
        A.append(anim(f"jump/body{s}JumpStart01", 0.25, [squash("body", 0.25, -0.12, 0.5)]))
        A.append(anim(f"jump/body{s}JumpFly01", 0.4, [wave(limbs[0], "rotate", 0.4, 30), wave(limbs[1], "rotate", 0.4, 30),
                                                       {"bone": "body", "scale": [{"time": 0, "x": 0.92, "y": 1.1}]}]))
        A.append(anim(f"jump/body{s}JumpEndStrict01", 0.35, [squash("body", 0.35, -0.15, 0.5)], events=[(0.0, "groundHit")]))
        A.append(anim(f"jump/body{s}JumpEnd01", 0.6,
                      [squash("body", 0.6, -0.1, 0.5),
                       {"bone": "body", "rotate": [{"time": 0, "angle": 0}, {"time": 0.2, "angle": -10 * k},
                                                   {"time": 0.6, "angle": 0}]}],
                      events=[(0.0, "groundHit"), (0.1, "slideStart")]))
        A.append(anim(f"jump/body{s}PickUp01", 1.0, [wave(limbs[0], "rotate", 1.0, 25, 2), wave(back[0], "rotate", 1.0, 25, 2, phase=1),
                                                      wave("tail", "rotate", 1.0, 20, 2)],
                      [hold("mouth", "mouthOpen")]))
    A.append(anim("jump/bodyFrontBounce01", 0.5, [squash("body", 0.5, 0.1)], events=[(0.45, "groundHit")]))
    # Sleep: eyes shut, slow breathing.
    closed = [hold("eyes", "eyesClosed"), hold("mouth", "mouthFlat")]
    for s, k in list(side.items()) + [("Front", 0)]:
        A.append(anim(f"sleep/body{s}SleepStart01", 1.0,
                      [{"bone": "body", "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1.0, "x": 1.1, "y": 0.8}]},
                       {"bone": "head", "rotate": [{"time": 0, "angle": 0}, {"time": 1.0, "angle": -15 * (k or 1)}]}],
                      [{"slot": "eyes", "attachment": [{"time": 0, "name": "eyesOpen"}, {"time": 0.6, "name": "eyesClosed"}]}]))
        loops = [1] if s != "Front" else [1, 2]
        for i in loops:
            A.append(anim(f"sleep/body{s}Sleep0{i}", 3.0,
                          [{"bone": "body", "scale": [{"time": 0, "x": 1.1, "y": 0.8}, {"time": 1.5, "x": 1.12, "y": 0.84},
                                                      {"time": 3.0, "x": 1.1, "y": 0.8}]},
                           {"bone": "head", "rotate": [{"time": 0, "angle": -15 * (k or 1)}]}], closed))
        A.append(anim(f"sleep/body{s}SleepEnd01", 1.0,
                      [{"bone": "body", "scale": [{"time": 0, "x": 1.1, "y": 0.8}, {"time": 0.7, "x": 0.95, "y": 1.08},
                                                  {"time": 1.0, "x": 1, "y": 1}]}],
                      [{"slot": "eyes", "attachment": [{"time": 0, "name": "eyesClosed"}, {"time": 0.5, "name": "eyesOpen"}]}]))
        if s != "Front":
            A.append(anim(f"sleep/body{s}SleepAction01", 1.2,
                          [{"bone": "body", "scale": [{"time": 0, "x": 1.1, "y": 0.8}]}, wave("tail", "rotate", 1.2, 20, 1),
                           wave("feature", "rotate", 1.2, 10, 1)], closed))
            A.append(anim(f"sleep/body{s}SleepTurn01", 1.0,
                          [{"bone": "root", "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.5, "x": 0.1, "y": 1},
                                                      {"time": 1.0, "x": -1, "y": 1}]},
                           {"bone": "body", "scale": [{"time": 0, "x": 1.1, "y": 0.8}]}], closed))
    # Eating: open and close the mouth over the food slot.
    chew = [{"slot": "mouth", "attachment": [{"time": r(t * 0.25), "name": "mouthEat" if t % 2 == 0 else "mouthSmile"}
                                             for t in range(4)]}, hold("eyes", "eyesHappy")]
    A.append(anim("food/bodyFrontEatStart01", 0.5, [{"bone": "head", "rotate": [{"time": 0, "angle": 0}, {"time": 0.5, "angle": -10}]}],
                  [hold("mouth", "mouthOpen")]))
    A.append(anim("food/bodyFrontEat01", 1.0, [wave("head", "rotate", 1.0, 6, 2, base=-10)], chew))
    A.append(anim("food/bodyFrontEatEnd01", 0.8, [{"bone": "head", "rotate": [{"time": 0, "angle": -10}, {"time": 0.8, "angle": 0}]}],
                  [hold("eyes", "eyesHappy"), hold("mouth", "mouthSmile")]))
    for i in (1, 2):
        A.append(anim(f"needs/bodyFrontHungry0{i}", 1.6, [wave("head", "rotate", 1.6, 6 * i, 2), squash("body", 1.6, 0.04)],
                      [hold("mouth", "mouthOpen"), hold("eyes", "eyesSad")]))
    A.append(anim("reactions/bodyFrontHatching01", 1.2, [{"bone": "root", "scale": [
        {"time": 0, "x": 0.3, "y": 0.3}, {"time": 0.5, "x": 1.1, "y": 1.15}, {"time": 0.8, "x": 0.95, "y": 0.95},
        {"time": 1.2, "x": 1, "y": 1}]}], [hold("eyes", "eyesHappy"), hold("mouth", "mouthSmile")]))
    # Item and story moves: a short readable gesture each.
    gestures = ["interactions/bodyFrontAdultPlay01", "interactions/bodyLeftAdultPlay01", "interactions/bodyBackLeftPickUp01",
                "interactions/bodyLeftChairSwing01", "interactions/bodyLeftItemTakeout02", "interactions/bodyLeftMassageChair",
                "interactions/bodyLeftPoke01", "interactions/bodyRightPoke01", "interactions/bodyRightItemExchange01",
                "interactions/bodyRightPiano02"] + [f"interactions/bodyFrontBabyPlay0{v}" for v in range(1, 5)] + \
               ["storytime/bodyBackSwing01", "storytime/bodyLeftPaint01", "storytime/bodyLeftPaint02",
                "storytime/bodyLeftShowUp01", "storytime/bodyLeftSneeze01", "storytime/bodyLeftSniffing01",
                "storytime/bodyLeftWatering01", "storytime/bodyRightWatering01",
                "interactions/bodyRightKitchenSink01", "interactions/bodyRightKitchenSink02"]
    for i, name in enumerate(gestures):
        d = 1.2 + 0.1 * (i % 5)
        A.append(anim(name, d, [wave(limbs[0], "rotate", d, 30, 2), wave("head", "rotate", d, 6, 1),
                                squash("body", d, 0.04, 2)], [hold("eyes", "eyesHappy")]))
    return A


def creature_skeleton(bird, keys):
    if bird:
        bones = [("root", None, 0, 0), ("body", "root", 0, 1.0), ("footLeft", "body", -0.3, -0.8),
                 ("footRight", "body", 0.3, -0.8), ("wingLeft", "body", -0.75, 0.1), ("wingRight", "body", 0.75, 0.1),
                 ("tail", "body", -0.8, -0.2), ("head", "body", 0, 1.1), ("feature", "head", 0, 0.75),
                 ("eyeControl", "head", 0.1, 0.15), ("mouth", "head", 0.15, -0.2), ("hand", "wingRight", 0.3, 0),
                 ("food", "head", 0.35, -0.35), ("hat", "head", 0, 0.9)]
        order = ["tail", "footLeft", "footRight", "wingLeft", "body", "belly", "wingRight", "head", "feature",
                 "cheeks", "eyes", "mouth", "food", "prop", "basket", "waterDrop"]
        slot_bone = {"belly": "body", "cheeks": "head", "eyes": "eyeControl", "prop": "hand", "basket": "root",
                     "waterDrop": "head"}
    else:
        bones = [("root", None, 0, 0), ("body", "root", 0, 0.9), ("legBackLeft", "body", -0.55, -0.55),
                 ("legBackRight", "body", -0.35, -0.6), ("legFrontLeft", "body", 0.35, -0.6),
                 ("legFrontRight", "body", 0.55, -0.55), ("tail", "body", -0.85, 0.1), ("head", "body", 0.2, 1.0),
                 ("earLeft", "head", -0.45, 0.6), ("earRight", "head", 0.45, 0.6), ("feature", "head", 0, 0.7),
                 ("eyeControl", "head", 0.1, 0.1), ("mouth", "head", 0.15, -0.3), ("hand", "legFrontRight", 0, -0.3),
                 ("food", "head", 0.3, -0.45), ("hat", "head", 0, 0.85)]
        order = ["tail", "legBackLeft", "legBackRight", "body", "belly", "legFrontLeft", "legFrontRight", "earLeft",
                 "head", "earRight", "feature", "cheeks", "eyes", "mouth", "food", "prop", "basket", "waterDrop"]
        slot_bone = {"belly": "body", "cheeks": "head", "eyes": "eyeControl", "prop": "hand", "basket": "root",
                     "waterDrop": "head"}
    face = {"eyes": ["eyesOpen", "eyesHappy", "eyesSad", "eyesClosed"],
            "mouth": ["mouthSmile", "mouthFlat", "mouthOpen", "mouthSad", "mouthEat"]}
    shared = {"prop", "basket", "food", "waterDrop"}
    slots = []
    for name in order:
        # The sink's drops show only while they are worn.
        setup = face[name][0] if name in face else (None if name == "waterDrop" else name)
        slot = {"name": name, "bone": slot_bone.get(name, name)}
        if setup:
            slot["attachment"] = setup
        slots.append(slot)
    folder = "birds" if bird else "animals"
    world = {}
    for n, par, x, y in bones:
        px, py = world.get(par, (0, 0)) if par else (0, 0)
        world[n] = (px + x, py + y)
    bone_of = {s["name"]: s["bone"] for s in slots}

    def placed(slot, name, art):
        # Each piece is drawn on its creature's whole canvas, whose pivot is the skeleton origin.
        bx, by = world[bone_of[slot]]
        placed_art = {"slot": slot, "name": name, "path": art, "x": r(-bx), "y": r(-by)}
        covered = area(art)
        if covered:
            placed_art["area"] = covered
        return placed_art
    skins = []
    for key in keys:
        for stage, suffix in (("adult", ""), ("baby", " baby")):
            atts = []
            for slot in order:
                if slot in shared:
                    continue
                for att in face.get(slot, [slot]):
                    atts.append(placed(slot, att, f"creatures/{key}/{stage}#{att}"))
            skins.append({"name": f"{folder}/{key}{suffix}", "attachments": atts})
    skins.append({"name": "egg basket", "attachments": [{"slot": "basket", "name": "basket", "path": "creatures/shared/egg_basket"}]})
    # Food and props are worn by attachment override (first slot of the skin: food, then prop).
    # The first entry of an override skin names what the slot shows; an override puts the chosen
    # attachment under it.
    skins.append({"name": "food", "attachments": [placed("food", n, f"creatures/shared/food#{n}")
                                                  for n in ("food", "MilkBottle", "Apple", "Carrot", "Cookie", "Fish", "Seeds")]})
    skins.append({"name": "props", "attachments": [placed("prop", n, f"creatures/shared/props#{n}")
                                                   for n in ("prop", "marker", "wateringCan", "brush", "flower")]})
    # The sink's water drops: one piece over the head for all three drop slots the sink names.
    skins.append({"name": "kitchen sink", "attachments": [placed("waterDrop", "waterDrop",
                                                                 f"items/sink_drops#{'bird' if bird else 'fourlegged'}")]})
    return {"name": "bird" if bird else "fourlegged",
            "bones": [dict({"name": n}, **({"parent": p, "x": x, "y": y} if p else {})) for n, p, x, y in bones],
            "slots": slots, "skins": skins,
            "events": [{"name": e} for e in ("step", "birdstep", "slide", "slideStart", "groundHit")],
            "animations": body_animations(bird)}


def egg_skeleton(keys):
    skins = [{"name": f"eggs/{k} egg", "attachments": [
        {"slot": "egg", "name": "egg", "path": f"creatures/{k}/egg#egg", "x": 0, "y": -0.8},
        {"slot": "speckles", "name": "speckles", "path": f"creatures/{k}/egg#speckles", "x": 0, "y": -0.8}]} for k in keys]
    skins.append({"name": "eggs/egg cracks", "attachments": [
        {"slot": "crack", "name": f"crack{i}" if i else "crack", "path": f"creatures/shared/cracks#crack{i if i else ''}",
         "x": 0, "y": -0.8} for i in range(0, 5)]})
    skins.append({"name": "egg basket", "attachments": [{"slot": "basket", "name": "basket", "path": "creatures/shared/basket#basket"}]})

    def wobble(d, amp, cycles):
        return {"bone": "egg", "rotate": [{"time": r(d * i / 8), "angle": r(amp * math.sin(2 * math.pi * cycles * i / 8))}
                                          for i in range(9)]}
    A = [anim("egg/eggIdle01", 3.0, [squash("egg", 3.0, 0.015)]),
         anim("egg/eggIdle02", 0.6, [wobble(0.6, 14, 2)]),
         anim("egg/eggIdle03", 1.5, [wobble(1.5, 6, 1), squash("egg", 1.5, 0.03, 2)]),
         anim("egg/eggHatchFadeOut", 0.4, [{"bone": "root", "scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.4, "x": 0, "y": 0}]}]),
         anim("egg/eggHatchFadeIn", 0.4, [{"bone": "root", "scale": [{"time": 0, "x": 0, "y": 0}, {"time": 0.4, "x": 1, "y": 1}]}]),
         anim("idle/bodyFrontIdle01", 3.0, [squash("egg", 3.0, 0.015)])]
    return {"name": "egg",
            "bones": [{"name": "root"}, {"name": "egg", "parent": "root", "y": 0.8}, {"name": "crack", "parent": "egg"}],
            "slots": [{"name": "egg", "bone": "egg", "attachment": "egg"},
                      {"name": "speckles", "bone": "egg", "attachment": "speckles"},
                      {"name": "crack", "bone": "crack", "attachment": "crack"},
                      {"name": "basket", "bone": "root", "attachment": "basket"}],
            "skins": skins, "events": [{"name": "groundHit"}], "animations": A}


def main():
    animals = [e["Key"] for e in ROSTER if e["Value"].get("type", "Animal") == "Animal"]
    birds = [e["Key"] for e in ROSTER if e["Value"].get("type") == "Bird"]
    out = {"fourlegged": creature_skeleton(False, animals), "bird": creature_skeleton(True, birds),
           "egg": egg_skeleton([e["Key"] for e in ROSTER])}
    for name, doc in out.items():
        with open(os.path.join(ROOT, f"content/skeletons/{name}.json"), "w") as f:
            json.dump(doc, f, indent=1)
            f.write("\n")


if __name__ == "__main__":
    main()
