// The selection of map objects by streets, sections and crossings on a real
// store: the street world's network and the user's selections, and beside
// them a graphic file "Mapa" in a database of its own with application
// tables whose columns have the street and crossing types of the police
// accident table, described by a test application interface. The dialogs run
// as the program runs them, also through the street-network layer's
// operations.
#include "StreetNetWorld.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/layers/streets/gui/SelectByDlg.h"
#include "kernel/layers/streets/layer/LayerStn.h"
#include "support/SelectionNumbers.h"
#include "support/StandInGrfCache.h"

#include <QPushButton>
#include <QRadioButton>
#include <QSet>

namespace selectbydlgtest {

namespace {

const QString GrfDb = QStringLiteral("Grafika");
// The application tables are named by this name followed by the suffix of the database, for
// example "Mapa_NehPol".
const QString GrfTable = QStringLiteral("Mapa");

// An application database: its level, suffix and columns (name and type;
// the type wtUnchanged names a column the table has without describing it).
struct TAppDb
{
    uint16_t Level;
    const char* Suffix;
    QList<std::pair<const char*, TWizardDataType>> Columns;
};

// Level 10: the accidents, with a street and both crossing columns.
// Level 11: without a second crossing column. Level 12: a level the file
// lacks. Level 13: a database whose table was never made.
const QList<TAppDb> AppDbs{
    {10, "_NehPol", {{"Street", wtStreet}, {"Lap1", wtCrossing1}, {"Lap2", wtCrossing2}}},
    {11, "_Bez", {{"Street", wtStreetNumber}, {"Lap1", wtCrossing1}}},
    {12, "_Cizi", {{"Street", wtStreet}, {"Lap1", wtCrossing1}, {"Lap2", wtCrossing2}}},
    {13, "_Zadna", {{"Street", wtStreet}, {"Lap1", wtCrossing1}, {"Lap2", wtCrossing2}}},
};

// The application rows: object number, level, street, first and second
// crossing. Section 51 (51 - 52) and 60 (60 - 61) lie in street 2, 201 in 5.
struct TAppRow
{
    int32_t Number;
    uint16_t Level;
    // A section is held as its two end crossings. An object at a crossing has 0 in Lap1 and the
    // crossing in Lap2, so row 4 (0, 51) lies at crossing 51 while row 5 (51, 0) does not count as
    // lying there.
    int32_t Street, Lap1, Lap2;
};
// Some rows are there so as not to be found: 5 has its crossing in the wrong column, and 201 would
// fit street 2 and crossing 51 but lies on level 12, which the file lacks. The numbers are unique
// across the levels, so results can be compared by number alone.
const QList<TAppRow> AppRows{
    {1, 10, 2, 51, 52}, {2, 10, 2, 60, 61}, {3, 10, 5, 201, 202}, {4, 10, 7, 0, 51}, {5, 10, 7, 51, 0},
    {6, 10, 8, 0, 60},  {101, 11, 2, 0, 0}, {102, 11, 9, 0, 0},   {201, 12, 2, 0, 51},
};

// The list is filled by Register, one entry for each call, and read by index; an index must lie
// between 0 and the count less one.
class TApp : public IGrfAppInterface
{
public:
    int GetDatabaseCount() override { return int(Dbs.size()); }
    TGrfAppDatabaseRec GetDatabaseRec(int Index) override { return Dbs.at(Index); }
    QList<TGrfAppDatabaseRec> Dbs;
};

// A graphic layer reduced to what the selection needs: the names of the file, the application
// interface and the current selection. An established selection arrives through SetSelectFile, and
// the tests read it back from the same field.
class TGrf : public ILayerGRF
{
public:
    TLayerType GetLayerType() override { return ltGrf; }
    QString ActiveDatabaseName() override { return GrfDb; }
    QString ActiveTableName() override { return GrfTable; }
    IGrfAppInterfacePtr GetApp() override { return App; }
    ISelectFilePtr SelectFile() override { return Selection; }
    void SetSelectFile(const ISelectFilePtr& Value) override { Selection = Value; }
    std::shared_ptr<TApp> App = std::make_shared<TApp>();
    ISelectFilePtr Selection;
};

class TLayers : public TLapLayers
{
public:
    std::shared_ptr<ILayerGRF> GetGrf() override { return GrfLayer; }
    std::shared_ptr<TGrf> GrfLayer = std::make_shared<TGrf>();
};

// The file's levels 10, 11 and 13.
class TLevelsCache : public TStandInGrfCache
{
public:
    using TStandInGrfCache::CreateDefinition;
    std::shared_ptr<INVObject> CreateDefinition(TLayerType, const QString& Database, const QString& Table,
                                                const QString&, uint8_t Kind, int32_t, int32_t, bool) override
    {
        // The levels are handed out only for the definition kind of levels and only for this one
        // graphic file. Any other request gets null.
        return Kind == TObjLevels::Kind && Database == GrfDb && Table == GrfTable ? Levels : nullptr;
    }
    std::shared_ptr<TObjLevels> Levels = NewMapObject<TObjLevels>();
};

// Puts a graphic layer, its level definitions and the application tables beside the street network
// of the base class, so that a dialog can go from marked streets or crossings to the objects of
// the file.
class SelectBy : public StreetNetWorld
{
protected:
    void SetUp() override
    {
        StreetNetWorld::SetUp();
        // A fatal assertion in the base SetUp only leaves that function. Without this test the
        // setup would go on with a world that is not fully built.
        if (HasFatalFailure())
            return;
        Layers2->Stn = NetStn;
        Layers2->Grf = Layers2->GrfLayer;
        Map->SetLayers(Layers2);
        // Level 12 is left out although it has a description, a table and a row; its objects must
        // therefore stay out of the results.
        for (const uint16_t level : {10, 11, 13})
            Cache->Levels->AddLevel(level, QStringLiteral("Nehody\\%1").arg(level));
        Map->SetGRFCache(Cache);
        ASSERT_TRUE(World->CreateDatabase(GrfDb));
        TIdaError error;
        ASSERT_TRUE(TGrfFile::Open(GrfDb, GrfTable, QString(), true, error)) << IdaErrorToStr(error).toStdString();
        // The tables have to exist before the rows below are inserted. Level 13 is described to
        // the application but gets no table, so the search meets a description with nothing behind
        // it.
        for (const TAppDb& db : AppDbs)
            Register(db, db.Level != 13);
        // The first arg() call fills the table suffix and the optional column name, the chained
        // calls the values. Row 4 becomes an insert into "Mapa_NehPol" with the values (1, 10, 0,
        // 4, 7, 0, 51). For level 11 both the column Lap2 and its value become empty text, so row
        // 101 ends in (1, 11, 0, 101, 2, 0).
        for (const TAppRow& row : AppRows)
            AppSql(QStringLiteral("INSERT INTO \"Mapa%1\" (Kind, Level, Specif, Number, Street, Lap1%2) VALUES "
                                  "(1, %3, 0, %4, %5, %6%7)")
                       .arg(row.Level == 10 ? QStringLiteral("_NehPol") : row.Level == 11 ? QStringLiteral("_Bez") : QStringLiteral("_Cizi"),
                            row.Level == 11 ? QString() : QStringLiteral(", Lap2"))
                       .arg(row.Level)
                       .arg(row.Number)
                       .arg(row.Street)
                       .arg(row.Lap1)
                       .arg(row.Level == 11 ? QString() : QStringLiteral(", %1").arg(row.Lap2)));
    }
    void TearDown() override
    {
        // The selection was assigned with the session of the base class, so it and the layers are
        // let go before the base tears its world down.
        Layers2->GrfLayer->Selection.reset();
        Layers2.reset();
        StreetNetWorld::TearDown();
    }

    // Describes an application database to the application and, when Make,
    // creates its table with the key and its columns.
    void Register(const TAppDb& Db, bool Make)
    {
        TGrfAppDatabaseRec rec;
        rec.LevelNumber = Db.Level;
        rec.SuffixName = QString::fromLatin1(Db.Suffix);
        // These four columns identify an object and form the unique key created below; the columns
        // of the particular database follow them.
        TidaFields fields = MakeIdaFields({TidaField::Make("Kind", "", idaByte, 0, fmData, "Druh"),
                                           TidaField::Make("Level", "", idaWord16, 0, fmData, "Vrstva"),
                                           TidaField::Make("Specif", "", idaInt32, 0, fmData, "Specifikace"),
                                           TidaField::Make("Number", "", idaInt32, 0, fmData, "Číslo")});
        for (const auto& [name, type] : Db.Columns) {
            fields << TidaField::Make(name, "", idaInt32, 0, fmData, name);
            // A column of type wtUnchanged still becomes part of the table but is not described,
            // so the application interface does not report it.
            if (type != wtUnchanged) {
                TWizardField w;
                w.Name = QString::fromLatin1(name);
                w.DataType = type;
                rec.WizardDef << w;
            }
        }
        // The description is appended, never replaced. A second call for the same level leaves
        // both descriptions in the list, which the case with the failing query uses.
        Layers2->GrfLayer->App->Dbs << rec;
        if (Make) {
            ASSERT_TRUE(World->Ida->TableCreate(
                Session, GrfDb, GrfTable + rec.SuffixName, QString(), fields,
                MakeIdaIndices({TidaIndex::Make("Idt", "Kind;Level;Specif;Number", "Objekt", true, true, false, false)}),
                TidaTableInfo::Make(ftAppDatabase, TVersion{0, 1}, 0, 7, QStringLiteral("Karbolinex")), false,
                QString()))
                << World->Ida->GetLastErrorText().toStdString();
        }
    }
    void AppSql(const QString& Statement)
    {
        EXPECT_TRUE(World->Ida->ExecQuery(Session, GrfDb, QString(), Statement, 0))
            << Statement.toStdString() << ": " << World->Ida->GetLastErrorText().toStdString();
    }
    // A selection of the file holding the level-10 or level-11 objects numbered Numbers.
    ISelectFilePtr SetOf(const QList<int32_t>& Numbers)
    {
        const TSelectFilePtr set = TSelectFile::Create();
        set->Assign(Session, GrfDb, GrfTable, QString(), false);
        // The level follows from the number: 1 to 6 lie on level 10, 101 and 102 on level 11. Row
        // 201 of level 12 cannot be selected this way. Kind 1 and Specif 0 match the inserted
        // rows.
        for (const int32_t n : Numbers)
            set->Insert(TGrfIdt::Make(1, n > 100 ? 11 : 10, 0, n), 1);
        return set;
    }
    // Reads whatever selection the layer holds now, be it the one set by the test or the one
    // established by the dialog.
    QSet<int32_t> Selected() { return SelectionNumbers(Layers2->GrfLayer->Selection); }

    std::shared_ptr<TLayers> Layers2 = std::make_shared<TLayers>();
    std::shared_ptr<TLevelsCache> Cache = std::make_shared<TLevelsCache>();
};

// The three dialogs by what tells them apart.
enum class TKind { Street, Lap, Crossing };

class SelectByCases : public SelectBy
{
protected:
    // Marks the rows Keys (streets, first crossings of sections or
    // crossings) in the user's selection of the kind.
    void Mark(TKind Kind, const QList<int>& Keys)
    {
        // Streets and crossings are marked by the key column of their own table, sections through
        // the base class's overload that takes only the keys. Marking must come before Run, since
        // the dialog is to open with the rows already marked.
        switch (Kind) {
        case TKind::Street: Preselect(SelectStreetName, StreetTableName, QStringLiteral("StreetNumber"), Keys); break;
        case TKind::Lap: Preselect(Keys); break;
        case TKind::Crossing:
            Preselect(SelectCrossingName, CrossingTableName, QStringLiteral("CrossingNumber"), Keys);
            break;
        }
    }
    // Runs the layer's operation of Kind on a layer of the program's own,
    // Body answering the dialog, and gives the layer's count of open
    // browsers that Body saw.
    int Run(TKind Kind, const std::function<void(TSelectionBrowserDlg&, TSelectByOperation&)>& Body)
    {
        TLayerStn layer;
        // Stays -1 when no dialog ran, so a caller comparing the count with 1 also notices that
        // the operation opened nothing.
        int seen = -1;
        // Takes the place of the modal loop: the dialog is shown, the body acts on it, and the
        // result goes back to the layer as if a user had answered. The hook refers to locals of
        // this call, so each run installs its own.
        TAplikRes::ExecDialog = [&](QDialog& d) {
            ++Runs;
            d.show();
            QApplication::processEvents();
            seen = layer.GetBrowserCount();
            auto* form = dynamic_cast<TSelectionBrowserDlg*>(&d);
            TSelectByOperation* op = nullptr;
            // The three dialogs share the browser base class, but the operation panel is a member
            // of each concrete class, so it is reached by trying the casts in turn.
            if (auto* s = dynamic_cast<TSelectByStreetDlg*>(&d))
                op = &s->Operation;
            else if (auto* l = dynamic_cast<TSelectByLapDlg*>(&d))
                op = &l->Operation;
            else if (auto* c = dynamic_cast<TSelectByCrossingDlg*>(&d))
                op = &c->Operation;
            EXPECT_TRUE(form && op) << "another dialog ran: " << d.metaObject()->className();
            if (form && op)
                Body(*form, *op);
            // A body may leave the dialog open, as the tests of staying open do. It is then
            // rejected so that the layer's operation can finish; an accepted dialog is hidden by
            // now and keeps its result.
            if (d.isVisible())
                d.reject();
            return d.result();
        };
        switch (Kind) {
        case TKind::Street: layer.SelectByStreet(); break;
        case TKind::Lap: layer.SelectByStreetLap(); break;
        case TKind::Crossing: layer.SelectByCrossing(); break;
        }
        // However the dialog ended, the layer must have given up its count by the time the
        // operation returns.
        EXPECT_EQ(layer.GetBrowserCount(), 0);
        return seen;
    }
    // Filtering by kind lets a test look at the question, the warning or the error separately,
    // whatever else was shown.
    QStringList Messages(TAniDialogType Kind) const
    {
        QStringList texts;
        for (const TShown& s : Shown)
            if (s.Kind == Kind)
                texts << s.Msg;
        return texts;
    }
};

// ---------------------------------------------------------------- the form

struct TFormCase
{
    const char* Name;
    TKind Kind;
    const char* Caption;
    const char* OkHint;
};
void PrintTo(const TFormCase& c, std::ostream* os) { *os << c.Name; }

class SelectByForm : public SelectByCases, public testing::WithParamInterface<TFormCase>
{
};

TEST_P(SelectByForm, ShowsItsCaptionAndOffersOkAndCombiningOnlyWithSomethingToCombine)
{
    const TFormCase& c = GetParam();
    for (const bool current : {false, true}) {
        // The first pass has no current selection and the second has one object. Adding and
        // intersecting need something to combine with, so their buttons must be enabled in the
        // second pass only.
        Layers2->GrfLayer->Selection = current ? SetOf({3}) : nullptr;
        const int seen = Run(c.Kind, [&](TSelectionBrowserDlg& Form, TSelectByOperation& Op) {
            EXPECT_EQ(Form.windowTitle(), QString::fromUtf8(c.Caption));
            EXPECT_EQ(Form.OkBtn->toolTip(), QString::fromUtf8(c.OkHint));
            EXPECT_TRUE(Op.NewRad->isChecked());
            EXPECT_EQ(Op.DisjunctionRad->isEnabled(), current);
            EXPECT_EQ(Op.ConjunctionRad->isEnabled(), current);
            EXPECT_EQ(Op.ConjunctionRad->toolTip(),
                      QStringLiteral("Do nového výběru se dostanou pouze ty objekty, které byly již v původním "
                                     "výběru (průnik)"));
            EXPECT_FALSE(Form.OkBtn->isEnabled()) << "nothing marked";
            const int first = RowLap(Form, Form.IdaBrowser->RootNode()->Children.front().get());
            ClickBox(Form, first, true);
            EXPECT_TRUE(Form.OkBtn->isEnabled()) << "a row marked";
            // A double click chooses nothing: the dialog stays.
            Focus(Form, first);
            // The signal is emitted directly for the row just focused. In this dialog a double
            // click must not count as a choice, so the dialog has to be still visible afterwards.
            Q_EMIT Form.IdaBrowser->doubleClicked(Form.IdaBrowser->currentIndex());
            EXPECT_TRUE(Form.isVisible());
            // The mark is taken back so that the second pass starts with nothing marked, as its
            // check of the OK button expects.
            ClickBox(Form, first, false);
        });
        EXPECT_EQ(seen, 1) << "the layer counts the dialog while it is open";
    }
}

// Streets and sections share one caption, and only the hint of the OK button tells them apart. The
// two spaces in the caption for crossings belong to the compared text.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectByForm,
    testing::Values(TFormCase{"Street", TKind::Street, "Výběr objektů podle příslušnosti k úsekům uliční sítě",
                              "Vybrat objekty podle vybraných ulic"},
                    TFormCase{"Lap", TKind::Lap, "Výběr objektů podle příslušnosti k úsekům uliční sítě",
                              "Vybrat objekty podle vybraných úseků uliční sítě"},
                    TFormCase{"Crossing", TKind::Crossing,
                              "Výběr objektů podle příslušnosti ke křižovatkám  uliční sítě", ""}),
    testing::PrintToStringParamName());

// ---------------------------------------------------------------- the selection

enum class TCombine { New, Add, Intersect };

struct TRunCase
{
    const char* Name;
    TKind Kind;
    QList<int> Marked;
    TCombine Combine;
    // An empty list means that the layer has no selection at all, not that it has an empty one.
    QList<int32_t> Current;
    // Used twice: as the objects finally selected and, by its size, as the number named in the
    // question.
    QSet<int32_t> Expected;
};
void PrintTo(const TRunCase& c, std::ostream* os) { *os << c.Name; }

class SelectByRun : public SelectByCases, public testing::WithParamInterface<TRunCase>
{
};

TEST_P(SelectByRun, SelectsTheObjectsOfTheMarkedRowsAndEstablishesThemAfterYes)
{
    const TRunCase& c = GetParam();
    Mark(c.Kind, c.Marked);
    if (!c.Current.isEmpty())
        Layers2->GrfLayer->Selection = SetOf(c.Current);
    bool closed = false;
    // The radio button has to be set before OK is clicked, because the click runs the search, asks
    // the question and closes the dialog in one go.
    Run(c.Kind, [&](TSelectionBrowserDlg& Form, TSelectByOperation& Op) {
        (c.Combine == TCombine::Add ? Op.DisjunctionRad : c.Combine == TCombine::Intersect ? Op.ConjunctionRad
                                                                                           : Op.NewRad)
            ->setChecked(true);
        Form.OkBtn->click();
        closed = !Form.isVisible() && Form.result() == QDialog::Accepted;
    });
    EXPECT_TRUE(closed);
    // The number is that of the combined result, not of the objects found. In "StreetsAdded"
    // street 5 yields only object 3, but together with 4 and 102 the question speaks of 3 objects.
    EXPECT_EQ(Messages(dtQST), QStringList{QStringLiteral("Nalezeno %1 objektů. Ustavit je jako nový výběr?")
                                               .arg(c.Expected.size())});
    EXPECT_EQ(Selected(), c.Expected);
    // Level 13 has a description but no table; it has to be passed over without an error message.
    EXPECT_TRUE(Messages(dtERR).isEmpty()) << Messages(dtERR).join(u'\n').toStdString();
}

// Marking crossings 51 and 60 finds rows 4 and 6, whose first column is 0, but not 5, nor 201 on
// the foreign level. In "StreetsIntersected" street 2 yields 1, 2 and 101, of which the current 1,
// 3 and 101 keep 1 and 101. In "LapsIntersected" sections 51 and 201 yield 1 and 3, of which 3
// remains.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectByRun,
    testing::Values(
        // Level 11 has the street column; level 12 is no level of the file.
        TRunCase{"Streets", TKind::Street, {2, 5}, TCombine::New, {}, {1, 2, 3, 101}},
        // Level 11 lacks the second crossing column: not searched.
        TRunCase{"Laps", TKind::Lap, {51, 60}, TCombine::New, {}, {1, 2}},
        // Only the rows with 0 in the first crossing column.
        TRunCase{"Crossings", TKind::Crossing, {51, 60}, TCombine::New, {}, {4, 6}},
        TRunCase{"StreetsAdded", TKind::Street, {5}, TCombine::Add, {4, 102}, {3, 4, 102}},
        // Only the levels of the current selection are searched.
        TRunCase{"StreetsIntersected", TKind::Street, {2}, TCombine::Intersect, {1, 3, 101}, {1, 101}},
        TRunCase{"LapsIntersected", TKind::Lap, {51, 201}, TCombine::Intersect, {3, 4}, {3}}),
    testing::PrintToStringParamName());

// ---------------------------------------------------------------- staying open

struct TStayCase
{
    const char* Name;
    TKind Kind;
    QList<int> Marked;
    bool Yes;
    // An application database whose column the table does not have.
    bool BrokenDb;
    TAniDialogType Shown;
    const char* Text;
};
void PrintTo(const TStayCase& c, std::ostream* os) { *os << c.Name; }

class SelectByStays : public SelectByCases, public testing::WithParamInterface<TStayCase>
{
};

TEST_P(SelectByStays, KeepsTheDialogOpenAndTheSelectionAsItWas)
{
    const TStayCase& c = GetParam();
    // Adds a second description for level 10 with a column that the existing table does not have.
    // No table is made, so the query itself fails when the dialog searches.
    if (c.BrokenDb)
        Register(TAppDb{10, "_NehPol", {{"Chybi", wtStreet}}}, false);
    Mark(c.Kind, c.Marked);
    // Object 5 lies in street 7 and fits none of the cases, so finding exactly it at the end shows
    // that the selection was not touched.
    Layers2->GrfLayer->Selection = SetOf({5});
    Yes = c.Yes;
    Run(c.Kind, [&](TSelectionBrowserDlg& Form, TSelectByOperation&) {
        Form.OkBtn->click();
        // This has to be checked inside the body, because Run rejects a dialog that is still open
        // as soon as the body returns.
        EXPECT_TRUE(Form.isVisible()) << "the dialog stays open";
    });
    EXPECT_EQ(Messages(c.Shown), QStringList{QString::fromUtf8(c.Text)});
    EXPECT_EQ(Selected(), (QSet<int32_t>{5}));
}

// No object lies in street 40. At crossing 51 there is only row 4, hence the 1 in the question. In
// the last case street 2 has objects in the sound tables too, yet one failing query is enough to
// establish nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, SelectByStays,
    testing::Values(TStayCase{"NoneFound", TKind::Street, {40}, true, false, dtWRN, "Nenalezen žádný objekt!"},
                    TStayCase{"AnsweredNo", TKind::Crossing, {51}, false, false, dtQST,
                              "Nalezeno 1 objektů. Ustavit je jako nový výběr?"},
                    TStayCase{"QueryFails", TKind::Street, {2}, true, true, dtERR,
                              "Chyba při vykonávání SQL dotazu!"}),
    testing::PrintToStringParamName());

TEST_F(SelectByCases, AnExceptionInTheDialogLeavesTheLayerCountingNothing)
{
    TLayerStn layer;
    // The return type is written out because the body only throws; deduced, it would be void and
    // would not fit the hook's result.
    TAplikRes::ExecDialog = [&](QDialog&) -> int {
        EXPECT_EQ(layer.GetBrowserCount(), 1);
        throw EMsg(QStringLiteral("dialog failed"));
    };
    // All three operations use the same layer, so a count left behind by one would also show as 2
    // in the next dialog. Each call has to return normally: the layer catches the exception, and
    // one that escaped would fail the test.
    for (const auto& run : std::initializer_list<std::function<void()>>{
             [&] { layer.SelectByStreet(); }, [&] { layer.SelectByStreetLap(); }, [&] { layer.SelectByCrossing(); }}) {
        run();
        EXPECT_EQ(layer.GetBrowserCount(), 0);
    }
}

} // namespace

} // namespace selectbydlgtest
