#!/usr/bin/env python3
"""Reads a tagged PDF back with pikepdf, a reader that shares no code with the writer, and prints
what it finds: a line "PROBLEM <what>" for each rule the file breaks, then the structure tree in
reading order, one line "ELEMENT <depth> <type>" per element with its alternate text, scope,
actual text, effective language (its own /Lang, else its nearest ancestor's, else the document's)
and the text drawn in its own marked content ("alt=", "scope=", "text=", "lang=", "drawn=" fields,
tab-separated).

The rules: every painting operator lies in a marked-content sequence that is an artifact or tagged
content with an MCID; every MCID of a page is reached exactly once from the parent tree and exactly
once from the structure tree, and both name the same element; structure types are standard ones;
table header cells have a scope and figures an alternate text; the document declares itself
tagged (MarkInfo), its language, its title (information and XMP, shown as the window title) and
PDF/UA-1 in XMP; every page orders its tabs by structure; every font is embedded with a ToUnicode
map.

Usage: tagged_pdf_check.py FILE.pdf
"""
import re
import sys

import pikepdf

PAINTING = {"Tj", "TJ", "'", '"', "S", "s", "f", "F", "f*", "B", "B*", "b", "b*", "Do", "sh",
            "BI", "INLINE IMAGE"}
STANDARD_TYPES = {
    "Document", "Part", "Art", "Sect", "Div", "BlockQuote", "Caption", "TOC", "TOCI", "Index",
    "NonStruct", "Private", "P", "H", "H1", "H2", "H3", "H4", "H5", "H6", "L", "LI", "Lbl", "LBody",
    "Table", "TR", "TH", "TD", "THead", "TBody", "TFoot", "Span", "Quote", "Note", "Reference",
    "BibEntry", "Code", "Link", "Annot", "Ruby", "RB", "RT", "RP", "Warichu", "WT", "WP", "Figure",
    "Formula", "Form"}

problems = []


def problem(text):
    problems.append(text)


def unicode_map(font):
    """The font's ToUnicode map: code (bytes) -> text; code length."""
    mapping = {}
    width = 1
    if "/ToUnicode" not in font:
        return mapping, width
    cmap = font.ToUnicode.read_bytes().decode("latin-1")
    hexes = lambda text: re.findall(r"<([0-9A-Fa-f]*)>", text)
    for block in re.findall(r"beginbfchar(.*?)endbfchar", cmap, re.S):
        items = hexes(block)
        for src, dst in zip(items[0::2], items[1::2]):
            mapping[bytes.fromhex(src)] = bytes.fromhex(dst).decode("utf-16-be")
            width = len(src) // 2
    for block in re.findall(r"beginbfrange(.*?)endbfrange", cmap, re.S):
        for first, last, dst in re.findall(r"<(\w+)>\s*<(\w+)>\s*<(\w+)>", block):
            size = len(first) // 2
            width = size
            start = int(dst, 16)
            for i, code in enumerate(range(int(first, 16), int(last, 16) + 1)):
                mapping[code.to_bytes(size, "big")] = chr(start + i) if len(dst) <= 4 else \
                    (bytes.fromhex(dst)[:-2] + (int(dst[-4:], 16) + i).to_bytes(2, "big")).decode(
                        "utf-16-be")
    return mapping, width


def shown_text(operands, operator, font):
    """The text a showing operator draws, through its font's ToUnicode map."""
    mapping, width = font
    pieces = operands[0] if operator == "TJ" else [operands[-1]]
    out = []
    for piece in pieces:
        if not isinstance(piece, pikepdf.String):
            continue
        data = bytes(piece)
        for i in range(0, len(data), width):
            code = data[i:i + width]
            out.append(mapping.get(code, code.decode("cp1252", "replace")))
    return "".join(out)


def page_marks(pdf, page_index, page, drawn):
    """The MCIDs of the page's content, checking that every painting operator is marked; the text
    each MCID draws goes into `drawn` under (page, MCID)."""
    mcids = []
    stack = []  # One entry per open sequence: "artifact", "mcid" or "other".
    fonts = {}
    font = ({}, 1)
    current_mcid = None
    for operands, operator in pikepdf.parse_content_stream(page):
        op = str(operator)
        if op == "Tf":
            name = str(operands[0])
            if name not in fonts:
                fonts[name] = unicode_map(page.resources.Font[name])
            font = fonts[name]
        if op in ("Tj", "TJ", "'", '"') and current_mcid is not None:
            key = (page_index, current_mcid)
            drawn[key] = drawn.get(key, "") + shown_text(operands, op, font)
        if op in ("BDC", "BMC"):
            tag = str(operands[0])
            if tag == "/Artifact":
                stack.append("artifact")
            elif op == "BDC" and isinstance(operands[1], pikepdf.Dictionary) \
                    and "/MCID" in operands[1]:
                mcid = int(operands[1].MCID)
                mcids.append(mcid)
                stack.append("mcid")
                current_mcid = mcid
            else:
                stack.append("other")
        elif op == "EMC":
            if not stack:
                problem(f"page {page_index + 1}: EMC without a sequence")
            else:
                if stack.pop() == "mcid":
                    current_mcid = None
        elif op in PAINTING:
            if not any(kind in ("artifact", "mcid") for kind in stack):
                problem(f"page {page_index + 1}: {op} outside tagged or artifact content")
    if stack:
        problem(f"page {page_index + 1}: {len(stack)} sequence(s) left open")
    if len(set(mcids)) != len(mcids):
        problem(f"page {page_index + 1}: an MCID is used twice")
    return mcids


def number_tree_entries(node, out):
    if "/Nums" in node:
        nums = node.Nums
        for i in range(0, len(nums), 2):
            out[int(nums[i])] = nums[i + 1]
    if "/Kids" in node:
        for kid in node.Kids:
            number_tree_entries(kid, out)


def text_string(value):
    return str(value).replace("\t", " ").replace("\n", " ")


def walk(pdf, element, depth, page_numbers, reached, lines, language, drawn):
    """Records the element and its kids in reading order; notes each MCID reached. `language` is
    the one the element inherits."""
    kind = str(element.get("/S", ""))[1:]
    if "/Lang" in element:
        language = str(element.Lang)
    if kind not in STANDARD_TYPES:
        problem(f"structure type {kind!r} is not a standard one")
    fields = [f"ELEMENT {depth} {kind}"]
    if "/Alt" in element:
        fields.append("alt=" + text_string(element.Alt))
    elif kind == "Figure":
        problem("a Figure without alternate text")
    scope = None
    if "/A" in element:
        attributes = element.A
        if isinstance(attributes, pikepdf.Dictionary) and "/Scope" in attributes:
            scope = str(attributes.Scope)[1:]
    if scope:
        fields.append("scope=" + scope)
    elif kind == "TH":
        problem("a TH without a scope")
    if "/ActualText" in element:
        fields.append("text=" + text_string(element.ActualText))
    fields.append("lang=" + language)
    line_index = len(lines)
    lines.append("\t".join(fields))
    own_text = []

    default_page = element.get("/Pg")
    kids = element.get("/K")
    if kids is None:
        return
    if not isinstance(kids, pikepdf.Array):
        kids = [kids]
    for kid in kids:
        if isinstance(kid, int) or (hasattr(kid, "is_integer") and kid.is_integer):
            page = default_page
            mcid = int(kid)
        elif isinstance(kid, pikepdf.Dictionary) and kid.get("/Type") == "/MCR":
            page = kid.get("/Pg", default_page)
            mcid = int(kid.MCID)
        elif isinstance(kid, pikepdf.Dictionary):
            if kid.get("/P") is not None and kid.P.objgen != element.objgen:
                problem(f"a {kid.get('/S')} element does not name its parent")
            walk(pdf, kid, depth + 1, page_numbers, reached, lines, language, drawn)
            continue
        else:
            problem(f"an unexpected kid in a {kind} element")
            continue
        if page is None:
            problem(f"MCID {mcid} of a {kind} element has no page")
            continue
        key = (page_numbers[page.objgen], mcid)
        reached.setdefault(key, []).append(element.objgen)
        own_text.append(drawn.get(key, ""))
    if own_text:
        lines[line_index] += "\tdrawn=" + text_string("".join(own_text))


def check(path):
    pdf = pikepdf.open(path)
    root = pdf.Root
    if root.get("/MarkInfo", {}).get("/Marked") is not True:
        problem("MarkInfo does not say Marked true")
    if "/Lang" not in root or not str(root.Lang):
        problem("no document language")
    if root.get("/ViewerPreferences", {}).get("/DisplayDocTitle") is not True:
        problem("the window does not show the title")
    title = str(pdf.docinfo.get("/Title", ""))
    if not title:
        problem("no title in the document information")
    with pdf.open_metadata(set_pikepdf_as_editor=False) as meta:
        if meta.get("dc:title") != title:
            problem(f"XMP title {meta.get('dc:title')!r} is not {title!r}")
    xmp = root.Metadata.read_bytes().decode("utf-8") if "/Metadata" in root else ""
    if "<pdfuaid:part>1</pdfuaid:part>" not in xmp:
        problem("XMP does not claim PDF/UA-1")

    page_numbers = {}
    marks = {}
    drawn = {}
    for index, page in enumerate(pdf.pages):
        page_numbers[page.obj.objgen] = index
        if page.obj.get("/Tabs") != "/S":
            problem(f"page {index + 1}: no /Tabs /S")
        for mcid in page_marks(pdf, index, page, drawn):
            marks[(index, mcid)] = page.obj.get("/StructParents")
        for name, font in page.resources.get("/Font", {}).items():
            descendant = font.DescendantFonts[0] if "/DescendantFonts" in font else font
            descriptor = descendant.get("/FontDescriptor", {})
            if not any(k in descriptor for k in ("/FontFile", "/FontFile2", "/FontFile3")):
                problem(f"font {name} is not embedded")
            if "/ToUnicode" not in font:
                problem(f"font {name} has no ToUnicode map")

    tree = root.get("/StructTreeRoot")
    if tree is None:
        problem("no structure tree")
        return []
    parents = {}
    number_tree_entries(tree.ParentTree, parents)
    lines = []
    reached = {}
    kids = tree.K if isinstance(tree.K, pikepdf.Array) else [tree.K]
    for kid in kids:
        walk(pdf, kid, 0, page_numbers, reached, lines, str(root.get("/Lang", "")), drawn)

    for (page, mcid), struct_parents in marks.items():
        from_tree = reached.get((page, mcid), [])
        if len(from_tree) != 1:
            problem(f"page {page + 1} MCID {mcid} is reached {len(from_tree)} times from the tree")
        if struct_parents is None or int(struct_parents) not in parents:
            problem(f"page {page + 1} has no parent tree entry")
            continue
        array = parents[int(struct_parents)]
        if mcid >= len(array):
            problem(f"page {page + 1} MCID {mcid} is not in the parent tree")
        elif from_tree and array[mcid].objgen != from_tree[0]:
            problem(f"page {page + 1} MCID {mcid}: parent tree and structure tree disagree")
    for key in reached:
        if key not in marks:
            problem(f"page {key[0] + 1} MCID {key[1]} is named by the tree but not in the content")
    return lines


def main():
    lines = check(sys.argv[1])
    for text in problems:
        print("PROBLEM " + text)
    for line in lines:
        print(line)


if __name__ == "__main__":
    main()
