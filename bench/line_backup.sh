#!/usr/bin/env bash
# The whole line at once, on virtual lines of 8 modules at 115200 baud with --wire-time
# (the module takes as long as the characters take on a real line):
#  - backup of the line against its bound: (backup wall - find wall) / line time of all
#    the frames the backup exchanged (goal: <= 1.1; the find's silent addresses are
#    the find's time, measured apart over the same range);
#  - restore of two such lines in parallel in one vantorctl against the slower line
#    restored alone (goal: <= 1.15).
# Usage: bench/line_backup.sh [BUILD_BIN_DIR]
set -euo pipefail
bin=${1:-"$(dirname "$0")/../build/default/bin"}
[ -x "$bin/vantorctl" ] && [ -x "$bin/vantor-sim" ] || { echo "build vantorctl and vantor-sim first" >&2; exit 1; }
baud=115200
turnaround_ms=1       # vantor-sim's pause before a reply
bits_per_character=10 # start + 8 data + stop
last=90               # the addresses walked: 1 .. last
modules=(KQ-16@10 KQ-08@20 KQ-01@30 KQ-16@40 KQ-08@50 KQ-01@60 KQ-16@70 KQ-08@80)

work=$(mktemp -d)
pids=()
trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; wait 2>/dev/null; rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"

# A virtual line named $1 (its frame log $work/$1.log, its port $work/$1).
serve() {
  local args=() module
  for module in "${modules[@]}"; do args+=(--module "$module"); done
  "$bin/vantor-sim" --pty --baud "$baud" --wire-time --log "$work/$1.log" --link "$work/$1" "${args[@]}" \
    >"$work/$1.out" 2>&1 &
  pids+=($!)
  for _ in $(seq 50); do [ -e "$work/$1" ] && break; sleep 0.1; done
}

# Line time in seconds of the frames in log $1 from its line $2 on: the characters of
# both directions, and the module's pause before each reply to a request.
line_time() {
  local frames characters
  frames=$(tail -n +"$2" "$1" | grep -c ' < ' || true)
  # The log shows bytes readable: \r, \n and \xNN each stand for one character.
  characters=$(tail -n +"$2" "$1" | grep -E ' [<>] ' |
    sed -E 's/^[^ ]+ [^ ]+ [<>] //; s/ +\[from [^]]*\]$//; s/\\x[0-9A-F]{2}/./g; s/\\[rn]/./g' |
    awk '{ n += length($0) } END { print n + 0 }')
  echo "$characters * $bits_per_character / $baud + $frames * $turnaround_ms / 1000" | bc -l
}
now() { date +%s.%N; }
lines_in() { wc -l <"$1"; }

serve a
serve b

start=$(now)
"$bin/vantorctl" find --port "$work/a" --baud $baud --from 1 --to $last >/dev/null
find_wall=$(echo "$(now) - $start" | bc -l)

from=$(($(lines_in "$work/a.log") + 1))
start=$(now)
"$bin/vantorctl" backup --port "$work/a" --baud $baud --from 1 --to $last "$work/backup-a" >/dev/null
backup_wall=$(echo "$(now) - $start" | bc -l)
backup_line=$(line_time "$work/a.log" "$from")
"$bin/vantorctl" backup --port "$work/b" --baud $baud --from 1 --to $last "$work/backup-b" >/dev/null

restore() { # the folders to restore; prints the wall time
  local start
  start=$(now)
  "$bin/vantorctl" restore --baud $baud "$@" >/dev/null
  echo "$(now) - $start" | bc -l
}
alone_a=$(restore "$work/backup-a")
alone_b=$(restore "$work/backup-b")
both=$(restore "$work/backup-a" "$work/backup-b")
slower=$(echo "if ($alone_a > $alone_b) $alone_a else $alone_b" | bc -l)

echo "a line of ${#modules[@]} modules at $baud baud (vantor-sim --wire-time), addresses 1 .. $last"
printf '%-28s %8s\n' "" seconds
printf '%-28s %8.2f\n' "find" "$find_wall" "backup" "$backup_wall" "line time of the backup" "$backup_line"
printf '%-28s %8.2f\n' "restore line a alone" "$alone_a" "restore line b alone" "$alone_b" \
  "restore both in parallel" "$both"
echo
printf 'backup: (backup - find) / line time = %.3f  (goal <= 1.1)\n' \
  "$(echo "($backup_wall - $find_wall) / $backup_line" | bc -l)"
printf 'two lines: parallel / slower alone   = %.3f  (goal <= 1.15)\n' "$(echo "$both / $slower" | bc -l)"
