#!/usr/bin/env python3
"""Writes the factory report templates of the accident statistics
(accidents/app/templates/stat_*.xml) in the report engine's template form:
A4 portrait, the title with the locality variable, per group a header on
"Typ" with the group's heading and column headings, one line per row, a
footer with the group's sums and severity, and the page footer with the date,
the time and the page number. Run it after changing the layouts below; the
files it writes are the ones the program carries."""

import os
from xml.sax.saxutils import escape

PORTRAIT = 190.0  # A4 less 10 mm margins
LANDSCAPE = 277.0
WIDTH = PORTRAIT  # the width of the report being written
# The size of the columns' texts: the wide reports write them smaller, so
# that the system's sans font (which stands in for Tahoma) keeps a
# district's figures and each heading's words inside their columns.
COLUMN_SIZE = 8


def caption(name, text, left, top, width, height=4.5, align=0, bold=False, size=8):
    return f"""        <component type="1">
          <name>{escape(name)}</name>
          <position><left>{left:g}</left><top>{top:g}</top></position>
          <size><width>{width:g}</width><height>{height:g}</height></size>
          <anchors><left>True</left><top>True</top><right>False</right><bottom>False</bottom></anchors>
          <selected>False</selected>
          <pen><draw>False</draw><color>4278190080</color><style>0</style><width>1</width></pen>
          <auto_size>False</auto_size>
          <alignment>{align}</alignment>
          <brush><draw>False</draw><color>4294967295</color><style>0</style></brush>
          <font><color>4278190080</color><name>Tahoma</name><size>{size:g}</size>
            <style><bold>{'True' if bold else 'False'}</bold><italic>False</italic><underline>False</underline><strikeout>False</strikeout></style></font>
          <caption>{escape(text)}</caption>
        </component>
"""


def branch(kind, height, components, extra=""):
    names = {1: "Hlavička stránky", 2: "Detail", 3: "Pata stránky", 4: "Titulek", 6: "Hlavička skupiny",
             7: "Pata skupiny"}
    return f"""    <branch caption="oddíl {names[kind]}" type="{kind}">
      <size caption="velikost"><width>{WIDTH:g}</width><height>{height:g}</height></size>
{extra}      <components caption="komponenty">
{''.join(components)}      </components>
    </branch>
"""


def columns(label_width, cells, top, bold=False, first=None, height=4.5):
    """A line of cells: a left-aligned label column, then right-aligned
    columns sharing the rest of the width."""
    out = []
    if first is not None:
        out.append(caption("c0", first, 0, top, label_width, height, 0, bold, COLUMN_SIZE))
    width = (WIDTH - label_width) / len(cells)
    for i, text in enumerate(cells):
        out.append(caption(f"c{i + 1}", text, label_width + i * width, top, width - 0.5, height, 2, bold,
                           COLUMN_SIZE))
    return out


def severity(damage_factor):
    damage = "SUM(Skody)" if damage_factor == 1 else f"{damage_factor} * SUM(Skody)"
    return (f"[FormatFloat('#,##0.0', (1000 * SUM(Usmrceni) + 300 * SUM(TezkeZraneni) + 90 * SUM(LehkeZraneni) + "
            f"{damage}) / SUM(PocetDN))]")


def side_severity(prefix):
    return (f"[FormatFloat('0.0', (1000 * SUM({prefix}Usmrceni) + 300 * SUM({prefix}TezkeZraneni) + "
            f"90 * SUM({prefix}LehkeZraneni) + 1000 * SUM({prefix}Skody)) / SUM({prefix}PocetDN))]")


def report(name, group, title, group_header, detail, group_footer, new_page=False):
    landscape = WIDTH == LANDSCAPE
    page_footer = [caption("Datum", "[Date] [Time]", 0, 1, 60),
                   caption("Strana", "Str. [Page#]", WIDTH - 40, 1, 40, align=2)]
    condition = (f"      <condition>Typ</condition>\n"
                 f"      <start_new_page>{'True' if new_page else 'False'}</start_new_page>\n"
                 f"      <reprint_on_new_page>True</reprint_on_new_page>\n")
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<report_file version="4">
  <size caption="velikost šablony"><width>210</width><height>297</height></size>
  <margins caption="okraje šablony"><left>10</left><top>10</top><right>10</right><bottom>10</bottom></margins>
  <paper-size caption="velikost papíru">9</paper-size>
  <orientation caption="orientace papíru">{2 if landscape else 1}</orientation>
  <data-set name="Main"/>
  <variables>
    <variable category=" Filtr" name="Lokalita"/>
  </variables>
  <branches caption="oddíly">
{branch(4, 14, [caption("Titulek", title, 0, 2, WIDTH, 8, 0, True, 13)])}{branch(6, 16, group_header, condition)}{branch(2, 5, detail)}{branch(7, 7, group_footer)}{branch(3, 7, page_footer)}  </branches>
</report_file>
""".replace('<report_file version="4">', f'<report_file version="4" name="{escape(name)}" group="{group}">', 1)


def figures8(label):
    return ([f"[{label}]"],
            ["[FormatFloat('#,##0', PocetDN)]", "[FormatFloat('0.00', Procento)]", "[Usmrceni]", "[TezkeZraneni]", "[LehkeZraneni]",
             "[FormatFloat('0.000', Skody)]", "[FormatFloat('0.0', Zavaznost)]", "[FormatFloat('0.00', Index)]"])


def sums8():
    return ["[FormatFloat('#,##0', SUM(PocetDN))]", "100", "[SUM(Usmrceni)]", "[SUM(TezkeZraneni)]", "[SUM(LehkeZraneni)]",
            "[FormatFloat('0.000', SUM(Skody))]", severity(1000), "1"]


CAUSES = ["[Prednost]", "[Rychlost]", "[Predjizdeni]", "[Chodci]", "[BezpVzdal]", "[Jina]"]
CAUSE_SUMS = ["[SUM(Prednost)]", "[SUM(Rychlost)]", "[SUM(Predjizdeni)]", "[SUM(Chodci)]", "[SUM(BezpVzdal)]",
              "[SUM(Jina)]"]
CAUSE_HEADINGS = ["přednost", "rychlost", "předjíždění", "chodec", "bezpečná vzdálenost", "ostatní"]


def zakladni():
    heads = ["Počet DN", "[%]", "Usmrcení", "Těžké zranění", "Lehké zranění", "Škoda v mil. Kč", "Závažnost DN",
             "Index"]
    header = [caption("Skupina", "[TypName]", 0, 1, WIDTH, 5, 0, True, 9)] + \
        columns(45, heads, 8, True, "[PricinaCaption]", 7)
    label, cells = figures8("PricinaName")
    return report("základní sestava", "stat-zakladni", "Dopravní karbolinex [Lokalita], základní přehledy ", header,
                  columns(45, cells, 0, False, label[0]), columns(45, sums8(), 1, True, "c e l k e m"))


def time_like(group, title, label_column, caption_column):
    heads = ["P-DN", "[%]", "SZ", "TZ", "LZ", "HS", "Z-DN", "index"] + CAUSE_HEADINGS
    header = [caption("Skupina", "[TypName]", 0, 1, WIDTH, 5, 0, True, 9)] + \
        columns(28, heads, 7, True, f"[{caption_column}]", 4.5) + \
        [caption("Mil", "mil.", 28 + 5 * (WIDTH - 28) / 14, 11.5, (WIDTH - 28) / 14 - 0.5, 4, 2, size=COLUMN_SIZE)]
    label, cells = figures8(label_column)
    footer = sums8() + CAUSE_SUMS
    return report("základní sestava", group, title, header, columns(28, cells + CAUSES, 0, False, label[0]),
                  columns(28, footer, 1, True, "celkem"))


def ucastnik():
    side = ["Počet DN", "[%]", "Usmrcení", "Těžké zr.", "Lehké zr.", "Škoda mil.", "Závažnost"]
    width = (WIDTH - 40) / 2
    header = [caption("Skupina", "[TypName]", 0, 1, WIDTH, 5, 0, True, 9),
              caption("Vinici", "Viníci", 40, 6, width - 0.5, 4.5, 1, True, COLUMN_SIZE),
              caption("Poskozeni", "Poškození", 40 + width, 6, width - 0.5, 4.5, 1, True, COLUMN_SIZE)] + \
        columns(40, side + side, 11, True, "[UcastnikCaption]", 4.5)

    def cells(prefix):
        return [f"[FormatFloat('#,##0', {prefix}PocetDN)]", f"[FormatFloat('0.00', {prefix}Procento)]", f"[{prefix}Usmrceni]",
                f"[{prefix}TezkeZraneni]", f"[{prefix}LehkeZraneni]", f"[FormatFloat('0.000', {prefix}Skody)]",
                f"[FormatFloat('0.0', {prefix}Zavaznost)]"]

    def sums(prefix):
        return [f"[FormatFloat('#,##0', SUM({prefix}PocetDN))]", "100", f"[SUM({prefix}Usmrceni)]", f"[SUM({prefix}TezkeZraneni)]",
                f"[SUM({prefix}LehkeZraneni)]", f"[FormatFloat('0.000', SUM({prefix}Skody))]",
                side_severity(prefix)]

    return report("základní sestava", "stat-ucstnik", "Dopravní karbolinex [Lokalita], nehody podle účastníků",
                  header, columns(40, cells("Vinici") + cells("Poskozeni"), 0, False, "[UcastnikName]"),
                  columns(40, sums("Vinici") + sums("Poskozeni"), 1, True, "c e l k e m"))


def red():
    heads = ["Počet DN", "SZ", "TZ", "LZ", "Škoda tis. Kč", "Závažnost"] + CAUSE_HEADINGS
    header = [caption("Skupina", "[TypName]", 0, 1, WIDTH, 5, 0, True, 9),
              caption("Poradi", "Pořadí", 0, 8, 12, 7, 0, True, COLUMN_SIZE),
              caption("Cislo", "[CisloName]", 12.5, 8, 21.5, 7, 0, True, COLUMN_SIZE),
              caption("Nazev", "[NazevName]", 34.5, 8, 45.5, 7, 0, True, COLUMN_SIZE)] + \
        [c for c in columns(80, heads, 8, True, None, 7)]
    detail = [caption("Poradi", "[Poradi]", 0, 0, 9.5, 4.5, 2, size=COLUMN_SIZE),
              caption("Cislo", "[Cislo]", 12.5, 0, 21.5, 4.5, size=COLUMN_SIZE),
              caption("Nazev", "[Nazev]", 34.5, 0, 45.5, 4.5, size=COLUMN_SIZE)] + \
        columns(80, ["[FormatFloat('#,##0', PocetDN)]", "[Usmrceni]", "[TezkeZraneni]", "[LehkeZraneni]",
                     "[FormatFloat('#,##0.0', Skody)]",
                     "[FormatFloat('#,##0.0', Zavaznost)]"] + CAUSES, 0)
    footer = columns(80, ["[FormatFloat('#,##0', SUM(PocetDN))]", "[SUM(Usmrceni)]", "[SUM(TezkeZraneni)]",
                          "[SUM(LehkeZraneni)]", "[FormatFloat('#,##0.0', SUM(Skody))]", severity(1)] + CAUSE_SUMS, 1, True, "c e l k e m")
    return report("základní sestava", "stat-red", "Dopravní karbolinex [Lokalita], podle redukované sítě", header,
                  detail, footer, new_page=True)


def landscape(make, *args):
    """A report of many columns, written on an A4 landscape page."""
    global WIDTH, COLUMN_SIZE
    WIDTH, COLUMN_SIZE = LANDSCAPE, 7
    try:
        return make(*args)
    finally:
        WIDTH, COLUMN_SIZE = PORTRAIT, 8


def main():
    here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "accidents", "app", "templates")
    files = {
        "stat_zakladni.xml": zakladni(),
        "stat_casova.xml": landscape(time_like, "stat-casova", "Dopravní karbolinex [Lokalita], časové přehledy ", "CasName",
                                     "CasCaption"),
        "stat_ucastnik.xml": landscape(ucastnik),
        "stat_situace.xml": landscape(time_like, "stat-situace", "Dopravní karbolinex [Lokalita], situace při nehodě",
                                      "SituaceName", "SituaceCaption"),
        "stat_red.xml": landscape(red),
    }
    for name, text in files.items():
        with open(os.path.join(here, name), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
