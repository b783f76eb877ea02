"""The menu scene's character selection: four playable characters as articulated figures (figures.py) on
the showcase stage, each told apart by build, gear and colours, with name plates, four stat bars, the
browse, confirm, back and free-coins buttons and the showcase guide; and the CHARACTER button on the main
menu that opens it. Added through menus.py's hooks."""

import figures
from content_lib import centred, comp, image, label_obj, obj, panel, rect, stretch

P = "Canvas/CharacterSelection"
CHAR = P + "#CharacterSelection"

# Name, one line, look. Builds run from a light recruit to a heavy gunner; each wears its own colours and
# headgear, so they read apart at a glance on a phone.
CHARACTERS = [
    ("RECRUIT", "Light on his feet. Green fatigues and a field cap.",
     figures.style([0.32, 0.40, 0.24], trousers=[0.26, 0.32, 0.2], headgear="cap", vest=False, height=0.97,
                   width=0.92)),
    ("RANGER", "Desert scout. Tan kit, a red beret and a chest rig.",
     figures.style([0.66, 0.56, 0.38], trousers=[0.52, 0.44, 0.3], gear=[0.62, 0.12, 0.1], headgear="beret",
                   skin=[0.62, 0.45, 0.34])),
    ("SPECTRE", "Night operator. Black from boots to balaclava.",
     figures.style([0.1, 0.1, 0.12], trousers=[0.08, 0.08, 0.09], gear=[0.16, 0.17, 0.2], headgear="balaclava",
                   backpack=True, width=1.02, gloves=[0.05, 0.05, 0.05])),
    ("TITAN", "Heavy gunner. Urban grey armour, helmet and pack.",
     figures.style([0.46, 0.48, 0.52], trousers=[0.3, 0.32, 0.35], gear=[0.22, 0.24, 0.27], headgear="helmet",
                   backpack=True, height=1.06, width=1.22, skin=[0.8, 0.6, 0.48])),
]
STATS = [("accuracySlider", "ACCURACY"), ("HealthSlider", "HEALTH"), ("damageSlider", "DAMAGE"),
         ("armorSlider", "ARMOUR")]


def stage_objects(menus):
    """The characters stand right of the gun stand, facing the camera's anchor."""
    sx, _, sz = menus.STAGE
    x, z = sx + 1.5, sz + 0.6
    people = []
    for i, (name, _, look) in enumerate(CHARACTERS):
        bone_objects, bones = figures.parts(look, rifle=True)
        people.append(obj("Char%d" % i, position=[x, 0, z], rotation=[0, 180, 0], active=False,
                          components=[comp("Animator", controller=figures.soldier_controller()),
                                      figures.figure_component(bones)],
                          children=bone_objects))
    return obj("CharacterStage", children=[
        obj("Characters", children=people),
        obj("CharCameraAnchor", position=[x, 1.35, z - 3.4], rotation=[6, 0, 0]),
        obj("CharViewPoint", position=[x, 1.0, z]),
    ])


def char_camera():
    return obj("CharCamera", tag="MainCamera", components=[
        comp("Camera", fieldOfView=45, nearClipPlane=0.05, farClipPlane=200, isMain=True,
             backgroundColor=[0.05, 0.06, 0.08, 1]),
        comp("OrbitCamera", distance=3.4, minDistance=2.2, maxDistance=5, xSpeed=0.3, ySpeed=0.2, yMinLimit=-5,
             yMaxLimit=40, autoRotateSpeed=10, idleDelay=2.5, damping=0.12),
        comp("AudioListener"),
    ])


def screen(menus):
    names = []
    for i, (name, line, _) in enumerate(CHARACTERS):
        names.append(obj("Name%d" % i, active=False, components=[stretch()], children=[
            label_obj("Name", rect((0, 0), (0, 0), (24, 84), (504, 130)), name, 34, menus.WHITE, "MiddleLeft"),
            label_obj("Line", rect((0, 0), (0, 0), (24, 130), (424, 190)), line, 18, menus.SOFT, "UpperLeft"),
        ]))
    bars = []
    for i, (field, caption) in enumerate(STATS):
        y = 96 + i * 46
        bars.append(obj(caption.title(), components=[rect((1, 0), (1, 0), (-344, y), (-24, y + 40))], children=[
            label_obj("Caption", rect((0, 0), (0, 1), (0, 0), (120, 0)), caption, 16, menus.SOFT, "MiddleLeft"),
            obj("Track", components=[rect((0, 0.5), (1, 0.5), (124, -7), (0, 7)),
                                     image((1, 1, 1, 0.15), "Rounded", raycast=False)]),
            obj("Fill", components=[rect((0, 0.5), (1, 0.5), (124, -7), (0, 7)),
                                    image(menus.GOLD, "Rounded", raycast=False, fillAmount=0,
                                          fillMethod="Horizontal")]),
        ]))
    refs = {field: P + "/Stats/%s/Fill#Image" % caption.title() for field, caption in STATS}
    btn, h = menus.btn, menus.BUTTON_HEIGHT
    controls = [
        btn("Previous", centred(0.5, 1, 120, 64, dx=-330, dy=-150), "<", CHAR, "PreviousCharacter", size=34),
        btn("Next", centred(0.5, 1, 120, 64, dx=330, dy=-150), ">", CHAR, "NextCharacter", size=34),
        btn("Back", centred(0, 1, 180, h, dx=114, dy=-56), "BACK", CHAR, "GoToPreviousScreen", color=menus.QUIET),
        btn("FreeCoins", centred(0.5, 1, 200, h, dy=-56), "FREE COINS", CHAR, "GetFreeCoins", color=menus.ACCENT),
        btn("Select", centred(1, 1, 240, h, dx=-144, dy=-56), "SELECT", CHAR, "SelectCharacter", color=menus.PRIMARY,
            size=24),
    ]
    need_cash = obj("NeedCash", active=False, components=[stretch(), image((0, 0, 0, 0.6))], children=[
        panel("Box", centred(0.5, 0.5, 520, 240), menus.BOX, [
            label_obj("Body", centred(0.5, 0, 460, 60, dy=70), "Watch a video for 50 cash?", 22, menus.WHITE),
            btn("Watch", centred(0.5, 0, 200, h, dx=-110, dy=170), "WATCH", CHAR, "GetFreeCoins", color=menus.ACCENT),
            btn("Close", centred(0.5, 0, 200, h, dx=110, dy=170), "CLOSE", menus.MENU, "ToggleObject",
                [P + "/NeedCash"], color=menus.QUIET),
        ]),
    ])
    guide = obj("Guide", active=False,
                components=[rect((0, 0), (1, 0), (24, 230), (-24, 290)), image(menus.BAR, "Panel")],
                children=[label_obj("Text", rect((0, 0), (1, 1), (16, 0), (-16, 0)), "", 22, menus.GOLD,
                                    extra=[comp("TypewriterText", charactersPerSecond=30)])])
    select = comp(
        "CharacterSelection",
        characters=["CharacterStage/Characters/Char%d" % i for i in range(len(CHARACTERS))],
        charNames=[P + "/Names/Name%d" % i for i in range(len(CHARACTERS))],
        charCamera="CharCamera", charCameraIns="CharacterStage/CharCameraAnchor",
        charCameraViewPos="CharacterStage/CharViewPoint", selectCharacterButton=P + "/Select", rotHand=P + "/RotHint",
        tutorialGuide=P + "/Guide", guideText=P + "/Guide/Text#TypewriterText", topBar=P + "/TopBar#TopBarScript",
        buttonAudioSource="Menu#AudioSource", previousScreen="Canvas/MainMenuScreen", infoDialoge=menus.INFO,
        needCashDialoge=P + "/NeedCash", **refs)
    return obj("CharacterSelection", active=False, components=[stretch(), select], children=[
        menus.top_bar(P),
        obj("Names", components=[stretch()], children=names),
        obj("Stats", components=[stretch()], children=bars),
        label_obj("RotHint", centred(0.5, 1, 400, 30, dy=-200), "Drag to turn around", 18, menus.SOFT),
        *controls,
        guide,
        need_cash,
    ])


MAIN = "Canvas/MainMenuScreen"
TUTORIAL = MAIN + "#Tutorial"


def _side_button(menus, name, caption, dx, calls, notice):
    """A button beside the main column, its tutorial highlight (a gold frame behind it) and its tutorial
    notice below it; both start hidden."""
    layout = centred(0.5, 0, 200, menus.BUTTON_HEIGHT, dx=dx, dy=320)
    b = menus.btn(name, layout, caption, calls[0][0], calls[0][1], calls[0][2], color=menus.NEUTRAL)
    for target, call, args in calls[1:]:
        c = {"target": target, "call": call}
        if args is not None:
            c["args"] = args
        b["components"][2]["onClick"].append(c)
    extra = obj(name + "Extra", active=False,
                components=[centred(0.5, 0, 216, menus.BUTTON_HEIGHT + 16, dx=dx, dy=320),
                            image(menus.GOLD, "Rounded", raycast=False)])
    notify = label_obj(name + "Notify", centred(0.5, 0, 260, 30, dx=dx, dy=372), notice, 18, menus.GOLD, active=False)
    return [extra, b, notify]


def tutorial_children(menus, screen):
    gear = menus.GEAR
    children = []
    children += _side_button(menus, "Character", "CHARACTER", -310, [
        (menus.MENU, "ToggleObject", [MAIN]), (CHAR, "TakeMyReference", [MAIN]), (menus.MENU, "ToggleObject", [P]),
        (TUTORIAL, "OnSelectCharacters", None)], "Start here")
    children += _side_button(menus, "Weapon", "WEAPON", 310, [
        (menus.MENU, "ToggleObject", [MAIN]), (gear, "TakeMyReference", [MAIN]),
        (menus.MENU, "ToggleObject", ["Canvas/GearSelection"]), (TUTORIAL, "OnSelectGears", None)],
        "Now your weapon")
    buttons = [MAIN + "/" + o["name"] + "#Button" for o in screen["children"] + children
               if any(c.get("type") == "Button" for c in o.get("components", []))]
    tutorial = comp("Tutorial", allButtons=buttons, extrasToHide=[MAIN + "/Tip"], charSel=CHAR,
                    characterButton=MAIN + "/Character#Button", characterButtonExtra=MAIN + "/CharacterExtra",
                    characterNotify=MAIN + "/CharacterNotify", gearSel=gear, weaponButton=MAIN + "/Weapon#Button",
                    weaponButtonExtra=MAIN + "/WeaponExtra", weaponNotify=MAIN + "/WeaponNotify")
    return children, tutorial


def install(menus):
    # The main menu panel holds the character and weapon buttons beside its column, and the tutorial that
    # leads a first-time player to them.
    original = menus.main_menu_screen

    def main_menu_screen():
        screen = original()
        children, tutorial = tutorial_children(menus, screen)
        # Before the tip, so the tip stays the last line drawn.
        screen["children"][-1:-1] = children
        screen["components"].append(tutorial)
        return screen

    menus.main_menu_screen = main_menu_screen
    # Before the settings and privacy panels, so those draw over it.
    menus.EXTRA_PANELS.insert(0, screen(menus))
    menus.EXTRA_ROOTS.append(stage_objects(menus))
    menus.TEMPLATES["CharCamera"] = char_camera
