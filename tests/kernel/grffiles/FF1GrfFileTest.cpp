// The tables of older graphic files on a real store: opening and its
// refusals, entities written and read back in every point form, the rows
// they take, the raster point kept in its index row alone, numbering,
// deletions, the system entities, reads of all entities and of ranges, and
// writes that fail without leaving anything behind.
#include "FF1Fixture.h"

#include "kernel/definitions/ObjLevels.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/definitions/ObjPalette.h"

#include <ostream>

using namespace ff1test;

namespace {

// Adds nothing to the fixture but gives these tests a suite name of their own.
class FF1File : public FF1Fixture
{
};

} // namespace

// ---- opening -----------------------------------------------------------------------------

TEST_F(FF1File, ANewFileHasBothTablesAndNoEntities)
{
    const auto file = OpenFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->GetTableName(), Tbl);
    EXPECT_EQ(file->GetDatabaseName(), Db);
    EXPECT_EQ(file->IdxCount(), 0);
    // The index table takes the data table's name with an underscore added.
    EXPECT_TRUE(Ida->TableExists(Session, Db, QStringLiteral("Mapa_")));
    // With no entity of that kind, level and specif, numbering starts at 1; the number in the
    // argument plays no part.
    EXPECT_EQ(file->GetFreeIdtNumber({255, 1, QStringLiteral("A"), 0}), 1);
}

TEST_F(FF1File, IndexTableNamesAreAlwaysDistinctFromTheirDataTable)
{
    // Spaces, folder and extension are dropped before the underscore is added.
    EXPECT_EQ(FF1IndexTableName(QStringLiteral(" Mapa.ff1 ")), QStringLiteral("Mapa_"));
    EXPECT_EQ(FF1IndexTableName(QStringLiteral("/data/NEHODYDATA")), QStringLiteral("NEHODYDATA_"));
    // A one-letter name gets the underscore as well, so the two tables cannot become the same one.
    EXPECT_EQ(FF1IndexTableName(QStringLiteral("M")), QStringLiteral("M_"));
    const auto file = OpenFile(QStringLiteral("M"));
    ASSERT_TRUE(file);
    // Three points fit into row zero, so one row is expected in each table.
    ASSERT_TRUE(file->ObjectInsert(LineOf(Zigzag(3, 500, 500, 10))));
    EXPECT_EQ(RowCount(QStringLiteral("M")), 1);
    EXPECT_EQ(RowCount(QStringLiteral("M_")), 1);
}

TEST_F(FF1File, AMissingIndexTableIsRefusedAndLogged)
{
    // Creates both tables. The returned file is dropped at once, so it is no longer held when the
    // index table is deleted.
    ASSERT_TRUE(OpenFile());
    ASSERT_TRUE(Sess->GetDatabase(Db)->TableDelete(QStringLiteral("Mapa_")));
    karbo::test::LogCapture log;
    tFF1Error error = ffOK;
    // Creating is not allowed here, so the missing table has to be reported.
    EXPECT_FALSE(TFF1GrfFile::Open(Session, Db, Tbl, false, error));
    EXPECT_EQ(error, ffNotIdx);
    // Only the warning of Open itself is counted; other warnings may be logged beside it.
    const QStringList own = log.Lines(mtWrn).filter(QStringLiteral("TFF1GrfFile.Open failed"));
    ASSERT_EQ(own.size(), 1) << log.Lines(mtWrn).join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(own[0].startsWith(QStringLiteral("TFF1GrfFile.Open failed (Local:FF1Data->Mapa; chybí indexový soubor")))
        << own[0].toStdString();
    EXPECT_EQ(FF1ErrorText(error), QStringLiteral("chybí indexový soubor"));
}

TEST_F(FF1File, ATableWhoseFourthColumnIsNoNumberIsNoGraphicFile)
{
    // Starts from the proper columns and changes one name, so that name alone sets the table
    // apart. The index below has to use the changed name too.
    TidaFields fields = TFF1GrfFile::DataFields();
    fields[3].Name = QStringLiteral("CISLO");
    TidaIndices indices = MakeIdaIndices({TidaIndex::Make(QStringLiteral("KOD"),
                                                          QStringLiteral("ID_DRUH;ID_VRSTVA;ID_SPECIF;CISLO;PORADI"),
                                                          QStringLiteral("ID"), true, true, true, false)});
    ASSERT_TRUE(Ida->TableCreate(Session, Db, QStringLiteral("Cizi"), QString(), fields, indices,
                                 TidaTableInfo::Make(ftGrf, TVersion(), 0), false, QString()));
    karbo::test::LogCapture log;
    tFF1Error error = ffOK;
    // Permission to create does not help: the table exists and is refused for its columns.
    EXPECT_FALSE(TFF1GrfFile::Open(Session, Db, QStringLiteral("Cizi"), true, error));
    EXPECT_EQ(error, ffNotGr);
    EXPECT_EQ(log.Lines(mtWrn).filter(QStringLiteral("TFF1GrfFile.Open failed")).size(), 1);
}

TEST_F(FF1File, TablesThatDoNotExistDoNotOpenWithoutCreating)
{
    tFF1Error error = ffOK;
    // A table that is absent gives ffOpen, unlike ffNotIdx for an index table that is absent
    // beside its data.
    EXPECT_FALSE(TFF1GrfFile::Open(Session, Db, QStringLiteral("Nic"), false, error));
    EXPECT_EQ(error, ffOpen);
}

// ---- writing and reading back ------------------------------------------------------------

struct TFF1FormCase
{
    const char* Name;
    int Points;
    int32_t Step;
    // 1 where the stored status must have bit 3 set, the 4-byte form. With this and Status6 both
    // 0, the points are stored in 8 bytes.
    int Status4;
    int Status6;
};
void PrintTo(const TFF1FormCase& C, std::ostream* Os) { *Os << C.Name; }

// FF1Fixture is already a testing::Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class FF1Forms : public FF1Fixture, public testing::WithParamInterface<TFF1FormCase>
{
};

TEST_P(FF1Forms, AWrittenLineReadsBackAsItWasWritten)
{
    const TFF1FormCase& c = GetParam();
    const auto file = OpenFile();
    ASSERT_TRUE(file);
    QList<SourType> points = Zigzag(c.Points, 100000, 200000, c.Step);
    // A marked point starts the second part.
    points[2] = SourType{-points[2].X, -points[2].Y};
    // LineOf takes absolute values, so the marked point stays within the bounds and does not rule
    // out a packed form.
    tObjectVarRec line = LineOf(points, 7);
    line.DispHdr = {0x34, 9, 2};
    line.TextPopis = QByteArrayLiteral("Hranice");
    line.SpecDisp = {4, 5, 6};
    // The link table is stored only with this bit set, so the bit goes with the entry below.
    line.SetStatusBit(ff1sbExtDB, true);
    line.TablExtDB[0] = {3, 77};
    ASSERT_TRUE(file->ObjectInsert(line));
    // 0x18 covers bits 3 and 4, the two packed forms. Packing works on a copy and must not show in
    // the caller's line.
    EXPECT_EQ(line.Status & 0x18, 0) << "the caller's entity keeps its 8-byte form";

    tObjectVarRec back;
    ASSERT_TRUE(file->ObjectRead(line.Id, back));
    EXPECT_EQ(back.Points(), points);
    EXPECT_EQ(back.Meze, line.Meze);
    EXPECT_EQ(back.DispHdr, line.DispHdr);
    EXPECT_EQ(back.TextPopis, line.TextPopis);
    EXPECT_EQ(back.SpecDisp, line.SpecDisp);
    EXPECT_EQ(back.DTime, line.DTime);
    EXPECT_EQ(back.TablExtDB[0], line.TablExtDB[0]);
    // The test never sets this; it comes from the stored header.
    EXPECT_EQ(back.VerzeDat, 1);
    EXPECT_EQ(back.Status & 0x18, 0);

    // The stored form is the one the bounds allow.
    QList<TFF1Row> rows;
    // The same entity is encoded again to learn which rows to expect; the table must hold as many.
    ASSERT_TRUE(FF1EncodeRows(line, rows));
    EXPECT_EQ(DataRows(line.Id).size(), rows.size());
    // Bytes 46 and 47 of row zero are the stored status, low byte first.
    const uint16_t stored = uint16_t(uint8_t(rows[0].Popis[46]) | uint8_t(rows[0].Popis[47]) << 8);
    EXPECT_EQ(bool(stored & 8), bool(c.Status4));
    EXPECT_EQ(bool(stored & 16), bool(c.Status6));
}

// The spans are 390, 44000 and 11000000, one for each form. The last case has exactly 80 bytes of
// points and stays unpacked despite its small span; the link table that the test adds does not
// count towards the 80.
INSTANTIATE_TEST_SUITE_P(Points, FF1Forms,
                         testing::Values(TFF1FormCase{"FourBytes", 40, 10, 1, 0},
                                         TFF1FormCase{"SixBytesOver40000cm", 12, 4000, 0, 1},
                                         TFF1FormCase{"EightBytesOver8388607cm", 12, 1000000, 0, 0},
                                         TFF1FormCase{"ShortBodyStaysEightBytes", 10, 1, 0, 0}),
                         [](const testing::TestParamInfo<TFF1FormCase>& I) { return std::string(I.param.Name); });

TEST_F(FF1File, ALongLineTakesEveryRowItNeeds)
{
    const auto file = OpenFile();
    ASSERT_TRUE(file);
    // 4202 points 8 bytes each: 33616 body bytes, 80 + 255 × 132 and a bit.
    const tObjectVarRec line = LineOf(Zigzag(4202, 1000, 1000, 3000), 1);
    ASSERT_TRUE(file->ObjectInsert(line));
    const auto rows = DataRows(line.Id);
    ASSERT_EQ(rows.size(), 256);
    // POCETPOPIS counts body bytes only; the header in row zero is not included.
    EXPECT_EQ(rows[0], std::make_pair(0, 80));
    EXPECT_EQ(rows[255].first, 255);
    // This comes to 8, the bytes left after row zero and 254 full rows.
    EXPECT_EQ(rows[255].second, 33616 - 80 - 254 * 132);
    tObjectVarRec back;
    ASSERT_TRUE(file->ObjectRead(line.Id, back));
    EXPECT_EQ(back.Points(), line.Points());
}

TEST_F(FF1File, TheHeaderAloneTakesOneRow)
{
    const auto file = OpenFile();
    ASSERT_TRUE(file);
    const tObjectVarRec text = WithBody(Entity(252, 1, QString(), 3), QByteArray());
    ASSERT_TRUE(file->ObjectInsert(text));
    // The empty body is padded to the length of the header, and the padded length of 52 is what
    // the row states.
    EXPECT_EQ(DataRows(text.Id), (QList<std::pair<int, int>>{{0, 52}}));
    const tObjectVarRec body81 = WithBody(Entity(252, 1, QString(), 4), QByteArray(81, 'x'));
    ASSERT_TRUE(file->ObjectInsert(body81));
    // Row zero is full with 80 bytes, so the last byte takes a row of its own.
    EXPECT_EQ(DataRows(body81.Id), (QList<std::pair<int, int>>{{0, 80}, {1, 1}}));
}

TEST_F(FF1File, ARasterPointWithoutRowsComesFromItsIndexRow)
{
    ASSERT_TRUE(OpenFile());
    // Display 7, 8, 9; 300 points; flags: description data and Status 15.
    QByteArray packed(8, '\0');
    packed[0] = 7, packed[1] = 8, packed[2] = 9;
    // 300 is 0x012C, stored low byte first as 0x2C and 0x01.
    packed[3] = char(300 & 0xFF), packed[4] = char(300 >> 8);
    // The flags come back as status bits 0 and 15, while bit 1 stays clear.
    packed[5] = char(1 | 32);
    packed[6] = char(0x34), packed[7] = char(0x12);
    // Reads four bytes, low byte first. The top byte is shifted as unsigned, because a shift into
    // the sign bit of an int could overflow. It captures packed by reference, so later changes are
    // seen.
    const auto le = [&](int Pos) {
        return int32_t(uint8_t(packed[Pos]) | uint8_t(packed[Pos + 1]) << 8 | uint8_t(packed[Pos + 2]) << 16 |
                       uint32_t(uint8_t(packed[Pos + 3])) << 24);
    };
    const tIdHdr id{253, 4, QStringLiteral("R"), 12};
    // The packed bytes take the place of the upper corner, four in each coordinate. The row count
    // of 0 says that there are no data rows.
    ASSERT_TRUE(PutIndexRow(id, {le(0), le(4), 5000, 6000}, 0));
    const auto file = OpenFile();
    tObjectVarRec e;
    ASSERT_TRUE(file->ObjectRead(id, e));
    // The upper corner in the index row is not a position here, so it is made from the lower one
    // plus 1.
    EXPECT_EQ(e.Meze, (tXMezniBody{5001, 6001, 5000, 6000}));
    EXPECT_EQ(e.DispHdr, (tDispHdr{7, 8, 9}));
    EXPECT_EQ(e.PocetBodu, 300);
    EXPECT_TRUE(e.StatusBit(0));
    EXPECT_TRUE(e.StatusBit(15));
    EXPECT_FALSE(e.StatusBit(1));
    ASSERT_EQ(e.TextPopisData.size(), 16);
    // The 16-bit value 0x1234 from the last two packed bytes lands at bytes 12 and 13 of the
    // description data.
    EXPECT_EQ(uint8_t(e.TextPopisData[12]), 0x34);
    EXPECT_EQ(uint8_t(e.TextPopisData[13]), 0x12);

    // Without description data the value counts days from 1 January 1980.
    packed[5] = 0;
    // Day 31 counted from 1 January, which is day 0, is 1 February.
    packed[6] = 31, packed[7] = 0;
    const tIdHdr dated{253, 4, QStringLiteral("R"), 13};
    ASSERT_TRUE(PutIndexRow(dated, {le(0), le(4), 5000, 6000}, 0));
    ASSERT_TRUE(file->ObjectRead(dated, e));
    // The upper half of DTime is a date in the DOS layout: years since 1980 from bit 9, the month
    // from bit 5, the day in the lowest five bits.
    EXPECT_EQ(e.DTime >> 16, (0u << 9) | (2u << 5) | 1u) << "1 February 1980";
}

// ---- numbering, replacing, deleting ------------------------------------------------------

TEST_F(FF1File, TheFreeNumberFollowsTheHighestOfTheSameKindLevelAndSpecif)
{
    const auto file = OpenFile();
    ASSERT_TRUE(file);
    // Gaps are not filled: after 3 and 8 the next number is 9, not 4.
    for (const int32_t n : {3, 8})
        ASSERT_TRUE(file->ObjectInsert(LineOf(Zigzag(3, 500, 500, 10), n)));
    // Number 40 under another specif, and 50 on another level below, must not raise the count for
    // "L" on level 1.
    tObjectVarRec other = LineOf(Zigzag(3, 500, 500, 10), 40);
    other.Id.Specif = QStringLiteral("M");
    ASSERT_TRUE(file->ObjectInsert(other));
    ASSERT_TRUE(file->ObjectInsert(LineOf(Zigzag(3, 500, 500, 10), 50, 2)));
    EXPECT_EQ(file->GetFreeIdtNumber({255, 1, QStringLiteral("L"), 0}), 9);
    EXPECT_EQ(file->GetFreeIdtNumber({255, 1, QStringLiteral("M"), 0}), 41);
    EXPECT_EQ(file->GetFreeIdtNumber({255, 3, QStringLiteral("L"), 0}), 1);
}

TEST_F(FF1File, WriteReplacesAnExistingEntityWithAllItsRows)
{
    const auto file = OpenFile();
    ASSERT_TRUE(file);
    // The span of 495000 asks for 6 bytes per point, 600 in all: 80 in row zero, then 520 in four
    // more rows.
    const tObjectVarRec big = LineOf(Zigzag(100, 100000, 100000, 5000), 5);
    // Write also takes an entity that does not exist yet; it need not be inserted first.
    ASSERT_TRUE(file->ObjectWrite(big));
    EXPECT_GT(DataRows(big.Id).size(), 1);
    // Same kind, level, specif and number as the big line, so it takes its place.
    const tObjectVarRec small = LineOf(Zigzag(3, 500, 500, 10), 5);
    ASSERT_TRUE(file->ObjectExists(small.Id));
    ASSERT_TRUE(file->ObjectWrite(small));
    // Rows one and up of the big line must be gone; left behind, they would no longer belong to
    // any entity.
    EXPECT_EQ(DataRows(small.Id).size(), 1);
    tObjectVarRec back;
    ASSERT_TRUE(file->ObjectRead(small.Id, back));
    EXPECT_EQ(back.Points(), small.Points());
    ASSERT_TRUE(file->ObjectDelete(small.Id));
    EXPECT_FALSE(file->ObjectExists(small.Id));
    EXPECT_TRUE(DataRows(small.Id).isEmpty());
    // The index row goes together with the data rows.
    EXPECT_EQ(RowCount(QStringLiteral("Mapa_")), 0);
}

TEST_F(FF1File, AFailedInsertLeavesNeitherRowsNorItsIndexRow)
{
    const auto file = OpenFile();
    ASSERT_TRUE(file);
    // A stray row where the entity's third row goes makes its insert fail
    // after two rows were added.
    const tObjectVarRec line = LineOf(Zigzag(100, 100000, 100000, 5000), 9);
    // PORADI counts from 0, so 2 is the third row. The insert meets this row's key after adding
    // rows 0 and 1.
    ASSERT_TRUE(PutDataRow(line.Id, 2, QByteArray(10, 'z'), 10));
    EXPECT_FALSE(file->ObjectInsert(line));
    EXPECT_FALSE(file->ObjectExists(line.Id));
    // The two added rows are taken back, and the stray row, which the insert did not write, stays
    // as it was.
    EXPECT_EQ(DataRows(line.Id), (QList<std::pair<int, int>>{{2, 10}}));
}

TEST_F(FF1File, AReplaceThatFailsKeepsTheOldEntity)
{
    const auto file = OpenFile();
    ASSERT_TRUE(file);
    const tObjectVarRec old = LineOf(Zigzag(3, 500, 500, 10), 4);
    ASSERT_TRUE(file->ObjectInsert(old));
    // The limit is set after the old line is stored, so only the replacement runs into it.
    ASSERT_EQ(Engine().SetMaxSize(1), nxOK);
    // 4000 points over a span of 19995000 take 8 bytes each, 32000 bytes in all, so the new rows
    // cannot be fitted in.
    const tObjectVarRec big = LineOf(Zigzag(4000, 100000, 100000, 5000), 4);
    EXPECT_FALSE(file->ObjectReplace(big));
    ASSERT_EQ(Engine().SetMaxSize(0), nxOK);
    tObjectVarRec back;
    // Replacing must not lose the old entity when the new one cannot be stored: its points and its
    // single row are still there.
    ASSERT_TRUE(file->ObjectRead(old.Id, back));
    EXPECT_EQ(back.Points(), old.Points());
    EXPECT_EQ(DataRows(old.Id).size(), 1);
}

TEST_F(FF1File, DeletingALevelTakesEverySpecifAndNumberOfItsKinds)
{
    const auto file = OpenFile();
    ASSERT_TRUE(file);
    QList<tIdHdr> gone, kept;
    // Texts from the end of the alphabet, and of several lengths, show that the deletion is not
    // cut short by an upper limit on the specif.
    for (const QString& specif : {QStringLiteral("A"), QStringLiteral("yyyyy"), QStringLiteral("zz")}) {
        tObjectVarRec l = LineOf(Zigzag(3, 500, 500, 10), 5, 2);
        l.Id.Specif = specif;
        ASSERT_TRUE(file->ObjectInsert(l));
        gone << l.Id;
        // The twin on level 3 differs only in its level, so it shows that nothing else decides
        // what is deleted.
        tObjectVarRec k = LineOf(Zigzag(3, 500, 500, 10), 5, 3);
        k.Id.Specif = specif;
        ASSERT_TRUE(file->ObjectInsert(k));
        kept << k.Id;
    }
    tObjectVarRec levels = WithBody(Entity(1, 0, QString(), 0), QByteArray(5, '\2'));
    ASSERT_TRUE(file->ObjectInsert(levels));
    // The cast picks the overload that takes a level.
    ASSERT_TRUE(file->DeleteObjects(uint8_t(2)));
    for (const tIdHdr& id : gone)
        EXPECT_FALSE(file->ObjectExists(id)) << id.Specif.toStdString();
    for (const tIdHdr& id : kept)
        EXPECT_TRUE(file->ObjectExists(id)) << id.Specif.toStdString();
    EXPECT_TRUE(file->ObjectExists(levels.Id));
    // The three lines of level 3 and the entity of the levels, one row each.
    EXPECT_EQ(RowCount(Tbl), 4);
}

TEST_F(FF1File, DeletingARangeAndEverything)
{
    const auto file = OpenFile();
    ASSERT_TRUE(file);
    for (int32_t n = 1; n <= 5; ++n)
        ASSERT_TRUE(file->ObjectInsert(LineOf(Zigzag(3, 500, 500, 10), n)));
    // Both ends belong to the range, so 2, 3 and 4 go.
    ASSERT_TRUE(file->DeleteObjects({255, 1, QStringLiteral("L"), 2}, {255, 1, QStringLiteral("L"), 4}, QString()));
    QList<int32_t> left;
    for (int32_t n = 1; n <= 5; ++n)
        if (file->ObjectExists({255, 1, QStringLiteral("L"), n}))
            left << n;
    EXPECT_EQ(left, (QList<int32_t>{1, 5}));
    EXPECT_EQ(RowCount(Tbl), 2);
    // Without arguments it empties the data table and the index table.
    ASSERT_TRUE(file->DeleteObjects());
    EXPECT_EQ(RowCount(Tbl), 0);
    EXPECT_EQ(RowCount(QStringLiteral("Mapa_")), 0);
}

// ---- system entities ---------------------------------------------------------------------

TEST_F(FF1File, LevelsRoundTripUnderTheirCodes)
{
    const auto file = OpenFile();
    ASSERT_TRUE(file);
    // A file without the entity gives null, not an empty set of levels.
    EXPECT_FALSE(file->ReadLevels());
    auto levels = std::make_shared<TObjLevels>();
    levels->AddLevel(3, QStringLiteral("Silnice"));
    levels->AddLevel(12, QStringLiteral("Řeky"));
    ASSERT_TRUE(file->WriteLevels(levels));
    const IObjLevelsPtr back = file->ReadLevels();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->LevelCount(), 2);
    // The stored names were references into the old program: the codes
    // name the levels.
    EXPECT_EQ(back->GetLevelName(3), QStringLiteral("3"));
    EXPECT_EQ(back->GetLevelName(12), QStringLiteral("12"));
    // An empty set of levels is also accepted for writing.
    EXPECT_TRUE(file->WriteLevels(std::make_shared<TObjLevels>()));
}

TEST_F(FF1File, ThePaletteIsReadFromItsColourReferences)
{
    const auto file = OpenFile();
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->ReadPalette());
    // The colours start at byte 618, four bytes each: 618 + 255 * 4 = 1638, so the body ends with
    // the last colour.
    QByteArray body(1638, '\0');
    // Colour 2: red 0x11, green 0x22, blue 0x33.
    body[618 + 8] = char(0x11), body[618 + 9] = char(0x22), body[618 + 10] = char(0x33);
    ASSERT_TRUE(file->ObjectInsert(WithBody(Entity(0, 0, QString(), 0), body)));
    const IObjPalettePtr palette = file->ReadPalette();
    ASSERT_TRUE(palette);
    ASSERT_EQ(palette->GetColorCount(), 255);
    // The alpha byte is not taken from the file: colours come out opaque, so a zero reference
    // gives opaque black.
    EXPECT_EQ(palette->GetColor(2), 0xFF112233u);
    EXPECT_EQ(palette->GetColor(0), 0xFF000000u);
}

TEST_F(FF1File, ATooLongSystemEntityIsNoPalette)
{
    const auto file = OpenFile();
    ASSERT_TRUE(file);
    // Five bytes longer than the palette body above. The insert accepts it; it is the reading as a
    // palette that refuses it.
    ASSERT_TRUE(file->ObjectInsert(WithBody(Entity(0, 0, QString(), 0), QByteArray(1643, '\0'))));
    EXPECT_FALSE(file->ReadPalette());
}

TEST_F(FF1File, TheTableOfDefinitionFilesRoundTripsAndSpecialPointsAddTheirLink)
{
    const auto file = OpenFile();
    ASSERT_TRUE(file);
    EXPECT_FALSE(file->ReadLinkTable());
    auto links = std::make_shared<tObjLinkTable>();
    links->LinkAdd(QStringLiteral("LINK3"), QStringLiteral("Defs"), QStringLiteral("Znacky"), QString());
    // A link named by a bare number comes back with LINK in front, as LINK7, while LINK3 above
    // keeps its name.
    links->LinkAdd(QStringLiteral("7"), QString(), QStringLiteral("Cary"), QString());
    ASSERT_TRUE(file->WriteLinkTable(links));
    IObjLinkTablePtr back = file->ReadLinkTable();
    ASSERT_TRUE(back);
    ASSERT_EQ(back->GetLinkCount(), 2);
    EXPECT_EQ(back->GetLinkName(0), QStringLiteral("LINK3"));
    EXPECT_EQ(back->GetLinkTableName(0), QStringLiteral("Znacky"));
    EXPECT_EQ(back->GetLinkDatabaseName(0), QStringLiteral("Defs"));
    EXPECT_EQ(back->GetLinkName(1), QStringLiteral("LINK7"));

    // A file that holds an entity of this kind needs the definitions of special points, although
    // the stored table does not name them.
    tObjectVarRec special = WithBody(Entity(247, 1, QString(), 1), QByteArray(78, '\0'));
    ASSERT_TRUE(file->ObjectInsert(special));
    back = file->ReadLinkTable();
    ASSERT_TRUE(back);
    // The third link is added while reading, behind the stored ones, so their positions do not
    // change.
    ASSERT_EQ(back->GetLinkCount(), 3);
    EXPECT_EQ(back->GetLinkName(2), QStringLiteral("BodSpec"));
    EXPECT_EQ(back->GetLinkTableName(2), QStringLiteral("BodSpec_Def"));
}

// ---- reading many ------------------------------------------------------------------------

TEST_F(FF1File, ReadingAllGivesEveryEntityInIndexOrderEitherWay)
{
    const auto file = OpenFile();
    ASSERT_TRUE(file);
    // Inserted out of order, so that the order of reading can only come from the index.
    for (const int32_t n : {4, 1, 3})
        ASSERT_TRUE(file->ObjectInsert(LineOf(Zigzag(3, 50000, 50000, 100), n)));
    // A kind without a conversion is handed on as nothing.
    ASSERT_TRUE(file->ObjectInsert(WithBody(Entity(252, 1, QString(), 1), QByteArray(4, 'x'))));
    ASSERT_TRUE(file->ObjectInsert(WithBody(Entity(1, 0, QString(), 0), QByteArray(5, '\1'))));
    const auto reopened = OpenFile();
    // Three lines and the text; the system entity of kind 1 is not counted, and it is not handed
    // on below.
    EXPECT_EQ(reopened->IdxCount(), 4);
    QList<int32_t> numbers;
    int nothing = 0;
    // Both branches are cast to void because the conditional operator needs matching types. A null
    // object is counted, not skipped.
    const auto collect = [&](const IMapObjectPtr& Obj) { Obj ? void(numbers << Obj->GetNumber()) : void(++nothing); };
    EXPECT_EQ(reopened->ReadObjects(collect, nullptr, pmNone, QString(), QString(), true), lrOK);
    EXPECT_EQ(numbers, (QList<int32_t>{1, 3, 4}));
    EXPECT_EQ(nothing, 1);
    numbers.clear();
    // The last argument gives the direction; false walks the index backwards.
    EXPECT_EQ(reopened->ReadObjects(collect, nullptr, pmNone, QString(), QString(), false), lrOK);
    EXPECT_EQ(numbers, (QList<int32_t>{4, 3, 1}));
    numbers.clear();
    // The ends of a range need not exist: from 2 to 9 the read finds 3 and 4.
    EXPECT_EQ(reopened->ReadObjectsByRange(collect, {255, 1, QStringLiteral("L"), 2},
                                           {255, 1, QStringLiteral("L"), 9}, nullptr, pmNone, QString(), true),
              lrOK);
    EXPECT_EQ(numbers, (QList<int32_t>{3, 4}));
    // A read without a receiver is accepted and still reports success.
    EXPECT_EQ(reopened->ReadObjects(nullptr, nullptr, pmNone, QString(), QString(), true), lrOK);
}

TEST_F(FF1File, TheCallersSpecifEncodingHoldsForTheRead)
{
    const auto file = OpenFile();
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->ObjectInsert(LineOf(Zigzag(3, 50000, 50000, 100), 1)));
    QList<int32_t> specifs;
    // The specif "L" has one character, so the encoder gives 1000, which cannot be mistaken for a
    // hash of the text.
    const auto encode = [](const QString& S) { return int32_t(S.size() * 1000); };
    EXPECT_EQ(file->ReadObjects([&](const IMapObjectPtr& O) { specifs << O->GetSpecif(); }, encode, pmNone,
                                QString(), QString(), true),
              lrOK);
    EXPECT_EQ(specifs, (QList<int32_t>{1000}));
}

TEST_F(FF1File, AnAreaIsReadWithItsHoles)
{
    const auto file = OpenFile();
    ASSERT_TRUE(file);
    tObjectVarRec area = LineOf({{1000, 1000}, {5000, 1000}, {5000, 5000}, {1000, 5000}}, 2);
    // The line maker is used for the area as well; only the kind is changed before the insert.
    area.Id.Druh = 254;
    // The status bit says that holes are to be looked for.
    area.SetStatusBit(ff1sbHasHoles, true);
    ASSERT_TRUE(file->ObjectInsert(area));
    for (int i = 0; i < 2; ++i) {
        // The holes of area 2 are numbered 2000 and 2001, on the same level and with the same
        // specif.
        tObjectVarRec hole = LineOf({{2000, 2000 + 1000 * i}, {2500, 2000 + 1000 * i}, {2500, 2500 + 1000 * i}}, 2000 + i);
        hole.Id.Druh = 239;
        ASSERT_TRUE(file->ObjectInsert(hole));
    }
    // It lies inside the area and differs from a hole only in its number, so the number and not
    // the position decides what belongs to the area.
    tObjectVarRec far = LineOf({{2000, 2000}, {2500, 2000}, {2500, 2500}}, 3000);
    far.Id.Druh = 239;
    ASSERT_TRUE(file->ObjectInsert(far));
    tObjectVarRec back;
    tObjPtrs holes;
    ASSERT_TRUE(file->ObjectRead(area.Id, back, holes));
    ASSERT_EQ(holes.size(), 2);
    EXPECT_EQ(holes[1]->Id.Cislo, 2001);

    IMapObjectPtr obj;
    ASSERT_TRUE(file->ObjectRead(area.Id, obj));
    const auto converted = std::dynamic_pointer_cast<IObjArea>(obj);
    ASSERT_TRUE(converted);
    // The outline and its two holes are one element each.
    EXPECT_EQ(converted->GetElementCount(), 3);
}

// ---- rows that do not hold what they say -------------------------------------------------

TEST_F(FF1File, RowsThatContradictTheirIndexFailToRead)
{
    // Creates the two tables, so that the raw rows below have somewhere to go.
    ASSERT_TRUE(OpenFile());
    const tIdHdr id{255, 1, QStringLiteral("X"), 1};
    // The index row announces three rows, the table holds one.
    QByteArray row0(132, '\0');
    row0[18] = 3;
    ASSERT_TRUE(PutDataRow(id, 0, row0, 0));
    ASSERT_TRUE(PutIndexRow(id, {200, 200, 100, 100}, 3));
    // More rows than an entity may have.
    const tIdHdr many{255, 1, QStringLiteral("X"), 2};
    ASSERT_TRUE(PutDataRow(many, 0, row0, 0));
    // An entity has at most 395 rows, row zero and 394 more, so 396 is one too many.
    ASSERT_TRUE(PutIndexRow(many, {200, 200, 100, 100}, 396));
    // A byte count past the row.
    const tIdHdr past{255, 1, QStringLiteral("X"), 3};
    // Behind the 52 bytes of the header, a row of 132 bytes has room for 80; a count of 100 would
    // read past its end.
    ASSERT_TRUE(PutDataRow(past, 0, row0, 100));
    ASSERT_TRUE(PutIndexRow(past, {200, 200, 100, 100}, 1));
    // No rows at all.
    const tIdHdr none{255, 1, QStringLiteral("X"), 4};
    // Without data rows, only a kind such as 253 can be read from its index row; a line cannot.
    ASSERT_TRUE(PutIndexRow(none, {200, 200, 100, 100}, 0));
    const auto file = OpenFile();
    for (const tIdHdr& bad : {id, many, past, none}) {
        tObjectVarRec e;
        EXPECT_FALSE(file->ObjectRead(bad, e)) << bad.Cislo;
    }
    int read = 0;
    // One bad entity does not stop the read of all: the result is still lrOK.
    EXPECT_EQ(file->ReadObjects([&](const IMapObjectPtr&) { ++read; }, nullptr, pmNone, QString(), QString(), true),
              lrOK);
    // The receiver is not called for these entities, not even with a null object as it is for a
    // kind without a conversion.
    EXPECT_EQ(read, 0);
}
