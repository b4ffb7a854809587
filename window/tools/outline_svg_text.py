#!/usr/bin/python3
"""Turns the texts of the drawing's SVG into outlines, so that its renderings
depend on no installed face and no rasterizer's way with text: every Qt and
FreeType then draws the same pixels from it.

    outline_svg_text.py SVG [FONT]

Each line of SVG of the form
    <text x="160" y="272" font-family="serif" font-size="15" fill="#000000">45°-60°</text>
becomes a comment that keeps the text, its size and place, and one path
of the glyphs' outlines, laid out by HarfBuzz (hb-shape, kerning included)
from FONT (default: DejaVu Serif, the face that "serif" gives on Debian).
To change a text: write its <text> line again, run this, then render the
drawing again (window/tools/render_drawing.cpp). Needs python3-fonttools
and libharfbuzz-bin.
"""
import json
import re
import subprocess
import sys

from fontTools.pens.svgPathPen import SVGPathPen
from fontTools.pens.transformPen import TransformPen
from fontTools.ttLib import TTFont

TEXT = re.compile(r'^(\s*)<text x="([\d.]+)" y="([\d.]+)" font-family="serif" '
                  r'font-size="([\d.]+)" fill="(#[0-9a-fA-F]{6})">([^<]*)</text>$')


def number(value):
    return ("%.2f" % value).rstrip("0").rstrip(".")


def outline(font, font_path, text, x, y, size):
    """The SVG path data of `text` set in `font` at `size` pixels, its
    baseline starting at (x, y)."""
    shaped = json.loads(subprocess.run(
        ["hb-shape", "--output-format=json", "--no-glyph-names", font_path, text],
        capture_output=True, text=True, check=True).stdout)
    scale = size / font["head"].unitsPerEm
    glyphs = font.getGlyphSet()
    order = font.getGlyphOrder()
    pen = SVGPathPen(glyphs, ntos=number)
    advance = 0
    for glyph in shaped:
        left = x + (advance + glyph["dx"]) * scale
        glyphs[order[glyph["g"]]].draw(TransformPen(pen, (scale, 0, 0, -scale, left, y - glyph["dy"] * scale)))
        advance += glyph["ax"]
    return pen.getCommands()


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    path = sys.argv[1]
    font_path = sys.argv[2] if len(sys.argv) == 3 else "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"
    font = TTFont(font_path)
    lines = []
    with open(path, encoding="utf-8") as f:
        for line in f.read().split("\n"):
            found = TEXT.match(line)
            if found:
                indent, x, y, size, fill, text = found.groups()
                lines.append('%s<!-- "%s": serif %s px at %s, %s, as outlines of %s -->'
                             % (indent, text, size, x, y, font["name"].getDebugName(4)))
                lines.append('%s<path d="%s" fill="%s"/>'
                             % (indent, outline(font, font_path, text, float(x), float(y), float(size)), fill))
            else:
                lines.append(line)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
