"""Story one: the harbour town. A central plaza ringed by four districts about 45 m out (warehouses to the
north, the rail yard east, the docks west, the fuel depot south), corner blocks and a skyline beyond them.
From the plaza every district is in rifle range; from one district to the one across the town is a
90-110 m shot. Land mines lie on the side streets between the districts.

Axes: +Z north, +X east; a yaw of 0 faces north."""

import props
from content_lib import PALETTE, Solids, block, building, comp, obj, renderer, shaped_block, template_ref
from level_lib import Area, effects, ground, level_objects, loader, perimeter, sky
from hud import game_state, hud_canvas, npc_groups, pause_menu, screens_canvas

HALF = 100  # the map spans -HALF..HALF on both axes


def areas():
    plaza = (Area("Plaza", "Easy")
             .spawn([0, 0, -4], 0, "Ring").spawn([-5, 0, -2], 0, "Ring").spawn([5, 0, -3], 0, "Ring")
             .spawn([-9, 0, 4], 0, "West").spawn([9, 0, 3], 0, "East")
             .route("Ring", [[-6, 0, -7], [6, 0, -7], [6, 0, 5], [-6, 0, 5]], ping_pong=False, wait=1.5)
             .route("West", [[-10, 0, 4], [-10, 0, -9]])
             .route("East", [[10, 0, 3], [10, 0, -9]]))
    warehouses = (Area("Warehouses", "Medium")
                  .spawn([0, 0, 44], 180, "Yard").spawn([-8, 0, 46], 180, "Yard").spawn([8, 0, 45], 180, "Yard")
                  .spawn([-13, 8.25, 52], 180, "RoofWest").spawn([13, 6.25, 53], 180, "RoofEast")
                  .route("Yard", [[-6, 0, 45], [6, 0, 45], [0, 0, 49]], ping_pong=False)
                  .route("RoofWest", [[-19, 8.25, 53], [-9, 8.25, 53]])
                  .route("RoofEast", [[10, 6.25, 54], [19, 6.25, 54]]))
    railyard = (Area("RailYard", "Medium")
                .spawn([42, 0, 4], 270, "Track").spawn([44, 0, 14], 270, "Track").spawn([46, 0, -4], 270, "Track")
                .spawn([50, 2.65, 2], 270, "ContainerTop")
                .route("Track", [[42, 0, -6], [42, 0, 16]])
                .route("ContainerTop", [[50, 2.65, 0], [50, 2.65, 4]]))
    docks = (Area("Docks", "Professional")
             .spawn([-42, 0, 2], 90, "Quay").spawn([-44, 0, 14], 90, "Quay").spawn([-46, 0, -6], 90, "Quay")
             .spawn([-54, 5.25, 10], 90, "ShedRoof")
             .route("Quay", [[-44, 0, -8], [-44, 0, 16]])
             .route("ShedRoof", [[-54, 5.25, 5], [-54, 5.25, 15]]))
    depot = (Area("FuelDepot", "Hell")
             .spawn([0, 0, -44], 0, "Tanks").spawn([-7, 0, -46], 0, "Tanks").spawn([7, 0, -45], 0, "Tanks")
             .spawn([0, 4.25, -60], 0, "Office")
             .route("Tanks", [[-9, 0, -44], [9, 0, -44], [9, 0, -50], [-9, 0, -50]], ping_pong=False)
             .route("Office", [[-3, 4.25, -60], [3, 4.25, -60]]))
    return [plaza, warehouses, railyard, docks, depot]


# (playerSpawnArea, numberOfEnemies, minEnemiesInArea) per level; entry 0 is the testing switch's.
# Area indices: 0 Plaza, 1 Warehouses, 2 RailYard, 3 Docks, 4 FuelDepot.
RECORDS = [
    (0, 3, 1),
    (0, 3, 1),
    (0, 4, 2),
    (3, 4, 1),
    (0, 5, 1),
    (2, 6, 2),
    (0, 6, 3),
    (4, 7, 1),
    (1, 8, 2),
    (0, 8, 4),
    (3, 9, 3),
    (0, 10, 2),
    (2, 12, 3),
]

TIMING = {"useTime": True, "minutes": 4, "seconds": 59, "useMinimap": True}

MINES = [[22, 0.3, 24], [-24, 0.3, 26], [25, 0.3, -22], [-25, 0.3, -24], [62, 0.3, 28], [-62, 0.3, -24], [30, 0.3, 62],
         [-34, 0.3, -60]]

BARRELS = [[-21, 0, -47], [21, 0, -47], [55, 0, 22], [-58, 0, 22]]


def crate(solids, name, x, z, size=1.4, stack=1, color="crate"):
    out = []
    for i in range(stack):
        out.append(block(solids, name + ("" if i == 0 else "_%d" % i), [x, size / 2 + i * size, z],
                         [size, size, size], color))
    return out


def breakable_crate(name, x, z, size=1.2):
    """A wooden crate that breaks under fire (a breakable on layer 1: cover that gives way)."""
    return obj(name, layer=1, position=[x, size / 2, z], scale=[size, size, size],
               components=[renderer("Cube", [0.66, 0.5, 0.3], name="Planks"), comp("BoxCollider"),
                           comp("DamageReceiver", kind="Breakable", hitPoints=40, brokenTemplate="CrateDebris", breakForce=4,
                                breakRadius=2)])


def barrel(name, pos):
    return obj(name, position=[pos[0], 0.6, pos[2]], scale=[0.8, 0.6, 0.8],
               components=[renderer("Cylinder", "barrel", name="RedBarrel"),
                           comp("BoxCollider", size=[0.9, 2, 0.9]),
                           comp("DamageReceiver", kind="Explosive", hitPoints=25, explosionDamage=150,
                                explosionRadius=5, explosionForce=12, explosionDelay=0.15),
                           comp("ExplosiveEnemy")])


def sandbags(solids, name, x, z, length=3.0, along_x=True):
    size = [length, 1.1, 0.7] if along_x else [0.7, 1.1, length]
    return block(solids, name, [x, 0.55, z], size, "sandbag")


def environment(solids):
    c = []
    c.append(ground(HALF + 10, "ground"))
    c.append(perimeter(solids, HALF, 5, "concrete"))
    # Streets: render-only strips that lead the eye from the plaza to each district.
    c.append(obj("Streets", children=[
        obj("NorthStreet", position=[0, 0.01, 28], scale=[8, 0.02, 40], components=[renderer("Cube", "road")]),
        obj("SouthStreet", position=[0, 0.01, -26], scale=[8, 0.02, 36], components=[renderer("Cube", "road")]),
        obj("EastStreet", position=[28, 0.01, 2], scale=[40, 0.02, 8], components=[renderer("Cube", "road")]),
        obj("WestStreet", position=[-28, 0.01, 2], scale=[40, 0.02, 8], components=[renderer("Cube", "road")]),
        obj("PlazaPaving", position=[0, 0.005, 0], scale=[30, 0.02, 30], components=[renderer("Cube", "sand")]),
    ]))

    plaza = [
        sandbags(solids, "SandbagsWest", -8, 8),
        sandbags(solids, "SandbagsEast", 8, 9),
        sandbags(solids, "SandbagsNorth", 0, 16, 4),
        sandbags(solids, "SandbagsSouth", -2, -12, 3),
        block(solids, "FountainBasin", [16, 0.4, -14], [5, 0.8, 5], "concrete"),
        block(solids, "Statue", [16, 2.3, -14], [1, 3.2, 1], "metal"),
        block(solids, "Kiosk", [-16, 1.5, -12], [4, 3, 4], "plaster"),
        breakable_crate("CrateA", -12, -6),
        breakable_crate("CrateB", 12, -7),
        *crate(solids, "Crates", 14, 6, stack=2),
        block(solids, "Bench", [-4, 0.25, 9], [2.4, 0.5, 0.6], "wood"),
    ]
    c.append(obj("Plaza", children=plaza))

    warehouses = [
        building(solids, "WarehouseWest", -15, 57, 16, 8, 12, "brick", "roof", windows=False),
        building(solids, "WarehouseEast", 15, 58, 14, 6, 12, "metal", "roof", windows=False),
        *crate(solids, "YardCrates", -4, 54, stack=2),
        breakable_crate("YardCrateA", 3, 52),
        block(solids, "YardContainer", [1, 1.3, 60], [6, 2.6, 2.6], "container_blue"),
        block(solids, "LoadingRamp", [-15, 0.6, 49.4], [6, 1.2, 1.2], "concrete"),
    ]
    c.append(obj("Warehouses", children=warehouses))

    railyard = [
        block(solids, "ContainerRed", [50, 1.3, 2], [2.6, 2.6, 6], "container_red"),
        block(solids, "ContainerBlue", [50, 1.3, 16], [2.6, 2.6, 6], "container_blue"),
        block(solids, "ContainerGreen", [56, 1.3, 7], [2.6, 2.6, 6], "container_green"),
        block(solids, "ContainerStacked", [56, 3.9, 7], [2.6, 2.6, 6], "container_red"),
        block(solids, "SignalBox", [60, 2, -10], [3, 4, 3], "brick"),
        obj("RailWest", position=[63, 0.08, 0], scale=[0.2, 0.16, 180], components=[renderer("Cube", "metal")]),
        obj("RailEast", position=[64.5, 0.08, 0], scale=[0.2, 0.16, 180], components=[renderer("Cube", "metal")]),
        block(solids, "Boxcar", [68, 1.8, 20], [3, 3.6, 12], "rust"),
        sandbags(solids, "TrackBags", 38, 9, 3, along_x=False),
    ]
    c.append(obj("RailYard", children=railyard))

    docks = [
        building(solids, "Shed", -56, 10, 10, 5, 14, "metal", "roof", windows=False),
        block(solids, "CraneTower", [-62, 7, -10], [2, 14, 2], "rust"),
        block(solids, "CraneArm", [-60, 14.5, -10], [12, 1, 1], "rust", collider=False),
        *crate(solids, "QuayCrates", -50, -2, stack=2),
        breakable_crate("QuayCrateA", -40, 10),
        block(solids, "Bollards", [-66, 0.5, 0], [0.8, 1, 150], "dark"),
        # The water surface: shots splash on it and go on below it (layer 18 is left out of that cast).
        obj("Harbour", tag="Water", layer=18, position=[-83, 0.03, 0], scale=[32, 0.02, 198],
            components=[renderer("Cube", "water", name="Water", shadows=False), comp("BoxCollider")]),
        block(solids, "Trawler", [-76, 1.5, 24], [6, 3, 16], "container_blue"),
    ]
    c.append(obj("Docks", children=docks))

    depot = [
        shaped_block(solids, "TankWest", [-16, 2.5, -54], [6, 2.5, 6], [0.8, 2, 0.8], "Cylinder", "tank"),
        shaped_block(solids, "TankEast", [16, 2.5, -54], [6, 2.5, 6], [0.8, 2, 0.8], "Cylinder", "tank"),
        building(solids, "ControlRoom", 0, -61, 10, 4, 6, "plaster", "roof"),
        sandbags(solids, "DepotBags", -3, -40, 3),
        *crate(solids, "DepotCrates", 10, -40),
        obj("Barrels", children=[barrel("Barrel%d" % i, p) for i, p in enumerate(BARRELS)]),
    ]
    c.append(obj("FuelDepot", children=depot))

    corners = [
        building(solids, "Apartments", 34, 34, 14, 14, 12, "plaster", "roof"),
        building(solids, "Hotel", -34, 34, 12, 11, 14, "brick", "roof"),
        building(solids, "Garage", 34, -32, 14, 6, 10, "concrete", "roof"),
        building(solids, "Offices", -34, -32, 12, 9, 12, "plaster", "roof"),
        building(solids, "ClockTower", 0, 86, 12, 24, 12, "brick", "roof"),
        building(solids, "Silo", 72, 70, 10, 18, 10, "concrete", "roof", windows=False),
        building(solids, "Church", -70, 64, 14, 12, 20, "plaster", "roof"),
        building(solids, "Mill", 70, -66, 16, 10, 12, "brick", "roof"),
        building(solids, "Depot", -68, -70, 14, 7, 12, "metal", "roof", windows=False),
    ]
    c.append(obj("Town", children=corners))

    # Parked cars on the side streets, lamps round the plaza, a fence behind the fuel depot.
    streets = [
        props.car(solids, "CarNorthEast", 22, 31, 0, [0.62, 0.12, 0.1]),
        props.car(solids, "CarWest", -22, 8, 180, [0.85, 0.85, 0.82]),
        props.car(solids, "CarSouthWest", -22, -31, 0, [0.16, 0.3, 0.55]),
        props.car(solids, "VanDepot", 28, -46, 90, [0.9, 0.9, 0.88], van=True),
        props.lamp("LampNorthWest", -8, 14), props.lamp("LampNorthEast", 8, 14),
        props.lamp("LampSouthWest", -8, -17, yaw=180), props.lamp("LampSouthEast", 8, -17, yaw=180),
        props.fence("DepotFence", (-20, -70), (20, -70)),
    ]
    c.append(obj("Streets", children=streets))
    c.extend(sky([48, -35, 0], [1, 0.95, 0.85, 1], [0.42, 0.45, 0.5, 1], [0.66, 0.72, 0.78, 1], 0.0045))
    return obj("Environment", active=False, children=c)


def scene():
    solids = Solids()
    env = environment(solids)
    area_list = areas()
    mines = obj("Mines", children=[template_ref("Mine", position=p, new_name="Mine%d" % i)
                                   for i, p in enumerate(MINES)])
    reinforcements = [[0, 0, 46], [44, 0, 8], [-44, 0, 8], [0, 0, -46]]
    level = level_objects(area_list, RECORDS, TIMING, extra_children=[mines],
                          reinforcement_points=reinforcements)
    objects = [game_state(), loader(1), effects(), env, level, hud_canvas(), screens_canvas(), npc_groups(),
               *pause_menu()]
    hazards = [("mine %d" % i, p) for i, p in enumerate(MINES)] + [("barrel %d" % i, p) for i, p in enumerate(BARRELS)]
    return {"objects": objects}, area_list, solids, hazards
