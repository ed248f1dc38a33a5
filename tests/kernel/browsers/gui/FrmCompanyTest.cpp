// The company dialog, offscreen, over a real company register of the
// embedded engine reached through the thread's registry. The modal runs, the
// messages, the name dialog, the business-register query and the desktop's
// browser are answered by the test through their seams.
#include "kernel/browsers/CompanyFile.h"
#include "kernel/browsers/gui/FrmAres.h"
#include "kernel/browsers/gui/FrmCompany.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/ServiceTypes.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/ida/IdaFile.h"
#include "support/StandInWorld.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace frmcompanytest {

namespace {

// The database the world starts with and the register is opened in. The messages about files that
// cannot be opened or read are expected to name it.
const QString Db = QStringLiteral("AppData");
// The key of the code book: companies are stored under it and the names of the rights end with it.
// Messages to the user show BookCaption instead.
const QString Book = QStringLiteral("Dodavatelé");
const QString BookCaption = QStringLiteral("Číselník dodavatelů");
// 1.1.2026 12:30, as the server tells it.
constexpr TDateTime ServerNow = 46023.5208333333;

// A server whose clock stands still, so that the time stamps in a record can be compared for
// equality. The inherited constructors let the world create it just like its base.
class TFixedTimeAsc : public TStandInAsc
{
public:
    using TStandInAsc::TStandInAsc;
    TDateTime ServerTime() override { return ServerNow; }
};

// Grants a right unless its full name is listed in Denied; the comparison is exact, including
// letter case. An empty list grants everything.
class TDeniedRights : public IRightsMgr
{
public:
    QStringList Denied;
    bool HasRight(const QString& RightName) override { return !Denied.contains(RightName); }
    using IRightsMgr::HasRight;
    // The same value at each call, so a caller that compares it with an earlier one sees no
    // change.
    TDateTime GetUpdateTime() override { return 1; }
};

class TRightsSysAdmin : public TStandInSysAdminMgr
{
public:
    // Rights hands out this one object, so a test can fill Denied after the login and the dialog
    // still meets the change.
    std::shared_ptr<TDeniedRights> Denying = std::make_shared<TDeniedRights>();
    IRightsMgrPtr Rights() override { return Denying; }
};

// Gives the dialog its way to the register: Map returns these tools and they return File. File is
// null until SetUp opens the register and again after TearDown.
class TCompanyTools : public IDbToolsMgr
{
public:
    ICompanyFilePtr File;
    std::shared_ptr<ICompanyFile> GetCompanyFile() override { return File; }
};

// An application with a single code book at index 0. An unknown name gives -1, and another index
// gives a default record, so a dialog asking for the wrong book would get no settings.
class TCompanyApp : public IGrfAppInterface
{
public:
    TAppCompanyRec Settings;
    int GetCompanyIndex(const QString& aName) override { return aName == Settings.Name ? 0 : -1; }
    // Returns a copy. A change to Settings has to be made before the dialog asks for it.
    TAppCompanyRec GetCompany(int aIndex) override { return aIndex == 0 ? Settings : TAppCompanyRec(); }
};

class TCompanyGrf : public ILayerGRF
{
public:
    std::shared_ptr<TCompanyApp> App = std::make_shared<TCompanyApp>();
    IGrfAppInterfacePtr GetApp() override { return App; }
};

// Municipalities 1 "Praha" and 2 "Brno"; the selection answers Pick and
// records the number it started at.
class TFakeVillages : public ILayerVlg
{
public:
    // The municipality the next selection returns; 0 stands for a selection the user gave up.
    int32_t Pick = 2;
    QList<int32_t> StartedAt;
    QString GetName(int32_t Number, const QString& Default) override
    {
        // An unknown number gives back the caller's default, whereas GetNumber answers an unknown
        // name with 0.
        return Number == 1 ? QStringLiteral("Praha") : Number == 2 ? QStringLiteral("Brno") : Default;
    }
    int32_t GetNumber(const QString& Name) override
    {
        return Name == QStringLiteral("Praha") ? 1 : Name == QStringLiteral("Brno") ? 2 : 0;
    }
    bool Select(int32_t& Number) override
    {
        // Number comes in as the starting point and goes out as the choice, so it has to be
        // recorded before it is overwritten.
        StartedAt << Number;
        Number = Pick;
        return Pick != 0;
    }
    bool MultiSelect(QList<uint32_t>&) override { return false; }
    bool ExistsDataFile() override { return true; }
};

// Streets 7 "Dlouhá" and 8 "Krátká"; the selection picks 8.
class TFakeStreets : public ILayerStn
{
public:
    // When false, the layer itself is still there but reports that it has no street table, which
    // is a different case from having no layer.
    bool HasFile = true;
    QList<int32_t> StartedAt;
    QString StreetName(int32_t Number, const QString& Default) override
    {
        return Number == 7 ? QStringLiteral("Dlouhá") : Number == 8 ? QStringLiteral("Krátká") : Default;
    }
    // Just "Dlouhá" is known here, which is the street a test starts from; another name, "Krátká"
    // included, gives 0.
    int32_t StreetNumber(const QString& Name) override { return Name == QStringLiteral("Dlouhá") ? 7 : 0; }
    bool ExistsStreetFile() override { return HasFile; }
    bool SelectStreet(int32_t& Number) override
    {
        StartedAt << Number;
        Number = 8;
        return true;
    }
};

// The layers the dialog finds through Map. Villages and Streets stay null until a test sets them,
// so by default there is nothing to select from.
class TCompanyLayers : public ILayerMgr
{
public:
    std::shared_ptr<TCompanyGrf> Grf = std::make_shared<TCompanyGrf>();
    std::shared_ptr<ILayerComm> Villages;
    std::shared_ptr<ILayerStn> Streets;
    // Answers for the municipality layer alone. A request for another type gives null, which is
    // how the tests get a project without a cadastral layer.
    std::shared_ptr<ILayerComm> GetLayer(TLayerType Type) override { return Type == ltVlg ? Villages : nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
    std::shared_ptr<ILayerStn> GetStn() override { return Streets; }
};

// The dialog keeps its placement between runs; each test starts without one
// and leaves none behind.
class TPlacementScope
{
public:
    explicit TPlacementScope(const QString& Section) : FSection(Section) { clear(); }
    ~TPlacementScope() { clear(); }

private:
    void clear()
    {
        // The file is opened anew at each call, and the removal is written out at the latest when
        // this object is destroyed at the end of the block.
        QSettings s(TFormStorage().FileName(), QSettings::IniFormat);
        s.remove(FSection);
    }
    QString FSection;
};

// One message as the dialog asked for it. Questions are recorded as well, so a test can tell that
// nothing at all was shown.
struct TShown
{
    TAniDialogType Kind;
    QString Msg;
};

class FrmCompany : public testing::Test, protected karbo::test::TStandInWorld<TFixedTimeAsc, TRightsSysAdmin>
{
protected:
    // Puts the test in the user's place for messages: each one is recorded, the "do not show
    // again" mark is cleared, a question is passed to Answer and another kind counts as confirmed.
    // Beeps are counted instead of sounded.
    FrmCompany()
        : TStandInWorld(QStringLiteral("Karbolinex"), Db),
          FPresenter([this](TAniDialogType Kind, TMsgAlign, const QString&, const QString& Msg, int, bool, bool,
                            bool& Checked) {
              Checked = false;
              Shown.append({Kind, Msg});
              return Kind == dtQST ? Answer(Msg) : true;
          }),
          FBeeps([this] { ++Beeps; })
    {
        App.AppDbName = Db;
    }

    // Starts the world and logs in, makes the user an administrator, and only then opens the
    // register and hands it out through Map with the layers. A failed ASSERT here makes GoogleTest
    // skip the test's body but still run TearDown, which must therefore cope with a register that
    // was never opened.
    void SetUp() override
    {
        ASSERT_TRUE(Start({Db}));
        ASSERT_TRUE(LogIn({{1, QStringLiteral("novak")}, {2, QStringLiteral("svoboda")}}, 1));
        // The logged-in user administers the program, so the public ID shows.
        TUserRec admin;
        // The same ID and login name as the user logged in above, now added with the
        // administrator's property and group.
        admin.Common.UserID = 1;
        admin.Common.LoginName = QStringLiteral("novak");
        admin.Common.Properties.Administrator = true;
        SysAdmin->AddUser(admin, sgAdministrators);
        Install();
        TIdaError e;
        Tools->File = TCompanyFile::Open(Db, QStringLiteral("Company"), QString(), e);
        ASSERT_TRUE(Tools->File) << IdaErrorToStr(e).toStdString();
        Map->SetDbTools(Tools);
        // Without this name GetCompanyIndex would answer -1 for the book of the test's companies
        // and the settings below would not be found.
        Layers->Grf->App->Settings.Name = Book;
        Layers->Grf->App->Settings.Caption = BookCaption;
        Map->SetLayers(Layers);
    }

    // Puts the seams back first, as they are shared by the whole program, and closes the register
    // before Stop takes down the world it was opened in.
    void TearDown() override
    {
        TAplikRes::ExecDialog = FSavedExec;
        TfrmUserName::SetExecute(FSavedUserName);
        TfrmCompany::SetOpenUrl(FSavedOpenUrl);
        TfrmCompany::SetAresLookup(FSavedLookup);
        Tools->File.reset();
        Stop();
    }

    // A reference to the live record. Tests change it before Run, because the dialog works with
    // the copy it gets from GetCompany.
    TAppCompanyRec& Settings() { return Layers->Grf->App->Settings; }

    // Builds a record in memory without storing it and without giving it a number. It is active by
    // default, since the check for a repeated IČ leaves inactive companies out.
    TCompanyRec Company(const QString& Name, TCompanyType Type = TCompanyType::ctNone)
    {
        TCompanyRec r;
        r.CodeBookName = Book;
        r.CodeBookCaption = BookCaption;
        r.Name = Name;
        r.Type = Type;
        r.Active = true;
        return r;
    }
    // Takes the record by value, so the number assigned by the register reaches the caller through
    // the result and not through the record passed in.
    uint32_t Add(TCompanyRec r)
    {
        EXPECT_TRUE(Tools->File->RecordWrite(r)) << Tools->File->GetLastErrorStr().toStdString();
        return r.Id;
    }

    // Runs the dialog in Mode over Rec with Body in place of the user; the
    // dialog is rejected afterwards when Body left it open.
    bool Run(TMaskActionType Mode, TCompanyRec& Rec, const std::function<void(TfrmCompany&)>& Body,
             bool* Repair = nullptr)
    {
        // Cleared first, so that after the call it tells whether this run got as far as showing
        // the company dialog. A refusal by rights leaves it false.
        Ran = false;
        // The company dialog and the list of found subjects opened from it both come through this
        // one seam. The list is recognised by its type and passed to AresAnswer; another dialog
        // must be the company one, or the reference cast throws.
        TAplikRes::ExecDialog = [this, &Body](QDialog& d) {
            if (auto* ares = dynamic_cast<TfrmAres*>(&d))
                return AresAnswer(*ares);
            auto& form = dynamic_cast<TfrmCompany&>(d);
            Ran = true;
            form.show();
            // In Qt, setting the focus in a window that is not active takes effect when the window
            // becomes active, and several tests depend on the focused field.
            form.activateWindow();
            QApplication::processEvents();
            Body(form);
            // A dialog closed by Body keeps its result. One that a failed check kept open is
            // rejected here, so Run gives false.
            if (form.isVisible())
                form.reject();
            return form.result();
        };
        // Execute needs a variable to write to, while the caller may pass no pointer when the flag
        // does not interest the test.
        bool repair = false;
        const bool ok = TfrmCompany::Execute(Mode, Rec, repair);
        if (Repair)
            *Repair = repair;
        return ok;
    }

    // Clicks OK; true when the dialog closed.
    static bool ClickOK(TfrmCompany& Form)
    {
        // A click whose checks fail leaves the dialog visible with a field focused. The pending
        // events are handled before the visibility is read.
        Form.btnOK->click();
        QApplication::processEvents();
        return !Form.isVisible();
    }

    // Drops the kinds and keeps the order, so that a test can compare the whole sequence and
    // notice an extra message too.
    QStringList Texts() const
    {
        QStringList r;
        for (const TShown& s : Shown)
            r << s.Msg;
        return r;
    }

    std::shared_ptr<TCompanyTools> Tools = std::make_shared<TCompanyTools>();
    std::shared_ptr<TCompanyLayers> Layers = std::make_shared<TCompanyLayers>();
    QList<TShown> Shown;
    // Questions are answered with yes unless a test replaces this.
    std::function<bool(const QString&)> Answer = [](const QString&) { return true; };
    // The list of found subjects counts as cancelled unless a test chooses from it.
    std::function<int(TfrmAres&)> AresAnswer = [](TfrmAres&) { return 0; };
    int Beeps = 0;
    bool Ran = false;

private:
    // Both dialogs store a placement of their own, and a test that runs the lookup opens the
    // second from the first.
    TPlacementScope FPlacement{QStringLiteral("frmCompany")};
    TPlacementScope FAresPlacement{QStringLiteral("frmAres")};
    // The handlers use Shown, Answer and Beeps. They are declared after those members, so they are
    // removed before the members are destroyed.
    TMessagePresenterScope FPresenter;
    TBeepHandlerScope FBeeps;
    std::function<int(QDialog&)> FSavedExec = TAplikRes::ExecDialog;
    // The setter returns the procedure it replaces, so one line saves the old one and installs
    // none. TearDown gives it back.
    TfrmUserName::TExecuteProc FSavedUserName = TfrmUserName::SetExecute(nullptr);
    TfrmCompany::TOpenUrlProc FSavedOpenUrl = TfrmCompany::SetOpenUrl(nullptr);
    // With no procedure installed, the dialog asks the business register through its own query
    // object, which the test of a failing query makes use of.
    TfrmCompany::TAresLookupProc FSavedLookup = TfrmCompany::SetAresLookup(nullptr);
};

// ---- type rules ------------------------------------------------------------

TEST_F(FrmCompany, NaturalPersonStoresNoICAndDICTypedBeforeTheTypeChanged)
{
    // The type starts undetermined, so both numbers can be typed. They are left in the fields when
    // the type changes, and OK has to drop them because the fields are disabled by then.
    TCompanyRec rec = Company(QString(), TCompanyType::ctNone);
    ASSERT_TRUE(Run(matCreate, rec, [](TfrmCompany& f) {
        f.edName->setText(QStringLiteral("Novák Jan"));
        f.edIC->setText(QStringLiteral("12345678"));
        f.edDIC->setText(QStringLiteral("CZ12345678"));
        f.edPerson->setText(QStringLiteral("Jan Novák"));
        // In Qt, setText clears the modified flag. Setting it makes the text count as typed by the
        // user, so that the dialog takes the name apart again.
        f.edPerson->setModified(true);
        f.cbType->setCurrentIndex(int(TCompanyType::ctFO));
        EXPECT_FALSE(f.edIC->isEnabled());
        EXPECT_FALSE(f.edDIC->isEnabled());
        EXPECT_TRUE(ClickOK(f));
    }));
    EXPECT_EQ(rec.Type, TCompanyType::ctFO);
    EXPECT_EQ(rec.IC, QString());
    EXPECT_EQ(rec.DIC, QString());
    EXPECT_EQ(rec.PersonName.First, QStringLiteral("Jan"));
    EXPECT_EQ(rec.PersonName.Last, QStringLiteral("Novák"));
}

TEST_F(FrmCompany, LegalPersonStoresNoBirthNumberBirthDateOrPersonName)
{
    // The counterpart of the test above: the personal data is filled in first and the type changed
    // afterwards. The record must lose the birth number, the birthday and the person's name but
    // keep the IČ.
    TCompanyRec rec = Company(QString(), TCompanyType::ctNone);
    ASSERT_TRUE(Run(matCreate, rec, [](TfrmCompany& f) {
        f.edName->setText(QStringLiteral("Stavby a.s."));
        f.edPerson->setText(QStringLiteral("Jan Novák"));
        f.edPerson->setModified(true);
        f.edRC->setText(QStringLiteral("7801011234"));
        f.edBirthday->SetDate(28491);
        f.edIC->setText(QStringLiteral("87654321"));
        f.cbType->setCurrentIndex(int(TCompanyType::ctPO));
        EXPECT_FALSE(f.edPerson->isEnabled());
        EXPECT_FALSE(f.edRC->isEnabled());
        EXPECT_FALSE(f.edBirthday->isEnabled());
        EXPECT_TRUE(ClickOK(f));
    }));
    EXPECT_EQ(rec.RC, QString());
    EXPECT_EQ(rec.Birthday, 0);
    EXPECT_EQ(rec.PersonName, TUserName());
    EXPECT_EQ(rec.IC, QStringLiteral("87654321"));
}

TEST_F(FrmCompany, BirthNumberIsKeptWithoutTheMasksBackslash)
{
    TCompanyRec rec = Company(QStringLiteral("Novák"), TCompanyType::ctOSVC);
    // A self-employed person must have a name whatever the settings say, so without a last name OK
    // would be refused before the birth number is stored.
    rec.PersonName.Last = QStringLiteral("Novák");
    ASSERT_TRUE(Run(matCreate, rec, [](TfrmCompany& f) {
        // Typed key by key, so that the mask places the digits. The field shows "780101\1234",
        // while the record gets the ten digits without the separator.
        QTest::keyClicks(f.edRC, QStringLiteral("7801011234"));
        EXPECT_EQ(f.edRC->displayText(), QStringLiteral("780101\\1234"));
        EXPECT_TRUE(ClickOK(f));
    }));
    EXPECT_EQ(rec.RC, QStringLiteral("7801011234"));
}

struct TRequiredCase
{
    const char* Name;
    TCompanyType Type;
    // The two settings are what the code book asks for; the fields below are the marks expected
    // once the type has had its say.
    bool PersonSetting;
    bool ICSetting;
    bool PersonRequired;
    bool ICRequired;
    // Whether the name field carries a tooltip. It is absent for a legal person, whose name cannot
    // be made from a person's.
    bool NameHint;
};
// GoogleTest finds this function by its parameter's type and prints the case's name instead of the
// bytes of the structure.
void PrintTo(const TRequiredCase& c, std::ostream* os)
{
    *os << c.Name;
}

class FrmCompanyRequired : public FrmCompany, public testing::WithParamInterface<TRequiredCase>
{
};

TEST_P(FrmCompanyRequired, MarksByTypeAndCodeBook)
{
    const TRequiredCase& c = GetParam();
    Settings().RequiredFields.PersonName = c.PersonSetting;
    Settings().RequiredFields.IC = c.ICSetting;
    // Switched on for every case, so that the loop below shows these marks do not depend on the
    // type.
    Settings().RequiredFields.RC = true;
    Settings().RequiredFields.DIC = true;
    Settings().RequiredFields.Street = true;
    Settings().RequiredFields.Village = true;
    Settings().RequiredFields.PSC = true;
    TCompanyRec rec = Company(QStringLiteral("X"), c.Type);
    Run(matEdit, rec, [&c](TfrmCompany& f) {
        // The body only looks at the marks and leaves the dialog open, so Run rejects it and its
        // result is not used.
        EXPECT_EQ(f.edPerson->IndicateAsRequired(), c.PersonRequired);
        EXPECT_EQ(f.edIC->IndicateAsRequired(), c.ICRequired);
        EXPECT_EQ(f.edName->toolTip().isEmpty(), !c.NameHint);
        // The casts to the common base give the list one element type. Both house number fields
        // are among them although neither has a setting of its own: they follow the one for the
        // street.
        for (TcrCustomEdit* e : {static_cast<TcrCustomEdit*>(f.edRC), static_cast<TcrCustomEdit*>(f.edDIC),
                                 static_cast<TcrCustomEdit*>(f.edStreet), static_cast<TcrCustomEdit*>(f.edDescNumber),
                                 static_cast<TcrCustomEdit*>(f.edOrientNumber),
                                 static_cast<TcrCustomEdit*>(f.edVillage), static_cast<TcrCustomEdit*>(f.edPSC)})
            EXPECT_TRUE(e->IndicateAsRequired()) << e->objectName().toStdString();
        EXPECT_FALSE(f.edShortName->IndicateAsRequired());
        EXPECT_TRUE(f.edName->IndicateAsRequired());
    });
    // The expectations sit in the body. If the dialog were never run, they would be skipped
    // without notice and the test would pass.
    EXPECT_TRUE(Ran);
}

// An undetermined type follows both settings. A natural person needs the name and never the IČ,
// even with the settings the other way round; a self-employed one needs the name and follows the
// setting for the IČ; a legal person reverses the natural one.
const TRequiredCase RequiredCases[] = {
    {"UndeterminedFollowsSettingsOn", TCompanyType::ctNone, true, true, true, true, true},
    {"UndeterminedFollowsSettingsOff", TCompanyType::ctNone, false, false, false, false, true},
    {"NaturalPersonNeedsNameNeverIC", TCompanyType::ctFO, false, true, true, false, true},
    {"SelfEmployedNeedsNameICBySetting", TCompanyType::ctOSVC, false, true, true, true, true},
    {"SelfEmployedICOff", TCompanyType::ctOSVC, false, false, true, false, true},
    {"LegalPersonNeedsICNeverName", TCompanyType::ctPO, true, false, false, true, false},
};
// The case's name becomes part of the test's name, so it may contain only letters, digits and
// underscores and must be unique in the table.
INSTANTIATE_TEST_SUITE_P(Types, FrmCompanyRequired, testing::ValuesIn(RequiredCases),
                         [](const testing::TestParamInfo<TRequiredCase>& i) { return std::string(i.param.Name); });

// ---- IČ ---------------------------------------------------------------------

TEST_F(FrmCompany, ShortICIsPaddedAndCheckedAmongActiveCompaniesOnly)
{
    // A company that is no longer active holds the number the new one is about to get.
    TCompanyRec gone = Company(QStringLiteral("Zaniklá s.r.o."));
    gone.IC = QStringLiteral("00000123");
    gone.Active = false;
    Add(gone);
    TCompanyRec rec = Company(QString());
    ASSERT_TRUE(Run(matCreate, rec, [](TfrmCompany& f) {
        f.edName->setText(QStringLiteral("Nová s.r.o."));
        // Three digits are filled up with zeros on the left to eight, "123" to "00000123". The
        // comparison with the register uses the padded form, and the inactive holder does not
        // count.
        f.edIC->setText(QStringLiteral("123"));
        EXPECT_TRUE(ClickOK(f));
    }));
    EXPECT_EQ(rec.IC, QStringLiteral("00000123"));
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join(u'|').toStdString();

    // The same steps against an active holder, now expected to fail.
    TCompanyRec live = Company(QStringLiteral("Živá s.r.o."));
    live.IC = QStringLiteral("00000456");
    Add(live);
    TCompanyRec second = Company(QString());
    EXPECT_FALSE(Run(matCreate, second, [](TfrmCompany& f) {
        f.edName->setText(QStringLiteral("Další s.r.o."));
        f.edIC->setText(QStringLiteral("456"));
        EXPECT_FALSE(ClickOK(f));
        EXPECT_EQ(f.focusWidget(), f.edIC);
        // The padded number stays in the field after the refusal, so the user sees what was
        // compared.
        EXPECT_EQ(f.edIC->text(), QStringLiteral("00000456"));
    }));
    EXPECT_EQ(Texts(), QStringList({QStringLiteral("Firma se zadaným identifikačním číslem již existuje.<BR>Zadejte "
                                                   "prosím jiné IČ firmy.<BR><BR>Název nalezené firmy: <I>Živá "
                                                   "s.r.o.</I>")}));
}

TEST_F(FrmCompany, InputFiltersOfICDICAndPhone)
{
    TCompanyRec rec = Company(QStringLiteral("Filtry"));
    Run(matEdit, rec, [this](TfrmCompany& f) {
        // The letter is refused and the field is full after eight digits, so the rest of the
        // typing is lost.
        QTest::keyClicks(f.edIC, QStringLiteral("12a345678901"));
        EXPECT_EQ(f.edIC->text(), QStringLiteral("12345678"));
        // The first two places take letters and turn them into capitals, the others take digits:
        // the 1 after "c" and the letters "ab" are refused, which leaves "CZ1234".
        QTest::keyClicks(f.edDIC, QStringLiteral("c1z12ab34"));
        EXPECT_EQ(f.edDIC->text(), QStringLiteral("CZ1234"));
        // The opening bracket and the letter are refused; the other characters stay as typed.
        QTest::keyClicks(f.edPhone1, QStringLiteral("(+420) 602-1x"));
        EXPECT_EQ(f.edPhone1->text(), QStringLiteral("+420) 602-1"));
        f.edPhone2->clear();
        // Twenty characters are typed and the field takes seventeen, which ends it with the space
        // after "456".
        QTest::keyClicks(f.edPhone2, QStringLiteral("+420 602 123 456 789"));
        EXPECT_EQ(f.edPhone2->text(), QStringLiteral("+420 602 123 456 "));
    });
    // A refused key makes a sound. The exact number is left open; the test just needs at least
    // one.
    EXPECT_GT(Beeps, 0);
}

// ---- validation -----------------------------------------------------------

struct TCheckCase
{
    const char* Name;
    // May be null: the settings then stay as SetUp left them.
    std::function<void(TAppCompanyRec&)> Configure;
    std::function<void(TfrmCompany&)> Fill;
    const char* Message; // empty: the dialog closes without a message
    // Object names of the page and of the field expected after a refusal. They are not read when
    // the message is empty.
    const char* Page;
    const char* Focus;
};
void PrintTo(const TCheckCase& c, std::ostream* os)
{
    *os << c.Name;
}

class FrmCompanyCheck : public FrmCompany, public testing::WithParamInterface<TCheckCase>
{
};

// A new company of type 0 that passes every check, changed by the case.
TEST_P(FrmCompanyCheck, WarnsOnItsPageWithItsFieldFocused)
{
    const TCheckCase& c = GetParam();
    if (c.Configure)
        c.Configure(Settings());
    TCompanyRec rec = Company(QString(), TCompanyType::ctNone);
    Run(matCreate, rec, [&c](TfrmCompany& f) {
        f.edName->setText(QStringLiteral("Firma"));
        // Starts on a page that none of the checked fields is on, so finding the right page
        // afterwards shows that the check switched to it.
        f.pcPages->setCurrentWidget(f.tsComment);
        c.Fill(f);
        const bool closed = ClickOK(f);
        if (!*c.Message) {
            EXPECT_TRUE(closed);
            return;
        }
        // Inside a lambda this ASSERT leaves just the lambda. Run then closes the dialog and the
        // messages are still compared below.
        ASSERT_FALSE(closed);
        EXPECT_EQ(f.pcPages->currentWidget()->objectName(), QString::fromLatin1(c.Page));
        ASSERT_TRUE(f.focusWidget());
        EXPECT_EQ(f.focusWidget()->objectName(), QString::fromLatin1(c.Focus));
    });
    const QStringList expected = *c.Message ? QStringList({QString::fromUtf8(c.Message)}) : QStringList();
    // The whole list is compared, so a refusal must show exactly one message: checking ends at the
    // first field that fails.
    EXPECT_EQ(Texts(), expected);
}

void requireAll(TAppCompanyRec& s)
{
    // The seven flags cover the person's name, the IČ, the birth number, the DIČ, the street, the
    // municipality and the post code.
    s.RequiredFields = {true, true, true, true, true, true, true};
}

// Everything that the full set of required fields asks for, each case then
// empties one.
void fillAll(TfrmCompany& f)
{
    // Every value also passes the format checks, so that a case fails for the field it empties and
    // not for another one.
    f.edPerson->setText(QStringLiteral("Jan Novák"));
    f.edPerson->setModified(true);
    f.edIC->setText(QStringLiteral("12345678"));
    f.edRC->setText(QStringLiteral("7801011234"));
    f.edDIC->setText(QStringLiteral("CZ12345678"));
    f.edStreet->setText(QStringLiteral("Dlouhá"));
    f.edDescNumber->setText(QStringLiteral("12"));
    f.edVillage->setText(QStringLiteral("Praha"));
    f.edPSC->setText(QStringLiteral("11000"));
}

// Several cases empty two neighbouring fields and expect the message of the first. Together they
// pin the order of the checks: IČ, birth number, DIČ, street, house number, municipality, post
// code. A check moved elsewhere makes one of them fail.
const TCheckCase CheckCases[] = {
    {"NameEmpty", nullptr, [](TfrmCompany& f) { f.edName->clear(); }, "Název firmy musí být vyplněn.", "tsGeneral",
     "edName"},
    {"PersonRequiredEmpty", requireAll,
     [](TfrmCompany& f) {
         fillAll(f);
         f.edPerson->clear();
     },
     "Jméno musí být vyplněno.", "tsGeneral", "edPerson"},
    {"PersonWithoutLastName", requireAll,
     [](TfrmCompany& f) {
         fillAll(f);
         // A title alone is not an empty field, but taking it apart yields no last name, so the
         // message differs from the one for a missing name.
         f.edPerson->setText(QStringLiteral("Ing."));
         f.edPerson->setModified(true);
     },
     "Příjmení musí být vyplněno.", "tsGeneral", "edPerson"},
    {"ICRequired", requireAll,
     [](TfrmCompany& f) {
         // The birth number is missing as well, yet the IČ is reported, because it is checked
         // earlier.
         fillAll(f);
         f.edIC->clear();
         f.edRC->clear();
     },
     "Identifikační číslo musí být vyplněno.", "tsGeneral", "edIC"},
    {"BirthNumberRequired", requireAll,
     [](TfrmCompany& f) {
         fillAll(f);
         f.edRC->clear();
         f.edDIC->clear();
     },
     "Rodné číslo musí být vyplněno.", "tsGeneral", "edRC"},
    {"DICRequired", requireAll,
     [](TfrmCompany& f) {
         fillAll(f);
         f.edDIC->clear();
         f.edStreet->clear();
     },
     "Daňové identifikační číslo musí být vyplněno.", "tsGeneral", "edDIC"},
    {"StreetRequired", requireAll,
     [](TfrmCompany& f) {
         fillAll(f);
         f.edStreet->clear();
         f.edDescNumber->clear();
     },
     "Název ulice musí být vyplněn.", "tsGeneral", "edStreet"},
    {"HouseNumberRequired", requireAll,
     [](TfrmCompany& f) {
         fillAll(f);
         // Neither of the two house numbers is filled in, since fillAll sets just the first. The
         // focus goes to that one.
         f.edDescNumber->clear();
         f.edVillage->clear();
     },
     "Číslo popisné nebo orientační musí být vyplněno.", "tsGeneral", "edDescNumber"},
    {"OrientationNumberIsEnough", requireAll,
     [](TfrmCompany& f) {
         fillAll(f);
         f.edDescNumber->clear();
         // One of the two numbers satisfies the requirement, so the address passes with "3a"
         // alone.
         f.edOrientNumber->setText(QStringLiteral("3a"));
     },
     "", "", ""},
    {"VillageRequired", requireAll,
     [](TfrmCompany& f) {
         fillAll(f);
         f.edVillage->clear();
         f.edPSC->clear();
     },
     "Název obce musí být vyplněn.", "tsGeneral", "edVillage"},
    {"PostCodeRequired", requireAll,
     [](TfrmCompany& f) {
         fillAll(f);
         f.edPSC->clear();
     },
     "PSČ musí být vyplněno", "tsGeneral", "edPSC"},
    {"PostCodeOfThreeDigits", nullptr,
     [](TfrmCompany& f) {
         // A click into the empty code starts the typing at its beginning.
         f.edPSC->setCursorPosition(4);
         QTest::mouseClick(f.edPSC, Qt::LeftButton, {}, f.edPSC->rect().center());
         QApplication::processEvents();
         EXPECT_EQ(f.edPSC->cursorPosition(), 0);
         // The mask shows six places, and the three left empty appear as blanks. A code that was
         // begun must be complete even when the code book does not require one; an untouched field
         // passes, as the next case shows.
         QTest::keyClicks(f.edPSC, QStringLiteral("110"));
         EXPECT_EQ(f.edPSC->displayText(), QStringLiteral("110   "));
     },
     "Nekorektní PSČ. <BR>Zadejte prosím PSČ znovu.", "tsGeneral", "edPSC"},
    {"PostCodeUntouchedNotRequired", nullptr,
     [](TfrmCompany& f) { EXPECT_EQ(f.edPSC->displayText(), QStringLiteral("      ")); }, "", "", ""},
    {"AccountWithoutBankCode", nullptr,
     [](TfrmCompany& f) { f.edAccountNumber->setText(QStringLiteral("123456")); },
     "Nekorektní číslo účtu.<BR>Zadejte prosím číslo účtu znovu.", "tsBank", "edBankCode"},
    {"BankCodeWithoutAccount", nullptr, [](TfrmCompany& f) { f.edBankCode->setText(QStringLiteral("0800")); },
     "Nekorektní číslo účtu.<BR>Zadejte prosím číslo účtu znovu.", "tsBank", "edAccountNumber"},
    {"AccountOfOneDigit", nullptr,
     [](TfrmCompany& f) {
         // With the bank code in order, the length of the account number decides: one digit is
         // refused here, two pass in the last case.
         f.edAccountNumber->setText(QStringLiteral("7"));
         f.edBankCode->setText(QStringLiteral("0800"));
     },
     "Číslo účtu musí obsahovat nejméně 2 číslice.<BR>Zadejte prosím číslo účtu znovu.", "tsBank",
     "edAccountNumber"},
    {"BankCodeOfThreeDigits", nullptr,
     [](TfrmCompany& f) {
         // The account is in order this time, so the focus must go to the bank code, which needs
         // four digits.
         f.edAccountNumber->setText(QStringLiteral("123456"));
         f.edBankCode->setText(QStringLiteral("080"));
     },
     "Kód banky musí obsahovat 4 číslice.<BR>Zadejte prosím kód znovu.", "tsBank", "edBankCode"},
    {"WholeAccountPasses", nullptr,
     [](TfrmCompany& f) {
         f.edAccountNumber->setText(QStringLiteral("12"));
         f.edBankCode->setText(QStringLiteral("0800"));
     },
     "", "", ""},
};
INSTANTIATE_TEST_SUITE_P(Order, FrmCompanyCheck, testing::ValuesIn(CheckCases),
                         [](const testing::TestParamInfo<TCheckCase>& i) { return std::string(i.param.Name); });

TEST_F(FrmCompany, IdZeroAsksAndNoKeepsTheDialogOpenOnTheId)
{
    // Makes the field with the ID visible, and with it the question about an ID left at zero.
    Settings().IDEditable = true;
    // Stands for the user's "No": the ID is not to be generated, so the dialog must stay open and
    // wait for one.
    Answer = [](const QString&) { return false; };
    TCompanyRec rec = Company(QString());
    EXPECT_FALSE(Run(matCreate, rec, [](TfrmCompany& f) {
        EXPECT_TRUE(f.edID->isVisible());
        f.edName->setText(QStringLiteral("Bez ID"));
        // Puts the focus elsewhere first, so that finding it on the ID afterwards is the work of
        // the check.
        f.edName->setFocus();
        EXPECT_FALSE(ClickOK(f));
        EXPECT_EQ(f.focusWidget(), f.edID);
        EXPECT_EQ(f.pcPages->currentWidget(), f.tsGeneral);
    }));
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0].Kind, dtQST);
    EXPECT_EQ(Shown[0].Msg, QStringLiteral("ID firmy není vyplněno.<BR>Chcete ID vygenerovat automaticky?"));
}

TEST_F(FrmCompany, IdZeroAnsweredYesLetsTheRegisterAssignTheIdentifier)
{
    Settings().IDEditable = true;
    const uint32_t first = Add(Company(QStringLiteral("První")));
    TCompanyRec rec = Company(QString());
    ASSERT_TRUE(Run(matCreate, rec, [](TfrmCompany& f) {
        f.edName->setText(QStringLiteral("Druhá"));
        EXPECT_TRUE(ClickOK(f));
    }));
    // The dialog leaves the ID at zero after "Yes". The number is assigned by the register when
    // the record is written, which the next lines do.
    EXPECT_EQ(rec.Id, 0u);
    ASSERT_TRUE(Tools->File->RecordWrite(rec));
    EXPECT_NE(rec.Id, 0u);
    EXPECT_NE(rec.Id, first);
    // Reads the name back under the new number, which shows that the record was stored under it.
    EXPECT_EQ(Tools->File->GetName(Book, rec.Id, QString()), QStringLiteral("Druhá"));
}

TEST_F(FrmCompany, ATakenIdIsRefusedWithTheNameOfItsCompany)
{
    Settings().IDEditable = true;
    const uint32_t id = Add(Company(QStringLiteral("Držitel")));
    TCompanyRec rec = Company(QString());
    EXPECT_FALSE(Run(matCreate, rec, [id](TfrmCompany& f) {
        f.edName->setText(QStringLiteral("Vetřelec"));
        // The number the register has just given to another company, entered by hand. It is
        // refused, and the message names the company that holds it.
        f.edID->SetValue(qint64(id));
        EXPECT_FALSE(ClickOK(f));
        EXPECT_EQ(f.focusWidget(), f.edID);
    }));
    EXPECT_EQ(Texts(), QStringList({QStringLiteral("Firma se zadaným ID již existuje.<BR>Zadejte prosím jiné ID "
                                                   "firmy.<BR><BR>Název nalezené firmy: <I>Držitel</I>")}));
}

// ---- duplicates -------------------------------------------------------------

struct TDuplicateCase
{
    const char* Name;
    // May be null, as in the validation cases.
    std::function<void(TAppCompanyRec&)> Configure;
    std::function<void(TfrmCompany&)> Fill;
    const char* Message; // empty: accepted
    // Object name of the field that gets the focus on a refusal; not read when the company is
    // accepted.
    const char* Focus;
};
void PrintTo(const TDuplicateCase& c, std::ostream* os)
{
    *os << c.Name;
}

class FrmCompanyDuplicate : public FrmCompany, public testing::WithParamInterface<TDuplicateCase>
{
};

// The register holds "Stavby a.s." (IČ 11111111, public ID 77) and the
// self-employed Jan Novák (birth number 7801011234).
TEST_P(FrmCompanyDuplicate, NewCompany)
{
    const TDuplicateCase& c = GetParam();
    // Stored with the undetermined type. It is the one found by name, by public ID and by IČ.
    TCompanyRec firm = Company(QStringLiteral("Stavby a.s."));
    firm.IC = QStringLiteral("11111111");
    firm.PublicID = 77;
    Add(firm);
    TCompanyRec person = Company(QStringLiteral("Novák Jan"), TCompanyType::ctOSVC);
    person.PersonName.First = QStringLiteral("Jan");
    person.PersonName.Last = QStringLiteral("Novák");
    person.RC = QStringLiteral("7801011234");
    Add(person);
    // Shows the field with the public ID, which one of the cases fills in.
    Settings().PublicIDEditable = true;
    if (c.Configure)
        c.Configure(Settings());
    // A self-employed person has the IČ, the person's name and the birth number all enabled, so
    // one kind of new company serves every case.
    TCompanyRec rec = Company(QString(), TCompanyType::ctOSVC);
    Run(matCreate, rec, [&c](TfrmCompany& f) {
        // These values collide with nothing in the register. Each case then changes one field, so
        // the refusal can be put down to that field.
        f.edName->setText(QStringLiteral("Nový"));
        f.edPerson->setText(QStringLiteral("Petr Nový"));
        f.edPerson->setModified(true);
        c.Fill(f);
        const bool closed = ClickOK(f);
        // The dialog must close exactly when the case expects no message.
        EXPECT_EQ(closed, !*c.Message);
        if (!closed) {
            ASSERT_TRUE(f.focusWidget());
            EXPECT_EQ(f.focusWidget()->objectName(), QString::fromLatin1(c.Focus));
        }
    });
    const QStringList expected = *c.Message ? QStringList({QString::fromUtf8(c.Message)}) : QStringList();
    EXPECT_EQ(Texts(), expected);
}

// A name, a person or a birth number that repeats is refused unless the code book allows it; the
// cases come in pairs with the same input. The message identifies the company found by its IČ when
// the names are equal, and by its name otherwise.
const TDuplicateCase DuplicateCases[] = {
    {"NameRefusedWithIC", nullptr, [](TfrmCompany& f) { f.edName->setText(QStringLiteral("Stavby a.s.")); },
     "Firma se zadaným názvem již existuje.<BR>Zadejte prosím jiný název firmy.<BR><BR>IČ nalezené firmy: "
     "<I>11111111</I>",
     "edName"},
    {"NameAcceptedWhenItMayRepeat", [](TAppCompanyRec& s) { s.CanBeDuplicateFields.Name = true; },
     [](TfrmCompany& f) { f.edName->setText(QStringLiteral("Stavby a.s.")); }, "", ""},
    {"PersonRefused", nullptr,
     [](TfrmCompany& f) {
         f.edPerson->setText(QStringLiteral("Jan Novák"));
         f.edPerson->setModified(true);
     },
     "Fyzická osoba se zadaným jménem již existuje.<BR>Zadejte prosím jiné jméno.<BR><BR>Název nalezené firmy: "
     "<I>Novák Jan</I>",
     "edPerson"},
    {"PersonAcceptedWhenItMayRepeat", [](TAppCompanyRec& s) { s.CanBeDuplicateFields.PersonName = true; },
     [](TfrmCompany& f) {
         f.edPerson->setText(QStringLiteral("Jan Novák"));
         f.edPerson->setModified(true);
     },
     "", ""},
    {"PublicIdRefused", nullptr, [](TfrmCompany& f) { f.edPublicID->SetValue(77); },
     "Firma se zadaným veřejným ID již existuje.<BR>Zadejte prosím jiné veřejné ID firmy.<BR><BR>Název nalezené "
     "firmy: <I>Stavby a.s.</I>",
     "edPublicID"},
    {"ICRefused", nullptr, [](TfrmCompany& f) { f.edIC->setText(QStringLiteral("11111111")); },
     "Firma se zadaným identifikačním číslem již existuje.<BR>Zadejte prosím jiné IČ firmy.<BR><BR>Název "
     "nalezené firmy: <I>Stavby a.s.</I>",
     "edIC"},
    {"BirthNumberRefused", nullptr, [](TfrmCompany& f) { f.edRC->setText(QStringLiteral("7801011234")); },
     "Fyzická osoba se zadaným rodným číslem již existuje.<BR>Zadejte prosím jiné rodné číslo.<BR><BR>Název "
     "nalezené firmy: <I>Novák Jan</I>",
     "edRC"},
    {"BirthNumberAcceptedWhenItMayRepeat", [](TAppCompanyRec& s) { s.CanBeDuplicateFields.RC = true; },
     [](TfrmCompany& f) { f.edRC->setText(QStringLiteral("7801011234")); }, "", ""},
};
INSTANTIATE_TEST_SUITE_P(Register, FrmCompanyDuplicate, testing::ValuesIn(DuplicateCases),
                         [](const testing::TestParamInfo<TDuplicateCase>& i) { return std::string(i.param.Name); });

TEST_F(FrmCompany, DuplicateNameShowsTheFoundIdWhenIdsAreEditable)
{
    Settings().IDEditable = true;
    const uint32_t id = Add(Company(QStringLiteral("Stavby a.s.")));
    TCompanyRec rec = Company(QString());
    Run(matCreate, rec, [](TfrmCompany& f) {
        f.edName->setText(QStringLiteral("Stavby a.s."));
        // Any ID but zero avoids the question about generating one, so the name is what the dialog
        // stops at.
        f.edID->SetValue(999);
        EXPECT_FALSE(ClickOK(f));
    });
    // With editable IDs the message identifies the company found by its ID, where it otherwise
    // gives the IČ.
    EXPECT_EQ(Texts(), QStringList({QStringLiteral("Firma se zadaným názvem již existuje.<BR>Zadejte prosím jiný "
                                                   "název firmy.<BR><BR>ID nalezené firmy: <I>%1</I>")
                                        .arg(id)}));
}

TEST_F(FrmCompany, EditingWithOnlyTheLetterCaseChangedIsNoDuplicate)
{
    // A second company whose name differs only in letter case. A full check of the new name would
    // find it.
    TCompanyRec twin = Company(QStringLiteral("STAVBY A.S."));
    Add(twin);
    TCompanyRec rec = Company(QStringLiteral("Stavby a.s."));
    rec.Id = Add(rec);
    ASSERT_TRUE(Run(matEdit, rec, [](TfrmCompany& f) {
        // Compared with the name the record came in with, this is a change of case alone, so the
        // check for repeated names is left out and the twin does not matter.
        f.edName->setText(QStringLiteral("stavby A.S."));
        EXPECT_TRUE(ClickOK(f));
    }));
    EXPECT_EQ(rec.Name, QStringLiteral("stavby A.S."));
    EXPECT_TRUE(Texts().isEmpty());

    // A name that differs by more than the case is checked.
    Add(Company(QStringLiteral("Jiná")));
    // The record now carries the name accepted above, and "Jiná" differs from it in more than the
    // case, so the register is searched and the name refused.
    EXPECT_FALSE(Run(matEdit, rec, [](TfrmCompany& f) {
        f.edName->setText(QStringLiteral("Jiná"));
        EXPECT_FALSE(ClickOK(f));
    }));
    EXPECT_EQ(Texts().size(), 1);
}

// ---- modes ------------------------------------------------------------------

TEST_F(FrmCompany, ShowHasOnlyCloseEverythingReadOnlyAndTheStampOnTheClipboard)
{
    TCompanyRec rec = Company(QStringLiteral("Stavby a.s."));
    rec.IC = QStringLiteral("11111111");
    rec.Street = QStringLiteral("Dlouhá");
    rec.URL = QStringLiteral("www.stavby.cz");
    rec.Id = Add(rec);
    // Emptied first, so that the text found later must come from the action triggered below.
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(Run(matShow, rec, [&rec](TfrmCompany& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Zobrazení údajů firmy"));
        EXPECT_FALSE(f.btnOK->isVisible());
        EXPECT_FALSE(f.btnCancel->isVisible());
        EXPECT_TRUE(f.btnClose->isVisible());
        int edits = 0;
        for (QLineEdit* e : f.findChildren<QLineEdit*>()) {
            // The search also returns line edits that are internal parts of other widgets. The
            // dialog's own fields have names beginning with "ed".
            if (!e->objectName().startsWith(QStringLiteral("ed")))
                continue;
            ++edits;
            EXPECT_TRUE(e->isReadOnly()) << e->objectName().toStdString();
        }
        // Guards the loop above: it would pass with no field found at all. A field added to the
        // dialog or taken from it changes this count, which has to be adjusted along with it.
        EXPECT_EQ(edits, 33);
        EXPECT_FALSE(f.chbActive->isEnabled());
        EXPECT_TRUE(f.cbType->ReadOnly());
        EXPECT_TRUE(f.memComment->ReadOnly());
        EXPECT_FALSE(f.btnBank->isEnabled());
        EXPECT_FALSE(f.actAres->isVisible());
        ASSERT_TRUE(f.actStamp->isVisible());
        EXPECT_EQ(f.actStamp->toolTip(), QStringLiteral("Zkopírovat údaje do schránky"));
        f.actStamp->trigger();
        // The expected text is made from the same record by AsStamp, so the action must copy the
        // record as it was passed in.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), AsStamp(rec));
        f.btnClose->click();
    }));
    EXPECT_TRUE(Ran);
    // Checks the actual beginning as well, lines ending in CR and LF included, since the
    // comparison above would accept a mistake made by AsStamp itself.
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith(QStringLiteral("Stavby a.s.\r\nIČ: 11111111\r\n")));
    // The clipboard is shared by the tests of the process, so nothing is left in it.
    QGuiApplication::clipboard()->clear();
}

TEST_F(FrmCompany, CreateStartsInTheCzechRepublicStampedByTheServer)
{
    TCompanyRec rec = Company(QString());
    ASSERT_TRUE(Run(matCreate, rec, [](TfrmCompany& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Založení nové firmy"));
        EXPECT_EQ(f.actAres->toolTip(), QStringLiteral("Vyhledat firmu on-line"));
        EXPECT_EQ(f.edCountry->text(), QStringLiteral("Česká republika"));
        EXPECT_EQ(f.edCreationUser->text(), QStringLiteral("novak"));
        // The date comes from the server's fixed time. For a new company the time of day stays
        // hidden, and so does the update, which has not happened yet.
        EXPECT_EQ(f.edCreationDate->text(), QStringLiteral("1.1.2026"));
        EXPECT_TRUE(f.edCreationTime->isHidden());
        EXPECT_FALSE(f.edCreationDate->isHidden());
        EXPECT_TRUE(f.edUpdateUser->isHidden());
        EXPECT_FALSE(f.chbActive->isVisible());
        EXPECT_FALSE(f.actStamp->isVisible());
        f.edName->setText(QStringLiteral("Nová"));
        EXPECT_TRUE(ClickOK(f));
    }));
    EXPECT_TRUE(rec.Active);
    EXPECT_EQ(rec.Country, QStringLiteral("Česká republika"));
    EXPECT_EQ(rec.History.CreationUser, 1u);
    // An exact comparison of floating-point values works here because the server returns the same
    // constant at each call.
    EXPECT_EQ(rec.History.CreationTime, ServerNow);
    EXPECT_EQ(rec.History.UpdateUser, 1u);
    // A new record gets the same stamp for its creation and its update, which is how the dialog
    // later knows that it was never changed.
    EXPECT_EQ(rec.History.UpdateTime, ServerNow);
}

TEST_F(FrmCompany, EditShowsTheUpdateOnlyWhenItDiffersFromTheCreation)
{
    TCompanyRec rec = Company(QStringLiteral("Stavby"));
    // Creation and update are equal, both by user 2. The fraction 0.25 of a day is 6:00:00, the
    // time expected below.
    rec.History = {46000.25, 2, 46000.25, 2};
    Run(matEdit, rec, [](TfrmCompany& f) {
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Oprava údajů firmy"));
        EXPECT_EQ(f.edCreationUser->text(), QStringLiteral("svoboda"));
        EXPECT_EQ(f.edCreationTime->text(), QStringLiteral("6:00:00"));
        EXPECT_TRUE(f.edUpdateUser->isHidden());
        EXPECT_TRUE(f.chbActive->isVisible());
        EXPECT_FALSE(f.chbRepair->isVisible());
    });
    // A later time and another user make the update visible. Day 46001 lies 22 days before the
    // server's 1.1.2026, which gives 10.12.2025.
    rec.History.UpdateTime = 46001.5;
    rec.History.UpdateUser = 1;
    // An editable ID brings up the check box for repairs, already ticked; in the first run above
    // it was hidden.
    Settings().IDEditable = true;
    bool repair = false;
    ASSERT_TRUE(Run(
        matEdit, rec,
        [](TfrmCompany& f) {
            EXPECT_FALSE(f.edUpdateUser->isHidden());
            EXPECT_FALSE(f.edUpdateTime->isHidden());
            EXPECT_EQ(f.edUpdateUser->text(), QStringLiteral("novak"));
            EXPECT_EQ(f.edUpdateDate->text(), QStringLiteral("10.12.2025"));
            EXPECT_TRUE(f.chbRepair->isVisible());
            EXPECT_TRUE(f.chbRepair->isChecked());
            f.edID->SetValue(55);
            EXPECT_TRUE(ClickOK(f));
        },
        &repair));
    // The tick comes back to the caller through Execute's third argument, together with the
    // changed ID in the record.
    EXPECT_TRUE(repair);
    EXPECT_EQ(rec.Id, 55u);
}

struct TRightCase
{
    const char* Name;
    TMaskActionType Mode;
    // The full name of the right, with the code book's key as its last part. Editing and creating
    // depend on the same right and differ in the message.
    const char* Right;
    const char* Message;
};
void PrintTo(const TRightCase& c, std::ostream* os)
{
    *os << c.Name;
}

class FrmCompanyRights : public FrmCompany, public testing::WithParamInterface<TRightCase>
{
};

TEST_P(FrmCompanyRights, WithoutTheRightNothingIsShown)
{
    const TRightCase& c = GetParam();
    // Set after the login, which works because Rights keeps returning this same object.
    SysAdmin->Denying->Denied = {QString::fromUtf8(c.Right)};
    TCompanyRec rec = Company(QStringLiteral("Stavby a.s."));
    // The body is empty because it must not be reached: the refusal comes before the dialog is
    // run, and Ran shows it.
    EXPECT_FALSE(Run(c.Mode, rec, [](TfrmCompany&) {}));
    EXPECT_FALSE(Ran);
    // Exactly one warning. For a new company it leaves out the company's name, as there is none
    // yet.
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0].Kind, dtWRN);
    EXPECT_EQ(Shown[0].Msg, QString::fromUtf8(c.Message));
}

const TRightCase RightCases[] = {
    {"Show", matShow, "Tools\\Grf\\Companies\\Show\\Dodavatelé",
     "Nemáte právo prohlížet záznam firmy!<BR>Název číselníku: Číselník dodavatelů<BR>Název firmy: Stavby a.s."},
    {"Edit", matEdit, "Tools\\Grf\\Companies\\Edit\\Dodavatelé",
     "Nemáte právo upravovat záznam firmy!<BR>Název číselníku: Číselník dodavatelů<BR>Název firmy: Stavby a.s."},
    {"Create", matCreate, "Tools\\Grf\\Companies\\Edit\\Dodavatelé",
     "Nemáte právo tvořit nový záznam firmy!<BR>Název číselníku: Číselník dodavatelů"},
};
INSTANTIATE_TEST_SUITE_P(Modes, FrmCompanyRights, testing::ValuesIn(RightCases),
                         [](const testing::TestParamInfo<TRightCase>& i) { return std::string(i.param.Name); });

// ---- input help -------------------------------------------------------------

TEST_F(FrmCompany, NameIsMadeFromThePersonWhenLeavingItsField)
{
    TCompanyRec rec = Company(QString(), TCompanyType::ctFO);
    // Answers the name dialog with a fixed person. TearDown puts the original procedure back.
    TfrmUserName::SetExecute([](TUserName& Name) {
        Name.First = QStringLiteral("Jan");
        Name.Last = QStringLiteral("Novák");
        return true;
    });
    ASSERT_TRUE(Run(matCreate, rec, [](TfrmCompany& f) {
        f.btnPerson->click();
        EXPECT_EQ(f.edPerson->text(), QStringLiteral("Jan Novák"));
        // The company's name is made with the last name first, while the person's field keeps the
        // usual order.
        EXPECT_EQ(f.edName->text(), QStringLiteral("Novák Jan"));
        // A typed person leaves the name alone once there is one.
        f.edPerson->setText(QStringLiteral("Petr Malý"));
        f.edPerson->setModified(true);
        // The event of leaving the field is sent directly, so the test does not depend on the
        // focus really moving. The same object is sent twice.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(f.edPerson, &out);
        EXPECT_EQ(f.edName->text(), QStringLiteral("Novák Jan"));
        // With the name empty again, leaving the field must fill it in, now from "Petr Malý".
        f.edName->clear();
        QApplication::sendEvent(f.edPerson, &out);
        EXPECT_EQ(f.edName->text(), QStringLiteral("Malý Petr"));
        EXPECT_TRUE(ClickOK(f));
    }));
    EXPECT_EQ(rec.PersonName.First, QStringLiteral("Petr"));
    EXPECT_EQ(rec.PersonName.Last, QStringLiteral("Malý"));
}

struct TDicCase
{
    const char* Name;
    TCompanyType Type;
    const char* IC;
    const char* RC;
    const char* Expected;
};
void PrintTo(const TDicCase& c, std::ostream* os)
{
    *os << c.Name;
}

class FrmCompanyDic : public FrmCompany, public testing::WithParamInterface<TDicCase>
{
};

// A proposal is made when the field is entered empty. The dialog is left open, so nothing is
// stored.
TEST_P(FrmCompanyDic, ProposedOnEnteringAnEmptyField)
{
    const TDicCase& c = GetParam();
    TCompanyRec rec = Company(QStringLiteral("X"), c.Type);
    Run(matEdit, rec, [&c](TfrmCompany& f) {
        f.edIC->setText(QString::fromLatin1(c.IC));
        f.edRC->setText(QString::fromLatin1(c.RC));
        f.edDIC->setFocus();
        // The event is sent in addition to setFocus, so that the handler runs even if the platform
        // delivers no focus event of its own. Sending it must do no harm when one was delivered.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(f.edDIC, &in);
        QApplication::processEvents();
        EXPECT_EQ(f.edDIC->text(), QString::fromLatin1(c.Expected));
        if (*c.Expected) {
            // The proposal is selected as a whole, so that typing replaces it instead of adding to
            // it.
            EXPECT_EQ(f.edDIC->selectedText(), f.edDIC->text());
        }
    });
}

// The proposal is "CZ" and a number. A self-employed person's comes from the birth number and,
// when that is empty, from the IČ. A legal person's comes from the IČ even with a birth number in
// the field. An undetermined type gets none.
const TDicCase DicCases[] = {
    {"SelfEmployedFromBirthNumber", TCompanyType::ctOSVC, "12345678", "7801011234", "CZ7801011234"},
    {"SelfEmployedFromICWithoutBirthNumber", TCompanyType::ctOSVC, "12345678", "", "CZ12345678"},
    {"LegalPersonFromIC", TCompanyType::ctPO, "12345678", "7801011234", "CZ12345678"},
    {"UndeterminedNoProposal", TCompanyType::ctNone, "12345678", "7801011234", ""},
};
INSTANTIATE_TEST_SUITE_P(Types, FrmCompanyDic, testing::ValuesIn(DicCases),
                         [](const testing::TestParamInfo<TDicCase>& i) { return std::string(i.param.Name); });

TEST_F(FrmCompany, NameHintShowsForAnEmptyNameAndHidesWhenTyping)
{
    TCompanyRec rec = Company(QString(), TCompanyType::ctNone);
    Run(matCreate, rec, [](TfrmCompany& f) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(f.edName, &in);
        // An ASSERT, because the next line reads the text of the hint, which has to exist for
        // that.
        ASSERT_TRUE(f.NameHintVisible());
        EXPECT_EQ(f.FNameHint->text(), QStringLiteral("Název lze automaticky vygenerovat zadáním jména"));
        EXPECT_TRUE(f.tmrHint.isActive());
        // A hint that nobody reacts to goes away by itself when this timer runs out; typing,
        // tested next, removes it at once.
        EXPECT_EQ(f.tmrHint.interval(), cHintHidePause);
        f.edName->setText(QStringLiteral("N"));
        EXPECT_FALSE(f.NameHintVisible());
        f.edName->clear();
        // A legal person's name cannot be made from a person's, so entering the empty field shows
        // no hint.
        f.cbType->setCurrentIndex(int(TCompanyType::ctPO));
        QApplication::sendEvent(f.edName, &in);
        EXPECT_FALSE(f.NameHintVisible());
    });
}

// ---- business register ------------------------------------------------------

TEST_F(FrmCompany, LookupFillsTheChosenSubject)
{
    QString searched;
    // Starts with the other way of searching, so the final comparison with afNAME shows that the
    // dialog passed it.
    tAresFind how = afICO;
    // Takes the place of the on-line query: notes what was asked for and returns one subject. The
    // variables are captured by reference, which holds because the dialog runs within this test.
    TfrmCompany::SetAresLookup([&](const QString& Value, tAresFind Find, TAresSubjects& Subjects, QString&) {
        searched = Value;
        how = Find;
        tSubData s;
        s.ObchodniNazev = QStringLiteral("Hora s.r.o.");
        s.ICO = QStringLiteral("00000005");
        s.Ulice = QStringLiteral("Dlouhá");
        s.CisloDomovni = QStringLiteral("12");
        s.CisloOrient = QStringLiteral("5");
        s.Obec = QStringLiteral("Praha");
        s.CastObce = QStringLiteral("Staré Město");
        s.PSC = QStringLiteral("11000");
        Subjects = {s};
        return true;
    });
    AresAnswer = [](TfrmAres& a) {
        a.show();
        QApplication::processEvents();
        // OK in the list works with the focused row, so the first one is focused and the list is
        // then reported as accepted by the result 1.
        a.tvAres->SetFocusedNode(a.tvAres->GetFirst());
        return 1;
    };
    TCompanyRec rec = Company(QString());
    ASSERT_TRUE(Run(matCreate, rec, [](TfrmCompany& f) {
        // With neither a name nor an IČ there is nothing to search for, so the action waits for
        // one of them.
        EXPECT_FALSE(f.actAres->isEnabled());
        f.edName->setText(QStringLiteral("Hora"));
        EXPECT_TRUE(f.actAres->isEnabled());
        f.actAres->trigger();
        EXPECT_EQ(f.edName->text(), QStringLiteral("Hora s.r.o."));
        EXPECT_EQ(f.edIC->text(), QStringLiteral("00000005"));
        // The register gives the code without a space and the mask adds it. The record keeps it in
        // this form too, unlike the birth number, which loses its separator.
        EXPECT_EQ(f.edPSC->displayText(), QStringLiteral("110 00"));
        EXPECT_TRUE(ClickOK(f));
    }));
    // The value searched for is the text typed before the lookup, not the full name that replaced
    // it.
    EXPECT_EQ(searched, QStringLiteral("Hora"));
    EXPECT_EQ(how, afNAME);
    EXPECT_EQ(rec.Street, QStringLiteral("Dlouhá"));
    EXPECT_EQ(rec.DescriptiveNumber, QStringLiteral("12"));
    EXPECT_EQ(rec.OrientationNumber, QStringLiteral("5"));
    EXPECT_EQ(rec.Village, QStringLiteral("Praha"));
    EXPECT_EQ(rec.District, QStringLiteral("Staré Město"));
    EXPECT_EQ(rec.PSC, QStringLiteral("110 00"));
}

TEST_F(FrmCompany, LookupByICWhenThereIsNoNameAndWarningWithNeither)
{
    QStringList asked;
    TfrmCompany::SetAresLookup([&](const QString& Value, tAresFind Find, TAresSubjects&, QString& ErrStr) {
        // Notes the way of searching and the value in one string, so that the list also shows how
        // many times the query was made.
        asked << QStringLiteral("%1:%2").arg(Find == afICO ? "ico" : "name", Value);
        ErrStr = QStringLiteral("Nic nenalezeno (100 %)");
        return false;
    });
    TCompanyRec rec = Company(QString());
    Run(matEdit, rec, [](TfrmCompany& f) {
        // The item waits for a name or an IČ; the lookup itself still warns.
        EXPECT_FALSE(f.actAres->isEnabled());
        // Called directly because the action is disabled at this point. It must warn without
        // making a query, which is why a single entry is expected in the list below.
        f.AresLookup();
        f.edIC->setText(QStringLiteral("00000005"));
        ASSERT_TRUE(f.actAres->isEnabled());
        f.actAres->trigger();
    });
    EXPECT_EQ(asked, QStringList({QStringLiteral("ico:00000005")}));
    EXPECT_EQ(Texts(), QStringList({QStringLiteral("Pro on-line vyhledávání zadejte prosím IČ firmy nebo část "
                                                   "názvu firmy."),
                                    QStringLiteral("Nic nenalezeno (100 %)")}));
    ASSERT_EQ(Shown.size(), 2);
    // Missing input is a warning, a failed query an error, and the text of the query is shown
    // unchanged.
    EXPECT_EQ(Shown[0].Kind, dtWRN);
    EXPECT_EQ(Shown[1].Kind, dtERR);
}

TEST_F(FrmCompany, AFailingRegisterQueryShowsItsReason)
{
    TCompanyRec rec = Company(QString());
    QString reason;
    Run(matEdit, rec, [&reason](TfrmCompany& f) {
        // Nothing listens on port 1 of the loopback: the query fails at once.
        f.FAresData->SetUrlName(QStringLiteral("http://127.0.0.1:1/ares?name=%s"));
        // Keeps the waiting bounded should the connection not be refused at once.
        f.FAresData->SetTimeLimits(2000, 2000);
        f.edName->setText(QStringLiteral("Hora"));
        f.actAres->trigger();
        // The query object is reached through the dialog, so its text is copied while the dialog
        // exists and compared after it is gone.
        reason = f.FAresData->ErrStr();
    });
    // An empty reason would make the comparison below pass with an empty message.
    ASSERT_FALSE(reason.isEmpty());
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0].Kind, dtERR);
    EXPECT_EQ(Shown[0].Msg, reason);
}

// ---- the address button ------------------------------------------------------

struct TUrlCase
{
    const char* Name;
    const char* Typed;
    const char* Opened; // empty: only a beep
};
void PrintTo(const TUrlCase& c, std::ostream* os)
{
    *os << c.Name;
}

class FrmCompanyUrl : public FrmCompany, public testing::WithParamInterface<TUrlCase>
{
};

TEST_P(FrmCompanyUrl, OpensOnlyWebAddresses)
{
    const TUrlCase& c = GetParam();
    QStringList opened;
    // Collects the addresses in place of the desktop's browser, so nothing is really opened.
    TfrmCompany::SetOpenUrl([&opened](const QUrl& Url) {
        opened << Url.toString();
        return true;
    });
    TCompanyRec rec = Company(QStringLiteral("X"));
    Run(matEdit, rec, [&c](TfrmCompany& f) {
        f.edURL->setText(QString::fromLatin1(c.Typed));
        // The button is enabled for whatever text is there; whether the address may be opened is
        // decided at the click.
        ASSERT_TRUE(f.btnURL->isEnabled());
        f.btnURL->click();
    });
    if (*c.Opened) {
        EXPECT_EQ(opened, QStringList({QString::fromLatin1(c.Opened)}));
        EXPECT_EQ(Beeps, 0);
    } else {
        EXPECT_TRUE(opened.isEmpty()) << opened.join(u' ').toStdString();
        // A refused address gives one beep, no message and no call of the browser.
        EXPECT_EQ(Beeps, 1);
    }
}

const TUrlCase UrlCases[] = {
    {"BareHostGetsHttp", "www.example.cz", "http://www.example.cz"},
    {"HttpsKept", "https://www.example.cz/a?b=1", "https://www.example.cz/a?b=1"},
    {"LocalFileBeeps", "file:///etc", ""},
    {"ProgramPathBeeps", "/bin/sh", ""},
    {"OtherSchemeBeeps", "mailto:a@b.cz", ""},
};
INSTANTIATE_TEST_SUITE_P(Addresses, FrmCompanyUrl, testing::ValuesIn(UrlCases),
                         [](const testing::TestParamInfo<TUrlCase>& i) { return std::string(i.param.Name); });

TEST_F(FrmCompany, UrlButtonFollowsTheText)
{
    TCompanyRec rec = Company(QStringLiteral("X"));
    Run(matEdit, rec, [](TfrmCompany& f) {
        EXPECT_FALSE(f.btnURL->isEnabled());
        f.edURL->setText(QStringLiteral("www.a.cz"));
        EXPECT_TRUE(f.btnURL->isEnabled());
        // Blanks alone count as no address.
        f.edURL->setText(QStringLiteral("  "));
        EXPECT_FALSE(f.btnURL->isEnabled());
    });
}

// ---- sources of the selection buttons ------------------------------------------

TEST_F(FrmCompany, SelectionButtonsNeedTheirTablesAndLayers)
{
    // No layers are set and no tables of banks or countries exist yet, so there is nothing to
    // choose from. The button for the person needs neither and stays enabled.
    TCompanyRec rec = Company(QStringLiteral("X"));
    Run(matEdit, rec, [](TfrmCompany& f) {
        EXPECT_FALSE(f.btnStreet->isEnabled());
        EXPECT_FALSE(f.btnVillage->isEnabled());
        EXPECT_FALSE(f.btnDistrict->isEnabled());
        EXPECT_FALSE(f.btnCountry->isEnabled());
        EXPECT_FALSE(f.btnBank->isEnabled());
        EXPECT_TRUE(f.btnBank->isHidden());
        EXPECT_TRUE(f.btnPerson->isEnabled());
    });
    const IidaSessionPtr session = Ida->GetSession(Ida->GetDefaultSession());
    ASSERT_TRUE(session);
    TIdaError e;
    // Opening with the permission to create makes an empty table of banks. That it exists is
    // enough for the button; it needs no rows.
    auto banks = TIdaFile::Open(session, Db, QStringLiteral("Company_Bank"), QString(), BankFields(), BankIndices(),
                                BankTableInfo(), {ooCanCreate}, e);
    ASSERT_TRUE(banks) << IdaErrorToStr(e).toStdString();
    // Closes the table before the dialog looks for it, so what the dialog finds is the stored
    // table and not this open one.
    banks.reset();
    Run(matEdit, rec, [](TfrmCompany& f) {
        EXPECT_FALSE(f.btnBank->isHidden());
        EXPECT_TRUE(f.btnBank->isEnabled());
        // The table of countries has not been created, which shows that each button follows its
        // own table.
        EXPECT_FALSE(f.btnCountry->isEnabled());
    });
}

TEST_F(FrmCompany, StreetAndMunicipalityComeFromTheirLayers)
{
    auto villages = std::make_shared<TFakeVillages>();
    auto streets = std::make_shared<TFakeStreets>();
    Layers->Villages = villages;
    Layers->Streets = streets;
    TCompanyRec rec = Company(QStringLiteral("X"));
    rec.Street = QStringLiteral("Dlouhá");
    rec.Village = QStringLiteral("Praha");
    // The names in the record are known to both layers, so each selection can start at the present
    // value.
    ASSERT_TRUE(Run(matEdit, rec, [](TfrmCompany& f) {
        ASSERT_TRUE(f.btnStreet->isEnabled());
        ASSERT_TRUE(f.btnVillage->isEnabled());
        // No cadastral layer: no parts of municipalities to pick.
        EXPECT_FALSE(f.btnDistrict->isEnabled());
        f.btnStreet->click();
        EXPECT_EQ(f.edStreet->text(), QStringLiteral("Krátká"));
        // The cursor stands behind the last of the six letters of "Krátká", ready for further
        // typing.
        EXPECT_EQ(f.edStreet->cursorPosition(), 6);
        f.btnVillage->click();
        EXPECT_EQ(f.edVillage->text(), QStringLiteral("Brno"));
        EXPECT_EQ(f.focusWidget(), f.edVillage);
        EXPECT_TRUE(ClickOK(f));
    }));
    // The dialog turned the text "Dlouhá" into number 7 and "Praha" into 1 before it opened the
    // selections. The numbers returned, 8 and 2, became the texts stored below.
    EXPECT_EQ(streets->StartedAt, QList<int32_t>({7}));
    EXPECT_EQ(villages->StartedAt, QList<int32_t>({1}));
    EXPECT_EQ(rec.Street, QStringLiteral("Krátká"));
    EXPECT_EQ(rec.Village, QStringLiteral("Brno"));

    // A street layer without its street table offers nothing.
    streets->HasFile = false;
    Run(matEdit, rec, [](TfrmCompany& f) { EXPECT_FALSE(f.btnStreet->isEnabled()); });
}

TEST_F(FrmCompany, CodeBooksThatCannotOpenShowTheOpenErrorAndLeaveTheFields)
{
    TCompanyRec rec = Company(QStringLiteral("X"));
    rec.Country = QStringLiteral("Slovensko");
    rec.Bank.Code = QStringLiteral("0800");
    Run(matEdit, rec, [](TfrmCompany& f) {
        // The handlers are called directly, because without the tables their buttons cannot be
        // clicked. They must report the failure and leave the present values alone.
        f.CountryButtonClick();
        f.BankButtonClick();
        EXPECT_EQ(f.edCountry->text(), QStringLiteral("Slovensko"));
        EXPECT_EQ(f.edBankCode->text(), QStringLiteral("0800"));
    });
    ASSERT_EQ(Shown.size(), 2);
    EXPECT_EQ(Shown[0].Kind, dtERR);
    // Compared up to the name of the file; what follows it is left open.
    EXPECT_TRUE(Shown[0].Msg.startsWith(QStringLiteral("<B>Nepodařilo se otevřít číselník států ...</B><BR>Databáze: "
                                                       "<I>AppData</I><BR>Soubor: <I><PlainText>Company_Country<")))
        << Shown[0].Msg.toStdString();
    EXPECT_TRUE(Shown[1].Msg.startsWith(QStringLiteral("<B>Nepodařilo se otevřít číselník bank ...</B><BR>Databáze: "
                                                       "<I>AppData</I><BR>Soubor: <I><PlainText>Company_Bank<")))
        << Shown[1].Msg.toStdString();
}

// ---- View ----------------------------------------------------------------------

TEST_F(FrmCompany, ViewOfAMissingIdentifierShowsTheReadFailure)
{
    bool ran = false;
    // View runs the dialog without the help of Run, so this test installs its own handler and
    // notes whether it was reached.
    TAplikRes::ExecDialog = [&ran](QDialog&) {
        ran = true;
        return 0;
    };
    // The register is empty, so no record has this number. The failure must be reported before a
    // dialog is run.
    TfrmCompany::View(Book, 4242);
    EXPECT_FALSE(ran);
    ASSERT_EQ(Shown.size(), 1);
    EXPECT_EQ(Shown[0].Kind, dtERR);
    EXPECT_EQ(Shown[0].Msg, QStringLiteral("<B>Záznam se nepodařilo přečíst!</B><BR>Id: <I>4242</I><BR>Databáze: "
                                           "<I>AppData</I><BR>Soubor: <I>Company</I>"));
}

TEST_F(FrmCompany, ViewShowsTheStoredCompany)
{
    TCompanyRec stored = Company(QStringLiteral("Stavby a.s."));
    stored.Comment = QStringLiteral("Poznámka");
    const uint32_t id = Add(stored);
    QString name;
    QString comment;
    // Reads the fields without showing the dialog. The texts are copied out because the dialog is
    // gone once View returns.
    TAplikRes::ExecDialog = [&](QDialog& d) {
        auto& f = dynamic_cast<TfrmCompany&>(d);
        name = f.edName->text();
        comment = f.memComment->toPlainText();
        // The dialog itself is never shown here, so isVisible would be false for the button. This
        // call tells whether the button would appear together with the dialog.
        EXPECT_TRUE(f.btnClose->isVisibleTo(&f));
        return 0;
    };
    TfrmCompany::View(Book, id);
    EXPECT_EQ(name, QStringLiteral("Stavby a.s."));
    EXPECT_EQ(comment, QStringLiteral("Poznámka"));
    EXPECT_TRUE(Shown.isEmpty());
}

} // namespace

} // namespace frmcompanytest
