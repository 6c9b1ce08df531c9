"""Adds the plug-in to a track as a realtime effect, as a user does: Audacity 3.2.4's scripting has no command
for it, only the menu command that opens the track's Realtime Effects panel (AddRealtimeEffects), so the
panel's "Add effect" button is clicked with the real pointer and the plug-in chosen from the menu it opens
with the keyboard. That menu lists every enabled effect that can run in real time, by vendor: with the
plug-in the only one enabled (leave_only_enabled), it is the first vendor's first entry."""
import re
import time

from measure import decode_id

# The "Add effect" button of the panel, from the project window's top left, in Debian's Audacity 3.2.4 with its
# default theme and fonts (the panel is as wide and laid out the same at any window size).
ADD_EFFECT_BUTTON = (126, 145)


def leave_only_enabled(registry, name_part):
    """Disables, in Audacity's plug-in registry (pluginregistry.cfg), every effect that can run in real time
    but the one whose identifier holds name_part; returns how many it disabled."""
    groups = re.split(r"(?m)^(?=\[)", open(registry).read())
    found, disabled = False, 0
    for number, group in enumerate(groups):
        effect = re.match(r"\[pluginregistry/Effect/base64\\:(.+)\]\n", group)
        if not effect:
            continue
        if name_part.lower() in decode_id(effect.group(1)).lower():
            found = True
        elif re.search(r"(?m)^EffectRealtime=[1-9]", group) and re.search(r"(?m)^Enabled=1$", group):
            groups[number] = re.sub(r"(?m)^Enabled=1$", "Enabled=0", group)
            disabled += 1
    if not found:
        raise RuntimeError(f"Audacity registered no effect named like {name_part}")
    with open(registry, "w") as out:
        out.write("".join(groups))
    return disabled


def add_realtime_effect(session, pointer, project_name, track=0):
    """Opens the Realtime Effects panel of the track and adds the only enabled realtime effect to it."""
    session.do(f"SelectTracks: Track={track} TrackCount=1 Mode=Set")
    session.do("AddRealtimeEffects:")
    window = pointer.window_named(project_name)
    x, y, _, _ = pointer.geometry(window)
    time.sleep(1.0)   # the panel lays itself out after the command has returned
    pointer.click(x + ADD_EFFECT_BUTTON[0], y + ADD_EFFECT_BUTTON[1])
    time.sleep(1.0)   # the menu opens
    pointer.keys("Down", "Right", "Return")   # the first vendor, its submenu's first entry, chosen
