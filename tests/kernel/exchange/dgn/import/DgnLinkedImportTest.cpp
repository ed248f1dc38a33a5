// The design-file import with database linkage into a chosen graphic file:
// the level read, the elements' records carried into the link tables of
// the destination's database by the catalogue of the drawing's folder, the
// tables coded by their ".cpg" or their language byte, a table that cannot
// be read named once, the levels, links and palette written, the reference
// layer asked, and a damaged drawing leaving everything as it was.
#include "DgnLinkedImportWorld.h"

#include "kernel/exchange/dgn/DgnTextElements.h"

#include <QProcess>

namespace dgnlinkedimporttest {

using namespace dgnlinkedworld;

// Gives one "kind:level" entry per object in the order of the list, so "2:5" is an object of kind
// 2 on level 5. The expected lists therefore check order as well as content.
QStringList LevelsOf(const QList<IGrfObjectPtr>& Objects)
{
    QStringList out;
    for (const IGrfObjectPtr& o : Objects)
        out << QStringLiteral("%1:%2").arg(int(o->GetKind())).arg(o->GetLevel());
    return out;
}

// Declared ahead because the two types need each other: the case's callback takes the fixture by
// reference, while the fixture derives from WithParamInterface of the case.
class DgnLinkedEdges;

struct TEdgeCase
{
    const char* name;
    std::function<void(DgnLinkedEdges& W)> run;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const TEdgeCase& c, std::ostream* os) { *os << c.name; }

// The using declarations turn protected members of the base fixture public. The cases are lambdas
// outside the class, so a case that needs another protected member must have it listed here first.
class DgnLinkedEdges : public DgnLinked, public testing::WithParamInterface<TEdgeCase>
{
public:
    using DgnLinked::Drawing;
    using DgnLinked::DestDef;
    using DgnLinked::DestObjects;
    using DgnLinked::LinkedDrawing;
    using DgnLinked::Linked;
    using DgnLinked::Rows;
    using DgnLinked::Run;
    using DgnLinked::Shown;
    using DgnLinked::Standard;
    using DgnLinked::Temp;
    using DgnLinked::Warnings;
};

// Each case runs on a fixture of its own, so the catalogue and the entity tables are laid anew and
// no case sees the rows of another.
TEST_P(DgnLinkedEdges, Holds) { GetParam().run(*this); }

INSTANTIATE_TEST_SUITE_P(
    Cases, DgnLinkedEdges,
    testing::Values(
        TEdgeCase{"NoLevelNamesKeepSixtyThreeDefaultLinks",
                  [](DgnLinkedEdges& W) {
                      const auto c = W.Linked(W.Drawing(W.LinkedDrawing(false)));
                      ASSERT_TRUE(c->ReadLevels());
                      const TLevelLinks links = c->GetLevelLinks();
                      // Without names in the drawing the links are the defaults, one per level
                      // from 1 to 63. The index is the level less one, so links[4] belongs to
                      // level 5.
                      ASSERT_EQ(links.size(), 63);
                      EXPECT_EQ(links[4].DGNLevelNumber, 5);
                      EXPECT_EQ(links[4].GrfLevel.Number, 5);
                      EXPECT_EQ(links[4].GrfLevel.Name, u("Vrstva5"));
                      // The kinds found are those of the linked drawing: lines are 3, line strings
                      // 4 and the shape 6.
                      EXPECT_EQ(c->Kinds(), (tSetOfDgnKind{3, 4, 6}));
                  }},
        TEdgeCase{"LevelNamesBecomeTheLinks",
                  [](DgnLinkedEdges& W) {
                      const auto c = W.Linked(W.Drawing(W.LinkedDrawing()));
                      // The selection is emptied first, so the levels 5 and 7 expected below can
                      // have come from nowhere but the read.
                      c->SetSelectedLevels({});
                      ASSERT_TRUE(c->ReadLevels());
                      const TLevelLinks links = c->GetLevelLinks();
                      // Once the drawing names its levels, the links are just the named ones in
                      // order. The index no longer follows the level number: links[1] is level 7.
                      ASSERT_EQ(links.size(), 2);
                      EXPECT_EQ(links[1].GrfLevel.Number, 7);
                      EXPECT_EQ(links[1].GrfLevel.Name, u("Budovy"));
                      EXPECT_EQ(links[1].DGNSrcLevelName, u("Budovy"));
                      EXPECT_EQ(c->GetSelectedLevels(), (TByteSet{5, 7}));
                  }},
        TEdgeCase{"ElementWithoutLinkLandsOnLevelOne",
                  [](DgnLinkedEdges& W) {
                      const auto c = W.Linked(W.Drawing(W.LinkedDrawing()));
                      // With no links at all, elements drawn on 5, 5, 7, 7 and 9 all end on level
                      // 1.
                      c->SetLevelLinks({});
                      c->SetImportExternalDb(false);
                      W.Run(*c);
                      EXPECT_EQ(LevelsOf(W.DestObjects()), (QStringList{u("2:1"), u("2:1"), u("2:1"), u("2:1"), u("3:1")}));
                  }},
        TEdgeCase{"CellWithoutComponentOnASelectedLevelNotImported",
                  [](DgnLinkedEdges& W) {
                      // The standard cell's shapes lie on 9 and its text on 3.
                      const auto c = W.Linked(W.Drawing(W.Standard.Data));
                      c->SetElementKinds({2});
                      c->SetSelectedLevels({5, 7});
                      W.Run(*c);
                      EXPECT_TRUE(W.DestObjects().isEmpty());
                      // Level 3 holds the cell's text, so one matching component is enough to
                      // bring the cell in. The same controller runs twice, and the first run has
                      // written nothing that could disturb the second.
                      c->SetSelectedLevels({3});
                      W.Run(*c);
                      EXPECT_EQ(LevelsOf(W.DestObjects()), (QStringList{u("8:3")})) << "the cell's group";
                  }},
        TEdgeCase{"TwoElementsOfOneRecordGiveARecordEach",
                  [](DgnLinkedEdges& W) {
                      const auto c = W.Linked(W.Drawing(W.LinkedDrawing()));
                      c->SetElementKinds({4});
                      W.Run(*c);
                      // Both line strings link to street 1, so the source record is copied twice
                      // with the same MSLINK. Kind, Level and Number tell the copies apart, as
                      // they name the object that owns each record.
                      EXPECT_EQ(W.Rows(u("Cil_ULICE"), {u("Kind"), u("Level"), u("Number"), u("NAZEV"), u("MSLINK")}),
                                (QStringList{u("Kind=2|Level=5|Number=1|NAZEV=Příčná ulice|MSLINK=1"),
                                             u("Kind=2|Level=5|Number=2|NAZEV=Příčná ulice|MSLINK=1")}));
                  }},
        TEdgeCase{"ClearDestFileEmptiesEachLinkTableOncePerRun",
                  [](DgnLinkedEdges& W) {
                      const auto c = W.Linked(W.Drawing(W.LinkedDrawing()));
                      c->SetElementKinds({4});
                      W.Run(*c);
                      W.Run(*c);
                      // Without emptying, the second run adds its own records.
                      EXPECT_EQ(W.Rows(u("Cil_ULICE"), {u("Number")}).size(), 4);
                      // Clearing for each element would let the second line string wipe the record
                      // of the first, leaving one row. Two rows, numbered from 1 again, show that
                      // the table was emptied once, before the first record was written.
                      c->SetClearDestFile(true);
                      W.Run(*c);
                      EXPECT_EQ(W.Rows(u("Cil_ULICE"), {u("Number")}),
                                (QStringList{u("Number=1"), u("Number=2")}));
                  }},
        TEdgeCase{"ColourTableWrittenWithoutTheStandardPalette",
                  [](DgnLinkedEdges& W) {
                      const auto c = W.Linked(W.Drawing(W.Standard.Data));
                      c->SetStandardPalette(false);
                      W.Run(*c);
                      const auto palette = W.DestDef<TObjPalette>(TObjPalette::Kind);
                      // DestDef gives null when the destination has no palette object, so the test
                      // must stop here before the pointer is used.
                      ASSERT_TRUE(palette);
                      EXPECT_EQ(palette->GetColor(0), 0xFF0A141Eu) << "the drawing's first colour";
                  }},
        TEdgeCase{"StandardColoursWhenTheDestinationHasNone",
                  [](DgnLinkedEdges& W) {
                      const auto c = W.Linked(W.Drawing(W.Standard.Data));
                      // The standard palette is on by default, so nothing is set before this run.
                      W.Run(*c);
                      const auto palette = W.DestDef<TObjPalette>(TObjPalette::Kind);
                      ASSERT_TRUE(palette);
                      auto standard = NewMapObject<TObjPalette>();
                      FillStandardDgnPalette(*standard);
                      EXPECT_EQ(palette->GetPalette(), standard->GetPalette());
                  }}));

TEST_F(DgnLinked, RecordsLinkedFromBothCodePagesAndListedOnce)
{
    const auto c = Linked(Drawing(LinkedDrawing()));
    Run(*c);
    ASSERT_EQ(c->LastResult(), lrOK) << Progress->Lines.join(u("\n")).toStdString();
    // Number counts within a kind and level: the line strings on level 5 get 1 and 2, and the line
    // on level 7 starts at 1 again.
    EXPECT_EQ(Rows(u("Cil_ULICE"), {u("Kind"), u("Level"), u("Number"), u("NAZEV")}),
              (QStringList{u("Kind=2|Level=5|Number=1|NAZEV=Příčná ulice"),
                           u("Kind=2|Level=5|Number=2|NAZEV=Příčná ulice"),
                           u("Kind=2|Level=7|Number=1|NAZEV=Žižkova třída")}));
    // The line on level 7 carries two linkages, so its key, level 7 and number 1, occurs in this
    // table as well as in the street table.
    EXPECT_EQ(Rows(u("Cil_Obce"), {u("Level"), u("Number"), u("JMENO")}),
              (QStringList{u("Level=7|Number=1|JMENO=Úštěk")}));
    // The line of two records lists both.
    QStringList links;
    for (const IGrfObjectPtr& o : DestObjects()) {
        QStringList own;
        for (int i = 0; i < o->GetTableExtDbCount(); ++i)
            own << o->GetTableExtDbLink(i);
        links << own.join(u'+');
    }
    // The objects come by kind and then level, not in drawing order. The fourth is the line on
    // level 9, which has no linkage, and the fifth is the shape, whose table could not be read.
    EXPECT_EQ(links, (QStringList{u("Cil_ULICE"), u("Cil_ULICE"), u("Cil_ULICE+Cil_Obce"), QString(), QString()}));
    const auto table = DestDef<TObjLinkDbTable>(TObjLinkDbTable::Kind);
    ASSERT_TRUE(table);
    // Two links for three catalogued tables: the one that could not be read gets no entry.
    ASSERT_EQ(table->GetLinkCount(), 2);
    EXPECT_EQ(table->GetLinkName(0), u("Cil_ULICE"));
    EXPECT_EQ(table->GetLinkTableName(0), u("Cil_ULICE"));
    EXPECT_TRUE(table->GetLinkDatabaseName(0).isEmpty());
    EXPECT_EQ(table->GetLinkName(1), u("Cil_Obce"));
    // The table of an unknown code page is named once, its shape written
    // without a link.
    EXPECT_EQ(Warnings(), (QStringList{u("<icon=491> Tabulku divne externí databáze nelze přečíst: "
                                         "neznámá kódová stránka divne.cpg")}));
    // The count is of objects written, so the shape that lost its link is still included.
    EXPECT_EQ(c->CountEnt(), 5);
    EXPECT_EQ(Shown.filter(u("Počet")), (QStringList{u("I: Počet importovaných entit : 5")}));
}

TEST_F(DgnLinked, WithoutCatalogueObjectsStayWithoutLinks)
{
    QFile::remove(Temp.filePath(u("MsCatlog.dbf")));
    // The capture must exist before the run, or the error line it is to count would be missed.
    const karbo::test::LogCapture log;
    const auto c = Linked(Drawing(LinkedDrawing()));
    Run(*c);
    ASSERT_EQ(c->LastResult(), lrOK);
    EXPECT_EQ(DestObjects().size(), 5);
    EXPECT_EQ(Rows(u("Cil_ULICE"), {u("Number")}), QStringList{u("<none>")});
    // Four elements carry linkages, yet the failed preparation is logged once for the run and not
    // once per element.
    EXPECT_EQ(log.Lines(mtErr).filter(TImportDGNController::MsgPrepareFailed).size(), 1);
}

TEST_F(DgnLinked, UsedLevelsWrittenWithTheirNames)
{
    // The destination already names levels 5 and 30. The import renames 5 after the drawing, adds
    // 7 and leaves 30 alone, since no element lands there.
    MakeFile(Tbl, 0, {{5, u("Stará")}, {30, u("Jiná")}});
    const auto c = Linked(Drawing(LinkedDrawing()));
    // Reading the levels first swaps the 63 default links for the two named ones. Without it level
    // 9 would still have a link, and the expected levels and names below would differ.
    ASSERT_TRUE(c->ReadLevels());
    Run(*c);
    const auto levels = DestDef<TObjLevels>(TObjLevels::Kind);
    ASSERT_TRUE(levels);
    QStringList names;
    for (int i = 0; i < levels->LevelCount(); ++i)
        names << QString::number(levels->GetLevelRec(i).Number) + u' ' + levels->GetLevelRec(i).Name;
    // Level 9 has no link: its line lands on level 1, which gets no name.
    EXPECT_EQ(names, (QStringList{u("5 Silnice"), u("7 Budovy"), u("30 Jiná")}));
    EXPECT_EQ(LevelsOf(DestObjects()), (QStringList{u("2:1"), u("2:5"), u("2:5"), u("2:7"), u("3:7")}));
}

TEST_F(DgnLinked, ReferenceLayerAskedOnlyForReferenceFiles)
{
    auto c = Linked(Drawing(LinkedDrawing()));
    Run(*c);
    EXPECT_TRUE(Ref->Calls.isEmpty());
    // Built by hand because Linked() makes a controller for a graphic file, and it is the
    // reference layer type that leads to the calls recorded below.
    c = std::make_shared<TImportDGNController>(ltRef);
    c->SetSourceFileName(Drawing(LinkedDrawing()));
    c->SetDestDatabaseName(Db);
    c->SetDestTableName(u("Ref1"));
    c->SetDestPassword(u("tajne"));
    c->SetMimoUzemi(false);
    Run(*c);
    // The first reference run finds the table not attached and adds it with its password. From
    // here the layer reports it as attached, so the next run updates it instead.
    Ref->Attached = true;
    Run(*c);
    EXPECT_EQ(Ref->Calls, (QStringList{u("FileExists Ref1"), u("FileAdd 1 Ref1 [tajne]"), u("FileExists Ref1"),
                                       u("FileUpdate Ref1")}));
    // The question is shown once over all three runs, although two of them were reference imports.
    EXPECT_EQ(Shown.filter(TImportDGNController::RefQuestion).size(), 1);
}

TEST_F(DgnLinked, TruncatedDrawingLeavesTheDestinationAsItWas)
{
    const auto first = Linked(Drawing(LinkedDrawing()));
    Run(*first);
    ASSERT_EQ(first->LastResult(), lrOK);
    // The state is taken after a good import, so the failed run has an existing file and filled
    // link tables to spoil.
    const TFileState before = StateOf(Tbl);
    const QByteArray streets = RowsDigest(u("Cil_ULICE"));
    const QByteArray towns = RowsDigest(u("Cil_Obce"));
    ASSERT_TRUE(streets.startsWith("3 "));
    QByteArray cut = LinkedDrawing();
    cut.truncate(Seed().size() + 60);
    const auto c = Linked(Drawing(cut, u("cut.dgn")));
    // Clearing is switched on to make the failure harder: a run that emptied the destination
    // before finding the damage would lose the first import's objects and records.
    c->SetClearDestFile(true);
    Run(*c);
    EXPECT_EQ(c->LastResult(), lrError);
    EXPECT_EQ(Errors().size(), 1);
    EXPECT_TRUE(StateOf(Tbl) == before);
    EXPECT_EQ(RowsDigest(u("Cil_ULICE")), streets);
    EXPECT_EQ(RowsDigest(u("Cil_Obce")), towns);
    EXPECT_TRUE(Shown.filter(u("Počet")).size() == 1) << "only the first run counts";
}

TEST_F(DgnLinked, InterruptedLevelReadTakesNoLevels)
{
    const auto c = Linked(Drawing(LinkedDrawing()));
    Progress->InterruptAt = 2;
    EXPECT_FALSE(c->ReadLevels());
    // The drawing does name levels 5 and 7, but an interrupted read must not apply part of its
    // result, so the 63 defaults stay.
    EXPECT_EQ(c->GetLevelLinks().size(), 63);
    // Zero lifts the interruption, and the same controller can then read the levels in full.
    Progress->InterruptAt = 0;
    EXPECT_TRUE(c->ReadLevels());
    EXPECT_EQ(c->GetLevelLinks().size(), 2);
}

TEST_F(DgnLinked, CatalogueNamingATableOutsideTheFolderGivesNoLink)
{
    const QString folder = Temp.filePath(u("vykres"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // The table "../Ulice" does exist, laid by the fixture one folder up. It is the path leading
    // out of the drawing's folder, and not a missing file, that must keep the link from being
    // made.
    WriteCatalogue(folder + u("/MSCATLOG.DBF"), {{StreetEntity, u("../Ulice")}});
    const QString path = folder + u("/vykres.dgn");
    ASSERT_TRUE(WriteFile(path, LinkedDrawing()));
    const auto c = Linked(path);
    Run(*c);
    ASSERT_EQ(c->LastResult(), lrOK);
    EXPECT_EQ(DestObjects().size(), 5);
    EXPECT_EQ(Rows(u("Cil_../Ulice"), {u("Number")}), QStringList{u("<none>")});
    EXPECT_TRUE(c->UsedLinks().isEmpty());
}

TEST_F(DgnLinked, LinkTableMadeByADamagedRunIsNotLeft)
{
    // The cut is found by building the shape again and searching for its bytes, so its vertices,
    // level, entity and record must stay equal to those in LinkedDrawing(). If they drift apart,
    // indexOf returns -1 and the drawing is cut at byte 29 instead.
    QByteArray d = LinkedDrawing();
    // Cut inside the shape, after the linked line strings and line.
    d.truncate(d.indexOf(WithLink(Vertices(6, {{X, Y}, {X + 400, Y}, {X + 400, Y + 400}, {X, Y}}, {.Level = 7}),
                                  OddEntity, 1)) +
               30);
    const auto c = Linked(Drawing(d, u("cut.dgn")));
    Run(*c);
    EXPECT_EQ(c->LastResult(), lrError);
    // The street linkages come before the cut, and no earlier run has made this table, so whatever
    // the failed run created for them must be gone again.
    EXPECT_EQ(Rows(u("Cil_ULICE"), {u("Number")}), QStringList{u("<none>")});
    EXPECT_FALSE(Exists(Tbl) && !DestObjects().isEmpty());
}

TEST_F(DgnLinked, TwoRunsOfOneControllerCountTheirOwn)
{
    const auto c = Linked(Drawing(LinkedDrawing()));
    c->SetElementKinds({4});
    Run(*c);
    EXPECT_EQ(c->CountEnt(), 2);
    EXPECT_EQ(c->UsedLinks().size(), 1);
    // The second run takes lines instead of line strings. Totals carried over from the first run
    // would give a count of 4 and add level 5 to the used levels.
    c->SetElementKinds({3});
    Run(*c);
    EXPECT_EQ(c->CountEnt(), 2);
    // The lines of levels 7 and 9, and not the line strings' level 5.
    ASSERT_EQ(c->UsedGrfLevels().size(), 2);
    EXPECT_EQ(c->UsedGrfLevels()[0].Number, 7);
    EXPECT_EQ(c->UsedGrfLevels()[1].Number, 9);
    EXPECT_EQ(Shown.filter(u("Počet")),
              (QStringList{u("I: Počet importovaných entit : 2"), u("I: Počet importovaných entit : 2")}));
}

TEST_F(DgnLinked, ObjectsOutsideTheTerritoryDropped)
{
    auto asc = std::make_shared<karbo::test::TAscDouble>();
    // The territory meets the line strings' extent only.
    asc->Working = {TMapCoordF(1000.9, 2001.9), TMapCoordF(1002, 2003), 0};
    // The map outlives this test, so its former object is kept and put back by the scope guard,
    // even when an assertion leaves the test early.
    const IAscPtr saved = Map->GetAsc();
    Map->SetAsc(asc);
    const auto restore = qScopeGuard([&] { Map->SetAsc(saved); });
    const auto c = Linked(Drawing(LinkedDrawing()));
    // Linked() turns this off, so it must be set again for the territory to be applied. The line
    // strings reach from 1000, 2000 to 1001, 2002 and overlap the area starting at 1000.9, 2001.9.
    // The line on level 7 ends at 1000.5, 2000.7, and the shape and the last line end sooner
    // still, so all three are dropped.
    c->SetMimoUzemi(true);
    c->SetImportExternalDb(false);
    Run(*c);
    EXPECT_EQ(LevelsOf(DestObjects()), (QStringList{u("2:5"), u("2:5")}));
}

TEST_F(DgnLinked, EntityTableWrittenByGdal)
{
    if (!HaveOgr2Ogr())
        GTEST_SKIP() << "ogr2ogr (gdal-bin) is not installed: skipped";
    // Both the fixture's table and its code page file must go, so that the records and the
    // encoding read below are those ogr2ogr writes.
    QFile::remove(Temp.filePath(u("Ulice.DBF")));
    QFile::remove(Temp.filePath(u("Ulice.cpg")));
    const QString csv = Temp.filePath(u("ulice.csv"));
    ASSERT_TRUE(WriteFile(csv, QStringLiteral("MSLINK,NAZEV\n1,%1\n2,%2\n").arg(Street1, Street2).toUtf8()));
    QProcess p;
    // The layer option has the table written in CP1250 although the CSV is UTF-8. Type detection
    // makes MSLINK a number; the CSV driver would otherwise pass it on as text.
    p.start(u("ogr2ogr"), {u("-f"), u("ESRI Shapefile"), u("-lco"), u("ENCODING=CP1250"), u("-oo"),
                            u("AUTODETECT_TYPE=YES"), Temp.filePath(u("ulice.dbf")), csv});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const auto c = Linked(Drawing(LinkedDrawing()));
    c->SetElementKinds({3, 4});
    Run(*c);
    ASSERT_EQ(c->LastResult(), lrOK);
    // Three rows from four imported elements, as the line on level 9 has no linkage.
    EXPECT_EQ(Rows(u("Cil_ULICE"), {u("Number"), u("NAZEV")}),
              (QStringList{u("Number=1|NAZEV=Příčná ulice"), u("Number=2|NAZEV=Příčná ulice"),
                           u("Number=1|NAZEV=Žižkova třída")}));
}

TEST_F(DgnLinked, ConfigurationKeysWithTheirDefaults)
{
    TImportDGNController c(ltGrf);
    EXPECT_TRUE(c.GetMimoUzemi());
    EXPECT_TRUE(c.GetImportExternalDb());
    EXPECT_EQ(c.GetTextEncoding(), 0);
    EXPECT_FALSE(c.GetExternalDefFile());
    EXPECT_TRUE(c.GetStandardPalette());
    EXPECT_EQ(c.GetElementKinds(), DgnImportableKinds());
    EXPECT_EQ(c.GetSelectedLevels().Count(), 63);
    auto cfg = std::make_shared<TMapCfgStorage>();
    TLevelLinks links = c.GetLevelLinks();
    // Index 2 is source level 3, which is why the stored keys below read "LevelLinks\3". The
    // target 300 shows that destination levels are not bound to the drawing's 63.
    links[2].GrfLevel = {300, u("Třistá")};
    c.SetLevelLinks(links);
    c.SetTextEncoding(4);
    c.SetStandardPalette(false);
    c.SetSelectedLevels({3, 4});
    c.SaveConfiguration(cfg, u("Forms\\TfrmImportFromDGN\\UnknownDestFileName"));
    // The controller stores its values one level below the section it is given, and loading is
    // passed the same parent section.
    const QString section = u("Forms\\TfrmImportFromDGN\\UnknownDestFileName\\Controller");
    EXPECT_EQ(cfg->ReadString(section, u("LevelLinks\\3\\Number"), QString()), u("300"));
    EXPECT_EQ(cfg->ReadString(section, u("LevelLinks\\3\\Name"), QString()), u("Třistá"));
    // The selected levels are stored as numbers that each end in a semicolon, the last one
    // included.
    EXPECT_EQ(cfg->ReadString(section, u("SelectedLevels"), QString()), u("3;4;"));
    // A fresh controller starts from the defaults, so the changed values it shows after loading
    // must have come from the storage.
    TImportDGNController d(ltGrf);
    d.LoadConfiguration(cfg, u("Forms\\TfrmImportFromDGN\\UnknownDestFileName"));
    EXPECT_EQ(d.GetLevelLinks()[2].GrfLevel.Number, 300);
    EXPECT_EQ(d.GetLevelLinks()[2].GrfLevel.Name, u("Třistá"));
    // A link that was not changed comes back with its default name.
    EXPECT_EQ(d.GetLevelLinks()[3].GrfLevel.Name, u("Vrstva4"));
    EXPECT_EQ(d.GetTextEncoding(), 4);
    EXPECT_FALSE(d.GetStandardPalette());
    EXPECT_EQ(d.GetSelectedLevels(), (TByteSet{3, 4}));
}

} // namespace dgnlinkedimporttest
