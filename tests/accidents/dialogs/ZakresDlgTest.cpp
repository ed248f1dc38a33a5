// The record dialog of a sketch object over a real store: the sketch table
// "MAPA_NehZak" and the graphic file "MAPA" of the stand-in world's database
// "Nehody". The dialog is answered through the modal seam, messages through
// the presenter.
#include "accidents/data/Zakres.h"
#include "accidents/dialogs/ZakresDlg.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/objects/GrfObjectClasses.h"
#include "kernel/objects/ObjPoint.h"
#include "support/StandInWorld.h"
#include "tests/accidents/data/AccidentDoubles.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

namespace zakresdlgtest {

namespace {

// Drives TZakresDlg::Execute over a real sketch table and compares what is stored afterwards, what
// the sketch object carries and which messages appeared. A typical test stores records with Put,
// makes an object with Object, sets Act to play the user and then calls Execute. The replaced
// TAplikRes::ExecDialog passes the dialog to Act, so Act has to be set before Execute; without it
// the dialog counts as rejected. Values seen in the form leave Act through captured locals,
// because the test body has no other access to the dialog.
const QString cDb = QStringLiteral("Nehody");
const QString cGrf = QStringLiteral("MAPA");
// The user logged in during the tests. It differs from user 1, whom Put writes as the creator, so
// creation and update stamps can be told apart.
constexpr uint32_t cUser = 5;

QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

// The collision place goes into the third part of the identifier, so Idt(20, 5, 3) is sketch 3 on
// level 20 of place 5, the place PutPlace stores under 1, 11, 0, 5.
TGrfIdt Idt(uint16_t Level, int32_t Nehoda, int32_t Number)
{
    return TGrfIdt::Make(1, Level, Nehoda, Number);
}

class TApp : public TGrfAppInterface
{
public:
    // Gives every level the same name, which is why the creation captions agree for levels 20 to
    // 27.
    TGrfAppLevelRec GetLevel(uint16_t Level) override
    {
        TGrfAppLevelRec rec;
        rec.Number = Level;
        rec.Name = u("Zákres - vozidla");
        return rec;
    }
};

// The active database name can be changed while the work database stays cDb. A test can thus point
// the dialog at a missing database and leave the other names valid.
class TLayer : public ILayerGRF
{
public:
    std::shared_ptr<TApp> App = std::make_shared<TApp>();
    QString Database = cDb;
    // Identifiers passed to the ObjectName overload that takes no object, in the order of the
    // calls.
    QList<TGrfIdt> NamesAsked;
    IGrfAppInterfacePtr GetApp() override { return App; }
    QString ActiveDatabaseName() override { return Database; }
    QString ActiveTableName() override { return cGrf; }
    QString WorkDatabaseName() override { return cDb; }
    QString WorkTableName() override { return cGrf; }
    // Opens the file anew at each call and drops the error text; the flag passed in makes no
    // difference.
    std::shared_ptr<IGrfFile> WorkFile(bool) override
    {
        TIdaError error;
        return TGrfFile::Open(cDb, cGrf, QString(), true, error);
    }
    // Object number 8 becomes "Zákres 8", the text that the expected captions and the
    // missing-record warning contain.
    QString ObjectName(const IMapObject& MapObject) override
    {
        return u("Zákres ") + QString::number(MapObject.GetIdt().Number);
    }
    // Answers with an empty name and just notes the request, so a test can check what was asked
    // for.
    QString ObjectName(const QString&, const TGrfIdt& aIdt) override
    {
        NamesAsked << aIdt;
        return QString();
    }
    using ILayerGRF::ObjectName;
};

using TLayers = TGrfOnlyLayers<TLayer>;

class ZakresDlgTest : public testing::Test
{
protected:
    // A failed ASSERT here makes gtest skip the test body, so no test runs over a world that did
    // not start or has no user logged in.
    void SetUp() override
    {
        RegisterGrfObjectClasses();
        ASSERT_TRUE(World.Start({cDb}));
        ASSERT_TRUE(World.LogIn({{1, u("admin")}, {cUser, u("novak")}}, cUser));
        World.Install();
        Map->SetLayers(Layers);
        FOldExec = TAplikRes::ExecDialog;
        // Takes the place of the modal loop: a test never waits for input. The cast to a reference
        // throws if some other dialog arrives, and Shows counts the dialogs that got this far.
        TAplikRes::ExecDialog = [this](QDialog& d) {
            auto& z = dynamic_cast<TZakresDlg&>(d);
            ++Shows;
            return Act ? Act(z) : int(QDialog::Rejected);
        };
        // Warnings and questions take the same route: the text is appended to Shown and Answer is
        // the reply, so one test can decline a question and later accept it.
        FPresenter = std::make_unique<TMessagePresenterScope>(
            [this](TAniDialogType, TMsgAlign, const QString&, const QString& Msg, int, bool, bool, bool&) {
                Shown << Msg;
                return Answer;
            });
    }
    void TearDown() override
    {
        // The hook is static and its lambda holds this fixture's pointer, so it must be put back
        // before the fixture is destroyed.
        TAplikRes::ExecDialog = FOldExec;
        FPresenter.reset();
        World.Stop();
    }

    // Opens by cDb directly and not through the layer, so it still works when a test changes the
    // layer's Database. A failed open is recorded without ending the test, hence callers check the
    // pointer before using it.
    IZakresFilePtr Table()
    {
        IZakresFilePtr f;
        EXPECT_TRUE(TZakresFile::Open(QString(), cDb, cGrf + cZakresSuffix, QString(), true, false, f));
        return f;
    }
    // Stores a record created by user 1 with the update time and user at zero; any later update
    // stamp therefore comes from the dialog.
    void Put(const TGrfIdt& I, int32_t Id, bool Zobrazit, const QString& Popis = u("popis"))
    {
        TZakresRec r;
        r.Idt = I;
        r.Id = Id;
        r.Zobrazit = Zobrazit;
        r.Popis = Popis;
        r.History = THistoryRec{45000.5, 1, 0, 0};
        const IZakresFilePtr f = Table();
        ASSERT_TRUE(f && f->Add(r));
        f->Close();
    }
    // False covers both a table that did not open and a record that was not found; look at Rec
    // only after true.
    bool Stored(const TGrfIdt& I, TZakresRec& Rec)
    {
        const IZakresFilePtr f = Table();
        return f && f->Read(I, Rec);
    }
    // A collision place of the graphic file whose label is its case number.
    void PutPlace(int32_t Number, const QString& Label)
    {
        auto p = NewMapObject<TObjPoint>();
        // Level 11 and the number alone identify a place; a sketch names it by that number in its
        // own third part.
        p->SetIdt(TGrfIdt::Make(1, 11, 0, Number));
        p->SetLabelText(0, Label);
        TIdaError error;
        const IGrfFilePtr f = TGrfFile::Open(cDb, cGrf, QString(), true, error);
        ASSERT_TRUE(f && f->ObjectInsert(p, false));
        f->Close();
    }
    // Makes the object in memory without inserting it into the graphic file. The label checks
    // after Execute read this same instance.
    static std::shared_ptr<IGrfObject> Object(const TGrfIdt& I, const QString& Label = QString())
    {
        auto obj = NewMapObject<TObjPoint>();
        obj->SetIdt(I);
        if (!Label.isEmpty())
            obj->SetLabelText(0, Label);
        return obj;
    }
    // Clicks the real button so that the dialog's own checks run. When they refuse, the dialog is
    // not accepted and result() reports that.
    static int Ok(TZakresDlg& d)
    {
        d.OKBtn->click();
        return d.result();
    }

    karbo::test::TStandInWorld<TAppVarsAsc> World{u("Karbolinex"), cDb};
    std::shared_ptr<TLayers> Layers = std::make_shared<TLayers>();
    // Plays the user; its return value is what the dialog's modal call yields.
    std::function<int(TZakresDlg&)> Act;
    int Shows = 0;
    QStringList Shown;
    bool Answer = true;

private:
    std::unique_ptr<TMessagePresenterScope> FPresenter;
    std::function<int(QDialog&)> FOldExec;
};

// ---- the number shown on the sketch ----

struct TProposeCase
{
    // Becomes part of the generated test name, so it must be unique in the suite and hold only
    // letters, digits or underscores.
    const char* Name;
    QList<std::pair<int32_t, bool>> Others; // numbers of the collision place's other objects, shown or not
    int32_t Proposed;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of the struct;
// failures then print the case's name instead of its raw bytes.
void PrintTo(const TProposeCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ZakresDlgPropose : public ZakresDlgTest, public testing::WithParamInterface<TProposeCase>
{
};

// The proposal is the highest shown number of the place plus one, not the first gap: 1, 2 and 5
// give 6, although 3 is free. Hidden records are passed over, so 1 shown and 9 hidden give 2, and
// with 3 hidden alone the count starts at 1.
TEST_P(ZakresDlgPropose, CheckingTheBoxProposesTheNextFreeNumberAndSavesIt)
{
    const TProposeCase& c = GetParam();
    int32_t number = 100;
    for (const auto& [id, shown] : c.Others)
        Put(Idt(20, 5, number++), id, shown);
    // Another collision place's numbers do not count.
    Put(Idt(20, 6, 200), 40, true);
    // The record under test starts hidden with number 0, so the click in Act checks the box. Its
    // object number 10 stays clear of the others, which count up from 100.
    Put(Idt(20, 5, 10), 0, false);
    const auto obj = Object(Idt(20, 5, 10));
    // Both start at values that fail the checks below, so a dialog that never reached Act cannot
    // pass.
    int proposed = -1;
    bool editableBefore = true;
    Act = [&](TZakresDlg& d) {
        editableBefore = !d.IdEdi->isReadOnly();
        d.ZobrazitEdi->click();
        proposed = d.IdEdi->value();
        EXPECT_FALSE(d.IdEdi->isReadOnly());
        return Ok(d);
    };
    ASSERT_TRUE(TZakresDlg::Execute(matEdit, obj));
    EXPECT_FALSE(editableBefore);
    EXPECT_EQ(proposed, c.Proposed);
    TZakresRec rec;
    ASSERT_TRUE(Stored(obj->GetIdt(), rec));
    EXPECT_TRUE(rec.Zobrazit);
    EXPECT_EQ(rec.Id, c.Proposed);
    EXPECT_EQ(obj->GetLabelText(0), QString::number(c.Proposed));
    EXPECT_TRUE(Shown.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, ZakresDlgPropose,
                         testing::Values(TProposeCase{"ShownOneTwoFive", {{1, true}, {2, true}, {5, true}}, 6},
                                         TProposeCase{"HiddenHigherIgnored", {{1, true}, {9, false}}, 2},
                                         TProposeCase{"FirstShownNumberIsOne", {{3, false}}, 1}),
                         [](const testing::TestParamInfo<TProposeCase>& i) { return std::string(i.param.Name); });

// The stored number, the label and the field all say 2 and just the description changes, so saving
// must not report the sketch's own number as taken.
TEST_F(ZakresDlgTest, AnUnchangedShownNumberSkipsTheCheck)
{
    Put(Idt(20, 5, 3), 2, true, u("Osobní automobil"));
    const auto obj = Object(Idt(20, 5, 3), u("2"));
    Act = [&](TZakresDlg& d) {
        EXPECT_EQ(d.IdEdi->value(), 2);
        d.PopisEdi->setText(u("Nákladní automobil"));
        return Ok(d);
    };
    ASSERT_TRUE(TZakresDlg::Execute(matEdit, obj));
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("\n")).toStdString();
    TZakresRec rec;
    ASSERT_TRUE(Stored(obj->GetIdt(), rec));
    EXPECT_EQ(rec.Id, 2);
    EXPECT_EQ(rec.Popis, u("Nákladní automobil"));
    EXPECT_EQ(rec.History.UpdateUser, cUser);
    EXPECT_GT(rec.History.UpdateTime, 0);
    EXPECT_EQ(rec.History.CreationUser, 1u) << "the creation stays as it was";
    EXPECT_EQ(obj->GetAppData(u("Popis")), u("Nákladní automobil"));
    // Exactly one lookup by identifier is expected, and with a default-constructed one.
    EXPECT_EQ(Layers->Grf->NamesAsked, QList<TGrfIdt>{TGrfIdt()});
}

// Number 3 belongs to another shown sketch of the same place, so OK is refused and nothing may be
// saved.
TEST_F(ZakresDlgTest, ANumberInUseKeepsTheDialogOpen)
{
    Put(Idt(20, 5, 1), 3, true);
    Put(Idt(20, 5, 4), 4, true);
    const auto obj = Object(Idt(20, 5, 4), u("4"));
    bool stillOpen = false;
    Act = [&](TZakresDlg& d) {
        d.IdEdi->setValue(3);
        d.OKBtn->click();
        // Taken right after the click, because the hook then returns Rejected itself to end a
        // dialog that is still open.
        stillOpen = d.result() != QDialog::Accepted;
        EXPECT_EQ(d.PageControl->currentWidget(), d.MainSth);
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(TZakresDlg::Execute(matEdit, obj));
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(Shown, QStringList{u("Číslo 3 je již použito!")});
    TZakresRec rec;
    ASSERT_TRUE(Stored(obj->GetIdt(), rec));
    EXPECT_EQ(rec.Id, 4);
    EXPECT_EQ(obj->GetLabelText(0), u("4"));
}

// The box starts checked, so the click clears it. A hidden sketch is stored with number 0 and its
// object loses the label.
TEST_F(ZakresDlgTest, UncheckingSavesNoNumberAndClearsTheLabel)
{
    Put(Idt(23, 5, 7), 2, true);
    const auto obj = Object(Idt(23, 5, 7), u("2"));
    Act = [&](TZakresDlg& d) {
        d.ZobrazitEdi->click();
        EXPECT_EQ(d.IdEdi->value(), 0);
        EXPECT_TRUE(d.IdEdi->isReadOnly());
        return Ok(d);
    };
    ASSERT_TRUE(TZakresDlg::Execute(matEdit, obj));
    TZakresRec rec;
    ASSERT_TRUE(Stored(obj->GetIdt(), rec));
    EXPECT_FALSE(rec.Zobrazit);
    EXPECT_EQ(rec.Id, 0);
    EXPECT_TRUE(obj->GetLabelText(0).isEmpty());
}

// ---- what the form shows ----

struct TFormCase
{
    const char* Name;
    uint8_t Action;
    uint16_t Level;
    bool Place; // the collision place exists
    bool BoxEnabled;
    bool OkVisible;
    const char* Cancel;
    const char* Nehoda;
    const char* Caption;
};

void PrintTo(const TFormCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ZakresDlgForm : public ZakresDlgTest, public testing::WithParamInterface<TFormCase>
{
};

// Act copies the state of the form and then rejects, so Execute is false in the edit cases too.
TEST_P(ZakresDlgForm, ShowsTheCaseNumberAndLetsEditWhatTheLevelAndActionAllow)
{
    const TFormCase& c = GetParam();
    if (c.Place)
        PutPlace(5, u("KRPA-55/2012"));
    Put(Idt(c.Level, 5, 8), 0, false);
    struct
    {
        bool Box = false, Ok = false, PopisReadOnly = false;
        QString Cancel, Nehoda, Caption;
    } seen;
    Act = [&](TZakresDlg& d) {
        seen.Box = d.ZobrazitEdi->isEnabled();
        // isHidden tells whether the button itself was hidden. isVisible would be false in every
        // case, since the hook never shows the dialog.
        seen.Ok = !d.OKBtn->isHidden();
        seen.Cancel = d.CancelBtn->text();
        seen.Nehoda = d.NehodaIdEdi->text();
        seen.Caption = d.windowTitle();
        seen.PopisReadOnly = d.PopisEdi->isReadOnly();
        return int(QDialog::Rejected);
    };
    EXPECT_FALSE(TZakresDlg::Execute(c.Action, Object(Idt(c.Level, 5, 8))));
    // Proves that Act ran; otherwise the defaults in seen would be compared.
    EXPECT_EQ(Shows, 1);
    EXPECT_EQ(seen.Box, c.BoxEnabled);
    EXPECT_EQ(seen.Ok, c.OkVisible);
    EXPECT_EQ(seen.PopisReadOnly, c.Action == matShow);
    EXPECT_EQ(seen.Cancel, u(c.Cancel));
    EXPECT_EQ(seen.Nehoda, u(c.Nehoda));
    EXPECT_EQ(seen.Caption, u(c.Caption));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ZakresDlgForm,
    testing::Values(TFormCase{"EditLevel20", matEdit, 20, true, true, true, "Návrat", "KRPA-55/2012", "Editace Zákres 8"},
                    TFormCase{"EditLevel21ReadOnlyBox", matEdit, 21, true, false, true, "Návrat", "KRPA-55/2012",
                              "Editace Zákres 8"},
                    TFormCase{"EditLevel25", matEdit, 25, true, true, true, "Návrat", "KRPA-55/2012", "Editace Zákres 8"},
                    TFormCase{"ShowLevel20", matShow, 20, true, false, false, "Zavřít", "KRPA-55/2012",
                              "Prohlížení Zákres 8"},
                    TFormCase{"MissingPlace", matEdit, 20, false, true, true, "Návrat", "???", "Editace Zákres 8"}),
    [](const testing::TestParamInfo<TFormCase>& i) { return std::string(i.param.Name); });

// ---- creating ----

struct TCreateCase
{
    const char* Name;
    uint16_t Level;
    // Expected description, one of the two texts the test attaches to the object.
    const char* Popis;
};

void PrintTo(const TCreateCase& c, std::ostream* os)
{
    *os << c.Name;
}

class ZakresDlgCreate : public ZakresDlgTest, public testing::WithParamInterface<TCreateCase>
{
};

// The object carries both a marking and a preset, and the level decides between them: 21, 22 and
// 27 take "V 1a", while 20 and 23 take "Osobní automobil". No record is stored beforehand, so the
// one read back was made by the dialog.
TEST_P(ZakresDlgCreate, TakesTheDescriptionFromTheMarkingOrThePreset)
{
    const TCreateCase& c = GetParam();
    const auto obj = Object(Idt(c.Level, 5, 12));
    obj->SetAppData(u("Oznaceni"), u("V 1a"));
    obj->SetAppData(u("PresetCreation"), u("Osobní automobil"));
    QString creation;
    QString caption;
    Act = [&](TZakresDlg& d) {
        creation = d.CreationEdi->text();
        caption = d.windowTitle();
        return Ok(d);
    };
    ASSERT_TRUE(TZakresDlg::Execute(matCreate, obj));
    TZakresRec rec;
    ASSERT_TRUE(Stored(obj->GetIdt(), rec));
    EXPECT_EQ(rec.Popis, u(c.Popis));
    EXPECT_EQ(rec.History.CreationUser, cUser);
    // A new record gets one time for both stamps.
    EXPECT_EQ(rec.History.CreationTime, rec.History.UpdateTime);
    // Compares just the user's name and the separator; the rest of the text is not pinned.
    EXPECT_TRUE(creation.startsWith(u("novak - "))) << creation.toStdString();
    EXPECT_EQ(caption, u("Zákres - vozidla - zakládání (gr.č.: 12)"));
}

INSTANTIATE_TEST_SUITE_P(Levels, ZakresDlgCreate,
                         testing::Values(TCreateCase{"Vehicle20", 20, "Osobní automobil"},
                                         TCreateCase{"Horizontal21", 21, "V 1a"},
                                         TCreateCase{"Vertical22", 22, "V 1a"},
                                         TCreateCase{"Track23", 23, "Osobní automobil"},
                                         TCreateCase{"Device27", 27, "V 1a"}),
                         [](const testing::TestParamInfo<TCreateCase>& i) { return std::string(i.param.Name); });

// ---- when there is nothing to show ----

TEST_F(ZakresDlgTest, ASketchTableThatCannotBeOpenedGivesFalseSilently)
{
    // Changes the active database alone, so the failure shows that the dialog finds its table
    // through the active names.
    Layers->Grf->Database = u("Chybí");
    EXPECT_FALSE(TZakresDlg::Execute(matEdit, Object(Idt(20, 5, 1))));
    EXPECT_EQ(Shows, 0);
    EXPECT_TRUE(Shown.isEmpty()) << Shown.join(u("\n")).toStdString();
}

// Runs three times over the same missing record: showing warns, editing with a declined question
// stops, and editing with an accepted one creates the record. Shows stays 0 through the first two,
// so neither opened a dialog.
TEST_F(ZakresDlgTest, AMissingRecordWarnsWhenShownAndIsOfferedWhenEdited)
{
    EXPECT_FALSE(TZakresDlg::Execute(matShow, Object(Idt(20, 5, 1))));
    EXPECT_EQ(Shown, QStringList{u("Databáze pro prvek Zákres 1 nenalezena")});
    EXPECT_EQ(Shows, 0);

    // Shown accumulates over the whole test and must be emptied before the next exact comparison.
    Shown.clear();
    Answer = false;
    EXPECT_FALSE(TZakresDlg::Execute(matEdit, Object(Idt(20, 5, 1))));
    EXPECT_EQ(Shown, QStringList{u("Datový záznam nenalezen, založit nový?")});
    EXPECT_EQ(Shows, 0);

    Answer = true;
    Act = [](TZakresDlg& d) { return Ok(d); };
    EXPECT_TRUE(TZakresDlg::Execute(matEdit, Object(Idt(20, 5, 1))));
    TZakresRec rec;
    EXPECT_TRUE(Stored(Idt(20, 5, 1), rec));
}

} // namespace

} // namespace zakresdlgtest
