"""The templates instanced at run time: the player, the enemy, the land mine, the bullet mark and the spent
casings."""

import figures
import weapons
from content_lib import comp, material, obj, renderer


def player():
    """The player: root with the controller, movement, capsule and input; the camera with its rig, camera
    animations, look target and listener; the weapon holder under the camera (weapons.py: slot 0 unarmed,
    then the six guns in the weapon selection's order) and the guns' smoke emitters beside the body."""
    weapon_holder = weapons.weapon_holder()
    camera = obj(
        "Camera",
        tag="MainCamera",
        layer=11,
        position=[0, 1.7, 0],
        components=[
            comp("Camera", fieldOfView=60, nearClipPlane=0.1, farClipPlane=1000, isMain=True),
            comp("CameraRig", defaultFov=60, zoomFov=15, zoomSpeed=10, useBob=True),
            weapons.camera_anims(),
            comp("AudioListener"),
        ],
        children=[weapon_holder],
    )
    body = obj(
        "Body",
        layer=11,
        components=[comp("ThirdPersonBody")],
        children=[
            obj("Torso", layer=11, position=[0, 0.9, 0], scale=[0.7, 0.65, 0.5],
                components=[renderer("Capsule", [0.28, 0.34, 0.26], name="Fatigues")]),
            obj("Head", layer=11, position=[0, 1.62, 0], scale=[0.3, 0.3, 0.3],
                components=[renderer("Sphere", "skin", name="Skin")]),
        ],
    )
    return obj(
        "Player",
        tag="Player",
        layer=11,
        components=[
            comp("PlayerController", health=100, maximumHealth=100, hitMarkerTime=0.3),
            comp("MovementController", walkSpeed=4, sprintSpeed=7, crouchSpeed=2, jumpSpeed=5.5),
            comp("CharacterController", radius=0.4, height=2, center=[0, 1, 0], stepOffset=0.4, slopeLimit=45,
                 skinWidth=0.08),
            comp("InputState"),
            comp("MouseLook", sensitivity=2.5, minimumY=-80, maximumY=80, cameraObj="Player/Camera"),
        ],
        children=[camera, body, weapons.smoke_emitters()],
    )


# Dark uniforms, so that a guard stands out against sand, plaster, concrete and grass alike (the lightest
# of these backgrounds is over three times as bright as any of them).
ENEMY_UNIFORMS = [
    ("Olive", [0.05, 0.06, 0.025]),
    ("Black", [0.035, 0.035, 0.04]),
    ("Maroon", [0.1, 0.022, 0.022]),
    ("Navy", [0.025, 0.035, 0.08]),
]

ENEMY_LOOK = figures.style(ENEMY_UNIFORMS[0][1], trousers=[0.04, 0.04, 0.035], gear=[0.06, 0.065, 0.045],
                           headgear="helmet", vest=True, gloves=[0.04, 0.04, 0.04])


def enemy():
    """An enemy soldier: an articulated figure (figures.py) posed from its Animator. The four components
    that bring it to life (AI, character damage receiver, attacker and minimap marker) are authored
    switched off; the enemy population switches them on.

    Hit zones are solid colliders on the head and spine bones, on the enemy layer, tagged as flesh, so
    they follow the pose the player sees: the head zone is the drawn head, the body zone the torso; legs
    and arms are inside the movement capsule, which takes a shot as a body hit. The zones stay enabled:
    they forward to the root's receiver, which takes nothing until it is switched on."""
    bone_objects, bones = figures.parts(ENEMY_LOOK, rifle=True, zones=True, layer=figures.ENEMY_LAYER,
                                        tag="Flesh")
    # The glint an enemy's muzzle shows while it takes aim after noticing the player: the warning a player
    # gets before the first shot.
    rifle = next(o for o in bone_objects if o["name"] == "Rifle")
    muzzle = next(o for o in rifle["children"] if o["name"] == "Muzzle")
    muzzle.setdefault("children", []).append(
        obj("Glint", active=False, scale=[0.16, 0.16, 0.16],
            components=[renderer("Sphere", [1.0, 0.95, 0.7], name="Glint", shadows=False, blend="Additive")]))
    return obj(
        "Enemy",
        tag="Flesh",
        layer=13,
        components=[
            comp("NPCEnemey"),
            comp("CharacterController", radius=0.3, height=1.5, center=[0, 0.75, 0], stepOffset=0.35,
                 slopeLimit=45, skinWidth=0.05),
            comp("DamageReceiver", enabled=False, kind="Character", hitPoints=100,
                 onDeath=[{"target": "Enemy#NPCEnemey", "call": "Dead"}]),
            comp("NpcAi", enabled=False, walkSpeed=1.5, runSpeed=3.5, sightRange=45, fieldOfView=120,
                 eyeHeight=1.6, attackRange=30, loseTargetTime=5, searchTime=6,
                 warnSound="Enemy#AudioSource", warnClip="shout", warnGlint="Enemy/Rifle/Muzzle/Glint"),
            comp("NpcAttacker", enabled=False, damage=8, accuracy=0.7, maxSpread=8, fireInterval=1.0,
                 range=40, muzzle="Enemy/Rifle/Muzzle", fireSound="Enemy#AudioSource"),
            comp("MinimapMarker", enabled=False, color=[0.9, 0.15, 0.1, 1], icon="Arrow", size=9),
            comp("AudioSource", clip="shot_rifle", playOnAwake=False, spatialBlend=1, minDistance=5,
                 maxDistance=250, volume=0.8),
            comp("Animator", controller=figures.soldier_controller()),
            figures.figure_component(bones),
            comp("RandomBody", meshes=figures.uniform_meshes("Enemy", zones=True),
                 mats=[figures.figure_material(name, color) for name, color in ENEMY_UNIFORMS]),
        ],
        children=bone_objects,
    )


def mine():
    """A land mine: the body (shot and blast target) with the trigger sphere as its first child, the
    shell and the lid (the lid carries the animator the blast switches off)."""
    lid_animator = comp("Animator", controller={"defaultState": "Armed",
                                                 "states": [{"name": "Armed", "length": 1, "loop": True}]})
    return obj(
        "Mine",
        components=[
            comp("MineExplosion", explosionFX="explosion", beepFx="beep", explosionDamage=200, damageDelay=0.2,
                 blastForce=15, myMesh="Mine/Shell#Renderer", myMesh2="Mine/Lid#Renderer", randomSpawnChance=1),
            comp("BoxCollider", size=[0.5, 0.16, 0.5], center=[0, 0.08, 0]),
            comp("AudioSource", playOnAwake=False, spatialBlend=1, minDistance=3, maxDistance=120),
        ],
        children=[
            # On the walk-in layer, which shots pass: the sphere is far wider than the mine, and on the
            # world layer it would stop a shot at the mine (or at a guard behind it) 2.5 m short.
            obj("Trigger", layer=weapons.WALK_IN_LAYER,
                components=[comp("SphereCollider", isTrigger=True, radius=2.5, center=[0, 0.3, 0]),
                                       comp("MineExplosion", isRadiusCollider=True)]),
            obj("Shell", position=[0, 0.05, 0], scale=[0.5, 0.05, 0.5],
                components=[renderer("Cylinder", "mine", name="MineShell")]),
            obj("Lid", position=[0, 0.11, 0], scale=[0.22, 0.02, 0.22],
                components=[renderer("Cylinder", "metal", name="MineLid"), lid_animator]),
        ],
    )


def bullet_mark():
    """A bullet hole: a small dark quad that fades and goes back to its pool."""
    return obj(
        "BulletMark",
        scale=[0.09, 0.09, 0.09],
        components=[
            comp("Renderer", mesh="Quad", castShadows=False,
                 materials=[material("BulletHole", [0.05, 0.05, 0.05], alpha=0.9, blend="Transparent")]),
            comp("DecalFader", lifetime=10, fadeTime=2),
        ],
    )


def crate_debris():
    """The planks a breakable crate leaves: loose bodies thrown apart by the break."""
    planks = []
    for i, (x, y, z, sx, sy, sz) in enumerate([
            (-0.35, 0.2, 0, 0.12, 0.3, 1.1), (0.35, 0.2, 0, 0.12, 0.3, 1.1), (0, 0.5, -0.35, 1.1, 0.3, 0.12),
            (0, 0.5, 0.35, 1.1, 0.3, 0.12), (0, 0.8, 0, 1.0, 0.1, 1.0), (0.1, 0.1, 0.1, 0.9, 0.1, 0.3)]):
        planks.append(obj("Plank%d" % i, position=[x, y, z], scale=[sx, sy, sz],
                          components=[renderer("Cube", [0.62, 0.46, 0.27], name="Planks"), comp("BoxCollider"),
                                      comp("Rigidbody", mass=2, useGravity=True, drag=0.1, angularDrag=0.2)]))
    return obj("CrateDebris", children=planks)


def ads_manager():
    """The rewarded-video service, made once at boot (or by the runner for a run that starts past it). Its
    identifiers stay empty here: the service reads them from assets/settings.json, where every ad
    identifier lives."""
    return {
        "name": "AdsManager",
        "components": [{"type": "AdsManager", "adMode": "TestMode"}],
    }


# The player's squad in a faction war: friendly soldiers in a blue-grey uniform with a bright cap, so that
# they never read as the olive, black, maroon and navy enemies.
SQUAD_LOOK = figures.style([0.28, 0.42, 0.62], trousers=[0.2, 0.26, 0.34], gear=[0.9, 0.75, 0.2], headgear="cap",
                           vest=True, gloves=[0.15, 0.15, 0.15])


def squad():
    """A member of the player's squad: the enemy's body and gun on the player's side (NpcAi faction 1),
    switched on from the start, fighting the nearest enemy it can see. Not an NPCEnemey: it is not in the
    enemy registry, so its death changes nothing but the fight. Its hit zones are on the enemy layer, which
    the enemies' shots reach in a faction war, and it shows green on the minimap."""
    bone_objects, bones = figures.parts(SQUAD_LOOK, rifle=True, zones=True, layer=figures.ENEMY_LAYER, tag="Squad")
    mask = (1 << 0) | (1 << 1) | (1 << figures.ENEMY_LAYER)
    return obj(
        "Squad",
        tag="Squad",
        layer=13,
        components=[
            comp("CharacterController", radius=0.3, height=1.5, center=[0, 0.75, 0], stepOffset=0.35,
                 slopeLimit=45, skinWidth=0.05),
            comp("DamageReceiver", kind="Character", hitPoints=150),
            comp("NpcAi", faction=1, targetNearestHostile=True, walkSpeed=1.5, runSpeed=3.5, sightRange=45,
                 fieldOfView=160, eyeHeight=1.6, attackRange=30, loseTargetTime=5, searchTime=6),
            comp("NpcAttacker", damage=12, accuracy=0.65, maxSpread=8, fireInterval=1.1, range=40, attackMask=mask,
                 muzzle="Squad/Rifle/Muzzle", fireSound="Squad#AudioSource"),
            comp("MinimapMarker", color=[0.2, 0.9, 0.35, 1], icon="Arrow", size=9),
            comp("AudioSource", clip="shot_rifle", playOnAwake=False, spatialBlend=1, minDistance=5,
                 maxDistance=250, volume=0.7),
            comp("Animator", controller=figures.soldier_controller()),
            figures.figure_component(bones),
        ],
        children=bone_objects,
    )


ALL = {
    "AdsManager": ads_manager,
    "Squad": squad,
    "Player": player,
    "Enemy": enemy,
    "Mine": mine,
    "BulletMark": bullet_mark,
    "CrateDebris": crate_debris,
    **weapons.TEMPLATES,
}
