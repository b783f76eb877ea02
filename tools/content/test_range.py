"""The test range: a level the weapon and mine scenarios own, so that a designer's edit of a story level
breaks only the tests about that level. It is no part of the game (it is written under tests/levels/, not
into the assets, and is in no build list): a scenario names the file and starts it.

Flat ground, one firing point, three guards in a row 47 m north (the middle one straight ahead, the others
12 m to either side) with their backs to the firing point, two mines on the ground to the north-east and
north-west, and cover to either side of the firing point. It is played as story one, level 1 (the stored
"Map" 1 and "CurrentLevelOfStoryOne" 1), with its own record. The scenarios aim by the numbers below; move
nothing here without their aims.

Axes: +Z north, +X east; a yaw of 0 faces north."""

from content_lib import Solids, block, obj, template_ref
from level_lib import Area, effects, ground, level_objects, loader, perimeter, sky
from hud import game_state, hud_canvas, npc_groups, pause_menu, screens_canvas

HALF = 60  # the range spans -HALF..HALF on both axes

FIRING_POINT = [0, 0, 0]
# The guards face away from the firing point (yaw 0): a test has a few seconds before one turns on it.
GUARDS = [[-12, 0, 47], [0, 0, 47], [12, 0, 47]]
# Mine0 is 23.3 m from the firing point on a bearing of 31 degrees; Mine1 is 30 m from it, far from Mine0's
# blast.
MINES = [[12, 0.3, 20], [-18, 0.3, 24]]


def areas():
    start = Area("FiringPoint", "Easy").spawn(FIRING_POINT, 0)
    targets = Area("Targets", "Easy")
    for position in GUARDS:
        targets.spawn(position, 0)
    return [start, targets]


# (playerSpawnArea, numberOfEnemies, minEnemiesInArea); entry 0 is the testing switch's, entry 1 level 1's.
# Each guard draws its marker, so which guard stands where follows the seed: a scenario says where its seed
# puts them.
RECORDS = [(0, 3, 1), (0, 3, 1)]

TIMING = {"useTime": True, "minutes": 4, "seconds": 59, "useMinimap": True}


def environment(solids):
    c = [
        ground(HALF + 10, "ground"),
        perimeter(solids, HALF, 4, "concrete"),
        # Cover beside the firing point, off every line the scenarios shoot or run along.
        obj("Cover", children=[
            block(solids, "SandbagsWest", [-6, 0.55, 4], [3, 1.1, 0.7], "sandbag"),
            block(solids, "SandbagsEast", [7, 0.55, -2], [0.7, 1.1, 3], "sandbag"),
            block(solids, "Wall", [-22, 1.5, 10], [6, 3, 0.5], "concrete"),
            block(solids, "Crates", [20, 0.7, 0], [1.4, 1.4, 1.4], "crate"),
        ]),
        *sky([48, -35, 0], [1, 0.95, 0.85, 1], [0.42, 0.45, 0.5, 1], [0.66, 0.72, 0.78, 1], 0.0045),
    ]
    return obj("Environment", active=False, children=c)


def scene():
    solids = Solids()
    env = environment(solids)
    area_list = areas()
    mines = obj("Mines", children=[template_ref("Mine", position=p, new_name="Mine%d" % i)
                                   for i, p in enumerate(MINES)])
    level = level_objects(area_list, RECORDS, TIMING, extra_children=[mines], reinforcement_points=[[0, 0, 50]])
    objects = [game_state(), loader(1), effects(), env, level, hud_canvas(), screens_canvas(), npc_groups(),
               *pause_menu()]
    return {"objects": objects}
