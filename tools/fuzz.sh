#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (AddressSanitizer and UBSan) and runs each for a bounded time,
# seeded from the shipped resources and fuzz/seeds/. Usage: bash tools/fuzz.sh [seconds-per-target]
# A crash leaves its input in build-fuzz/findings/<target>/ and fails the run; such an input becomes a
# case in the test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
build=build-fuzz
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing (tools/install-deps.sh installs it)" >&2
  exit 1
fi
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTENFOLD_FUZZ=ON \
  -DTENFOLD_TESTS=OFF -DTENFOLD_BENCH=OFF ${TENFOLD_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" --target fuzz_board_save fuzz_config_tables fuzz_localization fuzz_template fuzz_settings

# Seeds: one file per input, the first byte choosing the file kind where a target reads several.
seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"/{board_save,config_tables,localization,template,settings}
cp fuzz/seeds/board_save/* "$seeds/board_save/"
i=0
for table in AchievementData ShopData AINameData RankData DailyRewardData LevelData; do
  { printf "\\x$(printf %02x $i)"; cat "resources/Config/$table.json"; } >"$seeds/config_tables/$table"
  i=$((i + 1))
done
i=0
for file in language_config text_config sprite_config; do
  { printf "\\x$(printf %02x $i)"; cat "resources/Localization/$file.json"; } >"$seeds/localization/$file"
  i=$((i + 1))
done
find resources/UI resources/Scenes -name '*.json' -size -8k | sort | head -n 24 |
  while read -r f; do cp "$f" "$seeds/template/$(echo "$f" | tr / _)"; done
{ printf '\x00'; printf '{"offline": true, "probe_urls": ["http://127.0.0.1:1/a", "http://127.0.0.1:1/b"], "probe_timeout": 2}'; } \
  >"$seeds/settings/network"
python3 - "$seeds/settings/prefs" <<'PY'
import os, sqlite3, sys, tempfile
path = os.path.join(tempfile.mkdtemp(), "prefs.db")
db = sqlite3.connect(path)
db.execute("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID")
db.executemany("INSERT INTO prefs VALUES (?, ?)", [("key_Theme", 1), ("Classic_key_CurNodeList", "1,2,3"), ("f", 0.5)])
db.commit()
db.close()
with open(sys.argv[1], "wb") as out:
    out.write(b"\x01" + open(path, "rb").read())
PY

status=0
for target in board_save config_tables localization template settings; do
  corpus="$build/corpus/$target"
  findings="$build/findings/$target"
  mkdir -p "$corpus" "$findings"
  log="$build/fuzz-$target.log"
  if ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}:abort_on_error=1" "$build/fuzz/fuzz_$target" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$corpus" "$seeds/$target" >"$log" 2>&1; then
    echo "fuzz_$target: $(grep -m1 -E '^Done [0-9]+ runs' "$log" || echo done), no crash"
  else
    echo "fuzz_$target: FAILED; the input is in $findings/" >&2
    grep -E 'ERROR|SUMMARY|runtime error|invariant' "$log" | head -n 20 >&2 || tail -n 40 "$log" >&2
    status=1
  fi
done
exit $status
