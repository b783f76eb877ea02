"""Widgets of the settings panels: the menu's settings screen and the gameplay scenes' in-level panel share
them (a labelled switch, a labelled slider with its caption), so both read alike."""

from content_lib import comp, image, label_obj, obj, rect

WHITE = (1, 1, 1, 1)

# The view distance slider's range and start, in metres. A level's farthest enemy is about 116 m from where
# the player starts (one district to the one across the town; check_layout keeps it so), and the last
# quarter of the distance fades into the horizon: the start, which a first start stores (the game's
# PlayerPrefsManager::kFirstRunFAR), leaves such an enemy clear of the fade; the top reaches across the map.
VIEW_DISTANCE = (40, 300, 160)


def switch(name, layout, caption, target, call, args=None, group=None, is_on=True, width=260):
    """A toggle with its caption right of the box; `call` is bound to its value change."""
    binding = {"target": target, "call": call}
    if args is not None:
        binding["args"] = args
    fields = {"isOn": is_on, "onValueChanged": [binding]}
    if group:
        fields["group"] = group
    return obj(name, components=[layout, image((0, 0, 0, 0.45), "Panel"), comp("Toggle", **fields)],
               children=[label_obj("Label", rect((0, 0), (1, 1), (42, 0), (-6, 0)), caption, 20, WHITE,
                                   "MiddleLeft")])


def view_distance_slider(name, layout, target):
    """The view distance slider (stored as "FAR", a whole number of metres)."""
    low, high, value = VIEW_DISTANCE
    return slider(name, layout, "VIEW DISTANCE", target, "OnChangeFOV", low, high, value, whole=True)


def slider(name, layout, caption, target, call, low, high, value, whole=False):
    """A slider with its caption above it; `call` is bound to its value change."""
    return obj(name, components=[layout, comp("Slider", minValue=low, maxValue=high, value=value,
                                              wholeNumbers=whole,
                                              onValueChanged=[{"target": target, "call": call}])],
               children=[label_obj("Caption", rect((0, 1), (1, 1), (0, 4), (0, 30)), caption, 18,
                                   (1, 1, 1, 0.85), "MiddleLeft")])
