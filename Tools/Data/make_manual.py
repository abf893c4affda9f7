"""make_manual.py GUIDE.md MANUAL.pdf: typesets the user guide.

It knows the Markdown that the guide uses: headings, paragraphs, lists, tables, indented code, pictures, bold and code.
"""
import pathlib
import re
import sys
import textwrap
from xml.sax.saxutils import escape

from reportlab.lib.pagesizes import A4
from reportlab.lib.styles import ParagraphStyle
from reportlab.platypus import Image, Paragraph, Preformatted, SimpleDocTemplate, Table

MARGIN = 56
TEXT_WIDTH = A4[0] - 2 * MARGIN - 12

BODY = ParagraphStyle("body", fontName="Helvetica", fontSize=10, leading=14, spaceAfter=7)
ITEM = ParagraphStyle("item", BODY, leftIndent=14, bulletIndent=2, spaceAfter=4)
CODE = ParagraphStyle("code", BODY, fontName="Courier", fontSize=8.5, leading=11, leftIndent=14)
HEADINGS = {
    "#": ParagraphStyle("title", BODY, fontName="Helvetica-Bold", fontSize=22, leading=28),
    "##": ParagraphStyle("section", BODY, fontName="Helvetica-Bold", fontSize=13, spaceBefore=14, keepWithNext=True),
}
TABLE_STYLE = [
    ("VALIGN", (0, 0), (-1, -1), "TOP"),
    ("BACKGROUND", (0, 0), (-1, 0), "#f1ece2"),
    ("LINEBELOW", (0, 0), (-1, -1), 0.4, "#c9c9c9"),
]


def paragraph(text, style=BODY, bullet=None):
    markup = re.sub(r"\*\*(.+?)\*\*", r"<b>\1</b>", escape(" ".join(text.split())))
    return Paragraph(re.sub(r"`(.+?)`", r'<font name="Courier">\1</font>', markup), style, bulletText=bullet)


def table(block):
    header, _, *rows = (line.strip("|").split("|") for line in block.splitlines())
    cells = [[paragraph(cell) for cell in row] for row in [header, *rows]]
    widths = [0.26 * TEXT_WIDTH] * (len(header) - 1)
    return Table(cells, [*widths, TEXT_WIDTH - sum(widths)], style=TABLE_STYLE, repeatRows=1, spaceAfter=10)


def typeset(block, folder):
    first_word, _, rest = block.partition(" ")
    if block.startswith("    "):
        return [Preformatted(textwrap.dedent(block), CODE)]
    if first_word in HEADINGS:
        return [paragraph(rest, HEADINGS[first_word])]
    if first_word == "-":
        return [paragraph(item, ITEM, "\N{BULLET}") for item in rest.split("\n- ")]
    if first_word == "|":
        return [table(block)]
    if picture := re.fullmatch(r"!\[.*\]\((.+)\)", block):
        return [Image(str(folder / picture[1]), TEXT_WIDTH, TEXT_WIDTH, kind="proportional")]
    return [paragraph(block)]


def main():
    guide, manual = pathlib.Path(sys.argv[1]), sys.argv[2]
    blocks = guide.read_text(encoding="utf-8").strip().split("\n\n")
    margins = {f"{side}Margin": MARGIN for side in ("left", "right", "top", "bottom")}
    document = SimpleDocTemplate(
        manual, pagesize=A4, title="Tamsel's Ambrel", author="Tamsel Audio", invariant=True, **margins)
    document.build([part for block in blocks for part in typeset(block, guide.parent)])


if __name__ == "__main__":
    main()
