"""The message dialog every screen speaks through, and the two video offers of the level's end screens."""

from content_lib import button, centred, comp, image, label_obj, obj, panel, stretch

GOLD_BUTTON = (0.70, 0.52, 0.10, 0.95)
PRIMARY = (0.16, 0.55, 0.30, 0.95)
NEUTRAL = (0.22, 0.30, 0.40, 0.95)


def info_dialog(path):
    """The dialog object at scene path `path` (its InfoDialoge, and the panel it shows, closed at start).
    Its panel covers the screen, so a message takes the taps until it is closed."""
    me = path + "#InfoDialoge"
    box = panel("Box", centred(0.5, 0.5, 560, 240), (0.08, 0.1, 0.12, 0.96), [
        label_obj("Message", centred(0.5, 0.5, 520, 100, dy=-40), "", 28, (1, 1, 1, 1)),
        button("Close", centred(0.5, 0.5, 180, 52, dy=70), "OK", me, "HideDialoges", color=PRIMARY),
    ])
    shown = obj("Panel", active=False, components=[stretch(), image((0, 0, 0, 0.6))], children=[box])
    dialog = comp("InfoDialoge", infoText=path + "/Panel/Box/Message#Text", infoDialogeMenu=path + "/Panel")
    return obj(path.split("/")[-1], components=[stretch(), dialog], children=[shown])


def dialog_canvas():
    """A canvas of its own above the scene's screens, holding the dialog (scenes without an end-screen
    canvas: the menus)."""
    root = obj("Dialog", components=[comp("Canvas", sortOrder=50, referenceHeight=720)],
               children=[info_dialog("Dialog/InfoDialog")])
    return root


def offer(name, heading, body, call, gsm):
    """A video offer over the end screens: WATCH VIDEO asks the run controller for the video, NO THANKS
    closes the offer."""
    return obj(name, active=False, components=[stretch(), image((0, 0, 0, 0.55))], children=[
        panel("Box", centred(0.5, 0.5, 560, 260), (0.08, 0.1, 0.12, 0.96), [
            label_obj("Title", centred(0.5, 0.5, 520, 50, dy=-80), heading, 34, (1, 0.82, 0.3, 1)),
            label_obj("Body", centred(0.5, 0.5, 520, 60, dy=-20), body, 20, (1, 1, 1, 0.85)),
            button("Watch", centred(0.5, 0.5, 200, 52, dx=-110, dy=70), "WATCH VIDEO", gsm, call, color=GOLD_BUTTON),
            button("NoThanks", centred(0.5, 0.5, 200, 52, dx=110, dy=70), "NO THANKS", gsm, "SetFalse",
                   ["Screens/" + name], color=NEUTRAL),
        ]),
    ])
