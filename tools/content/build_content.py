#!/usr/bin/env python3
"""Writes Longshot's scenes and templates under assets/ (the files the game reads), the tests' own level under
tests/levels/, and checks the layout rules the story scenes must keep (spawn distances, what level 1 shows
from the player's start, hazards off the routes). Run it after changing anything here and commit its output
with it:

    tools/content/build_content.py            # write the files, print the layout report
    tools/content/build_content.py --check    # write nothing; exit 1 when a file differs or a rule fails
"""

import sys

sys.dont_write_bytecode = True  # no __pycache__ beside the sources

import argparse
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

import hud  # noqa: E402
import menu_characters  # noqa: E402
import menu_settings  # noqa: E402
import menus  # noqa: E402
import story_one  # noqa: E402
import story_two  # noqa: E402
import templates  # noqa: E402
import test_range  # noqa: E402
from content_lib import dumps  # noqa: E402
from level_lib import check_layout  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
ASSETS = os.path.join(ROOT, "assets")


def outputs():
    """The files written, by path from the checkout's root; the layout report; the rules broken."""
    files = {}
    # The screens this generator adds to the menu scene through its hooks (before anything reads them).
    menu_characters.install(menus)
    menu_settings.install(menus)
    for name, build in {**templates.ALL, **menus.TEMPLATES}.items():
        files["assets/templates/%s.json" % name] = build()
    faults = []
    report = []
    for story, module in (("StoryOne_Levels", story_one), ("StoryTwo_Levels", story_two)):
        scene, areas, solids, hazards = module.scene()
        files["assets/scenes/%s.json" % story] = scene
        report += check_layout(story, areas, module.RECORDS, solids, hazards, faults)
    files["assets/scenes/Menus.json"] = menus.menus_scene()
    files["assets/scenes/Boot.json"] = menus.boot_scene()
    # Not the game's: the scenarios about weapons and mines play here, whatever the stories' designers move.
    files["tests/levels/TestRange.json"] = test_range.scene()
    # assets/data/ is the designers' own, edited by hand and never written from here; the scenes spawn the
    # player from the template the designer table names, so that name must be one this file writes.
    with open(os.path.join(ASSETS, "data", "GameData.json")) as f:
        player = json.load(f).get("playerTemplate")
    if "assets/templates/%s.json" % player not in files:
        faults.append("assets/data/GameData.json: playerTemplate %r is no template written here (written: %s)"
                      % (player, ", ".join(sorted(n[17:-5] for n in files if n.startswith("assets/templates/")))))
    return files, report, faults


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare with the files on disk, write nothing")
    args = parser.parse_args()
    files, report, faults = outputs()
    for line in report:
        print(line)
    stale = []
    for rel, data in sorted(files.items()):
        path = os.path.join(ROOT, rel)
        text = dumps(data)
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        if args.check:
            stale.append(rel)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
            print("wrote " + rel)
    for rel in stale:
        print("%s differs from what tools/content writes: run tools/content/build_content.py" % rel)
    for fault in faults:
        print("layout: " + fault)
    return 1 if faults or stale else 0


if __name__ == "__main__":
    sys.exit(main())
