"""The menu scene's settings panel (Settings with its SlidersScript) and the privacy-policy panel, added to
the menu scene through menus.py's hooks: a SETTINGS button on the main menu, the two panels on the canvas,
and the objects that carry the menu's sound effects and music (the sound and music switches turn these
objects on and off)."""

from content_lib import centred, comp, image, label_obj, obj, panel, rect, stretch
from settings_ui import slider, switch

P = "Canvas/SettingsPanel"
SETTINGS = P + "#Settings"
SLIDERS = P + "#SlidersScript"
PRIVACY = "Canvas/PrivacyPanel"
# Opaque, so the main menu behind does not show through the panel's text.
OPAQUE_BOX = (0.09, 0.11, 0.14, 1)

PRIVACY_TEXT = (
    "Longshot keeps your progress, name and settings on this device only. The game sends no personal data "
    "anywhere. Its rewarded videos come from ad networks that may use an advertising identifier; you chose "
    "personalised or non-personalised ads when the game first started. Opening a store or social page "
    "starts your browser, and what that page collects is up to its owner.")


def settings_panel(menus):
    toggles = []
    # Row 1: the four switches.
    for i, (name, caption, call) in enumerate([("Sound", "SOUND", "Set_AmbientSound"),
                                               ("Music", "MUSIC", "Set_AmbientMusic"),
                                               ("Color", "COLOUR EFFECT", "Set_AmplifyColor"),
                                               ("Fps", "SHOW FPS", "Set_ShowFPS")]):
        toggles.append(switch(name, centred(0.5, 0, 200, 44, dx=-330 + i * 220, dy=120), caption, SETTINGS, call))
    rows = []
    for y, group, caption, choices, call in [
            (200, "Quality", "QUALITY", [("Low", "LOW", 0), ("Mid", "MEDIUM", 3), ("High", "HIGH", 5)], "SetQualityLevel"),
            (264, "Res", "RESOLUTION", [("Low", "506", 506), ("Med", "720", 720), ("High", "1080", 1080)],
             "SetResolution")]:
        rows.append(label_obj(group + "Caption", centred(0.5, 0, 200, 44, dx=-330, dy=y), caption, 20, menus.SOFT,
                              "MiddleLeft"))
        rows.append(obj(group + "Group", components=[comp("ToggleGroup")]))
        for i, (suffix, text, value) in enumerate(choices):
            rows.append(switch(group + suffix, centred(0.5, 0, 200, 44, dx=-110 + i * 220, dy=y), text, SETTINGS,
                               call, args=[value], group=P + "/Box/%sGroup#ToggleGroup" % group, is_on=False))
    sliders = [
        slider("Sensitivity", centred(0.5, 0, 420, 26, dx=-225, dy=360), "LOOK SENSITIVITY", SLIDERS,
               "OnChangeSensitivity", 0.5, 10, 2.5),
        slider("Far", centred(0.5, 0, 420, 26, dx=225, dy=360), "VIEW DISTANCE", SLIDERS, "OnChangeFOV", 30, 120, 60,
               whole=True),
    ]
    buttons = [
        menus.btn("Privacy", centred(0.5, 0, 260, menus.BUTTON_HEIGHT, dx=-140, dy=440), "PRIVACY POLICY",
                  menus.MENU, "ToggleObject", [PRIVACY], color=menus.QUIET, size=20),
        menus.btn("Back", centred(0.5, 0, 260, menus.BUTTON_HEIGHT, dx=140, dy=440), "BACK", menus.MENU,
                  "ToggleObject", [P], color=menus.PRIMARY),
    ]
    settings = comp("Settings", AmbientSound=P + "/Box/Sound#Toggle", AmbientMusic=P + "/Box/Music#Toggle",
                    amplifyColor=P + "/Box/Color#Toggle", fpsToggle=P + "/Box/Fps#Toggle",
                    lowQualityToggle=P + "/Box/QualityLow#Toggle", midQualityToggle=P + "/Box/QualityMid#Toggle",
                    highQualityToggle=P + "/Box/QualityHigh#Toggle", lowResToggle=P + "/Box/ResLow#Toggle",
                    medResToggle=P + "/Box/ResMed#Toggle", highResToggle=P + "/Box/ResHigh#Toggle",
                    buttonAudioSource="Sfx#AudioSource", bgMusicAudioSource="MenuMusic#AudioSource")
    sliders_comp = comp("SlidersScript", source="Sfx#AudioSource", sensitivitySlider=P + "/Box/Sensitivity#Slider",
                        farSlider=P + "/Box/Far#Slider")
    return obj("SettingsPanel", active=False, components=[stretch(), image((0, 0, 0, 0.6)), settings, sliders_comp],
               children=[panel("Box", rect((0.5, 0), (0.5, 1), (-470, 24), (470, -24)), OPAQUE_BOX, [
                   label_obj("Title", centred(0.5, 0, 600, 60, dy=60), "SETTINGS", 40, menus.WHITE),
                   *toggles, *rows, *sliders, *buttons])])


def privacy_panel(menus):
    return obj("PrivacyPanel", active=False,
               components=[stretch(), image((0, 0, 0, 0.7)),
                           comp("PrivacyPolicy", m_Text_privacyPolicy=PRIVACY + "/Box/Body#Text",
                                AgrementText=PRIVACY_TEXT)],
               children=[panel("Box", centred(0.5, 0.5, 820, 480), OPAQUE_BOX, [
                   label_obj("Title", centred(0.5, 0, 600, 60, dy=56), "PRIVACY POLICY", 34, menus.WHITE),
                   obj("Body", components=[rect((0, 0), (1, 1), (40, 100), (-40, -100)),
                                           comp("Text", text="", fontSize=20, color=list(menus.SOFT),
                                                alignment="UpperLeft")]),
                   menus.btn("Close", centred(0.5, 1, 220, menus.BUTTON_HEIGHT, dy=-56), "CLOSE", menus.MENU,
                             "ToggleObject", [PRIVACY], color=menus.PRIMARY),
               ])])


def install(menus):
    menus.MAIN_MENU_BUTTONS.append(("Settings", "SETTINGS", menus.MENU, "ToggleObject", [P], menus.NEUTRAL, []))
    menus.EXTRA_PANELS.extend([settings_panel(menus), privacy_panel(menus)])
    # The objects the sound and music switches turn on and off: the menu's effects and its music.
    menus.EXTRA_ROOTS.extend([
        obj("Sfx", components=[comp("AudioSource", clip="click", playOnAwake=False, volume=0.6)]),
        obj("MenuMusic", components=[comp("AudioSource", clip="music_loop", loop=True, isMusic=True, playOnAwake=True,
                                          volume=0.75)]),
    ])
    menus.MAIN_MENU_FIELDS["settings"] = SETTINGS
