"""The boot scene and the menu scene: consent and loading, the main menu, the name entry, the level
selection and the weapon selection with its lit showcase stage.

Authored for a 720-pixel-high reference screen (the canvases scale with the screen's height), so the
width in reference pixels is 960 on a 4:3 tablet, 1280 at 16:9 and 1600 on a 20:9 phone. Screens keep
their content inside the middle 940 pixels or anchor it to an edge; every button is at least 48 pixels
tall.

Other screens of the menu scene (the character selection, the settings panel, the message dialog) are
added through the hooks at the bottom of this file: MAIN_MENU_BUTTONS takes further main-menu buttons,
EXTRA_PANELS further panels of the canvas, EXTRA_ROOTS further root objects, MAIN_MENU_FIELDS further
fields of the MainMenu component.
"""

import dialogs
import weapons
from content_lib import button, centred, comp, image, label_obj, obj, panel, rect, stretch

MENU = "Menu#MainMenu"
LEVELS = "Canvas/LevelSelection#LevelSelect"
GEAR = "Canvas/GearSelection#GearSelection"
INFO = "Dialog/InfoDialog#InfoDialoge"

WHITE = (1, 1, 1, 1)
SOFT = (1, 1, 1, 0.78)
GOLD = (1, 0.84, 0.25, 1)
BACKGROUND = (0.06, 0.08, 0.10, 1)
BAR = (0.03, 0.04, 0.05, 0.85)
BOX = (0.09, 0.11, 0.14, 0.95)
PRIMARY = (0.16, 0.55, 0.30, 0.95)
NEUTRAL = (0.22, 0.30, 0.40, 0.95)
ACCENT = (0.70, 0.45, 0.10, 0.95)
QUIET = (0.16, 0.18, 0.22, 0.95)

BUTTON_HEIGHT = 56
STORY_ONE_LEVELS = 12
STORY_TWO_LEVELS = 10

# Name, one line of what it is, for the six guns in the weapon selection's order ("CurrentlySelectedGun").
GUN_INFO = [
    ("SNIPER RIFLE", "Bolt action, five rounds. One clean shot at long range."),
    ("MARKSMAN RIFLE", "Semi-automatic, ten rounds. Quick follow-up shots."),
    ("ASSAULT RIFLE", "Single, burst or automatic. Steady at medium range."),
    ("SMG", "Compact and fast. Best when the targets are close."),
    ("SHOTGUN", "Pump action, eight pellets. Devastating up close."),
    ("ANTI-MATERIEL RIFLE", "Heavy, five rounds. Goes through anything."),
]
STATS = [("damageImg", "DAMAGE"), ("accuracyImg", "ACCURACY"), ("fireRateImg", "FIRE RATE"),
         ("rangeImg", "RANGE"), ("ammoImg", "AMMO")]


def label(name, layout, value, size=18, color=WHITE, align="MiddleCenter", active=None, extra=None,
          ellipsis=False):
    """A label; with `ellipsis` it stays on one line and a text too wide for it is drawn cut with an
    ellipsis (the label keeps the whole text)."""
    o = label_obj(name, layout, value, size, color, align, active=active, extra=extra)
    if ellipsis:
        o["components"][1]["ellipsis"] = True
    return o


def btn(name, layout, caption, target, call, args=None, color=NEUTRAL, size=22, extra_calls=()):
    b = button(name, layout, caption, target, call, args, color=color, size=size)
    for t, c, a in extra_calls:
        call_obj = {"target": t, "call": c}
        if a is not None:
            call_obj["args"] = a
        b["components"][2]["onClick"].append(call_obj)
    return b


def background():
    return obj("Background", components=[stretch(), image(BACKGROUND)])


def top_bar(prefix):
    """Name at the left, cash at the right, across the top edge. The name label cuts a long name with an
    ellipsis when it is drawn; the label itself keeps the whole name."""
    return obj("TopBar", components=[rect((0, 0), (1, 0), (0, 0), (0, 64)), image(BAR, "Rect"),
                                     comp("TopBarScript", nameText=prefix + "/TopBar/Name#Text",
                                          cashText=prefix + "/TopBar/Cash/Value#Text")],
               children=[
                   label("Name", rect((0, 0), (0.5, 1), (24, 0), (-12, 0)), "Agent", 26, WHITE, "MiddleLeft",
                         ellipsis=True),
                   obj("Cash", components=[rect((1, 0), (1, 1), (-240, 10), (-24, -10)), image((0, 0, 0, 0.4), "Panel")],
                       children=[label_obj("Caption", rect((0, 0), (0, 1), (12, 0), (80, 0)), "CASH", 16, GOLD,
                                           "MiddleLeft"),
                                 label_obj("Value", rect((0, 0), (1, 1), (80, 0), (-12, 0)), "0", 24, GOLD,
                                           "MiddleRight")]),
               ])


def tip(y=-20):
    """A tip line at the bottom edge; it blanks itself whenever it is shown."""
    return label_obj("Tip", rect((0, 1), (1, 1), (24, y - 30), (-24, y)), " ", 16, SOFT, extra=[comp("Tips")])


def title(value, y=110, size=40):
    return label_obj("Title", centred(0.5, 0, 900, 56, dy=y), value, size, WHITE)


def loading_panel(prefix):
    return obj("Loading", active=False, components=[stretch(), image((0, 0, 0, 0.92))], children=[
        obj("Track", components=[centred(0.5, 0.5, 120, 120, dy=-20), image((1, 1, 1, 0.12), "Ring", raycast=False)]),
        obj("Radial", components=[centred(0.5, 0.5, 120, 120, dy=-20),
                                  image((0.3, 0.7, 1, 1), "Ring", raycast=False, fillAmount=0,
                                        fillMethod="Radial360", fillOrigin=2, fillClockwise=True)]),
        label_obj("Percent", centred(0.5, 0.5, 200, 40, dy=-20), "", 24, WHITE),
        label_obj("Label", centred(0.5, 0.5, 500, 40, dy=70), "Loading mission...", 24, SOFT),
    ])


# --- boot ------------------------------------------------------------------------------------------------


def boot_scene():
    consent = obj("Consent", active=False, components=[stretch(), image((0, 0, 0, 0.88))], children=[
        panel("Box", centred(0.5, 0.5, 820, 340), BOX, [
            label_obj("Title", centred(0.5, 0, 760, 50, dy=50), "YOUR ADS, YOUR CHOICE", 32, WHITE),
            label_obj("Body", centred(0.5, 0, 740, 60, dy=112),
                      "Longshot is free and shows a short video when you ask for a reward.", 20, SOFT),
            btn("Relevant", centred(0.5, 0, 360, 60, dx=-190, dy=210), "RELEVANT ADS", "Boot#Splash",
                "SeeReleventAds", color=PRIMARY),
            label_obj("RelevantNote", centred(0.5, 0, 360, 60, dx=-190, dy=280),
                      "Ads picked for you from how you use your device.", 16, SOFT),
            btn("LessRelevant", centred(0.5, 0, 360, 60, dx=190, dy=210), "LESS RELEVANT ADS", "Boot#Splash",
                "SeeLessReleventAds", color=NEUTRAL),
            label_obj("LessRelevantNote", centred(0.5, 0, 360, 60, dx=190, dy=280),
                      "The same number of ads, none picked for you.", 16, SOFT),
        ]),
    ])
    loading = obj("Loading", active=False, components=[stretch()], children=[
        obj("Track", components=[centred(0.5, 0.5, 120, 120, dy=70), image((1, 1, 1, 0.12), "Ring", raycast=False)]),
        label_obj("Label", centred(0.5, 0.5, 400, 30, dy=160), "Loading...", 20, SOFT),
        obj("Radial", components=[centred(0.5, 0.5, 120, 120, dy=70),
                                  image((0.3, 0.7, 1, 1), "Ring", raycast=False, fillAmount=0,
                                        fillMethod="Radial360", fillOrigin=2, fillClockwise=True)]),
        label_obj("Percent", centred(0.5, 0.5, 200, 40, dy=70), "", 24, WHITE),
    ])
    canvas = obj("Canvas", components=[comp("Canvas", sortOrder=0, referenceHeight=720)], children=[
        background(),
        label_obj("Title", centred(0.5, 0.3, 800, 90), "LONGSHOT", 72, WHITE),
        label_obj("Subtitle", centred(0.5, 0.3, 800, 40, dy=64), "Sniper missions in two stories", 22, SOFT),
        loading,
        consent,
        *BOOT_PANELS,
    ])
    splash = comp("Splash", startDelay=3, startingScore=100, adsManager="AdsManager", gdprPanel="Canvas/Consent",
                  loadingScreen="Canvas/Loading", loadingRadial="Canvas/Loading/Radial#Image",
                  loadingText="Canvas/Loading/Percent#Text", **BOOT_FIELDS)
    # The boot's message dialog: closing it continues the boot (InfoDialoge calls the Splash's GDPRDone).
    return {"objects": [obj("Boot", components=[splash]), canvas, dialogs.dialog_canvas()]}


# --- main menu and name entry -----------------------------------------------------------------------------


def main_menu_screen():
    p = "Canvas/MainMenuScreen"
    column = [
        ("Play", "PLAY", MENU, "ToggleObject", [p], PRIMARY, [(MENU, "ToggleObject", ["Canvas/LevelSelection"])]),
        ("FreeCoins", "FREE COINS", MENU, "GetFreeCoins", None, ACCENT, []),
        ("ChangeName", "CHANGE NAME", MENU, "ToggleObject", ["Canvas/NamePanel"], NEUTRAL, []),
    ] + MAIN_MENU_BUTTONS
    buttons = []
    y = 250
    for name, caption, target, call, args, color, extra in column:
        buttons.append(btn(name, centred(0.5, 0, 380, BUTTON_HEIGHT, dy=y), caption, target, call, args, color=color,
                           extra_calls=extra))
        y += BUTTON_HEIGHT + 14
    small = [("Rate", "RATE US", "RateUs", None), ("MoreGames", "MORE GAMES", "MoreGames", None),
             ("Social", "FOLLOW US", "FaceBook", None), ("Exit", "EXIT", "Exit", None)]
    width, gap = 200, 14
    x = -(len(small) * width + (len(small) - 1) * gap) / 2 + width / 2
    for name, caption, call, args in small:
        buttons.append(btn(name, centred(0.5, 1, width, 48, dx=x, dy=-92), caption, MENU, call, args, color=QUIET,
                           size=18))
        x += width + gap
    return obj("MainMenuScreen", components=[stretch()], children=[
        background(),
        top_bar(p),
        label_obj("Title", centred(0.5, 0, 900, 80, dy=140), "LONGSHOT", 64, WHITE),
        label_obj("Subtitle", centred(0.5, 0, 900, 30, dy=188), "Sniper missions in two stories", 20, SOFT),
        *buttons,
        tip(),
    ])


def name_panel():
    p = "Canvas/NamePanel"
    field = obj("Field", active=False, components=[
        centred(0.5, 0, 460, 56, dy=190), image((0.97, 0.97, 0.97, 1), "Panel"),
        comp("InputField", characterLimit=20, textComponent=p + "/Box/Field/Text#Text",
             placeholder=p + "/Box/Field/Placeholder#Text")],
        children=[
            label("Placeholder", rect((0, 0), (1, 1), (14, 0), (-14, 0)), "Agent", 24, (0.45, 0.45, 0.5, 1),
                  "MiddleLeft", ellipsis=True),
            label("Text", rect((0, 0), (1, 1), (14, 0), (-14, 0)), "", 24, (0.08, 0.08, 0.1, 1), "MiddleLeft",
                  ellipsis=True),
        ])
    box = panel("Box", centred(0.5, 0.5, 620, 400), BOX, [
        label_obj("Title", centred(0.5, 0, 560, 44, dy=46), "AGENT NAME", 30, WHITE),
        label_obj("Prompt", centred(0.5, 0, 560, 40, dy=110), "", 24, GOLD,
                  extra=[comp("TypewriterText", charactersPerSecond=24)]),
        field,
        label_obj("Required", centred(0.5, 0, 460, 30, dy=240), "Type a name first.", 18, (1, 0.45, 0.4, 1),
                  active=False),
        btn("Ok", centred(0.5, 0, 200, BUTTON_HEIGHT, dx=110, dy=310), "OK", p + "#NameManager", "SetName",
            color=PRIMARY, extra_calls=[]),
        btn("Close", centred(0.5, 0, 200, BUTTON_HEIGHT, dx=-110, dy=310), "CLOSE", MENU, "ToggleObject", [p],
            color=QUIET),
    ])
    box["children"][-2]["active"] = False  # the confirm button appears with the field
    manager = comp("NameManager", namePanel=p, nameText=p + "/Box/Prompt#TypewriterText", nameInput=p + "/Box/Field",
                   okButton=p + "/Box/Ok", placeholderText=p + "/Box/Field/Placeholder", required=p + "/Box/Required",
                   buttonAudioSource="Menu#AudioSource")
    return obj("NamePanel", active=False, components=[stretch(), image((0, 0, 0, 0.7)), manager], children=[box])


# --- level selection ---------------------------------------------------------------------------------------


def level_grid(prefix, count, per_row):
    buttons = []
    size, gap = 96, 18
    rows = (count + per_row - 1) // per_row
    for i in range(count):
        r, c = divmod(i, per_row)
        in_row = min(per_row, count - r * per_row)
        x = -(in_row * size + (in_row - 1) * gap) / 2 + size / 2 + c * (size + gap)
        y = -((rows * size + (rows - 1) * gap) / 2) + size / 2 + r * (size + gap)
        buttons.append(btn("Level%d" % (i + 1), centred(0.5, 0.5, size, size, dx=x, dy=y + 10), str(i + 1), LEVELS,
                           "LoadLevel", [i + 1], color=NEUTRAL, size=30))
    return buttons


def story_page(name, caption, count, per_row):
    p = "Canvas/LevelSelection/" + name
    return obj(name, active=False, components=[stretch()], children=[
        title(caption, y=110, size=34),
        label_obj("Hint", centred(0.5, 0, 900, 30, dy=148), "Pick a mission. Every mission is open.", 18, SOFT),
        *level_grid(p, count, per_row),
        btn("Back", centred(0, 1, 180, BUTTON_HEIGHT, dx=114, dy=-92), "BACK", LEVELS, "InitModePage", color=QUIET),
        btn("Difficulty", centred(1, 1, 240, BUTTON_HEIGHT, dx=-144, dy=-92), "DIFFICULTY", LEVELS,
            "ActiveDifficultyScreen", color=ACCENT,
            extra_calls=[(MENU, "ToggleObject", ["Canvas/LevelSelection/Difficulty"])]),
    ])


def mode_page():
    modes = [
        ("StoryOne", "STORY ONE", "SetMap", [1], PRIMARY, "Twelve missions in the port city."),
        ("StoryTwo", "STORY TWO", "SetMap", [2], PRIMARY, "Ten missions in the desert town."),
        ("Bounty", "BOUNTY HUNT", "SetGameMode", [1], NEUTRAL, "Story one; every kill pays 10 cash."),
        ("Showdown", "SHOWDOWN", "SetGameMode", [3], NEUTRAL, "Straight to story one's mission 11."),
    ]
    children = [title("SELECT A STORY", y=110, size=34)]
    for i, (name, caption, call, args, color, note) in enumerate(modes):
        dx = -220 if i % 2 == 0 else 220
        dy = 220 + (i // 2) * 130
        children.append(btn(name, centred(0.5, 0, 400, 64, dx=dx, dy=dy), caption, LEVELS, call, args, color=color,
                            size=26))
        children.append(label_obj(name + "Note", centred(0.5, 0, 400, 28, dx=dx, dy=dy + 48), note, 16, SOFT))
    children.append(btn("Back", centred(0, 1, 180, BUTTON_HEIGHT, dx=114, dy=-92), "BACK", MENU, "ToggleObject",
                        ["Canvas/LevelSelection"], color=QUIET,
                        extra_calls=[(MENU, "ToggleObject", ["Canvas/MainMenuScreen"])]))
    return obj("Modes", components=[stretch()], children=children)


def difficulty_panel():
    p = "Canvas/LevelSelection/Difficulty"
    toggles = []
    for i, caption in enumerate(["EASY", "MEDIUM", "HARD", "IMPOSSIBLE"]):
        toggles.append(obj(caption.capitalize(), components=[
            centred(0.5, 0, 360, 56, dy=120 + i * 66), image((0, 0, 0, 0.35), "Panel"),
            comp("Toggle", group=p + "/Box#ToggleGroup",
                 onValueChanged=[{"target": LEVELS, "call": "SetGameDifficulty", "args": [i]}])],
            children=[label_obj("Label", rect((0, 0), (1, 1), (64, 0), (-10, 0)), caption, 24, WHITE,
                                "MiddleLeft")]))
    box = panel("Box", centred(0.5, 0.5, 460, 440), BOX, [
        label_obj("Title", centred(0.5, 0, 400, 44, dy=50), "DIFFICULTY", 30, WHITE),
        *toggles,
        btn("Close", centred(0.5, 0, 200, BUTTON_HEIGHT, dy=400), "CLOSE", MENU, "ToggleObject", [p], color=QUIET),
    ], extra=[comp("ToggleGroup", allowSwitchOff=True)])
    return obj("Difficulty", active=False, components=[stretch(), image((0, 0, 0, 0.6))], children=[box])


def level_selection():
    p = "Canvas/LevelSelection"
    select = comp(
        "LevelSelect", gearSelection=GEAR, modeSelection=p + "/Modes", storyOne=p + "/StoryOne",
        storyTwo=p + "/StoryTwo",
        levelsOfStoryOne=[p + "/StoryOne/Level%d#Button" % (i + 1) for i in range(STORY_ONE_LEVELS)],
        levelsOfStoryTwo=[p + "/StoryTwo/Level%d#Button" % (i + 1) for i in range(STORY_TWO_LEVELS)],
        topBar=p + "/TopBar#TopBarScript", gameDifficultyScreen=p + "/Difficulty",
        easyToggle=p + "/Difficulty/Box/Easy#Toggle", mediumToggle=p + "/Difficulty/Box/Medium#Toggle",
        HardToggle=p + "/Difficulty/Box/Hard#Toggle", ImpossibleToggle=p + "/Difficulty/Box/Impossible#Toggle",
        buttonAudioSource="Menu#AudioSource", Loading=p + "/Loading", loadingRadial=p + "/Loading/Radial#Image",
        loadingText=p + "/Loading/Percent#Text", infoDialoge=INFO, **LEVEL_SELECT_FIELDS)
    return obj("LevelSelection", active=False, components=[stretch(), select], children=[
        background(),
        top_bar(p),
        mode_page(),
        story_page("StoryOne", "STORY ONE", STORY_ONE_LEVELS, 6),
        story_page("StoryTwo", "STORY TWO", STORY_TWO_LEVELS, 5),
        btn("FreeCoins", centred(0.5, 1, 240, BUTTON_HEIGHT, dy=-92), "FREE COINS", LEVELS, "GetFreeCoins",
            color=ACCENT),
        tip(),
        difficulty_panel(),
        loading_panel(p),
    ])


# --- weapon selection --------------------------------------------------------------------------------------

STAGE = [0, 0, 40]  # the showcase stands away from the menu's origin; nothing else is in the scene
VIEW = [STAGE[0], 1.1, STAGE[2]]


def showcase_stage():
    """A lit stage: a round floor, a back wall, a key light with shadows and two fills, and the six guns
    (the same models the player holds, content of weapons.py) turned to show their side, over a stand."""
    guns = []
    for spec in weapons.GUNS:
        parts = spec["parts"]()
        guns.append(obj(spec["name"], position=VIEW, rotation=[0, 90, 0], scale=[1.6, 1.6, 1.6], active=False,
                        children=parts))
    sx, sy, sz = STAGE
    return obj("Showcase", children=[
        obj("Floor", position=[sx, 0, sz], scale=[6, 0.2, 6],
            components=[comp("Renderer", mesh="Cylinder", materials=[{"name": "Stage", "colors": [
                {"name": "_Color", "value": [0.20, 0.22, 0.25, 1]}]}])]),
        obj("Stand", position=[sx, 0.45, sz], scale=[0.12, 0.45, 0.12],
            components=[comp("Renderer", mesh="Cylinder", materials=[{"name": "Stand", "colors": [
                {"name": "_Color", "value": [0.30, 0.32, 0.36, 1]}]}])]),
        obj("Wall", position=[sx, 3, sz + 4], scale=[14, 6, 0.3],
            components=[comp("Renderer", mesh="Cube", materials=[{"name": "Wall", "colors": [
                {"name": "_Color", "value": [0.12, 0.14, 0.17, 1]}]}])]),
        obj("KeyLight", rotation=[45, -30, 0], components=[comp("Light", kind="Directional", color=[1, 0.96, 0.9, 1],
                                                                 intensity=1.2, shadows=True)]),
        obj("FillLeft", position=[sx - 2.5, 2.2, sz - 1.5],
            components=[comp("Light", kind="Point", color=[0.5, 0.7, 1, 1], intensity=1.5, range=8)]),
        obj("FillRight", position=[sx + 2.5, 1.6, sz - 1],
            components=[comp("Light", kind="Point", color=[1, 0.8, 0.6, 1], intensity=1.2, range=8)]),
        obj("Sky", components=[comp("RenderSettings", ambientColor=[0.35, 0.38, 0.45, 1], ambientIntensity=1)]),
        obj("Guns", children=guns),
        # Where each camera instance starts (in front of the gun, a little above) and what it orbits.
        obj("CameraAnchor", position=[sx, 1.45, sz - 2.2], rotation=[9, 0, 0]),
        obj("ViewPoint", position=VIEW),
    ])


def gun_camera():
    return obj("GunCamera", tag="MainCamera", components=[
        comp("Camera", fieldOfView=45, nearClipPlane=0.05, farClipPlane=200, isMain=True,
             backgroundColor=[0.05, 0.06, 0.08, 1]),
        comp("OrbitCamera", distance=2.2, minDistance=1.2, maxDistance=4, xSpeed=0.3, ySpeed=0.2, yMinLimit=-5,
             yMaxLimit=45, autoRotateSpeed=14, idleDelay=2.5, damping=0.12),
        comp("AudioListener"),
    ])


def gear_selection():
    p = "Canvas/GearSelection"
    infos = []
    for i, (name, line) in enumerate(GUN_INFO):
        infos.append(obj("Info%d" % i, active=False, components=[stretch()], children=[
            label_obj("Name", rect((0, 0), (0, 0), (24, 84), (504, 130)), name, 32, WHITE, "MiddleLeft"),
            label_obj("Line", rect((0, 0), (0, 0), (24, 130), (424, 190)), line, 18, SOFT, "UpperLeft"),
        ]))
    bars = []
    for i, (field, caption) in enumerate(STATS):
        y = 96 + i * 46
        bars.append(obj(caption.title().replace(" ", ""), components=[rect((1, 0), (1, 0), (-344, y), (-24, y + 40))],
                        children=[
                            label_obj("Caption", rect((0, 0), (0, 1), (0, 0), (120, 0)), caption, 16, SOFT,
                                      "MiddleLeft"),
                            obj("Track", components=[rect((0, 0.5), (1, 0.5), (124, -7), (0, 7)),
                                                     image((1, 1, 1, 0.15), "Rounded", raycast=False)]),
                            obj("Fill", components=[rect((0, 0.5), (1, 0.5), (124, -7), (0, 7)),
                                                    image(GOLD, "Rounded", raycast=False, fillAmount=0,
                                                          fillMethod="Horizontal")]),
                        ]))
    stat_refs = {field: p + "/Stats/%s/Fill#Image" % caption.title().replace(" ", "") for field, caption in STATS}
    controls = [
        btn("Previous", centred(0.5, 1, 120, 64, dx=-330, dy=-150), "<", GEAR, "PreviousCharacter", size=34),
        btn("Next", centred(0.5, 1, 120, 64, dx=330, dy=-150), ">", GEAR, "NextCharacter", size=34),
        # Laid out for the narrowest screen (960 reference pixels at 4:3): nothing touches at any width.
        btn("Back", centred(0, 1, 160, BUTTON_HEIGHT, dx=104, dy=-56), "BACK", GEAR, "GoToPreviousScreen", color=QUIET),
        btn("Skin", centred(0.5, 1, 150, BUTTON_HEIGHT, dx=-140, dy=-56), "SKIN", GEAR, "SelectSkin", [1]),
        btn("FreeCoins", centred(0.5, 1, 200, BUTTON_HEIGHT, dx=50, dy=-56), "FREE COINS", GEAR, "GetFreeCoins",
            color=ACCENT),
        btn("Select", centred(1, 1, 220, BUTTON_HEIGHT, dx=-134, dy=-56), "SELECT", GEAR, "SelectCharacter",
            color=PRIMARY, size=24),
    ]
    need_cash = obj("NeedCash", active=False, components=[stretch(), image((0, 0, 0, 0.6))], children=[
        panel("Box", centred(0.5, 0.5, 520, 240), BOX, [
            label_obj("Body", centred(0.5, 0, 460, 60, dy=70), "Not enough cash. Watch a video for 50?", 22, WHITE),
            btn("Watch", centred(0.5, 0, 200, BUTTON_HEIGHT, dx=-110, dy=170), "WATCH", GEAR, "GetFreeCoins",
                color=ACCENT),
            btn("Close", centred(0.5, 0, 200, BUTTON_HEIGHT, dx=110, dy=170), "CLOSE", MENU, "ToggleObject",
                [p + "/NeedCash"], color=QUIET),
        ]),
    ])
    guide = obj("Guide", active=False, components=[rect((0, 0), (1, 0), (24, 230), (-24, 290)), image(BAR, "Panel")],
                children=[label_obj("Text", rect((0, 0), (1, 1), (16, 0), (-16, 0)), "", 22, GOLD,
                                    extra=[comp("TypewriterText", charactersPerSecond=30)])])
    select = comp(
        "GearSelection",
        guns=["Showcase/Guns/" + spec["name"] for spec in weapons.GUNS],
        gunsInfo=[p + "/Info%d" % i for i in range(len(GUN_INFO))],
        gunCamera="GunCamera", gunCameraIns="Showcase/CameraAnchor", gunCameraViewPos="Showcase/ViewPoint",
        selectCharacterButton=p + "/Select", rotHand=p + "/RotHint", tutorialGuide=p + "/Guide",
        guideText=p + "/Guide/Text#TypewriterText", topBar=p + "/TopBar#TopBarScript",
        buttonAudioSource="Menu#AudioSource", previousScreen="Canvas/LevelSelection", needCashDialoge=p + "/NeedCash",
        Loading=p + "/Loading", loadingRadial=p + "/Loading/Radial#Image", loadingText=p + "/Loading/Percent#Text",
        infoDialoge=INFO, **stat_refs, **GEAR_FIELDS)
    return obj("GearSelection", active=False, components=[stretch(), select], children=[
        top_bar(p),
        *infos,
        obj("Stats", components=[stretch()], children=bars),
        label_obj("RotHint", centred(0.5, 1, 400, 30, dy=-200), "Drag to turn the gun", 18, SOFT),
        *controls,
        # The tip line under the bottom row of buttons.
        label_obj("Tip", rect((0, 1), (1, 1), (24, -26), (-24, 0)), " ", 14, SOFT, extra=[comp("Tips")]),
        guide,
        need_cash,
        loading_panel(p),
    ])


def menus_scene():
    canvas = obj("Canvas", components=[comp("Canvas", sortOrder=0, referenceHeight=720)], children=[
        main_menu_screen(),
        level_selection(),
        gear_selection(),
        name_panel(),
        *EXTRA_PANELS,
    ])
    menu = comp("MainMenu", buttonAudioSource="Menu#AudioSource", mainMenuScreen="Canvas/MainMenuScreen",
                levelSelection="Canvas/LevelSelection", gearSelection=GEAR,
                topBar="Canvas/MainMenuScreen/TopBar#TopBarScript", nameDialouge="Canvas/NamePanel",
                exitButton="Canvas/MainMenuScreen/Exit", infoDialoge=INFO, **MAIN_MENU_FIELDS)
    root = obj("Menu", components=[comp("AudioSource", clip="click", playOnAwake=False, volume=0.6), menu])
    # The message dialog on a canvas of its own, over every screen.
    return {"objects": [showcase_stage(), canvas, dialogs.dialog_canvas(), *EXTRA_ROOTS, root]}


TEMPLATES = {"GunCamera": gun_camera}

# --- hooks for the screens other pieces add ---------------------------------------------------------------
# (name, caption, target, call, args, colour, further calls) of further main-menu buttons, below the others.
MAIN_MENU_BUTTONS = []
# Further panels of the menu canvas (after the name entry, so drawn over the screens) and root objects.
EXTRA_PANELS = []
EXTRA_ROOTS = []
# Further fields of the screens' components (references to the panels above).
MAIN_MENU_FIELDS = {}
LEVEL_SELECT_FIELDS = {}
GEAR_FIELDS = {}
BOOT_FIELDS = {}
BOOT_PANELS = []
