#!/usr/bin/env python3
"""Writes the factory report templates of the program's lists (the XML that
TdbReport reads) into this folder. Run it after changing a layout below; the
written files are what the program carries as resources."""
import os
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
BLACK = 4278190080
WHITE = 4294967295
GREY = 4292730333


def component(kind, name, left, top, width, height, body, size=8, bold=False, align=0, frame=False,
              fill=None):
    brush = fill if fill is not None else WHITE
    return f"""        <component type="{kind}">
          <name>{escape(name)}</name>
          <position><left>{left:g}</left><top>{top:g}</top></position>
          <size><width>{width:g}</width><height>{height:g}</height></size>
          <anchors><left>True</left><top>True</top><right>False</right><bottom>False</bottom></anchors>
          <selected>False</selected>
          <pen><draw>{frame}</draw><color>{BLACK}</color><style>0</style><width>1</width></pen>
          <auto_size>False</auto_size>
          <alignment>{align}</alignment>
          <brush><draw>{fill is not None}</draw><color>{brush}</color><style>0</style></brush>
          <font><color>{BLACK}</color><name>Tahoma</name><size>{size:g}</size>
            <style><bold>{bold}</bold><italic>False</italic><underline>False</underline><strikeout>False</strikeout></style></font>
{body}
        </component>
"""


def caption(name, left, top, width, height, text, **kw):
    return component(1, name, left, top, width, height, f"          <caption>{escape(text)}</caption>", **kw)


def db_caption(name, left, top, width, height, field, **kw):
    return component(2, name, left, top, width, height, f"          <field_name>{escape(field)}</field_name>", **kw)


def db_data(name, left, top, width, height, field, **kw):
    return component(3, name, left, top, width, height,
                     f"          <field_name>{escape(field)}</field_name>\n          <show_zero>True</show_zero>", **kw)


def branch(kind, title, width, height, components, extra=""):
    return f"""    <branch caption="oddíl {title}" type="{kind}">
      <size caption="velikost"><width>{width:g}</width><height>{height:g}</height></size>
{extra}      <components caption="komponenty">
{''.join(components)}      </components>
    </branch>
"""


def title_branch(width, heading):
    return branch(4, "Titulek", width, 20, [
        caption("Titulek", 0, 1, width, 8, heading, size=13, bold=True),
        caption("Filtr", 0, 10, width, 4.5, "Filtr: [Filtr seznamu]"),
        caption("Třídění", 0, 14.5, width, 4.5, "Třídění: [Třídění seznamu]"),
    ])


def footer_branch(width):
    return branch(3, "Pata stránky", width, 8, [
        caption("Tisk", 0, 2, 80, 4.5, "[Název aplikace], [Date] [Time]", size=7),
        caption("Stránka", width - 60, 2, 60, 4.5, "Strana [Page#] z [TotalPages#]", size=7, align=2),
    ])


def report(name, group, landscape, branches):
    width, height = (297, 210) if landscape else (210, 297)
    return f"""<?xml version="1.0" encoding="UTF-8"?>
<report_file version="4" name="{escape(name)}" group="{escape(group)}">
  <size caption="velikost šablony"><width>210</width><height>297</height></size>
  <margins caption="okraje šablony"><left>10</left><top>10</top><right>10</right><bottom>10</bottom></margins>
  <paper-size caption="velikost papíru">9</paper-size>
  <orientation caption="orientace papíru">{2 if landscape else 1}</orientation>
  <data-set name="Main"/>
  <branches caption="oddíly">
{''.join(branches)}  </branches>
</report_file>
"""


def table_columns(columns, width, header_top):
    """The headings (at header_top) and the cells of a table's columns, each
    column's share of width by its weight. columns: (field, weight, alignment)."""
    total = sum(c[1] for c in columns)
    header, detail = [], []
    left = 0.0
    for i, (field, share, align) in enumerate(columns):
        w = round(width * share / total, 3)
        # Room for a heading of two lines: a long caption over a narrow
        # column wraps between its words.
        header.append(db_caption(f"h{i}", left, header_top, w, 7.5, field, size=7, bold=True, align=align, fill=GREY))
        detail.append(db_data(f"d{i}", left, 0.25, w, 4.5, field, align=align))
        left += w
    return header, detail


def list_report(name, group, columns, landscape=False, heading="[Název seznamu]"):
    """A table: the columns' captions on every page, a row per record.
    columns: (field, relative width, alignment)."""
    width = 277 if landscape else 190
    header, detail = table_columns(columns, width, 0.5)
    return report(name, group, landscape, [
        title_branch(width, heading),
        branch(1, "Hlavička stránky", width, 8.5, header),
        branch(2, "Detail", width, 5, detail),
        footer_branch(width),
    ])


def picture_report(name, group, landscape):
    """A page per document: its description, file and picture."""
    width, height = (277, 190) if landscape else (190, 277)
    picture = height - 8 - 20 - 20
    return report(name, group, landscape, [
        title_branch(width, "[Název seznamu]"),
        branch(2, "Detail", width, height - 8 - 20, [
            db_caption("PopisTitulek", 0, 0, 40, 5, "Caption", bold=True),
            db_data("Popis", 40, 0, width - 40, 5, "Caption"),
            db_caption("SouborTitulek", 0, 5, 40, 5, "SourceName", bold=True),
            db_data("Soubor", 40, 5, width - 40, 5, "SourceName"),
            db_caption("ZpracovaniTitulek", 0, 10, 40, 5, "AcquisitionDate", bold=True),
            db_data("Zpracovani", 40, 10, width - 40, 5, "AcquisitionDate"),
            db_data("Obrazek", 0, 18, width, picture, "Picture", align=1),
        ]),
        footer_branch(width),
    ])


def tile_report(name, group, fields):
    """A bordered card per record, its fields as caption: value lines, two
    cards side by side would need a column layout the engine lacks, so the
    cards stack."""
    width = 190
    rows = []
    for i, field in enumerate(fields):
        top = 1 + i * 5
        rows.append(db_caption(f"t{i}", 2, top, 60, 5, field, bold=True))
        rows.append(db_data(f"v{i}", 62, top, width - 64, 5, field))
    height = 2 + len(fields) * 5 + 1
    rows.insert(0, caption("Ramecek", 0, 0, width, height - 1, "", frame=True))
    return report(name, group, False, [
        title_branch(width, "[Název seznamu]"),
        branch(2, "Detail", width, height + 2, rows),
        footer_branch(width),
    ])


def group_report(name, group):
    """The archive's records under a heading per action."""
    width = 190
    columns = [("Id", 8, 2), ("TableName", 30, 0), ("ObjectName", 40, 0), ("Kind", 10, 2), ("Level", 10, 2),
               ("Number", 12, 2), ("State", 10, 2)]
    header, detail = table_columns(columns, width, 11.5)
    head = [
        db_caption("AkceTitulek", 0, 0.5, 25, 4.5, "GroupId", size=7, bold=True),
        db_caption("OperaceTitulek", 25, 0.5, 95, 4.5, "Act_GroupName", size=7, bold=True),
        db_caption("UzivatelTitulek", 120, 0.5, 35, 4.5, "Act_User", size=7, bold=True),
        db_caption("CasTitulek", 155, 0.5, 35, 4.5, "Act_UpdateTime", size=7, bold=True, align=2),
        db_data("Akce", 0, 5, 25, 5, "GroupId", bold=True),
        db_data("Operace", 25, 5, 95, 5, "Act_GroupName", bold=True),
        db_data("Uzivatel", 120, 5, 35, 5, "Act_User"),
        db_data("Cas", 155, 5, 35, 5, "Act_UpdateTime", align=2),
    ] + header
    return report(name, group, False, [
        title_branch(width, "[Název seznamu]"),
        branch(6, "Hlavička skupiny", width, 20, head,
               "      <condition>GroupId</condition>\n      <start_new_page>False</start_new_page>\n"
               "      <reprint_on_new_page>True</reprint_on_new_page>\n"),
        branch(2, "Detail", width, 5, detail),
        footer_branch(width),
    ])


L, R = 0, 2
TEMPLATES = {
    "doc_list.xml": list_report("standardní výpis A4", "DocumentLink", [
        ("DocId", 10, R), ("Caption", 45, L), ("SourceName", 40, L), ("AcquisitionDate", 18, R),
        ("Size", 14, R), ("ObjectCount", 10, R)]),
    "doc_portrait.xml": picture_report("obrázek A4 na výšku", "DocumentLink", False),
    "doc_landscape.xml": picture_report("obrázek A4 na šířku", "DocumentLink", True),
    "street_list.xml": list_report("starndardní výpis A4", "Street", [
        ("StreetNumber", 12, R), ("Name", 50, L), ("RiseDate", 16, R), ("LapLengthInv", 16, R),
        ("LapLengthTotal", 16, R), ("LapLengthMap", 16, R)]),
    "streetlap_list.xml": list_report("starndardní výpis A4", "StreetLap", [
        ("Number", 12, R), ("StreetLapName", 45, L), ("Crossing1", 14, R), ("Crossing2", 14, R),
        ("Category", 25, L), ("MapLength", 14, R)]),
    "streetlap_tile.xml": tile_report("dlaždicový výpis A4", "StreetLap", [
        "Number", "StreetLapName", "StreetNumber", "Crossing1", "Crossing2", "Category", "CommunicationClass",
        "StreetLapState", "MapLength"]),
    "crossing_list.xml": list_report("starndardní výpis A4", "Crossing", [
        ("CrossingNumber", 12, R), ("Name", 45, L), ("MainStreetNumber", 14, R), ("SecondStreetNumber", 14, R),
        ("CrossingType", 12, R), ("Streets", 40, L)]),
    "sec_list.xml": list_report("starndardní výpis A4", "Sec", [
        ("CodeName", 20, L), ("Number", 12, R), ("Name", 50, L), ("Area", 18, R)]),
    "grf_list.xml": list_report("standardní výpis", "Grf", [
        ("Kind", 16, R), ("Level", 40, L), ("Specif", 16, R), ("Number", 16, R)]),
    "codebook_list.xml": list_report("standardní výpis A4", "CodeBook", [
        ("Code", 14, R), ("Text", 50, L), ("ParentCode", 14, R), ("Active", 10, L), ("Fixed", 10, L)]),
    "codebook_pict.xml": None,
    "archiveact_list.xml": list_report("standardní výpis A4", "ArchiveAct", [
        ("GroupId", 10, R), ("GroupName", 35, L), ("ObjectName", 35, L), ("User", 10, R),
        ("UpdateTime", 20, R), ("GrfCount", 10, R), ("DbCount", 10, R)]),
    "archivedb_group.xml": group_report("výpis akce A4 na výšku", "ArchiveDb"),
    "archivedb_list.xml": list_report("standardní výpis A4 na šířku", "ArchiveDb", [
        ("GroupId", 10, R), ("Act_GroupName", 30, L), ("Act_User", 16, L), ("Act_UpdateTime", 20, R),
        ("Id", 8, R), ("TableName", 22, L), ("ObjectName", 30, L), ("Kind", 8, R), ("Level", 8, R),
        ("Number", 10, R), ("State", 8, R)], landscape=True),
}


def codebook_pictures():
    width = 190
    columns = [("Code", 20, R), ("Text", 120, L)]
    header = [db_caption("h0", 0, 0.5, 20, 7.5, "Code", size=7, bold=True, align=R, fill=GREY),
              db_caption("h1", 20, 0.5, 130, 7.5, "Text", size=7, bold=True, fill=GREY),
              db_caption("h2", 150, 0.5, 40, 7.5, "Picture", size=7, bold=True, fill=GREY)]
    detail = [db_data("d0", 0, 1, 20, 5, "Code", align=R), db_data("d1", 20, 1, 130, 5, "Text"),
              db_data("d2", 150, 0.5, 40, 19, "Picture")]
    del columns
    return report("výpis s obrázky A4", "CodeBook", False, [
        title_branch(width, "[Název seznamu]"),
        branch(1, "Hlavička stránky", width, 8.5, header),
        branch(2, "Detail", width, 20, detail),
        footer_branch(width),
    ])


TEMPLATES["codebook_pict.xml"] = codebook_pictures()

if __name__ == "__main__":
    for file, text in TEMPLATES.items():
        with open(os.path.join(HERE, file), "w", encoding="utf-8") as f:
            f.write(text)
