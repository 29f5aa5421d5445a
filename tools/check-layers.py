#!/usr/bin/env python3
"""Checks that includes run one way through the layers of src/:

    engine <- foundation <- board <- gameplay <- meta <- app

A file may include its own layer and the layers to its left, never one to its right. The board is the
game's rules back end: of the engine it may include only plain value types (KEEP_BOARD_ENGINE).
Prints every offending include as FILE:LINE: message and exits 1 when there is one.

Usage: tools/check-layers.py [SRC_DIR]   (default: src/ next to this script's folder)
"""

import re
import sys
from pathlib import Path

LAYERS = ["engine", "foundation", "board", "gameplay", "meta", "app"]
RANK = {name: i for i, name in enumerate(LAYERS)}
# Engine headers the board may use: plain value types, no behaviour of the engine.
KEEP_BOARD_ENGINE = {"engine/platform/Color.h", "engine/scene/Math.h"}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')


def check(src: Path) -> list[str]:
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp", ".inl") or not path.is_file():
            continue
        layer = path.relative_to(src).parts[0]
        if layer not in RANK:
            continue
        lines = path.read_text(encoding="utf-8", errors="replace").splitlines()
        for number, line in enumerate(lines, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            target_layer = target.split("/", 1)[0]
            if target_layer not in RANK:
                continue  # a header of the same folder or of a dependency
            name = str(path.relative_to(src.parent))
            where = f"{name}:{number}"
            if RANK[target_layer] > RANK[layer]:
                problems.append(f"{where}: {layer} includes {target} from {target_layer}, a layer above it")
            elif layer == "board" and target_layer == "engine" and target not in KEEP_BOARD_ENGINE:
                problems.append(f"{where}: board includes {target}; of the engine it uses only plain value types")
    return problems


def main() -> int:
    src = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "src"
    if not src.is_dir():
        print(f"check-layers: no source folder {src}", file=sys.stderr)
        return 2
    problems = check(src)
    for p in problems:
        print(p)
    if problems:
        print(f"check-layers: {len(problems)} include(s) against the direction " + " <- ".join(LAYERS))
        return 1
    print("check-layers: includes run " + " <- ".join(LAYERS))
    return 0


if __name__ == "__main__":
    sys.exit(main())
