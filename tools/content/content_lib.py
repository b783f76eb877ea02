"""Builders for Longshot's content JSON (scenes, templates) and the layout checks the generator runs.

Every builder returns plain dicts in the shape the engine's content loader reads: an object is
{"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children"}; keys left
at their defaults are left out so the files stay readable.
"""

import json
import math
import re

# --- colours ---------------------------------------------------------------------------------------------

PALETTE = {
    "ground": [0.36, 0.40, 0.30],
    "road": [0.28, 0.28, 0.30],
    "sand": [0.62, 0.56, 0.42],
    "concrete": [0.62, 0.62, 0.60],
    "brick": [0.56, 0.30, 0.24],
    "plaster": [0.80, 0.74, 0.62],
    "metal": [0.45, 0.48, 0.52],
    "rust": [0.52, 0.32, 0.20],
    "roof": [0.32, 0.30, 0.30],
    "wood": [0.50, 0.36, 0.22],
    "crate": [0.60, 0.46, 0.26],
    "sandbag": [0.58, 0.52, 0.38],
    "container_red": [0.62, 0.18, 0.14],
    "container_blue": [0.16, 0.30, 0.56],
    "container_green": [0.20, 0.44, 0.26],
    "tank": [0.84, 0.84, 0.80],
    "barrel": [0.78, 0.16, 0.10],
    "water": [0.16, 0.30, 0.42],
    "glass": [0.30, 0.42, 0.50],
    "skin": [0.86, 0.68, 0.54],
    "hostage": [0.95, 0.50, 0.10],
    "key": [1.00, 0.84, 0.10],
    "mine": [0.22, 0.24, 0.20],
    "dark": [0.10, 0.10, 0.11],
}


# The surface painted over a palette colour (the front end's recipes); colours not listed stay plain.
SURFACES = {
    "ground": "grass",
    "road": "asphalt",
    "sand": "sand",
    "concrete": "concrete",
    "brick": "brick",
    "plaster": "plaster",
    "metal": "metal",
    "rust": "corrugated",
    "roof": "concrete",
    "wood": "wood",
    "crate": "wood",
    "sandbag": "sand",
    "container_red": "corrugated",
    "container_blue": "corrugated",
    "container_green": "corrugated",
    "glass": "window",
}


def rgba(color, alpha=1.0):
    return [round(c, 3) for c in color[:3]] + [alpha]


def material(name, color, alpha=1.0, blend=None, prop="_Color"):
    value = PALETTE[color] if isinstance(color, str) else color
    m = {"name": name, "colors": [{"name": prop, "value": rgba(value, alpha)}]}
    if blend:
        m["blend"] = blend
    if isinstance(color, str) and color in SURFACES and not blend:
        m["texture"] = SURFACES[color]
    return m


# --- objects ---------------------------------------------------------------------------------------------


def obj(name, position=None, rotation=None, scale=None, components=None, children=None, tag=None,
        layer=None, active=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        o["rotation"] = [round(v, 3) for v in rotation]
    if scale is not None:
        o["scale"] = [round(v, 3) for v in scale]
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def comp(type_name, **fields):
    """A component of `type_name`; a field that is itself called "type" is given as type_."""
    c = {"type": type_name}
    for key, value in fields.items():
        c["type" if key == "type_" else key] = value
    return c


def renderer(mesh, color, alpha=1.0, name=None, shadows=True, blend=None):
    if name is None:
        name = color.capitalize() if isinstance(color, str) else "Painted"
    r = comp("Renderer", mesh=mesh, materials=[material(name, color, alpha, blend)])
    if not shadows:
        r["castShadows"] = False
    return r


def template_ref(name, position=None, rotation=None, new_name=None, active=None):
    o = {"template": name}
    if new_name:
        o["name"] = new_name
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = [round(v, 3) for v in position]
    if rotation is not None:
        o["rotation"] = [round(v, 3) for v in rotation]
    return o


class Solids:
    """The axis-aligned boxes that block sight, collected while the environment is built."""

    def __init__(self):
        self.boxes = []  # (min xyz, max xyz, name)

    def add(self, name, center, size):
        lo = [center[i] - size[i] / 2 for i in range(3)]
        hi = [center[i] + size[i] / 2 for i in range(3)]
        self.boxes.append((lo, hi, name))

    def blocker(self, a, b, ignore=()):
        """The name of the first box the segment a-b passes through, or None."""
        for lo, hi, name in self.boxes:
            if name in ignore:
                continue
            if segment_hits_box(a, b, lo, hi):
                return name
        return None


def segment_hits_box(a, b, lo, hi):
    t0, t1 = 0.0, 1.0
    for i in range(3):
        d = b[i] - a[i]
        if abs(d) < 1e-9:
            if a[i] < lo[i] or a[i] > hi[i]:
                return False
            continue
        u0 = (lo[i] - a[i]) / d
        u1 = (hi[i] - a[i]) / d
        if u0 > u1:
            u0, u1 = u1, u0
        t0 = max(t0, u0)
        t1 = min(t1, u1)
        if t0 > t1:
            return False
    return True


def block(solids, name, center, size, color, layer=None, tag=None, extra=None, mesh="Cube", collider=True,
          rotation=None):
    """A solid box: a Cube (or another mesh) of `size` metres with a collider of the same extent."""
    comps = [renderer(mesh, color)]
    if collider:
        comps.append(comp("BoxCollider"))
        if solids is not None and (layer is None or layer == 0 or layer == 1):
            solids.add(name, center, size)
    if extra:
        comps.extend(extra)
    return obj(name, position=center, scale=size, components=comps, layer=layer, tag=tag, rotation=rotation)


def shaped_block(solids, name, center, scale, collider_size, mesh, color):
    """A mesh (a cylinder, say) whose box collider is `collider_size` of its `scale`: the layout checker gets
    the collider's own box, computed from the same numbers, so the two cannot drift apart."""
    solids.add(name, center, [scale[i] * collider_size[i] for i in range(3)])
    return obj(name, position=center, scale=scale,
               components=[renderer(mesh, color), comp("BoxCollider", size=list(collider_size))])


def building(solids, name, x, z, width, height, depth, wall, roof, windows=True):
    """A building: a solid body with a flat roof slab, a parapet and window bands on the long faces."""
    children = []
    body = block(solids, name + "Body", [x, height / 2, z], [width, height, depth], wall)
    children.append(body)
    children.append(block(solids, name + "Roof", [x, height + 0.1, z], [width + 0.3, 0.2, depth + 0.3], roof))
    # Parapets along the roof edges: cover for a rooftop shooter, low enough to see over.
    p = 0.7
    for side, (cx, cz, sx, sz) in {
        "N": (x, z + depth / 2, width + 0.3, 0.3),
        "S": (x, z - depth / 2, width + 0.3, 0.3),
        "E": (x + width / 2, z, 0.3, depth + 0.3),
        "W": (x - width / 2, z, 0.3, depth + 0.3),
    }.items():
        children.append(block(solids, name + "Parapet" + side, [cx, height + 0.2 + p / 2, cz], [sx, p, sz], roof))
    if windows:
        floors = max(1, int(height // 3))
        for f in range(floors):
            y = 1.6 + f * 3
            if y + 0.6 > height:
                break
            for side, zz in (("S", z - depth / 2 - 0.03), ("N", z + depth / 2 + 0.03)):
                children.append(obj(name + "Windows" + side + str(f), position=[x, y, zz],
                                    scale=[width * 0.8, 1.0, 0.05],
                                    components=[renderer("Cube", "glass", shadows=False)]))
    return obj(name, children=children)


def marker(name, position, yaw=0.0):
    return obj(name, position=position, rotation=[0, yaw, 0])


# --- canvas widgets ----------------------------------------------------------------------------------------


def rect(anchor_min, anchor_max, offset_min=(0, 0), offset_max=(0, 0)):
    return comp("RectLayout", anchorMin=list(anchor_min), anchorMax=list(anchor_max), offsetMin=list(offset_min),
                offsetMax=list(offset_max))


def centred(ax, ay, width, height, dx=0, dy=0):
    """A fixed-size box centred on anchor point (ax, ay) of the parent, moved by (dx, dy) pixels."""
    return rect((ax, ay), (ax, ay), (dx - width / 2, dy - height / 2), (dx + width / 2, dy + height / 2))


def stretch():
    return rect((0, 0), (1, 1))


def text(value, size=18, color=(1, 1, 1, 1), align="MiddleCenter"):
    return comp("Text", text=value, fontSize=size, color=list(color), alignment=align)


def image(color, sprite="", raycast=True, **extra):
    c = comp("Image", color=list(color))
    if sprite:
        c["sprite"] = sprite
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def label_obj(name, layout, value, size=18, color=(1, 1, 1, 1), align="MiddleCenter", active=None, extra=None):
    comps = [layout, text(value, size, color, align)]
    if extra:
        comps.extend(extra)
    return obj(name, components=comps, active=active)


def button(name, layout, caption, target, call, args=None, color=(0.16, 0.45, 0.80, 0.95), size=22):
    binding = {"target": target, "call": call}
    if args is not None:
        binding["args"] = args
    return obj(name, components=[layout, image(color, "Button"), comp("Button", onClick=[binding])],
               children=[label_obj("Label", stretch(), caption, size, (1, 1, 1, 1))])


def panel(name, layout, color, children, active=None, sprite="Panel", extra=None):
    comps = [layout, image(color, sprite)]
    if extra:
        comps.extend(extra)
    return obj(name, components=comps, children=children, active=active)


# --- output ------------------------------------------------------------------------------------------------


def dumps(data):
    """JSON with two-space indents and short number lists kept on one line."""
    text_out = json.dumps(data, indent=2, ensure_ascii=False)
    number_list = re.compile(r"\[\s*(-?[\d.eE+-]+(?:,\s*-?[\d.eE+-]+)*)\s*\]")
    text_out = number_list.sub(lambda m: "[" + ", ".join(s.strip() for s in m.group(1).split(",")) + "]",
                               text_out)
    return text_out + "\n"


def distance(a, b):
    return math.sqrt(sum((a[i] - b[i]) ** 2 for i in range(len(a))))


def point_segment_distance(p, a, b):
    """Horizontal distance (x, z) from point p to segment a-b."""
    ax, az = a[0], a[2]
    bx, bz = b[0], b[2]
    px, pz = p[0], p[2]
    dx, dz = bx - ax, bz - az
    length2 = dx * dx + dz * dz
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (pz - az) * dz) / length2))
    cx, cz = ax + t * dx, az + t * dz
    return math.hypot(px - cx, pz - cz)
