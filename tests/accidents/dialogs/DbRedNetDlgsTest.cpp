// The reduced network's record dialogs (node, section and both localisation
// areas) over a real store: the tables of the graphic file "MAPA" in the
// stand-in world's database "Nehody". The dialogs are answered through the
// modal seam, messages and questions through the presenter; the street
// network is a double that knows a few crossings and streets.
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/dialogs/DbRedNetDlgs.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjLine.h"
#include "kernel/objects/ObjPoint.h"
#include "support/StandInWorld.h"
#include "tests/accidents/dialogs/AreaNameDoubles.h"
#include "tests/accidents/data/AccidentDoubles.h"
#include "tests/accidents/dialogs/LevelDatabases.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace dbrednetdlgstest {

namespace {

const QString cDb = QStringLiteral("Nehody");
const QString cGrf = QStringLiteral("MAPA");
constexpr uint32_t cUser = 5;
// Number of the object under test. Neighbouring records get small numbers such as 1 and 2, so a
// check for "already used" can tell another object's record from the object's own.
constexpr int32_t cNumber = 40;

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The first part follows the kind of object that Object() makes for the level: 1 for the point of
// level 1, 2 for the line of level 2, 3 for the areas of levels 3 and 4. Idt(4) is therefore
// Make(3, 4, 0, 40). Both functions must change together, or an object and its record would no
// longer match.
TGrfIdt Idt(uint16_t Level, int32_t Number = cNumber)
{
    return TGrfIdt::Make(Level == 1 ? 1 : Level == 2 ? 2 : 3, Level, 0, Number);
}

// The reduced network's databases on the store; a level can be made to
// have none, as when its table cannot be opened.
class TApp : public TGrfAppInterface, public IDaradGrfAppInterface
{
public:
    // Levels whose database refuses to open. Tests fill it after storing their records; the
    // fixture's own Db() does not look at it.
    QList<uint16_t> Missing;
    QList<int32_t> Localised;
    TGrfAppLevelRec GetLevel(uint16_t Level) override
    {
        TGrfAppLevelRec rec;
        rec.Number = Level;
        rec.Name = u("Úroveň ") + QString::number(Level);
        return rec;
    }
    // A level listed in Missing gives null, and a message only if the caller asked for one. Tests
    // use that difference to tell whether a dialog opened a database aloud or silently.
    std::shared_ptr<IDbFile> PrimaryWorkDatabase(uint16_t Level, bool CanCreate, bool ShowMsg) override
    {
        if (Missing.contains(Level)) {
            if (ShowMsg)
                MessageError(u("nelze otevřít ") + QString::number(Level));
            return nullptr;
        }
        return karbo::test::OpenLevelDatabase(cDb, cGrf, Level, CanCreate);
    }
    // Active and work database are the same store here, so a level in Missing is missing from
    // both.
    std::shared_ptr<IDbFile> PrimaryActiveDatabase(uint16_t Level, bool CanCreate, bool ShowMsg) override
    {
        return PrimaryWorkDatabase(Level, CanCreate, ShowMsg);
    }
    // There is no configuration behind this double, so a dialog that starts to need one has to be
    // given it here first.
    TCfgRec* GetCfg() override { return nullptr; }
    void RegisterDatabases() override {}
    int32_t FindNearUzel(const TMapCoordF&) override { return 0; }
    void FindNearUsek(const TDynCoordFArray&, int32_t&, int32_t&) override {}
    void ImportIntenzity() override {}
    void ImportNehodyPol() override {}
    void ImportNehodyRzv() override {}
    void ImportZefu() override {}
    void BrowseQxuLap() override {}
    void QxuLap() override {}
    void BrowsePopisDarad() override {}
    void QxuSelect() override {}
    void FindQxuLoc(const TMapCoordF&, int32_t&, int32_t&) override {}
    void SetCommonParam(const QString&) override {}
    void LokalizaceUzluProFormularProfilu(int32_t Uzel) override { Localised << Uzel; }
    bool Statistika(int, IidaDataSourcePtr&) override { return false; }
    TStatPricinaNehody Pricina(const TNehodaPolRec&) override { return spnJina; }
    void StatClear() override {}
};

class TLayer : public ILayerGRF
{
public:
    std::shared_ptr<TApp> App = std::make_shared<TApp>();
    IGrfAppInterfacePtr GetApp() override { return App; }
    QString ActiveTableName() override { return cGrf; }
    QString ActiveDatabaseName() override { return cDb; }
    QString WorkDatabaseName() override { return cDb; }
    QString WorkTableName() override { return cGrf; }
    // Opens the file anew on each call and drops the error, so a caller learns of a failure only
    // by the null pointer.
    std::shared_ptr<IGrfFile> ActiveFile(bool) override
    {
        TIdaError error;
        return TGrfFile::Open(cDb, cGrf, QString(), true, error);
    }
    QString ObjectName(const IMapObject& MapObject) override
    {
        return u("Objekt ") + QString::number(MapObject.GetIdt().Number);
    }
    QString ObjectName(const QString&, const TGrfIdt&) override { return QString(); }
    using ILayerGRF::ObjectName;
};

class TDistricts : public karbo::test::TNamedDistricts
{
public:
    // District 16 is the only one with a name here.
    TDistricts() : TNamedDistricts({{16, u("Praha 16")}}) {}
};

class TCadasters : public karbo::test::TNamedCadasters
{
public:
    // Cadaster 17 is the only one with a name, so a record with cadaster 99 shows an empty text.
    TCadasters() : TNamedCadasters({{17, u("Radotín")}}) {}
};

// Crossings 100 to 199 exist; street 15 is "VÝPADOVÁ"; the selection gives
// Picked, 0 for a cancelled one.
class TStreets : public ILayerStn
{
public:
    int32_t Picked = 0;
    // The upper bound is excluded: 100 and 199 exist, 200 does not. The node cases use 110 and 120
    // as known crossings and 250 as an unknown one.
    bool CrossingExists(int32_t Crossing) override { return Crossing >= 100 && Crossing < 200; }
    QString StreetName(int32_t StreetNumber, const QString& Default) override
    {
        return StreetNumber == 15 ? u("VÝPADOVÁ") : StreetNumber == 16 ? u("K LESU") : Default;
    }
    using ILayerStn::StreetName;
    // The number is written even when the pick is cancelled, and is then 0. A caller has to go by
    // the result and not by the number.
    bool SelectStreet(int32_t& Number) override
    {
        Number = Picked;
        return Picked != 0;
    }
};

class TLayers : public TGrfOnlyLayers<TLayer>
{
public:
    // Held as a member, unlike the districts and cadasters that are made afresh on each call,
    // because tests change Picked between two clicks and the dialog must see the change.
    std::shared_ptr<TStreets> Streets = std::make_shared<TStreets>();
    std::shared_ptr<ILayerStn> GetStn() override { return Streets; }
    std::shared_ptr<ILayerDst> GetDst() override { return std::make_shared<TDistricts>(); }
    std::shared_ptr<ILayerCad> GetCad() override { return std::make_shared<TCadasters>(); }
};

// What a test does with the dialog on screen; its modal result.
using TAct = std::function<int(TMaskDlg&)>;

// Dialogs never wait for a user here: the modal seam hands each one to Act, and the presenter
// collects messages and answers questions. A test stores its records, sets Act, calls Execute and
// then looks at the store and at Obj.
class DbRedNetDlgsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        RegisterGrfObjectClasses();
        ASSERT_TRUE(World.Start({cDb}));
        ASSERT_TRUE(World.LogIn({{1, u("admin")}, {cUser, u("novak")}}, cUser));
        World.Install();
        Map->SetLayers(Layers);
        FOldExec = TAplikRes::ExecDialog;
        // With no Act set the dialog is rejected at once, so a dialog a test did not expect cannot
        // hang the run. The reference cast throws for a dialog that is not a TMaskDlg.
        TAplikRes::ExecDialog = [this](QDialog& d) {
            ++Shows;
            return Act ? Act(dynamic_cast<TMaskDlg&>(d)) : int(QDialog::Rejected);
        };
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                // Messages and questions land in one list in the order they appear, and each gets
                // the same Answer, so a case can compare the whole conversation as one joined
                // string.
                Shown << Msg;
                return Answer;
            });
    }
    void TearDown() override
    {
        // Both hooks capture this fixture, so they are taken away before it is destroyed.
        TAplikRes::ExecDialog = FOldExec;
        FPresenter.reset();
        World.Stop();
    }

    // Opens the level's store directly, past TApp and its Missing list, so a test can still store
    // and read records of a level the dialogs cannot open. The result is null when the database is
    // not an IDaradDbFile. Whoever calls it closes it.
    IDaradDbFilePtr Db(uint16_t Level)
    {
        return std::dynamic_pointer_cast<IDaradDbFile>(
            karbo::test::OpenLevelDatabase(cDb, cGrf, Level, true));
    }
    // Stores a record under the identifier it carries, so Rec.Idt must be set beforehand. A failed
    // ASSERT leaves only this helper: the test is marked as failed but carries on.
    template <class TRec>
    void Put(uint16_t Level, const TRec& Rec)
    {
        const IDaradDbFilePtr db = Db(Level);
        ASSERT_TRUE(db);
        const IidaDataSourcePtr t = db->GetDataSource();
        TidaRecordBuffer b(t);
        ASSERT_TRUE(WriteRow(t->GetFieldList(), Rec, b.Data()));
        ASSERT_TRUE(db->Write(b.Data())) << db->GetLastErrorStr().toStdString();
        db->Close();
    }
    // False covers both a database that does not open and a record that is not there. When the
    // read fails ReadRow is not run, so Rec keeps the values the caller gave it.
    template <class TRec>
    bool Stored(uint16_t Level, TRec& Rec, int32_t Number = cNumber)
    {
        const IDaradDbFilePtr db = Db(Level);
        const IidaDataSourcePtr t = db ? db->GetDataSource() : nullptr;
        if (!t)
            return false;
        TidaRecordBuffer b(t);
        const bool read = db->Read(Idt(Level, Number), b.Data(), true) && ReadRow(t->GetFieldList(), b.Data(), Rec);
        db->Close();
        return read;
    }
    // A crossing of 0 stands for a node with no crossing entered.
    void PutNode(int32_t Number, int32_t Red, int32_t Crossing = 0)
    {
        TUzelRec n;
        n.Idt = Idt(1, Number);
        n.Red = Red;
        n.CrossingNumber = Crossing;
        Put(1, n);
    }
    // The street texts are filled in so the stored section is complete; a case that wants one
    // empty clears it in the dialog. A length of 0 stands for a section never measured.
    void PutSection(int32_t Number, int32_t Red1, int32_t Red2, int32_t Length = 100)
    {
        TUsekRec s;
        s.Idt = Idt(2, Number);
        s.Red1 = Red1;
        s.Red2 = Red2;
        s.Length = Length;
        s.Ulice = u("VÝPADOVÁ");
        s.Zacatek = u("K LESU");
        s.Konec = u("NA HRÁZI");
        Put(2, s);
    }
    void PutNodeArea(int32_t Number, int32_t Red)
    {
        TUzelLokRec r;
        r.Idt = Idt(3, Number);
        r.Red = Red;
        Put(3, r);
    }
    void PutSectionArea(int32_t Number, int32_t Red1, int32_t Red2)
    {
        TUsekLokRec r;
        r.Idt = Idt(4, Number);
        r.Red1 = Red1;
        r.Red2 = Red2;
        Put(4, r);
    }
    // Accidents are records of level 10. One on a section carries both node numbers, in the
    // direction of travel; one at a node has 0 as the first and the node as the second.
    void PutAccident(int32_t Number, int32_t Red1, int32_t Red2, int16_t Usmrceno, int16_t Tezce, int16_t Lehce,
                     int32_t Skoda, int16_t Pricina)
    {
        TNehodaPolRec n;
        n.Idt = TGrfIdt::Make(1, 10, 0, Number);
        n.Id = u("N-") + QString::number(Number);
        n.Red1 = Red1;
        n.Red2 = Red2;
        n.Usmrceno = Usmrceno;
        n.TezceZraneno = Tezce;
        n.LehceZraneno = Lehce;
        n.CelkovaSkoda = Skoda;
        n.HlavniPriciny = Pricina;
        Put(10, n);
    }
    // The line runs along one axis, so its length is exactly the given one: 123.6 gives a line
    // from (1000, 2000) to (1123.6, 2000).
    void PutLine(const TGrfIdt& LineIdt, double Length)
    {
        auto line = NewMapObject<TObjLine>();
        line->SetIdt(LineIdt);
        line->SetElements(TLines{TDynCoordFArray{{1000, 2000}, {1000 + Length, 2000}}});
        TIdaError error;
        const IGrfFilePtr f = TGrfFile::Open(cDb, cGrf, QString(), true, error);
        ASSERT_TRUE(f && f->ObjectInsert(line, false));
        f->Close();
    }
    // A new object with the identifier of the record under test, not read from the graphic file:
    // the line for level 2 has no elements and the styles are those of a fresh object.
    static std::shared_ptr<IGrfObject> Object(uint16_t Level)
    {
        std::shared_ptr<IGrfObject> obj;
        if (Level == 1)
            obj = NewMapObject<TObjPoint>();
        else if (Level == 2)
            obj = NewMapObject<TObjLine>();
        else
            obj = NewMapObject<tObjArea>();
        obj->SetIdt(Idt(Level));
        return obj;
    }
    // A refused OK does not close the dialog, so its result stays at the initial 0, which equals
    // QDialog::Rejected. Execute then sees the same as after a cancel.
    static int Ok(TMaskDlg& d)
    {
        d.OKBtn->click();
        return d.result();
    }
    // Sets an application variable such as "rzv" or "export". Tests do this before the dialog is
    // constructed.
    void Variant(const char* Name, const char* Value) { World.Asc->Vars.insert(u(Name), u(Value)); }
    // Runs Act on the dialog and notes where a refused OK left the user.
    template <class TDlg>
    bool RunOk(TDlg& Dlg, uint8_t Action, const std::function<void(TDlg&)>& Fill)
    {
        // Refers to Fill and Dlg of this call, so Act must not be run again once RunOk has
        // returned.
        Act = [&](TMaskDlg& d) {
            Fill(Dlg);
            // Goes to the last page before OK, so that a Page of 0 afterwards proves the dialog
            // itself turned back to the main page.
            Dlg.PageControl->setCurrentIndex(Dlg.PageControl->count() - 1);
            const int result = Ok(d);
            Page = d.PageControl->currentIndex();
            // Qt remembers the child that last took the focus even when the window is not active,
            // so this also works for a dialog that is never on screen.
            Focus = d.focusWidget() ? d.focusWidget()->objectName() : QString();
            return result;
        };
        Obj = Object(Dlg.Level());
        return Dlg.Execute(Action, Obj, {});
    }

    karbo::test::TStandInWorld<TAppVarsAsc> World{u("Karbolinex"), cDb};
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    TAct Act;
    int Shows = 0;
    QStringList Shown;
    // True accepts a question, such as the one about saving without a crossing.
    bool Answer = true;
    // Stays -1 when the dialog never reached its OK, which no page index can equal.
    int Page = -1;
    QString Focus;
    // The object last handed to a dialog, kept so its style, label and stored numbers can be
    // checked after saving.
    std::shared_ptr<IGrfObject> Obj;

private:
    std::unique_ptr<TMessagePresenterScope> FPresenter;
    std::function<int(QDialog&)> FOldExec;
};

// ---------------------------------------------------------------- node checks

struct TUzelCase
{
    // Becomes the suffix of the test's name, so it has to be unique in its table and made of
    // letters and digits.
    const char* Name;
    const char* Number;
    const char* Crossing;
    bool Answer;        // to the question on an empty crossing
    const char* Shown;  // every message and question, "|" between
    const char* Focus;  // "" when saved
};

// GoogleTest finds this function through the type's namespace and prints the case's name in place
// of its raw bytes.
void PrintTo(const TUzelCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The store holds node 7 (object 1, crossing 120) and this object's node 9.
const TUzelCase UzelCases[] = {
    {"EmptyNumber", "", "110", true, "Číslo uzlu redukované sítě musí být zadáno!", "NumberEdi"},
    {"NumberOfAnother", "7", "110", true, "Číslo uzlu redukované sítě je již použito!", "NumberEdi"},
    {"CrossingUnknown", "8", "250", true, "Uzel liniové sítě neexistuje!", "CrossingNumberEdi"},
    {"CrossingOfAnother", "8", "120", true, "Číslo uzlu liniové je již použito!", "CrossingNumberEdi"},
    {"CrossingZeroNo", "8", "0", false, "Číslo uzlu liniové sítě není zadáno!<br>Chcete přesto uložit data?",
     "CrossingNumberEdi"},
    {"CrossingZeroYes", "8", "0", true, "Číslo uzlu liniové sítě není zadáno!<br>Chcete přesto uložit data?", ""},
    {"OwnNumberKept", "9", "110", true, "", ""},
};

// The number 7 and the crossing 120 belong to object 1, so taking either is refused. The object's
// own number 9 is accepted although it is in the store, since the record that holds it is the one
// being edited.
class DbUzelDlgChecks : public DbRedNetDlgsTest, public testing::WithParamInterface<TUzelCase>
{
};

TEST_P(DbUzelDlgChecks, RunInOrderAndKeepTheDialogOpen)
{
    const TUzelCase& c = GetParam();
    PutNode(1, 7, 120);
    TUzelRec before;
    before.Idt = Idt(1);
    before.Red = 9;
    before.CrossingNumber = 130;
    Put(1, before);
    // Matters in the two cases with crossing 0: the same question appears in both, and only the
    // answer decides between saving and staying open.
    Answer = c.Answer;
    TDbUzelDlg dlg;
    const bool saved = RunOk<TDbUzelDlg>(dlg, matEdit, [&](TDbUzelDlg& d) {
        d.NumberEdi->setText(u(c.Number));
        d.CrossingNumberEdi->setText(u(c.Crossing));
        d.edtName1->setText(u("Na Hrázi"));
    });
    EXPECT_EQ(Shown.join(u("|")), u(c.Shown));
    // *c.Focus is the first character of the string, which is zero for "". An empty Focus
    // therefore means the case is expected to save.
    EXPECT_EQ(saved, !*c.Focus);
    TUzelRec after;
    ASSERT_TRUE(Stored(1, after));
    if (*c.Focus) {
        EXPECT_EQ(Page, 0) << "the main page";
        EXPECT_EQ(Focus, u(c.Focus));
        EXPECT_EQ(after.Red, before.Red);
        EXPECT_EQ(after.CrossingNumber, before.CrossingNumber);
        // The name was typed along with the refused values, so finding it empty shows that nothing
        // of the form was written.
        EXPECT_EQ(after.NameCr1, QString());
        return;
    }
    EXPECT_EQ(after.Red, u(c.Number).toInt());
    EXPECT_EQ(after.CrossingNumber, u(c.Crossing).toInt());
    EXPECT_EQ(after.NameCr1, u("Na Hrázi"));
    // The node's object shows the level's style and its number.
    EXPECT_EQ(Obj->GetStyle(0), u("1"));
    EXPECT_EQ(Obj->GetLabelText(0), u(c.Number));
    // A node has a single number, kept in the second place; the first stays 0. Sections use both
    // places.
    EXPECT_EQ(Obj->GetStore1(), 0);
    EXPECT_EQ(Obj->GetStore2(), u(c.Number).toInt());
}

INSTANTIATE_TEST_SUITE_P(Cases, DbUzelDlgChecks, testing::ValuesIn(UzelCases),
                         [](const testing::TestParamInfo<TUzelCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- section checks

struct TUsekCase
{
    const char* Name;
    // Given as text because it is typed into the edit. An empty text and "0" both count as no
    // number.
    const char* Number1;
    const char* Number2;
    // A single blank counts as empty: the case "NoStreet" types " " and is refused.
    const char* Ulice;
    const char* Zacatek;
    const char* Konec;
    const char* Shown;
    const char* Focus; // "" when saved
};

void PrintTo(const TUsekCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The store holds nodes 3, 5, 7, 9 and sections 3-5 and 9-7 (objects 1, 2).
const TUsekCase UsekCases[] = {
    {"FirstEmpty", "", "7", "A", "B", "C", "Číslo uzlu redukované sítě musí být zadáno!", "Number1Edi"},
    {"SecondEmpty", "5", "0", "A", "B", "C", "Číslo uzlu redukované sítě musí být zadáno!", "Number2Edi"},
    {"Equal", "5", "5", "A", "B", "C", "Čísla uzlů musí být různé!", "Number2Edi"},
    {"NoStreet", "5", "7", " ", "B", "C", "Ulice není uvedena !", "UliceEdi"},
    {"NoStart", "5", "7", "A", "", "C", "Začátek úseku není uveden !", "ZacatekEdi"},
    {"NoEnd", "5", "7", "A", "B", "", "Konec úseku není uveden !", "KonecEdi"},
    {"Defined", "3", "5", "A", "B", "C", "Tento úsek redukované sítě je již definován!", "Number1Edi"},
    {"DefinedReversed", "7", "9", "A", "B", "C",
     "Tento úsek redukované sítě je již definován v obráceném pořadí!", "Number1Edi"},
    {"FirstUnknown", "6", "7", "A", "B", "C", "První uzel nenalezen!", "Number1Edi"},
    {"SecondUnknown", "5", "8", "A", "B", "C", "Druhý uzel nenalezen!", "Number2Edi"},
    {"Saved", "5", "7", "A", "B", "C", "", ""},
};

// A section is refused in both directions: with 3-5 stored, 3-5 is already defined, and with 9-7
// stored, 7-9 is defined in reverse. Localisation areas are less strict and accept the reverse.
class DbUsekDlgChecks : public DbRedNetDlgsTest, public testing::WithParamInterface<TUsekCase>
{
};

TEST_P(DbUsekDlgChecks, RunInOrderAndKeepTheDialogOpen)
{
    const TUsekCase& c = GetParam();
    // The node's object number and its network number are the same here. Leaving out 6 and 8 gives
    // the cases their unknown nodes.
    for (int32_t node : {3, 5, 7, 9})
        PutNode(node, node);
    PutSection(1, 3, 5);
    PutSection(2, 9, 7);
    // The section under test starts as 11-12, a pair no case types, so the refusals come from the
    // other two sections and not from its own record.
    PutSection(cNumber, 11, 12, 321);
    TUsekRec before;
    // Read back from the store instead of being built by hand, so it can be compared whole with
    // the record read after the dialog.
    ASSERT_TRUE(Stored(2, before));
    TDbUsekDlg dlg;
    const bool saved = RunOk<TDbUsekDlg>(dlg, matEdit, [&](TDbUsekDlg& d) {
        d.Number1Edi->setText(u(c.Number1));
        d.Number2Edi->setText(u(c.Number2));
        d.UliceEdi->setText(u(c.Ulice));
        d.ZacatekEdi->setText(u(c.Zacatek));
        d.KonecEdi->setText(u(c.Konec));
        // Changed in all cases, from the stored 321 to 250, so even a refusal about a street text
        // would show a length that had slipped through.
        d.LengthEdi->SetValue(qint64(250));
    });
    EXPECT_EQ(Shown.join(u("|")), u(c.Shown));
    EXPECT_EQ(saved, !*c.Focus);
    TUsekRec after;
    ASSERT_TRUE(Stored(2, after));
    if (*c.Focus) {
        EXPECT_EQ(Page, 0) << "the main page";
        EXPECT_EQ(Focus, u(c.Focus));
        // Compares all values of the record, which catches a partial write in a field the case did
        // not think of.
        EXPECT_EQ(after.Values(), before.Values());
        return;
    }
    // The only case that gets this far is "Saved", so its numbers are written out.
    EXPECT_EQ(after.Red1, 5);
    EXPECT_EQ(after.Red2, 7);
    EXPECT_EQ(after.Ulice, u("A"));
    EXPECT_EQ(after.Length, 250);
    EXPECT_EQ(Obj->GetStyle(0), u("2"));
    EXPECT_EQ(Obj->GetStore1(), 5);
    EXPECT_EQ(Obj->GetStore2(), 7);
}

INSTANTIATE_TEST_SUITE_P(Cases, DbUsekDlgChecks, testing::ValuesIn(UsekCases),
                         [](const testing::TestParamInfo<TUsekCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- localisation areas

struct TLokCase
{
    const char* Name;
    // 3 for a node area, 4 for a section area; it also chooses the dialog in the test body.
    uint16_t Level;
    const char* Number1; // the node area's only number
    const char* Number2;
    const char* Shown;
    const char* Focus; // "" when saved
};

void PrintTo(const TLokCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The store holds nodes 5 and 7, sections 5-7 and 7-5, the node area of 5
// (object 1) and the section area of 5-7 (object 1).
const TLokCase LokCases[] = {
    {"NodeAreaEmpty", 3, "", "", "Číslo uzlu redukované sítě musí být zadáno!", "NumberEdi"},
    {"NodeAreaOfAnother", 3, "5", "", "Číslo uzlu redukované sítě je již použito!", "NumberEdi"},
    {"NodeAreaUnknownNode", 3, "6", "", "Uzel redukované sítě neexistuje!", "NumberEdi"},
    {"NodeAreaSaved", 3, "7", "", "", ""},
    {"SectionAreaSecondEmpty", 4, "5", "", "Číslo uzlu redukované sítě musí být zadáno!", "Number2Edi"},
    {"SectionAreaEqual", 4, "5", "5", "Čísla uzlů musí být různé!", "Number2Edi"},
    {"SectionAreaDefined", 4, "5", "7", "Loklalizační plocha tohoto úseku redukované sítě je již definována!",
     "Number1Edi"},
    {"SectionAreaReversedAccepted", 4, "7", "5", "", ""},
    {"SectionAreaUnknown", 4, "5", "9", "Úsek redukované sítě nenalezen!", "Number1Edi"},
};

// The records are created as object 40, while the stored areas belong to object 1. A refusal for a
// number already used therefore comes from another object's record.
class DbLokDlgChecks : public DbRedNetDlgsTest, public testing::WithParamInterface<TLokCase>
{
};

TEST_P(DbLokDlgChecks, RunInOrderAndKeepTheDialogOpen)
{
    const TLokCase& c = GetParam();
    PutNode(1, 5);
    PutNode(2, 7);
    PutSection(1, 5, 7);
    // The opposite section exists as well, so the area 7-5 has a section to belong to. With 5-7
    // the only area stored, it is accepted: areas of the two directions are separate.
    PutSection(2, 7, 5);
    PutNodeArea(1, 5);
    PutSectionArea(1, 5, 7);
    bool saved = false;
    // Zeros stand for "no record": Stored fails when nothing was written for object 40 and these
    // are then left alone.
    int32_t red1 = 0, red2 = 0;
    if (c.Level == 3) {
        TDbUzelLokDlg dlg;
        saved = RunOk<TDbUzelLokDlg>(dlg, matCreate, [&](TDbUzelLokDlg& d) { d.NumberEdi->setText(u(c.Number1)); });
        TUzelLokRec after;
        // A node area's single number goes into red2, to match the place where the object keeps
        // it. Number 7 gives 0 and 7, whereas the section area 7-5 gives 7 and 5.
        if (Stored(3, after))
            red2 = after.Red;
    } else {
        TDbUsekLokDlg dlg;
        saved = RunOk<TDbUsekLokDlg>(dlg, matCreate, [&](TDbUsekLokDlg& d) {
            d.Number1Edi->setText(u(c.Number1));
            d.Number2Edi->setText(u(c.Number2));
        });
        TUsekLokRec after;
        if (Stored(4, after)) {
            red1 = after.Red1;
            red2 = after.Red2;
        }
    }
    EXPECT_EQ(Shown.join(u("|")), u(c.Shown));
    EXPECT_EQ(saved, !*c.Focus);
    if (*c.Focus) {
        EXPECT_EQ(Page, 0) << "the main page";
        EXPECT_EQ(Focus, u(c.Focus));
        EXPECT_EQ(red1, 0) << "nothing written";
        EXPECT_EQ(red2, 0) << "nothing written";
        return;
    }
    EXPECT_EQ(red1, c.Level == 3 ? 0 : u(c.Number1).toInt());
    EXPECT_EQ(red2, c.Level == 3 ? u(c.Number1).toInt() : u(c.Number2).toInt());
    EXPECT_EQ(Obj->GetStyle(0), QString::number(c.Level));
    EXPECT_EQ(Obj->GetStore1(), red1);
    EXPECT_EQ(Obj->GetStore2(), red2);
}

INSTANTIATE_TEST_SUITE_P(Cases, DbLokDlgChecks, testing::ValuesIn(LokCases),
                         [](const testing::TestParamInfo<TLokCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- a database a check needs is missing

struct TMissingCase
{
    const char* Name;
    uint16_t Level;
    // The level whose database the check has to look into: the nodes for a section or a node area,
    // the sections for a section area.
    uint16_t Missing;
};

void PrintTo(const TMissingCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TMissingCase MissingCases[] = {
    {"SectionWithoutNodes", 2, 1},
    {"NodeAreaWithoutNodes", 3, 1},
    {"SectionAreaWithoutSections", 4, 2},
};

class DbRedNetDlgMissing : public DbRedNetDlgsTest, public testing::WithParamInterface<TMissingCase>
{
};

// Its opening tells the user; the dialog stays open with its values and the
// old record is not written as a success.
TEST_P(DbRedNetDlgMissing, KeepsTheDialogOpenAndWritesNothing)
{
    const TMissingCase& c = GetParam();
    PutNode(1, 5);
    PutNode(2, 7);
    // Set after the nodes are stored, so the level has records but the application cannot open it.
    Layers->Grf->App->Missing = {c.Missing};
    int okClicks = 0;
    bool stillOpen = false;
    std::unique_ptr<TMaskDlg> dlg = c.Level == 2   ? std::unique_ptr<TMaskDlg>(new TDbUsekDlg)
                                    : c.Level == 3 ? std::unique_ptr<TMaskDlg>(new TDbUzelLokDlg)
                                                   : std::unique_ptr<TMaskDlg>(new TDbUsekLokDlg);
    // The values typed are complete and the nodes 5 and 7 are in the store, so the entry itself
    // gives no reason for a refusal before the database is needed.
    Act = [&](TMaskDlg& d) {
        if (auto* usek = dynamic_cast<TDbUsekDlg*>(&d)) {
            usek->Number1Edi->setText(u("5"));
            usek->Number2Edi->setText(u("7"));
            usek->UliceEdi->setText(u("A"));
            usek->ZacatekEdi->setText(u("B"));
            usek->KonecEdi->setText(u("C"));
        } else if (auto* uzel = dynamic_cast<TDbUzelLokDlg*>(&d)) {
            uzel->NumberEdi->setText(u("5"));
        } else if (auto* lok = dynamic_cast<TDbUsekLokDlg*>(&d)) {
            lok->Number1Edi->setText(u("5"));
            lok->Number2Edi->setText(u("7"));
        }
        d.OKBtn->click();
        ++okClicks;
        stillOpen = d.result() != QDialog::Accepted;
        return d.result();
    };
    Obj = Object(c.Level);
    const QString styleBefore = Obj->GetStyle(0);
    EXPECT_FALSE(dlg->Execute(matCreate, Obj, {}));
    // Execute does not show the dialog a second time after a refusal; staying open is judged
    // within the one call, from the result right after the click.
    EXPECT_EQ(okClicks, 1);
    EXPECT_TRUE(stillOpen);
    // Just the message from opening. A second one, saying that the node or section was not found,
    // would mislead the user, as the check could not be made.
    EXPECT_EQ(Shown, QStringList{u("nelze otevřít ") + QString::number(c.Missing)});
    EXPECT_EQ(Obj->GetStyle(0), styleBefore);
    // Neither the style nor the stored number may change, or the drawing would show a link to a
    // record that does not exist.
    EXPECT_EQ(Obj->GetStore2(), 0);
    const IDbFilePtr own = Db(c.Level);
    const IidaDataSourcePtr t = own ? own->GetDataSource() : nullptr;
    ASSERT_TRUE(t);
    TidaRecordBuffer b(t);
    EXPECT_FALSE(own->Read(Idt(c.Level), b.Data(), false)) << "no record written";
    own->Close();
}

INSTANTIATE_TEST_SUITE_P(Cases, DbRedNetDlgMissing, testing::ValuesIn(MissingCases),
                         [](const testing::TestParamInfo<TMissingCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- section page values

// A section never measured shows its line's length rounded; saving stores it.
TEST_F(DbRedNetDlgsTest, AnUnmeasuredSectionShowsAndSavesItsLinesLength)
{
    // OK checks that both nodes exist, so they are needed even though this test is about the
    // length.
    for (int32_t node : {5, 7})
        PutNode(node, node);
    PutSection(cNumber, 5, 7, 0);
    // The stored line has the same identifier as the object passed to Execute. That object is a
    // fresh line with no elements, so the length shown has to come from the graphic file.
    PutLine(Idt(2), 123.6);
    QString shown;
    int32_t keptWhileOpen = -1;
    Act = [&](TMaskDlg& d) {
        auto& usek = dynamic_cast<TDbUsekDlg&>(d);
        shown = usek.LengthEdi->text();
        // The record still holds 0 while the edit shows 124: the measured length is only a
        // proposal in the edit until OK takes it over. Cancelling leaves the section unmeasured.
        keptWhileOpen = usek.Data().Length;
        return Ok(d);
    };
    TDbUsekDlg dlg;
    ASSERT_TRUE(dlg.Execute(matEdit, Object(2), {}));
    EXPECT_EQ(shown, u("124"));
    EXPECT_EQ(keptWhileOpen, 0);
    TUsekRec after;
    ASSERT_TRUE(Stored(2, after));
    EXPECT_EQ(after.Length, 124);
}

// "Celkem" falls back on all vehicles when cars and slow vehicles were not
// counted; shares of a zero base are empty, others have one decimal.
TEST_F(DbRedNetDlgsTest, IntensityPagesShowTotalsAndShares)
{
    TUsekRec s;
    s.Idt = Idt(2);
    s.Red1 = 5;
    s.Red2 = 7;
    s.Length = 2000;
    // This direction has only the count of all vehicles, so its total falls back to 500 and its
    // slow vehicles are 0.
    s.Tam[iVoz] = 500;
    s.Zpet[iOsobni] = 600;
    s.Zpet[iPomala] = 300;
    s.Zpet[iLnv] = 100;
    s.Zpet[iBus] = 7;
    s.Zpet[iTramMhd] = 1;
    // Larger than cars plus slow vehicles on purpose: the total shown is 600 + 300 = 900, while
    // the shares are taken of 1000.
    s.Zpet[iVoz] = 1000;
    Put(2, s);
    QStringList tamValues, tamPcts, zpetValues, zpetPcts;
    QString intenzita, vozkm, direction;
    Act = [&](TMaskDlg& d) {
        auto& usek = dynamic_cast<TDbUsekDlg&>(d);
        for (QLineEdit* e : usek.Tam.Values)
            tamValues << e->text();
        for (QLabel* l : usek.Tam.Percents)
            tamPcts << l->text();
        for (QLineEdit* e : usek.Zpet.Values)
            zpetValues << e->text();
        for (QLabel* l : usek.Zpet.Percents)
            zpetPcts << l->text();
        intenzita = usek.IntenzitaEdi->text();
        vozkm = usek.UjeteVozkmEdi->text();
        direction = usek.Zpet.Uzel1->text() + u(">") + usek.Zpet.Uzel2->text();
        // Rejected after reading, since the test is only about what the pages show.
        return int(QDialog::Rejected);
    };
    TDbUsekDlg dlg;
    EXPECT_FALSE(dlg.Execute(matShow, Object(2), {}));
    EXPECT_EQ(tamValues.join(u(",")), u("0,0,0,0,0,0,0,500"));
    // The three empty entries are the shares of slow vehicles, whose base is 0. The others have
    // the base 500 and show 0 %.
    EXPECT_EQ(tamPcts.join(u("|")), u("0 %|0 %||||0 %|0 %"));
    // The last value is the total, cars and slow vehicles together; the 1000 of all vehicles is
    // not shown.
    EXPECT_EQ(zpetValues.join(u(",")), u("600,300,100,0,7,1,0,900"));
    // Cars, slow vehicles and public transport of all vehicles; vans,
    // lorries and buses of the slow vehicles.
    EXPECT_EQ(zpetPcts.join(u("|")), u("60 %|30 %|33,3 %|0 %|2,3 %|0,1 %|0 %"));
    // Both directions together: 500 + 900 = 1400.
    EXPECT_EQ(intenzita, u("1400"));
    // 1400 vehicles over 2000 m give 1400 × 2 = 2800 vehicle-kilometres.
    EXPECT_EQ(vozkm, u("2 800"));
    // The page of the opposite direction names the nodes in reverse, from the second to the first.
    EXPECT_EQ(direction, u("7>5"));
}

TEST(DbRedNetDlgsShares, AreEmptyForABaseOfZeroOrLess)
{
    // A zero count does not turn into 0 % when the base is zero as well: the base alone decides
    // whether the text is empty.
    EXPECT_EQ(IntenzitaPercent(0, 0), QString());
    EXPECT_EQ(IntenzitaPercent(5, -1), QString());
    EXPECT_EQ(IntenzitaPercent(1, 3), QString::fromUtf8("33,3 %"));
    // A share above 100 % is neither cut off nor refused, and a whole number is shown without a
    // decimal.
    EXPECT_EQ(IntenzitaPercent(123456, 100), QString::fromUtf8("123 456 %"));
}

// ---------------------------------------------------------------- accident figures

TEST_F(DbRedNetDlgsTest, SectionFiguresCoverBothDirections)
{
    // Two accidents run 5-7 and one runs 7-5; all three count, while 5-9 shares only one node and
    // must not. Its large figures would show in any sum it slipped into.
    TUsekRec s;
    s.Idt = Idt(2);
    s.Red1 = 5;
    s.Red2 = 7;
    s.Length = 250;
    s.Tam[iOsobni] = 1000;
    s.Zpet[iOsobni] = 1000;
    Put(2, s);
    PutAccident(1, 5, 7, 1, 0, 0, 10000, 405);
    PutAccident(2, 7, 5, 0, 2, 1, 2500, 201);
    // No injuries, no damage and no cause, yet still one accident in the count.
    PutAccident(3, 5, 7, 0, 0, 0, 0, 0);
    PutAccident(4, 5, 9, 4, 4, 4, 99999, 0); // another section
    TSumNehRec sums;
    sums.PocetDarad = 3;
    sums.SZ = 1;
    sums.TZ = 2;
    sums.LZ = 1;
    // Worked out by the same routine the program has, from totals entered by hand. The line in the
    // memo is thus checked for the right inputs, the length of 250 and the three accidents, and
    // not for the formula itself.
    const int32_t iz = TDaradDbFile::IndexZavaznosti(250, sums);
    QString memo;
    Act = [&](TMaskDlg& d) {
        auto& usek = dynamic_cast<TDbUsekDlg&>(d);
        // The figures are collected when the page is first shown, so opening a dialog costs no
        // pass through the accidents.
        EXPECT_TRUE(usek.NehodyEdi->toPlainText().isEmpty()) << "listed only when shown";
        d.PageControl->setCurrentWidget(usek.NehodySht);
        memo = usek.NehodyEdi->toPlainText();
        return int(QDialog::Rejected);
    };
    TDbUsekDlg dlg;
    EXPECT_FALSE(dlg.Execute(matShow, Object(2), {}));
    // The damage is 10000 + 2500, and 3 accidents on 250 m make 1.2 per 100 m. Three causes show 1
    // although only two accidents have a cause code, because one code can count on more than one
    // line.
    const QStringList expected = {
        u("Počet darad: 3"), u("Smrtelná zranění: 1"), u("Těžká zranění: 2"), u("Lehká zranění: 1"),
        u("Celková škoda: 12 500 Kč"), QString(),
        // 3 × 3175 / (0.25 km × 2000 vehicles)
        u("Relativní karbolinex: 19,05"), u("Index závažnosti: ") + FloatToStrGrouped(3, false, iz),
        u("Darad na 100m: 1,2"), QString(), u("Křižovatka: 0"), u("Vozidlo a chodec: 0"), u("Mokro: 0"),
        u("Řízení: 0"), u("SSZ Vypnuto: 0"), u("Tram MHD: 0"), u("Bus MHD: 0"), u("Zastávka MHD: 0"),
        u("Zaviněno chodcem: 0"), u("Rychlost: 1"), u("Přednost: 1"), u("Předjíždění: 0"), u("Způsob jízdy: 0"),
        u("Dopravní značení: 0"), u("Odbočení vlevo: 1"), u("Tramvaj vlevo: 0"), u("Nedodržení vzdálenosti: 0"),
        u("Nevěnování se řízení: 0"), u("Červené světlo: 0")};
    EXPECT_EQ(memo.split(u("\n")), expected);
}

TEST_F(DbRedNetDlgsTest, NodeFiguresListTheEnteringTraffic)
{
    TUzelRec n;
    n.Idt = Idt(1);
    n.Red = 7;
    // Cars and slow vehicles add up to the 1500 on the entering traffic line.
    n.Intenzit[iOsobni] = 1200;
    n.Intenzit[iPomala] = 300;
    Put(1, n);
    // A node's own accident has 0 as its first number. The third one ends at the same node 7 but
    // starts at 5, so it belongs to the section and its nines must not appear.
    PutAccident(1, 0, 7, 0, 1, 2, 1234567, 401);
    PutAccident(2, 0, 7, 0, 0, 0, 500, 0);
    PutAccident(3, 5, 7, 9, 9, 9, 0, 0); // a section's accident
    TSumNehRec sums;
    sums.PocetDarad = 2;
    sums.TZ = 1;
    sums.LZ = 2;
    // A node has no length, so -1 is passed in its place.
    const int32_t iz = TDaradDbFile::IndexZavaznosti(-1, sums);
    QString memo;
    Act = [&](TMaskDlg& d) {
        auto& uzel = dynamic_cast<TDbUzelDlg&>(d);
        d.PageControl->setCurrentWidget(uzel.NehodySht);
        memo = uzel.NehodyEdi->toPlainText();
        return int(QDialog::Rejected);
    };
    TDbUzelDlg dlg;
    EXPECT_FALSE(dlg.Execute(matShow, Object(1), {}));
    const QStringList lines = memo.split(u("\n"));
    // A fatal check, since the lines below are taken by index up to 28. There are nine lines of
    // figures, a blank one and nineteen causes.
    ASSERT_EQ(lines.size(), 29);
    EXPECT_EQ(lines.mid(0, 9),
              (QStringList{u("Počet darad: 2"), u("Smrtelná zranění: 0"), u("Těžká zranění: 1"),
                           u("Lehká zranění: 2"), u("Celková škoda: 1 235 067 Kč"), QString(),
                           u("Intenzita (vjezdy): 1500"),
                           // 2 × 3175 / 1500
                           u("Relativní karbolinex: 4,233"), u("Index závažnosti: ") + QString::number(iz)}));
    EXPECT_EQ(lines[9], QString());
    // The causes start at index 10, in the order written out in the section's test. "Přednost" is
    // the eleventh and so has index 20.
    EXPECT_EQ(lines[20], u("Přednost: 1"));
    EXPECT_EQ(lines[28], u("Červené světlo: 1"));
}

struct TEmptyFiguresCase
{
    const char* Name;
    uint16_t Level;
    // Takes away level 10, the accidents, while the node or section itself can still be opened.
    bool NoAccidentDb;
};

void PrintTo(const TEmptyFiguresCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TEmptyFiguresCase EmptyFiguresCases[] = {
    {"NodeWithoutNumber", 1, false},
    {"NodeWithoutAccidentDatabase", 1, true},
    {"SectionWithoutAccidentDatabase", 2, true},
};

class DbRedNetDlgEmptyFigures : public DbRedNetDlgsTest, public testing::WithParamInterface<TEmptyFiguresCase>
{
};

TEST_P(DbRedNetDlgEmptyFigures, LeaveThePageEmptyWithoutAMessage)
{
    const TEmptyFiguresCase& c = GetParam();
    // An accident with both numbers 0 would match a node whose number is 0. The page being empty
    // shows that a node without a number is not looked up at all.
    PutAccident(1, 0, 0, 1, 1, 1, 100, 0);
    if (c.Level == 1)
        PutNode(cNumber, c.NoAccidentDb ? 7 : 0);
    else
        PutSection(cNumber, 5, 7);
    if (c.NoAccidentDb)
        Layers->Grf->App->Missing = {10};
    // Starts as a text the page cannot contain, so a test whose Act never ran does not pass for an
    // empty page.
    QString memo = u("<not shown>");
    Act = [&](TMaskDlg& d) {
        // Found by object name because the node and section dialogs are different classes that use
        // the same names for this page and its memo.
        QWidget* page = d.findChild<QWidget*>(u("NehodySht"));
        d.PageControl->setCurrentWidget(page);
        memo = d.findChild<QPlainTextEdit*>(u("NehodyEdi"))->toPlainText();
        return int(QDialog::Rejected);
    };
    std::unique_ptr<TMaskDlg> dlg =
        c.Level == 1 ? std::unique_ptr<TMaskDlg>(new TDbUzelDlg) : std::unique_ptr<TMaskDlg>(new TDbUsekDlg);
    dlg->Execute(matShow, Object(c.Level), {});
    EXPECT_EQ(memo, QString());
    // The page opens its database silently, unlike the checks behind OK: merely looking at a page
    // should not raise an error message.
    EXPECT_TRUE(Shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, DbRedNetDlgEmptyFigures, testing::ValuesIn(EmptyFiguresCases),
                         [](const testing::TestParamInfo<TEmptyFiguresCase>& i) {
                             return std::string(i.param.Name);
                         });

// ---------------------------------------------------------------- labels, viewing, buttons

struct TWordingCase
{
    const char* Name;
    // Written in differing letter case, "TRUE" here and "True" for the other variable, because the
    // values are read without regard to case.
    const char* Zefu;
    const char* Rzv;
    const char* Node;
    const char* Section;
    const char* NodeArea;
};

void PrintTo(const TWordingCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TWordingCase WordingCases[] = {
    {"Plain", "false", "", "Číslo uzlu sítě QXU", "Čísla uzlů sítě QXU", "Číslo uzlů sítě QXU"},
    {"Zefu", "TRUE", "", "Číslo uzlu redukované sítě", "Čísla uzlů redukované sítě", "Číslo uzlu redukované sítě "},
    {"Rzv", "", "True", "Číslo uzlu redukované sítě", "Čísla uzlů redukované sítě", "Číslo uzlu redukované sítě "},
};

class DbRedNetDlgWording : public DbRedNetDlgsTest, public testing::WithParamInterface<TWordingCase>
{
};

TEST_P(DbRedNetDlgWording, NamesTheQxuNetworkOutsideZefuAndRzv)
{
    const TWordingCase& c = GetParam();
    // Both variables are set in each case, empty or "false" for the one not wanted, so neither is
    // left to a default.
    Variant("zefu", c.Zefu);
    Variant("rzv", c.Rzv);
    QStringList labels;
    Act = [&](TMaskDlg& d) {
        // The four dialogs give their label the same object name, so one Act can collect the texts
        // in the order the dialogs are run.
        labels << d.findChild<QLabel*>(u("lblUzel"))->text();
        return int(QDialog::Rejected);
    };
    TDbUzelDlg uzel;
    uzel.Execute(matCreate, Object(1), {});
    TDbUsekDlg usek;
    usek.Execute(matCreate, Object(2), {});
    TDbUzelLokDlg uzelLok;
    uzelLok.Execute(matCreate, Object(3), {});
    TDbUsekLokDlg usekLok;
    usekLok.Execute(matCreate, Object(4), {});
    // The section area has the same wording as the section, but the node area has its own, which
    // differs from the node's even in the reduced network.
    EXPECT_EQ(labels, (QStringList{u(c.Node), u(c.Section), u(c.NodeArea), u(c.Section)}));
}

INSTANTIATE_TEST_SUITE_P(Cases, DbRedNetDlgWording, testing::ValuesIn(WordingCases),
                         [](const testing::TestParamInfo<TWordingCase>& i) { return std::string(i.param.Name); });

// Viewing makes the numbers, comment, street texts and length read-only;
// editing leaves them open.
TEST_F(DbRedNetDlgsTest, ViewingMakesTheSectionsValuesReadOnly)
{
    PutSection(cNumber, 5, 7);
    // Both actions go through the same reading, so the edit run shows that the read-only state
    // comes from viewing and is not how the widgets are built.
    for (const uint8_t action : {uint8_t(matShow), uint8_t(matEdit)}) {
        QList<bool> readOnly;
        Act = [&](TMaskDlg& d) {
            auto& usek = dynamic_cast<TDbUsekDlg&>(d);
            for (QLineEdit* e : std::initializer_list<QLineEdit*>{usek.Number1Edi, usek.Number2Edi, usek.UliceEdi,
                                                                  usek.ZacatekEdi, usek.KonecEdi, usek.LengthEdi})
                readOnly << e->isReadOnly();
            readOnly << usek.CommentEdi->isReadOnly();
            return int(QDialog::Rejected);
        };
        TDbUsekDlg dlg;
        dlg.Execute(action, Object(2), {});
        // Seven widgets are read, six edits and the comment, and they must all agree with the
        // action.
        EXPECT_EQ(readOnly, QList<bool>(7, action == matShow)) << int(action);
    }
}

TEST_F(DbRedNetDlgsTest, ViewingMakesTheNodeNumbersReadOnly)
{
    PutNode(cNumber, 5);
    PutNodeArea(cNumber, 5);
    PutSectionArea(cNumber, 5, 7);
    QList<bool> readOnly;
    Act = [&](TMaskDlg& d) {
        // CrossingNumberEdi does not begin with "Number" and is therefore asked for by its full
        // name.
        for (QLineEdit* e : d.findChildren<QLineEdit*>())
            if (e->objectName().startsWith(u("Number")) || e->objectName() == u("CrossingNumberEdi"))
                readOnly << e->isReadOnly();
        return int(QDialog::Rejected);
    };
    TDbUzelDlg uzel;
    uzel.Execute(matShow, Object(1), {});
    TDbUzelLokDlg uzelLok;
    uzelLok.Execute(matShow, Object(3), {});
    TDbUsekLokDlg usekLok;
    usekLok.Execute(matShow, Object(4), {});
    // Two edits in the node dialog, one in the node area and two in the section area. The count
    // also fails the test if one of them is renamed and no longer found.
    EXPECT_EQ(readOnly, QList<bool>(5, true));
}

TEST_F(DbRedNetDlgsTest, TheNodeShowsItsDistrictCadasterAndNames)
{
    TUzelRec n;
    n.Idt = Idt(1);
    n.Red = 5;
    n.District = 16;
    // A number the cadaster layer does not know, which has to leave its edit empty instead of
    // showing the number.
    n.Cadaster = 99;
    n.NameCr1 = u("Na Hrázi");
    Put(1, n);
    QStringList texts;
    Act = [&](TMaskDlg& d) {
        auto& uzel = dynamic_cast<TDbUzelDlg&>(d);
        texts << uzel.DistrictEdi->text() << uzel.CadasterEdi->text() << uzel.NumberEdi->text()
              << uzel.edtName1->text();
        return int(QDialog::Rejected);
    };
    TDbUzelDlg dlg;
    dlg.Execute(matShow, Object(1), {});
    // The known district 16 appears by name, the unknown cadaster 99 as an empty text.
    EXPECT_EQ(texts, (QStringList{u("Praha 16"), QString(), u("5"), u("Na Hrázi")}));
}

// The street buttons put the picked street's name into their own edit; a
// cancelled pick changes nothing.
TEST_F(DbRedNetDlgsTest, StreetButtonsFillTheirEdit)
{
    QStringList texts;
    Act = [&](TMaskDlg& d) {
        auto& usek = dynamic_cast<TDbUsekDlg&>(d);
        // Each click asks the street layer again, so changing Picked between clicks gives each
        // button its own street.
        Layers->Streets->Picked = 15;
        usek.ZacatekBtn->click();
        Layers->Streets->Picked = 16;
        usek.KonecBtn->click();
        Layers->Streets->Picked = 0;
        // The edit gets a text first, so that a cancelled pick which cleared it would be noticed.
        usek.UliceEdi->setText(u("STARÁ"));
        usek.UliceBtn->click();
        texts << usek.UliceEdi->text() << usek.ZacatekEdi->text() << usek.KonecEdi->text();
        return int(QDialog::Rejected);
    };
    TDbUsekDlg dlg;
    dlg.Execute(matCreate, Object(2), {});
    EXPECT_EQ(texts, (QStringList{u("STARÁ"), u("VÝPADOVÁ"), u("K LESU")}));
}

struct TProfileCase
{
    const char* Name;
    // Value of the "export" variable; "SLOPE" and "slope" have to work alike.
    const char* Export;
    uint8_t Action;
    bool Visible;
};

void PrintTo(const TProfileCase& c, std::ostream* os)
{
    *os << c.Name;
}

const TProfileCase ProfileCases[] = {
    {"SlopeShow", "SLOPE", matShow, true},
    {"SlopeEdit", "slope", matEdit, true},
    {"SlopeCreate", "slope", matCreate, false},
    {"NoSlopeEdit", "", matEdit, false},
};

class DbRedNetDlgProfile : public DbRedNetDlgsTest, public testing::WithParamInterface<TProfileCase>
{
};

TEST_P(DbRedNetDlgProfile, ButtonOnlyWithTheSlopeExportWhenViewingOrEditing)
{
    const TProfileCase& c = GetParam();
    Variant("export", c.Export);
    PutSection(cNumber, 5, 7);
    // Starts as the opposite of what is expected, so the check fails if Act is never run.
    bool visible = !c.Visible;
    Act = [&](TMaskDlg& d) {
        // Asks for isHidden because the dialog is not on screen here: isVisible is false for a
        // child of a window that is not shown, even if nobody hid the child.
        visible = !dynamic_cast<TDbUsekDlg&>(d).ProfilBtn->isHidden();
        return int(QDialog::Rejected);
    };
    TDbUsekDlg dlg;
    dlg.Execute(c.Action, Object(2), {});
    EXPECT_EQ(visible, c.Visible);
}

INSTANTIATE_TEST_SUITE_P(Cases, DbRedNetDlgProfile, testing::ValuesIn(ProfileCases),
                         [](const testing::TestParamInfo<TProfileCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- carry

struct TCarryCase
{
    const char* Name;
    uint16_t Level;
    // The comparison with Carried shows what each level takes from it. A node takes district,
    // cadaster and a crossing but not the node numbers; a node area takes only the second number.
    TCarryRec Given;   // SetCarry on a record of Red 3, (3, 4), crossing 120
    TCarryRec Carried; // GetCarry afterwards
};

void PrintTo(const TCarryCase& c, std::ostream* os)
{
    *os << c.Name;
}

// Takes the values in a fixed order so that a table row stays on one line; note that the lap comes
// before the two node numbers.
TCarryRec CarryOf(int32_t Length, int32_t District, int32_t Cadaster, TStreetLap Lap, int32_t Red1, int32_t Red2)
{
    TCarryRec r;
    r.Length = Length;
    r.District = District;
    r.Cadaster = Cadaster;
    r.Lap = Lap;
    r.Red1 = Red1;
    r.Red2 = Red2;
    return r;
}

const TCarryCase CarryCases[] = {
    {"NodeTakesACrossingAlone", 1, CarryOf(9, 16, 17, {0, 150}, 5, 6), CarryOf(0, 16, 17, {0, 150}, 0, 0)},
    {"NodeIgnoresALap", 1, CarryOf(0, 0, 0, {140, 150}, 0, 0), CarryOf(0, 2, 3, {0, 120}, 0, 0)},
    {"NodeKeepsForZeros", 1, CarryOf(0, 0, 0, {0, 0}, 0, 0), CarryOf(0, 2, 3, {0, 120}, 0, 0)},
    {"SectionTakesNodesAndLength", 2, CarryOf(250, 16, 17, {1, 2}, 5, 6), CarryOf(0, 0, 0, {}, 5, 6)},
    {"SectionKeepsForZeros", 2, CarryOf(0, 0, 0, {}, 0, 0), CarryOf(0, 0, 0, {}, 3, 4)},
    {"NodeAreaTakesTheSecond", 3, CarryOf(0, 0, 0, {}, 8, 6), CarryOf(0, 0, 0, {}, 0, 6)},
    {"NodeAreaKeepsForZero", 3, CarryOf(0, 0, 0, {}, 8, 0), CarryOf(0, 0, 0, {}, 0, 3)},
    {"SectionAreaTakesNodes", 4, CarryOf(1, 1, 1, {1, 1}, 5, 0), CarryOf(0, 0, 0, {}, 5, 4)},
};

// A node takes a crossing only from a lap whose first number is 0: {0, 150} replaces 120, but
// {140, 150} is a stretch between two crossings and is ignored. Node numbers are taken one by one,
// so 5 and 0 given to the area 3-4 make 5-4.
class DbRedNetDlgCarry : public DbRedNetDlgsTest, public testing::WithParamInterface<TCarryCase>
{
};

TEST_P(DbRedNetDlgCarry, TakesOnlyValuesThatAreNotZero)
{
    const TCarryCase& c = GetParam();
    TUzelRec n;
    n.Idt = Idt(1);
    n.Red = 3;
    n.CrossingNumber = 120;
    // District 2 and cadaster 3 are what the node cases expect back when zeros are carried in.
    n.District = 2;
    n.Cadaster = 3;
    Put(1, n);
    PutSection(cNumber, 3, 4);
    PutNodeArea(cNumber, 3);
    PutSectionArea(cNumber, 3, 4);
    std::unique_ptr<TMaskDlg> dlg = c.Level == 1   ? std::unique_ptr<TMaskDlg>(new TDbUzelDlg)
                                    : c.Level == 2 ? std::unique_ptr<TMaskDlg>(new TDbUsekDlg)
                                    : c.Level == 3 ? std::unique_ptr<TMaskDlg>(new TDbUzelLokDlg)
                                                   : std::unique_ptr<TMaskDlg>(new TDbUsekLokDlg);
    // Carried into the record as the edit starts, and read back out of it.
    TCarryRec carried;
    Act = [&](TMaskDlg& d) {
        // Read while the dialog is open, after Execute has put the given values into the record.
        // The section case gives a length of 250 and expects 0 here, so a length is not handed on.
        d.GetCarry(carried);
        return int(QDialog::Rejected);
    };
    dlg->Execute(matEdit, Object(c.Level), c.Given);
    EXPECT_EQ(carried, c.Carried);
}

INSTANTIATE_TEST_SUITE_P(Cases, DbRedNetDlgCarry, testing::ValuesIn(CarryCases),
                         [](const testing::TestParamInfo<TCarryCase>& i) { return std::string(i.param.Name); });

TEST_F(DbRedNetDlgsTest, LevelsOneToFourGiveTheirDialogs)
{
    RegisterRedNetDlgs();
    EXPECT_TRUE(dynamic_cast<TDbUzelDlg*>(MaskDlgForLevel(1).get()));
    EXPECT_TRUE(dynamic_cast<TDbUsekDlg*>(MaskDlgForLevel(2).get()));
    EXPECT_TRUE(dynamic_cast<TDbUzelLokDlg*>(MaskDlgForLevel(3).get()));
    EXPECT_TRUE(dynamic_cast<TDbUsekLokDlg*>(MaskDlgForLevel(4).get()));
    // Takes the creators away again, since the registrations would otherwise outlast this test.
    for (uint16_t level : {1, 2, 3, 4})
        RegisterMaskDlg(level, nullptr);
}

} // namespace

} // namespace dbrednetdlgstest
