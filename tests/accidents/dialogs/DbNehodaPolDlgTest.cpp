// The police accident dialog over a real store: the accident, node and
// section tables and the detail tables of the graphic file "MAPA" in the
// stand-in world's database "Nehody", the code books in the same store, a
// graphic file that holds some of the accidents' points. The dialog is
// answered through the modal seam, messages through the presenter; the
// clock is pinned.
#include "accidents/app/KarbolinexGrfAppInterface.h"
#include "accidents/data/DaradDbFile.h"
#include "accidents/data/NehodaPol.h"
#include "accidents/data/NehodaPolDefs.h"
#include "accidents/data/RedNetDefs.h"
#include "accidents/dialogs/DbNehodaPolDlg.h"
#include "accidents/dialogs/NasledkyPolDlg.h"
#include "accidents/dialogs/PolItems.h"
#include "accidents/dialogs/VozidloPolDlg.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/browsers/CodeBookMgr.h"
#include "kernel/browsers/gui/CrCodeBook.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjPoint.h"
#include "support/StandInWorld.h"
#include "tests/accidents/dialogs/AreaNameDoubles.h"
#include "tests/accidents/dialogs/LevelDatabases.h"
#include "tests/accidents/data/AccidentDoubles.h"
#include "tests/accidents/data/NehodaPolSamples.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace dbnehodapoldlgtest {

namespace {

const QString cDb = QStringLiteral("Nehody");
const QString cGrf = QStringLiteral("MAPA");
// The logged-in user, expected as the user of the last change in each saved record.
constexpr uint32_t cUser = 5;
// The default accident number; it comes back in the expected label "nehoda 4711/0" and in the
// window title.
constexpr int32_t cNumber = 4711;

// Decodes the Czech literals as UTF-8; the expected texts are compared letter by letter.
QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// The identifier of an accident on level 10; only the number varies between the tests.
TGrfIdt AccidentIdt(int32_t Number = cNumber)
{
    return TGrfIdt::Make(1, 10, 0, Number);
}

// The accident databases of levels 10, 1 and 2 on the store; a level can be
// made to have none.
class TApp : public TGrfAppInterface
{
public:
    // Levels listed here get no database, which lets a test play a store without, say, the node
    // table.
    QList<uint16_t> Missing;
    TGrfAppLevelRec GetLevel(uint16_t Level) override
    {
        TGrfAppLevelRec rec;
        rec.Number = Level;
        // The names of levels 1 and 2 are what the picker test expects as captions of the browser.
        rec.Name = Level == 1 ? u("Uzly") : Level == 2 ? u("Úseky") : u("Nehody PČR");
        return rec;
    }
    std::shared_ptr<IDbFile> PrimaryWorkDatabase(uint16_t Level, bool CanCreate, bool ShowMsg) override
    {
        (void)ShowMsg;
        // Level 11 has no database in this application, whatever Missing holds.
        if (Missing.contains(Level) || Level == 11)
            return nullptr;
        // Nothing is cached here: each call asks for the database anew, and the helpers of the
        // fixture close what they get.
        return karbo::test::OpenLevelDatabase(cDb, cGrf, Level, CanCreate);
    }
    std::shared_ptr<IDbFile> PrimaryActiveDatabase(uint16_t Level, bool CanCreate, bool ShowMsg) override
    {
        // Active and work databases are one store, so a record put in through one is seen through
        // the other.
        return PrimaryWorkDatabase(Level, CanCreate, ShowMsg);
    }
    // The index is simply the level number, which lets GetDatabaseRec turn it back into a level.
    int GetPrimaryDatabaseIndex(uint16_t Level) override { return Level; }
    TGrfAppDatabaseRec GetDatabaseRec(int Index) override
    {
        TGrfAppDatabaseRec rec;
        rec.LevelNumber = uint16_t(Index);
        // Index 1 gives the node suffix and every other index the section suffix; the browser's
        // name is expected to end in it.
        rec.SuffixName = Index == 1 ? cUzelSuffix : cUsekSuffix;
        return rec;
    }
    // The label and style tell which record they were made of.
    QString LabelFromDb(const TGrfIdt& Idt, int32_t Theme, const void* DbRec) override
    {
        // For accident 4711 and theme 0 this gives "nehoda 4711/0"; without a record the label is
        // empty, so a label in the object proves that a record was passed.
        return DbRec ? QStringLiteral("nehoda %1/%2").arg(Idt.Number).arg(Theme) : QString();
    }
    QString StyleFromDb(const TGrfIdt& Idt, int32_t Theme, const void* DbRec) override
    {
        // The style depends on the number and the theme: 4711 is 7 times 673, so theme 0 gives
        // "10\0".
        return DbRec ? QStringLiteral("10\\%1").arg(Idt.Number % 7 + Theme) : QString();
    }
};

// Active and work names are the same, so the dialog meets a single graphic file whichever pair it
// asks for.
class TLayer : public ILayerGRF
{
public:
    std::shared_ptr<TApp> App = std::make_shared<TApp>();
    IGrfAppInterfacePtr GetApp() override { return App; }
    QString ActiveTableName() override { return cGrf; }
    QString ActiveDatabaseName() override { return cDb; }
    QString WorkDatabaseName() override { return cDb; }
    QString WorkTableName() override { return cGrf; }
    // The argument is ignored and a new handle is opened on each call, so the dialog sees points
    // that a test stored before.
    std::shared_ptr<IGrfFile> ActiveFile(bool) override
    {
        TIdaError error;
        return TGrfFile::Open(cDb, cGrf, QString(), true, error);
    }
    // This text ends up in the title of the dialog: "Editace Nehoda 4711".
    QString ObjectName(const IMapObject& MapObject) override
    {
        return u("Nehoda ") + QString::number(MapObject.GetIdt().Number);
    }
    // The using declaration below keeps the other overloads of the base visible, which these
    // overrides would otherwise hide.
    QString ObjectName(const QString&, const TGrfIdt&) override { return QString(); }
    using ILayerGRF::ObjectName;
};

// Number 16 is the district of the sample accident. The cadaster 17 and the street 15 below fit
// the same sample, so the dialog can show all three by name.
class TDistricts : public karbo::test::TNamedDistricts
{
public:
    TDistricts() : TNamedDistricts({{16, u("Praha 16")}}) {}
};

class TCadasters : public karbo::test::TNamedCadasters
{
public:
    TCadasters() : TNamedCadasters({{17, u("Radotín")}}) {}
};

class TStreets : public ILayerStn
{
public:
    // Only street 15 has a name; for another number the caller gets its own default back.
    QString StreetName(int32_t StreetNumber, const QString& Default) override
    {
        return StreetNumber == 15 ? u("Výpadová") : Default;
    }
    using ILayerStn::StreetName;
};

class TLayers : public TGrfOnlyLayers<TLayer>
{
public:
    bool Areas = true;
    std::shared_ptr<ILayerStn> GetStn() override { return Areas ? std::make_shared<TStreets>() : nullptr; }
    std::shared_ptr<ILayerDst> GetDst() override { return Areas ? std::make_shared<TDistricts>() : nullptr; }
    std::shared_ptr<ILayerCad> GetCad() override { return Areas ? std::make_shared<TCadasters>() : nullptr; }
};

class TCfg : public ICfgMgr
{
public:
    // One storage for the whole test, so what one dialog writes a later dialog can read.
    IMapCfgStoragePtr Dyn = TMapCfgStorage::Create();
    IMapCfgStoragePtr GetDyn() override { return Dyn; }
};

// What a test does with the dialog on screen; its modal result.
using TAct = std::function<int(TDbNehodaPolDlg&)>;

// A test fills the store, sets Act to what the user does, and calls Execute. The runner installed
// in SetUp hands the dialog to Act instead of showing it modally, and the test then reads the
// result back from the store. Messages, detail dialogs and the number of showings are collected in
// the fields on the way.
class DbNehodaPolDlgTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Registered before any test creates a point or opens the graphic file.
        RegisterGrfObjectClasses();
        FOldBooks = CodeBookThreadMgr;
        ASSERT_TRUE(World.Start({cDb}));
        // The login must name cUser as the current user, since the saved history is compared with
        // that number.
        ASSERT_TRUE(World.LogIn({{1, u("admin")}, {cUser, u("novak")}}, cUser));
        World.Install();
        Map->SetLayers(Layers);
        Map->SetCfg(Cfg);
        TIdaError e;
        Books = TCodeBookMgr::Open(cDb, QStringLiteral("CodeBook"), QString(), true, e);
        ASSERT_TRUE(Books) << IdaErrorToStr(e).toStdString();
        // The books opened above become the ones in general use, so the dialog reads its texts
        // from them. The former manager was kept for TearDown.
        CodeBookThreadMgr = Books;
        // These entries give the texts expected in the lists: code 45 of book p44 shows as
        // "tramvaj", code 2 of p29 as "dítě". A code left out has no text to show.
        for (const auto& [book, code, text] : std::vector<std::tuple<const char*, int, const char*>>{
                 {"p29", 2, "dítě"}, {"p30", 3, "pod vlivem"}, {"p44", 31, "osobní automobil"},
                 {"p44", 45, "tramvaj"}, {"p59a", 51, "řidič"}, {"p33c", 1, "muž"}, {"p33g", 73, "lehké zranění"},
                 {"p36", 3, "silnice III. třídy"}})
            PutCode(u(book), code, u(text));
        // With the clock fixed, Now() gives the same value during saving and in the checks, so
        // change times can be compared exactly.
        FOldClock = SetClock(Clock);
        FOldExec = TAplikRes::ExecDialog;
        // One runner serves three dialogs. The two detail dialogs open while the accident dialog
        // is still inside Act, so this function is entered again; they are noted and rejected.
        // Their types must be tried first, because the accident dialog's cast below is to a
        // reference.
        TAplikRes::ExecDialog = [this](QDialog& d) {
            if (auto* voz = dynamic_cast<TfrmVozidlo*>(&d)) {
                Details << voz->windowTitle();
                for (QWidget* c : voz->ItemControls()) {
                    VozValues << PolItemValue(c);
                    // Once one control is found writable, the flag stays false for good.
                    VozReadOnly = VozReadOnly && PolItemReadOnly(c);
                }
                return int(QDialog::Rejected);
            }
            if (auto* nasl = dynamic_cast<TfrmNasl*>(&d)) {
                Details << nasl->windowTitle();
                // This order fixes the order of the values in NaslValues, which the detail test
                // compares as a whole.
                for (QWidget* c : std::initializer_list<QWidget*>{nasl->cmbOznacOsoby, nasl->cmbBlizsiOznacOs,
                                                                  nasl->cmbPohlavi, nasl->edtRok, nasl->cmbStatPr,
                                                                  nasl->cmbPrvniPomoc, nasl->cmbNasledky}) {
                    NaslValues << PolItemValue(c);
                    NaslReadOnly = NaslReadOnly && PolItemReadOnly(c);
                }
                return int(QDialog::Rejected);
            }
            // A dialog of any other type makes this cast throw std::bad_cast, so an unexpected one
            // cannot go unnoticed.
            auto& dlg = dynamic_cast<TDbNehodaPolDlg&>(d);
            // Counts only accident dialogs, as the details have returned above; the carry test
            // expects it to stay 0.
            ++Shows;
            // Without an Act the dialog is taken as cancelled.
            return Act ? Act(dlg) : int(QDialog::Rejected);
        };
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                // Each message is kept for the checks and answered with true, so none waits for a
                // user.
                Shown << Msg;
                return true;
            });
    }
    // The hooks go back before the store stops. They hold this or locals of a test body that has
    // already ended, so none may stay behind for the next test.
    void TearDown() override
    {
        RegisterClassCreator(karbolinex_pieces::GrfBrwClass, {});
        // Clears what the last test registers, since that test begins by checking that level 10
        // has no dialog.
        RegisterMaskDlg(10, nullptr);
        TAplikRes::ExecDialog = FOldExec;
        SetClock(FOldClock);
        FPresenter.reset();
        // The general pointer is restored before the books are released, and the books are
        // released before the store they were opened on is stopped.
        CodeBookThreadMgr = FOldBooks;
        Books.reset();
        World.Stop();
    }

    void PutCode(const QString& Book, int64_t Code, const QString& Text)
    {
        TCodeBookRec rec;
        rec.CodeBookName = Book;
        rec.CodeBookCaption = Book;
        rec.Code = Code;
        // The code doubles as the sort order within its book.
        rec.Order = int32_t(Code);
        rec.Text = Text;
        rec.Active = true;
        ASSERT_TRUE(Books->Write(rec));
    }
    // Gives null when the level has no database or when the database is not an IDaradDbFile. The
    // caller closes it.
    IDaradDbFilePtr Db(uint16_t Level)
    {
        return std::dynamic_pointer_cast<IDaradDbFile>(Layers->Grf->App->PrimaryWorkDatabase(Level, true, false));
    }
    template <class TRec>
    void Put(uint16_t Level, const TRec& Rec)
    {
        // The field list comes from the opened table itself, so the same helper writes accidents,
        // nodes and sections; the level has to fit the type of the record.
        const IDaradDbFilePtr db = Db(Level);
        ASSERT_TRUE(db);
        const IidaDataSourcePtr t = db->GetDataSource();
        TidaRecordBuffer b(t);
        ASSERT_TRUE(WriteRow(t->GetFieldList(), Rec, b.Data()));
        ASSERT_TRUE(db->Write(b.Data())) << db->GetLastErrorStr().toStdString();
        db->Close();
    }
    // Number is the object number and Red the number typed into the dialog: PutNode(1, 7) stores
    // object 1, which the dialog finds as node 7.
    void PutNode(int32_t Number, int32_t Red)
    {
        TUzelRec n;
        n.Idt = TGrfIdt::Make(1, 1, 0, Number);
        n.Red = Red;
        Put(1, n);
    }
    // A section is known by the numbers of its two end nodes, so PutSection(1, 30, 31) is found by
    // typing 30 and 31.
    void PutSection(int32_t Number, int32_t Red1, int32_t Red2)
    {
        TUsekRec s;
        s.Idt = TGrfIdt::Make(2, 2, 0, Number);
        s.Red1 = Red1;
        s.Red2 = Red2;
        Put(2, s);
    }
    // False when there is no database, no such record, or a row that cannot be read into Rec. The
    // database is closed before the result is returned, so a test can call this between two
    // dialogs.
    bool Stored(const TGrfIdt& Idt, TNehodaPolRec& Rec)
    {
        const IDaradDbFilePtr db = Db(10);
        const IidaDataSourcePtr t = db ? db->GetDataSource() : nullptr;
        if (!t)
            return false;
        TidaRecordBuffer b(t);
        const bool read = db->Read(Idt, b.Data(), true) && ReadRow(t->GetFieldList(), b.Data(), Rec);
        db->Close();
        return read;
    }
    // Kind chooses the detail table and has to agree with the kind of row passed.
    void PutDetail(tSouboryPol Kind, const TSouborPolRow& Row)
    {
        TIdaError error;
        const INehodaPolPtr t = TNehodaPol::Open(Kind, true, error);
        ASSERT_TRUE(t) << IdaErrorToStr(error).toStdString();
        ASSERT_TRUE(t->WriteRec(Row));
        t->Close();
    }
    // Puts only a point into the graphic file, no record. It is what makes the dialog set GrfObj
    // when it saves.
    void PutPoint(const TGrfIdt& Idt)
    {
        auto p = NewMapObject<TObjPoint>();
        p->SetIdt(Idt);
        TIdaError error;
        const IGrfFilePtr f = TGrfFile::Open(cDb, cGrf, QString(), true, error);
        ASSERT_TRUE(f && f->ObjectInsert(p, false));
        f->Close();
    }
    // The object lives in memory only and is not written to the graphic file, so opening a dialog
    // on it does not by itself give the accident a point.
    static std::shared_ptr<IGrfObject> Object(const TGrfIdt& Idt = AccidentIdt())
    {
        auto obj = NewMapObject<TObjPoint>();
        obj->SetIdt(Idt);
        return obj;
    }
    // An accident that passes every check outside "zefu": no nodes.
    static TNehodaPolRec Plain(const QString& Id, int32_t Number = cNumber)
    {
        TNehodaPolRec n;
        n.Idt = AccidentIdt(Number);
        n.Id = Id;
        // Times are days with a fraction, so this is noon of day 45000. The history time below is
        // 6:00 of the same day, well before the fixed clock, so a new change time is easy to tell
        // from it.
        n.Cas = 45000.5;
        n.History = THistoryRec{45000.25, 1, 0, 0};
        return n;
    }
    // Clicks OK and returns what the dialog decided. If a check refuses the record the dialog is
    // not accepted, and its result() says so.
    static int Ok(TDbNehodaPolDlg& d)
    {
        d.OKBtn->click();
        return d.result();
    }
    // The variable is stored as text. Tests that set it do so before they create the dialog.
    void Zefu(bool On) { World.Asc->Vars.insert(u("zefu"), On ? u("TRUE") : u("false")); }
    // Rows count from 0 along the top-level nodes. A row beyond the end gives "<no row>", so a
    // list that is too short shows up as a readable difference.
    static QString Cell(TcrTreeView* Tree, int Row, int Column)
    {
        PVirtualNode node = Tree->GetFirst();
        for (int i = 0; node && i < Row; ++i)
            node = Tree->GetNextSibling(node);
        return node ? Tree->Text(node, Column) : u("<no row>");
    }
    template <class T>
    static T* Control(TDbNehodaPolDlg& d, const char* Name)
    {
        // Looks the control up by object name; a wrong name or type gives null, so the names in
        // the tests must match those in the dialog.
        return d.findChild<T*>(QString::fromLatin1(Name));
    }

    karbo::test::TStandInWorld<TAppVarsAsc> World{u("Karbolinex"), cDb};
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    std::shared_ptr<TCfg> Cfg = std::make_shared<TCfg>();
    ICodeBookMgrPtr Books;
    std::shared_ptr<TFixedClock> Clock =
        std::make_shared<TFixedClock>(QDateTime(QDate(2026, 3, 4), QTime(10, 30), QTimeZone::utc()).toMSecsSinceEpoch());
    // What the current test does in the accident dialog; the value it returns becomes the modal
    // result.
    TAct Act;
    int Shows = 0;
    QStringList Shown;
    // Titles of the detail dialogs in the order they opened.
    QStringList Details;
    // Also true when no vehicle dialog opened at all, so it means something only together with a
    // filled VozValues. NaslReadOnly and NaslValues go together in the same way.
    bool VozReadOnly = true;
    QList<double> NaslValues;
    bool NaslReadOnly = true;
    QList<double> VozValues;

private:
    std::unique_ptr<TMessagePresenterScope> FPresenter;
    std::shared_ptr<IReadCodeBookMgr> FOldBooks;
    std::shared_ptr<IClock> FOldClock;
    std::function<int(QDialog&)> FOldExec;
};

// ---------------------------------------------------------------- the checks of OK

struct TCheckCase
{
    // Becomes part of the test's name, so it may hold only letters and digits.
    const char* Name;
    bool Zefu;
    const char* Id;
    // Only whether it is empty matters: any text stands for the one date that the test sets, 4
    // March 2026.
    const char* Date; // "" for none
    const char* Time; // "" for none
    // Kept as typed text, so that input which is not a number can be tried; "abc" has to count as
    // 0.
    const char* Qxu1;
    const char* Qxu2;
    // Decides how a lone first number is looked up. In "zefu" with kind 3 it is a node, so 7 is
    // found; with kind 4 it is a section, so the same 7 is refused. Outside "zefu" it is a section
    // even with kind 3.
    int16_t DruhKomunikace;
    const char* Message; // "" when the record is saved
    // Object name of the edit that must have the focus after a refusal.
    const char* Focus;
};

// Google Test finds this by argument type and prints the case name instead of the raw bytes of the
// struct.
void PrintTo(const TCheckCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The store holds node 7, node 30 and section 30-31; another accident "N-2".
const TCheckCase CheckCases[] = {
    {"EmptyId", false, "   ", "4.3.2026", "10:00:00", "0", "0", 0, "Identifikační číslo musí být zadáno!", "IdEdi"},
    {"IdOfAnother", false, " N-2 ", "4.3.2026", "", "0", "0", 0, "Toto identifikační číslo nehody je již použito!",
     "IdEdi"},
    {"TimeWithoutDate", false, "N-1", "", "10:15:00", "0", "0", 0, "Datum nehody není zadán !", "CasDateEdi"},
    {"MidnightWithoutDate", false, "N-1", "", "00:00:00", "0", "0", 0, "", ""},
    {"SectionOutsideZefu", false, "N-1", "4.3.2026", "", "12", "0", 3, "Úsek redukované sítě nenalezen!", "Qxu1Edi"},
    {"NodeInZefuKind3", true, "N-1", "4.3.2026", "", "12", "0", 3, "Uzel redukované sítě nenalezen!", "Qxu1Edi"},
    {"KnownNodeInZefuKind3", true, "N-1", "4.3.2026", "", "7", "0", 3, "", ""},
    {"SectionInZefuKind4", true, "N-1", "4.3.2026", "", "7", "0", 4, "Úsek redukované sítě nenalezen!", "Qxu1Edi"},
    {"KnownSection", false, "N-1", "4.3.2026", "", "30", "31", 0, "", ""},
    {"SecondOnlyUnknown", false, "N-1", "4.3.2026", "", "0", "8", 0, "Uzel redukované sítě nenalezen!", "Qxu2Edi"},
    {"SecondOnlyKnown", false, "N-1", "4.3.2026", "", "0", "7", 0, "", ""},
    {"TextCountsAsZero", false, "N-1", "4.3.2026", "", "abc", "", 0, "", ""},
    {"BothZero", true, "N-1", "4.3.2026", "", "0", "0", 3, "", ""},
};

class DbNehodaPolDlgChecks : public DbNehodaPolDlgTest, public testing::WithParamInterface<TCheckCase>
{
};

// Each case starts from a stored accident "N-1", types the values of the case, clicks OK, and
// expects either the message with an untouched record or a saved record without a message.
TEST_P(DbNehodaPolDlgChecks, RunInOrderAndKeepTheDialogOpen)
{
    const TCheckCase& c = GetParam();
    Zefu(c.Zefu);
    PutNode(1, 7);
    PutNode(2, 30);
    PutSection(1, 30, 31);
    // The second accident makes the id "N-2" taken. The case types it with blanks around it, so it
    // is refused only if they are trimmed before the comparison.
    Put(10, Plain(u("N-2"), 99));
    const TNehodaPolRec before = Plain(u("N-1"));
    Put(10, before);
    int page = -1;
    QString focus;
    Act = [&](TDbNehodaPolDlg& d) {
        d.IdEdi->setText(u(c.Id));
        if (*c.Date)
            d.CasDateEdi->SetDate(EncodeDate(2026, 3, 4));
        else
            d.CasDateEdi->SetDate(0);
        d.CasTimeEdi->setText(u(c.Time));
        d.Qxu1Edi->setText(u(c.Qxu1));
        d.Qxu2Edi->setText(u(c.Qxu2));
        d.DruhKomunikaceEdi->SetCode(c.DruhKomunikace);
        // Moves off the main page, so that finding page 0 after a refusal proves the dialog went
        // back to it.
        d.PageControl->setCurrentWidget(d.crPage2);
        const int result = Ok(d);
        // Page and focus are read here, right after the click, while the dialog is still in the
        // state the check left it in.
        page = d.PageControl->currentIndex();
        focus = d.focusWidget() ? d.focusWidget()->objectName() : QString();
        return result;
    };
    TDbNehodaPolDlg dlg;
    const bool saved = dlg.Execute(matEdit, Object(), {});
    EXPECT_EQ(Shown.join(u("|")), u(c.Message));
    // A record is saved exactly when the case expects no message.
    EXPECT_EQ(saved, !*c.Message);
    TNehodaPolRec after;
    ASSERT_TRUE(Stored(AccidentIdt(), after));
    if (*c.Message) {
        EXPECT_EQ(page, 0) << "the main page";
        EXPECT_EQ(focus, u(c.Focus));
        // The whole record is compared, so a refusal that had saved even one field would show.
        EXPECT_EQ(after, before);
        return;
    }
    EXPECT_EQ(after.Id, u("N-1"));
    // toInt gives 0 for "abc" and for an empty text, which is just what the dialog is expected to
    // store.
    EXPECT_EQ(after.Red1, u(c.Qxu1).toInt());
    EXPECT_EQ(after.Red2, u(c.Qxu2).toInt());
    // No saved case has both a date and a time other than midnight, so the stored value is a whole
    // day, or 0 without a date.
    EXPECT_EQ(after.Cas, *c.Date ? EncodeDate(2026, 3, 4) : 0.0);
    EXPECT_EQ(after.History.UpdateTime, Now());
}

INSTANTIATE_TEST_SUITE_P(Cases, DbNehodaPolDlgChecks, testing::ValuesIn(CheckCases),
                         [](const testing::TestParamInfo<TCheckCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- every item

// Every item of the record goes into its control and back unchanged; the
// map object's flag follows the active file; label and style come from the
// saved record.
TEST_F(DbNehodaPolDlgTest, EveryItemGoesThroughUnchanged)
{
    Zefu(false);
    // The sample accident lies between nodes 11 and 12. Without this section OK would refuse the
    // record.
    PutSection(1, 11, 12);
    TNehodaPolRec rec = SampleAccident(u("N-77"));
    rec.CasPresnost = cpMinuta;
    // Stored as false although the file gets the point just below, so the true expected later can
    // only come from the save.
    rec.GrfObj = false;
    Put(10, rec);
    PutPoint(rec.Idt);
    QStringList shownTexts;
    int itemCount = 0;
    Act = [&](TDbNehodaPolDlg& d) {
        itemCount = int(d.ItemControls().size());
        // The order of these edits is the order of the expected texts: three names, the two lap
        // numbers, the two node numbers.
        for (QLineEdit* e : {d.DistrictEdi, d.CadasterEdi, d.StreetEdi, d.Lap1Edi, d.Lap2Edi, d.Qxu1Edi, d.Qxu2Edi})
            shownTexts << e->text();
        shownTexts << d.CasDateEdi->text() << d.CasTimeEdi->text();
        EXPECT_EQ(PolItemValue(Control<QWidget>(d, "KilometrNehodyEdi")), 3.5);
        EXPECT_EQ(PolItemValue(Control<QWidget>(d, "SkodaNaVozidleEdi")), 70000) << "the stored value";
        EXPECT_EQ(PolItemValue(Control<QWidget>(d, "VnejsiOvlivnenEdi")), rec.Vozidlo.VnejsiOvlivneni);
        return Ok(d);
    };
    // Kept in a variable because the label and the style are read from it after the save.
    const auto obj = Object(rec.Idt);
    TDbNehodaPolDlg dlg;
    ASSERT_TRUE(dlg.Execute(matEdit, obj, {}));
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("|")).toStdString();
    EXPECT_EQ(itemCount, 31 + 13) << "the accident's items and the vehicle's";
    // The sample's time has a fraction of .75, three quarters of a day, and so shows as 18:00:00.
    EXPECT_EQ(shownTexts, (QStringList{u("Praha 16"), u("Radotín"), u("Výpadová"), u("13"), u("14"), u("11"),
                                       u("12"), DateToStr(45123), u("18:00:00")}));
    TNehodaPolRec after;
    ASSERT_TRUE(Stored(rec.Idt, after));
    TNehodaPolRec expected = rec;
    // Besides this flag only the time and user of the change may differ from the stored record;
    // any other difference is an item lost on its way through its control.
    expected.GrfObj = true;
    expected.History.UpdateTime = Now();
    expected.History.UpdateUser = cUser;
    EXPECT_EQ(after, expected);
    EXPECT_EQ(obj->GetLabelText(0), u("nehoda 4711/0"));
    EXPECT_EQ(obj->GetStyle(0), u("10\\%1").arg(4711 % 7));
}

TEST_F(DbNehodaPolDlgTest, AnItemChangedIsSaved)
{
    Zefu(false);
    Put(10, Plain(u("N-1")));
    Act = [&](TDbNehodaPolDlg& d) {
        // Three kinds of item are changed: a code, a whole amount that belongs to the vehicle
        // part, and a number with decimals.
        SetPolItemValue(Control<QWidget>(d, "HlavniPricinyEdi"), 405);
        SetPolItemValue(Control<QWidget>(d, "SkodaNaVozidleEdi"), 12345);
        SetPolItemValue(Control<QWidget>(d, "KilometrNehodyEdi"), 12.25);
        return Ok(d);
    };
    TDbNehodaPolDlg dlg;
    ASSERT_TRUE(dlg.Execute(matEdit, Object(), {}));
    TNehodaPolRec after;
    ASSERT_TRUE(Stored(AccidentIdt(), after));
    EXPECT_EQ(after.HlavniPriciny, 405);
    EXPECT_EQ(after.Vozidlo.SkodaNaVozidle, 12345);
    // 12.25 has an exact binary form, so the float can be compared without a tolerance.
    EXPECT_EQ(after.KilometrNehody, 12.25f);
    EXPECT_FALSE(after.GrfObj) << "no point in the active file";
}

// An accident known to the day only: no time shown, the date saved at 0:00.
TEST_F(DbNehodaPolDlgTest, ADayAccidentShowsNoTimeAndSavesMidnight)
{
    TNehodaPolRec rec = Plain(u("N-1"));
    // Day 45123 at 18:00. The precision cpDen says that only the day counts, so the .75 must not
    // be shown and is gone after the save: 45123.0.
    rec.Cas = 45123.75;
    rec.CasPresnost = cpDen;
    Put(10, rec);
    // Starts at the value that fails, in case the dialog never opens.
    bool timeShown = true;
    Act = [&](TDbNehodaPolDlg& d) {
        timeShown = d.CasTimeEdi->ValidTime();
        return Ok(d);
    };
    TDbNehodaPolDlg dlg;
    ASSERT_TRUE(dlg.Execute(matEdit, Object(), {}));
    EXPECT_FALSE(timeShown);
    TNehodaPolRec after;
    ASSERT_TRUE(Stored(AccidentIdt(), after));
    EXPECT_EQ(after.Cas, 45123.0);
    EXPECT_EQ(after.CasPresnost, cpDen);
}

TEST_F(DbNehodaPolDlgTest, ViewingMakesEverythingReadOnly)
{
    Zefu(false);
    Put(10, SampleAccident(u("N-1")));
    // Also takes away the name layers, so the same run shows what stands in for a name.
    Layers->Areas = false;
    QList<QWidget*> writable;
    bool redLapVisible = true, okVisible = true;
    QString district;
    Act = [&](TDbNehodaPolDlg& d) {
        for (QWidget* c : d.ItemControls())
            if (!PolItemReadOnly(c))
                writable << c;
        // The two node numbers and the id are looked at in addition to the item controls.
        for (QLineEdit* e : {d.Qxu1Edi, d.Qxu2Edi, d.IdEdi})
            if (!e->isReadOnly())
                writable << e;
        // isHidden tells whether the button itself was hidden; isVisible would also be false
        // merely because its dialog is not on screen.
        redLapVisible = !d.btnRedLap->isHidden();
        okVisible = !d.OKBtn->isHidden();
        district = d.DistrictEdi->text();
        return int(QDialog::Rejected);
    };
    TDbNehodaPolDlg dlg;
    EXPECT_FALSE(dlg.Execute(matShow, Object(), {}));
    EXPECT_TRUE(writable.isEmpty()) << writable.size();
    EXPECT_FALSE(redLapVisible);
    EXPECT_FALSE(okVisible);
    EXPECT_EQ(district, u("???")) << "no district layer";
}

// The node database is missing: the dialog stays open, silently, and
// nothing is written.
TEST_F(DbNehodaPolDlgTest, AMissingNodeDatabaseKeepsTheDialogOpen)
{
    const TNehodaPolRec before = Plain(u("N-1"));
    Put(10, before);
    // Level 1 holds the nodes. It is taken away only now, while the accident level stays available
    // for the record put in above and read back below.
    Layers->Grf->App->Missing = {1};
    int result = -1;
    Act = [&](TDbNehodaPolDlg& d) {
        // A second number alone is looked up as a node, so OK needs the database that is not
        // there.
        d.Qxu2Edi->setText(u("7"));
        // A changed id makes it visible if the dialog took its edits over before the lookup
        // failed.
        d.IdEdi->setText(u("N-9"));
        result = Ok(d);
        return result;
    };
    TDbNehodaPolDlg dlg;
    EXPECT_FALSE(dlg.Execute(matEdit, Object(), {}));
    EXPECT_NE(result, int(QDialog::Accepted));
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("|")).toStdString();
    TNehodaPolRec after;
    ASSERT_TRUE(Stored(AccidentIdt(), after));
    EXPECT_EQ(after, before);
    EXPECT_EQ(dlg.Data().Id, u("N-1")) << "nothing taken over";
}

// ---------------------------------------------------------------- carry

struct TCarryCase
{
    const char* Name;
    // The location values passed in. The fields stand in the order number, district, cadaster, the
    // two laps, street, and the two node numbers.
    TCarryRec Carry;
    TCarryRec After; // what the record gives back
};

void PrintTo(const TCarryCase& c, std::ostream* os)
{
    *os << c.Name;
}

// The record holds Red 11/12, lap 13/14, street 15, district 16, cadaster 17.
const TCarryCase CarryCases[] = {
    {"Empty", {}, {0, 16, 17, {13, 14}, 15, 11, 12}},
    {"All", {99, 1, 2, {3, 4}, 5, 6, 7}, {0, 1, 2, {3, 4}, 5, 6, 7}},
    {"SomeZero", {0, 0, 22, {0, 24}, 0, 26, 0}, {0, 16, 22, {13, 24}, 15, 26, 12}},
};

class DbNehodaPolDlgCarry : public DbNehodaPolDlgTest, public testing::WithParamInterface<TCarryCase>
{
};

// A value that is not zero replaces the stored one and a zero keeps it. In "SomeZero" cadaster 22,
// second lap 24 and first node 26 go in, while 16, 13, 15 and 12 stay. The 99 in "All" is not a
// location value and comes back as 0.
TEST_P(DbNehodaPolDlgCarry, TakesTheLocationValuesThatAreNotZero)
{
    const TCarryCase& c = GetParam();
    Put(10, SampleAccident(u("N-1")));
    TDbNehodaPolDlg dlg;
    // Carrying saves without showing the dialog. No sections are stored in this test, so nodes 6
    // and 7 go in without the lookup that OK makes.
    ASSERT_TRUE(dlg.Execute(matCarry, Object(), c.Carry));
    EXPECT_EQ(Shows, 0);
    TCarryRec after;
    // A second dialog does the reading, so the values come from the store and not from the memory
    // of the first.
    TDbNehodaPolDlg reader;
    reader.Carry(AccidentIdt(), after);
    EXPECT_EQ(after, c.After);
}

INSTANTIATE_TEST_SUITE_P(Cases, DbNehodaPolDlgCarry, testing::ValuesIn(CarryCases),
                         [](const testing::TestParamInfo<TCarryCase>& i) { return std::string(i.param.Name); });

// ---------------------------------------------------------------- node pickers

TEST_F(DbNehodaPolDlgTest, NodePickersFillTheEditOfTheirButton)
{
    // The last node has number 30 and the only section joins 30 and 31; these are what the browser
    // below will choose.
    PutNode(1, 7);
    PutNode(2, 30);
    PutSection(1, 30, 31);
    Put(10, Plain(u("N-1")));
    QList<QVariantMap> asked;
    // The browser chooses the last record of its table.
    RegisterClassCreator(karbolinex_pieces::GrfBrwClass, [&](QVariantMap& Params) {
        asked << Params;
        const auto source = Params.value(u("DataSource")).value<IidaDataSourcePtr>();
        // The dialog passes the address of its own row buffer, and the browser writes the chosen
        // record straight into it.
        void* rec = Params.value(u("Rec")).value<void*>();
        // Select must be set, so a browser opened only for looking would choose nothing and the
        // texts below would not match.
        if (!source || !rec || !Params.value(u("Select")).toBool())
            return false;
        return source->Last() && source->RecordRead(rec, false);
    });
    QStringList seen;
    Act = [&](TDbNehodaPolDlg& d) {
        // The second button comes first, to show that it fills its own edit: 0/30. The first
        // button then gives 30/30, and the section button overwrites both with 30/31.
        d.Qxu2EdiBtn->click();
        seen << d.Qxu1Edi->text() + u("/") + d.Qxu2Edi->text();
        d.Qxu1EdiBtn->click();
        seen << d.Qxu1Edi->text() + u("/") + d.Qxu2Edi->text();
        d.btnRedLap->click();
        seen << d.Qxu1Edi->text() + u("/") + d.Qxu2Edi->text();
        return int(QDialog::Rejected);
    };
    TDbNehodaPolDlg dlg;
    dlg.Execute(matEdit, Object(), {});
    EXPECT_EQ(seen, (QStringList{u("0/30"), u("30/30"), u("30/31")}));
    // Asserted, because the lines below index the list.
    ASSERT_EQ(asked.size(), 3);
    EXPECT_EQ(asked[0].value(u("Name")).toString(), u("Db") + cUzelSuffix);
    EXPECT_EQ(asked[0].value(u("Caption")).toString(), u("Uzly"));
    EXPECT_EQ(asked[2].value(u("Name")).toString(), u("Db") + cUsekSuffix);
    EXPECT_EQ(asked[2].value(u("Caption")).toString(), u("Úseky"));
}

// ---------------------------------------------------------------- the "zefu" lists

class DbNehodaPolDlgZefu : public DbNehodaPolDlgTest
{
protected:
    void SetUp() override
    {
        // The base comes first: the rows below need the running store.
        DbNehodaPolDlgTest::SetUp();
        Zefu(true);
        Put(10, Plain(u("N-1")));
        TChodciNeh c1 = SamplePedestrian(u("N-1"));
        TChodciNeh c2 = c1;
        c2.Id_Chod = 2;
        // 0 stands for no category, so the list should show "neurčeno" here instead of a book
        // text.
        c2.KategorieChod = 0;
        c2.Osoba = TOsobaNeh{1, 2001, 0, 0, 73};
        PutDetail(spChodci, c1);
        PutDetail(spChodci, c2);
        TVozidloNeh v1 = SampleVehicle(u("N-1"));
        // The first vehicle is made a tram, code 45, and gets number 1. The unchanged sample below
        // is vehicle 2, a passenger car.
        v1.ID_Vozidla = 1;
        v1.DataVozidlo.DruhVozidla = 45;
        PutDetail(spVozidla, v1);
        PutDetail(spVozidla, SampleVehicle(u("N-1")));
        // Persons 1 and 3 both belong to vehicle 2, so vehicle 1 has none. The gap in the numbers
        // shows that the list gives the stored id and not a row count.
        PutDetail(spNasledky, SampleConsequence(u("N-1"), 1));
        PutDetail(spNasledky, SampleConsequence(u("N-1"), 3));
        // Another accident's rows stay out.
        PutDetail(spChodci, SamplePedestrian(u("N-2")));
    }
};

TEST_F(DbNehodaPolDlgZefu, ListsThePedestriansVehiclesAndPersons)
{
    QStringList pages, chod, voz, nasl;
    QString lbl, nodeLabel;
    bool infoVoz = false, infoNasl = true;
    QList<double> person;
    Act = [&](TDbNehodaPolDlg& d) {
        // Pages that do not apply are hidden but stay in the tab widget, so all are walked and the
        // visible ones kept.
        for (int i = 0; i < d.PageControl->count(); ++i)
            if (d.PageControl->isTabVisible(i))
                pages << d.PageControl->widget(i)->objectName();
        nodeLabel = d.QxuLbl->text();
        for (int r = 0; r < 2; ++r)
            chod << Cell(d.trvChod, r, 0) + u(";") + Cell(d.trvChod, r, 1) + u(";") + Cell(d.trvChod, r, 2);
        // Number, kind and damage of the vehicle.
        for (int r = 0; r < 2; ++r)
            voz << Cell(d.trvVoz, r, 0) + u(";") + Cell(d.trvVoz, r, 1) + u(";") + Cell(d.trvVoz, r, 9);
        // Read before the focus moves, so these controls, the buttons and the label below show the
        // state in which the dialog opens.
        person = {PolItemValue(d.crbP33c), PolItemValue(d.edt33D), PolItemValue(d.crbP33g)};
        infoVoz = d.btnInfoVoz->isEnabled();
        infoNasl = d.btnInfoNasl->isEnabled();
        lbl = d.lblVozID->text();
        // The second vehicle's persons.
        d.trvVoz->SetFocusedNode(d.trvVoz->GetNextSibling(d.trvVoz->GetFirst()));
        // Goes by the real number of rows, so a person too many would show up as well.
        for (int r = 0; r < d.trvNasl->RootNodeCount(); ++r)
            nasl << Cell(d.trvNasl, r, 0) + u(";") + Cell(d.trvNasl, r, 1) + u(";") + Cell(d.trvNasl, r, 3) +
                        u(";") + Cell(d.trvNasl, r, 4);
        nasl << d.lblVozID->text() << (d.btnInfoNasl->isEnabled() ? u("enabled") : u("disabled"));
        return int(QDialog::Rejected);
    };
    TDbNehodaPolDlg dlg;
    dlg.Execute(matEdit, Object(), {});
    EXPECT_EQ(pages, (QStringList{u("MainSth"), u("ForwardSht"), u("BackwardDht"), u("crPage1"), u("crPage2"),
                                  u("crChodci"), u("crNasledky"), u("ZalozaniTab")}));
    EXPECT_EQ(nodeLabel, u("Čísla uzlů redukované sítě"));
    EXPECT_EQ(chod, (QStringList{u("1;dítě;pod vlivem"), u("2;neurčeno;pod vlivem")}));
    EXPECT_EQ(voz, (QStringList{u("1;tramvaj;125000"), u("2;osobní automobil;125000")}));
    EXPECT_EQ(person, (QList<double>{6, 1987, 9})) << "the first pedestrian";
    EXPECT_TRUE(infoVoz);
    EXPECT_FALSE(infoNasl) << "the first vehicle has no persons";
    EXPECT_EQ(lbl, u("(číslo vozidla: 1)"));
    // Person 3 has codes that were not put into the books, so its texts stay empty while its year
    // still shows.
    EXPECT_EQ(nasl, (QStringList{u("1;řidič;muž;1991"), u("3;;;1993"), u("(číslo vozidla: 2)"), u("enabled")}));
    // The store holds three pedestrians; the one of accident "N-2" must not be among these.
    EXPECT_EQ(dlg.Chodci().size(), 2u);
    EXPECT_EQ(dlg.minimumHeight(), 433);
}

TEST_F(DbNehodaPolDlgZefu, DetailButtonsOpenTheFocusedRecord)
{
    QStringList infos;
    Act = [&](TDbNehodaPolDlg& d) {
        // The vehicle is focused first: the vehicle button opens it, and the list of persons used
        // below depends on it.
        d.trvVoz->SetFocusedNode(d.trvVoz->GetNextSibling(d.trvVoz->GetFirst()));
        d.btnInfoVoz->click();
        d.trvNasl->SetFocusedNode(d.trvNasl->GetNextSibling(d.trvNasl->GetFirst()));
        d.btnInfoNasl->click();
        // With no person focused the button must give the message and open no dialog, which is why
        // Details ends with two titles.
        d.trvNasl->SetFocusedNode(nullptr);
        d.btnInfoNasl->click();
        infos = Shown;
        return int(QDialog::Rejected);
    };
    TDbNehodaPolDlg dlg;
    dlg.Execute(matEdit, Object(), {});
    EXPECT_EQ(Details, (QStringList{u("Vozidlo nehody    (číslo vozidla: 2)"), u("Následky nehody   (vozidlo: 2, id: 3)")}));
    EXPECT_EQ(infos, QStringList{u("Záznam není vybrán.")});
    // The vehicle dialog shows the damage as stored, in Kč, all read-only.
    ASSERT_EQ(VozValues.size(), 13);
    // The values follow the order of the dialog's item controls: the first is the kind of vehicle,
    // the tenth the damage.
    EXPECT_EQ(VozValues[0], 31);
    EXPECT_EQ(VozValues[9], 125000);
    EXPECT_TRUE(VozReadOnly);
    // The third person of the second vehicle, every item read-only.
    EXPECT_EQ(NaslValues, (QList<double>{53, 63, 3, 1993, 70, 71, 75}));
    EXPECT_TRUE(NaslReadOnly);
}

TEST_F(DbNehodaPolDlgZefu, ColumnWidthsAreKeptBetweenRuns)
{
    Act = [&](TDbNehodaPolDlg& d) {
        d.trvVoz->Header().Columns()[9]->SetWidth(171);
        d.trvNasl->Header().Columns()[0]->SetWidth(33);
        // Leaves through the dialog's own reject(), so its closing code runs, instead of just
        // returning Rejected as other tests do.
        d.reject();
        return d.result();
    };
    {
        TDbNehodaPolDlg dlg;
        dlg.Execute(matEdit, Object(), {});
    }
    // The key is the name of the tree followed by the column's index. The default of -1 is no real
    // width, so an entry that was not written would be seen.
    EXPECT_EQ(Cfg->Dyn->ReadInteger(u("DbNehodaPolDlg"), u("trvVoz9"), -1), 171);
    EXPECT_EQ(Cfg->Dyn->ReadInteger(u("DbNehodaPolDlg"), u("trvNasl0"), -1), 33);
    // A column nobody touched is stored too, with the width it had.
    EXPECT_EQ(Cfg->Dyn->ReadInteger(u("DbNehodaPolDlg"), u("trvChod4"), -1), 90);
    int widthVoz = 0, widthNasl = 0;
    // The second dialog only reads its widths, which must come from the storage that the first one
    // filled.
    Act = [&](TDbNehodaPolDlg& d) {
        widthVoz = d.trvVoz->Header().Columns()[9]->Width();
        widthNasl = d.trvNasl->Header().Columns()[0]->Width();
        return int(QDialog::Rejected);
    };
    TDbNehodaPolDlg dlg;
    dlg.Execute(matEdit, Object(), {});
    EXPECT_EQ(widthVoz, 171);
    EXPECT_EQ(widthNasl, 33);
}

TEST_F(DbNehodaPolDlgTest, OutsideZefuTheVehiclePagesShow)
{
    Zefu(false);
    Put(10, Plain(u("N-1")));
    QStringList pages;
    QString nodeLabel;
    Act = [&](TDbNehodaPolDlg& d) {
        // The tab titles are compared here, whereas the "zefu" test goes by the object names of
        // the pages.
        for (int i = 0; i < d.PageControl->count(); ++i)
            if (d.PageControl->isTabVisible(i))
                pages << d.PageControl->tabText(i);
        nodeLabel = d.QxuLbl->text();
        return int(QDialog::Rejected);
    };
    TDbNehodaPolDlg dlg;
    dlg.Execute(matEdit, Object(), {});
    EXPECT_EQ(pages, (QStringList{u("Hlavní"), u("7-12"), u("13-18"), u("19-24"), u("27,28,34-39"), u("44-50"),
                                  u("51-58"), u("Historie")}));
    EXPECT_EQ(nodeLabel, u("Čísla uzlů QXU"));
    EXPECT_EQ(dlg.windowTitle(), u("Editace Nehoda 4711"));
}

TEST_F(DbNehodaPolDlgTest, LevelTenGivesTheAccidentDialog)
{
    // Holds only while nothing is registered for level 10, which is why TearDown clears it after
    // each test.
    EXPECT_FALSE(MaskDlgForLevel(10));
    TDbNehodaPolDlg::Register();
    const TMaskDlgPtr dlg = MaskDlgForLevel(10);
    ASSERT_TRUE(dlg);
    EXPECT_TRUE(dynamic_cast<TDbNehodaPolDlg*>(dlg.get()));
}

} // namespace

} // namespace dbnehodapoldlgtest
