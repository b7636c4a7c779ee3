#!/usr/bin/python3
"""Builds the two house fonts (regular and bold) committed under data/fonts/.

Run once with Debian's python3-fonttools, fonts-roboto-unhinted and fonts-dejavu-extra installed:
    /usr/bin/python3 tools/make-house-fonts.py [output folder]

Each face is Roboto Condensed reshaped to our text rules: 1000 units per em, our own ascender and descender,
no kerning or positioning tables, every glyph a simple outline (so the raw 'glyf' boxes are the outline boxes),
and only the characters the program draws. Symbols Roboto lacks come from DejaVu Sans Condensed. The family
carries a name of its own, as the symbol font's licence asks of modified fonts.
"""

import os
import sys

from fontTools import subset
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.scaleUpem import scale_upem

ROBOTO = "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-{}.ttf"
DEJAVU = {"Regular": "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
          "Bold": "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf"}
ASCENDER = {"Regular": 966, "Bold": 992}
DESCENDER = -255
UNITS_PER_EM = 1000
FAMILY = "Kelvara Narrow"

# Every character the interface draws in its 24 languages, the symbols of its widgets and the letters of the
# layout-checking pseudo-locale.
RANGES = """
0020-007E 00A0-00A1 00A7-00A9 00AB 00AD 00AF-00B1 00B4-00B8 00BA-00BB 00BF-00CF 00D1-00DD 00DF-00EF 00F1-00F6
00F8-00FD 00FF-0107 010A-0113 0116-011B 0120-0123 0126-0127 012A-012B 012E-012F 0131 0136-0137 0139-013E
0141-0148 014D 0150-0155 0158-015B 0160-0161 0163-0165 016A-016B 016E-0173 0178-017E 0218-021B 02C7 02D8-02DB
02DD 0301 0308 0386 0388-038A 038C 038E-03A1 03A3-03CE 0410-042A 042C 042E-044A 044C 044E-044F 045D 1E9E 2011
2013-2014 2018-2019 201C-201E 2022 2026 2030 2039-203A 20AC 2116 2190-2193 21E2 2212 221E 2265 2605 266F
"""
PSEUDO_LETTERS = "áâƀƁçÇðÐéÉƒƑĝĜħĦíÎĵĴķĶłŁṁṀñÑóÖþÞŕŔšŠţŢúÛṽṼŵŴжЖýÝžŽÂ"


def code_points():
    cps = set()
    for item in RANGES.split():
        lo, _, hi = item.partition("-")
        cps.update(range(int(lo, 16), int(hi or lo, 16) + 1))
    cps.update(ord(c) for c in PSEUDO_LETTERS)
    return sorted(cps)


def simple_glyph(glyph_set, name):
    """The glyph's outline with every component resolved, as a simple TrueType glyph."""
    rec = DecomposingRecordingPen(glyph_set)
    glyph_set[name].draw(rec)
    pen = TTGlyphPen(None)
    rec.replay(pen)
    return pen.glyph()


def decompose_all(font):
    glyph_set = font.getGlyphSet()
    glyf = font["glyf"]
    simple = {name: simple_glyph(glyph_set, name) for name in font.getGlyphOrder()}
    for name, glyph in simple.items():
        glyf[name] = glyph


def align_side_bearings(font):
    """Makes every left side bearing equal its glyph's xMin, as a renderer that places outlines by the side
    bearing would otherwise move them by the rounding difference that rescaling left behind."""
    glyf, hmtx = font["glyf"], font["hmtx"]
    for name in font.getGlyphOrder():
        glyph = glyf[name]
        glyph.recalcBounds(glyf)
        advance, _ = hmtx[name]
        hmtx[name] = (advance, getattr(glyph, "xMin", 0) if glyph.numberOfContours != 0 else 0)


def add_missing(font, donor, cps):
    cmap = font.getBestCmap()
    donor_cmap = donor.getBestCmap()
    donor_set = donor.getGlyphSet()
    order = list(font.getGlyphOrder())
    added = []
    for cp in cps:
        if cp in cmap:
            continue
        if cp not in donor_cmap:
            sys.exit(f"U+{cp:04X} is in neither source font")
        name = f"uni{cp:04X}"
        glyph = simple_glyph(donor_set, donor_cmap[cp])
        glyph.recalcBounds(font["glyf"])
        font["glyf"][name] = glyph
        advance = donor["hmtx"][donor_cmap[cp]][0]
        font["hmtx"][name] = (advance, getattr(glyph, "xMin", 0))
        order.append(name)
        for table in font["cmap"].tables:
            if table.isUnicode():
                table.cmap[cp] = name
        added.append(cp)
    font.setGlyphOrder(order)
    font["glyf"].glyphOrder = order
    return added


def set_metrics(font, style):
    asc = ASCENDER[style]
    hhea, os2 = font["hhea"], font["OS/2"]
    hhea.ascent, hhea.descent, hhea.lineGap = asc, DESCENDER, 0
    os2.sTypoAscender, os2.sTypoDescender, os2.sTypoLineGap = asc, DESCENDER, 0
    os2.usWinAscent, os2.usWinDescent = asc, -DESCENDER
    # Use the typographic metrics everywhere.
    os2.fsSelection |= 1 << 7


def set_names(font, style, source_copyright):
    name = font["name"]
    name.names = []
    ps = FAMILY.replace(" ", "") + "-" + style
    entries = {
        0: source_copyright + " Symbols from DejaVu Sans Condensed: Copyright (c) 2003 by Bitstream, Inc.;"
        " DejaVu changes are in public domain. Modified for Kelvara Controller Donation.",
        1: FAMILY,
        2: style,
        3: f"{ps};1.000",
        4: f"{FAMILY} {style}",
        5: "Version 1.000",
        6: ps,
        13: "Roboto outlines: Apache License, Version 2.0. DejaVu/Bitstream Vera outlines: Bitstream Vera"
        " Fonts license. See the licence files next to this font.",
    }
    for name_id, text in entries.items():
        name.setName(text, name_id, 3, 1, 0x409)


def build(style, out_dir):
    cps = code_points()
    font = TTFont(ROBOTO.format(style), recalcTimestamp=False)
    source_copyright = font["name"].getDebugName(0) or "Copyright 2011 Google Inc. All Rights Reserved."
    donor = TTFont(DEJAVU[style], recalcTimestamp=False)
    scale_upem(font, UNITS_PER_EM)
    scale_upem(donor, UNITS_PER_EM)

    options = subset.Options()
    options.layout_features = []
    options.drop_tables += ["GDEF", "GPOS", "GSUB", "kern", "DSIG", "hdmx", "LTSH", "VDMX", "gasp"]
    options.name_IDs = ["*"]
    options.hinting = False
    options.glyph_names = False
    options.notdef_outline = True
    options.recalc_bounds = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[cp for cp in cps if cp in font.getBestCmap()])
    subsetter.subset(font)

    decompose_all(font)
    added = add_missing(font, donor, cps)
    align_side_bearings(font)
    for table in ("GDEF", "GPOS", "GSUB", "kern"):
        if table in font:
            del font[table]
    set_metrics(font, style)
    set_names(font, style, source_copyright)
    font["head"].fontRevision = 1.0

    path = os.path.join(out_dir, f"{FAMILY.replace(' ', '')}-{style}.ttf")
    font.save(path)
    missing = [cp for cp in cps if cp not in TTFont(path).getBestCmap()]
    if missing:
        sys.exit(f"{path}: missing " + " ".join(f"U+{cp:04X}" for cp in missing))
    print(f"{path}: {os.path.getsize(path)} bytes, {len(cps)} characters, from DejaVu: "
          + " ".join(f"U+{cp:04X}" for cp in added))


def write_licences(out_dir):
    with open("/usr/share/common-licenses/Apache-2.0", encoding="utf-8") as f:
        apache = f.read()
    with open(os.path.join(out_dir, "LICENSE-Roboto.txt"), "w", encoding="utf-8") as f:
        f.write("The house fonts' outlines come from Roboto Condensed, Copyright 2015 Google Inc.,\n"
                "licensed under the Apache License, Version 2.0 (below). They were reshaped (units per em,\n"
                "vertical metrics, character set, layout tables removed) and renamed.\n\n" + apache)
    with open("/usr/share/doc/fonts-dejavu-extra/copyright", encoding="utf-8") as f:
        lines = f.read().splitlines()
    # The Bitstream Vera licence is the first License paragraph of the Debian copyright file.
    start = next(i for i, l in enumerate(lines) if l.startswith("License: bitstream-vera"))
    body = []
    for line in lines[start + 1:]:
        if not line.startswith(" "):
            break
        body.append("" if line.strip() == "." else line[1:])
    with open(os.path.join(out_dir, "LICENSE-DejaVu.txt"), "w", encoding="utf-8") as f:
        f.write("The arrows, the star and the sharp sign of the house fonts come from DejaVu Sans Condensed.\n"
                "Copyright (c) 2003 by Bitstream, Inc. All Rights Reserved. Bitstream Vera is a trademark of\n"
                "Bitstream, Inc. DejaVu changes are in public domain.\n\n" + "\n".join(body) + "\n")


def main():
    default = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "fonts")
    out_dir = os.path.normpath(sys.argv[1] if len(sys.argv) > 1 else default)
    os.makedirs(out_dir, exist_ok=True)
    for style in ("Regular", "Bold"):
        build(style, out_dir)
    write_licences(out_dir)


if __name__ == "__main__":
    main()
