#!/usr/bin/env python3
"""Writes the sprite sheets of the built-in hotspot animations.

Each animation is one frame drawing under frames/: a group "still" drawn in
every frame, a group "moving" placed per frame by the animation's motion,
and optionally a clip path "clip" that holds the moving group. The frame
size, the frame count and the rest frame come from the program's animation
list (src/panorama/HotspotAnimations.cpp); the hotspot model cuts a sheet
row by row, left to right, so a sheet holds as many frames per row as fit
the largest hotspot bitmap (1024 pixels) at its resolution.

For every animation this writes sheets/<name>.svg (frames laid out for the
single resolution), sheets/<name>-2x.svg (laid out for the double one) and
sheets/<name>-preview.svg (the rest frame), and replaces the animations'
block of ../ArtList.txt with the lines that render them. Run it again after
changing a drawing or the list.
"""

import math
import pathlib
import re

HERE = pathlib.Path(__file__).resolve().parent
ROOT = HERE.parents[2]
LIST = ROOT / "src/panorama/HotspotAnimations.cpp"
ART_LIST = HERE.parent / "ArtList.txt"
LIMIT = 1024
BEGIN = "# begin: animations (written by animations/makeSheets.py)"
END = "# end: animations"


def pulse(t, w, h):
    """Grows from under half to full size about the centre and fades."""
    s = 0.45 + 0.55 * t
    cx, cy = w / 2, h / 2
    return f"translate({cx:g} {cy:g}) scale({s:.4f}) translate({-cx:g} {-cy:g})", 1.0 - 0.9 * t


def spin(t, w, h):
    return f"rotate({360.0 * t:.3f} {w / 2:g} {h / 2:g})", 1.0


def sweep(t, w, h):
    """Runs from the near end to the far end of the drawing."""
    return f"translate(0 {-t * (h - 6):.3f})", 0.35 + 0.65 * math.sin(math.pi * t)


def run(t, w, h):
    """Moves by one chevron spacing (16) towards the tip."""
    return f"translate({-16.0 * t:.3f} 0)", 1.0


# Sheet base name: frame drawing, motion, mirrored.
ANIMATIONS = {
    "circles": ("circles", pulse, False),
    "rings": ("rings", spin, False),
    "perspectiveArrow": ("perspectiveArrow", sweep, False),
    "runningArrowLeft": ("runningArrowLeft", run, False),
    "runningArrowRight": ("runningArrowLeft", run, True),
}


def read_list():
    text = LIST.read_text(encoding="utf-8")
    rows = re.findall(r'\{L"(:/anims/[^"]+)",\s*L"(:/anims/[^"]+)",\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+),', text)
    if len(rows) != len(ANIMATIONS):
        raise SystemExit(f"{LIST}: expected {len(ANIMATIONS)} animations, found {len(rows)}")
    return [(single, double, int(w), int(h), int(rest), int(n)) for single, double, w, h, rest, n in rows]


def read_drawing(name):
    text = (HERE / "frames" / f"{name}.svg").read_text(encoding="utf-8")
    defs = re.search(r"<defs>(.*?)</defs>", text, re.S)
    still = re.search(r'<g id="still">(.*?)</g>', text, re.S)
    moving = re.search(r'<g id="moving">(.*?)</g>', text, re.S)
    if not still or not moving:
        raise SystemExit(f"frames/{name}.svg needs the groups still and moving")
    return (defs.group(1) if defs else ""), still.group(1), moving.group(1), "clipPath" in text


def frame(i, n, w, h, motion, mirrored, clipped):
    transform, opacity = motion(i / n, w, h)
    moving = f'<use href="#moving" transform="{transform}" opacity="{opacity:.3f}"/>'
    if clipped:
        moving = f'<g clip-path="url(#clip)">{moving}</g>'
    inner = f'<use href="#still"/>{moving}'
    if mirrored:
        inner = f'<g transform="translate({w} 0) scale(-1 1)">{inner}</g>'
    return f'<g clip-path="url(#frame)">{inner}</g>'


def svg(width, height, w, h, drawing, body):
    defs, still, moving, _ = drawing
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n'
            f'<!-- Written by makeSheets.py from its frame drawing; edit that instead. -->\n'
            f'<defs>{defs}\n<clipPath id="frame"><rect width="{w}" height="{h}"/></clipPath>\n'
            f'<g id="still">{still}</g>\n<g id="moving">{moving}</g>\n</defs>\n{body}</svg>\n')


def sheet(w, h, n, scale, drawing, motion, mirrored):
    """The frames in rows of as many as fit LIMIT pixels at the scale."""
    columns = max(1, min(n, LIMIT // (w * scale)))
    rows = math.ceil(n / columns)
    body = ""
    for i in range(n):
        x, y = (i % columns) * w, (i // columns) * h
        body += f'<g transform="translate({x} {y})">{frame(i, n, w, h, motion, mirrored, drawing[3])}</g>\n'
    return svg(columns * w, rows * h, w, h, drawing, body), columns * w, rows * h


def resource(path):
    return path[2:] if path.startswith(":/") else path


def main():
    out = HERE / "sheets"
    out.mkdir(exist_ok=True)
    lines = [BEGIN]
    for single, double, w, h, rest, n in read_list():
        name = pathlib.PurePosixPath(single).stem
        if name not in ANIMATIONS:
            raise SystemExit(f"no frame drawing for {single}")
        source, motion, mirrored = ANIMATIONS[name]
        drawing = read_drawing(source)
        for scale, suffix, res in ((1, "", single), (2, "-2x", double)):
            text, sw, sh = sheet(w, h, n, scale, drawing, motion, mirrored)
            (out / f"{name}{suffix}.svg").write_text(text, encoding="utf-8")
            lines.append(f"animations/sheets/{name}{suffix}.svg  {resource(res)}  {sw * scale} {sh * scale}")
        preview = svg(w, h, w, h, drawing, frame(rest % n, n, w, h, motion, mirrored, drawing[3]) + "\n")
        (out / f"{name}-preview.svg").write_text(preview, encoding="utf-8")
        for scale, res in ((1, single), (2, double)):
            lines.append(f"animations/sheets/{name}-preview.svg  "
                         f"{resource(res)[:-4]}-preview.png  {w * scale} {h * scale}")
    lines.append(END)
    text = ART_LIST.read_text(encoding="utf-8").splitlines()
    if BEGIN in text:
        start, stop = text.index(BEGIN), text.index(END)
        text[start:stop + 1] = lines
    else:
        text += lines
    ART_LIST.write_text("\n".join(text) + "\n", encoding="utf-8")


if __name__ == "__main__":
    main()
