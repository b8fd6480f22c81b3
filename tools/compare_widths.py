#!/usr/bin/python3
"""Lists the Windows-1252 characters whose advance in a bundled Liberation face differs from the
standard (AFM) width of the base font it replaces in archival reports.

Usage: tools/compare_widths.py AFM_DIR TTF_DIR [TEXT_FILE...]
With text files, only the characters occurring in them are compared (e.g. the report sources and
examples). Needs python3-fonttools."""
import sys
from fontTools.ttLib import TTFont

PAIRS = [("Times-Roman", "LiberationSerif-Regular"), ("Times-Bold", "LiberationSerif-Bold"),
         ("Helvetica-Oblique", "LiberationSans-Italic")]


def afm_widths(path):
    """Glyph name -> width from an AFM file's C lines."""
    widths = {}
    for line in open(path, encoding="latin-1"):
        if not line.startswith("C "):
            continue
        fields = dict(part.strip().split(" ", 1) for part in line.split(";") if part.strip())
        widths[fields["N"]] = int(fields["WX"])
    return widths


def main():
    afm_dir, ttf_dir, texts = sys.argv[1], sys.argv[2], sys.argv[3:]
    wanted = None
    if texts:
        wanted = set()
        for name in texts:
            wanted |= set(open(name, encoding="utf-8", errors="replace").read())
    for afm_name, ttf_name in PAIRS:
        afm = afm_widths(f"{afm_dir}/{afm_name}.afm")
        font = TTFont(f"{ttf_dir}/{ttf_name}.ttf")
        cmap, hmtx = font.getBestCmap(), font["hmtx"]
        units = font["head"].unitsPerEm
        rows = []
        for code in range(0x20, 0x100):
            try:
                ch = bytes([code]).decode("cp1252")
            except UnicodeDecodeError:
                continue
            if wanted is not None and ch not in wanted:
                continue
            glyph = cmap.get(ord(ch))
            from fontTools.agl import UV2AGL
            name = UV2AGL.get(ord(ch)) or ("space" if ch == " " else None)
            if glyph is None or name not in afm:
                continue
            ttf_width = hmtx[glyph][0] * 1000 / units
            if round(ttf_width) != afm[name]:
                rows.append(f"{ch!r} U+{ord(ch):04X} {name}: AFM {afm[name]}, TTF {ttf_width:.1f}")
        print(f"{afm_name} vs {ttf_name}: {len(rows)} differ")
        for row in rows:
            print("  " + row)


if __name__ == "__main__":
    main()
