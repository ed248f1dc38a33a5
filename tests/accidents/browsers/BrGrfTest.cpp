// The accident application's browser of graphic objects: the joined row of
// an accident with its first pedestrians, vehicles and persons; the joined
// table built in the real store beside the accident table and dropped
// afterwards; the joined-table button, shown only in the "zefu"
// installation's police accident browser; the joined browser opened from
// it, and none for an empty browser.
#include "AnalProgram.h"

#include "accidents/browsers/BrGrf.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjectFactory.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>

namespace brgrftest {

using namespace analprogram;

// ---------------------------------------------------------------- the joined row

TChodciNeh Chodec(const QString& Id, int N)
{
    // Each field is derived from N, so rows can be told apart by content: pedestrian 2 gets
    // category 12 and birth year 1952.
    TChodciNeh c;
    c.Id = Id;
    c.Id_Chod = uint8_t(N);
    c.KategorieChod = int16_t(10 + N);
    c.Osoba.RokNarozeni = uint16_t(1950 + N);
    return c;
}
// Builds the same record for the same arguments, so tests use it both to supply a row and to state
// the expected one. Vehicle 3 has kind 3 and damage 3000.
TVozidloNeh Vozidlo(const QString& Id, int N)
{
    TVozidloNeh v;
    v.Id = Id;
    v.ID_Vozidla = uint8_t(N);
    v.DataVozidlo.DruhVozidla = int16_t(N);
    v.DataVozidlo.SkodaNaVozidle = 1000 * N;
    return v;
}
// OznacOsoby combines both numbers, so persons with equal ID_Nasl in different vehicles still
// differ: person 3 of vehicle 2 gets 203, person 3 of vehicle 9 gets 903.
TNasledkyNeh Nasledek(const QString& Id, int Voz, int N)
{
    TNasledkyNeh n;
    n.Id = Id;
    n.ID_Vozidla = uint8_t(Voz);
    n.ID_Nasl = uint8_t(N);
    n.OznacOsoby = int16_t(100 * Voz + N);
    return n;
}

// Chodci and Vozidla are row counts, and the rows are numbered from 1. Nasledky pairs a vehicle
// number with its count of persons; the vehicle need not be among the rows.
struct TJoinCase
{
    const char* Name;
    int Chodci;
    int Vozidla;
    // Persons per vehicle number.
    std::vector<std::pair<int, int>> Nasledky;
};
// GoogleTest finds this overload by argument-dependent lookup and prints the case name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const TJoinCase& c, std::ostream* os) { *os << c.Name; }

// The cases go over and under the room in a joined row: a fourth vehicle and a sixth person that
// must be left out, persons of vehicle 9 that no row describes, no details at all, and persons
// listed with vehicle 2 ahead of vehicle 1.
const TJoinCase JoinCases[] = {
    {"FourOfEach", 4, 4, {{1, 6}}},
    {"ForeignVehicle", 2, 3, {{9, 4}}},
    {"FourthVehicle", 1, 4, {{4, 2}, {2, 1}}},
    {"Nothing", 0, 0, {}},
    {"PersonsOfTwo", 0, 2, {{2, 3}, {1, 5}}},
};

class JoinedRow : public testing::TestWithParam<TJoinCase>
{};

// Works on records in memory only, so it needs neither the running program nor a store.
TEST_P(JoinedRow, TakesTheFirstRowsOfEachKindAndThePersonsOfItsVehicles)
{
    const TJoinCase& c = GetParam();
    const QString id = QStringLiteral("N1");
    TNehodaPolRec nehoda;
    nehoda.Id = id;
    nehoda.Usmrceno = 2;
    TSouborPolRows chodci, vozidla, nasledky;
    for (int i = 1; i <= c.Chodci; ++i)
        chodci.push_back(Chodec(id, i));
    for (int i = 1; i <= c.Vozidla; ++i)
        vozidla.push_back(Vozidlo(id, i));
    for (const auto& [voz, count] : c.Nasledky)
        for (int i = 1; i <= count; ++i)
            nasledky.push_back(Nasledek(id, voz, i));
    // Rows of another kind in a list are no pedestrians.
    chodci.push_back(Vozidlo(id, 7));

    // The persons come before the vehicles in this argument list, as in the call of BuildSpojTable
    // further down.
    const TSpojNehodaPolRec spoj = SpojNehodaPol(nehoda, chodci, nasledky, vozidla);
    // The accident's own record must arrive unchanged.
    EXPECT_EQ(spoj.NehodaZakl, nehoda);
    // A slot beyond the supplied pedestrians must equal a default-constructed record. With no
    // pedestrians this also proves that the vehicle row appended above did not land in the first
    // slot.
    for (int i = 0; i < cSpojChodci; ++i)
        EXPECT_EQ(spoj.Chod[size_t(i)], i < c.Chodci ? Chodec(id, i + 1) : TChodciNeh()) << i;
    // Vehicles are numbered from 1 in list order, so slot v is expected to hold vehicle v + 1.
    for (int v = 0; v < cSpojVozidla; ++v) {
        const TVozNaslNeh& slot = spoj.Voz_Nasl[size_t(v)];
        const bool has = v < c.Vozidla;
        EXPECT_EQ(slot.Voz, has ? Vozidlo(id, v + 1) : TVozidloNeh()) << v;
        // Expected persons of this slot, cut to the room per vehicle. The count stays 0 when the
        // slot has no vehicle or no pair names it: in ForeignVehicle the pair {9, 4} matches no
        // slot, so those four persons must appear nowhere.
        int persons = 0;
        for (const auto& [voz, count] : c.Nasledky)
            if (has && voz == v + 1)
                persons = std::min(count, cSpojNasledkyVozidla);
        for (int n = 0; n < cSpojNasledkyVozidla; ++n)
            EXPECT_EQ(slot.Nasl[size_t(n)], n < persons ? Nasledek(id, v + 1, n + 1) : TNasledkyNeh())
                << v << "." << n;
    }
}

// The generator turns Name into part of the test name, so names must be unique within the list and
// consist of letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, JoinedRow, testing::ValuesIn(JoinCases),
                         [](const testing::TestParamInfo<TJoinCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- in the running program

// Runs Body on the first visible modal form of type T (polling up to 10 s),
// then closes it.
template <class T>
void WhenUp(const std::function<void(T*)>& Body, int Tries = 1000)
{
    // The call returns at once and the timer fires later from an event loop. It therefore has to
    // be scheduled before the call that opens the modal form, because that call blocks until the
    // form closes. The first look comes after 0 ms, later ones 10 ms apart, which makes 1000
    // retries about 10 s.
    QTimer::singleShot(Tries == 1000 ? 0 : 10, [Body, Tries] {
        // A modal widget of another type, such as a progress display, counts as not up yet and
        // only costs a retry.
        auto* w = dynamic_cast<T*>(QApplication::activeModalWidget());
        if (!w || !w->isVisible()) {
            if (Tries > 0)
                WhenUp<T>(Body, Tries - 1);
            else
                ADD_FAILURE() << "no modal form came up";
            return;
        }
        // Body may close or destroy the form itself. The guarded pointer turns null on
        // destruction, so the closing step below does not touch a dead widget.
        QPointer<QWidget> held(w);
        Body(w);
        if (held && held->isVisible())
            held->close();
    });
}

// The helpers reach the database through Place() and Map, so they are called from inside the body
// passed to Run, while the program is up.
class BrGrfProgram : public AnalProgramTest
{
protected:
    static INehodaPolPtr OpenDetail(tSouboryPol Kind)
    {
        const TAnalPlace p = Place();
        const IidaManagerPtr ida = Map->GetIda();
        TIdaError error;
        INehodaPolPtr d = TNehodaPol::Open(ida->GetSession(ida->GetDefaultSession()), p.Database, p.GrfTable, Kind,
                                           true, error);
        // A failed opening is recorded here, but the null pointer is still returned, so callers
        // test it before use.
        EXPECT_TRUE(d) << IdaErrorToStr(error).toStdString();
        return d;
    }
    // Accidents N1..N<Count>: accident i has i - 1 pedestrians and vehicles
    // (up to 4), and persons of its first vehicle and of vehicle 9.
    void WriteAccidents(int Count)
    {
        // All four tables are opened before the loop and created when missing, so a Count of 0
        // still leaves them in place, only without new rows.
        const IDaradDbFilePtr accidents = OpenDarad(cNehPolSuffix);
        const INehodaPolPtr chodci = OpenDetail(spChodci), vozidla = OpenDetail(spVozidla),
                            nasledky = OpenDetail(spNasledky);
        ASSERT_TRUE(accidents && chodci && vozidla && nasledky);
        for (int i = 1; i <= Count; ++i) {
            TNehodaPolRec n;
            n.Idt = TGrfIdt::Make(1, 10, 0, i);
            n.Id = u("N%1").arg(i);
            n.LehceZraneno = int16_t(i);
            WriteRec(*accidents, n);
            // Accident 1 gets no pedestrians or vehicles, accident 4 gets three, and accidents 5
            // and 6 both get four, one more than a joined row takes.
            const int details = std::min(i - 1, 4);
            for (int k = 1; k <= details; ++k) {
                ASSERT_TRUE(chodci->WriteRec(Chodec(n.Id, k)));
                ASSERT_TRUE(vozidla->WriteRec(Vozidlo(n.Id, k)));
            }
            // Accident i has i + 1 persons in each of the two vehicles, so accident 5 is the first
            // with six. Accident 1 has persons but no vehicle record, and vehicle 9 never has one,
            // so those persons belong to no joined vehicle.
            for (int k = 1; k <= i + 1; ++k) {
                ASSERT_TRUE(nasledky->WriteRec(Nasledek(n.Id, 1, k)));
                ASSERT_TRUE(nasledky->WriteRec(Nasledek(n.Id, 9, k)));
            }
        }
        accidents->Close();
        chodci->Close();
        vozidla->Close();
        nasledky->Close();
    }
    // The numbers of Column in Suffix's rows of accident Id, as SQL gives them.
    static QList<int> Numbers(const QString& Suffix, const char* Column, const QString& Id, const char* Where = "1")
    {
        // The result is in ascending order, so a caller can take the first few with mid(). Where
        // goes into the statement as it stands, and its default "1" accepts each row of the
        // accident.
        QList<int> out;
        for (const QVariantList& r : Rows(QStringLiteral("SELECT %1 FROM %2 WHERE Id = %3 AND %4 ORDER BY %1")
                                              .arg(QString::fromLatin1(Column), SqlQuotedIdent(Table(Suffix)),
                                                   SqlQuotedStr(Id), QString::fromLatin1(Where))))
            out << r[0].toInt();
        return out;
    }
    static QStringList JoinedTables()
    {
        // Lists the tables of the active database whose names contain the joined-table prefix. An
        // empty list after a drop shows that none was left behind.
        const IidaManagerPtr ida = Map->GetIda();
        QStringList tables;
        ida->TableList(ida->GetDefaultSession(), Place().Database, tables);
        return tables.filter(QStringLiteral("<_POL"));
    }
    static void BrowseAccidents(const QString& Name)
    {
        // Execute runs the form modally, so the caller schedules its WhenUp first. The accident
        // table stays open until Execute returns because the browser reads from its data source.
        const IDaradDbFilePtr accidents = OpenDarad(cNehPolSuffix);
        ASSERT_TRUE(accidents);
        TfrmBrGrf::Execute(accidents->GetDataSource(), tNehodaPolDef::Wizards(), Name, u("Nehody"), true, false);
        accidents->Close();
    }
};

// The joined table holds one row per accident with the first three
// pedestrians and vehicles and the first five persons of each of those
// vehicles, as SQL over the detail tables selects them; it goes on Drop.
TEST_F(BrGrfProgram, TheJoinedTableHoldsTheFirstDetailsOfEveryAccident)
{
    // Six accidents have 0, 1, 2, 3, 4 and 4 pedestrians and vehicles, and 2 to 7 persons in
    // vehicle 1, so the limits are approached, met and exceeded.
    const int count = 6;
    QMap<QString, TSpojNehodaPolRec> joined;
    QString name;
    QStringList after;
    // A failing ASSERT inside the body leaves only that lambda. Results are captured by reference
    // so that they can be checked once Run has ended.
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        WriteAccidents(count);
        const IDaradDbFilePtr accidents = OpenDarad(cNehPolSuffix);
        const INehodaPolPtr chodci = OpenDetail(spChodci), vozidla = OpenDetail(spVozidla),
                            nasledky = OpenDetail(spNasledky);
        ASSERT_TRUE(accidents && chodci && vozidla && nasledky);
        IidaTablePtr table = BuildSpojTable(accidents->GetDataSource(), *chodci, *nasledky, *vozidla);
        ASSERT_TRUE(table);
        // The name is taken while the table still exists; its form is checked after the run.
        name = table->GetName();
        TidaRecordBuffer rec(table);
        for (bool more = table->First(); more; more = table->Next()) {
            table->RecordNull(rec.Data());
            ASSERT_TRUE(table->RecordRead(rec.Data(), false));
            TSpojNehodaPolRec r;
            ASSERT_TRUE(ReadRow(table->GetFieldList(), rec.Data(), r));
            // Keyed by accident Id, so the size compared with count below is the number of
            // distinct accidents.
            joined.insert(r.NehodaZakl.Id, r);
        }
        DropSpojTable(table);
        after = JoinedTables();
        accidents->Close();
        chodci->Close();
        vozidla->Close();
        nasledky->Close();

        ASSERT_EQ(joined.size(), count);
        for (auto i = joined.cbegin(); i != joined.cend(); ++i) {
            const TSpojNehodaPolRec& r = i.value();
            QList<int> chod, voz;
            // Detail rows are numbered from 1, so a number of 0 marks an unused slot.
            for (const TChodciNeh& c : r.Chod)
                if (c.Id_Chod)
                    chod << c.Id_Chod;
            // The SQL returns all numbers in ascending order and mid() keeps the first ones:
            // accident 5 has pedestrians 1 to 4, of which 1, 2 and 3 are expected.
            EXPECT_EQ(chod, Numbers(cNehChodSuffix, "Id_Chod", i.key()).mid(0, cSpojChodci)) << i.key().toStdString();
            for (const TVozNaslNeh& v : r.Voz_Nasl) {
                if (!v.Voz.ID_Vozidla)
                    continue;
                voz << v.Voz.ID_Vozidla;
                QList<int> persons;
                for (const TNasledkyNeh& n : v.Nasl)
                    if (n.ID_Nasl) {
                        // Vehicles 1 and 9 have persons with the same numbers, so comparing
                        // ID_Nasl alone would not notice persons taken from vehicle 9.
                        EXPECT_EQ(n.ID_Vozidla, v.Voz.ID_Vozidla);
                        persons << n.ID_Nasl;
                    }
                const QString where = QStringLiteral("ID_Vozidla = %1").arg(v.Voz.ID_Vozidla);
                // The temporary byte array behind constData() lives until the end of the full
                // expression, which covers the call of Numbers.
                EXPECT_EQ(persons, Numbers(cNehNaslSuffix, "ID_Nasl", i.key(), where.toLatin1().constData())
                                       .mid(0, cSpojNasledkyVozidla))
                    << i.key().toStdString();
            }
            // Checked after the loop over the slots, once voz holds the numbers of the used ones
            // in slot order.
            EXPECT_EQ(voz, Numbers(cNehVozSuffix, "ID_Vozidla", i.key()).mid(0, cSpojVozidla)) << i.key().toStdString();
        }
    }));
    EXPECT_TRUE(name.startsWith(u("<_POL")) && name.endsWith(u(">"))) << name.toStdString();
    EXPECT_TRUE(after.isEmpty()) << after.join(u'|').toStdString();
}

struct TButtonCase
{
    const char* Name;
    bool Zefu;
    const char* Browser;
    bool Visible;
};
void PrintTo(const TButtonCase& c, std::ostream* os) { *os << c.Name; }

// Only the first two cases show the button: the variable must be set and the browser name must
// match, with letter case ignored. Each of the other two lacks one of these conditions.
const TButtonCase ButtonCases[] = {
    {"ZefuNehPol", true, "Db_NehPol", true},
    {"ZefuLowerCase", true, "db_nehpol", true},
    {"ZefuOtherName", true, "Db_Nehody", false},
    {"PlainNehPol", false, "Db_NehPol", false},
};

class JoinButton : public BrGrfProgram, public testing::WithParamInterface<TButtonCase>
{};

// The button shows only in the "zefu" police accident browser, and is
// enabled exactly while the browser has a selected record.
TEST_P(JoinButton, ShowsOnlyInTheZefuPoliceAccidentBrowser)
{
    const TButtonCase& c = GetParam();
    // The variable is stored before Run starts the program. The plain case leaves it unset.
    if (c.Zefu)
        StoreVar(u("zefu"), u("TRUE"));
    // Counts runs of the form body. Without the check at the end, a form that never reached the
    // body would leave its expectations untested.
    int seen = 0;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        WriteAccidents(2);
        WhenUp<TfrmBrGrf>([&](TfrmBrGrf* form) {
            ++seen;
            EXPECT_EQ(form->tbxFullPolTbl->isVisible(), c.Visible);
            EXPECT_EQ(form->tbxFullPolTbl->toolTip(), u("Spojená tabulka darad"));
            const IidaDataSourcePtr source = form->IdaBrowser->DataSource();
            TidaRecordBuffer rec(source);
            // The first child of the root stands for a record; the two accidents written above
            // ensure that there is one.
            form->IdaBrowser->SetFocusedNode(form->IdaBrowser->RootNode()->Children.front().get());
            // The action's state is recomputed explicitly after each change of focus or selection,
            // before it is read.
            form->UpdateControls();
            // A hidden action is never enabled.
            EXPECT_EQ(form->tbxFullPolTbl->isEnabled(), c.Visible && form->IdaBrowser->GetSelected(rec.Data()));
            // Together with the previous check this proves that focusing a node counts as a
            // selected record: where the button is visible, both hold only if GetSelected returned
            // true.
            EXPECT_EQ(form->tbxFullPolTbl->isEnabled(), c.Visible);
            // Focus and selection are both cleared before the second look. In the cases with a
            // hidden button the comparison below also requires GetSelected to return false.
            form->IdaBrowser->SetFocusedNode(nullptr);
            form->IdaBrowser->ClearSelection();
            form->UpdateControls();
            EXPECT_EQ(form->tbxFullPolTbl->isEnabled(), form->IdaBrowser->GetSelected(rec.Data()));
        });
        BrowseAccidents(u(c.Browser));
    }));
    EXPECT_EQ(seen, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, JoinButton, testing::ValuesIn(ButtonCases),
                         [](const testing::TestParamInfo<TButtonCase>& i) { return std::string(i.param.Name); });

// The button opens the joined browser over all accidents of the browser;
// the memory table is gone when it closes.
TEST_F(BrGrfProgram, TheButtonShowsTheJoinedBrowserAndDropsItsTable)
{
    StoreVar(u("zefu"), u("true"));
    const int count = 5;
    // Starts at -1 so that a joined browser that never came up differs from one that showed no
    // rows.
    int joinedRows = -1;
    QString caption, table;
    QStringList during, after;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        WriteAccidents(count);
        WhenUp<TfrmBrGrf>([&](TfrmBrGrf* form) {
            ASSERT_TRUE(form->tbxFullPolTbl->isVisible());
            // Scheduled before the click because the click blocks while the joined browser is
            // open. This body then runs in the nested event loop, when the joined table still
            // exists, and WhenUp closes the browser so that the click can return.
            WhenUp<TBrwSpojPol>([&](TBrwSpojPol* joined) {
                joinedRows = joined->IdaBrowser->DataSource()->GetRecordCount();
                caption = joined->windowTitle();
                table = joined->IdaBrowser->DataSource()->GetName();
                during = JoinedTables();
            });
            form->tbxFullPolTblClick();
            // Reached only after the joined browser has closed, so a table still listed here was
            // not dropped.
            after = JoinedTables();
        });
        BrowseAccidents(TfrmBrGrf::NehPolBrowserName);
    }));
    EXPECT_EQ(joinedRows, count);
    EXPECT_TRUE(caption.startsWith(u("Spojený seznam darad"))) << caption.toStdString();
    // Exactly one joined table existed while the browser was open, and it was the one the browser
    // showed.
    EXPECT_EQ(during, QStringList{table});
    EXPECT_TRUE(after.isEmpty()) << after.join(u'|').toStdString();
}

// An empty browser builds no joined browser and leaves no table.
TEST_F(BrGrfProgram, AnEmptyBrowserOpensNoJoinedBrowser)
{
    StoreVar(u("zefu"), u("true"));
    int joined = 0;
    QStringList after;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        // Creates the tables without any rows, so the accident browser opens empty.
        WriteAccidents(0);
        WhenUp<TfrmBrGrf>([&](TfrmBrGrf* form) {
            // Any joined browser that came up would be counted and closed.
            QTimer watch;
            QObject::connect(&watch, &QTimer::timeout, [&] {
                if (auto* w = dynamic_cast<TBrwSpojPol*>(QApplication::activeModalWidget())) {
                    ++joined;
                    w->close();
                }
            });
            // If the click did open a modal browser, its event loop would fire this timer and
            // close the form. The click would then return, and the test would fail on the count
            // instead of hanging.
            watch.start(5);
            form->tbxFullPolTblClick();
            after = JoinedTables();
        });
        BrowseAccidents(TfrmBrGrf::NehPolBrowserName);
    }));
    EXPECT_EQ(joined, 0);
    EXPECT_TRUE(after.isEmpty()) << after.join(u'|').toStdString();
}

// The application puts its browser in the kernel browser's place: the
// layer's browser entry, run by class name as the layer runs it, shows the
// accident browser over the records.
TEST_F(BrGrfProgram, TheKernelBrowserEntryRunsTheAccidentBrowser)
{
    StoreVar(u("zefu"), u("true"));
    // The registration outlives a single test, so the guard sets the creator to nullptr on each
    // way out, including an early return from a failing ASSERT.
    const auto unregister = qScopeGuard([] { RegisterClassCreator(QStringLiteral("TfrmBrGrf"), nullptr); });
    QString shownClass, shownName;
    size_t rows = 0;
    bool button = false, ran = false;
    // As the executable registers it at start-up, before the login.
    TfrmBrGrf::Register();
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        WriteAccidents(3);
        const IDaradDbFilePtr accidents = OpenDarad(cNehPolSuffix);
        ASSERT_TRUE(accidents);
        const IidaDataSourcePtr source = accidents->GetDataSource();
        WhenUp<TfrmBrGrf>([&](TfrmBrGrf* form) {
            shownClass = QString::fromLatin1(form->metaObject()->className());
            shownName = form->IdaBrowser->DataSource()->GetName();
            rows = form->IdaBrowser->RootNode()->Children.size();
            button = form->tbxFullPolTbl->isVisible();
        });
        // Supplies by key the data source, wizards, name and caption that BrowseAccidents passes
        // as arguments. The name is the police accident browser's, so with the variable set the
        // button is expected to show.
        QVariantMap params{{QStringLiteral("Execute"), true},
                           {QStringLiteral("DataSource"), QVariant::fromValue(source)},
                           {QStringLiteral("Wizards"), QVariant::fromValue(tNehodaPolDef::Wizards())},
                           {QStringLiteral("Name"), TfrmBrGrf::NehPolBrowserName},
                           {QStringLiteral("Caption"), u("Nehody")}};
        // Blocks until the body above has looked at the form and WhenUp has closed it. The
        // accident table may be closed only after that, since the browser reads from its data
        // source.
        ran = RunClassCreator(QStringLiteral("TGrfBrw"), params, QStringLiteral("test"));
        accidents->Close();
    }));
    EXPECT_TRUE(ran);
    EXPECT_EQ(shownClass, u("TfrmBrGrf"));
    // The browser must show the accident table itself, recognised by the suffix of its name.
    EXPECT_TRUE(shownName.endsWith(cNehPolSuffix)) << shownName.toStdString();
    EXPECT_EQ(rows, 3u);
    EXPECT_TRUE(button);
}

// Types and States are indexed by accident number minus 1.
struct TCheckCase
{
    const char* Name;
    const char* Browser;
    // The check type and state of accidents 1 (an object), 2 (none) and 3
    // (an object, selected).
    TCheckType Types[3];
    TCheckState States[3];
};
void PrintTo(const TCheckCase& c, std::ostream* os) { *os << c.Name; }

// Accident 2 has no map object. The police accident browser gives it no check box, while under the
// other name it has an unchecked one like accident 1.
const TCheckCase CheckCases[] = {
    {"NehPol", "Db_NehPol", {ctCheckBox, ctNone, ctCheckBox}, {csUncheckedNormal, csUncheckedNormal, csCheckedNormal}},
    {"Other", "Db_Jine", {ctCheckBox, ctCheckBox, ctCheckBox}, {csUncheckedNormal, csUncheckedNormal, csCheckedNormal}},
};

class RowChecks : public BrGrfProgram, public testing::WithParamInterface<TCheckCase>
{};

// A selected record is checked; in the police accident browser a record
// without a map object has no check box.
TEST_P(RowChecks, TellWhichRecordsHaveObjects)
{
    const TCheckCase& c = GetParam();
    QMap<int, std::pair<TCheckType, TCheckState>> seen;
    ASSERT_TRUE(Run([&](TMapMainForm&) {
        WriteAccidents(3);
        const ILayerGRFPtr layer = GrfLayer();
        IGrfFilePtr file = layer->ActiveFile(true);
        ASSERT_TRUE(file);
        // The objects get the same identifiers as the accident records 1 and 3 from
        // WriteAccidents, which ties a record to its object. Accident 2 is left without one.
        for (int number : {1, 3}) {
            const auto point = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(1));
            ASSERT_TRUE(point);
            point->SetIdt(TGrfIdt::Make(1, 10, 0, number));
            ASSERT_TRUE(file->ObjectWrite(point, false));
        }
        const ISelectFilePtr sel = layer->SelectFile();
        ASSERT_TRUE(sel);
        // The selection is made in the layer's select file, not in the browser, and before the
        // browser opens, so the checks must reflect it from the start.
        sel->Insert(TGrfIdt::Make(1, 10, 0, 3), 1.0);
        WhenUp<TfrmBrGrf>([&](TfrmBrGrf* form) {
            const IidaDataSourcePtr source = form->IdaBrowser->DataSource();
            for (const auto& node : form->IdaBrowser->RootNode()->Children) {
                void* rec = nullptr;
                ASSERT_TRUE(form->IdaBrowser->GetRecordPointer(node.get(), rec));
                // The accident number is read from the record behind the node, so the result does
                // not depend on the order of the rows.
                seen.insert(TGrfFile::RowIdt(*source, rec).Number, {node->CheckType, node->CheckState});
            }
        });
        BrowseAccidents(u(c.Browser));
    }));
    // The size is asserted first because operator[] on a non-const QMap would insert a default
    // entry for a missing accident instead of failing.
    ASSERT_EQ(seen.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(seen[i + 1].first, c.Types[i]) << i + 1;
        // Without a check box the state has no meaning, so the state listed for accident 2 in the
        // NehPol case is not compared.
        if (c.Types[i] != ctNone) {
            EXPECT_EQ(seen[i + 1].second, c.States[i]) << i + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, RowChecks, testing::ValuesIn(CheckCases),
                         [](const testing::TestParamInfo<TCheckCase>& i) { return std::string(i.param.Name); });

} // namespace brgrftest
