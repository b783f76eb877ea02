"""Story two: the hill compound. A walled compound (a chest-high wall with a south gate and a west gate)
holds a courtyard with the hostage tied to a post, barracks to the east and a villa to the north; a cliff
road with a watchtower runs outside its west wall. The player comes in by the south road, where the key
lies at the gate guard's booth, or along the cliff road.

Axes: +Z north, +X east; a yaw of 0 faces north."""

import figures
import props
from content_lib import Solids, block, building, comp, obj, renderer
from weapons import WALK_IN_LAYER
from level_lib import Area, effects, ground, level_objects, loader, perimeter, sky
from hud import game_state, hud_canvas, npc_groups, pause_menu, screens_canvas

HALF = 90

# The road from the gate markers through the key's booth and the south gate to the hostage: kept clear.
KEY_POSITION = [0, 0.9, -35]
HOSTAGE_POSITION = [0, 0, 4]


def areas():
    gate = (Area("Gate", "Easy")
            .spawn([-1.5, 0, -44], 0, "Road").spawn([0, 0, -45.5], 0, "Road").spawn([1.5, 0, -44], 0, "Road")
            .route("Road", [[-2, 0, -46], [2, 0, -37]]))
    courtyard = (Area("Courtyard", "Medium")
                 .spawn([-9, 0, -10], 180, "West").spawn([9, 0, -8], 180, "East")
                 .spawn([-12, 0, 8], 180, "West").spawn([12, 0, 10], 180, "East")
                 .route("West", [[-10, 0, -12], [-12, 0, 10]])
                 .route("East", [[10, 0, -10], [12, 0, 12]]))
    barracks = (Area("Barracks", "Medium")
                .spawn([26, 0, -18], 200, "Front").spawn([28, 0, 0], 240, "Front")
                .spawn([30, 4.25, 14], 180, "Roof")
                .route("Front", [[24, 0, -20], [29, 0, -2]])
                .route("Roof", [[27, 4.25, 14], [33, 4.25, 14]]))
    villa = (Area("Villa", "Professional")
             .spawn([-10, 0, 26], 180, "Terrace").spawn([10, 0, 28], 180, "Terrace")
             .spawn([0, 7.25, 33], 180, "Roof")
             .route("Terrace", [[-12, 0, 26], [12, 0, 26]])
             .route("Roof", [[-6, 7.25, 33], [6, 7.25, 33]]))
    cliff = (Area("CliffRoad", "Hell")
             .spawn([-52, 0, -24], 90, "Road").spawn([-56, 0, -4], 90, "Road").spawn([-50, 0, 14], 90, "Road")
             .spawn([-46, 6.05, -12], 90, "Lookout")
             .route("Road", [[-52, 0, -28], [-52, 0, 16]])
             .route("Lookout", [[-46, 6.05, -12]], wait=4))
    return [gate, courtyard, barracks, villa, cliff]


# (playerSpawnArea, numberOfEnemies, minEnemiesInArea) per level; entry 0 is the testing switch's.
# Area indices: 0 Gate, 1 Courtyard, 2 Barracks, 3 Villa, 4 CliffRoad.
RECORDS = [
    (0, 3, 1),
    (0, 3, 1),
    (0, 4, 1),
    (0, 4, 2),
    (0, 5, 1),
    (4, 5, 1),
    (0, 6, 2),
    (0, 6, 3),
    (0, 7, 1),
    (4, 8, 2),
    (0, 9, 3),
]

TIMING = {"useTime": True, "minutes": 3, "seconds": 59, "useMinimap": True}

BARRELS = [[30, 0, -24], [-22, 0, 30], [22, 0, 32]]

WALL_HEIGHT = 1.4


def wall(solids, name, a, b):
    """A straight stretch of the compound wall from a to b (x, z), along one axis."""
    cx, cz = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    sx = abs(b[0] - a[0]) or 0.8
    sz = abs(b[1] - a[1]) or 0.8
    return block(solids, name, [cx, WALL_HEIGHT / 2, cz], [sx, WALL_HEIGHT, sz], "plaster")


def barrel(name, pos):
    return obj(name, position=[pos[0], 0.6, pos[2]], scale=[0.8, 0.6, 0.8],
               components=[renderer("Cylinder", "barrel", name="RedBarrel"),
                           comp("BoxCollider", size=[0.9, 2, 0.9]),
                           comp("DamageReceiver", kind="Explosive", hitPoints=25, explosionDamage=150,
                                explosionRadius=5, explosionForce=12, explosionDelay=0.15),
                           comp("ExplosiveEnemy")])


def breakable_crate(name, x, z, size=1.2):
    return obj(name, layer=1, position=[x, size / 2, z], scale=[size, size, size],
               components=[renderer("Cube", [0.66, 0.5, 0.3], name="Planks"), comp("BoxCollider"),
                           comp("DamageReceiver", kind="Breakable", hitPoints=40, brokenTemplate="CrateDebris", breakForce=4,
                                breakRadius=2)])


def environment(solids):
    c = [ground(HALF + 10, "sand"), perimeter(solids, HALF, 6, "brick")]
    c.append(obj("Roads", children=[
        obj("SouthRoad", position=[0, 0.01, -40], scale=[6, 0.02, 100], components=[renderer("Cube", "road")]),
        obj("CliffRoadStrip", position=[-52, 0.01, -5], scale=[7, 0.02, 110], components=[renderer("Cube", "road")]),
        obj("WestTrack", position=[-43, 0.01, 0], scale=[14, 0.02, 6], components=[renderer("Cube", "road")]),
    ]))
    # The compound wall, x -36..36 and z -28..40, with the south gate (x -7..7) and the west gate (z -4..4).
    c.append(obj("CompoundWall", children=[
        wall(solids, "SouthWest", (-36, -28), (-7, -28)),
        wall(solids, "SouthEast", (7, -28), (36, -28)),
        wall(solids, "North", (-36, 40), (36, 40)),
        wall(solids, "East", (36, -28), (36, 40)),
        wall(solids, "WestSouth", (-36, -28), (-36, -4)),
        wall(solids, "WestNorth", (-36, 4), (-36, 40)),
        block(solids, "GatePostWest", [-7.5, 2, -28], [1, 4, 1], "brick"),
        block(solids, "GatePostEast", [7.5, 2, -28], [1, 4, 1], "brick"),
        block(solids, "TowerSW", [-36, 3.5, -28], [3, 7, 3], "brick"),
        block(solids, "TowerSE", [36, 3.5, -28], [3, 7, 3], "brick"),
        block(solids, "TowerNE", [36, 3.5, 40], [3, 7, 3], "brick"),
        block(solids, "TowerNW", [-36, 3.5, 40], [3, 7, 3], "brick"),
    ]))
    c.append(obj("GateOutpost", children=[
        block(solids, "GuardBooth", [-5.5, 1.5, -35], [3, 3, 3], "concrete"),
        block(solids, "BoothTable", [-3.4, 0.45, -35], [1, 0.9, 1.6], "wood"),
        block(solids, "Barrier", [6, 0.5, -31], [5, 1, 0.4], "barrel"),
        block(solids, "CheckpointBags", [8, 0.55, -40], [3, 1.1, 0.7], "sandbag"),
    ]))
    c.append(obj("Courtyard", children=[
        obj("HostagePost", position=[0, 1.2, 4.8], scale=[0.25, 1.2, 0.25], components=[renderer("Cylinder", "wood")]),
        block(solids, "CrateWest", [-6, 0.7, -12], [1.4, 1.4, 1.4], "crate"),
        block(solids, "CrateEast", [7, 0.7, -16], [1.4, 1.4, 1.4], "crate"),
        breakable_crate("CrateLoose", -5, 14),
        block(solids, "Sandbags", [-15, 0.55, -2], [0.7, 1.1, 3], "sandbag"),
        block(solids, "TruckBed", [18, 1.0, -6], [2.4, 2.0, 6], "container_green"),
        block(solids, "TruckCab", [18, 1.2, -2], [2.4, 2.4, 2], "container_green"),
        block(solids, "Well", [-14, 0.5, 18], [2.5, 1, 2.5], "concrete"),
    ]))
    c.append(obj("Buildings", children=[
        building(solids, "Barracks", 30, 12, 10, 4, 16, "concrete", "roof"),
        building(solids, "Villa", 0, 34, 18, 7, 8, "plaster", "roof"),
        building(solids, "Garage", -26, 22, 10, 5, 12, "brick", "roof", windows=False),
        block(solids, "WaterTower", [-26, 3, -14], [4, 6, 4], "metal"),
    ]))
    c.append(obj("Cliff", children=[
        block(solids, "CliffFace", [-72, 6, 0], [10, 12, 160], "brick"),
        block(solids, "Watchtower", [-46, 3, -12], [3, 6, 3], "wood"),
        block(solids, "Boulders", [-60, 1, -40], [4, 2, 5], "concrete"),
        block(solids, "Guardrail", [-47, 0.5, 30], [0.4, 1, 20], "metal"),
    ]))
    c.append(obj("Barrels", children=[barrel("Barrel%d" % i, p) for i, p in enumerate(BARRELS)]))
    # Outside the gate: the guards' van and a car, lamps on the gate posts' line, a fence along the cliff road.
    c.append(obj("Roadside", children=[
        props.car(solids, "GuardVan", -16, -44, 90, [0.3, 0.34, 0.24], van=True),
        props.car(solids, "CarRoad", 16, -50, 0, [0.72, 0.66, 0.5]),
        props.lamp("GateLampWest", -9.5, -30, yaw=180),
        props.lamp("GateLampEast", 9.5, -30, yaw=180),
        props.fence("CliffFence", (-52, -30), (-52, 0)),
    ]))
    c.extend(sky([40, 30, 0], [1, 0.9, 0.75, 1], [0.46, 0.42, 0.38, 1], [0.78, 0.7, 0.6, 1], 0.005))
    return obj("Environment", active=False, children=c)


def hostage_objects():
    """The hostage's trigger (what the player walks into), the hostage character with its animator (kept
    apart from the trigger: hiding the trigger must not reset the animator before "Free" plays) and the
    key with its own trigger. Both triggers are on the walk-in layer, which the player's shots pass."""
    controller = {
        "defaultState": "Tied",
        "states": [
            {"name": "Tied", "length": 2, "loop": True, "transitions": [{"trigger": "Free", "to": "Freed"}]},
            {"name": "Freed", "length": 1.5, "loop": False, "exitTo": "Waving"},
            {"name": "Waving", "length": 1, "loop": True},
        ],
    }
    hostage = obj("Hostage", layer=WALK_IN_LAYER, position=[HOSTAGE_POSITION[0], 1.5, HOSTAGE_POSITION[2]],
                  components=[comp("BoxCollider", isTrigger=True, size=[5, 3, 5]),
                              comp("Hostage", hostageAnim="Level/HostageCharacter#Animator",
                                   msg="Please find key to release me.")])
    look = figures.style([0.95, 0.5, 0.1], headgear="hair", vest=False, boots=[0.2, 0.16, 0.12])
    bone_objects, bones = figures.parts(look, rifle=False)
    # The rope round the wrists, on the right hand (the hands are tied together behind the back).
    for o in bone_objects:
        if o["name"] == "HandR":
            o["children"].append(obj("Rope", position=[-0.05, -0.04, 0], scale=[0.16, 0.05, 0.1],
                                     components=[renderer("Cube", "wood", name="Rope")]))
    clips = [("Tied", "Kneel", None), ("Freed", "Stand", 0.9), ("Waving", "Wave", 0.4)]
    character = obj("HostageCharacter", position=HOSTAGE_POSITION, rotation=[0, 180, 0],
                    components=[comp("Animator", controller=controller), figures.figure_component(bones, clips)],
                    children=bone_objects)
    key = obj("Key", layer=WALK_IN_LAYER, position=KEY_POSITION,
              components=[comp("SphereCollider", isTrigger=True, radius=2.5),
                          comp("Key", hostage="Level/Hostage#Hostage"),
                          comp("Light", kind="Point", color=[1, 0.85, 0.3, 1], intensity=1.5, range=4)],
              children=[obj("Model", scale=[0.18, 0.06, 0.45], rotation=[0, 30, 0],
                            components=[renderer("Cube", "key", name="Brass")])])
    return [hostage, character, key]


def scene():
    solids = Solids()
    env = environment(solids)
    area_list = areas()
    reinforcements = [[0, 0, 0], [28, 0, -8], [0, 0, 26], [-52, 0, -4]]
    level = level_objects(area_list, RECORDS, TIMING, extra_children=hostage_objects(),
                          reinforcement_points=reinforcements)
    objects = [game_state(), loader(2), effects(), env, level, hud_canvas(), screens_canvas(), npc_groups(),
               *pause_menu()]
    hazards = [("barrel %d" % i, p) for i, p in enumerate(BARRELS)]
    return {"objects": objects}, area_list, solids, hazards
