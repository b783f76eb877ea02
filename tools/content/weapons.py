"""The player's guns: the weapon holder under the main camera, its six guns (built from boxes and cylinders),
the smoke emitters they use, and the spent-casing templates the scene's pool throws out.

Slot order under the holder is the weapon selection's order: slot 0 is the unarmed slot, slot i + 1 is the
gun stored as "CurrentlySelectedGun" i.

Axes of a gun: +Z down the barrel, +X to the right, +Y up; the gun object sits below and right of the eye.
The model ("Mesh") carries the animator the weapon triggers; its parts take their colour from "_TintColor",
because the weapon's shading rewrites "_Color" of every part of its model with the shade tint."""

from content_lib import comp, obj

PLAYER = "Player"
HOLDER = PLAYER + "/Camera/WeaponHolder"
SMOKE = PLAYER + "/WeaponSmoke"

# Spent casings fly on a layer of their own that shots, enemy sight and enemy fire pass through.
CASING_LAYER = 9
# Trigger volumes the player walks into (a pick-up, the hostage): shots pass through them, where they would
# otherwise stop at the volume's edge, metres short of the enemy behind it.
WALK_IN_LAYER = 10
PLAYER_LAYER = 11
# Everything but the player's own body, the casings and the walk-in volumes.
BULLET_MASK = ~((1 << PLAYER_LAYER) | (1 << CASING_LAYER) | (1 << WALK_IN_LAYER))

# Pools of the scene's PooledSpawner (level_lib.effects): 0 bullet marks, then these.
CASING_POOL = 1
SHOTGUN_SHELL_POOL = 2

COLORS = {
    "gunmetal": [0.13, 0.13, 0.14],
    "black": [0.07, 0.07, 0.08],
    "steel": [0.42, 0.44, 0.47],
    "olive": [0.30, 0.34, 0.20],
    "tan": [0.58, 0.49, 0.33],
    "walnut": [0.42, 0.25, 0.13],
    "polymer": [0.22, 0.23, 0.25],
    "od": [0.24, 0.27, 0.19],
    "glass": [0.20, 0.45, 0.55],
    "red": [0.75, 0.12, 0.10],
    "brass": [0.86, 0.66, 0.28],
    "hull": [0.70, 0.10, 0.08],
}

BARREL = [90, 0, 0]  # a cylinder (along Y) turned to lie along the barrel


def tinted(name, color):
    return {"name": name, "colors": [{"name": "_TintColor", "value": COLORS[color] + [1.0]}]}


def part(name, mesh, position, size, color, rotation=None):
    """One piece of a model: `size` is the box's extent, or for a turned cylinder [diameter, length,
    diameter]."""
    scale = size if mesh != "Cylinder" else [size[0], size[1] / 2, size[2]]
    return obj(name, position=position, rotation=rotation, scale=scale,
               components=[comp("Renderer", mesh=mesh, castShadows=False, materials=[tinted(name, color)])])


def barrel(name, z_from, z_to, diameter, color, y=0.0, x=0.0):
    return part(name, "Cylinder", [x, y, (z_from + z_to) / 2], [diameter, z_to - z_from, diameter], color,
                rotation=BARREL)


def scope(prefix, z_from, z_to, diameter, y, color="black"):
    """A telescopic sight on its rings: tube, two bells and lenses."""
    mid = (z_from + z_to) / 2
    length = z_to - z_from
    return [
        barrel(prefix + "Tube", z_from + 0.03, z_to - 0.03, diameter * 0.75, color, y=y),
        barrel(prefix + "Eyepiece", z_from, z_from + 0.05, diameter, color, y=y),
        barrel(prefix + "Objective", z_to - 0.06, z_to, diameter * 1.2, color, y=y),
        part(prefix + "Lens", "Cylinder", [0, y, z_to + 0.001], [diameter * 1.05, 0.004, diameter * 1.05], "glass",
             rotation=BARREL),
        part(prefix + "RingFront", "Cube", [0, (y + 0.02) / 2, mid + length * 0.22], [0.018, y - 0.015, 0.02],
             "gunmetal"),
        part(prefix + "RingRear", "Cube", [0, (y + 0.02) / 2, mid - length * 0.22], [0.018, y - 0.015, 0.02],
             "gunmetal"),
    ]


# The camera animation curves the weapons' reloads and switches play (CamAndWeapAnims).
CAMERA_CURVES = [
    {"state": "CamReloadMP5", "length": 1.8, "position": [0, -0.012, 0], "angles": [3, 1.5, 4]},
    {"state": "CamReloadAK47", "length": 2.4, "position": [0, -0.015, 0], "angles": [4, -1.5, -6]},
    {"state": "CamReloadSingle", "length": 0.5, "position": [0, -0.005, 0], "angles": [1.5, 0, 2]},
    {"state": "CamSwitch", "length": 0.4, "position": [0, -0.01, 0], "angles": [2, 0, 0]},
]

MODEL_TRIGGERS = ["Fire", "Fire2", "Reload", "Ready", "Pull", "Melee", "MeleeSwingLeft", "MeleeSwingRight"]


def model_animator(fire_length, reload_length, ready_length):
    """The model's state graph: every trigger the weapon sets plays its state and returns to idle; "Neutral"
    goes straight back to idle."""
    lengths = {"Fire": fire_length, "Fire2": fire_length, "Reload": reload_length, "Ready": ready_length}
    states = [{"name": "Idle", "length": 1, "loop": True}]
    any_state = [{"trigger": "Neutral", "to": "Idle"}]
    for trigger in MODEL_TRIGGERS:
        states.append({"name": trigger, "length": round(lengths.get(trigger, 0.5), 3), "loop": False,
                       "exitTo": "Idle"})
        any_state.append({"trigger": trigger, "to": trigger})
    return comp("Animator", controller={"defaultState": "Idle", "states": states, "anyState": any_state})


# Per gun: the fields of its weapon component that differ between guns, and what its model and effects
# look like. Damage is per pellet; an enemy has 100 hit points and a head takes four times the damage.
GUNS = [
    {
        "name": "SniperRifle",  # bolt action, five rounds, a real scope
        "fields": dict(
            fireSnd="shot_sniper", damage=100, force=450, range=400, fireRate=1.3, semiAuto=True,
            bulletsPerClip=5, bulletsLeft=5, bulletsToReload=5, ammo=25, maxAmmo=40, reloadTime=2.6,
            readyTime=0.9, shotSpread=0.006, kickUp=0.35, kickSide=0.12, kickRoll=5, useViewClimb=True,
            viewClimbUp=8, viewClimbSide=0.5, viewClimbRight=0, zoomFOV=9, zoomFOVDz=12, swayAmountZoomed=0.3,
            zoomIdleSwayAmt=0.5, kickBackAmtUnzoom=-0.04, kickBackAmtZoom=-0.02, shotHearingRadius=90,
            tracerDist=400, tracerOffset=[0.12, -0.09, 0.3], barrelSmokeShots=1, barrelSmokeDuration=1.6,
            barrelSmokeOffset=[0.12, -0.08, 0.55], muzzleSmokeOffset=[0.12, -0.08, 0.6], muzzleSmokeAlpha=0.3,
            muzzleLightDelay=0.06, muzzleLightReduction=90, shellScale=[1, 1, 1.25], shellEjectDelay=0.55,
            shellForce=0.14, shellUp=0.6, shellSide=1, shellForward=0.05, shellRotateUp=0.3, shellRotateSide=0.2,
            shellDuration=5),
        "casings": CASING_POOL,
        "flash": 0.17, "light": ([1.0, 0.82, 0.55], 7),
        "animation": (0.3, 2.6, 0.9),
        "position": [0.15, -0.17, 0.32],
        "muzzle": 0.66, "bore": 0.008, "eject": [0.03, 0.02, 0.1],
        "parts": lambda: [
            part("Stock", "Cube", [0, -0.035, -0.1], [0.045, 0.075, 0.26], "olive"),
            part("Grip", "Cube", [0, -0.075, 0.02], [0.035, 0.07, 0.04], "olive", rotation=[-15, 0, 0]),
            part("Receiver", "Cube", [0, 0, 0.1], [0.04, 0.045, 0.17], "gunmetal"),
            part("Forend", "Cube", [0, -0.012, 0.27], [0.045, 0.05, 0.18], "olive"),
            barrel("Barrel", 0.18, 0.64, 0.017, "gunmetal", y=0.008),
            barrel("Crown", 0.63, 0.66, 0.021, "black", y=0.008),
            part("Magazine", "Cube", [0, -0.04, 0.12], [0.03, 0.04, 0.06], "black"),
            part("BoltHandle", "Cube", [0.03, 0.008, 0.05], [0.03, 0.008, 0.008], "steel"),
            part("BoltKnob", "Sphere", [0.047, 0.008, 0.05], [0.014, 0.014, 0.014], "steel"),
            *scope("Scope", 0.0, 0.24, 0.04, 0.055),
        ],
    },
    {
        "name": "MarksmanRifle",  # semi-automatic, ten rounds
        "fields": dict(
            fireSnd="shot_marksman", damage=60, force=300, range=300, fireRate=0.25, semiAuto=True,
            bulletsPerClip=10, bulletsLeft=10, bulletsToReload=10, ammo=60, maxAmmo=120, reloadTime=2.2,
            readyTime=0.7, shotSpread=0.009, kickUp=0.5, kickSide=0.2, kickRoll=6, useViewClimb=True,
            viewClimbUp=5, viewClimbSide=0.5, viewClimbRight=0, zoomFOV=16, zoomFOVDz=20, swayAmountZoomed=0.4,
            zoomIdleSwayAmt=0.6, kickBackAmtUnzoom=-0.03, kickBackAmtZoom=-0.015, shotHearingRadius=80,
            tracerDist=300, tracerOffset=[0.12, -0.09, 0.3], barrelSmokeShots=3, barrelSmokeDuration=1.1,
            barrelSmokeOffset=[0.12, -0.08, 0.55], muzzleSmokeOffset=[0.12, -0.08, 0.6], muzzleSmokeAlpha=0.25,
            muzzleLightDelay=0.05, muzzleLightReduction=110, shellScale=[1, 1, 1.1], shellForce=0.15, shellUp=0.75,
            shellSide=1, shellForward=0.1, shellRotateUp=0.25, shellRotateSide=0.25, shellDuration=5),
        "casings": CASING_POOL,
        "flash": 0.14, "light": ([1.0, 0.86, 0.58], 6),
        "animation": (0.18, 2.2, 0.7),
        "position": [0.15, -0.17, 0.32],
        "muzzle": 0.62, "bore": 0.007, "eject": [0.03, 0.015, 0.1],
        "parts": lambda: [
            part("Stock", "Cube", [0, -0.03, -0.1], [0.04, 0.07, 0.25], "tan"),
            part("Grip", "Cube", [0, -0.07, 0.02], [0.032, 0.07, 0.04], "black", rotation=[-18, 0, 0]),
            part("Receiver", "Cube", [0, 0, 0.1], [0.042, 0.05, 0.18], "tan"),
            part("Handguard", "Cube", [0, 0.002, 0.28], [0.042, 0.045, 0.18], "polymer"),
            barrel("Barrel", 0.3, 0.6, 0.014, "gunmetal", y=0.005),
            part("MuzzleBrake", "Cube", [0, 0.005, 0.605], [0.022, 0.022, 0.03], "black"),
            part("Magazine", "Cube", [0, -0.055, 0.12], [0.03, 0.07, 0.05], "black", rotation=[8, 0, 0]),
            part("Rail", "Cube", [0, 0.03, 0.13], [0.02, 0.01, 0.2], "black"),
            *scope("Scope", 0.04, 0.22, 0.034, 0.058),
        ],
    },
    {
        "name": "AssaultRifle",  # semi, three-round burst and automatic; starts on burst
        "fields": dict(
            fireSnd="shot_rifle", damage=34, force=200, range=200, fireRate=0.1, fireModeSelectable=True,
            burstAndAuto=True, burstFire=True, burstShots=3, bulletsPerClip=30, bulletsLeft=30,
            bulletsToReload=30, ammo=120, maxAmmo=240, reloadTime=2.3, readyTime=0.6, shotSpread=0.016,
            kickUp=1.0, kickSide=0.5, kickRoll=8, useViewClimb=True, viewClimbUp=1.2, viewClimbSide=0.6,
            viewClimbRight=0.1, useRecoilIncrease=True, shotsBeforeRecoil=4, zoomFOV=30, zoomFOVDz=34,
            shotHearingRadius=75, tracerDist=200, tracerOffset=[0.12, -0.1, 0.25], barrelSmokeShots=10,
            barrelSmokeDuration=1.3, barrelSmokeOffset=[0.12, -0.09, 0.5], muzzleSmokeOffset=[0.12, -0.09, 0.55],
            muzzleSmokeAlpha=0.2, muzzleLightDelay=0.04, muzzleLightReduction=140, shellScale=[0.9, 0.9, 0.9],
            shellForce=0.14, shellUp=0.8, shellSide=1, shellForward=0.15, shellRotateUp=0.3, shellRotateSide=0.3,
            shellDuration=4),
        "casings": CASING_POOL,
        "flash": 0.13, "light": ([1.0, 0.76, 0.42], 6),
        "animation": (0.1, 2.3, 0.6),
        "position": [0.15, -0.17, 0.32],
        "muzzle": 0.53, "bore": 0.007, "eject": [0.03, 0.01, 0.1],
        "parts": lambda: [
            part("Stock", "Cube", [0, -0.02, -0.1], [0.04, 0.065, 0.2], "black"),
            part("Grip", "Cube", [0, -0.07, 0.02], [0.03, 0.07, 0.035], "black", rotation=[-20, 0, 0]),
            part("Receiver", "Cube", [0, 0, 0.1], [0.042, 0.055, 0.19], "black"),
            part("Handguard", "Cube", [0, 0, 0.28], [0.046, 0.05, 0.17], "polymer"),
            barrel("Barrel", 0.36, 0.5, 0.013, "gunmetal", y=0.005),
            part("FlashHider", "Cube", [0, 0.005, 0.515], [0.018, 0.018, 0.03], "black"),
            part("FrontSight", "Cube", [0, 0.035, 0.34], [0.008, 0.03, 0.01], "black"),
            part("Magazine", "Cube", [0, -0.07, 0.15], [0.028, 0.1, 0.045], "polymer", rotation=[14, 0, 0]),
            part("SightBody", "Cube", [0, 0.045, 0.09], [0.03, 0.03, 0.05], "black"),
            part("SightLens", "Cube", [0, 0.048, 0.116], [0.024, 0.02, 0.003], "red"),
        ],
    },
    {
        "name": "SMG",  # compact and fast
        "fields": dict(
            fireSnd="shot_smg", damage=22, force=120, range=120, fireRate=0.065, bulletsPerClip=32, bulletsLeft=32,
            bulletsToReload=32, ammo=160, maxAmmo=320, reloadTime=1.8, readyTime=0.45, shotSpread=0.025,
            kickUp=0.8, kickSide=0.6, kickRoll=10, useViewClimb=True, viewClimbUp=0.8, viewClimbSide=0.7,
            viewClimbRight=0.1, useRecoilIncrease=True, shotsBeforeRecoil=6, zoomFOV=40, zoomFOVDz=44,
            shotHearingRadius=55, tracerDist=120, tracerOffset=[0.11, -0.1, 0.2], barrelSmokeShots=14,
            barrelSmokeDuration=1.0, barrelSmokeOffset=[0.11, -0.09, 0.4], muzzleSmokeOffset=[0.11, -0.09, 0.45],
            muzzleSmokeAlpha=0.18, muzzleLightDelay=0.03, muzzleLightReduction=180, shellScale=[0.75, 0.75, 0.6],
            shellForce=0.12, shellUp=0.9, shellSide=0.9, shellForward=0.2, shellRotateUp=0.4, shellRotateSide=0.35,
            shellDuration=4),
        "casings": CASING_POOL,
        "flash": 0.1, "light": ([1.0, 0.9, 0.62], 5),
        "animation": (0.07, 1.8, 0.45),
        "position": [0.14, -0.16, 0.32],
        "muzzle": 0.38, "bore": 0.006, "eject": [0.028, 0.012, 0.08],
        "parts": lambda: [
            part("Stock", "Cube", [0, 0, -0.06], [0.012, 0.04, 0.14], "steel"),
            part("ButtPad", "Cube", [0, -0.01, -0.13], [0.035, 0.06, 0.012], "black"),
            part("Grip", "Cube", [0, -0.065, 0.03], [0.03, 0.07, 0.035], "polymer", rotation=[-12, 0, 0]),
            part("Receiver", "Cube", [0, 0, 0.12], [0.04, 0.05, 0.2], "polymer"),
            barrel("Barrel", 0.22, 0.37, 0.014, "gunmetal", y=0.004),
            part("Magazine", "Cube", [0, -0.08, 0.15], [0.026, 0.12, 0.035], "black"),
            part("RearSight", "Cube", [0, 0.032, 0.04], [0.02, 0.015, 0.012], "black"),
            part("FrontSight", "Cube", [0, 0.03, 0.21], [0.008, 0.012, 0.01], "black"),
            part("Handstop", "Cube", [0, -0.04, 0.2], [0.02, 0.035, 0.02], "black"),
        ],
    },
    {
        "name": "Shotgun",  # pump action, eight pellets, loaded a shell at a time
        "fields": dict(
            fireSnd="shot_shotgun", damage=18, force=90, range=60, fireRate=0.9, semiAuto=True, projectileCount=8,
            bulletsPerClip=6, bulletsLeft=6, bulletsToReload=1, ammo=30, maxAmmo=48, reloadTime=0.55,
            readyTime=0.7, shotSpread=0.07, kickUp=3, kickSide=1, kickRoll=15, useViewClimb=True, viewClimbUp=1.5,
            viewClimbSide=0.5, viewClimbRight=0, zoomFOV=45, zoomFOVDz=48, shotHearingRadius=65, tracerDist=45,
            tracerOffset=[0.12, -0.1, 0.3], barrelSmokeShots=1, barrelSmokeDuration=1.4,
            barrelSmokeOffset=[0.12, -0.09, 0.6], muzzleSmokeOffset=[0.12, -0.09, 0.65], muzzleSmokeAlpha=0.35,
            muzzleLightDelay=0.07, muzzleLightReduction=80, shellScale=[1, 1, 1], shellEjectDelay=0.4,
            shellForce=0.18, shellUp=0.7, shellSide=1, shellForward=0.05, shellRotateUp=0.2, shellRotateSide=0.2,
            shellDuration=6),
        "casings": SHOTGUN_SHELL_POOL,
        "flash": 0.22, "light": ([1.0, 0.66, 0.32], 8),
        "animation": (0.45, 0.55, 0.7),
        "position": [0.15, -0.17, 0.32],
        "muzzle": 0.7, "bore": 0.01, "eject": [0.03, 0.015, 0.12],
        "parts": lambda: [
            part("Stock", "Cube", [0, -0.04, -0.1], [0.042, 0.08, 0.26], "walnut"),
            part("Grip", "Cube", [0, -0.06, 0.03], [0.035, 0.06, 0.05], "walnut", rotation=[-10, 0, 0]),
            part("Receiver", "Cube", [0, 0, 0.12], [0.045, 0.06, 0.19], "black"),
            barrel("Barrel", 0.2, 0.69, 0.022, "gunmetal", y=0.012),
            barrel("Tube", 0.2, 0.62, 0.018, "gunmetal", y=-0.014),
            part("Pump", "Cube", [0, -0.016, 0.38], [0.04, 0.04, 0.14], "walnut"),
            part("Bead", "Sphere", [0, 0.027, 0.67], [0.008, 0.008, 0.008], "brass"),
            part("TriggerGuard", "Cube", [0, -0.036, 0.07], [0.01, 0.02, 0.05], "black"),
        ],
    },
    {
        "name": "AntiMaterielRifle",  # heavy, five rounds, a muzzle brake and a bipod
        "fields": dict(
            fireSnd="shot_heavy", damage=250, force=1500, range=500, fireRate=1.6, semiAuto=True, bulletsPerClip=5,
            bulletsLeft=5, bulletsToReload=5, ammo=15, maxAmmo=25, reloadTime=3.4, readyTime=1.2,
            shotSpread=0.007, kickUp=0.6, kickSide=0.2, kickRoll=10, useViewClimb=True, viewClimbUp=10,
            viewClimbSide=1, viewClimbRight=0, zoomFOV=12, zoomFOVDz=15, swayAmountZoomed=0.3,
            zoomIdleSwayAmt=0.5, kickBackAmtUnzoom=-0.07, kickBackAmtZoom=-0.035, shotHearingRadius=130,
            tracerDist=500, tracerOffset=[0.13, -0.1, 0.35], barrelSmokeShots=1, barrelSmokeDuration=2.2,
            barrelSmokeOffset=[0.13, -0.09, 0.75], muzzleSmokeOffset=[0.13, -0.09, 0.8], muzzleSmokeAlpha=0.4,
            muzzleLightDelay=0.08, muzzleLightReduction=70, shellScale=[1.6, 1.6, 1.8], shellForce=0.3,
            shellUp=0.6, shellSide=1, shellForward=0.05, shellRotateUp=0.2, shellRotateSide=0.15, shellDuration=6),
        "casings": CASING_POOL,
        "flash": 0.3, "light": ([1.0, 0.72, 0.38], 10),
        "animation": (0.35, 3.4, 1.2),
        "position": [0.16, -0.18, 0.34],
        "muzzle": 0.86, "bore": 0.012, "eject": [0.035, 0.02, 0.1],
        "parts": lambda: [
            part("Stock", "Cube", [0, -0.03, -0.12], [0.05, 0.09, 0.24], "od"),
            part("CheekRest", "Cube", [0, 0.025, -0.1], [0.04, 0.02, 0.14], "black"),
            part("Grip", "Cube", [0, -0.08, 0.03], [0.036, 0.08, 0.045], "black", rotation=[-15, 0, 0]),
            part("Receiver", "Cube", [0, 0, 0.14], [0.055, 0.065, 0.26], "od"),
            barrel("Barrel", 0.27, 0.8, 0.026, "gunmetal", y=0.006),
            part("MuzzleBrake", "Cube", [0, 0.006, 0.82], [0.05, 0.035, 0.07], "black"),
            part("Magazine", "Cube", [0, -0.06, 0.16], [0.04, 0.06, 0.09], "black"),
            part("BipodLeft", "Cube", [-0.02, -0.06, 0.55], [0.008, 0.1, 0.008], "black", rotation=[0, 0, -15]),
            part("BipodRight", "Cube", [0.02, -0.06, 0.55], [0.008, 0.1, 0.008], "black", rotation=[0, 0, 15]),
            part("CarryHandle", "Cube", [0, 0.045, 0.3], [0.012, 0.02, 0.06], "black"),
            *scope("Scope", 0.02, 0.3, 0.05, 0.07),
        ],
    },
]

COMMON_FIELDS = dict(
    bulletMask=BULLET_MASK,
    reloadSnd="reload",
    reloadLastSnd="bolt",
    noammoSnd="empty_click",
    readySnd="click",
    fireVol=1.0,
    unzoomXPosition=0,
    unzoomYPosition=0,
    zoomXPosition=-0.1,
    zoomYPosition=0.045,
    zoomZPosition=-0.02,
    sprintXPosition=0.06,
    sprintYPosition=-0.03,
    smokeForward=0.15,
    # Aimed, the gun is held steady: shots leave along the weapon, and a full walking bob would swing them
    # a degree and a half off the reticle, a sixth of the sniper scope's view.
    zoomBobAngles=[0.1, 0.1, 0.1],
    zoomBobPosition=[0.3, 0.3, 0.3],
)


def flash_material():
    return {"name": "MuzzleFlash", "blend": "Additive", "colors": [{"name": "_TintColor", "value": [1, 1, 1, 0.5]}]}


def gun(spec):
    name = spec["name"]
    base = HOLDER + "/" + name
    fields = dict(COMMON_FIELDS)
    if spec["casings"] == SHOTGUN_SHELL_POOL:
        fields["reloadSnd"] = "reload_shell"
    fields.update(spec["fields"])
    fields.update(
        weaponMesh=base + "/Mesh",
        muzzleFlash=base + "/Mesh/Muzzle",
        muzzleLightObj=base + "/Mesh/Muzzle/Light",
        shellEjectPosition=base + "/Mesh/ShellEject",
        shellRBPoolIndex=spec["casings"],
        barrelSmokeParticles=SMOKE + "/" + name + "Barrel#ParticleEmitter",
        muzzleSmokeParticles=SMOKE + "/" + name + "Muzzle#ParticleEmitter",
    )
    color, light_range = spec["light"]
    size = spec["flash"]
    bore = spec["bore"]
    muzzle = obj("Muzzle", position=[0, bore, spec["muzzle"] + size * 0.1], scale=[size, size, size],
                 components=[comp("Renderer", mesh="Quad", castShadows=False, materials=[flash_material()])],
                 children=[obj("Light", components=[comp("Light", kind="Point", color=color + [1], intensity=0,
                                                         range=light_range)])])
    mesh = obj("Mesh", components=[model_animator(*spec["animation"])],
               children=spec["parts"]() + [muzzle, obj("ShellEject", position=spec["eject"])])
    return obj(name, position=spec["position"], components=[comp("WeaponBehavior", **fields)], children=[mesh])


def smoke_emitters():
    """Barrel and muzzle smoke of each gun. They live outside the holder (every child of the holder is a
    weapon slot); the weapon moves them to the muzzle before it emits, and their particles stay in the
    world."""
    emitters = []
    for spec in GUNS:
        alpha = spec["fields"].get("muzzleSmokeAlpha", 0.25)
        emitters.append(obj(spec["name"] + "Barrel", components=[comp(
            "ParticleEmitter", playOnAwake=False, emissionRate=1, maxParticles=160, lifetime=1.4, startSpeed=0.12,
            coneAngle=20, startSize=0.02, endSize=0.14, startColor=[0.78, 0.78, 0.76, 0.3],
            endColor=[0.82, 0.82, 0.8, 0], gravityModifier=-0.02)]))
        emitters.append(obj(spec["name"] + "Muzzle", components=[comp(
            "ParticleEmitter", playOnAwake=False, emissionRate=6, maxParticles=60, lifetime=0.8, startSpeed=0.6,
            coneAngle=35, startSize=0.05, endSize=0.3, startColor=[0.85, 0.85, 0.83, alpha],
            endColor=[0.9, 0.9, 0.88, 0], gravityModifier=-0.01)]))
    return obj("WeaponSmoke", children=emitters)


def weapon_holder():
    """The holder below the main camera: inventory, view model, pivot, the three shared sources (shots,
    other sounds, alternate shots), then the slots."""
    sources = [comp("AudioSource", playOnAwake=False, spatialBlend=0, volume=1.0) for _ in range(3)]
    slots = [obj("Unarmed", components=[comp("WeaponBehavior", unarmed=True)])]
    slots += [gun(spec) for spec in GUNS]
    return obj(
        "WeaponHolder",
        position=[0, 0, 0],
        components=[
            comp("WeaponInventory", switchTime=0.4),
            comp("ViewModelController", positionSmoothTime=0.1),
            comp("WeaponPivotControl", deadZoneZooming=False),
            *sources,
        ],
        children=slots,
    )


def camera_anims():
    return comp("CamAndWeapAnims", bobCyclesPerMetre=0.6, curves=CAMERA_CURVES)


def casing():
    """A spent rifle casing: a small brass cylinder that falls, clinks and fades (ShellEjector)."""
    return obj(
        "Casing",
        layer=CASING_LAYER,
        components=[
            comp("Rigidbody", mass=0.05, useGravity=True, drag=0.05, angularDrag=0.05),
            comp("BoxCollider", size=[0.012, 0.012, 0.04]),
            comp("ShellEjector", parentedTime=0.1, fadeTime=0.5),
            comp("AudioSource", clip="click", playOnAwake=False, spatialBlend=1, volume=0.25, minDistance=1,
                 maxDistance=15, pitch=1.6),
        ],
        children=[part("Case", "Cylinder", [0, 0, 0], [0.011, 0.04, 0.011], "brass", rotation=BARREL)],
    )


def shotgun_shell():
    """A spent shotgun shell: a red hull on a brass head."""
    return obj(
        "ShotgunShell",
        layer=CASING_LAYER,
        components=[
            comp("Rigidbody", mass=0.06, useGravity=True, drag=0.05, angularDrag=0.05),
            comp("BoxCollider", size=[0.02, 0.02, 0.065]),
            comp("ShellEjector", parentedTime=0.1, fadeTime=0.5),
            comp("AudioSource", clip="click", playOnAwake=False, spatialBlend=1, volume=0.2, minDistance=1,
                 maxDistance=15, pitch=1.1),
        ],
        children=[
            part("Hull", "Cylinder", [0, 0, 0.007], [0.019, 0.05, 0.019], "hull", rotation=BARREL),
            part("Head", "Cylinder", [0, 0, -0.025], [0.02, 0.014, 0.02], "brass", rotation=BARREL),
        ],
    )


# Pools the scene's spawner keeps after the bullet marks, in pool index order.
CASING_POOLS = [
    {"prefab": "Casing", "prewarm": 40, "maxCount": 40, "recycleOldest": True},
    {"prefab": "ShotgunShell", "prewarm": 16, "maxCount": 16, "recycleOldest": True},
]

TEMPLATES = {"Casing": casing, "ShotgunShell": shotgun_shell}
