"""The gameplay HUD and the end, rating, pause and loading screens shared by both story scenes.

Authored for a 1280 x 720 screen (the canvases scale with the screen's height). The HUD keeps clear of
the touch controls: the move stick bottom left, the fire, zoom, reload, jump and crouch buttons bottom
right, the weapon and menu buttons top right.
"""

import dialogs
from content_lib import (button, centred, comp, image, label_obj, obj, panel, rect, stretch, text)
from settings_ui import slider, switch

GSM = "GameState#GameStateManager"

WHITE = (1, 1, 1, 1)
SHADOW = (0, 0, 0, 0.75)
# HUD panels: a dark slate rather than a see-through black, so that over the scope's black mask a panel
# still reads as one whole panel and is not cut at the lens's edge.
DIM = (0.1, 0.12, 0.15, 0.82)
GOLD = (1, 0.84, 0.25, 1)
# Readout captions: large and bright enough to read at a glance on a phone, a shade below the values.
CAPTION = (0.95, 0.95, 0.9, 1)


def readout(name, anchor, offset_min, offset_max, value, size, caption, extra=None, optional=False,
            align="MiddleLeft"):
    """A value with a drop shadow and a small caption above it (health, ammo...). The shadow comes first so
    that the value is drawn over it. An optional readout (hunger, thirst, wave, warm-up) is shown by the
    player controller switching its value and shadow on: both start hidden, and the caption sits inside
    the value so that it comes and goes with it."""
    ax, ay = anchor
    shadow_min = (offset_min[0] + 2, offset_min[1] + 2)
    shadow_max = (offset_max[0] + 2, offset_max[1] + 2)
    value_extra = list(extra or [])
    shadow_extra = [comp("AmmoReadout")] if extra else []
    hidden = False if optional else None
    shadow = label_obj("Shadow", rect((ax, ay), (ax, ay), shadow_min, shadow_max), value, size, SHADOW, align,
                       extra=shadow_extra, active=hidden)
    value_obj = label_obj("Value", rect((ax, ay), (ax, ay), offset_min, offset_max), value, size, WHITE, align,
                          extra=value_extra, active=hidden)
    if optional:
        value_obj["children"] = [label_obj("Caption", rect((0, 0), (1, 0), (0, -22), (0, 0)), caption, 18,
                                           CAPTION, align)]
        return obj(name, children=[shadow, value_obj])
    caption_obj = label_obj("Caption", rect((ax, ay), (ax, ay), (offset_min[0], offset_min[1] - 24),
                                            (offset_max[0], offset_min[1])), caption, 18, CAPTION, align)
    return obj(name, children=[caption_obj, shadow, value_obj])


def briefing():
    """The mission briefing at the start of a level, below the time bar: the mission number, the objective
    typed out, the experience and the reward. A tap on it closes it; it closes by itself after 4 s. It is
    narrow enough to keep clear of the touch controls' top-right buttons on a 4:3 screen."""
    b = "HUD/Gameplay/Briefing"
    return obj("Briefing", components=[
        centred(0.5, 0, 480, 132, dy=134), image((0.04, 0.05, 0.07, 0.78), "Panel"),
        comp("Button", onClick=[{"target": b + "#MissionBriefing", "call": "Close"}]),
        comp("LevelObjective", missionCounterText=b + "/Mission#Text", objectiveText=b + "/Objective#TypewriterText",
             expText=b + "/Exp#Text", levelCashText=b + "/Reward#Text", gameData="GameData"),
        comp("MissionBriefing", objective=b + "#LevelObjective", showSeconds=4)], children=[
        label_obj("Mission", rect((0, 0), (1, 0), (16, 8), (-16, 40)), "Mission No. 1", 24, GOLD, "MiddleLeft"),
        label_obj("Objective", rect((0, 0), (1, 0), (16, 42), (-16, 96)), "", 18, WHITE, "UpperLeft",
                  extra=[comp("TypewriterText", charactersPerSecond=40)]),
        label_obj("Exp", rect((0, 1), (0.5, 1), (16, -34), (0, -6)), "", 16, (1, 1, 1, 0.8), "MiddleLeft"),
        label_obj("Reward", rect((0.5, 1), (1, 1), (0, -34), (-16, -6)), "", 16, GOLD, "MiddleRight"),
    ])


def hud_canvas():
    gameplay = obj("Gameplay", components=[stretch()], children=[
        # Being hit reddens the screen's edges only: the middle, where the scope's view is, stays clear.
        obj("PainFade", active=False, components=[stretch()], children=[
            obj("Top", components=[rect((0, 0), (1, 0.18)), image((0.75, 0.05, 0.02, 0.6), "EdgeTop", raycast=False)]),
            obj("Bottom", components=[rect((0, 0.82), (1, 1)),
                                      image((0.75, 0.05, 0.02, 0.6), "EdgeBottom", raycast=False)]),
            obj("Left", components=[rect((0, 0), (0.12, 1)), image((0.75, 0.05, 0.02, 0.6), "EdgeLeft", raycast=False)]),
            obj("Right", components=[rect((0.88, 0), (1, 1)),
                                     image((0.75, 0.05, 0.02, 0.6), "EdgeRight", raycast=False)]),
        ]),
        # Where the last hit came from: one arrowhead around the crosshair (ahead, behind, left, right).
        obj("HitDirection", components=[centred(0.5, 0.5, 220, 220)], children=[
            obj(name, active=False, components=[centred(ax, ay, w, h), image((1, 0.2, 0.12, 0.9), sprite, raycast=False)])
            for name, ax, ay, w, h, sprite in (("Front", 0.5, 0, 40, 24, "ChevronUp"),
                                               ("Back", 0.5, 1, 40, 24, "ChevronDown"),
                                               ("Left", 0, 0.5, 24, 40, "ChevronLeft"),
                                               ("Right", 1, 0.5, 24, 40, "ChevronRight"))]),
        obj("Crosshair", components=[centred(0.5, 0.5, 30, 30), image(WHITE, "Crosshair", raycast=False)]),
        obj("HitMarker", active=False,
            components=[centred(0.5, 0.5, 40, 40), image((1, 0.25, 0.2, 1), "HitMarker", raycast=False)]),
        obj("Minimap", components=[rect((0, 0), (0, 0), (16, 16), (176, 176)),
                                   image((0.05, 0.08, 0.06, 0.6), "Circle", raycast=False),
                                   comp("MinimapView", range=80, zoom=1, rotateWithPlayer=True, clampToEdge=True)],
            children=[obj("Ring", components=[stretch(), image((1, 1, 1, 0.5), "Ring", raycast=False)])]),
        panel("TimeBar", centred(0.5, 0, 170, 46, dy=34), DIM, [
            label_obj("TimeText", stretch(), "05:00", 30, WHITE),
        ]),
        button("PauseButton", centred(0.5, 0, 96, 46, dx=150, dy=34), "PAUSE", GSM, "PauseGame",
               color=DIM, size=18),
        label_obj("Message", centred(0.5, 0.24, 900, 48), "", 26, GOLD, active=False),
        # The kill call over the crosshair, and the count of enemies still out there under the timer.
        label_obj("KillBanner", centred(0.5, 0.5, 420, 48, dy=-90), "", 34, GOLD, active=False),
        panel("EnemiesLeft", rect((0, 0), (0, 0), (16, 236), (196, 268)), DIM, [
            label_obj("Text", stretch(), "", 20, WHITE),
        ]),
        briefing(),
        readout("Health", (0, 1), (20, -62), (200, -16), "100", 36, "HEALTH"),
        # The ammunition beside the health, clear of the gun's model, with the weapon's name beside it.
        readout("Ammo", (0, 1), (150, -62), (310, -16), "0", 36, "AMMO", extra=[comp("AmmoReadout")]),
        label_obj("WeaponName", rect((0, 1), (0, 1), (320, -56), (560, -20)), "", 22, CAPTION, "MiddleLeft"),
        readout("Hunger", (0, 1), (210, -62), (300, -16), "0", 28, "HUNGER", optional=True),
        readout("Thirst", (0, 1), (310, -62), (400, -16), "0", 28, "THIRST", optional=True),
        readout("Wave", (1, 0), (-420, 24), (-260, 64), "1", 28, "WAVE", optional=True),
        readout("Warmup", (0.5, 0.35), (-120, -20), (120, 20), "", 26, "GET READY", optional=True,
                align="MiddleCenter"),
        readout("Help", (0.5, 1), (-320, -150), (320, -110), "Tap SCOPE to scope in, FIRE to shoot.", 18, "",
                optional=True, align="MiddleCenter"),
        # The touch overlay draws the fire button itself at this spot; this object only stands for it (the
        # auto-fire switch shows and hides it), so it draws nothing of its own.
        obj("FireButton", components=[centred(0.88, 0.70, 130, 130), image((1, 1, 1, 0), raycast=False)]),
        obj("AutoFire", components=[rect((0, 0), (0, 0), (16, 188), (196, 226)),
                                    image(DIM, "Panel"),
                                    comp("Toggle", isOn=False,
                                         onValueChanged=[{"target": "HUD#PlayerUIManager", "call": "ToggleAutoFire"}])],
            children=[label_obj("Label", rect((0, 0), (1, 1), (42, 0), (-6, 0)), "AUTO FIRE", 16, WHITE,
                                "MiddleLeft")]),
    ])
    fade = obj("LevelLoadFade", active=False, components=[stretch(), image((0, 0, 0, 0), raycast=False)])
    g = "HUD/Gameplay/"
    refs = {
        "canvasObj": "HUD",
        "painFadeObj": g + "PainFade",
        "levelLoadFadeObj": "HUD/LevelLoadFade",
        "healthUiObj": g + "Health/Value",
        "healthUiObjShadow": g + "Health/Shadow",
        "ammoUiObj": g + "Ammo/Value",
        "ammoUiObjShadow": g + "Ammo/Shadow",
        "hungerUiObj": g + "Hunger/Value",
        "hungerUiObjShadow": g + "Hunger/Shadow",
        "thirstUiObj": g + "Thirst/Value",
        "thirstUiObjShadow": g + "Thirst/Shadow",
        "helpGuiObj": g + "Help/Value",
        "helpGuiObjShadow": g + "Help/Shadow",
        "waveUiObj": g + "Wave/Value",
        "waveUiObjShadow": g + "Wave/Shadow",
        "warmupUiObj": g + "Warmup/Value",
        "warmupUiObjShadow": g + "Warmup/Shadow",
        "crosshairUiObj": g + "Crosshair",
        "crosshairUiImage": g + "Crosshair#Image",
        "crosshairUiRect": g + "Crosshair#RectLayout",
        "hitmarkerUiObj": g + "HitMarker",
        "fireButton": g + "FireButton",
        "autoFireToggle": g + "AutoFire#Toggle",
    }
    return obj("HUD", components=[comp("Canvas", sortOrder=0, referenceHeight=720), comp("PlayerUIManager", **refs)],
               children=[gameplay, fade])


def backdrop():
    return obj("Backdrop", components=[stretch(), image((0, 0, 0, 0.55))])


def box(children, height=380, width=600):
    return panel("Box", centred(0.5, 0.5, width, height), (0.08, 0.1, 0.12, 0.92), children)


def title(value, color, y=-140):
    return label_obj("Title", centred(0.5, 0.5, 560, 56, dy=y), value, 40, color)


def row(buttons, y, width=130, gap=12, target=GSM):
    """Buttons side by side, centred, `y` pixels below the box's centre. A button's call is a name (bound to
    `target`) or a list of bindings."""
    total = len(buttons) * width + (len(buttons) - 1) * gap
    x = -total / 2 + width / 2
    out = []
    for name, caption, call, args, color in buttons:
        b = button(name, centred(0.5, 0.5, width, 52, dx=x, dy=y), caption, target, "", args, color=color)
        if isinstance(call, list):
            b["components"][2]["onClick"] = call
        else:
            b["components"][2]["onClick"][0]["call"] = call
        out.append(b)
        x += width + gap
    return out


def show(path):
    return {"target": GSM, "call": "SetTrue", "args": [path]}


def hide(path):
    return {"target": GSM, "call": "SetFalse", "args": [path]}


RATE = "Screens/RateGame#RateUs"


PRIMARY = (0.16, 0.55, 0.30, 0.95)
NEUTRAL = (0.22, 0.30, 0.40, 0.95)


def screens_canvas():
    complete = obj("LevelComplete", active=False, components=[stretch()], children=[
        backdrop(),
        box([
            title("MISSION COMPLETE", (0.45, 1, 0.5, 1)),
            label_obj("Cash", centred(0.5, 0.5, 520, 40, dy=-82), "Cash earned : 0", 28, GOLD),
            label_obj("Stats", centred(0.5, 0.5, 560, 28, dy=-46), "", 20, WHITE),
            label_obj("Accuracy", centred(0.5, 0.5, 560, 28, dy=-18), "", 20, WHITE),
            label_obj("Hint", centred(0.5, 0.5, 520, 26, dy=12), "Every target down. Move on to the next job.", 16,
                      (1, 1, 1, 0.8)),
            button("DoubleReward", centred(0.5, 0.5, 280, 48, dy=52), "DOUBLE REWARD", GSM, "SetTrue",
                   ["Screens/DoubleReward"], color=dialogs.GOLD_BUTTON),
            *row([("Next", "NEXT", "NextButton", None, PRIMARY),
                  ("Retry", "RETRY", "RetryButton", None, NEUTRAL),
                  ("Levels", "LEVELS", "LevelsButton", None, NEUTRAL),
                  ("Menu", "MENU", "MainMenuButton", None, NEUTRAL)], y=110),
        ]),
    ])
    fail = obj("LevelFail", active=False,
               components=[stretch(), comp("LeveFailWaitRadial", radial="Screens/LevelFail/Box/Radial#Image")],
               children=[
                   backdrop(),
                   box([
                       title("MISSION FAILED", (1, 0.35, 0.3, 1)),
                       label_obj("TimesUp", centred(0.5, 0.5, 520, 40, dy=-76), "Time Over.", 28, GOLD, active=False),
                       label_obj("Reason", centred(0.5, 0.5, 560, 24, dy=-50), "", 20, WHITE, active=False),
                       obj("Radial", components=[centred(0.5, 0.5, 84, 84, dy=0),
                                                 image((1, 1, 1, 0.85), "Ring", raycast=False, fillAmount=1,
                                                       fillMethod="Radial360", fillOrigin=2, fillClockwise=True)]),
                       *row([("Retry", "RETRY", "RetryButton", None, PRIMARY),
                             ("Skip", "SKIP LEVEL", "SetTrue", ["Screens/SkipLevel"], dialogs.GOLD_BUTTON),
                             ("Levels", "LEVELS", "LevelsButton", None, NEUTRAL),
                             ("Menu", "MENU", "MainMenuButton", None, NEUTRAL)], y=110),
                   ]),
               ])
    # The two steps of the rating prompt (RateUs): "do you like it?", then the invitation to rate. "NO" and
    # "RATE NOW" settle the prompt for good; "LATER" lets it come back.
    like_step = obj("Like", children=[
        title("ENJOYING LONGSHOT?", (1, 1, 1, 1), y=-90),
        label_obj("Body", centred(0.5, 0.5, 460, 60, dy=-20), "Do you like the game so far?", 20, (1, 1, 1, 0.85)),
        *row([("Yes", "YES", [hide("Screens/RateGame/Box/Like"), show("Screens/RateGame/Box/Rate")], None, PRIMARY),
              ("No", "NO", [{"target": RATE, "call": "SetRatePref"}, hide("Screens/RateGame")], None, NEUTRAL)],
             y=60, width=170),
    ])
    rate_step = obj("Rate", active=False, children=[
        title("RATE LONGSHOT", (1, 1, 1, 1), y=-90),
        label_obj("Body", centred(0.5, 0.5, 460, 60, dy=-20), "A rating helps more players find the game.", 20,
                  (1, 1, 1, 0.85)),
        *row([("RateNow", "RATE NOW", [{"target": RATE, "call": "RateUsButton"}], None, PRIMARY),
              ("Later", "LATER", [hide("Screens/RateGame")], None, NEUTRAL)], y=60, width=170),
    ])
    rate = obj("RateGame", active=False,
               components=[stretch(), comp("RateUs", likeScreen="Screens/RateGame/Box/Like",
                                           rateScreen="Screens/RateGame/Box/Rate")],
               children=[backdrop(), box([like_step, rate_step], height=260, width=520)])
    pause = obj("Pause", active=False, components=[stretch()], children=[
        backdrop(),
        box([
            title("PAUSED", (1, 1, 1, 1), y=-110),
            *row([("Resume", "RESUME", "ResumeGame", None, PRIMARY),
                  ("Retry", "RETRY", "RetryButton", None, NEUTRAL),
                  ("Menu", "MENU", "MainMenuButton", None, NEUTRAL)], y=30, width=150),
            *row([("Settings", "SETTINGS", [hide("Screens/Pause"), show("Screens/Settings")], None, NEUTRAL),
                  ("Skip", "SKIP LEVEL", "SetTrue", ["Screens/SkipLevel"], dialogs.GOLD_BUTTON)], y=100, width=200),
        ], height=320),
    ])
    settings = obj("Settings", active=False, components=[stretch()], children=[
        backdrop(),
        box([
            title("SETTINGS", (1, 1, 1, 1), y=-150),
            switch("Sound", centred(0.5, 0.5, 200, 40, dx=-120, dy=-80), "SOUND", GSM, "Set_AmbientSound"),
            switch("Music", centred(0.5, 0.5, 200, 40, dx=120, dy=-80), "MUSIC", GSM, "Set_AmbientMusic"),
            slider("Sensitivity", centred(0.5, 0.5, 440, 26, dy=-6), "LOOK SENSITIVITY", "Screens/Settings#SlidersScript",
                   "OnChangeSensitivity", 0.5, 10, 2.5),
            slider("Far", centred(0.5, 0.5, 440, 26, dy=64), "VIEW DISTANCE", "Screens/Settings#SlidersScript",
                   "OnChangeFOV", 30, 120, 60, whole=True),
            *row([("Back", "BACK", [hide("Screens/Settings"), show("Screens/Pause")], None, PRIMARY)], y=140,
                 width=200),
        ], height=400),
    ], )
    settings["components"].append(comp("SlidersScript", source="GameState/Click#AudioSource",
                                       sensitivitySlider="Screens/Settings/Box/Sensitivity#Slider",
                                       farSlider="Screens/Settings/Box/Far#Slider"))
    loading = obj("Loading", active=False, components=[stretch(), image((0, 0, 0, 0.9))], children=[
        label_obj("Label", centred(0.5, 0.5, 400, 60), "Loading...", 32, WHITE),
    ])
    return obj("Screens", components=[comp("Canvas", sortOrder=10, referenceHeight=720)],
               children=[complete, fail, rate, pause, settings,
                         dialogs.offer("DoubleReward", "DOUBLE YOUR REWARD",
                                       "Watch a short video to earn this level's cash again.", "DoubleRewardVideo", GSM),
                         dialogs.offer("SkipLevel", "SKIP THIS LEVEL", "Watch a short video to complete this level now.",
                                       "SkipLevelWatchVideo", GSM),
                         dialogs.info_dialog("Screens/InfoDialog"), loading])


def game_state(music=True):
    """The run controller with every reference, and its own audio source for the end sounds."""
    gsm = comp(
        "GameStateManager",
        gameData="GameData",
        pauseButton="HUD/Gameplay/PauseButton",
        timeBar="HUD/Gameplay/TimeBar",
        gameplayScreen="HUD/Gameplay",
        timeText="HUD/Gameplay/TimeBar/TimeText#Text",
        objectiveDuringGameplay="HUD/Gameplay/Message#Text",
        winEffect="win",
        loseEffect="lose",
        alarm="alarm",
        gamePauseScreen="Screens/Pause",
        levelCompletedScreen="Screens/LevelComplete",
        nextButton="Screens/LevelComplete/Box/Next",
        gameRateScreen="Screens/RateGame",
        currentEarnedCash="Screens/LevelComplete/Box/Cash#Text",
        levelFailScreen="Screens/LevelFail",
        timesUpText="Screens/LevelFail/Box/TimesUp#Text",
        miniMap="HUD/Gameplay/Minimap",
        canvasSceneName="Menus",
        loading="Screens/Loading",
        buttonAudioSource="GameState/Click#AudioSource",
        sliderSettings="Screens/Settings#SlidersScript",
        ambientSound="Screens/Settings/Box/Sound#Toggle",
        ambientMusic="Screens/Settings/Box/Music#Toggle",
        doubleRewardBtn="Screens/LevelComplete/Box/DoubleReward",
        skipLevel="Screens/SkipLevel",
        doubleReward="Screens/DoubleReward",
        infoDialoge="Screens/InfoDialog#InfoDialoge",
    )
    if music:
        gsm["bgMusicAudioSource"] = "GameState/Music#AudioSource"
    stats = comp("LevelStats", statsText="Screens/LevelComplete/Box/Stats#Text",
                 accuracyText="Screens/LevelComplete/Box/Accuracy#Text",
                 failReasonText="Screens/LevelFail/Box/Reason#Text", enemiesLeftText="HUD/Gameplay/EnemiesLeft/Text#Text",
                 killBanner="HUD/Gameplay/KillBanner#Text", callSound="GameState/Calls#AudioSource",
                 hitDirection="HUD/Gameplay/HitDirection", weaponNameText="HUD/Gameplay/WeaponName#Text",
                 headshotClip="headshot", killClip="hit_marker",
                 playerHitClip="player_hit")
    # The last kill seen from beside its bullet, and the player's fall: both take the view over for a moment.
    moments = [comp("BulletCamera", flightSeconds=1.1, holdSeconds=0.8, slowMotionScale=0.2),
               comp("DeathView", fallSeconds=0.9, rollDegrees=70, drainSeconds=2.2, drainAmount=0.9)]
    comps = [gsm, stats, comp("AudioSource", playOnAwake=False, volume=1), *moments]
    children = [obj("Click", components=[comp("AudioSource", clip="click", playOnAwake=False, volume=0.8)]),
                obj("Calls", components=[comp("AudioSource", playOnAwake=False, volume=1)])]
    if music:
        children.append(obj("Music", components=[comp("AudioSource", clip="music_loop", loop=True, isMusic=True,
                                                      playOnAwake=True, volume=0.88)]))
    return obj("GameState", components=comps, children=children)


GAME_TYPE_GROUPS = ("NpcGroups/StoryMode", "NpcGroups/FactionWar", "NpcGroups/WaveSurvival")


def npc_groups(story_children=(), faction_children=(), wave_children=()):
    """The three NPC groups of a story scene, one per game type (the pause menu activates the stored type's
    group and deactivates the others; the story's is the one shown until it has). The story's own population
    plays in story mode and faction war; what a type adds lives in its group."""
    g = "HUD/Gameplay/"
    waves = obj("Waves", components=[comp(
        "WaveSurvival", waveSizes=[3, 5, 7, 9, 11], warmupSeconds=8,
        waveText=g + "Wave/Value#Text", waveTextShadow=g + "Wave/Shadow#Text",
        warmupText=g + "Warmup/Value#Text", warmupTextShadow=g + "Warmup/Shadow#Text",
        warmupObj=g + "Warmup/Value", warmupObjShadow=g + "Warmup/Shadow")])
    war = obj("War", components=[comp("FactionWar", squadTemplate="Squad", squadSize=3)])
    return obj("NpcGroups", children=[obj("StoryMode", children=list(story_children)),
                                      obj("FactionWar", active=False, children=[war, *faction_children]),
                                      obj("WaveSurvival", active=False, children=[waves, *wave_children])])


def pause_menu(groups=GAME_TYPE_GROUPS):
    """The immediate-mode pause menu (the menu input opens it) and the frame-time overlay. `groups` are the
    paths of the three NPC groups, indexed by game type."""
    menu = comp("VelkMainMenu", NpcGroups=list(groups), scaleWithScreenSize=True, fontSizeScaled=0.016,
                titleFontSizeScaled=0.02, buttonWidthScaled=0.2, buttonHeightScaled=0.07, menuPosV=0.28,
                GuiTint=[1, 1, 1, 1], btnTextColor=[0.92, 0.92, 0.92, 1], btnActiveTextColor=[1, 0.84, 0.25, 1],
                buttonClickFx="click", beepClickFx="beep", invulClickFx="beep", giveAllClickFx="reload",
                beepFxVol=0.6, invulFxVol=0.9, giveAllFxVol=0.9)
    return [obj("PauseMenu", components=[menu]), obj("FrameTime", components=[comp("FPSDisplay")])]


def title_scene(caption, subtitle):
    return {"objects": [obj("Canvas", components=[comp("Canvas", sortOrder=0, referenceHeight=720)], children=[
        obj("Background", components=[stretch(), image((0.07, 0.09, 0.11, 1))]),
        label_obj("Title", centred(0.5, 0.42, 800, 90), caption, 64, (1, 1, 1, 1)),
        label_obj("Subtitle", centred(0.5, 0.55, 800, 40), subtitle, 22, (1, 1, 1, 0.7)),
    ])]}
