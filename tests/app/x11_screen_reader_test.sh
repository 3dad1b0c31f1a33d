#!/usr/bin/env bash
# What a blind user hears: the real program with the real screen reader, Orca, on an X server of
# its own (Xvfb, openbox) with the accessibility bus on a private session bus. Orca speaks
# through speech-dispatcher, whose one output module writes each text with the language it is to
# be spoken in, instead of sounding it, into the transcript. Per desktop language (en_US, zh_TW):
# Tab through every control, 1.75 and 70 into the height and weight boxes, the press, Shift+Tab
# back through the results to the height box, abc there, the press, the error box and its OK.
# Orca's log shows what it puts on the braille line (with no braille display, as here).
# What is checked, in every language:
# - each value is read whole, never with its last character missing ("1.7" for 1.75);
# - the press announces the BMI and the verdict with their labels, in speech and on the braille
#   line, which never goes empty, while the focus stays on the button; two presses 0.1 s apart
#   are one announcement of the newest result;
# - the error box's text is heard, and the focus is back on the button after its OK.
# Usage: x11_screen_reader_test.sh PATH/TO/bmi [--transcripts DIR] [LOCALE...]
#   --transcripts DIR keeps each language's transcript (DIR/LOCALE.txt: "language<TAB>text" a
#   line, each step as a "#" line before what it made Orca say) and Orca's own log.
set -uo pipefail
# Orca refuses to start while another Orca of the same user runs (a desktop's, another test's);
# in a process-id namespace of its own it sees only this test's processes.
if [ -z "${BMI_SCREEN_READER_NS:-}" ]; then
  export BMI_SCREEN_READER_NS=1 BMI_ON_PRIVATE_BUS=1
  for ns in "--pid --fork --mount-proc" "--user --map-root-user --pid --fork --mount-proc"; do
    # shellcheck disable=SC2086
    unshare $ns true 2>/dev/null && exec unshare $ns dbus-run-session -- bash "$0" "$@"
  done
  exec dbus-run-session -- bash "$0" "$@"
fi
bmi=$(readlink -f "$1")
shift
keep=
if [ "${1:-}" = --transcripts ]; then
  keep=$(mkdir -p "$2" && readlink -f "$2")
  shift 2
fi
locales=("${@:-en_US zh_TW}")
read -ra locales <<<"${locales[*]}"
. "$(dirname "$0")/x11lib.sh"
for tool in orca speech-dispatcher; do
  command -v "$tool" >/dev/null || { echo "FAIL - $tool is not installed"; exit 1; }
done
if pgrep -x orca >/dev/null; then
  echo "FAIL - another Orca of this user runs, and no namespace could hide it: Orca would not start"
  exit 1
fi
start_x
compile_locales "${locales[@]}"
# The bus starts the accessibility bus, the registry and dconf (where Orca turns accessibility
# on): all of them in this test's home.
private_home
dbus-update-activation-environment DISPLAY LOCPATH

# speech-dispatcher's generic module runs a shell command for each text; this one appends the
# language and the text (its SSML marks taken out by the module) to the transcript. A language
# must be listed to reach the command in UTF-8.
write_speech_config() {  # write_speech_config DIR TRANSCRIPT
  mkdir -p "$1/modules" "$1/log"
  cat >"$1/speechd.conf" <<EOF
LogLevel 3
LogDir "$1/log"
AudioOutputMethod "libao"
AddModule "transcript" "sd_generic" "transcript.conf"
DefaultModule transcript
EOF
  {
    # The file's parser takes backslashes away, so the tab comes from the environment.
    echo "GenericExecuteSynth \"printf \\\"\$BMI_SPEECH_LINE\\\" \\\"\$LANGUAGE\\\" \\'\$DATA\\' >>'$2'\""
    local lang
    for lang in en en-us en-gb zh zh-tw zh-cn zh-hk; do
      echo "GenericLanguage \"$lang\" \"$lang\" \"utf-8\""
    done
    echo 'AddVoice "en" "MALE1" "transcript"'
    echo 'DefaultVoice "transcript"'
  } >"$1/modules/transcript.conf"
}
export BMI_SPEECH_LINE=$'%s\t%s\n'

said=  # the transcript of the language being run
lines_said() { [ -s "$said" ] && wc -l <"$said" || echo 0; }
# The transcript as text. speech-dispatcher's generic module writes some texts as bytes that are
# no UTF-8 (what Orca 48 speaks as keys, its echo of typing, comes out as a few bytes of the
# module's memory): Python's reading would stop at them, so that a check saw nothing and could
# not fail, and grep leaves out every line that holds them. Here each such byte is U+FFFD, which
# no text looked for holds.
said_text() {
  /usr/bin/python3 -c '
import sys
sys.stdout.write(open(sys.argv[1], encoding="utf-8", errors="replace").read())' "$said"
}
# True once a line after the first N holds TEXT (fixed, anywhere in the line; -a: a line with
# bytes that are no UTF-8 is still searched).
heard_since() {  # heard_since N TEXT
  tail -n +"$(($1 + 1))" "$said" 2>/dev/null | grep -aqF -- "$2"
}
# Waits up to SECONDS for TEXT to be said after line N, then until the speech has stopped for a
# moment (Orca speaks a focus change in a few texts), so that what follows belongs to the next
# step.
await_speech() {  # await_speech N TEXT SECONDS
  local n
  for _ in $(seq $(($3 * 20))); do heard_since "$1" "$2" && break; sleep 0.05; done
  n=$(lines_said)
  for _ in $(seq 40); do
    sleep 0.3
    [ "$(lines_said)" = "$n" ] && break
    n=$(lines_said)
  done
}
# One step: a "#" line naming it (and its start time in $steps, for Orca's log), the keys
# (xdotool key, 60 ms apart or delay:MS first) or the text (type:TEXT), and a wait for what Orca
# is expected to say, up to 10 seconds (a text that does not come fails a check later).
# After three steps in a row that Orca met with silence, it has hung, and the steps left are
# skipped.
silent_steps=0
step() {  # step NAME EXPECTED KEYS|type:TEXT...
  local name=$1 expected=$2 n
  shift 2
  [ "$silent_steps" -ge 3 ] && return 0
  printf '# %s\n' "$name" >>"$said"
  printf '%s\t%s\n' "$(date +%H:%M:%S.%6N)" "$name" >>"$steps"
  n=$(lines_said)
  if [[ $1 == type:* ]]; then
    xdotool type --delay 60 "${1#type:}"
  elif [[ $1 == delay:* ]]; then
    local delay=${1#delay:}
    shift
    xdotool key --delay "$delay" "$@"
  else
    xdotool key --delay 60 "$@"
  fi
  await_speech "$n" "$expected" 10
  if [ "$(lines_said)" = "$n" ]; then silent_steps=$((silent_steps + 1)); else silent_steps=0; fi
}
# The lines said in the step named NAME, up to the next step.
said_in_step() {  # said_in_step NAME
  said_text | awk -v name="# $1" '$0 == name {on = 1; next} /^# / {on = 0} on'
}
# What Orca's log shows from the start of the step named NAME to the next step's: KIND braille,
# the braille lines (a line each); KIND presses, the time (seconds of the day) at which Orca took
# each press of KEY, which it passes on to the program once it has handled it. Orca writes its
# log in blocks, so this is read once Orca has ended. The log's times are of the day, as the
# steps' are.
orca_log_in_step() {  # orca_log_in_step braille|presses NAME [KEY]
  /usr/bin/python3 -c '
import re, sys
def seconds(t):
    h, m, s = t.split(":")
    return int(h) * 3600 + int(m) * 60 + float(s)
marks = [line.rstrip("\n").split("\t", 1) for line in open(sys.argv[2], encoding="utf-8")]
first = seconds(marks[0][0])
def since(t):  # seconds since the first step, across midnight
    return (seconds(t) - first) % 86400
starts = [since(t) for t, _ in marks]
names = [n for _, n in marks]
kind, name = sys.argv[3], sys.argv[4]
if name not in names:
    sys.exit()
i = names.index(name)
begin, end = starts[i], starts[i + 1] if i + 1 < len(starts) else float("inf")
press = "vvvvv PROCESS ATSPI_KEY_PRESSED_EVENT: \x27%s\x27 " % (sys.argv[5] if len(sys.argv) > 5 else "")
pressed = False  # the header of a press seen, its first timed line not yet
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    line = line.rstrip("\n")
    if kind == "presses" and line.startswith(press):
        pressed = True
        continue
    m = re.match(r"(\d\d:\d\d:\d\d\.\d+) - (.*)$", line)
    if not m:
        continue
    took, pressed = pressed, False
    if not begin <= since(m.group(1)) < end:
        continue
    if kind == "presses" and took:
        print("%.3f" % seconds(m.group(1)))
    b = re.match(r"BRAILLE LINE:  \x27(.*)\x27$", m.group(2))
    if kind == "braille" and b:
        print(b.group(1))
' "$orca_log" "$steps" "$@"
}

bmi_text=22.8571428571429
verdict=您的體重屬於正常
announced="BMI= $bmi_text 評語: $verdict"
button1="開始診斷 (RUN DATABASE)"

# Starts speech-dispatcher, Orca and the program in LOCALE and takes every step.
speak_language() {  # speak_language LOCALE DIR
  local loc=$1 dir=$2
  silent_steps=0
  mkdir -p "$dir"
  said="$dir/said.txt"
  steps="$dir/steps.txt"
  orca_log="$dir/orca.log"
  : >"$said"
  : >"$steps"
  write_speech_config "$dir/speech" "$said"
  export LANG="$loc.UTF-8" LANGUAGE='' LC_ALL='' LC_MESSAGES=''
  speech-dispatcher -s -C "$dir/speech" -c unix_socket -S "$dir/speech/socket" -t 0 \
    >"$dir/speech/out" 2>&1 &
  sd_pid=$!
  pids+=("$sd_pid")
  check "$loc: speech-dispatcher listens" eventually test -S "$dir/speech/socket"
  export SPEECHD_ADDRESS="unix_socket:$dir/speech/socket"
  # Orca takes the keys through the accessibility registry, which has the program wait for Orca
  # before it acts on a key, as Orca 43 always does. Orca 48 on X11 otherwise reads them from the
  # X server beside the program: where the program has already shown (or closed) the error box
  # when Orca takes the Enter that did it, Orca presents the box at once and then cuts that short
  # with the key's own echo, so that the box's text is heard or not as the machine's load has it,
  # whatever the program does (at-spi2-core 2.56: ATSPI_USE_LEGACY_DEVICE; earlier ones have no
  # other way).
  ATSPI_USE_LEGACY_DEVICE=1 orca --debug-file "$orca_log" >"$dir/orca.out" 2>&1 &
  orca_pid=$!
  pids+=("$orca_pid")
  # Orca greets the user once it listens.
  check "$loc: Orca speaks" eventually test -s "$said"
  await_speech 0 "" 1
  printf '# start\n' >>"$said"
  local n
  n=$(lines_said)
  check "$loc: the window maps" start_window "$bmi" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  await_speech "$n" "$button1" 10

  # Orca reads an edit box's label last.
  step "Tab to exit" exit Tab
  local k
  for k in "name:" "學號:" "height (m) =" "weight (kg) =" "BMI=" "評語:" "男" "$button1"; do
    step "Tab to $k" "$k" Tab
  done
  for k in "男" "評語:" "BMI=" "weight (kg) =" "height (m) ="; do step "Shift+Tab to $k" "$k" shift+Tab; done
  step "type 1.75" 5 type:1.75
  step "Tab to the weight box" "weight (kg) =" Tab
  step "type 70" 0 type:70
  for k in "BMI=" "評語:" "男" "$button1"; do step "Tab to $k" "$k" Tab; done
  step "Enter on the button: 1.75 m, 70 kg" "$verdict" Return
  step "Enter twice on the button, 0.1 s apart" "$verdict" delay:100 Return Return
  step "Shift+Tab to the radio item" "男" shift+Tab
  step "Shift+Tab to the verdict box" "評語:" shift+Tab
  step "Shift+Tab to the BMI box" "BMI=" shift+Tab
  step "Shift+Tab to the weight box" "weight (kg) =" shift+Tab
  step "Shift+Tab to the height box" "height (m) =" shift+Tab
  step "type abc" c type:abc
  for k in "weight (kg) =" "BMI=" "評語:" "男" "$button1"; do step "Tab to $k" "$k" Tab; done
  step "Enter on the button: abc m, 70 kg" "is not a valid floating point value" Return
  step "Enter on the box's OK" "$button1" Return
}
# Ends the program, Orca and speech-dispatcher.
stop_language() {  # stop_language LOCALE
  check "$1: the program ends with 0" end_window
  kill -TERM "$orca_pid" 2>/dev/null
  if ! eventually bash -c "! kill -0 $orca_pid 2>/dev/null"; then
    # A hung Orca: SIGABRT has Python's fault handler write its threads' stacks into its log.
    echo "# $1: Orca hangs; its stacks go to its log"
    kill -ABRT "$orca_pid" 2>/dev/null
    eventually bash -c "! kill -0 $orca_pid 2>/dev/null" || kill -KILL "$orca_pid" 2>/dev/null
  fi
  kill -TERM "$sd_pid" 2>/dev/null
  wait "$orca_pid" "$sd_pid" 2>/dev/null
}

run_language() {  # run_language LOCALE
  local loc=$1 dir="$work/$1" attempt
  # Orca 43 now and then falls silent for good on a loaded machine, whatever the program does
  # (seen once in ten runs). Such a run says nothing of the program, so it is taken once more
  # from the start, its transcript and Orca's log kept beside the new one.
  for attempt in 1 2; do
    speak_language "$loc" "$dir"
    [ "$silent_steps" -lt 3 ] && break
    [ "$attempt" = 2 ] && break
    echo "# $loc: Orca fell silent; once more from the start (its log: $dir.silent)"
    stop_language "$loc"
    rm -rf "$dir.silent" && mv "$dir" "$dir.silent"
  done
  check "$loc: Orca speaks to the end" test "$silent_steps" -lt 3

  # The values whole: no text said (typing's echo aside) is a value cut short by its last
  # character, alone or before a word ("1.7 selected" for 1.75).
  local cuts
  # (Python, since mawk counts bytes, not characters; a transcript it cannot read fails.)
  cuts=$(/usr/bin/python3 -c '
import sys
cuts = [v[:-1] for v in sys.argv[2:]]
typing = False
for line in open(sys.argv[1], encoding="utf-8", errors="replace"):
    if line.startswith("# "):
        typing = line.startswith("# type ")
        continue
    text = line.rstrip("\n").split("\t", 1)[-1]
    if not typing and any(text == c or text.startswith(c + " ") for c in cuts):
        print(line, end="")
' "$said" Edit1 Edit2 Edit3 Edit4 Edit5 Edit6 1.75 70 "$bmi_text" "$verdict" 2>&1) ||
    cuts="(the transcript could not be read) $cuts"
  [ -n "$cuts" ] && printf '# cut short:\n%s\n' "$cuts"
  check "$loc: no value is read with its last character missing" test -z "$cuts"
  check "$loc: the height box is read as 1.75" grep -qF 1.75 <(said_in_step "Shift+Tab to the height box")
  check "$loc: the BMI box is read as $bmi_text" \
    grep -qF "$bmi_text" <(said_in_step "Shift+Tab to the BMI box")
  check "$loc: the verdict box is read as $verdict" \
    grep -qF "$verdict" <(said_in_step "Shift+Tab to the verdict box")
  local press twice
  press=$(said_in_step "Enter on the button: 1.75 m, 70 kg")
  check "$loc: the press announces the BMI and the verdict with their labels" \
    grep -qF "$announced" <<<"$press"
  # From the button, Shift+Tab reaches the radio item.
  check "$loc: the focus stays on the button at the press" \
    grep -qF "男" <(said_in_step "Shift+Tab to the radio item")
  check "$loc: the error box's text is heard" grep -qF "'abc' is not a valid floating point value." \
    <(said_in_step "Enter on the button: abc m, 70 kg")
  check "$loc: after OK the focus is back on the button" \
    grep -qF "$button1" <(said_in_step "Enter on the box's OK")
  if [[ $loc == zh_* ]]; then
    check "$loc: every Chinese text goes to the Chinese voice" \
      test -z "$(said_text | grep -v '^# ' | grep -P '\p{Han}' | grep -v '^zh')"
  fi

  stop_language "$loc"
  echo "# $loc: $(said_text | grep -vc '^# ') texts said"
  # Braille, from Orca's log, complete once Orca has ended.
  local brailled
  brailled=$(orca_log_in_step braille "Enter on the button: 1.75 m, 70 kg")
  printf '# braille at the press:\n%s\n' "$(sed "s/^/#   '/; s/\$/'/" <<<"$brailled")"
  check "$loc: the press puts the announcement on the braille line" \
    grep -qxF "$announced" <<<"$brailled"
  check "$loc: the braille line never goes empty at the press" \
    test "$(grep -cx '' <<<"$brailled")" = 0
  # Two presses in a moment are heard as one: what is said besides the keys' echo is what one
  # press makes said, with no announcement of the first and no role's name said alone before
  # it (the announcement of an object gone before Orca read it). The key's echo is "return", or
  # "Return" where Orca 48 takes the keys through the registry. Orca passes each key on once it
  # has handled it, so a loaded machine can hand the program the two presses further apart than
  # the quarter second in which it joins them (0.26 s seen in a Debian 13 root): what is
  # expected follows the gap at which Orca took them, one announcement below 0.2 s, one for each
  # press above 0.3 s, and either near the quarter second, where Orca's time is not the
  # program's.
  local gap
  gap=$(orca_log_in_step presses "Enter twice on the button, 0.1 s apart" Return |
    awk 'NR == 1 {first = $1} NR == 2 {printf "%.3f", $1 - first}')
  twice=$(said_in_step "Enter twice on the button, 0.1 s apart")
  printf '# two presses, %s s apart as Orca took them, said:\n%s\n' "${gap:-?}" \
    "$(sed 's/^/#   /' <<<"$twice")"
  brailled=$(orca_log_in_step braille "Enter twice on the button, 0.1 s apart")
  local once
  once=$(grep -cxF "$announced" <<<"$brailled")
  check "$loc: Orca takes both presses" test -n "$gap"
  if [ -z "$gap" ]; then
    :
  elif awk -v g="$gap" 'BEGIN { exit !(g < 0.2) }'; then
    check "$loc: two presses 0.1 s apart are one announcement of the result" \
      test "$(grep -vP '\t[Rr]eturn\s*$' <<<"$twice")" = "$(grep -vP '\t[Rr]eturn\s*$' <<<"$press")"
    check "$loc: two presses 0.1 s apart put the announcement on the braille line once" \
      test "$once" = 1
  elif awk -v g="$gap" 'BEGIN { exit !(g > 0.3) }'; then
    check "$loc: two presses $gap s apart put the announcement on the braille line twice" \
      test "$once" = 2
  else
    check "$loc: two presses $gap s apart put the announcement on the braille line once or twice" \
      test "$once" = 1 -o "$once" = 2
  fi
  check "$loc: the braille line never goes empty at two presses" \
    test "$(grep -cx '' <<<"$brailled")" = 0
  if [ -n "$keep" ]; then
    cp "$said" "$keep/$loc.txt"
    cp "$dir/orca.log" "$keep/$loc.orca.log" 2>/dev/null
    [ -d "$dir.silent" ] && cp "$dir.silent/orca.log" "$keep/$loc.silent.orca.log" 2>/dev/null
  fi
}

for loc in "${locales[@]}"; do run_language "$loc"; done
finish
