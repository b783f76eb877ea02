"""What both story scenes share: spawn areas with their routes, the level configuration, the effects
service, the world's edge, and the layout checks."""

import math

import weapons
from content_lib import block, comp, distance, marker, obj, point_segment_distance, renderer
from settings_ui import VIEW_DISTANCE

# Eye height of a standing player, and the head zone's centre of an enemy (the autoplay bot aims there).
EYE = 1.7
HEAD = 1.72
# What the autoplay bot can see: it leaves the view distance setting at 60 m when none is stored.
BOT_SIGHT = 60.0
# Enemies are never placed nearer than this to a marker of an area the player can start in.
MIN_SPAWN_DISTANCE = 30.0


class Area:
    def __init__(self, name, difficulty="Easy"):
        self.name = name
        self.difficulty = difficulty
        self.spawns = []  # (position, yaw, route name or None)
        self.routes = {}  # name -> (points, pingPong, waitTime)

    def spawn(self, position, yaw, route=None):
        self.spawns.append((list(position), yaw, route))
        return self

    def route(self, name, points, ping_pong=True, wait=2.0):
        self.routes[name] = ([list(p) for p in points], ping_pong, wait)
        return self

    def path(self):
        return "Level/Areas/" + self.name

    def build(self):
        children = []
        for i, (pos, yaw, _) in enumerate(self.spawns):
            children.append(marker("Spawn%d" % i, pos, yaw))
        routes = []
        for name, (points, ping_pong, wait) in self.routes.items():
            routes.append(obj(name, components=[comp("PatrolRoute", pingPong=ping_pong, waitTime=wait)],
                              children=[obj("W%d" % i, position=p) for i, p in enumerate(points)]))
        if routes:
            children.append(obj("Routes", children=routes))
        area = comp(
            "Area",
            gameData="GameData",
            spawnPositions=[self.path() + "/Spawn%d" % i for i in range(len(self.spawns))],
            difficulty=self.difficulty,
            EnemyPaths=[(self.path() + "/Routes/" + r + "#PatrolRoute") if r else None for _, _, r in self.spawns],
            enemyTemplate="Enemy",
        )
        return obj(self.name, components=[area], children=children)


def level_objects(areas, records, timing, extra_children=(), reinforcement_points=()):
    """The level's objects (shown by the LevelLoader): the configuration, the enemy population and the
    areas. `records[i]` = (playerSpawnArea, numberOfEnemies, minEnemiesInArea) of level i (0 is the
    testing switch's record)."""
    manager = comp(
        "LevelManager",
        useTime=timing["useTime"],
        minutes=timing["minutes"],
        seconds=timing["seconds"],
        useMinimap=timing["useMinimap"],
        levels=[{"playerSpawnArea": p, "numberOfEnemies": n, "minEnemiesInArea": m} for p, n, m in records],
        areas=[a.path() + "#Area" for a in areas],
        testingGame=False,
        levelNumber=1,
    )
    points = [obj("Point%d" % i, position=p) for i, p in enumerate(reinforcement_points)]
    population = comp("EnemyManager", waitTimeForVictory=5, enemyTemplate="Enemy",
                      enemyInsPoints=["Level/EnemyManager/Point%d" % i for i in range(len(points))], maxEnemies=24)
    children = [
        obj("LevelManager", components=[manager]),
        obj("EnemyManager", components=[population], children=points),
        obj("Areas", children=[a.build() for a in areas]),
    ]
    children.extend(extra_children)
    return obj("Level", active=False, children=children)


def loader(map_number):
    return obj("LevelLoader", components=[comp("LevelLoader", environment="Environment", level="Level",
                                               mapNumber=map_number)])


def effects():
    """The effects service and its pool: bullet marks (pool 0), then the weapons' spent casings."""
    return obj("Effects", components=[comp("ImpactEffects", objectPool="Effects/Pool#PooledSpawner",
                                           bulletMarkPoolIndex=0, meleeMarkPoolIndex=0)],
               children=[obj("Pool", components=[comp("PooledSpawner", detachOnSpawn=True, pools=[
                   {"prefab": "BulletMark", "prewarm": 64, "maxCount": 64, "recycleOldest": True},
                   *weapons.CASING_POOLS])])])


def sky(sun_rotation, sun_color, ambient, fog_color, fog_density):
    return [
        obj("Sun", rotation=sun_rotation, components=[comp("Light", kind="Directional", color=sun_color,
                                                           intensity=1.1, shadows=True)]),
        obj("Sky", components=[comp("RenderSettings", ambientColor=ambient, ambientIntensity=1, fog=True,
                                    fogColor=fog_color, fogDensity=fog_density)]),
    ]


def ground(half, color):
    """The ground: a plane `2 * half` metres across with a thin solid slab under it."""
    tiles = 2 * half / 10
    return obj("Ground", scale=[tiles, 1, tiles],
               components=[renderer("Plane", color, name="Ground"),
                           comp("BoxCollider", size=[10, 0.2, 10], center=[0, -0.1, 0])])


def perimeter(solids, half, height, color):
    """Walls round the map so that nobody walks off its edge."""
    t = 1.0
    return obj("Perimeter", children=[
        block(solids, "North", [0, height / 2, half], [2 * half + t, height, t], color),
        block(solids, "South", [0, height / 2, -half], [2 * half + t, height, t], color),
        block(solids, "East", [half, height / 2, 0], [t, height, 2 * half + t], color),
        block(solids, "West", [-half, height / 2, 0], [t, height, 2 * half + t], color),
    ])


def yaw_towards(a, b):
    """The yaw (degrees about +Y, 0 facing +Z) that looks from a to b."""
    return math.degrees(math.atan2(b[0] - a[0], b[2] - a[2])) % 360


# --- checks -----------------------------------------------------------------------------------------------


def check_layout(story, areas, records, solids, hazards, faults):
    """The rules the generator keeps for every story: enemies never start near an area the player can start
    in, level 1 lets the player see enemies from where it stands, and mines and barrels stay off the spawn
    points, the patrol routes and the straight lines between areas."""
    player_areas = sorted({r[0] for r in records})
    for pa in player_areas:
        for pos, _, _ in areas[pa].spawns:
            for j, other in enumerate(areas):
                if j == pa:
                    continue
                for opos, _, _ in other.spawns:
                    d = distance(pos, opos)
                    if d < MIN_SPAWN_DISTANCE:
                        faults.append("%s: %s marker %s is %.1f m from %s marker %s (keep %.0f m)" % (
                            story, areas[pa].name, pos, d, other.name, opos, MIN_SPAWN_DISTANCE))

    # Every enemy marker and patrol point of the other areas is within the first start's view distance
    # of every marker the player may start on, short of the last quarter that fades into the horizon.
    reach = VIEW_DISTANCE[2] * 0.75
    farthest = 0.0
    for pa in player_areas:
        for pos, _, _ in areas[pa].spawns:
            for j, other in enumerate(areas):
                if j == pa:
                    continue
                points = [p for p, _, _ in other.spawns] + [p for pts, _, _ in other.routes.values() for p in pts]
                for opos in points:
                    d = distance(pos, opos)
                    farthest = max(farthest, d)
                    if d > reach:
                        faults.append("%s: %s marker %s is %.1f m from %s point %s, beyond the view distance's "
                                      "clear %.0f m" % (story, areas[pa].name, pos, d, other.name, opos, reach))

    # Level 1: from each marker the player may start on, some enemy markers of every other area.
    level1 = records[1][0]
    report = []
    for pos, _, _ in areas[level1].spawns:
        eye = [pos[0], pos[1] + EYE, pos[2]]
        seen = 0
        total = 0
        for j, other in enumerate(areas):
            if j == level1:
                continue
            for opos, _, _ in other.spawns:
                total += 1
                head = [opos[0], opos[1] + HEAD, opos[2]]
                if distance(eye, head) <= BOT_SIGHT and not solids.blocker(eye, head):
                    seen += 1
        report.append("%s %s: %d of %d enemy markers in sight within %.0f m" % (story, pos, seen, total, BOT_SIGHT))
        if seen * 2 < total:  # at least half of them
            faults.append("%s: level 1 marker %s sees only %d of %d enemy markers" % (story, pos, seen, total))

    points = []
    for a in areas:
        for pos, _, _ in a.spawns:
            points.append((a.name, pos))
        for pts, _, _ in a.routes.values():
            for p in pts:
                points.append((a.name, p))
    for name, hpos in hazards:
        for owner, p in points:
            if distance([hpos[0], 0, hpos[2]], [p[0], 0, p[2]]) < 7:
                faults.append("%s: %s at %s is within 7 m of %s's %s" % (story, name, hpos, owner, p))
        # An enemy that notices the player runs straight at it: keep off the lines from every marker to
        # the markers the player starts on in the first levels (where a new player and the bot play, and
        # where the scenario tests run).
        for i in sorted({records[1][0], records[2][0]}):
            a = areas[i]
            for j, b in enumerate(areas):
                if j == i:
                    continue
                for apos, _, _ in a.spawns:
                    for bpos, _, _ in b.spawns:
                        if point_segment_distance(hpos, apos, bpos) < 4:
                            faults.append("%s: %s at %s lies on the line %s %s - %s %s" % (
                                story, name, hpos, a.name, apos, b.name, bpos))
    report.append("%s: farthest enemy point %.0f m from a player start (clear of the fade to %.0f m)" % (
        story, farthest, reach))
    return report
