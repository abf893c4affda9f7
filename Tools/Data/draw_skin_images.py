"""draw_skin_images.py FOLDER: draws the images of the default skin. With --names instead, lists their files.

The skin engine finds the image for a widget's state by its name: "knob_hover.png" belongs to "knob.png".
"""
import math
import pathlib
import sys
from functools import partial

from PIL import Image, ImageDraw

SUPERSAMPLING = 6
KNOB_FRAMES = 101  # "images_count" in default.xml

DISPLAY, PANEL, EDGE, TRACK = "#0e1116", "#1a1f27", "#39424f", "#2e3642"
TEXT, DIMMED = "#d5dbe5", "#4c5666"
ACCENT, ACCENT_HOVER = "#ffb03b", "#ffc970"
CURVES = {"instant": ACCENT, "max": "#e8edf5", "average": "#4fd1e0", "zones": "#b5485d"}
BUTTON_FACES = {"": "#262d38", "_hover": "#323b49", "_pushed": "#14181f"}


class Sketch:
    """An image that is drawn large and then reduced, for smooth edges. Coordinates are in final pixels."""

    def __init__(self, width, height, ground=(0, 0, 0, 0)):
        self.size = (width, height)
        self._image = Image.new("RGBA", (width * SUPERSAMPLING, height * SUPERSAMPLING), ground)
        self._draw = ImageDraw.Draw(self._image)

    def box(self, left, top, right, bottom, radius, fill):
        corners = [left * SUPERSAMPLING, top * SUPERSAMPLING, right * SUPERSAMPLING - 1, bottom * SUPERSAMPLING - 1]
        self._draw.rounded_rectangle([round(c) for c in corners], round(radius * SUPERSAMPLING), fill)

    def disc(self, x, y, radius, fill):
        self._draw.ellipse([c * SUPERSAMPLING for c in (x - radius, y - radius, x + radius, y + radius)], fill)

    def stroke(self, points, width, fill):
        self._draw.line([(x * SUPERSAMPLING, y * SUPERSAMPLING) for x, y in points], fill, round(width * SUPERSAMPLING))
        for x, y in points:
            self.disc(x, y, width / 2, fill)

    def finish(self):
        return self._image.resize(self.size, Image.BOX)


def polar(x, y, radius, degrees):
    """Angles run clockwise from the top."""
    return x + radius * math.sin(math.radians(degrees)), y - radius * math.cos(math.radians(degrees))


def arc(x, y, radius, start, end):
    return [polar(x, y, radius, start + (end - start) * i / 60) for i in range(61)]


def film_strip(frames):
    width, height = frames[0].size
    strip = Image.new("RGBA", (width, height * len(frames)))
    for index, frame in enumerate(frames):
        strip.paste(frame, (0, index * height))
    return strip


def knob_frame(position, origin, hover):
    """The ring is lit from the origin to the position, both from 0 to 1."""
    sweep, x, y = 135, 26, 25
    angle, origin_angle = (sweep * (2 * p - 1) for p in (position, origin))
    # An opaque ground makes the whole square answer the mouse.
    sketch = Sketch(52, 46, PANEL)
    sketch.stroke(arc(x, y, 21, -sweep, sweep), 3, TRACK)
    sketch.stroke(arc(x, y, 21, origin_angle, angle), 3, ACCENT_HOVER if hover else ACCENT)
    sketch.disc(x, y + 1.5, 16, "#11151b")
    sketch.disc(x, y, 15.5, "#556072" if hover else "#454f5e")
    sketch.disc(x, y + 0.5, 14.7, "#39424f" if hover else "#2f3744")
    sketch.stroke([polar(x, y, 6, angle), polar(x, y, 12, angle)], 2.2, TEXT)
    return sketch.finish()


def knob(origin, hover):
    return film_strip([knob_frame(i / (KNOB_FRAMES - 1), origin, hover) for i in range(KNOB_FRAMES)])


def button(width, face, edge=EDGE):
    sketch = Sketch(width, 24)
    sketch.box(0, 0, width, 24, 4, edge)
    sketch.box(1, 1, width - 1, 23, 3, face)
    return sketch


def wide_button(face):
    return button(116, face).finish()


def history_button(face, ink, direction):
    sketch = button(30, face)
    shaft = [(-4, 9.5)] + arc(1.5, 13.25, 3.75, 0, 180) + [(-2, 17)]
    head = [(-2, 6.5), (-5, 9.5), (-2, 12.5)]
    for points in (shaft, head):
        sketch.stroke([(15 + direction * x, y) for x, y in points], 1.5, ink)
    return sketch.finish()


def menu_button(face):
    sketch = button(30, face)
    for y in (7, 11, 15):
        sketch.box(9, y, 21, y + 2, 0.5, TEXT)
    return sketch.finish()


def list_button(face):
    sketch = button(116, face)
    sketch.stroke([(99, 10.5), (102.5, 14), (106, 10.5)], 1.5, TEXT)
    return sketch.finish()


def bypass_button(face):
    off, on = button(76, face), button(76, "#4a3517", ACCENT)
    off.disc(14, 12, 3.5, DIMMED)
    on.disc(14, 12, 3.5, ACCENT)
    return film_strip([off.finish(), on.finish()])


def legend_entry(colour, hover):
    hidden, shown = (Sketch(76, 20, DISPLAY) for _ in range(2))
    for sketch, swatch in ((hidden, DIMMED), (shown, colour)):
        if hover:
            sketch.box(0, 0, 76, 20, 4, PANEL)
        sketch.box(6, 5, 16, 15, 2, swatch)
    hidden.box(7, 6, 15, 14, 1, DISPLAY)
    return film_strip([hidden.finish(), shown.finish()])


def logo():
    sketch = Sketch(28, 22)
    for index, height in enumerate((6, 13, 22, 16, 9)):
        sketch.box(index * 6, 22 - height, index * 6 + 4, 22, 1.5, ACCENT)
    return sketch.finish()


def images():
    """Each image's name, with what draws it."""
    yield "logo", logo
    yield "panel", lambda: Sketch(64, 64, PANEL).finish().convert("RGB")
    for state, hover in (("", False), ("_hover", True), ("_pushed", True)):
        yield "knob" + state, partial(knob, 0, hover)
        yield "knob_centred" + state, partial(knob, 0.5, hover)
        for curve, colour in CURVES.items():
            yield f"legend_{curve}{state}", partial(legend_entry, colour, hover)
    for state, face in BUTTON_FACES.items():
        yield "button" + state, partial(wide_button, face)
        yield "list" + state, partial(list_button, face)
        yield "bypass" + state, partial(bypass_button, face)
        yield "menu" + state, partial(menu_button, face)
    for name, direction in (("undo", 1), ("redo", -1)):
        for state, face in BUTTON_FACES.items():
            yield name + state, partial(history_button, face, TEXT, direction)
        yield name + "_disabled", partial(history_button, PANEL, DIMMED, direction)


def main():
    if sys.argv[1] == "--names":
        print(";".join(f"{name}.png" for name, _ in images()))
        return
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, draw in images():
        draw().save(folder / f"{name}.png")


if __name__ == "__main__":
    main()
