#!/usr/bin/env bash
# Kill -9 soak of the save path: flies the built levels one after another with the autopilot on one preference
# file and kills the game at a random moment (during boot, flight, the level end and its saves) over and over.
# After every kill the file must pass SQLite's integrity check, the stored user state must parse, and every
# level the autopilot reported finished before the kill must still be stored as finished.
#   tools/soak/kill-soak.sh [KILLS] [WORKERS] [BUILD_DIR]     (defaults: 1000 kills, 3 workers, build/release)
# Each worker has its own preference file; the kills are shared out among them. Prints one line per worker and
# a total; exits non-zero on any corrupt or lost state.
set -euo pipefail
cd "$(dirname "$0")/../.."
KILLS=${1:-1000}
WORKERS=${2:-3}
BUILD=${3:-build/release}
GAME="$BUILD/lanternwing"
[ -x "$GAME" ] || { echo "kill-soak: build the game first ($GAME)"; exit 2; }
LEVELS=()
for f in "$BUILD"/assets/scenes/levels/*.json; do LEVELS+=("$(basename "$f" .json)"); done
[ ${#LEVELS[@]} -gt 0 ] || { echo "kill-soak: no built levels under $BUILD/assets/scenes/levels"; exit 2; }
WORK=$(mktemp -d /tmp/lw-kill-soak.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# Checks one preference file: prints "ok", "corrupt <why>" or "lost <level>".
check() {
  python3 - "$1" "$2" <<'PY'
import json, sqlite3, sys
path, finished = sys.argv[1], [l for l in sys.argv[2].split(",") if l]
try:
    db = sqlite3.connect("file:" + path + "?mode=ro", uri=True)
    verdict = db.execute("PRAGMA integrity_check").fetchone()[0]
    if verdict != "ok":
        print("corrupt integrity:", verdict.replace("\n", " ")[:120]); sys.exit()
    row = db.execute("SELECT value FROM prefs WHERE key = 'KVS_user_state'").fetchone()
except sqlite3.Error as e:
    print("corrupt sqlite:", e); sys.exit()
if row is None or row[0] == "":
    print("lost" if finished else "ok"); sys.exit()
try:
    state = json.loads(row[0])
except ValueError as e:
    print("corrupt json:", e); sys.exit()
levels = state.get("progress", {}).get("levels", {})
for level in finished:
    if not levels.get(level, {}).get("finished", False):
        print("lost", level); sys.exit()
print("ok")
PY
}

worker() {
  local id=$1 kills=$2 dir="$WORK/w$1" done=0 corrupt=0 lost=0 completed=0 next=0 finished=""
  mkdir -p "$dir"
  local prefs="$dir/prefs.db" out="$dir/out.txt"
  declare -A took
  while [ "$done" -lt "$kills" ]; do
    local level=${LEVELS[$next]}
    # Kill somewhere within a little more than a whole run of this level (3 s until one was timed).
    local span_ms=${took[$level]:-3000}
    local delay_ms=$(( RANDOM * 32768 + RANDOM ))
    delay_ms=$(( delay_ms % (span_ms * 12 / 10 + 1) ))
    local start_ms=$(date +%s%3N)
    bash scripts/headless-env "$GAME" --autoplay "$level" --no-render --prefs "$prefs" --seed $((done + 1)) \
      >"$out" 2>&1 &
    local pid=$!
    sleep "$(printf '%d.%03d' $((delay_ms / 1000)) $((delay_ms % 1000)))"
    if kill -9 "$pid" 2>/dev/null; then
      wait "$pid" 2>/dev/null || true
      done=$((done + 1))
      # Still running late in the span: the run takes longer here than thought, so the span grows.
      if [ $((delay_ms * 10)) -gt $((span_ms * 8)) ]; then took[$level]=$((span_ms * 5 / 4)); fi
    else
      wait "$pid" 2>/dev/null || true
      completed=$((completed + 1))
      took[$level]=$(( $(date +%s%3N) - start_ms ))
    fi
    # A finished flight was reported only after its progress was saved: from now on it must be there.
    if grep -q "^\[Autoplay\] $level [a-z]*: finished" "$out"; then
      case ",$finished," in *",$level,"*) ;; *) finished="$finished,$level" ;; esac
      next=$(( (next + 1) % ${#LEVELS[@]} ))
    fi
    local verdict
    verdict=$(check "$prefs" "$finished")
    case "$verdict" in
      ok) ;;
      corrupt*) corrupt=$((corrupt + 1)); echo "worker $id kill $done: $verdict" >&2; cp "$prefs" "$dir/corrupt-$done.db" ;;
      lost*) lost=$((lost + 1)); echo "worker $id kill $done: $verdict" >&2 ;;
    esac
  done
  echo "worker $id: $kills kills, $completed runs ended on their own, finished levels kept: ${finished#,}," \
       "corrupt $corrupt, lost $lost"
  echo "$kills $completed $corrupt $lost" >"$dir/result"
}

per=$(( KILLS / WORKERS ))
pids=()
for ((w = 1; w <= WORKERS; w++)); do
  n=$per; [ "$w" -eq "$WORKERS" ] && n=$(( KILLS - per * (WORKERS - 1) ))
  worker "$w" "$n" & pids+=($!)
done
wait "${pids[@]}"
read -r k c x l < <(cat "$WORK"/w*/result | awk '{k+=$1; c+=$2; x+=$3; l+=$4} END {print k, c, x, l}')
echo "kill-soak: $k kills, $c runs ended on their own, $x corrupt, $l lost"
[ "$x" -eq 0 ] && [ "$l" -eq 0 ]
