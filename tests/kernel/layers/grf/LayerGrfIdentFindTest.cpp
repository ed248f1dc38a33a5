// The text search of the graphic-file layer over real graphic files and
// real attribute tables of the application in a store of the embedded
// engine: by object number and through the searchable columns of the
// application's databases.
#include "LayerGrfDrawFixture.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/ida/IdaRecord.h"

#include <ostream>

namespace layergrfidentfindtest {

using namespace grftest;

namespace {

// The location service as the search asks it.
class TLocation : public ILocalizationMgr
{
public:
    // The limit applies to each database searched. Twenty is more than the rows any test writes;
    // one case lowers it to 1.
    int32_t Most = 20;
    int32_t GetFindTextMax() override { return Most; }
};

// The application with real attribute tables, recording how the search
// opens them.
class TFindApp : public TDrawApp
{
public:
    // One entry for each opening: table, level, CanCreate and ShowMsg, with the flags as 0 or 1.
    // "NUMS 1 0 0" is level 1 of NUMS, opened without creation or messages.
    QStringList Opened;
    std::shared_ptr<IDbFile> PrimaryDatabase(const QString& GrfTableName, const QString& Password, uint16_t Level,
                                             bool CanCreate, bool ShowMsg) override
    {
        Opened << QStringLiteral("%1 %2 %3 %4").arg(GrfTableName).arg(Level).arg(CanCreate).arg(ShowMsg);
        // The real opening follows, so the search reads actual tables and not prepared answers.
        return TDrawApp::PrimaryDatabase(GrfTableName, Password, Level, CanCreate, ShowMsg);
    }
};

// Only the column name, the way it is searched and the index it names differ between the tests;
// the other settings are fixed here.
TWizardField W(const char* Name, TWizardFind Find, const char* LinkIndex = "")
{
    return TWizardField::Make(u(Name), wtUnchanged, QString(), wvShow, u(LinkIndex), false, QString(), 0, waDefault,
                              agList, 0, false, Find, false, QString());
}

// The first four columns make up an object's identifier, which ties a row to its object; Name is
// the column searched for text.
TidaFields AttrFields()
{
    return MakeIdaFields({
        TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
        TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
        TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
        TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo"),
        TidaField::Make("Name", "", idaUniString, 40, fmData, "Název"),
    });
}

// 99999999999 wrapped to 32 bits.
constexpr int32_t Wrapped = int32_t(99999999999LL % 4294967296LL);

const TGrfIdt Line12 = TGrfIdt::Make(2, 1, 0, 12);
// The same number as Line12 under another kind and level, so a search for 12 has to return both.
const TGrfIdt Area12 = TGrfIdt::Make(3, 2, 0, 12);
const TGrfIdt Line13 = TGrfIdt::Make(2, 1, 0, 13);
// Number 12 again but with specif 5. The expected results leave it out: the search by number finds
// objects of specif 0.
const TGrfIdt Specif12 = TGrfIdt::Make(2, 1, 5, 12);

class LayerGrfFind : public LayerGrfDraw
{
public:
    void SetUp() override
    {
        LayerGrfDraw::SetUp();
        Location = std::make_shared<TLocation>();
        // The search takes its limit of hits from this service, so it must be in place before
        // FindText is called.
        Map->SetLocalization(Location);
        FindApp = std::make_shared<TFindApp>();
        Grf->SetApp(FindApp);
        // The last object's number is 99999999999 modulo 2^32, that is 1215752191. A search that
        // cut the typed number to 32 bits would find it, and the case BeyondThe32BitNumber would
        // fail.
        MakeFile(u("NUMS"), {Line(Line12, 1000, LineColor), Area(Area12, AreaColor), Line(Line13, 1000, LineColor),
                             Line(Specif12, 1000, LineColor), Line(TGrfIdt::Make(2, 1, 0, Wrapped), 1000, LineColor)});
        MakeFile(u("OTHER"), {Line(Line12, 960, LineColor)});
        // NUMS gets index 0 and OTHER index 1; the cases that change the use or order of files
        // rely on this.
        AttachAll({u("NUMS"), u("OTHER")});
        // OTHER is drawn and identified nowhere.
        for (TWinID w = 0; w < WinIDCount; ++w) {
            // The search still returns OTHER's line, so neither flag limits it.
            FileCfg(u("OTHER"))->SetDraw(w, false);
            FileCfg(u("OTHER"))->SetIdent(w, false);
        }
    }
    void TearDown() override
    {
        // The service is detached before the base takes the fixture apart.
        Map->SetLocalization(nullptr);
        LayerGrfDraw::TearDown();
    }

    // The searchable table "_Atr" of level 1 with a row per identifier and
    // name; the search looks for a part of the name.
    void RegisterNames(const QList<QPair<TGrfIdt, QString>>& Rows)
    {
        const TidaFields fields = AttrFields();
        FindApp->RegisterDatabase(1, u("_Atr"), TVersion::Make(1, 0), IdaRecordSize(fields), fields, Indices(),
                                  MakeWizardFields({W("Kind", wfNone), W("Level", wfNone), W("Specif", wfNone),
                                                    W("Number", wfNone), W("Name", wfContainText)}),
                                  QString());
        // Creation is allowed here because the table does not exist yet; the search itself opens
        // tables without it.
        const IDbFilePtr table = FindApp->PrimaryDatabase(u("NUMS"), QString(), 1, true, false);
        ASSERT_TRUE(table);
        for (const auto& [idt, name] : Rows) {
            QByteArray rec(table->GetDataSource()->GetRecordSize(), '\0');
            // The record is set to nulls first, then each column is given its value.
            table->RecordNull(rec.data());
            table->GetDataSource()->SetValue(rec.data(), u("Kind"), uint(idt.Kind));
            table->GetDataSource()->SetValue(rec.data(), u("Level"), uint(idt.Level));
            table->GetDataSource()->SetValue(rec.data(), u("Specif"), idt.Specif);
            table->GetDataSource()->SetValue(rec.data(), u("Number"), idt.Number);
            table->GetDataSource()->SetValue(rec.data(), u("Name"), name);
            ASSERT_TRUE(table->Write(rec.data()));
        }
        table->Close();
        // Writing the rows opened the table too; the log is emptied so that it holds the search's
        // openings alone.
        FindApp->Opened.clear();
    }
    void RegisterNames() { RegisterNames({{Line12, u("Silnice 12")}, {Line13, u("Most")}}); }
    // A table "_Pozn" of level 2 whose searchable column names an index
    // the table lacks: every search in it fails.
    void RegisterBroken()
    {
        const TidaFields fields = AttrFields();
        // "Chybi" is not among Indices(), which defines just "Idt", so the equality search on Name
        // has no index to use.
        FindApp->RegisterDatabase(2, u("_Pozn"), TVersion::Make(1, 0), IdaRecordSize(fields), fields, Indices(),
                                  MakeWizardFields({W("Kind", wfNone), W("Level", wfNone), W("Specif", wfNone),
                                                    W("Number", wfNone), W("Name", wfEqualText, "Chybi")}),
                                  QString());
        // The table is created so that the failure comes from the search in it; a table that does
        // not exist is skipped silently.
        ASSERT_TRUE(FindApp->PrimaryDatabase(u("NUMS"), QString(), 2, true, false));
        FindApp->Opened.clear();
    }
    // A table "_Tichy" of level 2 without searchable columns.
    void RegisterSilent()
    {
        // Registered but not created, since the search is expected to pass it by without opening
        // it.
        const TidaFields fields = AttrFields();
        FindApp->RegisterDatabase(2, u("_Tichy"), TVersion::Make(1, 0), IdaRecordSize(fields), fields, Indices(),
                                  MakeWizardFields({W("Kind", wfNone), W("Level", wfNone), W("Specif", wfNone),
                                                    W("Number", wfNone), W("Name", wfNone)}),
                                  QString());
    }
    static TidaIndices Indices()
    {
        return MakeIdaIndices({TidaIndex::Make(u("Idt"), "Kind;Level;Specif;Number", "Číslo", true, true, false,
                                               false)});
    }

    QStringList Find(const QString& Text, TReadResult* Result = nullptr)
    {
        TMapObjects found;
        const TReadResult r = Grf->FindText(Text, found);
        if (Result)
            *Result = r;
        QStringList out;
        for (int i = 0; i < found.GetCount(); ++i) {
            const IMapObjectPtr o = found.GetObject(i);
            const TGrfIdt idt = o->GetIdt();
            out << QStringLiteral("%1:%2.%3.%4.%5")
                       .arg(o->GetTable().TableName)
                       .arg(idt.Kind)
                       .arg(idt.Level)
                       .arg(idt.Specif)
                       .arg(idt.Number);
        }
        return out;
    }

    std::shared_ptr<TLocation> Location;
    std::shared_ptr<TFindApp> FindApp;
};

struct TFindCase
{
    const char* Name;
    const char* Text;
    // May be empty, in which case the files are searched with no attribute table registered.
    std::function<void(LayerGrfFind&)> Prepare;
    // Compared with the order of the hits, not just their set.
    QStringList Found;
    TReadResult Result;
    // The start of each drawing-report line.
    QStringList Report;
};
void PrintTo(const TFindCase& Case, std::ostream* os) { *os << Case.Name; }

class LayerGrfFindCases : public LayerGrfFind, public testing::WithParamInterface<TFindCase>
{
};

TEST_P(LayerGrfFindCases, FindsWhatTheTextAsksFor)
{
    const TFindCase& c = GetParam();
    // Calling an empty std::function throws, so cases with nullptr are skipped here.
    if (c.Prepare)
        c.Prepare(*this);
    TReadResult result = lrError;
    EXPECT_EQ(Find(u(c.Text), &result), c.Found);
    EXPECT_EQ(result, c.Result);
    const QStringList report = Report();
    // The sizes must agree before the loop indexes both lists.
    ASSERT_EQ(report.size(), c.Report.size()) << report.join(u("|")).toStdString();
    for (int i = 0; i < report.size(); ++i)
        EXPECT_TRUE(report[i].startsWith(c.Report[i])) << report[i].toStdString();
}

const auto Names = [](LayerGrfFind& f) { f.RegisterNames(); };

// Text becomes a number only if it is one above zero that fits: "012" is searched as 12, while
// "x12", "0" and "-12" give no hits by number.
const TFindCase kFindCases[] = {
    // The file searched first is the one drawn last in window 0 (OTHER);
    // within a file levels and kinds in order, then the databases; the
    // table's row of line 12 does not add it again.
    {"Number12",
     "12",
     Names,
     {u("OTHER:2.1.0.12"), u("NUMS:2.1.0.12"), u("NUMS:3.2.0.12")},
     lrOK,
     {}},
    {"LeadingZero", "012", nullptr, {u("OTHER:2.1.0.12"), u("NUMS:2.1.0.12"), u("NUMS:3.2.0.12")}, lrOK, {}},
    {"TextThroughTheDatabase", "most", Names, {u("NUMS:2.1.0.13")}, lrOK, {}},
    {"TextFindingANumberedObjectOnce", "silnice", Names, {u("NUMS:2.1.0.12")}, lrOK, {}},
    {"LetterFirstSearchesNoNumber", "x12", Names, {}, lrOK, {}},
    {"ZeroSearchesNoNumber", "0", Names, {}, lrOK, {}},
    {"BeyondThe32BitNumber", "99999999999", Names, {}, lrOK, {}},
    {"NegativeSearchesNoNumber", "-12", nullptr, {}, lrOK, {}},
    {"EmptyText", "", Names, {}, lrOK, {}},
    {"NoActiveFile", "12", [](LayerGrfFind& f) { f.Cfg->SetActiveFileIndex(-1); }, {}, lrOK, {}},
    {"WindowZerosOrderFromItsLast",
     "12",
     [](LayerGrfFind& f) { f.Cfg->SetWindowFileOrder(0, {1, 0}); },
     {u("NUMS:2.1.0.12"), u("NUMS:3.2.0.12"), u("OTHER:2.1.0.12")},
     lrOK,
     {}},
    {"AFileNotInUseIsOutsideTheOrder",
     "12",
     [](LayerGrfFind& f) { f.Cfg->SetFileUse(1, false); },
     {u("NUMS:2.1.0.12"), u("NUMS:3.2.0.12")},
     lrOK,
     {}},
    {"BrokenDatabaseThenTheNext",
     "most",
     [](LayerGrfFind& f) {
         // The order of registration is the order of the search. The failing table comes first
         // here, so the good one after it sets the result to lrOK, though the failure stays in the
         // report.
         f.RegisterBroken();
         f.RegisterNames();
     },
     {u("NUMS:2.1.0.13")},
     lrOK,
     {u("NUMS_Pozn: ")}},
    {"BrokenDatabaseLastGivesTheResult",
     "most",
     [](LayerGrfFind& f) {
         // Now the failing table is searched last and its lrError is returned, yet the hit found
         // before it is kept.
         f.RegisterNames();
         f.RegisterBroken();
     },
     {u("NUMS:2.1.0.13")},
     lrError,
     {u("NUMS_Pozn: ")}},
    {"ADatabaseWithoutSearchableColumnsIsNotOpened",
     "most",
     [](LayerGrfFind& f) {
         // Coming first and absent from the store, the table would be noticed if the search tried
         // to use it; the result and the report show no trace.
         f.RegisterSilent();
         f.RegisterNames();
     },
     {u("NUMS:2.1.0.13")},
     lrOK,
     {}},
    {"AtMostTheLocationServicesMaximumPerDatabase",
     "s",
     [](LayerGrfFind& f) {
         f.RegisterNames();
         f.Location->Most = 1;
     },
     {u("NUMS:2.1.0.12")},
     lrOK,
     {}},
};
INSTANTIATE_TEST_SUITE_P(Cases, LayerGrfFindCases, testing::ValuesIn(kFindCases),
                         [](const testing::TestParamInfo<TFindCase>& Info) { return std::string(Info.param.Name); });

TEST_F(LayerGrfFind, TheDatabasesAreOpenedForEachFileWithoutCreationOrMessages)
{
    RegisterNames();
    RegisterSilent();
    // Text that is no number, so the hit can come from the databases alone.
    Find(u("most"));
    // OTHER has no table of its own: skipped without a word.
    EXPECT_EQ(FindApp->Opened, (QStringList{u("OTHER 1 0 0"), u("NUMS 1 0 0")}));
    EXPECT_TRUE(Shown.isEmpty());
    EXPECT_TRUE(Report().isEmpty()) << Report().join(u("|")).toStdString();
    FindApp->Opened.clear();
    EXPECT_TRUE(Find(QString()).isEmpty());
    // An empty text ends the search before any database is opened.
    EXPECT_TRUE(FindApp->Opened.isEmpty());
}

TEST_F(LayerGrfFind, ObjectsAlreadyListedAreNotAddedAgain)
{
    RegisterNames();
    TMapObjects found;
    ASSERT_EQ(Grf->FindText(u("12"), found), lrOK);
    ASSERT_EQ(found.GetCount(), 3);
    ASSERT_EQ(Grf->FindText(u("silnice"), found), lrOK);
    EXPECT_EQ(found.GetCount(), 3);
    // The objects carry their file and layer.
    EXPECT_EQ(found.GetObject(1)->GetLayerType(), ltGrf);
    EXPECT_EQ(found.GetObject(1)->GetTable().DatabaseName, Db);
}

} // namespace

} // namespace layergrfidentfindtest
