// The rows of a police import on a real store: every item of each road
// lands in its field (a generated file whose values all differ, so that a
// swapped column shows), the pedestrians, vehicles and consequences with
// them, an existing accident skipped or overwritten, details replaced once
// per accident, the territory of the application, and the detail rows that
// get no number of their own.
#include "PolImportWorld.h"

#include "kernel/base/DateTime.h"
#include "kernel/objects/GrfRoutines.h"
#include "support/StoreFile.h"
#include "kernel/objects/GrfObjectClasses.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace polimportrowstest {


using namespace polimport_world;

const QString iconInfo = u("<icon=40> ");
const QString iconWarning = u("<icon=491> ");

#define PREAMBLE "Policie CR\nobdobi\n-\n"

// A column and the value that the generated file gives it.
struct TCell
{
    QString Column;
    QString Value;
};
using TCells = QList<TCell>;

// The whole-number items of the accident that both roads carry.
const char* const accidentNumbers[] = {"p6",  "p7",  "p8",  "p9",  "p10", "p11", "p12", "p13a", "p13b",
                                       "p13c", "p15", "p16", "p17", "p18", "p19", "p20", "p21",  "p22",
                                       "p23", "p24", "p27", "p28", "p34", "p35", "p36", "p39"};
// The whole-number items of a vehicle.
const char* const vehicleNumbers[] = {"p44", "p45a", "p48a", "p49", "p50a", "p50b",
                                      "p51", "p52",  "p55a", "p57", "p58"};

// The value of each field as the police item map names it, read from a
// stored record.
QMap<QString, int64_t> accidentFields(const TNehodaPolRec& r)
{
    return {{u("p6"), r.DruhNehody},
            {u("p7"), r.DruhSrazky},
            {u("p8"), r.DruhPrekazky},
            {u("p9"), r.Charakter},
            {u("p10"), r.Zavineni},
            {u("p11"), r.Alkohol},
            {u("p12"), r.HlavniPriciny},
            {u("p13a"), r.Usmrceno},
            {u("p13b"), r.TezceZraneno},
            {u("p13c"), r.LehceZraneno},
            {u("p14"), r.CelkovaSkoda},
            {u("p15"), r.DruhPovrchu},
            {u("p16"), r.StavPovrchu},
            {u("p17"), r.StavKomunikace},
            {u("p18"), r.PovetrnostniPodminky},
            {u("p19"), r.Viditelnost},
            {u("p20"), r.RozhledovePomery},
            {u("p21"), r.DeleniKomunikace},
            {u("p22"), r.SituovaniNehody},
            {u("p23"), r.RizeniProvozu},
            {u("p24"), r.MistniUprava},
            {u("p27"), r.SpecifickaMista},
            {u("p28"), r.SmerovePomery},
            {u("p34"), r.PocetVozidel},
            {u("p35"), r.MistoNehody},
            {u("p36"), r.DruhKomunikace},
            {u("p39"), r.DruhKrizKomunikace}};
}

QMap<QString, int64_t> vehicleFields(const TDataVozidlo& v)
{
    return {{u("p44"), v.DruhVozidla},     {u("p45a"), v.VyrobniZnacka}, {u("p47"), v.RokVyroby},
            {u("p48a"), v.Charakteristika}, {u("p49"), v.Smyk},           {u("p50a"), v.PoNehode},
            {u("p50b"), v.UnikHmot},        {u("p51"), v.ZpusobVyprosteni}, {u("p52"), v.SmerJizdy},
            {u("p53"), v.SkodaNaVozidle},   {u("p55a"), v.KategorieRidice}, {u("p57"), v.StavRidice},
            {u("p58"), v.VnejsiOvlivneni}};
}

QMap<QString, int64_t> personFields(const TOsobaNeh& o, const QString& Prefix)
{
    return {{Prefix + u("c"), o.Pohlavi},
            {Prefix + u("d"), o.RokNarozeni},
            {Prefix + u("e"), o.StatniPrislus},
            {Prefix + u("f"), o.PoskytnutiPomoci},
            {Prefix + u("g"), o.Nasledky}};
}

// Cells numbered from First: each value differs from every other.
TCells numbered(const QStringList& Columns, int First)
{
    TCells cells;
    for (const QString& c : Columns)
        cells.append({c, QString::number(First++)});
    return cells;
}

QStringList names(const char* const* Begin, const char* const* End)
{
    QStringList out;
    for (auto p = Begin; p != End; ++p)
        out << u(*p);
    return out;
}

// What the stored field must hold for a generated cell.
int64_t expected(const TCell& c)
{
    if (c.Column == u("p14") || c.Column == u("p53"))
        return c.Value.toLongLong() * 100;
    if (c.Column == u("p47") || c.Column == u("p33d") || c.Column == u("p59d"))
        return 1900 + c.Value.toLongLong();
    return c.Value.toLongLong();
}

enum class TRoad { Single, Text, Xml };

struct TMapCase
{
    const char* Name;
    TRoad Road;
};

void PrintTo(const TMapCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TMapCase mapCases[] = {{"SingleFile", TRoad::Single}, {"TextFiles", TRoad::Text}, {"Spreadsheets", TRoad::Xml}};

class PolImportRows : public PolImportWorld
{
protected:
    void SetUp() override
    {
        PolImportWorld::SetUp();
        // The import's own point and area classes, as the program has them.
        RegisterGrfObjectClasses();
    }

    std::shared_ptr<TScriptedImport> Import(const QString& Source, const QString& Chod = {},
                                            const QString& Voz = {}, const QString& Nasl = {})
    {
        auto c = std::make_shared<TScriptedImport>(ltGrf);
        c->SetSourceFileName(Source);
        c->SetChodciFile(Chod);
        c->SetVozidlaFile(Voz);
        c->SetNasledkyFile(Nasl);
        return c;
    }
    QStringList Lines(const QString& Icon) const
    {
        QStringList out;
        for (const QString& l : Progress->Lines)
            if (l.startsWith(Icon))
                out << l.mid(Icon.size());
        return out;
    }

    // A file of a road: a header of the columns and one line per row.
    QString TextFile(const QString& Name, const QList<TCells>& Rows, bool Preamble)
    {
        QByteArray text = Preamble ? PREAMBLE : "";
        QStringList header;
        for (const TCell& c : Rows.first())
            header << c.Column;
        text += header.join(u';').toUtf8() + "\n";
        for (const TCells& row : Rows) {
            QStringList values;
            for (const TCell& c : row)
                values << c.Value;
            text += values.join(u';').toUtf8() + "\n";
        }
        return WriteFile(Name, text);
    }
    QString XmlFile(const QString& Name, const QList<TCells>& Rows)
    {
        const auto row = [](const QStringList& Cells) -> QByteArray {
            QByteArray r = "<Row>";
            for (const QString& c : Cells)
                r += "<Cell><Data ss:Type=\"String\">" + c.toUtf8() + "</Data></Cell>";
            return r + "</Row>\n";
        };
        QStringList header;
        for (const TCell& c : Rows.first())
            header << c.Column;
        QByteArray text = "<?xml version=\"1.0\"?>\n<Workbook xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"
                          "<Worksheet ss:Name=\"a\"><Table ss:ExpandedColumnCount=\"" +
                          QByteArray::number(header.size()) + "\">\n" + row(header);
        for (const TCells& cells : Rows) {
            QStringList values;
            for (const TCell& c : cells)
                values << c.Value;
            text += row(values);
        }
        return WriteFile(Name, text + "</Table></Worksheet></Workbook>\n");
    }
    QString File(TRoad Road, const QString& Base, const QList<TCells>& Rows)
    {
        return Road == TRoad::Xml ? XmlFile(Base + u(".xml"), Rows) : TextFile(Base + u(".csv"), Rows, true);
    }

    TNehodaPolRec Accident(const QString& Id)
    {
        const IDaradDbFilePtr db = OpenAccidents();
        if (!db)
            return {};
        const TNehodaPolRec r = db->Nehoda(Id);
        db->Close();
        return r;
    }
    TSouborPolRows Details(tSouboryPol Kind, const QString& Id)
    {
        const INehodaPolPtr t = OpenDetail(Kind, false);
        if (!t)
            return {};
        TSouborPolRows rows = t->GetRecords(Kind, Id, 0);
        t->Close();
        return rows;
    }
    // What two runs of the same files stored and warned of, over detail
    // tables that exist: the first finds them empty (each row's number
    // counted, the rows added in batches), the second full (old details
    // deleted, numbers from the table, every row sought before its write).
    // Stored: the rows of each accident of Ids, pedestrians first, then
    // vehicles, then consequences.
    struct TTwoRuns
    {
        std::vector<TSouborPolRows> Stored[2];
        QStringList Warned[2];
    };
    void RunTwice(const QStringList& Ids, const QString& Acc, const QString& Chod, const QString& Voz,
                  const QString& Nasl, TTwoRuns& Out)
    {
        for (int run = 0; run < 2; ++run) {
            Progress->Lines.clear();
            const auto import = Import(Acc, Chod, Voz, Nasl);
            import->PerformProcessing(pmProgress);
            ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();
            for (const tSouboryPol kind : {spChodci, spVozidla, spNasledky})
                for (const QString& id : Ids)
                    Out.Stored[run].push_back(Details(kind, id));
            Out.Warned[run] = Lines(iconWarning);
        }
    }
    void CreateDetailTables()
    {
        OpenAccidents()->Close();
        for (const tSouboryPol kind : {spChodci, spVozidla, spNasledky})
            OpenDetail(kind, true)->Close();
    }

    // "level/number x,y" of the accident points of the file.
    QStringList AccidentPoints()
    {
        QStringList out;
        const IGrfFilePtr grf = OpenGrf();
        if (!grf)
            return out;
        grf->ReadObjects(pmNone, QString(), [&](const IGrfObjectPtr& O) {
            if (O->GetIdt().Level == 10)
                out << QString::number(O->GetIdt().Number) + u(" ") + QString::number(O->GetOrigin().X) + u(",") +
                           QString::number(O->GetOrigin().Y);
        });
        grf->Close();
        return out;
    }

    TScopedClock FClock{QDateTime(QDate(2024, 3, 1), QTime(12, 0), QTimeZone::utc())};
};

class PolImportItemMap : public PolImportRows, public testing::WithParamInterface<TMapCase>
{
};

TEST_P(PolImportItemMap, FillsEveryFieldFromItsItem)
{
    const TRoad road = GetParam().Road;
    const bool single = road == TRoad::Single;
    SetZefu(!single);
    // Values 101 onwards, one per column; years of two digits above 24.
    TCells acc = {{u("p1"), u("N1")}, {u("p2a"), road == TRoad::Xml ? u("15.6.2023 00:00:00") : u("15.6.2023")}};
    acc += numbered(names(std::begin(accidentNumbers), std::end(accidentNumbers)), 101);
    acc.append({u("p14"), u("777")});
    TCells voz = numbered(names(std::begin(vehicleNumbers), std::end(vehicleNumbers)), 201);
    voz.append({u("p47"), u("85")});
    voz.append({u("p53"), u("321")});
    QString source;
    QString chod;
    QString vozFile;
    QString nasl;
    TCells chodCells;
    TCells naslCells;
    if (single) {
        acc.append({u("čas"), u("1345")});
        acc += voz;
        // The header of the single file is in code page 852.
        QByteArray text;
        QStringList header;
        QStringList values;
        for (const TCell& c : acc) {
            header << c.Column;
            values << c.Value;
        }
        text = header.join(u';').toUtf8().replace("\xC4\x8D", "\x9F") + "\n" + values.join(u';').toLatin1() + "\n";
        source = WriteFile(u("nehody.csv"), text);
    } else {
        acc += TCells{{u("p2b"), u("1345")}, {u("p5a"), u("2")},   {u("p5b"), u("554321")}, {u("p37"), u("301")},
                      {u("p38"), u("12,25")}, {u("p40"), u("7001")}, {u("p41"), u("7002")}};
        source = File(road, u("nehody"), {acc});
        chodCells = TCells{{u("p1"), u("N1")}} +
                    numbered({u("p29"), u("p30"), u("p31"), u("p32"), u("p33c"), u("p33e"), u("p33f"), u("p33g")}, 401);
        chodCells.append({u("p33d"), u("70")});
        chod = File(road, u("chodci"), {chodCells});
        vozFile = File(road, u("vozidla"), {TCells{{u("p1"), u("N1")}, {u("id_vozidla"), u("3")}} + voz});
        naslCells = TCells{{u("p1"), u("N1")}, {u("id_vozidla"), u("3")}} +
                    numbered({u("p59a"), u("p59b"), u("p59c"), u("p59e"), u("p59f"), u("p59g")}, 501);
        naslCells.append({u("p59d"), u("66")});
        nasl = File(road, u("nasledky"), {naslCells});
    }
    const auto import = Import(source, chod, vozFile, nasl);
    import->PerformProcessing(pmProgress);
    ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();

    const TNehodaPolRec r = Accident(u("N1"));
    ASSERT_EQ(r.Id, u("N1"));
    const QMap<QString, int64_t> fields = accidentFields(r);
    const QMap<QString, int64_t> vozFields = vehicleFields(r.Vozidlo);
    for (const TCell& c : acc) {
        if (fields.contains(c.Column)) {
            EXPECT_EQ(fields[c.Column], expected(c)) << c.Column.toStdString();
        } else if (single && vozFields.contains(c.Column)) {
            EXPECT_EQ(vozFields[c.Column], expected(c)) << c.Column.toStdString();
        }
    }
    EXPECT_EQ(r.Cas, EncodeDate(2023, 6, 15) + EncodeTime(13, 45, 0, 0));
    if (single) {
        EXPECT_EQ(r.CasPresnost, cpMinuta);
        // The single file's items of other roads stay 0.
        EXPECT_EQ(r.KodObce, 0);
        EXPECT_EQ(r.Red1, 0);
        return;
    }
    EXPECT_EQ(r.Vozidlo, TDataVozidlo());
    EXPECT_EQ(r.CasPresnost, cpMinuta);
    EXPECT_EQ(r.KodObce, 554321);
    EXPECT_EQ(r.CisloKomunikace, 301);
    EXPECT_FLOAT_EQ(r.KilometrNehody, 12.25f);
    EXPECT_EQ(r.Red1, 7001);
    EXPECT_EQ(r.Red2, 7002);
    // A localised accident's locality comes from its node.
    EXPECT_EQ(r.Lokalita, 2);

    const TSouborPolRows chodRows = Details(spChodci, u("N1"));
    ASSERT_EQ(chodRows.size(), 1u);
    const TChodciNeh& c = std::get<TChodciNeh>(chodRows[0]);
    EXPECT_EQ(c.Id_Chod, 1);
    QMap<QString, int64_t> chodFields = personFields(c.Osoba, u("p33"));
    chodFields.insert(u("p29"), c.KategorieChod);
    chodFields.insert(u("p30"), c.StavChodce);
    chodFields.insert(u("p31"), c.ChovaniChodce);
    chodFields.insert(u("p32"), c.SituaceNeh);
    for (const TCell& cell : chodCells.mid(1))
        EXPECT_EQ(chodFields.value(cell.Column, -1), expected(cell)) << cell.Column.toStdString();

    const TSouborPolRows vozRows = Details(spVozidla, u("N1"));
    ASSERT_EQ(vozRows.size(), 1u);
    const TVozidloNeh& v = std::get<TVozidloNeh>(vozRows[0]);
    EXPECT_EQ(v.ID_Vozidla, 3);
    const QMap<QString, int64_t> vf = vehicleFields(v.DataVozidlo);
    for (const TCell& cell : voz)
        EXPECT_EQ(vf.value(cell.Column, -1), expected(cell)) << cell.Column.toStdString();

    const TSouborPolRows naslRows = Details(spNasledky, u("N1"));
    ASSERT_EQ(naslRows.size(), 1u);
    const TNasledkyNeh& n = std::get<TNasledkyNeh>(naslRows[0]);
    EXPECT_EQ(n.ID_Vozidla, 3);
    EXPECT_EQ(n.ID_Nasl, 1);
    QMap<QString, int64_t> nf = personFields(n.Osoba, u("p59"));
    nf.insert(u("p59a"), n.OznacOsoby);
    nf.insert(u("p59b"), n.BlizsiOznacOsoby);
    for (const TCell& cell : naslCells.mid(2))
        EXPECT_EQ(nf.value(cell.Column, -1), expected(cell)) << cell.Column.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Police, PolImportItemMap, testing::ValuesIn(mapCases),
                         [](const testing::TestParamInfo<TMapCase>& i) { return std::string(i.param.Name); });

// ---- accidents already stored

TEST_F(PolImportRows, SkipLeavesAStoredAccidentWithItsDetailsAndPointUntouched)
{
    FillStore();
    SetZefu(true);
    const TNehodaPolRec before = Accident(u("A1"));
    const TSouborPolRows chodBefore = Details(spChodci, u("A1"));
    const QStringList points = Points();
    const auto import = Import(TextFile(u("nehody.csv"), {{{u("p1"), u("A1")}, {u("p6"), u("3")}, {u("f"), u("500")}, {u("g"), u("600")}}}, true),
                               TextFile(u("chodci.csv"), {{{u("p1"), u("A1")}, {u("p29"), u("9")}}, {{u("p1"), u("A1")}, {u("p29"), u("8")}}}, true));
    import->SetSkip(true);
    import->SetUzemi(true);
    import->PerformProcessing(pmProgress);
    ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(Accident(u("A1")), before);
    EXPECT_EQ(Details(spChodci, u("A1")), chodBefore);
    EXPECT_EQ(Points(), points);
    EXPECT_EQ(import->Counts(), (TPolImportCounts{1, 0, 0, 0, 0}));
    EXPECT_EQ(Lines(iconInfo), QStringList{u("Přeskočeno záznamů: 1")});
}

TEST_F(PolImportRows, OverwriteKeepsIdentifierAndCreationAndStampsTheUpdate)
{
    FillStore();
    SetZefu(true);
    World.Asc->Time = 46321.5;
    const auto import = Import(TextFile(u("nehody.csv"), {{{u("p1"), u("A2")}, {u("p6"), u("3")}}}, true));
    import->PerformProcessing(pmProgress);
    ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();
    const TNehodaPolRec r = Accident(u("A2"));
    EXPECT_EQ(r.Idt, TGrfIdt::Make(1, 10, 0, 2));
    EXPECT_EQ(r.DruhNehody, 3);
    EXPECT_EQ(r.History.CreationTime, 45000);
    EXPECT_EQ(r.History.CreationUser, 9u);
    EXPECT_EQ(r.History.UpdateTime, 46321.5);
    EXPECT_EQ(r.History.UpdateUser, 5u);
    EXPECT_EQ(import->Counts(), (TPolImportCounts{0, 0, 1, 0, 0}));
}

TEST_F(PolImportRows, TheSameDetailFilesTwiceLeaveOneSetOfDetails)
{
    SetZefu(true);
    const QString acc = TextFile(u("nehody.csv"), {{{u("p1"), u("D1")}, {u("p6"), u("1")}}, {{u("p1"), u("D2")}, {u("p6"), u("2")}}}, true);
    const QString chod = TextFile(u("chodci.csv"),
                                  {{{u("p1"), u("D1")}, {u("p29"), u("1")}}, {{u("p1"), u("D1")}, {u("p29"), u("2")}},
                                   {{u("p1"), u("D2")}, {u("p29"), u("3")}}},
                                  true);
    const QString voz = TextFile(u("vozidla.csv"),
                                 {{{u("p1"), u("D1")}, {u("id_vozidla"), u("1")}, {u("p44"), u("4")}},
                                  {{u("p1"), u("D1")}, {u("id_vozidla"), u("2")}, {u("p44"), u("5")}}},
                                 true);
    const QString nasl = TextFile(u("nasledky.csv"),
                                  {{{u("p1"), u("D1")}, {u("id_vozidla"), u("1")}, {u("p59a"), u("1")}},
                                   {{u("p1"), u("D1")}, {u("id_vozidla"), u("1")}, {u("p59a"), u("2")}}},
                                  true);
    for (int run = 0; run < 2; ++run) {
        const auto import = Import(acc, chod, voz, nasl);
        import->PerformProcessing(pmProgress);
        ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();
    }
    EXPECT_EQ(Details(spChodci, u("D1")).size(), 2u);
    EXPECT_EQ(Details(spChodci, u("D2")).size(), 1u);
    EXPECT_EQ(Details(spVozidla, u("D1")).size(), 2u);
    const TSouborPolRows nasled = Details(spNasledky, u("D1"));
    ASSERT_EQ(nasled.size(), 2u);
    EXPECT_EQ(std::get<TNasledkyNeh>(nasled[1]).ID_Nasl, 2);
    EXPECT_EQ(std::get<TNasledkyNeh>(nasled[1]).OznacOsoby, 2);
}

TEST_F(PolImportRows, AVehicleRowWithoutItsNumberIsSkipped)
{
    SetZefu(true);
    const QString acc = TextFile(u("nehody.csv"), {{{u("p1"), u("V1")}, {u("p6"), u("1")}}}, true);
    const QString voz = TextFile(u("vozidla.csv"),
                                 {{{u("p1"), u("V1")}, {u("id_vozidla"), u("")}, {u("p44"), u("4")}},
                                  {{u("p1"), u("V1")}, {u("id_vozidla"), u("0")}, {u("p44"), u("5")}},
                                  {{u("p1"), u("V1")}, {u("id_vozidla"), u("2")}, {u("p44"), u("6")}}},
                                 true);
    const auto import = Import(acc, QString(), voz);
    import->PerformProcessing(pmProgress);
    ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();
    const TSouborPolRows rows = Details(spVozidla, u("V1"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(std::get<TVozidloNeh>(rows[0]).ID_Vozidla, 2);
    EXPECT_EQ(std::get<TVozidloNeh>(rows[0]).DataVozidlo.DruhVozidla, 6);
}

TEST_F(PolImportRows, APedestrianBeyondTheLastNumberIsWarnedAboutNotLost)
{
    SetZefu(true);
    const QString acc = TextFile(u("nehody.csv"), {{{u("p1"), u("P1")}, {u("p6"), u("1")}}}, true);
    QList<TCells> rows;
    for (int i = 0; i < 256; ++i)
        rows.append({{u("p1"), u("P1")}, {u("p29"), QString::number(i % 7)}});
    const auto import = Import(acc, TextFile(u("chodci.csv"), rows, true));
    import->PerformProcessing(pmProgress);
    ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(Details(spChodci, u("P1")).size(), 255u);
    EXPECT_EQ(Lines(iconWarning), QStringList{u("Záznam CHODCI nehody P1 (řádek 260) nedostal vlastní číslo a nebyl zapsán")});
}

TEST_F(PolImportRows, ARefusedAccidentTakesItsDetailsBack)
{
    SetZefu(true);
    OpenAccidents()->Close();
    karbo::test::StoreFileExec(World.DatabaseDir(Db),
                               u("CREATE TRIGGER odmitni BEFORE INSERT ON \"MAPA_NehPol\" WHEN NEW.\"Id\" = 'R2' "
                                 "BEGIN SELECT RAISE(ABORT, 'odmítnuto'); END"));
    const QString acc = TextFile(u("nehody.csv"), {{{u("p1"), u("R1")}, {u("p6"), u("1")}}, {{u("p1"), u("R2")}, {u("p6"), u("2")}}}, true);
    const QString chod = TextFile(u("chodci.csv"), {{{u("p1"), u("R1")}, {u("p29"), u("1")}}, {{u("p1"), u("R2")}, {u("p29"), u("2")}}}, true);
    const QString voz = TextFile(u("vozidla.csv"),
                                 {{{u("p1"), u("R1")}, {u("id_vozidla"), u("1")}, {u("p44"), u("4")}},
                                  {{u("p1"), u("R2")}, {u("id_vozidla"), u("1")}, {u("p44"), u("5")}}},
                                 true);
    const QString nasl = TextFile(u("nasledky.csv"),
                                  {{{u("p1"), u("R1")}, {u("id_vozidla"), u("1")}, {u("p59a"), u("1")}},
                                   {{u("p1"), u("R2")}, {u("id_vozidla"), u("1")}, {u("p59a"), u("2")}}},
                                  true);
    const auto import = Import(acc, chod, voz, nasl);
    import->PerformProcessing(pmProgress);
    ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(AccidentIds(), QStringList{u("R1")});
    EXPECT_EQ(Lines(iconWarning), QStringList{u("Záznam ") + GrfIdtToStr(TGrfIdt::Make(1, 10, 0, 2)) + u(" nejde zapsat")});
    for (const tSouboryPol kind : {spChodci, spVozidla, spNasledky}) {
        EXPECT_EQ(Details(kind, u("R1")).size(), 1u) << int(kind);
        EXPECT_TRUE(Details(kind, u("R2")).empty()) << int(kind);
    }
}

// Detail tables that began empty are written without a look-up: each row's
// number counted by the run and each row added. A second run of the same
// files finds the tables full and goes the way that looks every row up
// (old details deleted, numbers from the table, rows sought before their
// write): both runs must store the same rows and warn alike. The files hold
// several pedestrians and persons, two vehicles' persons, a vehicle given as
// "1" and "01", a vehicle without its number, and a person the table refuses.
TEST_F(PolImportRows, DetailsCountedInAnEmptyTableAreThoseLookedUpInAFullOne)
{
    SetZefu(true);
    CreateDetailTables();
    karbo::test::StoreFileExec(World.DatabaseDir(Db),
                               u("CREATE TRIGGER odmitni BEFORE INSERT ON \"MAPA_NehNasl\" WHEN NEW.\"OznacOsoby\" = 9 "
                                 "BEGIN SELECT RAISE(ABORT, 'odmítnuto'); END"));
    const QString acc = TextFile(u("nehody.csv"),
                                 {{{u("p1"), u("E1")}, {u("p6"), u("1")}},
                                  {{u("p1"), u("E2")}, {u("p6"), u("2")}},
                                  {{u("p1"), u("E3")}, {u("p6"), u("3")}}},
                                 true);
    const QString chod = TextFile(u("chodci.csv"),
                                  {{{u("p1"), u("E1")}, {u("p29"), u("1")}},
                                   {{u("p1"), u("E2")}, {u("p29"), u("2")}},
                                   {{u("p1"), u("e1")}, {u("p29"), u("3")}},
                                   {{u("p1"), u("E1")}, {u("p29"), u("4")}}},
                                  true);
    const QString voz = TextFile(u("vozidla.csv"),
                                 {{{u("p1"), u("E1")}, {u("id_vozidla"), u("1")}, {u("p44"), u("4")}},
                                  {{u("p1"), u("E1")}, {u("id_vozidla"), u("2")}, {u("p44"), u("5")}},
                                  {{u("p1"), u("E1")}, {u("id_vozidla"), u("01")}, {u("p44"), u("6")}},
                                  {{u("p1"), u("E2")}, {u("id_vozidla"), u("")}, {u("p44"), u("7")}},
                                  {{u("p1"), u("E2")}, {u("id_vozidla"), u("3")}, {u("p44"), u("8")}}},
                                 true);
    const QString nasl = TextFile(u("nasledky.csv"),
                                  {{{u("p1"), u("E1")}, {u("id_vozidla"), u("1")}, {u("p59a"), u("1")}},
                                   {{u("p1"), u("E1")}, {u("id_vozidla"), u("2")}, {u("p59a"), u("2")}},
                                   {{u("p1"), u("E1")}, {u("id_vozidla"), u("1")}, {u("p59a"), u("9")}},
                                   {{u("p1"), u("E1")}, {u("id_vozidla"), u("1")}, {u("p59a"), u("3")}},
                                   {{u("p1"), u("E2")}, {u("id_vozidla"), u("3")}, {u("p59a"), u("4")}},
                                   {{u("p1"), u("E3")}, {u("id_vozidla"), u("1")}, {u("p59a"), u("5")}}},
                                  true);
    TTwoRuns runs;
    ASSERT_NO_FATAL_FAILURE(RunTwice({u("E1"), u("E2"), u("E3")}, acc, chod, voz, nasl, runs));
    const auto& stored = runs.Stored;
    const auto& warned = runs.Warned;
    EXPECT_EQ(stored[0], stored[1]);
    EXPECT_EQ(warned[0], warned[1]);
    // What the counted run stored, on its own terms.
    ASSERT_EQ(stored[0][0].size(), 3u);
    EXPECT_EQ(std::get<TChodciNeh>(stored[0][0][2]).Id_Chod, 3);
    EXPECT_EQ(std::get<TChodciNeh>(stored[0][0][2]).KategorieChod, 4);
    ASSERT_EQ(stored[0][3].size(), 2u);
    EXPECT_EQ(std::get<TVozidloNeh>(stored[0][3][0]).DataVozidlo.DruhVozidla, 6);
    const TSouborPolRows& persons = stored[0][6];
    ASSERT_EQ(persons.size(), 3u);
    EXPECT_EQ(std::get<TNasledkyNeh>(persons[1]).ID_Vozidla, 1);
    EXPECT_EQ(std::get<TNasledkyNeh>(persons[1]).ID_Nasl, 2);
    EXPECT_EQ(std::get<TNasledkyNeh>(persons[1]).OznacOsoby, 3);
    EXPECT_EQ(std::get<TNasledkyNeh>(persons[2]).ID_Vozidla, 2);
    EXPECT_EQ(std::get<TNasledkyNeh>(persons[2]).ID_Nasl, 1);
    EXPECT_EQ(warned[0].size(), 1);
}

// Detail rows added to an empty table go in by batches. A vehicle given
// again ("1", then "01") is written over the one the batch holds, which goes
// in first; when the store refuses the first, the second is added in its
// place. The full table's way gives the same rows and the same warnings.
TEST_F(PolImportRows, AVehicleGivenAgainIsWrittenOverTheOneTheBatchHolds)
{
    SetZefu(true);
    CreateDetailTables();
    karbo::test::StoreFileExec(World.DatabaseDir(Db),
                               u("CREATE TRIGGER odmitni BEFORE INSERT ON \"MAPA_NehVoz\" WHEN NEW.\"DruhVozidla\" = 9 "
                                 "BEGIN SELECT RAISE(ABORT, 'odmítnuto'); END"));
    const QString acc = TextFile(u("nehody.csv"),
                                 {{{u("p1"), u("W1")}, {u("p6"), u("1")}},
                                  {{u("p1"), u("W2")}, {u("p6"), u("2")}},
                                  {{u("p1"), u("W3")}, {u("p6"), u("3")}}},
                                 true);
    const QString voz = TextFile(u("vozidla.csv"),
                                 {{{u("p1"), u("W1")}, {u("id_vozidla"), u("1")}, {u("p44"), u("4")}},
                                  {{u("p1"), u("W1")}, {u("id_vozidla"), u("2")}, {u("p44"), u("5")}},
                                  {{u("p1"), u("W2")}, {u("id_vozidla"), u("1")}, {u("p44"), u("6")}},
                                  {{u("p1"), u("W2")}, {u("id_vozidla"), u("01")}, {u("p44"), u("7")}},
                                  {{u("p1"), u("W3")}, {u("id_vozidla"), u("1")}, {u("p44"), u("9")}},
                                  {{u("p1"), u("W3")}, {u("id_vozidla"), u("01")}, {u("p44"), u("8")}},
                                  {{u("p1"), u("W3")}, {u("id_vozidla"), u("2")}, {u("p44"), u("3")}}},
                                 true);
    TTwoRuns runs;
    ASSERT_NO_FATAL_FAILURE(RunTwice({u("W1"), u("W2"), u("W3")}, acc, QString(), voz, QString(), runs));
    EXPECT_EQ(runs.Stored[0], runs.Stored[1]);
    EXPECT_EQ(runs.Warned[0], runs.Warned[1]);
    const auto kinds = [](const TSouborPolRows& Rows) {
        QList<QPair<int, int>> out;
        for (const TSouborPolRow& r : Rows)
            out.append({std::get<TVozidloNeh>(r).ID_Vozidla, std::get<TVozidloNeh>(r).DataVozidlo.DruhVozidla});
        return out;
    };
    EXPECT_EQ(kinds(runs.Stored[0][3]), (QList<QPair<int, int>>{{1, 4}, {2, 5}}));
    EXPECT_EQ(kinds(runs.Stored[0][4]), (QList<QPair<int, int>>{{1, 7}}));
    EXPECT_EQ(kinds(runs.Stored[0][5]), (QList<QPair<int, int>>{{1, 8}, {2, 3}}));
    EXPECT_EQ(runs.Warned[0], QStringList{u("Chyba zápisu záznamu VOZIDLA: W3/1")});
}

// Pedestrians of 600 accidents fill several batches; the store refuses four
// of them: one inside an accident's rows, the first of an accident, and two
// of an accident of 257 pedestrians whose rows span two batches (the second
// refusal found only when its last row asks for a number). Each refusal is
// warned about on its own with the number the row had, the rows after it in
// its accident take the numbers down, every other row is stored, and the
// full table's way, row by row, gives the same.
TEST_F(PolImportRows, ABatchTheStoreRefusesPartwayStoresTheOtherRowsAndWarnsOfEachRefusedOne)
{
    SetZefu(true);
    CreateDetailTables();
    karbo::test::StoreFileExec(World.DatabaseDir(Db),
                               u("CREATE TRIGGER odmitni BEFORE INSERT ON \"MAPA_NehChod\" WHEN NEW.\"KategorieChod\" = 9 "
                                 "BEGIN SELECT RAISE(ABORT, 'odmítnuto'); END"));
    QList<TCells> accidents;
    QList<TCells> pedestrians;
    const auto pedestrian = [&](const QString& Id, int Kind) {
        pedestrians.append({{u("p1"), Id}, {u("p29"), QString::number(Kind)}});
    };
    for (int i = 1; i <= 600; ++i) {
        const QString id = u("B") + QString::number(i);
        accidents.append({{u("p1"), id}, {u("p6"), u("1")}});
        if (i == 5) {
            for (const int kind : {1, 9, 2})
                pedestrian(id, kind);
        } else if (i == 300) {
            for (const int kind : {9, 3})
                pedestrian(id, kind);
        } else if (i == 599) {
            for (int k = 1; k <= 257; ++k)
                pedestrian(id, k == 10 || k == 200 ? 9 : k % 7);
        } else {
            pedestrian(id, i % 7);
        }
    }
    const QStringList ids{u("B4"), u("B5"), u("B6"), u("B250"), u("B251"), u("B300"), u("B599"), u("B600")};
    TTwoRuns runs;
    ASSERT_NO_FATAL_FAILURE(RunTwice(ids, TextFile(u("nehody.csv"), accidents, true),
                                     TextFile(u("chodci.csv"), pedestrians, true), QString(), QString(), runs));
    EXPECT_EQ(runs.Stored[0], runs.Stored[1]);
    EXPECT_EQ(runs.Warned[0], runs.Warned[1]);
    EXPECT_EQ(runs.Warned[0], (QStringList{u("Chyba zápisu záznamu CHODCI: B5/2"), u("Chyba zápisu záznamu CHODCI: B300/1"),
                                           u("Chyba zápisu záznamu CHODCI: B599/10"),
                                           u("Chyba zápisu záznamu CHODCI: B599/199")}));
    EXPECT_EQ(DetailRows(spChodci), 859 - 4);
    const auto numbered = [](const TSouborPolRows& Rows) {
        QList<QPair<int, int>> out;
        for (const TSouborPolRow& r : Rows)
            out.append({std::get<TChodciNeh>(r).Id_Chod, std::get<TChodciNeh>(r).KategorieChod});
        return out;
    };
    EXPECT_EQ(numbered(runs.Stored[0][1]), (QList<QPair<int, int>>{{1, 1}, {2, 2}}));
    EXPECT_EQ(numbered(runs.Stored[0][5]), (QList<QPair<int, int>>{{1, 3}}));
    const QList<QPair<int, int>> many = numbered(runs.Stored[0][6]);
    ASSERT_EQ(many.size(), 255);
    // Row 10 is the eleventh given, row 199 the 201st, row 255 the last.
    EXPECT_EQ(many[9], (QPair<int, int>{10, 11 % 7}));
    EXPECT_EQ(many[198], (QPair<int, int>{199, 201 % 7}));
    EXPECT_EQ(many[254], (QPair<int, int>{255, 257 % 7}));
    EXPECT_EQ(numbered(runs.Stored[0][7]), (QList<QPair<int, int>>{{1, 600 % 7}}));
}

// The user's interruption keeps the accidents before it with every detail
// row they had, those the batches held included, and nothing after it.
TEST_F(PolImportRows, AnInterruptionKeepsTheDetailsOfTheAccidentsBeforeIt)
{
    SetZefu(true);
    QList<TCells> accidents;
    QList<TCells> pedestrians;
    QList<TCells> vehicles;
    for (int i = 1; i <= 6; ++i) {
        const QString id = u("I") + QString::number(i);
        accidents.append({{u("p1"), id}, {u("p6"), u("1")}});
        pedestrians.append({{u("p1"), id}, {u("p29"), u("1")}});
        pedestrians.append({{u("p1"), id}, {u("p29"), u("2")}});
        vehicles.append({{u("p1"), id}, {u("id_vozidla"), u("1")}, {u("p44"), u("4")}});
    }
    const auto import = Import(TextFile(u("nehody.csv"), accidents, true), TextFile(u("chodci.csv"), pedestrians, true),
                               TextFile(u("vozidla.csv"), vehicles, true));
    import->InterruptAfter = 3;
    import->PerformProcessing(pmProgress);
    EXPECT_FALSE(import->Completed());
    EXPECT_EQ(AccidentIds(), (QStringList{u("I1"), u("I2"), u("I3")}));
    for (const QString& id : {u("I1"), u("I2"), u("I3")}) {
        EXPECT_EQ(Details(spChodci, id).size(), 2u) << id.toStdString();
        EXPECT_EQ(Details(spVozidla, id).size(), 1u) << id.toStdString();
    }
    EXPECT_EQ(DetailRows(spChodci), 6);
    EXPECT_EQ(DetailRows(spVozidla), 3);
}

// ---- accident records in batches

// New accidents' records go in by batches of the rows' records, their points
// after them. A record the table refuses in its batch is warned about with
// the number it was to have, in the order of the rows, its details go with
// it, and every other record of its batch is stored; a refused accident
// whose point went in keeps its number, one of which nothing went in leaves
// it to the next accident, in its own batch and in the batches after it.
// Refused: the first and the last accident of the first batch, the first of
// the second, the last of the run.
struct TBatchRefusalCase
{
    const char* Name;
    TRoad Road;
    bool Points;
};

void PrintTo(const TBatchRefusalCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TBatchRefusalCase batchRefusalCases[] = {
    {"SingleFileWithPoints", TRoad::Single, true},
    {"SingleFileWithoutPoints", TRoad::Single, false},
    {"TextFilesWithPoints", TRoad::Text, true},
    {"TextFilesWithoutPoints", TRoad::Text, false},
};

class PolImportRecordBatches : public PolImportRows, public testing::WithParamInterface<TBatchRefusalCase>
{
};

TEST_P(PolImportRecordBatches, ARefusedRecordIsWarnedAboutWithItsNumberAndTheRestOfItsBatchIsStored)
{
    const TBatchRefusalCase& c = GetParam();
    constexpr int count = 600;
    const QList<int> refused{1, TPolDetailBatch::Capacity, TPolDetailBatch::Capacity + 1, count};
    const bool single = c.Road == TRoad::Single;
    SetZefu(!single);
    OpenAccidents()->Close();
    if (!single)
        CreateDetailTables();
    QStringList ids;
    for (const int r : refused)
        ids << u("'B") + QString::number(r) + u("'");
    karbo::test::StoreFileExec(World.DatabaseDir(Db),
                               u("CREATE TRIGGER odmitni BEFORE INSERT ON \"MAPA_NehPol\" WHEN NEW.\"Id\" IN (") +
                                   ids.join(u',') + u(") BEGIN SELECT RAISE(ABORT, 'odmítnuto'); END"));
    QList<TCells> accidents;
    QList<TCells> pedestrians;
    for (int i = 1; i <= count; ++i) {
        const QString id = u("B") + QString::number(i);
        TCells row{{u("p1"), id}, {u("p6"), QString::number(i % 9 + 1)}};
        if (c.Points && single)
            row << TCell{u("x"), QString::number(-(1000 + i))} << TCell{u("y"), QString::number(2000 + i)};
        else if (c.Points)
            row << TCell{u("f"), QString::number(1000 + i)} << TCell{u("g"), QString::number(2000 + i)};
        accidents.append(row);
        pedestrians.append({{u("p1"), id}, {u("p29"), u("1")}});
    }
    const auto import = single ? Import(TextFile(u("nehody.csv"), accidents, false))
                               : Import(TextFile(u("nehody.csv"), accidents, true),
                                        TextFile(u("chodci.csv"), pedestrians, true));
    import->SetUzemi(true);
    import->PerformProcessing(pmProgress);
    ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();

    // The number accident i was to have: a refused one before it without a
    // point gave its number on.
    const auto number = [&](int I) {
        int freed = 0;
        for (const int r : refused)
            freed += !c.Points && r < I;
        return I - freed;
    };
    QStringList expectedWarnings;
    for (const int r : refused)
        expectedWarnings << u("Záznam ") + GrfIdtToStr(TGrfIdt::Make(1, 10, 0, number(r))) + u(" nejde zapsat");
    EXPECT_EQ(Lines(iconWarning).filter(QRegularExpression(u("^(Záznam|Objekt) "))), expectedWarnings);
    EXPECT_EQ(AccidentIds().size(), count - refused.size());
    const QStringList points = AccidentPoints();
    for (int i = 1; i <= count; ++i) {
        const QString id = u("B") + QString::number(i);
        const bool stored = !refused.contains(i);
        if (stored) {
            const TNehodaPolRec r = Accident(id);
            EXPECT_EQ(r.Idt, TGrfIdt::Make(1, 10, 0, number(i))) << id.toStdString();
            EXPECT_EQ(r.DruhNehody, i % 9 + 1) << id.toStdString();
            EXPECT_EQ(r.GrfObj, c.Points) << id.toStdString();
            if (c.Points) {
                EXPECT_TRUE(points.contains(QString::number(number(i)) + u(" ") + QString::number(1000 + i) + u(",") +
                                            QString::number(2000 + i)))
                    << id.toStdString();
            }
        } else {
            EXPECT_EQ(Accident(id).Id, QString()) << id.toStdString();
        }
        if (!single) {
            EXPECT_EQ(Details(spChodci, id).size(), stored ? 1u : 0u) << id.toStdString();
        }
    }
    EXPECT_EQ(import->Counts().NewRecords, count);
    EXPECT_EQ(import->Counts().NewObjects, c.Points ? count : 0);
}

INSTANTIATE_TEST_SUITE_P(Police, PolImportRecordBatches, testing::ValuesIn(batchRefusalCases),
                         [](const testing::TestParamInfo<TBatchRefusalCase>& i) { return std::string(i.param.Name); });

// ---- point objects

// The accident application's answers on labels and styles, from the record
// it is handed.
class TLabellingApp : public TAccidentApp
{
public:
    QString StyleFromDb(const TGrfIdt& Idt, int32_t Theme, const void* DbRec) override
    {
        TNehodaPolRec r;
        return ReadRow(tNehodaPolDef::Fields(), DbRec, r) ? u("styl ") + QString::number(Idt.Level) + u("/") +
                                                               QString::number(Theme) + u("/") +
                                                               QString::number(r.DruhNehody)
                                                         : QString();
    }
    QString LabelFromDb(const TGrfIdt&, int32_t Theme, const void* DbRec) override
    {
        TNehodaPolRec r;
        return ReadRow(tNehodaPolDef::Fields(), DbRec, r) ? u("popis ") + QString::number(Theme) + u("/") + r.Id
                                                         : QString();
    }
};

struct TPointCase
{
    const char* Name;
    bool Single;
    const char* Label;
    const char* Style;
    const char* AppData;
};

void PrintTo(const TPointCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TPointCase pointCases[] = {
    {"SingleFileLabelsWithTheIdentifier", true, "G1", "10\\6\\9\\7", ""},
    {"DetailFilesAskTheApplication", false, "popis 0/G1", "styl 10/0/6", "G1"},
};

class PolImportPoints : public PolImportRows, public testing::WithParamInterface<TPointCase>
{
};

TEST_P(PolImportPoints, CarryIdentifierOriginLabelAndStyle)
{
    const TPointCase& c = GetParam();
    SetZefu(!c.Single);
    Layers->Grf->App = std::make_shared<TLabellingApp>();
    const TCells row = c.Single ? TCells{{u("p1"), u("G1")}, {u("p6"), u("6")}, {u("p7"), u("7")}, {u("p9"), u("9")},
                                         {u("x"), u("-1500,5")}, {u("y"), u("2500")}}
                                : TCells{{u("p1"), u("G1")}, {u("p6"), u("6")}, {u("p7"), u("7")}, {u("p9"), u("9")},
                                         {u("f"), u("1500.5")}, {u("g"), u("2500")}};
    const auto import = Import(TextFile(u("nehody.csv"), {row}, !c.Single));
    import->SetUzemi(true);
    import->PerformProcessing(pmProgress);
    ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();
    const TNehodaPolRec r = Accident(u("G1"));
    ASSERT_EQ(r.Id, u("G1"));
    const IGrfFilePtr grf = OpenGrf();
    ASSERT_TRUE(grf);
    const IGrfObjectPtr g = grf->ObjectReadGrf(r.Idt);
    grf->Close();
    ASSERT_TRUE(g);
    EXPECT_EQ(g->GetIdt(), TGrfIdt::Make(1, 10, 0, 1));
    EXPECT_DOUBLE_EQ(g->GetOrigin().X, 1500.5);
    EXPECT_DOUBLE_EQ(g->GetOrigin().Y, 2500);
    EXPECT_EQ(g->GetLabelText(0), u(c.Label));
    EXPECT_EQ(g->GetStyle(0), u(c.Style));
    EXPECT_EQ(g->GetAppData(u("Id_Nehody")), u(c.AppData));
    EXPECT_TRUE(r.GrfObj);
}

INSTANTIATE_TEST_SUITE_P(Police, PolImportPoints, testing::ValuesIn(pointCases),
                         [](const testing::TestParamInfo<TPointCase>& i) { return std::string(i.param.Name); });

TEST_F(PolImportRows, AnExistingPointIsReplacedAndCounted)
{
    FillStore();
    SetZefu(true);
    const auto import = Import(TextFile(u("nehody.csv"), {{{u("p1"), u("A1")}, {u("f"), u("3000")}, {u("g"), u("4000")}}}, true));
    import->SetUzemi(true);
    import->PerformProcessing(pmProgress);
    ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(import->Counts(), (TPolImportCounts{0, 0, 1, 0, 1}));
    EXPECT_TRUE(AccidentPoints().contains(u("1 3000,4000"))) << AccidentPoints().join(u'|').toStdString();
}

TEST_F(PolImportRows, APointTheFileRefusesIsAWarningAndTheRecordIsWritten)
{
    SetZefu(true);
    OpenGrf()->Close();
    karbo::test::StoreFileExec(World.DatabaseDir(Db),
                               u("CREATE TRIGGER odmitni BEFORE INSERT ON \"MAPA\" WHEN NEW.\"Level\" = 10 "
                                 "BEGIN SELECT RAISE(ABORT, 'odmítnuto'); END"));
    const auto import = Import(TextFile(u("nehody.csv"), {{{u("p1"), u("O1")}, {u("f"), u("3000")}, {u("g"), u("4000")}}}, true));
    import->SetUzemi(true);
    import->PerformProcessing(pmProgress);
    ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(AccidentIds(), QStringList{u("O1")});
    EXPECT_TRUE(AccidentPoints().isEmpty());
    const QStringList warnings = Lines(iconWarning);
    ASSERT_EQ(warnings.size(), 1) << warnings.join(u'|').toStdString();
    EXPECT_TRUE(warnings[0].startsWith(u("Objekt "))) << warnings[0].toStdString();
    EXPECT_TRUE(warnings[0].endsWith(u(" nejde zapsat"))) << warnings[0].toStdString();
    EXPECT_EQ(import->Counts(), (TPolImportCounts{0, 1, 0, 1, 0}));
}

// New accidents' points go in by batches. A point the file refuses is
// warned about and its record still written; an accident whose point and
// record are both refused leaves its number to the next one, whose point the
// file refuses as well (it refuses the number); a point refused in a later
// batch loses only its point. The warnings come in the order of the rows.
TEST_F(PolImportRows, PointsRefusedInABatchAreWarnedAboutAndANumberNothingTookGoesToTheNextAccident)
{
    OpenAccidents()->Close();
    OpenGrf()->Close();
    karbo::test::StoreFileExec(World.DatabaseDir(Db),
                               u("CREATE TRIGGER odmitni BEFORE INSERT ON \"MAPA\" WHEN NEW.\"Level\" = 10 AND "
                                 "NEW.\"Number\" IN (2, 280) BEGIN SELECT RAISE(ABORT, 'odmítnuto'); END"));
    karbo::test::StoreFileExec(World.DatabaseDir(Db),
                               u("CREATE TRIGGER odmitni_zaznam BEFORE INSERT ON \"MAPA_NehPol\" WHEN NEW.\"Id\" = 'S2' "
                                 "BEGIN SELECT RAISE(ABORT, 'odmítnuto'); END"));
    QList<TCells> rows;
    for (int i = 1; i <= 300; ++i)
        rows.append({{u("p1"), u("S") + QString::number(i)},
                     {u("p6"), u("1")},
                     {u("x"), QString::number(-(1000 + i))},
                     {u("y"), QString::number(2000 + i)}});
    const auto import = Import(TextFile(u("nehody.csv"), rows, false));
    import->SetUzemi(true);
    import->PerformProcessing(pmProgress);
    ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();
    const QStringList ids = AccidentIds();
    EXPECT_EQ(ids.size(), 299);
    EXPECT_FALSE(ids.contains(u("S2")));
    for (const auto& [id, number] : {std::pair{"S1", 1}, std::pair{"S3", 2}, std::pair{"S4", 3},
                                     std::pair{"S281", 280}, std::pair{"S300", 299}})
        EXPECT_EQ(Accident(u(id)).Idt, TGrfIdt::Make(1, 10, 0, number)) << id;
    const QStringList points = AccidentPoints();
    EXPECT_EQ(points.size(), 297);
    EXPECT_TRUE(points.contains(u("3 1004,2004"))) << points.mid(0, 5).join(u'|').toStdString();
    EXPECT_EQ(points.filter(QRegularExpression(u("^(2|280) "))), QStringList());
    // The file's missing columns are warned about too, once each.
    const QStringList warnings = Lines(iconWarning).filter(QRegularExpression(u("^(Objekt|Záznam) ")));
    ASSERT_EQ(warnings.size(), 4) << warnings.join(u'|').toStdString();
    for (const int k : {0, 2, 3})
        EXPECT_TRUE(warnings[k].startsWith(u("Objekt ")) && warnings[k].endsWith(u(" nejde zapsat")))
            << warnings[k].toStdString();
    EXPECT_EQ(warnings[1], u("Záznam ") + GrfIdtToStr(TGrfIdt::Make(1, 10, 0, 2)) + u(" nejde zapsat"));
    EXPECT_EQ(import->Counts(), (TPolImportCounts{0, 300, 0, 300, 0}));
}

TEST_F(PolImportRows, APlacedAccidentWithoutCadastreLiesOutsideTheTownUnlessP5aSays)
{
    SetZefu(true);
    const auto import = Import(TextFile(u("nehody.csv"),
                                        {{{u("p1"), u("K1")}, {u("f"), u("3000")}, {u("g"), u("4000")}}}, true));
    import->SetUzemi(true);
    import->PerformProcessing(pmProgress);
    ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(Accident(u("K1")).Lokalita, 2);
    EXPECT_EQ(Accident(u("K1")).Cadaster, 0);

    Layers->Cad = std::make_shared<TFixedCadasters>();
    Layers->Cad->Answer = 44;
    const auto second = Import(TextFile(u("nehody2.csv"),
                                        {{{u("p1"), u("K2")}, {u("f"), u("3000")}, {u("g"), u("4000")}},
                                         {{u("p1"), u("K3")}, {u("f"), u("3000")}, {u("g"), u("4000")}}},
                                        true));
    second->SetUzemi(true);
    second->PerformProcessing(pmProgress);
    ASSERT_TRUE(second->Completed()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(Accident(u("K2")).Cadaster, 44);
    EXPECT_EQ(Accident(u("K2")).Lokalita, 0);

    // A grid with "p5a" has the last word for an accident on no node.
    Layers->Cad.reset();
    const auto third = Import(TextFile(u("nehody3.csv"),
                                       {{{u("p1"), u("K4")}, {u("p5a"), u("1")}, {u("f"), u("3000")}, {u("g"), u("4000")}}},
                                       true));
    third->SetUzemi(true);
    third->PerformProcessing(pmProgress);
    ASSERT_TRUE(third->Completed()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(Accident(u("K4")).Lokalita, 1);
}

// ---- the territory

struct TTerritoryCase
{
    const char* Name;
    const char* F;
    const char* G;
    bool Uzemi;
    bool Written;
    bool Point;
    const char* Info;
};

void PrintTo(const TTerritoryCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TTerritoryCase territoryCases[] = {
    {"InsideIsWrittenWithItsPoint", "1500", "2500", false, true, true, ""},
    {"OutsideIsNeitherWrittenNorCounted", "5000", "2500", false, false, false, ""},
    {"OutsideWithTheTerritoryOption", "5000", "2500", true, true, true, ""},
    {"NoCoordinatesWithoutNodes", "0", "0.00005", false, true, false,
     "Nehoda T1 nemá souřadnice ani není zařazena k úzlu či úseku"},
};

class PolImportTerritory : public PolImportRows, public testing::WithParamInterface<TTerritoryCase>
{
};

TEST_P(PolImportTerritory, DecidesWhetherAndHowTheAccidentIsWritten)
{
    const TTerritoryCase& c = GetParam();
    SetZefu(true);
    TMapRectF rect;
    rect.P1 = TMapCoordF(2000, 1000);
    rect.P2 = TMapCoordF(3000, 2000);
    World.Asc->SetWorkingRect(rect);
    const auto import =
        Import(TextFile(u("nehody.csv"), {{{u("p1"), u("T1")}, {u("f"), u(c.F)}, {u("g"), u(c.G)}}}, true));
    import->SetUzemi(c.Uzemi);
    import->PerformProcessing(pmProgress);
    ASSERT_TRUE(import->Completed()) << Shown.join(u'|').toStdString();
    EXPECT_EQ(AccidentIds(), c.Written ? QStringList{u("T1")} : QStringList());
    EXPECT_EQ(import->Counts().NewRecords, c.Written ? 1 : 0);
    EXPECT_EQ(AccidentPoints(), c.Point ? QStringList{u("1 ") + u(c.F) + u(",") + u(c.G)} : QStringList());
    EXPECT_EQ(import->Counts().NewObjects, c.Point ? 1 : 0);
    EXPECT_EQ(Accident(u("T1")).GrfObj, c.Point);
    if (*c.Info) {
        EXPECT_TRUE(Lines(iconInfo).contains(u(c.Info))) << Lines(iconInfo).join(u'|').toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Police, PolImportTerritory, testing::ValuesIn(territoryCases),
                         [](const testing::TestParamInfo<TTerritoryCase>& i) { return std::string(i.param.Name); });

} // namespace polimportrowstest
