#!/usr/bin/env python3
"""Writes a first template for an object kind from its art, for a person to tune afterwards.

    tools/content/new-object-template.py Toothbrush 1
    tools/content/new-object-template.py BrushCup 4 --container cup --capacity 0.2
    tools/content/new-object-template.py Bookshelves 101 --container surface --slots 3 --rest 1.14

Sizes come from the SVG's viewBox (100 user units = 1 world unit) and its pivot (data-pivot, or
bottom centre), so the touch box, the foot markers and the container colliders match the drawing.
The touch box is never smaller than --min-touch on a side (1 unit, about 48 dp on a phone), so small
things stay easy to pick up; it grows upwards from the drawing's foot, so it does not reach over what
stands in front. A template that must stay smaller says why in its root's "_touchBox" (the validator
asks for it).
An existing template is left alone unless --force is given.
"""
import argparse
import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"


def find_svg(name):
    hits = list((ASSETS / "art").glob(f"*/{name}.svg"))
    if not hits:
        sys.exit(f"new-object-template: no art/<atlas>/{name}.svg")
    return hits[0]


def svg_box(path):
    """(width, height, pivot x, pivot y) in world units and normalised pivot."""
    text = path.read_text(encoding="utf-8")
    root = re.search(r"<svg\b[^>]*>", text, re.S).group(0)
    view = re.search(r'viewBox="([^"]+)"', root)
    if not view:
        sys.exit(f"new-object-template: {path} has no viewBox")
    _, _, w, h = (float(v) for v in view.group(1).replace(",", " ").split())
    units = re.search(r'data-units-per-world="([^"]+)"', root)
    per = float(units.group(1)) if units else 100.0
    pivot = re.search(r'data-pivot="([^"]+)"', root)
    px, py = (float(v) for v in pivot.group(1).split()) if pivot else (0.5, 0.0)
    return w / per, h / per, px, py


def r(v):
    return round(v + 0.0, 3)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("name", help="the kind's name, which is also its sprite's name")
    ap.add_argument("id", type=int, help="the kind's number in the catalogue")
    ap.add_argument("--container", choices=["cup", "surface"],
                    help="cup: things stand inside, drawn behind its front; surface: things rest on top")
    ap.add_argument("--capacity", type=float, default=0.5, help="heaviest thing it takes (container)")
    ap.add_argument("--weight", type=float, default=0.2)
    ap.add_argument("--slots", type=int, default=0, help="fixed places spread over its width (container)")
    ap.add_argument("--rest", type=float, help="height above its foot where contents rest (container)")
    ap.add_argument("--min-touch", type=float, default=1.0)
    ap.add_argument("--no-flip", action="store_true", help="it does not turn to face the way it is carried")
    ap.add_argument("--force", action="store_true")
    a = ap.parse_args()

    out = ASSETS / "templates" / f"{a.name}.json"
    if out.exists() and not a.force:
        sys.exit(f"new-object-template: {out.relative_to(ROOT)} exists (--force to replace it)")

    w, h, px, py = svg_box(find_svg(a.name))
    left, bottom = -w * px, -h * py
    cx, cy = left + w / 2, bottom + h / 2
    tw, th = max(w, a.min_touch), max(h, a.min_touch)
    ty = bottom + th / 2

    fields = {"objectID": a.id, "weight": a.weight}
    if a.no_flip:
        fields["isCanFlip"] = False
    components = [
        {"type": "BoxCollider2D", "fields": {"size": [r(tw), r(th)], "offset": [r(cx), r(ty)]}},
        {"type": "ObjectBase", "fields": fields},
    ]
    sprite = {"sprite": a.name}
    children = [
        {"name": "Sprite", "components": [{"type": "SpriteRenderer", "fields": sprite}]},
        {"name": "FootL", "position": [r(left), 0]},
        {"name": "FootR", "position": [r(left + w), 0]},
    ]
    base = "bases/Object"
    if a.container:
        base = "bases/Container"
        fields["capacityMax"] = a.capacity
        if a.container == "cup":
            # Drawn over what it holds, so the contents seem to stand inside it.
            sprite["sortingOrder"] = 2000
            low = a.rest if a.rest is not None else 0.15 * h
            high = max(low, 0.35 * h)
        else:
            low = high = a.rest if a.rest is not None else 0.6 * h
        rim = min(0.2, h)
        children += [
            {"name": "Top", "position": [0, r(low)]},
            {"name": "Bottom", "position": [0, r(high)]},
            {"name": "Colliders", "children": [
                {"name": "Body", "components": [{"type": "BoxCollider2D", "fields": {"size": [r(w), r(h)], "offset": [r(cx), r(cy)]}}]},
                {"name": "Rim", "components": [{"type": "BoxCollider2D", "fields": {"size": [r(w), r(rim)], "offset": [r(cx), r(bottom + h - rim / 2)]}}]},
            ]},
        ]
        if a.slots > 0:
            names = [f"Slot{i}" for i in range(a.slots)]
            fields["listTranformFixedPosition"] = names
            step = w / a.slots
            for i, n in enumerate(names):
                children.append({"name": n, "position": [r(left + step * (i + 0.5)), r(low)]})

    doc = {"format": 1, "extends": base, "root": {"name": a.name, "components": components, "children": children}}
    out.write_text(format_template(doc), encoding="utf-8")
    print(f"wrote {out.relative_to(ROOT)} ({r(w)} x {r(h)} units)")


def format_template(doc):
    """One component or child per line, as the hand-written templates are laid out."""
    root = doc["root"]
    lines = ["{", '  "format": 1,', f'  "extends": {json.dumps(doc["extends"])},', '  "root": {',
             f'    "name": {json.dumps(root["name"])},', '    "components": [']
    lines += [f"      {json.dumps(c)}," for c in root["components"]]
    lines[-1] = lines[-1].rstrip(",")
    lines += ["    ],", '    "children": [']
    lines += [f"      {json.dumps(c)}," for c in root["children"]]
    lines[-1] = lines[-1].rstrip(",")
    lines += ["    ]", "  }", "}", ""]
    return "\n".join(lines)


if __name__ == "__main__":
    main()
