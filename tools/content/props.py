"""Street furniture that gives an area its character: parked cars and vans, street lamps and fences.

A car's body is a solid (a collider the layout checker knows); its cabin, wheels and lights are drawn only.
Lamps and fences are scenery without colliders: they stand where nobody walks or shoots past."""

from content_lib import comp, obj, renderer

TYRE = [0.06, 0.06, 0.07]
CHROME = [0.7, 0.72, 0.75]


def car(solids, name, x, z, yaw, paint, van=False):
    """A parked car (or a van) centred on (x, z), its length along its own Z, turned `yaw` degrees."""
    length, width = (5.0, 2.0) if van else (4.2, 1.8)
    body_h = 1.4 if van else 0.75
    along_x = round(yaw) % 180 == 90
    extent = [length if along_x else width, body_h, width if along_x else length]
    solids.add(name, [x, 0.3 + body_h / 2, z], extent)
    parts = [
        obj("Body", position=[0, 0.3 + body_h / 2, 0], scale=[width, body_h, length],
            components=[renderer("Cube", paint, name="Paint"), comp("BoxCollider")]),
    ]
    if van:
        parts.append(obj("Windscreen", position=[0, 1.35, length / 2 - 0.02], scale=[width * 0.86, 0.5, 0.05],
                         components=[renderer("Cube", "glass", name="Glass")]))
    else:
        parts += [
            obj("Cabin", position=[0, 1.32, -0.2], scale=[width * 0.9, 0.55, 2.2],
                components=[renderer("Cube", paint, name="Paint")]),
            obj("Windows", position=[0, 1.32, -0.2], scale=[width * 0.92, 0.42, 2.0],
                components=[renderer("Cube", "glass", name="Glass")]),
        ]
    for side in (-1, 1):
        for end in (-1, 1):
            parts.append(obj("Wheel%s%s" % ("L" if side < 0 else "R", "F" if end > 0 else "B"),
                             position=[side * width / 2, 0.34, end * (length / 2 - 0.8)], rotation=[0, 0, 90],
                             scale=[0.68, 0.12, 0.68], components=[renderer("Cylinder", TYRE, name="Tyre")]))
        parts.append(obj("Lamp" + ("L" if side < 0 else "R"), position=[side * width * 0.32, 0.3 + body_h * 0.7,
                                                                         length / 2 + 0.01],
                         scale=[0.3, 0.12, 0.02], components=[renderer("Cube", CHROME, name="Lamp")]))
    return obj(name, position=[x, 0, z], rotation=[0, yaw, 0], children=parts)


def lamp(name, x, z, yaw=0, height=5.0):
    """A street lamp: a pole, an arm over the street and a head."""
    return obj(name, position=[x, 0, z], rotation=[0, yaw, 0], children=[
        obj("Pole", position=[0, height / 2, 0], scale=[0.14, height / 2, 0.14],
            components=[renderer("Cylinder", "metal", name="Pole")]),
        obj("Arm", position=[0, height - 0.1, 0.6], scale=[0.08, 0.08, 1.3],
            components=[renderer("Cube", "metal", name="Pole")]),
        obj("Head", position=[0, height - 0.2, 1.15], scale=[0.35, 0.14, 0.5],
            components=[renderer("Cube", [0.95, 0.92, 0.78], name="Lens")]),
    ])


def fence(name, start, end, height=1.8):
    """A chain-link fence on posts from `start` to `end` (x, z), posts every 2.5 m."""
    sx, sz = start
    ex, ez = end
    dx, dz = ex - sx, ez - sz
    length = (dx * dx + dz * dz) ** 0.5
    import math
    yaw = math.degrees(math.atan2(dx, dz))
    posts = max(1, int(length // 2.5))
    children = []
    for i in range(posts + 1):
        t = i / posts
        children.append(obj("Post%d" % i, position=[0, height / 2, t * length - length / 2],
                            scale=[0.08, height / 2, 0.08], components=[renderer("Cylinder", "metal", name="Post")]))
    for k, y in enumerate((height - 0.05, height * 0.5, 0.1)):
        children.append(obj("Rail%d" % k, position=[0, y, 0], scale=[0.04, 0.04, length],
                            components=[renderer("Cube", "metal", name="Rail")]))
    children.append(obj("Mesh", position=[0, height / 2, 0], scale=[0.02, height - 0.1, length],
                        components=[renderer("Cube", [0.55, 0.58, 0.6], alpha=0.35, blend="Transparent",
                                             name="Mesh", shadows=False)]))
    return obj(name, position=[(sx + ex) / 2, 0, (sz + ez) / 2], rotation=[0, yaw, 0], children=children)
