// The cadastre's parcel table on a real store: opening with the definitions
// the stored table serves, the logical parcel record, the look-ups by
// identifier, building and parcel number, deletion, the columns, the filling
// of the area names after a restructure of an old table, and the stored
// procedure that every parcel file shares.
#include "CadastreFixture.h"
#include "kernel/base/Messages.h"

#include <ostream>

namespace isknparfiletest {

namespace {

// The messages shown, as "kind|countdown|text".
class TShownMessages
{
public:
    // The handler captures this, so the object has to stay at its address while FScope holds the
    // handler. Build it before the call under test, because the messages of interest are shown
    // during an open.
    TShownMessages()
        : FScope([this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int CountDown, bool,
                        bool, bool&) {
              Shown << QStringLiteral("%1|%2|%3").arg(int(Kind)).arg(CountDown).arg(Msg);
              return true;
          })
    {
    }
    // Declared before FScope, so it is constructed first and destroyed last: the handler has a
    // live list to append to for as long as the scope stands.
    QStringList Shown;

private:
    TMessagePresenterScope FScope;
};

struct CurrencyCase
{
    const char* Name;
    double Value;
    // The amount counted in ten-thousandths: 1234.5 is expected as 12345000.
    TCurrency Expected;
};
void PrintTo(const CurrencyCase& c, std::ostream* os) { *os << c.Name; }
class Currency : public testing::TestWithParam<CurrencyCase>
{
};
// A value halfway between two ten-thousandths goes to the even neighbour: 0.00025 is 2.5 units and
// gives 2, 0.00035 is 3.5 units and gives 4. The sign does not change the rule, so -0.00025 gives
// -2 and not -3.
TEST_P(Currency, RoundsToTenThousandthsTiesToEven)
{
    EXPECT_EQ(DoubleToCurrency(GetParam().Value), GetParam().Expected);
}
// BelowHalf expects 1, although an exact 1.5 would go to 2. The decimal 0.00015 has no exact
// binary form, so the outcome follows the stored double and not the printed digits.
const CurrencyCase CurrencyCases[] = {
    {"Whole", 1234.5, 12345000},   {"TieDown", 0.00005, 0},      {"TieToTwo", 0.00025, 2},
    {"TieUp", 0.00035, 4},         {"NegativeTie", -0.00025, -2}, {"BelowHalf", 0.00015, 1},
    {"Zero", 0, 0},
};
INSTANTIATE_TEST_SUITE_P(Cases, Currency, testing::ValuesIn(CurrencyCases),
                         [](const testing::TestParamInfo<CurrencyCase>& i) { return std::string(i.param.Name); });

class ParFile : public CadastreStore
{
protected:
    // Tests in this fixture count on the nine PAR records that are in place after Standard, with
    // the identifiers 1001 to 1009. A change to that set breaks the record counts checked below.
    void SetUp() override
    {
        CadastreStore::SetUp();
        Standard();
    }
};

// The stored table already matches the definitions, so the open must leave soRestructured out of
// the state options. Version 5.5 is the one the area-name tests further down treat as current.
TEST_F(ParFile, AnEmptyTableNameOpensPar)
{
    const IIsknParFilePtr f = OpenPar();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetTableName(), QStringLiteral("PAR"));
    EXPECT_EQ(f->RecordCount(), 9);
    const TidaTableInfo info = f->GetTableInfo();
    EXPECT_EQ(info.FileType, ftISKN);
    EXPECT_EQ(info.Version.Major, 5);
    EXPECT_EQ(info.Version.Minor, 5);
    EXPECT_FALSE(f->GetTableStateOptions().Contains(soRestructured));
}

// Failure is told by a null file together with the error record. A missing table and an unknown
// database both end in the general number idaError, so a caller can't tell them apart by number.
TEST_F(ParFile, AMissingTableGivesNoFileAndTheOpenError)
{
    TIdaError e;
    EXPECT_FALSE(TIsknParFile::Open(Db, e, nullptr, QStringLiteral("PAR_NONE"), {ooTestType}));
    EXPECT_EQ(e.Number, idaError);
    EXPECT_EQ(e.Info, QStringLiteral("Chyba otevření tabulky"));
    EXPECT_FALSE(TIsknParFile::Open(QStringLiteral("NoSuchDb"), e, nullptr, QString(), {ooTestType}));
    EXPECT_EQ(e.Number, idaError);
}

// With no manager in the map, Open returns null and fills the same error as for a missing table.
// Open3 takes no error argument and just returns null, and GetRecordSize answers 0.
TEST_F(ParFile, WithoutTheDatabaseManagerNothingOpens)
{
    Map->SetIda(nullptr);
    TIdaError e;
    EXPECT_FALSE(TIsknParFile::Open(Db, e, nullptr, QString(), {ooTestType}));
    EXPECT_EQ(e.Info, QStringLiteral("Chyba otevření tabulky"));
    EXPECT_FALSE(TIsknParFile::Open3(Db));
    EXPECT_EQ(TIsknParFile::GetRecordSize(Db), 0);
}

// TableInfo looks up the server client when it is called: the owner is 0 before AddAsc and 7 after
// it. Information taken earlier does not follow a client that is added later.
TEST_F(ParFile, TheServerClientNamesTheTablesOwner)
{
    EXPECT_EQ(TIsknParFile::TableInfo().Owner, 0u);
    AddAsc();
    const TidaTableInfo info = TIsknParFile::TableInfo();
    EXPECT_EQ(info.Owner, 7u);
    EXPECT_EQ(info.AppName, QStringLiteral("Karbolinex"));
}

// The values are picked to expose a wrong conversion. 513 would become 1 in a byte, 4000000000 is
// above the signed 32-bit limit of 2147483647, and 0.00025 becomes the currency value 2. An empty
// IDENT_BUD must read as a null character, not as a space.
TEST_F(ParFile, RenamedMembersCarryTheirStoredValues)
{
    Insert(QStringLiteral("PAR"), {{"ID", "2001"},
                                   {"PAR_TYPE", "PKN"},
                                   {"KATUZE_KOD", 600002},
                                   {"KATUZE_NAME", QStringLiteral("Dolní Újezd")},
                                   {"MAPLIST_KOD", "M1"},
                                   {"DRUPOZ_KOD", 2},
                                   {"ZPVYPA_KOD", 513},
                                   {"CENA_NEMOVITOSTI", 0.00025},
                                   {"IDENT_BUD", ""},
                                   {"SOUCASTI", "A"},
                                   {"ID_ENT", 4000000000u}});
    const IIsknParFilePtr f = OpenPar();
    ASSERT_TRUE(f);
    tPar p;
    ASSERT_TRUE(f->GetParRec(QStringLiteral("2001"), p, ikPAR));
    EXPECT_EQ(p.Katuze_Nazev, QStringLiteral("Dolní Újezd"));
    EXPECT_EQ(p.Maplis_Kod, QStringLiteral("M1"));
    EXPECT_EQ(p.DruPozKod, 2);
    EXPECT_EQ(p.ZpVypa_Kod, 513);
    EXPECT_EQ(p.Cena_Nemovitosti, 2);
    EXPECT_TRUE(p.Ident_Bud.isNull());
    EXPECT_EQ(p.Soucasti, QChar(u'A'));
    EXPECT_EQ(p.Id_Ent, 4000000000u);
    EXPECT_EQ(p.Par_Type, QStringLiteral("PKN"));
}

// Identifiers match as a whole, so "100" finds nothing although it begins all the standard ones. A
// failed look-up also resets the caller's record to tPar(), so no values of parcel 1004 remain in
// p.
TEST_F(ParFile, LookUpsByIdentifier)
{
    const IIsknParFilePtr f = OpenPar();
    ASSERT_TRUE(f);
    tPar p;
    ASSERT_TRUE(f->GetParRec(QStringLiteral("1004"), p, ikPAR));
    EXPECT_EQ(p.ID, QStringLiteral("1004"));
    EXPECT_EQ(p.Kmenove_Cislo_Par, 124);
    EXPECT_EQ(p.Tel_Id, QStringLiteral("T2"));
    EXPECT_FALSE(f->GetParRec(QStringLiteral("100"), p, ikPAR));
    EXPECT_EQ(p, tPar());
    ASSERT_TRUE(f->GetParRec(QStringLiteral("B1"), p, ikBUD));
    EXPECT_EQ(p.ID, QStringLiteral("1006"));
    EXPECT_FALSE(f->GetParRec(QStringLiteral("B2"), p, ikBUD));
}

TEST_F(ParFile, ByBuildingWithoutItsIndexIsFalseWithoutSearching)
{
    TidaIndices indexes = GetIsknIndexes(btPAR);
    // Relies on BUD_ID being the last index in the parcel definitions. If an index is added behind
    // it, this line removes the wrong one and the check on IndexIndex below stops the test.
    indexes.removeLast(); // BUD_ID
    TidaFields stored;
    // Calculated fields have no place in a stored table, so just the fmData ones go to
    // TableCreate.
    for (const TidaField& fd : GetIsknTableFields(btPAR, false))
        if (fd.Mode == fmData)
            stored << fd;
    ASSERT_TRUE(Ida->TableCreate(Session, Db, QStringLiteral("PAR2"), QString(), stored, indexes,
                                 TIsknParFile::TableInfo(), false, QString()));
    StandardParcelTable(QStringLiteral("PAR2"));
    // Opened without the building index, as a table that lacks it is.
    TIdaError e;
    const IIsknParFilePtr f = TIsknParFile::Open2(Db, e, GetIsknTableFields(btPAR, false), nullptr,
                                                  QStringLiteral("PAR2"), {ooTestType});
    ASSERT_TRUE(f) << IdaErrorToStr(e).toStdString();
    ASSERT_LT(f->GetDataSource()->IndexIndex(QStringLiteral("BUD_ID")), 0);
    tPar p;
    EXPECT_FALSE(f->GetParRec(QStringLiteral("B1"), p, ikBUD));
    // Parcel 1006 is the one that B1 leads to when the index exists. Finding it by identifier
    // shows that the record is there and that the refusal above came from the missing index.
    EXPECT_TRUE(f->GetParRec(QStringLiteral("1006"), p, ikPAR));
}

struct PlotCase
{
    const char* Name;
    tPlotID Plot;
    uint8_t Kind;
    // Decides whether PZE records count. For number 124, false passes over 1003 and gives 1004,
    // while true gives 1003. Number 125 has no PKN record, so it is found with true alone.
    bool ZE;
    const char* Expected; // "" when not found
};
void PrintTo(const PlotCase& c, std::ostream* os) { *os << c.Name; }

class ParByNumber : public ParFile, public testing::WithParamInterface<PlotCase>
{
};

// One check serves hits and misses: an empty Expected asks for a false result and also for an
// empty ID, so a miss must leave the record cleared.
TEST_P(ParByNumber, FindsTheFirstRecordOfTheWantedType)
{
    const IIsknParFilePtr f = OpenPar();
    ASSERT_TRUE(f);
    const PlotCase& c = GetParam();
    tPar p;
    EXPECT_EQ(f->GetParRec(c.Plot, p, c.Kind, c.ZE), *c.Expected != 0);
    EXPECT_EQ(p.ID, QString::fromLatin1(c.Expected));
    // The range is gone whatever the answer.
    EXPECT_EQ(f->RecordCount(), 9);
}

// The arguments after the area are the main number, the subdivision and the part. Plot(600002, 7,
// 0, 2) is number 7, not subdivided, part 2.
tPlotID Plot(int32_t Cad, uint32_t Tribe, uint16_t Sap, uint8_t Part)
{
    return tPlotID{Cad, TPlotNumber::Make(Tribe, Sap, Part)};
}

// A part of 0 leaves the part open: number 7 gives 1006, the first part, while part 2 gives 1007.
// The numbering kind must match too, so the same number 7 asked for as dcPozemkova finds nothing.
const PlotCase PlotCases[] = {
    {"Whole", Plot(600001, 123, 0, 0), dcPozemkova, false, "1001"},
    {"Subdivided", Plot(600001, 123, 4, 0), dcPozemkova, false, "1002"},
    {"SkipsPze", Plot(600001, 124, 0, 0), dcPozemkova, false, "1004"},
    {"PzeWithZe", Plot(600001, 124, 0, 0), dcPozemkova, true, "1003"},
    {"NoPkn", Plot(600001, 125, 0, 0), dcPozemkova, false, ""},
    {"PzeAnyCase", Plot(600001, 125, 0, 0), dcPozemkova, true, "1005"},
    {"PartZeroFindsFirstPart", Plot(600002, 7, 0, 0), dcStavebni, false, "1006"},
    {"SecondPart", Plot(600002, 7, 0, 2), dcStavebni, false, "1007"},
    {"OtherKind", Plot(600002, 7, 0, 0), dcPozemkova, false, ""},
    {"OtherKindOfTheSameNumber", Plot(600001, 124, 0, 0), dcStavebni, false, ""},
    {"KindAtTheLowerBound", Plot(600002, 8, 0, 0), dcPozemkova, false, "1008"},
    {"OtherArea", Plot(600003, 123, 0, 0), dcPozemkova, false, ""},
};
INSTANTIATE_TEST_SUITE_P(Cases, ParByNumber, testing::ValuesIn(PlotCases),
                         [](const testing::TestParamInfo<PlotCase>& i) { return std::string(i.param.Name); });

// GetISKNPlotID takes no ZE argument and answers as GetParRec does with ZE false: number 124 gives
// 1004 and not 1003, and number 125 gives an empty string although record 1005 carries it.
TEST_F(ParFile, RegisterIdentifierOfAParcelNumber)
{
    const IIsknParFilePtr f = OpenPar();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->GetISKNPlotID(Plot(600001, 124, 0, 0), dcPozemkova), QStringLiteral("1004"));
    EXPECT_EQ(f->GetISKNPlotID(Plot(600001, 125, 0, 0), dcPozemkova), QString());
    EXPECT_EQ(f->GetISKNPlotID(Plot(600001, 124, 0, 0), dcStavebni), QString());
}

// Deleting the same identifier twice succeeds once. The count of 8, one less than the nine at the
// start, shows that the repeated call and the one with an empty identifier removed nothing.
TEST_F(ParFile, DeleteByIdentifier)
{
    const IIsknParFilePtr f = OpenPar();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->DeleteParRec(QStringLiteral("1002")));
    EXPECT_FALSE(f->DeleteParRec(QStringLiteral("1002")));
    EXPECT_FALSE(f->DeleteParRec(QString()));
    EXPECT_EQ(f->RecordCount(), 8);
    tPar p;
    EXPECT_FALSE(f->GetParRec(QStringLiteral("1002"), p, ikPAR));
    EXPECT_TRUE(f->GetParRec(QStringLiteral("1001"), p, ikPAR));
}

TEST_F(ParFile, PlotIdOfABuffer)
{
    const IIsknParFilePtr f = OpenPar();
    ASSERT_TRUE(f);
    // The buffer is built from the file's own data source, so its layout is that of the table
    // GetPlotID reads from.
    TidaRecordBuffer rec(f->GetDataSource());
    ASSERT_TRUE(f->GetParRec(QStringLiteral("1007"), rec.Data(), ikPAR));
    EXPECT_EQ(f->GetPlotID(rec.Data()), Plot(600002, 7, 0, 2));
}

// A PAR stored without IDENT_PS and PS_ID (and the calculated fields).
class OldParTable : public CadastreStore
{
protected:
    // No PAR is created here: each test calls CreateBlock itself, since the stored version decides
    // whether the area names get filled. The areas must exist before such an open, as the names
    // come from them.
    void SetUp() override
    {
        CadastreStore::SetUp();
        StandardAreas();
        for (const TidaField& f : GetIsknTableFields(btPAR, false))
            if (f.Name != QStringLiteral("IDENT_PS") && f.Name != QStringLiteral("PS_ID"))
                Fields << f;
    }
    TidaFields Fields;
};

// The parcel definition has 43 fields without the added select field, and two are left out here,
// which gives the 41 expected both from the columns and from GetFieldsDef.
TEST_F(OldParTable, MissingFieldsStayEmptyAndTheColumnsFollowTheTable)
{
    CreateBlock(btPAR, Fields);
    Insert(QStringLiteral("PAR"), {{"ID", "1"}, {"PAR_TYPE", "PKN"}, {"IDENT_BUD", "a"}});
    const IIsknParFilePtr f = OpenPar();
    ASSERT_TRUE(f);
    tPar p;
    ASSERT_TRUE(f->GetParRec(QStringLiteral("1"), p, ikPAR));
    EXPECT_TRUE(p.Ident_PS.isNull());
    EXPECT_TRUE(p.PS_ID.isEmpty());
    EXPECT_EQ(p.Ident_Bud, QChar(u'a'));

    QStringList names;
    for (const TWizardField& c : f->GetParColumns())
        names << c.Name;
    EXPECT_EQ(names.size(), 41);
    EXPECT_FALSE(names.contains(QStringLiteral("PS_ID")));
    EXPECT_FALSE(names.contains(QStringLiteral("IDENT_PS")));
    // Calculated ones are always there, in definition order.
    EXPECT_LT(names.indexOf(QStringLiteral("SELECT")), names.indexOf(QStringLiteral("ID_BLOCK")));
    EXPECT_TRUE(names.contains(QStringLiteral("VLASTNIK")));
    EXPECT_EQ(TIsknParFile::GetFieldsDef(Db).size(), 41);
    EXPECT_GT(TIsknParFile::GetRecordSize(Db), 0);
}

// Version 3.3 makes the open restructure the table and then fill KATUZE_NAME by area code. Exactly
// one message is expected, the notice with a countdown of 10. Parcel 1009 ends without a name, and
// that does not count as a failure.
TEST_F(OldParTable, AVersion33TableRestructuredOnOpenGetsItsAreaNames)
{
    CreateBlock(btPAR, Fields, TVersion::Make(3, 3));
    StandardParcelTable();
    TShownMessages messages;
    const IIsknParFilePtr f = OpenPar();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->GetTableStateOptions().Contains(soRestructured));
    ASSERT_EQ(messages.Shown.size(), 1);
    EXPECT_EQ(messages.Shown[0], QStringLiteral("%1|10|Nyní bude probíhat hromadné naplnění názvů katastrů.\n"
                                                "Operace může trvat i několik minut!")
                                     .arg(int(dtINF)));
    tPar p;
    ASSERT_TRUE(f->GetParRec(QStringLiteral("1001"), p, ikPAR));
    EXPECT_EQ(p.Katuze_Nazev, QStringLiteral("Horní Město"));
    ASSERT_TRUE(f->GetParRec(QStringLiteral("1006"), p, ikPAR));
    EXPECT_EQ(p.Katuze_Nazev, QStringLiteral("Dolní Újezd"));
    ASSERT_TRUE(f->GetParRec(QStringLiteral("1009"), p, ikPAR));
    EXPECT_EQ(p.Katuze_Nazev, QString());
    // Opened with the fields it had: the restructure added none.
    EXPECT_LT(f->GetDataSource()->FieldIndex(QStringLiteral("PS_ID")), 0);
}

// At version 5.5 nothing is due, so the open shows no message and FillKatuzeNames returns true
// without writing. Its true therefore means that nothing failed, not that names were filled: 1001
// still has none.
TEST_F(OldParTable, ATableOfTheCurrentVersionIsNotRefilled)
{
    CreateBlock(btPAR, Fields, TVersion::Make(5, 5));
    StandardParcelTable();
    TShownMessages messages;
    const IIsknParFilePtr f = OpenPar();
    ASSERT_TRUE(f);
    EXPECT_TRUE(messages.Shown.isEmpty());
    EXPECT_TRUE(f->FillKatuzeNames());
    EXPECT_TRUE(messages.Shown.isEmpty());
    tPar p;
    ASSERT_TRUE(f->GetParRec(QStringLiteral("1001"), p, ikPAR));
    EXPECT_EQ(p.Katuze_Nazev, QString());
}

// The in-memory copy is made from a table whose names are due, yet no notice appears. The stored
// table keeps major version 3, so a later ordinary open can still do the filling.
TEST_F(OldParTable, AnInMemoryCopyIsNeverFilled)
{
    CreateBlock(btPAR, Fields, TVersion::Make(3, 3));
    StandardParcelTable();
    TShownMessages messages;
    const IIsknParFilePtr f = OpenPar(QStringLiteral("<_Par1234>"), {ooInMemory, ooTestType, ooCanCreate});
    ASSERT_TRUE(f);
    EXPECT_TRUE(messages.Shown.isEmpty());
    EXPECT_TRUE(f->GetTableStateOptions().Contains(soInMemory));
    // The stored table stays as it was.
    IidaTablePtr stored = Ida->TableOpen(Session, Db, QStringLiteral("PAR"), QString());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->GetTableInfo().Version.Major, 3);
    stored->Close();
}

// Without KATUZE the fill can't run. The notice comes first and the error second, with countdown
// 0, but the open still returns a working file.
TEST_F(OldParTable, AFailedFillIsReportedAndTheFileStaysUsable)
{
    Ida->TableDelete(Session, Db, QStringLiteral("KATUZE"));
    CreateBlock(btPAR, Fields, TVersion::Make(3, 3));
    StandardParcelTable();
    TShownMessages messages;
    const IIsknParFilePtr f = OpenPar();
    ASSERT_TRUE(f);
    ASSERT_EQ(messages.Shown.size(), 2);
    EXPECT_EQ(messages.Shown[1], QStringLiteral("%1|0|Chyba při restrukturalizaci parcel").arg(int(dtERR)));
    tPar p;
    EXPECT_TRUE(f->GetParRec(QStringLiteral("1001"), p, ikPAR));
    // The names are still due: the next open tries again, now with the areas.
    f->Close();
    StandardAreas();
    // Cleared so that the count below covers the second open alone, which must show the notice and
    // no error.
    messages.Shown.clear();
    const IIsknParFilePtr again = OpenPar();
    ASSERT_TRUE(again);
    ASSERT_EQ(messages.Shown.size(), 1);
    ASSERT_TRUE(again->GetParRec(QStringLiteral("1001"), p, ikPAR));
    EXPECT_EQ(p.Katuze_Nazev, QStringLiteral("Horní Město"));
}

// ---------------------------------------------------------------- stored procedure

class SharedProc : public ParFile
{
protected:
    // The shared procedure belongs to TIsknParFile and not to a file object, so it would reach the
    // tests that follow. The open is made for its null procedure and its result is ignored. It
    // uses Db, so it precedes the base TearDown.
    void TearDown() override
    {
        TIdaError e;
        TIsknParFile::Open2(Db, e, {}, nullptr, QStringLiteral("<none>"), {});
        ParFile::TearDown();
    }
    // Name is captured by value because the procedure outlives this call. Fields other than
    // DRUPOZ_NAME are left without a value.
    static TidaStoredProcedure Naming(const QString& Name)
    {
        return [Name](const void*, int, const QString& Field, QVariant& Value) {
            if (Field == QStringLiteral("DRUPOZ_NAME"))
                Value = Name;
        };
    }
    // Reading the record is not enough: the calculated field gets its value from the shared
    // procedure when GetValue asks for it. EXPECT is used since a fatal assertion can't stand in a
    // function that returns a value.
    static QString DruPozName(const IIsknParFilePtr& f)
    {
        TidaRecordBuffer rec(f->GetDataSource());
        EXPECT_TRUE(f->GetParRec(QStringLiteral("1001"), rec.Data(), ikPAR));
        return f->GetDataSource()->GetValue(rec.Data(), QStringLiteral("DRUPOZ_NAME")).toString();
    }
};

// The opens differ in what a missing procedure means. Open with null and Open3 keep the one
// already set, while Open2 with null removes it. File a is opened once, yet its answers go from
// "první" to "druhá" to empty as other files are opened.
TEST_F(SharedProc, EveryParcelFileReachesTheLastProcedureSet)
{
    TIdaError e;
    const IIsknParFilePtr a = TIsknParFile::Open(Db, e, Naming("první"), QString(), {ooTestType});
    ASSERT_TRUE(a);
    EXPECT_EQ(DruPozName(a), QStringLiteral("první"));
    const IIsknParFilePtr b = TIsknParFile::Open(Db, e, Naming("druhá"), QString(), {ooTestType});
    ASSERT_TRUE(b);
    EXPECT_EQ(DruPozName(a), QStringLiteral("druhá"));
    EXPECT_EQ(DruPozName(b), QStringLiteral("druhá"));
    // An open without one keeps it.
    const IIsknParFilePtr c = TIsknParFile::Open(Db, e, nullptr, QString(), {ooTestType});
    ASSERT_TRUE(c);
    EXPECT_EQ(DruPozName(a), QStringLiteral("druhá"));
    const IIsknParFilePtr d = TIsknParFile::Open3(Db);
    ASSERT_TRUE(d);
    EXPECT_TRUE(TIsknParFile::HasSharedStoredProc());
    EXPECT_EQ(DruPozName(c), QStringLiteral("druhá"));
    const IIsknParFilePtr x = TIsknParFile::Open2(Db, e, GetIsknTableFields(btPAR, false), nullptr, QString(),
                                                  {ooTestType});
    ASSERT_TRUE(x) << IdaErrorToStr(e).toStdString();
    EXPECT_FALSE(TIsknParFile::HasSharedStoredProc());
    EXPECT_EQ(DruPozName(a), QString());
}

} // namespace

} // namespace isknparfiletest
