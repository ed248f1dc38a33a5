// The shapefile import into a reference file over a real store and real
// shapefiles written with shapelib: objects on the chosen level with their
// templates' display, the attribute records copied into "<file>_Dat" and
// kept aligned with their shapes, emptying the file together with its
// external table, the definitions copied or linked, the failures that end
// the import before anything is written, and the configuration.
#include "RefImportFixture.h"
#include "kernel/exchange/ShpGdal.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/exchange/ShpTypes.h"
#include "kernel/exchange/shp/DgnLinkDbFile.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfSpatialIndex.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/dbf/IdaDbfDriver.h"
#include "kernel/layers/reference/ImportShpToRefController.h"
#include "kernel/layers/reference/LayerRef.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "support/ProgressLines.h"
#include "support/StoreFile.h"

#include <QFile>
#include <QTemporaryDir>

#include <shapefil.h>

namespace importshptoreftest {

using namespace reftest;

namespace {

QString u(const char* s) { return QString::fromUtf8(s); }

// Map points near the middle of the national grid; the shapefile holds
// them as S-JTSK in metres (both negative, east-north).
TMapCoordF At(double dY, double dX) { return TMapCoordF(740000.5 + dY, 1045000.25 + dX); }

struct TShape
{
    QList<TMapCoordF> Points; // none: a null record
};

// One ".dbf" record: the length ("Délka") and a note ("Pozn") that the
// external table has no counterpart for once it is made without it.
struct TAttr
{
    // Stored with a width of 12 and two decimals, so test values keep to what survives that, such
    // as 6.25.
    double Length;
    const char* Note;
};

// Writes the source files, runs the controller and reads the result back from the store.
// Expectations therefore rest on what was really written and not on the controller's own counts
// alone.
class ImportShpToRef : public RefImportFixture
{
public:
    QString Shp(const QString& Name) const { return Dir.filePath(Name + u(".shp")); }

    // Writes the shapes in list order, so the position in the list is the shape number that the
    // ".dbf" records are matched by.
    void WriteShp(const QString& Path, int Type, const QList<TShape>& Shapes)
    {
        const SHPHandle h = SHPCreate(QFile::encodeName(Path).constData(), Type);
        ASSERT_TRUE(h);
        for (const TShape& s : Shapes) {
            SHPObject* o = nullptr;
            if (s.Points.isEmpty()) {
                // A null shape still takes up a shape number, and with it a record of the table;
                // leaving it out would shift every later pair.
                o = SHPCreateSimpleObject(SHPT_NULL, 0, nullptr, nullptr, nullptr);
            } else {
                std::vector<double> x, y;
                for (const TMapCoordF& p : s.Points) {
                    const TShpCoord c = MapToShpCoord(p, ctJTSK);
                    x.push_back(c.X);
                    y.push_back(c.Y);
                }
                int start = 0;
                // One part starting at vertex 0, whatever the type. For a point file each shape
                // must therefore hold exactly one point.
                o = SHPCreateObject(Type, -1, 1, &start, nullptr, int(x.size()), x.data(), y.data(), nullptr, nullptr);
            }
            EXPECT_GE(SHPWriteObject(h, -1, o), 0);
            SHPDestroyObject(o);
        }
        SHPClose(h);
    }
    // Writes the table beside the shapefile, one record for each entry in list order. The count is
    // not compared with the shapes, which lets a test write a table that does not fit them.
    void WriteDbf(const QString& ShpPath, const QList<TAttr>& Records)
    {
        QString path = ShpPath;
        // Cuts off ".shp", so the path has to end in an extension of three letters.
        path.chop(4);
        // Given in the "LDID/" form, the code goes into the table's header and shapelib writes no
        // ".cpg" itself; that file is added by hand below.
        const DBFHandle h = DBFCreateEx(QFile::encodeName(path + u(".dbf")).constData(), "LDID/87");
        ASSERT_TRUE(h);
        // Field names are plain bytes in a ".dbf", so the accented one is encoded first.
        // DBFAddField returns the new column's index, and the 0 and 1 checked here are the columns
        // written in the loop.
        ASSERT_EQ(DBFAddField(h, AnsiEncode(u("Délka")).constData(), FTDouble, 12, 2), 0);
        ASSERT_EQ(DBFAddField(h, "Pozn", FTString, 20, 0), 1);
        for (int i = 0; i < Records.size(); ++i) {
            // Writing to the row just past the end appends a record, so rows must be written in
            // rising order without gaps.
            ASSERT_TRUE(DBFWriteDoubleAttribute(h, i, 0, Records[i].Length));
            ASSERT_TRUE(DBFWriteStringAttribute(h, i, 1, Records[i].Note));
        }
        DBFClose(h);
        QFile cpg(path + u(".cpg"));
        ASSERT_TRUE(cpg.open(QIODevice::WriteOnly));
        cpg.write("1250");
    }
    std::shared_ptr<TImportShpToRefController> Controller(const QString& Shp, const QString& Dest = u("mapa"))
    {
        auto c = std::make_shared<TImportShpToRefController>();
        c->SetSourceFileName(Shp);
        c->SetDestTableName(Dest);
        c->SetGrfLevel({3, u("Silnice")});
        c->SetImportDb(true);
        c->SetCopyObjDef(false);
        return c;
    }
    // Finds objects by trying identifiers, not by walking the table: kinds 1 to 9, numbers 1 to
    // 50, levels 0, 3 and 4, Specif 0. Anything outside these ranges is not seen, so tests with
    // more objects read theirs by identifier. The order is by kind, then number, then level. A
    // file that cannot be opened gives an empty list too.
    QList<IGrfObjectPtr> Objects(const QString& Table = u("mapa"))
    {
        QList<IGrfObjectPtr> out;
        const IGrfFilePtr file = OpenFile(Table);
        if (!file)
            return out;
        for (uint8_t kind = 1; kind <= 9; ++kind)
            for (int n = 1; n <= 50; ++n)
                for (uint16_t level : {0, 3, 4})
                    if (const IGrfObjectPtr o = file->ObjectReadGrf(TGrfIdt::Make(kind, level, 0, n)))
                        out << o;
        file->Close();
        return out;
    }
    // "Kind.Level.Specif.Number Delka Pozn" of every record of the external table.
    QStringList DatRecords(const QString& Table = u("mapa_Dat"))
    {
        QStringList out;
        TIdaError error;
        const IDgnLinkDbFilePtr file = TDgnLinkDbFile::Open(u("Local"), Db, Table, {}, false, error);
        if (!file)
            return {u("<none> ") + IdaErrorToStr(error)};
        const IidaDataSourcePtr ds = file->GetDataSource();
        TidaRecordBuffer rec(ds);
        // Records come in the data source's own order, which the expectations rely on.
        for (bool on = ds->First(); on; on = ds->Next()) {
            ds->RecordRead(rec.Data(), true);
            QString line = QStringLiteral("%1.%2.%3.%4")
                               .arg(ds->GetValue(rec.Data(), u("Kind")).toInt())
                               .arg(ds->GetValue(rec.Data(), u("Level")).toInt())
                               .arg(ds->GetValue(rec.Data(), u("Specif")).toInt())
                               .arg(ds->GetValue(rec.Data(), u("Number")).toInt());
            line += u(" ") + QString::number(ds->GetValue(rec.Data(), u("Delka")).toDouble());
            if (ds->FieldIndex(u("Pozn")) >= 0)
                line += u(" ") + ds->GetValue(rec.Data(), u("Pozn")).toString().trimmed();
            out << line;
        }
        file->Close();
        return out;
    }

};

TEST_F(ImportShpToRef, EveryWrittenObjectCarriesItsOwnRecordThoughNullAndBadShapesCameBetween)
{
    const QString shp = Shp(u("osy"));
    // Four shapes: a good line, a null shape, a line whose two vertices are the same point, and
    // another good line. Only the first and the fourth can become objects.
    WriteShp(shp, SHPT_ARC,
             {{{At(0, 0), At(10, 0)}}, {}, {{At(3, 3), At(3, 3)}}, {{At(0, 5), At(9, 9)}}});
    WriteDbf(shp, {{1.5, "prvni"}, {2.5, "nula"}, {3.5, "spatna"}, {4.5, "ctvrta"}});
    auto c = Controller(shp);
    const auto lineTemplate = std::dynamic_pointer_cast<TObjLine>(c->GetGrfAttrObjects(1));
    ASSERT_TRUE(lineTemplate);
    // Changed on the template before the run; the written lines must show this colour.
    lineTemplate->SetLineColor(TPaletteColor(5));
    c->Import();
    ASSERT_EQ(c->LastResult(), lrOK) << (Lines->Lines + ShownTexts()).join(u("\n")).toStdString();
    EXPECT_EQ(c->DestCount(), 2);
    // Only the line without length is reported. The null shape is passed over without a message.
    // Shapes are numbered from 1 in the text, so the third one is named as 3.
    EXPECT_EQ(Lines->Lines.filter(u("Nekorektní entita!")).size(), 1) << Lines->Lines.join(u("\n")).toStdString();
    EXPECT_TRUE(Lines->Lines.filter(u("Nekorektní entita!")).value(0).contains(u("<I>3</I>")));
    // Object numbers run on without gaps while the records keep to the shapes: the fourth shape
    // becomes object 2 and must carry 4.5 "ctvrta", not the second record's 2.5 "nula".
    EXPECT_EQ(DatRecords(), (QStringList{u("2.3.0.1 1.5 prvni"), u("2.3.0.2 4.5 ctvrta")}));
    const QList<IGrfObjectPtr> objects = Objects();
    ASSERT_EQ(objects.size(), 2);
    for (const IGrfObjectPtr& o : objects) {
        EXPECT_EQ(o->GetLevel(), 3);
        const auto line = std::dynamic_pointer_cast<TObjLine>(o);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->GetLineColor(), TPaletteColor(5));
        EXPECT_EQ(o->GetSpecif(), 0);
        // User and time come from the fixture's session, so they can be compared exactly.
        EXPECT_EQ(o->GetCreationUser(), Admin->User);
        EXPECT_EQ(o->GetUpdateUser(), Admin->User);
        EXPECT_EQ(o->GetCreationTime(), RefAsc->Time);
        ASSERT_EQ(o->GetTableExtDbCount(), 1);
        EXPECT_EQ(o->GetTableExtDbLink(0), u("mapa_Dat"));
    }
}

TEST_F(ImportShpToRef, MoreObjectsThanOneBatchEachKeepTheirRecordAndAllStandInTheSpatialIndex)
{
    // More than a batch of objects written together, and a second run into
    // the same file: every object linked to its own record, every row of
    // the file in the spatial index.
    const int count = int(TImportShpToRefController::PendingObjects) + 234;
    const QString shp = Shp(u("body"));
    QList<TShape> shapes;
    QList<TAttr> attrs;
    for (int i = 0; i < count; ++i) {
        // Lays the points in rows of 97 so that no two coincide; index 1000, for example, lies at
        // 30, 10.
        shapes.append({{At(i % 97, i / 97)}});
        attrs.append({double(i), "b"});
    }
    WriteShp(shp, SHPT_POINT, shapes);
    WriteDbf(shp, attrs);
    // Each run has its own controller but the same destination, and nothing is emptied, so the
    // second run continues the numbers from count + 1 to 2 * count.
    for (int run = 1; run <= 2; ++run) {
        auto c = Controller(shp);
        c->Import();
        ASSERT_EQ(c->LastResult(), lrOK) << ShownTexts().join(u("\n")).toStdString();
        EXPECT_EQ(c->DestCount(), count);
    }
    const QStringList records = DatRecords();
    ASSERT_EQ(records.size(), 2 * count);
    // The first run's records take the indexes 0 to count - 1, so index count + 1000 is the second
    // run's shape 1000. Its number is one higher than its index, as numbers start at 1.
    EXPECT_EQ(records.value(count + 1000), u("1.3.0.%1 1000 b").arg(count + 1001));
    const IGrfFilePtr file = OpenFile(u("mapa"));
    ASSERT_TRUE(file);
    // The first object, the last one of the first run, one inside the second run and the very
    // last, so both runs and their ends are covered.
    for (const int n : {1, count, count + 1001, 2 * count}) {
        const IGrfObjectPtr o = file->ObjectReadGrf(TGrfIdt::Make(1, 3, 0, n));
        ASSERT_TRUE(o) << n;
        ASSERT_EQ(o->GetTableExtDbCount(), 1) << n;
        EXPECT_EQ(o->GetTableExtDbLink(0), u("mapa_Dat"));
    }
    const auto table = std::dynamic_pointer_cast<IidaTable>(file->GetDataSource());
    ASSERT_TRUE(table);
    TidaSpatialIndexRows rows;
    ASSERT_TRUE(GrfRectIndexRows(*table, rows));
    // The index is compared with all rows of the file. These may include rows that are not
    // imported objects, such as the level table, hence "at least" in the next check.
    EXPECT_EQ(int(rows.size()), table->GetRecordCount());
    EXPECT_GE(int(rows.size()), 2 * count);
    file->Close();
}

// A file that the import fills (anew, or holding fewer rows than it brings)
// has its rows' indexes made at the end: afterwards the file holds the same
// indexes as a graphic file made empty, over every row.
TEST_F(ImportShpToRef, AFileFilledByTheImportKeepsTheIndexesOfAGraphicFile)
{
    // Lists a table's indexes without the index and table names, so that two files can be
    // compared. The text is cut after " ON " and the quoted table name: for "mapa" that skips 4
    // and 6 characters and leaves "index" or "unique" followed by the columns. Indexes that SQLite
    // makes by itself have no SQL text and are left out.
    const auto indexes = [&](const QString& Table) {
        return karbo::test::StoreFileRows(GrfFixture::Dir.path(),
                                          u("SELECT iif(sql LIKE 'CREATE UNIQUE%', 'unique', 'index') || "
                                            "substr(sql, instr(sql, ' ON ') + 4 + length('\"%1\"')) FROM sqlite_master "
                                            "WHERE type = 'index' AND tbl_name = '%1' AND sql IS NOT NULL ORDER BY 1")
                                              .arg(Table));
    };
    // A name not used before gives an empty graphic file here, whose indexes are the pattern for
    // the imported one.
    const IGrfFilePtr empty = OpenFile(u("cisty"));
    ASSERT_TRUE(empty);
    const QStringList made = indexes(u("cisty"));
    // Guards the comparison below, which two empty lists would also pass.
    ASSERT_GE(made.size(), 2) << made.join(u("; ")).toStdString();
    int total = 0;
    // The first round fills a new file with 300 points. The second adds 1500 to those 300, so the
    // file ends with 1800.
    for (const int count : {300, 1500}) {
        // (the second run into a file of fewer rows than it brings)
        const QString shp = Shp(u("body%1").arg(count));
        QList<TShape> shapes;
        QList<TAttr> attrs;
        for (int i = 0; i < count; ++i) {
            shapes.append({{At(i % 53, i / 53)}});
            attrs.append({double(i), "c"});
        }
        WriteShp(shp, SHPT_POINT, shapes);
        WriteDbf(shp, attrs);
        auto c = Controller(shp);
        c->Import();
        ASSERT_EQ(c->LastResult(), lrOK) << ShownTexts().join(u("\n")).toStdString();
        ASSERT_EQ(c->DestCount(), count);
        total += count;
        EXPECT_EQ(indexes(u("mapa")), made) << count;
        // Every index holds every row, as SQLite's own check finds.
        EXPECT_EQ(karbo::test::StoreFileRows(GrfFixture::Dir.path(), u("PRAGMA integrity_check")), QStringList{u("ok")});
        // Counts just the imported points, as the file's table also holds rows of other kinds.
        EXPECT_EQ(karbo::test::StoreFileRows(GrfFixture::Dir.path(),
                                             u("SELECT count(*) FROM \"mapa\" WHERE Kind = 1 AND Level = 3")),
                  QStringList{QString::number(total)});
    }
}

// The objects and their records are written with the stamping of the two
// tables' change times held, each stamped once at the end: both are newer
// after the run, the external table (stamped last) the latest written, and
// the store's triggers are what they were, so that later writes stamp them.
TEST_F(ImportShpToRef, TheFileAndItsExternalTableAreStampedOnceAndKeepTheirStamping)
{
    const QString store = GrfFixture::Dir.path();
    // Reads a table's change stamp. No row gives 0, which is why the first value is checked to be
    // above 0 before it is compared.
    const auto stamp = [&](const QString& Table) {
        return karbo::test::StoreFileRows(store, u("SELECT c.changed FROM \"nx$changes\" c JOIN \"nx$tables\" t ON "
                                                   "t.id = c.table_id WHERE t.name = '%1'")
                                                     .arg(Table))
            .value(0)
            .toLongLong();
    };
    // Takes the triggers' SQL as well as their names, so a trigger put back with another body
    // would be noticed.
    const auto triggers = [&] {
        return karbo::test::StoreFileRows(store, u("SELECT name || ' ' || sql FROM sqlite_master WHERE type = 'trigger' "
                                                   "AND name LIKE 'nx$c%' ORDER BY name"));
    };
    const QString shp = Shp(u("body"));
    WriteShp(shp, SHPT_POINT, {{{At(0, 0)}}, {{At(1, 1)}}});
    WriteDbf(shp, {{1, "a"}, {2, "b"}});
    auto first = Controller(shp);
    // The first run makes both tables and their triggers; the second one, into tables that already
    // exist, is the run being measured.
    first->Import();
    ASSERT_EQ(first->LastResult(), lrOK) << ShownTexts().join(u("\n")).toStdString();
    const QStringList before = triggers();
    // Shows that the external table has triggers at all, otherwise the equality after the second
    // run would say nothing about it.
    ASSERT_FALSE(before.filter(u("mapa_Dat")).isEmpty()) << before.join(u("\n")).toStdString();
    const qint64 objects = stamp(u("mapa")), records = stamp(u("mapa_Dat"));
    ASSERT_GT(objects, 0);
    auto second = Controller(shp);
    second->Import();
    ASSERT_EQ(second->LastResult(), lrOK) << ShownTexts().join(u("\n")).toStdString();
    EXPECT_EQ(triggers(), before);
    EXPECT_GT(stamp(u("mapa")), objects);
    // Newer than its own stamp of the first run and also newer than the graphic file's new stamp,
    // which fixes the order in which the two are stamped.
    EXPECT_GT(stamp(u("mapa_Dat")), std::max(records, stamp(u("mapa"))));
    const QString datId =
        karbo::test::StoreFileRows(store, u("SELECT id FROM \"nx$tables\" WHERE name = 'mapa_Dat'")).value(0);
    // The row with table_id 0 belongs to no single table; its owner is expected to be the table
    // stamped last.
    EXPECT_EQ(karbo::test::StoreFileRows(store, u("SELECT owner FROM \"nx$changes\" WHERE table_id = 0")),
              QStringList{datId});
}

TEST_F(ImportShpToRef, AFileOfOnlyBadShapesIsNoSuccessAndIsNotAttached)
{
    const QString shp = Shp(u("spatne"));
    // A line without length and a null shape. Only the first counts as an incorrect entity, so the
    // text expected below says 1 and names number 1.
    WriteShp(shp, SHPT_ARC, {{{At(3, 3), At(3, 3)}}, {}});
    WriteDbf(shp, {{1, "spatna"}, {2, "nula"}});
    auto c = Controller(shp);
    c->Import();
    EXPECT_EQ(c->DestCount(), 0);
    EXPECT_NE(c->LastResult(), lrOK);
    const QString texts = ShownTexts().join(u("\n"));
    EXPECT_FALSE(texts.contains(u("úspěšně"))) << texts.toStdString();
    EXPECT_TRUE(texts.contains(u("Import neproběhl: do referenčního souboru nebyl zapsán žádný objekt"))) << texts.toStdString();
    // The record that could not be converted is counted and named.
    EXPECT_TRUE(texts.contains(u("Nekorektních entit, které nebyly importovány: 1 (čísla 1)"))) << texts.toStdString();
    EXPECT_TRUE(Objects().isEmpty());
}

// Runs the import once for each coordinate system case of the shared list.
class ImportShpToRefPrj : public ImportShpToRef, public testing::WithParamInterface<karbo::test::TPrjCase>
{};

// As in the active file's import: S-JTSK of either form and geographic
// WGS84 go in, any other system is refused by name before the reference
// file is touched.
TEST_P(ImportShpToRefPrj, DecidesHowTheFileIsReadOrRefusesItByName)
{
    const karbo::test::TPrjCase& c = GetParam();
    // The destination exists before the run, so a refusal can be seen to leave it without objects.
    MakeFile(u("mapa"), {{3, u("Silnice")}});
    const QString shp = Shp(u("prj"));
    ASSERT_TRUE(karbo::test::WritePrjShp(c, shp, Dir.filePath(u("prj.csv"))));
    auto controller = Controller(shp);
    controller->SetImportDb(false);
    // S-JTSK is chosen in every case, also for files in degrees. That those still land in the
    // right place shows that the file's own system decides over the setting.
    controller->SetCoordType(ctJTSK);
    controller->Import();
    const QString texts = ShownTexts().join(u("\n"));
    // RefusedName is null for the systems that are accepted; otherwise it is the name the message
    // has to contain.
    if (c.RefusedName) {
        EXPECT_EQ(controller->LastResult(), lrError);
        ASSERT_FALSE(Shown.isEmpty());
        EXPECT_TRUE(Shown[0].Msg.startsWith(u("<B>Soubor nelze importovat!</B>"))) << Shown[0].Msg.toStdString();
        EXPECT_TRUE(Shown[0].Msg.contains(u(c.RefusedName))) << Shown[0].Msg.toStdString();
        EXPECT_TRUE(Objects().isEmpty());
        return;
    }
    EXPECT_EQ(controller->LastResult(), lrOK) << texts.toStdString();
    const QList<IGrfObjectPtr> objects = Objects();
    ASSERT_EQ(objects.size(), 1) << texts.toStdString();
    const auto point = std::dynamic_pointer_cast<TObjPoint>(objects[0]);
    ASSERT_TRUE(point);
    // The case's own coordinate tells what to expect: values up to 180 are degrees and need a
    // conversion, so the point is checked within 2 km. Larger ones are already metres of S-JTSK
    // and must agree within a millimetre.
    if (std::abs(c.X) <= 180) {
        EXPECT_NEAR(point->GetOrigin().Y, 598000, 2000);
        EXPECT_NEAR(point->GetOrigin().X, 1160000, 2000);
    } else {
        EXPECT_NEAR(point->GetOrigin().Y, 740000.5, 1e-3);
        EXPECT_NEAR(point->GetOrigin().X, 1045000.25, 1e-3);
    }
}

// The case name becomes part of the test name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Systems, ImportShpToRefPrj, testing::ValuesIn(karbo::test::PrjCases()),
                         [](const testing::TestParamInfo<karbo::test::TPrjCase>& i) { return std::string(i.param.Name); });

TEST_F(ImportShpToRef, TheLevelIsAddedOrRenamedAndTheExternalTableIsLinked)
{
    // Level 3 exists under another name and is to be renamed by the import, while level 1 is not
    // part of it and must keep its name.
    MakeFile(u("mapa"), {{3, u("Staré jméno")}, {1, u("Jiná")}});
    const QString shp = Shp(u("body"));
    WriteShp(shp, SHPT_POINT, {{{At(0, 0)}}});
    WriteDbf(shp, {{7, "a"}});
    Controller(shp)->Import();
    const IGrfFilePtr file = OpenFile(u("mapa"));
    ASSERT_TRUE(file);
    auto levels = NewMapObject<TObjLevels>();
    // The file's tables of levels, links and palette are objects too, each found by its kind with
    // level, Specif and number 0.
    ASSERT_TRUE(file->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), levels));
    EXPECT_EQ(levels->GetLevelName(3), u("Silnice"));
    EXPECT_EQ(levels->GetLevelName(1), u("Jiná"));
    auto links = NewMapObject<TObjLinkDbTable>();
    ASSERT_TRUE(file->ObjectRead(TGrfIdt::Make(TObjLinkDbTable::Kind, 0, 0, 0), links));
    // One link, whose name and table are the same. The imported objects refer to the external
    // table by this name.
    ASSERT_EQ(links->GetLinkCount(), 1);
    EXPECT_EQ(links->GetLinkName(0), u("mapa_Dat"));
    EXPECT_EQ(links->GetLinkTableName(0), u("mapa_Dat"));
    EXPECT_TRUE(file->ObjectExists(TGrfIdt::Make(TObjPalette::Kind, 0, 0, 0)));
    file->Close();
}

TEST_F(ImportShpToRef, EmptyingTheFileEmptiesItsExternalTableSoTheSecondRunKeepsOnlyItsOwnRecords)
{
    const QString shp = Shp(u("body"));
    WriteShp(shp, SHPT_POINT, {{{At(0, 0)}}, {{At(5, 5)}}});
    WriteDbf(shp, {{1, "a"}, {2, "b"}});
    auto first = Controller(shp);
    // Emptying is asked for even in the first run, where the file does not exist yet; that must
    // not stop the import.
    first->SetClearDestFile(true);
    first->Import();
    const QString second = Shp(u("dalsi"));
    WriteShp(second, SHPT_POINT, {{{At(1, 1)}}});
    WriteDbf(second, {{9, "z"}});
    auto c = Controller(second);
    c->SetClearDestFile(true);
    c->Import();
    EXPECT_EQ(c->DestCount(), 1);
    EXPECT_EQ(Objects().size(), 1);
    EXPECT_EQ(DatRecords(), QStringList{u("1.3.0.1 9 z")});
}

TEST_F(ImportShpToRef, WithoutEmptyingTwoRunsNumberAnewAndKeepTheOldRecords)
{
    const QString shp = Shp(u("body"));
    WriteShp(shp, SHPT_POINT, {{{At(0, 0)}}});
    WriteDbf(shp, {{1, "a"}});
    // Both runs read the same source, so the records differ only by the object number: the second
    // run takes the next free number, 2, and leaves record 1 as it was.
    Controller(shp)->Import();
    Controller(shp)->Import();
    QStringList numbers;
    for (const IGrfObjectPtr& o : Objects())
        numbers << QString::number(o->GetNumber());
    EXPECT_EQ(numbers, (QStringList{u("1"), u("2")}));
    EXPECT_EQ(DatRecords(), (QStringList{u("1.3.0.1 1 a"), u("1.3.0.2 1 a")}));
}

TEST_F(ImportShpToRef, AFieldWithoutCounterpartInTheExternalTableIsNotCopied)
{
    // The external table exists already without "Pozn".
    TIdaError error;
    // Passing true with a field list makes the table. It has "Delka", which the source can fill,
    // and "Gid", which the source has no column for.
    const IDgnLinkDbFilePtr made = TDgnLinkDbFile::Open(
        u("Local"), Db, u("mapa_Dat"),
        MakeIdaFields({TidaField::Make("Delka", "", idaDouble, 0, fmData, ""),
                       TidaField::Make("Gid", "", idaDouble, 14, fmData, "")}),
        true, error);
    ASSERT_TRUE(made) << IdaErrorToStr(error).toStdString();
    made->Close();
    const QString shp = Shp(u("body"));
    WriteShp(shp, SHPT_POINT, {{{At(0, 0)}}});
    WriteDbf(shp, {{6.25, "navic"}});
    Controller(shp)->Import();
    // The record is still written and linked to its object; just the note is left out.
    EXPECT_EQ(DatRecords(), QStringList{u("1.3.0.1 6.25")});
}

TEST_F(ImportShpToRef, AnUnreadableShapefileEndsBeforeAnythingIsWritten)
{
    MakeFile(u("mapa"), {{3, u("Silnice")}});
    // No file is written under this name, so opening it must fail.
    auto c = Controller(Dir.filePath(u("chybi.shp")));
    c->Import();
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_TRUE(Shown[0].Msg.startsWith(u("<B>Nepodařilo se otevřít soubor formátu shapefile ...</B>")))
        << Shown[0].Msg.toStdString();
    EXPECT_TRUE(Objects().isEmpty());
    QStringList tables;
    // The table list is compared without regard to case, so the external table cannot hide behind
    // another spelling.
    Store->Ida->TableList(u("Local"), Db, tables);
    EXPECT_FALSE(tables.contains(u("mapa_Dat"), Qt::CaseInsensitive));
}

// A file of the positive form of S-JTSK lands on the map point of its
// east-north (EPSG:5514) twin, as in the active file's import; a file whose
// extent has one coordinate of each sign is in neither form and is refused
// whole with its extent before the reference file is touched.
TEST_F(ImportShpToRef, APositiveSJtskFileLandsWhereItsEastNorthTwinDoes)
{
    // Writes the raw coordinates with the signs given. WriteShp cannot be used for this, as it
    // converts map points to the east-north form, where both are negative.
    const auto pointFile = [&](const QString& Name, double X, double Y) {
        const QString shp = Shp(Name);
        const SHPHandle h = SHPCreate(QFile::encodeName(shp).constData(), SHPT_POINT);
        EXPECT_TRUE(h);
        SHPObject* o = SHPCreateSimpleObject(SHPT_POINT, 1, &X, &Y, nullptr);
        EXPECT_GE(SHPWriteObject(h, -1, o), 0);
        SHPDestroyObject(o);
        SHPClose(h);
        WriteDbf(shp, {{1, "a"}});
        return shp;
    };
    MakeFile(u("mapa"), {{3, u("Silnice")}});
    auto c = Controller(pointFile(u("kladne"), 740000.5, 1045000.25));
    c->Import();
    for (const auto& m : Shown)
        EXPECT_FALSE(m.Msg.startsWith(u("<B>Soubor nelze importovat!</B>"))) << m.Msg.toStdString();
    const QList<IGrfObjectPtr> objects = Objects();
    ASSERT_EQ(objects.size(), 1) << ShownTexts().join(u("\n")).toStdString();
    const auto point = std::dynamic_pointer_cast<TObjPoint>(objects[0]);
    ASSERT_TRUE(point);
    // The expected point comes from the converter itself, fed with the same numbers negated:
    // 740000.5 becomes -740000.5. The test thus compares the two forms and not a result worked out
    // by hand.
    TMapCoordF twin;
    ASSERT_TRUE(ShpToMapCoord(TShpCoord{-740000.5, -1045000.25}, ctJTSK, uomtMetre, twin));
    EXPECT_NEAR(point->GetOrigin().Y, twin.Y, 1e-6);
    EXPECT_NEAR(point->GetOrigin().X, twin.X, 1e-6);

    // Cleared so that Shown[0] is the first message of the second run. That run has its own file,
    // because "mapa" already holds a point.
    Shown.clear();
    MakeFile(u("smisene"), {{3, u("Silnice")}});
    auto mixed = Controller(pointFile(u("smisene"), -740000.5, 1045000.25), u("smisene"));
    mixed->Import();
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(Shown[0].Msg.startsWith(u("<B>Soubor nelze importovat!</B>"))) << Shown[0].Msg.toStdString();
    // The extent is written with three decimals, so -740000.5 appears as -740000.500.
    EXPECT_TRUE(Shown[0].Msg.contains(u("-740000.500"))) << "the extent is named";
    EXPECT_TRUE(Objects(u("smisene")).isEmpty());
}

TEST_F(ImportShpToRef, AMissingDbfEndsBeforeAnythingIsWritten)
{
    const QString shp = Shp(u("body"));
    WriteShp(shp, SHPT_POINT, {{{At(0, 0)}}});
    // The controller is set to import the attributes, so the table is required; with that switched
    // off the same shapefile is imported without one.
    auto c = Controller(shp);
    c->Import();
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(Shown[0].Msg.startsWith(u("<B>Nepodařilo se otevřít databázový soubor ...</B>")))
        << Shown[0].Msg.toStdString();
    EXPECT_TRUE(Objects().isEmpty());
    // Nothing is made beside the user's shapefile.
    EXPECT_FALSE(QFile::exists(Dir.filePath(u("body.dbf"))));
}

TEST_F(ImportShpToRef, WithoutDatabaseTheDefinitionLinksAreListedAndTheFileAttachedOnYes)
{
    const QString shp = Shp(u("body"));
    WriteShp(shp, SHPT_POINT, {{{At(0, 0)}}});
    auto c = Controller(shp);
    c->SetImportDb(false);
    // With definitions linked and not copied, this entry should reach the file's own link table
    // under the same name.
    c->GetObjLinkTable()->LinkAdd(u("znacky"), QString(), u("symboly"), QString());
    c->Import();
    EXPECT_EQ(c->DestCount(), 1);
    const IGrfFilePtr file = OpenFile(u("mapa"));
    ASSERT_TRUE(file);
    auto links = NewMapObject<tObjLinkTable>();
    ASSERT_TRUE(file->ObjectRead(TGrfIdt::Make(tObjLinkTable::Kind, 0, 0, 0), links));
    // Looked up by the link's name and not by position, so other links in the table would not
    // disturb the check.
    EXPECT_EQ(links->GetLinkTableName(links->LinkIndex(u("znacky"))), u("symboly"));
    EXPECT_FALSE(file->ObjectExists(TGrfIdt::Make(TObjLinkDbTable::Kind, 0, 0, 0)));
    file->Close();
    EXPECT_TRUE(ShownTexts().contains(u("Chcete importovaný soubor připojit do tabulky referenčních souborů?")))
        << ShownTexts().join(u("\n")).toStdString();
    // Index 0 means that the file is the first one in the configuration's list, so the question
    // was answered with yes.
    EXPECT_EQ(Cfg->GetFileIndex(u("mapa")), 0);
    EXPECT_TRUE(ShownTexts().contains(u("Import úspěšně dokončen.<br>Naimportováno 1 objektů")));
}

TEST_F(ImportShpToRef, AnInterruptedRunKeepsWhatWasWrittenWithItsRecordsAndSaysSo)
{
    const QString shp = Shp(u("body"));
    WriteShp(shp, SHPT_POINT, {{{At(0, 0)}}, {{At(1, 1)}}, {{At(2, 2)}}, {{At(3, 3)}}});
    WriteDbf(shp, {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}});
    auto interrupting = std::make_shared<karbo::test::TInterruptingLines>(2);
    // The presenter is replaced for as long as scope lives, here to the end of the test.
    const TProgressPresenterScope scope(interrupting);
    auto c = Controller(shp);
    c->Import();
    EXPECT_EQ(c->LastResult(), lrAbort);
    // How many objects get in before the stop is left open: one to three of the four. What has to
    // hold is that objects, records and the reported count agree.
    const int kept = int(Objects().size());
    EXPECT_GT(kept, 0);
    EXPECT_LT(kept, 4);
    EXPECT_EQ(c->DestCount(), kept);
    EXPECT_EQ(DatRecords().size(), kept);
    EXPECT_TRUE(ShownTexts().contains(u("Import přerušen uživatelem..<br>Naimportováno ") + QString::number(kept) +
                                      u(" objektů")))
        << ShownTexts().join(u("\n")).toStdString();
}

// The file and its external table are made inside the run: a run that
// breaks half way (or is killed) leaves neither behind.
TEST_F(ImportShpToRef, ARunThatBreaksHalfWayLeavesNoNewFileAndTheNextRunMakesIt)
{
    const QString shp = Shp(u("body"));
    WriteShp(shp, SHPT_POINT, {{{At(0, 0)}}, {{At(1, 1)}}, {{At(2, 2)}}, {{At(3, 3)}}});
    WriteDbf(shp, {{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}});
    {
        // The failing presenter is put away at the end of this block, so the second run below
        // works with the usual one.
        const TProgressPresenterScope scope(std::make_shared<karbo::test::TFailingLines>(3));
        auto c = Controller(shp, u("nova"));
        c->Import();
        EXPECT_EQ(c->LastResult(), lrError);
        // Nothing counts as imported after a failure, even if objects had been written by then,
        // since the whole run is taken back.
        EXPECT_EQ(c->DestCount(), 0);
    }
    EXPECT_FALSE(Store->Ida->TableExists(u("Local"), Db, u("nova")));
    EXPECT_FALSE(Store->Ida->TableExists(u("Local"), Db, u("nova_Dat")));
    EXPECT_TRUE(ShownTexts().contains(u("Chyba při čtení zdrojového souboru!"))) << ShownTexts().join(u("\n")).toStdString();
    // The same source and name again: leftovers of the broken run would show as a failure or as
    // more than four objects or records.
    auto c = Controller(shp, u("nova"));
    c->Import();
    EXPECT_EQ(c->LastResult(), lrOK);
    EXPECT_EQ(Objects(u("nova")).size(), 4);
    EXPECT_EQ(DatRecords(u("nova_Dat")).size(), 4);
}

TEST_F(ImportShpToRef, ADestinationThatIsNoGraphicFileEndsBeforeAnythingIsWritten)
{
    // A table of the destination's name exists but is not a graphic file, so the import may
    // neither write into it nor make the external table beside it.
    MakeTableOfNoGraphicFile(u("mapa"));
    const QString shp = Shp(u("body"));
    WriteShp(shp, SHPT_POINT, {{{At(0, 0)}}});
    WriteDbf(shp, {{1, "a"}});
    auto c = Controller(shp);
    c->Import();
    ASSERT_FALSE(Shown.isEmpty());
    EXPECT_TRUE(Shown[0].Msg.startsWith(u("<B>Nepodařilo se otevřít grafický soubor ...</B>")))
        << Shown[0].Msg.toStdString();
    EXPECT_EQ(c->DestCount(), 0);
    QStringList tables;
    Store->Ida->TableList(u("Local"), Db, tables);
    EXPECT_FALSE(tables.contains(u("mapa_Dat"), Qt::CaseInsensitive));
}

TEST_F(ImportShpToRef, TheConfigurationComesBackWithoutThePassword)
{
    // Values are set away from the defaults checked at the end, so a field that is not stored
    // would come back different. The path is only stored, never opened.
    auto c = Controller(u("/data/osy.shp"));
    c->SetGrfLevel({12, u("Osy")});
    c->SetCoordType(ctWGS);
    c->SetUoM(uomtCentimetre);
    c->SetClearDestFile(true);
    c->SetDestPassword(u("tajne"));
    c->GetObjLinkTable()->LinkAdd(u("znacky"), QString(), u("symboly"), QString());
    const auto store = TMapCfgStorage::Create();
    c->SaveConfiguration(store, u("Import"));
    // The controller's keys lie one level below the section given to SaveConfiguration. The source
    // name proves that this is the right place to look before the password's absence is checked
    // there.
    EXPECT_TRUE(store->KeyExists(u("Import\\Controller"), u("SourceFileName")));
    EXPECT_FALSE(store->KeyExists(u("Import\\Controller"), u("DestPassword")));
    auto d = std::make_shared<TImportShpToRefController>();
    d->LoadConfiguration(store, u("Import"));
    EXPECT_EQ(d->GetSourceFileName(), u("/data/osy.shp"));
    EXPECT_EQ(d->GetGrfLevel().Number, 12);
    EXPECT_EQ(d->GetGrfLevel().Name, u("Osy"));
    EXPECT_EQ(d->GetCoordType(), ctWGS);
    EXPECT_EQ(d->GetUoM(), uomtCentimetre);
    EXPECT_TRUE(d->GetClearDestFile());
    EXPECT_FALSE(d->GetCopyObjDef());
    EXPECT_EQ(d->GetDestTableName(), u("mapa"));
    EXPECT_TRUE(d->GetDestPassword().isEmpty());
    EXPECT_EQ(d->GetObjLinkTable()->GetLinkCount(), 1);
    // Loading from an empty storage must succeed and give the defaults: level 1 "Shp1", with
    // attributes imported and definitions copied.
    auto e = std::make_shared<TImportShpToRefController>();
    e->LoadConfiguration(TMapCfgStorage::Create(), u("Import"));
    EXPECT_EQ(e->GetGrfLevel().Number, 1);
    EXPECT_EQ(e->GetGrfLevel().Name, u("Shp1"));
    EXPECT_TRUE(e->GetImportDb());
    EXPECT_TRUE(e->GetCopyObjDef());
}


// One size of the attribute table, to be set against the three shapes that the test writes.
struct TDbfCountCase
{
    const char* Name;
    int Records;
};

// GoogleTest finds this by the argument's type and prints the case by name instead of by its
// bytes.
void PrintTo(const TDbfCountCase& c, std::ostream* os) { *os << c.Name; }

class ImportShpToRefDbfCount : public ImportShpToRef, public testing::WithParamInterface<TDbfCountCase>
{
};

// The records go with the shapes by their order: a table of another count
// (a copy stopped halfway, another shapefile's table) is refused before
// anything is written, naming both counts, instead of giving the later
// objects no record or another object's.
TEST_P(ImportShpToRefDbfCount, IsRefusedBeforeAnythingIsWritten)
{
    const QString shp = Shp(u("osy"));
    WriteShp(shp, SHPT_ARC, {{{At(0, 0), At(10, 0)}}, {{At(0, 5), At(9, 9)}}, {{At(1, 5), At(8, 9)}}});
    const QList<TAttr> all{{1.5, "prvni"}, {2.5, "druha"}, {3.5, "treti"}, {4.5, "ctvrta"}};
    // Takes the first Records entries: 2 leaves the third shape without a record, 4 gives one too
    // many, and 0 makes a table that has its columns but no rows.
    WriteDbf(shp, all.mid(0, GetParam().Records));
    auto c = Controller(shp);
    c->Import();
    EXPECT_EQ(c->LastResult(), lrError);
    EXPECT_EQ(c->DestCount(), 0);
    const QString shown = ShownTexts().join(u("|"));
    EXPECT_TRUE(shown.contains(u("Záznamy databázového souboru nelze přiřadit tvarům"))) << shown.toStdString();
    // Both counts must be in the message, for the shorter table 2 records against 3 shapes.
    EXPECT_TRUE(shown.contains(u("soubor má %1 záznamů, shapefile 3 tvarů").arg(GetParam().Records)))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(u("osy.dbf"))) << shown.toStdString();
    EXPECT_TRUE(Objects().isEmpty());
}

// Each count differs from the 3 shapes, one below, one above and one at zero, so an empty table is
// refused too and not taken for an import without attributes.
INSTANTIATE_TEST_SUITE_P(Tables, ImportShpToRefDbfCount,
                         testing::Values(TDbfCountCase{"Shorter", 2}, TDbfCountCase{"Longer", 4},
                                         TDbfCountCase{"Empty", 0}),
                         [](const testing::TestParamInfo<TDbfCountCase>& i) { return std::string(i.param.Name); });

} // namespace

} // namespace importshptoreftest
