"""Articulated people: the bones, the parts that hang on them and the Figure component that poses them from
the Animator (src/platform/anim/Figure.h). Enemies, the hostage and the menu's showcase characters are all
built here, each with its own build, gear and colours.

A figure's bones are objects directly below the figure's root; the parts (renderers, and for an enemy the
head and body hit zones) are their children, so they follow the animated bones."""

from content_lib import PALETTE, comp, material, obj, renderer

ENEMY_LAYER = 13

# Standing heights of the joints, for a figure 1.85 m tall at height 1.
_HIPS = 0.98
_SPINE = 0.08
_NECK = 0.52
_SHOULDER = (0.2, 0.44)
_UPPER_ARM = 0.29
_FOREARM = 0.27
_HIP = (0.1, -0.04)
_THIGH = 0.45
_SHIN = 0.45

# Headgear and kit a style may name.
HEADGEAR = ("helmet", "cap", "beret", "balaclava", "hair", "none")


def style(uniform, trousers=None, gear=None, skin="skin", boots="dark", headgear="helmet", vest=True,
          backpack=False, height=1.0, width=1.0, hair=(0.16, 0.11, 0.07), gloves=None):
    """A look: colours (names from the palette or RGB lists), headgear and kit, and the build (height and
    width multipliers)."""
    assert headgear in HEADGEAR, headgear
    return {
        "uniform": uniform, "trousers": trousers or uniform, "gear": gear or uniform, "skin": skin,
        "boots": boots, "headgear": headgear, "vest": vest, "backpack": backpack, "height": height,
        "width": width, "hair": hair, "gloves": gloves or skin,
    }


# The share of the level's haze over a person: a third. At 100 m the haze lifts even black to the
# brightness of a brick wall in shade; a figure that kept only a third of it reads as a dark shape against
# dark walls and grass as well as against sand, the way a player scanning through a scope expects to find
# people. The far fade into the horizon still covers figures in full, so nothing pops at the far clip.
HAZE = 0.3


def _rgb(colour):
    return PALETTE[colour] if isinstance(colour, str) else colour


def figure_material(name, colour):
    """A material worn by a person (uniforms a random outfit swaps in among them)."""
    return dict(material(name, _rgb(colour)), haze=HAZE)


def _part(name, mesh, colour, position, scale, material_name, rotation=None):
    r = renderer(mesh, _rgb(colour), name=material_name)
    r["materials"] = [figure_material(material_name, colour)]
    return obj(name, position=position, scale=scale, rotation=rotation, components=[r])


def _headgear(look, h):
    kind = look["headgear"]
    gear = look["gear"]
    if kind == "helmet":
        return [_part("Helmet", "Sphere", gear, [0, 0.2 * h, -0.005], [0.26, 0.18, 0.28], "Helmet"),
                _part("Brim", "Cylinder", gear, [0, 0.175 * h, 0], [0.28, 0.012, 0.3], "Helmet")]
    if kind == "cap":
        return [_part("Cap", "Cylinder", gear, [0, 0.245 * h, 0], [0.225, 0.035, 0.235], "Cap"),
                _part("Visor", "Cube", gear, [0, 0.22 * h, 0.13], [0.17, 0.015, 0.09], "Cap")]
    if kind == "beret":
        return [_part("Beret", "Sphere", gear, [0.02, 0.245 * h, -0.01], [0.24, 0.07, 0.24], "Beret",
                      rotation=[0, 0, -12])]
    if kind == "balaclava":
        return [_part("Balaclava", "Sphere", gear, [0, 0.145 * h, 0], [0.222, 0.262, 0.238], "Balaclava"),
                _part("Eyes", "Cube", look["skin"], [0, 0.17 * h, 0.105], [0.13, 0.035, 0.02], "Skin")]
    if kind == "hair":
        return [_part("Hair", "Sphere", look["hair"], [0, 0.2 * h, -0.015], [0.225, 0.16, 0.24], "Hair")]
    return []


def _rifle():
    """A rifle on its bone: the grip at the bone's origin, the bore along +Z."""
    metal = [0.09, 0.09, 0.1]
    furniture = [0.2, 0.15, 0.1]
    return [
        _part("Receiver", "Cube", metal, [0, 0.02, 0.06], [0.05, 0.085, 0.36], "Gunmetal"),
        _part("Stock", "Cube", furniture, [0, 0.0, -0.22], [0.045, 0.1, 0.24], "Stock"),
        _part("Grip", "Cube", metal, [0, -0.05, 0], [0.035, 0.09, 0.05], "Gunmetal", rotation=[-15, 0, 0]),
        _part("Magazine", "Cube", metal, [0, -0.08, 0.13], [0.04, 0.13, 0.07], "Gunmetal", rotation=[12, 0, 0]),
        _part("Barrel", "Cylinder", metal, [0, 0.035, 0.42], [0.025, 0.2, 0.025], "Gunmetal", rotation=[90, 0, 0]),
        obj("Muzzle", position=[0, 0.035, 0.63]),
    ]


def parts(look, rifle=True, zones=False, layer=None, tag=None):
    """The bone objects with their parts, and the Figure's bone list. With `zones` the head and the body
    carry the enemy's hit zones (the body zone is the spine bone, named "Body")."""
    h, w = look["height"], look["width"]
    uni, trousers, skin = look["uniform"], look["trousers"], look["skin"]
    spine_name = "Body" if zones else "Spine"

    bones = []
    objects = []

    def bone(name, parent, position, children, role=None, components=None, bone_tag=None):
        entry = {"name": name, "parent": parent, "position": [round(v, 3) for v in position]}
        if role:
            entry["role"] = role
        bones.append(entry)
        objects.append(obj(name, layer=layer, tag=bone_tag, position=position, components=components,
                           children=children))

    bone("Hips", "", [0, _HIPS * h, 0],
         [_part("Pelvis", "Cube", trousers, [0, 0, 0], [0.34 * w, 0.2 * h, 0.22 * w], "Trousers")])

    torso = [_part("Torso", "Capsule", uni, [0, 0.26 * h, 0], [0.38 * w, 0.29 * h, 0.23 * w], "Uniform"),
             _part("Neck", "Cylinder", skin, [0, 0.5 * h, 0], [0.1, 0.05 * h, 0.1], "Skin")]
    if look["vest"]:
        torso.append(_part("Vest", "Cube", look["gear"], [0, 0.28 * h, 0.005],
                           [0.4 * w, 0.3 * h, 0.27 * w], "Vest"))
    if look["backpack"]:
        torso.append(_part("Pack", "Cube", look["gear"], [0, 0.3 * h, -0.17 * w], [0.3 * w, 0.34 * h, 0.14],
                           "Pack"))
    body_components = None
    if zones:
        body_components = [comp("CapsuleCollider", radius=0.26, height=0.74, center=[0, 0.15, 0]),
                           comp("DamageReceiver", kind="BodyPart", damageMultiplier=1, isHead=False)]
    bone(spine_name, "Hips", [0, _SPINE * h, 0], torso, role="Spine" if zones else None,
         components=body_components, bone_tag=tag if zones else None)

    head_parts = [_part("Skull", "Sphere", skin, [0, 0.14 * h, 0.01], [0.21, 0.25, 0.23], "Skin"),
                  _part("Nose", "Cube", skin, [0, 0.13 * h, 0.12], [0.035, 0.06, 0.04], "Skin")]
    head_parts += _headgear(look, h)
    head_components = None
    if zones:
        head_components = [comp("SphereCollider", radius=0.17, center=[0, 0.14 * h, 0]),
                           comp("DamageReceiver", kind="BodyPart", damageMultiplier=4, isHead=True)]
    bone("Head", spine_name, [0, _NECK * h, 0], head_parts, components=head_components,
         bone_tag=tag if zones else None)

    for side, sx in (("L", -1), ("R", 1)):
        bone("UpperArm" + side, spine_name, [sx * _SHOULDER[0] * w, _SHOULDER[1] * h, 0],
             [_part("Sleeve", "Capsule", uni, [0, -0.14 * h, 0], [0.105, 0.16 * h, 0.105], "Uniform")])
        bone("LowerArm" + side, "UpperArm" + side, [0, -_UPPER_ARM * h, 0],
             [_part("Sleeve", "Capsule", uni, [0, -0.13 * h, 0], [0.09, 0.145 * h, 0.09], "Uniform")])
        bone("Hand" + side, "LowerArm" + side, [0, -_FOREARM * h, 0],
             [_part("Hand", "Sphere", look["gloves"], [0, -0.035, 0], [0.085, 0.1, 0.07], "Hands")])
    for side, sx in (("L", -1), ("R", 1)):
        bone("Thigh" + side, "Hips", [sx * _HIP[0] * w, _HIP[1] * h, 0],
             [_part("Leg", "Capsule", trousers, [0, -0.22 * h, 0], [0.15 * w, 0.25 * h, 0.15 * w], "Trousers")])
        bone("Shin" + side, "Thigh" + side, [0, -_THIGH * h, 0],
             [_part("Leg", "Capsule", trousers, [0, -0.21 * h, 0], [0.12 * w, 0.24 * h, 0.12 * w], "Trousers"),
              _part("Boot", "Cube", look["boots"], [0, -0.42 * h, 0.04], [0.12 * w, 0.1, 0.27], "Boots")])
    if rifle:
        bone("Rifle", spine_name, [0.1 * w, 0.44 * h, 0.24], _rifle())
    return objects, bones


def uniform_meshes(root, zones=False):
    """Content paths of the renderers that wear the uniform colour (what a random outfit repaints)."""
    spine = "Body" if zones else "Spine"
    paths = [root + "/" + spine + "/Torso#Renderer"]
    for side in "LR":
        paths += [root + "/UpperArm%s/Sleeve#Renderer" % side, root + "/LowerArm%s/Sleeve#Renderer" % side]
    return paths


def figure_component(bones, clips=None, blend_time=0.2):
    c = comp("Figure", bones=bones, blendTime=blend_time)
    if clips:
        c["clips"] = [dict({"state": s, "clip": k}, **({"blendTime": b} if b is not None else {}))
                      for s, k, b in clips]
    return c


def soldier_controller():
    """The states an armed figure's Animator plays: idle, walk and run by "Speed", aim while "Aiming",
    fire and hit flinch by trigger (from the live states only, so that nothing leaves "Dead")."""
    def live(extra):
        return extra + [{"trigger": "Fire", "to": "Fire"}, {"trigger": "Hit", "to": "Hit"}]

    aiming = {"parameter": "Aiming", "mode": "If"}
    return {
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "length": 3, "loop": True, "transitions": live([
                {"to": "Aim", "conditions": [aiming]},
                {"to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 0.2}]}])},
            {"name": "Walk", "length": 1.1, "loop": True, "transitions": live([
                {"to": "Aim", "conditions": [aiming]},
                {"to": "Run", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 2.4}]},
                {"to": "Idle", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 0.2}]}])},
            {"name": "Run", "length": 0.7, "loop": True, "transitions": live([
                {"to": "Aim", "conditions": [aiming]},
                {"to": "Walk", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 2.4}]}])},
            {"name": "Aim", "length": 2, "loop": True, "transitions": live([
                {"to": "Idle", "conditions": [{"parameter": "Aiming", "mode": "IfNot"}]}])},
            {"name": "Fire", "length": 0.3, "loop": False, "exitTo": "Aim",
             "transitions": [{"trigger": "Hit", "to": "Hit"}]},
            {"name": "Hit", "length": 0.45, "loop": False, "exitTo": "Idle"},
            {"name": "Dead", "length": 1.1, "loop": False},
        ],
        "anyState": [{"trigger": "Die", "to": "Dead"}],
    }
