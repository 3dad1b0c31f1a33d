#!/usr/bin/python3
"""What a screen reader learns of the running program through AT-SPI, driven by real X keys.

Run by x11_accessibility_test.sh with the program started on the accessibility bus. Screen
readers join a text's attribute runs into the ranges they speak: at every offset the run holds
the offset and ends after it (one run over the text); Chinese text says its language; the
error box names its message as Ctrl+C copies it, without the marks kept for the screen only;
the text at, before and after every offset, the end included, is answered for every boundary.
Prints one line per check and exits with 1 when any failed.
"""
import subprocess
import sys
import time

import pyatspi

LABEL = sys.argv[1] if len(sys.argv) > 1 else ""
passed = failed = 0


def check(name, ok, detail=""):
    global passed, failed
    if ok:
        passed += 1
        print(f"ok - {LABEL}: {name}")
    else:
        failed += 1
        print(f"FAIL - {LABEL}: {name}" + (f"\n#   {detail}" if detail else ""))


def eventually(probe, seconds=15):
    """The probe's first true answer within the time, else its last one."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            answer = probe()
        except Exception:  # an object that went away while it was asked
            answer = None
        if answer or time.monotonic() > deadline:
            return answer
        time.sleep(0.05)


def keys(*names):
    subprocess.run(["xdotool", "key", "--delay", "40", *names], check=True)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "40", text], check=True)


def clipboard_after(*names):
    subprocess.run(["xclip", "-selection", "clipboard", "-i"], input=b"(nothing)", check=True)
    keys(*names)

    def copied():
        out = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True)
        text = out.stdout.decode()
        return text if text != "(nothing)" else None

    return eventually(copied, 5) or ""


def children(obj):
    return [obj.getChildAtIndex(i) for i in range(obj.childCount)]


def descendants(obj):
    for child in children(obj):
        if child is not None:
            yield child
            yield from descendants(child)


def application():
    for app in children(pyatspi.Registry.getDesktop(0)):
        if app is not None and app.name == "bmi":
            return app
    return None


def window_named(name):
    app = application()
    return next((w for w in children(app) if w is not None and w.name == name), None)


def shown_box():
    """The error box while it is up (a box is kept, hidden, for the next error)."""
    return next((w for w in children(application()) if w is not None
                 and w.getRole() == pyatspi.ROLE_ALERT
                 and w.getState().contains(pyatspi.STATE_SHOWING)), None)


def focused(obj):
    return obj.getState().contains(pyatspi.STATE_FOCUSED)


def text_of(obj):
    return obj.queryText().getText(0, -1)


def runs(obj):
    """The attribute run at every offset, the end included: (offset, start, end, attributes)."""
    text = obj.queryText()
    out = []
    for k in range(text.characterCount + 1):
        attributes, start, end = text.getAttributeRun(k)
        out.append((k, start, end, dict(a.split(":", 1) for a in attributes)))
    return out


def check_runs(what, obj, language):
    """One run from 0 to the length at every offset, carrying the language ("" for none)."""
    count = obj.queryText().characterCount
    found = runs(obj)
    wrong = [(k, start, end) for k, start, end, _ in found if (start, end) != (0, count)]
    check(f"{what} ({text_of(obj)}): every offset lies in the one run 0-{count}", not wrong,
          f"(offset, start, end) of the runs that are not: {wrong}")
    languages = {a.get("language", "") for _, _, _, a in found}
    check(f"{what} ({text_of(obj)}): language {language or 'none'} at every offset",
          languages == {language}, f"languages found: {languages}")


def check_character_places(what, obj):
    """Each character's rectangle lies in the box, after the one before; its points are its own."""
    box = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    text = obj.queryText()
    places = [text.getCharacterExtents(k, pyatspi.DESKTOP_COORDS)
              for k in range(text.characterCount)]
    inside = all(w > 0 and h > 0 and box.x <= x and x + w <= box.x + box.width and box.y <= y
                 and y + h <= box.y + box.height for x, y, w, h in places)
    in_order = all(a[0] + a[2] <= b[0] + 1 for a, b in zip(places, places[1:]))
    # A point anywhere in a character, its first pixel or its last, is that character's.
    offsets = [text.getOffsetAtPoint(px, y + h // 2, pyatspi.DESKTOP_COORDS)
               for x, y, w, h in places for px in (x, x + w - 1)]
    check(f"{what}: each character has its place in the box, left to right",
          inside and in_order and offsets == [k for k in range(len(places)) for _ in (0, 1)],
          f"box {(box.x, box.y, box.width, box.height)}, characters {places}, "
          f"offsets at them {offsets}")


BOUNDARIES = [("CHAR", pyatspi.TEXT_BOUNDARY_CHAR),
              ("WORD_START", pyatspi.TEXT_BOUNDARY_WORD_START),
              ("WORD_END", pyatspi.TEXT_BOUNDARY_WORD_END),
              ("SENTENCE_START", pyatspi.TEXT_BOUNDARY_SENTENCE_START),
              ("SENTENCE_END", pyatspi.TEXT_BOUNDARY_SENTENCE_END),
              ("LINE_START", pyatspi.TEXT_BOUNDARY_LINE_START),
              ("LINE_END", pyatspi.TEXT_BOUNDARY_LINE_END)]


def check_boundaries(what, obj):
    """The text at, before and after every offset from 0 to the length, the end included, for
    every boundary kind the bridge passes on: each answered within a second, with the text that
    lies between the offsets it names. The first call that is not answered ends the check, as
    the program no longer answers anything."""
    try:
        text, content = obj.queryText(), text_of(obj)
    except Exception as e:  # a program that no longer answers
        check(f"{what}: its text is answered", False, repr(e))
        return
    slow, wrong = [], []
    for name, boundary in BOUNDARIES:
        for k in range(len(content) + 1):
            for call in (text.getTextAtOffset, text.getTextBeforeOffset, text.getTextAfterOffset):
                asked = time.monotonic()
                try:
                    said, start, end = call(k, boundary)
                except Exception as e:  # no answer within the bus's time-out
                    slow.append((call.__name__, k, name, repr(e)))
                    break
                took = time.monotonic() - asked
                if took > 1:
                    slow.append((call.__name__, k, name, f"{took:.1f} s"))
                if said != content[start:end] or not 0 <= start <= end <= len(content):
                    wrong.append((call.__name__, k, name, said, start, end))
            if slow:
                break
        if slow:
            break
    check(f"{what} ({content!r}): every offset and boundary answered within a second", not slow,
          f"first unanswered or slow: {slow[:1]}")
    check(f"{what} ({content!r}): every answer is the text between its offsets", not wrong,
          f"wrong: {wrong[:5]}")


# Screen-only marks: the left-to-right mark, the isolates, embeddings and overrides, and the
# zero-width space that lets a long run break.
MARKS = {"\u200b", "\u200e", "\u200f"} | {chr(c) for c in range(0x202A, 0x202F)} | {
    chr(c) for c in range(0x2066, 0x206A)}


def box_says(message):
    """Enter on the focused Button1; checks the box that comes up and closes it."""
    keys("Return")
    box = eventually(shown_box)
    check(f"a box comes up for {message!r}", box is not None)
    if box is None:
        return
    # Keys reach it once the window manager has made it active.
    check(f"the box for {message!r} is active",
          eventually(lambda: box.getState().contains(pyatspi.STATE_ACTIVE)))
    copied = clipboard_after("ctrl+c")
    check(f"Ctrl+C on the box copies {message!r}", copied == message, f"copied {copied!r}")
    texts = [(o.getRoleName(), o.name, o.description) for o in [box, *descendants(box)]]
    marked = [t for t in texts if MARKS & set(t[1] + t[2])]
    check(f"no name or description in the box for {message!r} holds a display mark", not marked,
          f"marked: {marked!r}")
    named = [t for t in texts if t[1] == message]
    check(f"the box's text is named {message!r}", len(named) == 1, f"names: {texts!r}")
    keys("Return")
    check(f"the box for {message!r} goes on Enter", eventually(lambda: shown_box() is None))


def main():
    form = eventually(lambda: window_named("q5"), 30)
    if form is None:
        check("the program's window is on the accessibility bus", False)
        return
    controls = children(form)
    boxes = {o.name: o for o in controls if o is not None and o.getRole() == pyatspi.ROLE_TEXT}
    names = ["name:", "學號:", "height (m) =", "weight (kg) =", "BMI=", "評語:"]
    check("the six boxes are named by their labels", sorted(boxes) == sorted(names),
          f"boxes: {sorted(boxes)}")
    if sorted(boxes) != sorted(names):
        return
    button = next(o for o in controls if o is not None and o.name == "開始診斷 (RUN DATABASE)")
    check("Button1 has the focus at start", eventually(lambda: focused(button)))

    # The texts at start: words, no language.
    check_runs("Edit1 at start", boxes["name:"], "")

    # 1.75 and 70 typed in, the press, as a user does it; each step waits for the focus.
    height, weight = boxes["height (m) ="], boxes["weight (kg) ="]
    keys(*["shift+Tab"] * 5)
    check("five Shift+Tabs reach the height box", eventually(lambda: focused(height)))
    type_text("1.75")
    keys("Tab")
    check("Tab reaches the weight box", eventually(lambda: focused(weight)))
    type_text("70")
    keys("Tab", "Tab", "Tab", "Tab")
    check("four Tabs reach Button1 again", eventually(lambda: focused(button)))
    keys("Return")
    bmi, verdict = boxes["BMI="], boxes["評語:"]
    check("the press writes the verdict",
          eventually(lambda: text_of(verdict) == "您的體重屬於正常"), f"got {text_of(verdict)!r}")
    check("the BMI box holds 22.8571428571429", text_of(bmi) == "22.8571428571429",
          f"got {text_of(bmi)!r}")
    check_runs("the height box", height, "")
    check_runs("the weight box", weight, "")
    check_runs("the BMI box", bmi, "")
    check_runs("the verdict box", verdict, "zh-TW")
    check_character_places("the height box", height)
    # Orca asks this at the end of the height box after Ctrl+Right: the word ending there.
    at_end = eventually(lambda: height.queryText().getTextAtOffset(
        4, pyatspi.TEXT_BOUNDARY_WORD_START), 2)
    check("the word at the end of the height box is 1.75",
          tuple(at_end or ()) == ("1.75", 0, 4),
          f"got {at_end!r}")
    for what, box in [("the height box", height), ("the weight box", weight),
                      ("the BMI box", bmi), ("the verdict box", verdict)]:
        check_boundaries(what, box)
    check_character_places("the verdict box", verdict)
    state = verdict.getState()
    check("the verdict box is still editable text",
          state.contains(pyatspi.STATE_EDITABLE) and state.contains(pyatspi.STATE_FOCUSABLE)
          and verdict.queryEditableText() is not None)

    # Chinese that the user types (a name) says its language too; the empty box is one empty run.
    name = boxes["name:"]
    keys(*["shift+Tab"] * 7)
    check("seven Shift+Tabs reach the name box", eventually(lambda: focused(name)))
    type_text("王小明")
    if eventually(lambda: text_of(name) == "王小明", 5):
        check_runs("the name box", name, "zh-TW")
    else:
        print(f"# {LABEL}: xdotool typed {text_of(name)!r}, not 王小明: the name box is skipped")
    spaced = " 1.75  70 kg. Next one! "
    keys("ctrl+a")
    type_text(spaced)
    if eventually(lambda: text_of(name) == spaced, 5):
        check_boundaries("the name box", name)
    else:
        check(f"the name box holds {spaced!r}", False, f"got {text_of(name)!r}")
    keys("ctrl+a", "BackSpace")
    check("the name box empties", eventually(lambda: text_of(name) == ""))
    check_boundaries("the empty name box", name)
    attributes, start, end = name.queryText().getAttributeRun(0)
    check("the empty box answers the run 0-0 with no attributes",
          (list(attributes), start, end) == ([], 0, 0), f"got {(list(attributes), start, end)}")

    # The error boxes: a short message, and one with a run long enough to get line breaks.
    keys("Tab", "Tab", "Tab")
    check("three Tabs reach the weight box", eventually(lambda: focused(weight)))
    type_text("abc")
    keys("Tab", "Tab", "Tab", "Tab")
    check("four Tabs reach Button1", eventually(lambda: focused(button)))
    box_says("'abc' is not a valid floating point value.")
    check("the focus is back on Button1 after the box", eventually(lambda: focused(button)))
    long_text = "abcdefghij" * 5
    keys(*["shift+Tab"] * 4)
    check("four Shift+Tabs reach the weight box", eventually(lambda: focused(weight)))
    type_text(long_text)
    keys("Tab", "Tab", "Tab", "Tab")
    check("four Tabs reach Button1 once more", eventually(lambda: focused(button)))
    box_says(f"'{long_text}' is not a valid floating point value.")


main()
print(f"# {LABEL}: {passed} passed, {failed} failed")
sys.exit(1 if failed else 0)
