#!/usr/bin/env python3
# Writes every generated file under resources/ by running each resource generator in turn. Only
# resources/Config/ and resources/Localization/ are kept by hand; everything else comes from here, and the
# test suite runs this into a scratch folder and fails on any file that differs from the committed one.
# Run: tools/gen-resources.py [OUT_DIR] (default: resources/ of the source tree)
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))

# The generators share nothing but tools/palette.py and tools/templatelib.py, and no two write the same file,
# so their order does not matter.
GENERATORS = ["gen-templates.py", "draw-art.py", "gen-dialogs.py", "gen-gamescreen.py", "gen-achievements.py",
              "gen-adverts.py", "gen-accounts.py", "gen-settings.py", "gen-guide.py",
              "gen-rewards.py", "gen-leaderboard.py", "gen-words.py"]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(HERE), "resources")
    for script in GENERATORS:
        # -B: no __pycache__ beside the tools, so a run leaves the tree as it was.
        done = subprocess.run([sys.executable, "-B", os.path.join(HERE, script), out])
        if done.returncode != 0:
            sys.exit(f"gen-resources: {script} failed with status {done.returncode}")


if __name__ == "__main__":
    main()
