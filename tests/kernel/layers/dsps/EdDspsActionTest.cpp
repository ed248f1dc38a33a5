// The DSPS action record dialog offscreen, run through the program's modal
// seam, with the DSPS and cadastral layers put in or left out.
#include "DspsFixture.h"

#include "kernel/base/DateTime.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/layers/dsps/EdDspsAction.h"
#include "support/ShownMessages.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <functional>

namespace eddspsactiontest {

// Runs TfrmDsps::Execute without a user. SetUp puts a function in TAplikRes::ExecDialog that shows
// the dialog, hands it to the test's Modal callback and returns the dialog's result, so a test
// acts on the form while Execute is still waiting. A test therefore sets Modal and the layers
// first, then calls Execute, and afterwards looks at the record it passed in.
class DspsDialog : public DspsWorld
{
protected:
    void SetUp() override
    {
        DspsWorld::SetUp();
        FSaved = TAplikRes::ExecDialog;
        TAplikRes::ExecDialog = [this](QDialog& d) {
            d.show();
            QApplication::processEvents();
            // The cast is to a reference, so a dialog of another class throws std::bad_cast here
            // instead of being tested by mistake.
            if (Modal)
                Modal(dynamic_cast<TfrmDsps&>(d));
            // A callback that leaves the dialog open, as when it only reads a field, ends as a
            // cancel: the result is Rejected and Execute returns false.
            if (d.isVisible())
                d.reject();
            return d.result();
        };
    }
    void TearDown() override
    {
        // The installed function captures this, so it must be gone before the fixture is.
        TAplikRes::ExecDialog = FSaved;
        DspsWorld::TearDown();
    }

    // An action with values chosen for the doubles: area 711 has a name in TCadDouble, while
    // survey kind 7 is in neither line of TDspDouble's list. The history holds a creation by user
    // 3 and zeros for the update.
    static TDspsDatRec Sample()
    {
        TDspsDatRec r = Action(12, QStringLiteral("12/2020"), QStringLiteral("Kanalizace"));
        r.PorCis = 17;
        r.ArchCis = 4711;
        r.Investor = QStringLiteral("Pražské vodovody");
        r.DatumPrevzeti = 43900;
        r.DatumRealizace = 43850;
        r.Katastr = 711;
        r.DruhZamereni = 7;
        r.Poznamka = QStringLiteral("poznámka");
        r.Historie = {43000.5, 3, 0, 0};
        return r;
    }

    std::function<void(TfrmDsps&)> Modal;
    TShownMessages Messages;
    // The update stamp is compared with Now() for equality after the dialog has closed, which
    // needs a clock that stands still.
    TScopedClock Clock{QDateTime(QDate(2026, 3, 4), QTime(10, 30), QTimeZone::utc())};

private:
    std::function<int(QDialog&)> FSaved;
};

TEST_F(DspsDialog, ViewingHidesOkMakesEveryFieldReadOnlyAndNeverConfirms)
{
    Layers->Cad = std::make_shared<TCadDouble>();
    bool seen = false;
    Modal = [&](TfrmDsps& f) {
        // Without this flag a callback that never ran would skip the checks below and the test
        // would still pass.
        seen = true;
        EXPECT_FALSE(f.OKBtn->isVisible());
        EXPECT_TRUE(f.edtEc->ReadOnly());
        EXPECT_TRUE(f.edtNazev->ReadOnly());
        EXPECT_TRUE(f.edtRok->ReadOnly());
        EXPECT_TRUE(f.edtPorCislo->ReadOnly());
        EXPECT_TRUE(f.edtArchCislo->ReadOnly());
        EXPECT_TRUE(f.edtDatumPrevzeti->ReadOnly());
        EXPECT_TRUE(f.edtDatumRealizace->ReadOnly());
        EXPECT_TRUE(f.edtInv->ReadOnly());
        EXPECT_TRUE(f.CommentEdi->ReadOnly());
        EXPECT_TRUE(f.cmbKindLocation->ReadOnly());
        EXPECT_TRUE(f.cmbKat->ReadOnly());
        EXPECT_FALSE(f.sbtKat->isEnabled());
        EXPECT_EQ(f.edtNazev->text(), QStringLiteral("Kanalizace"));
        EXPECT_EQ(f.cmbKat->text(), QStringLiteral("Hradčany"));
        EXPECT_EQ(f.CreationUserEdi->text(), QStringLiteral("novak"));
        // The sample's update time and user are 0, which must show as empty fields and not as a
        // date or a user.
        EXPECT_TRUE(f.UpdateDateEdi->text().isEmpty());
        EXPECT_TRUE(f.UpdateUserEdi->text().isEmpty());
        EXPECT_EQ(f.pgcAkce->currentWidget(), f.tsMain);
        // Even a confirmation the user cannot give would not count.
        f.accept();
    };
    TDspsDatRec r = Sample();
    // accept() hides the dialog, so the hook skips its reject() and returns Accepted; the false
    // can only come from the viewing mode.
    EXPECT_FALSE(TfrmDsps::Execute(r, false));
    EXPECT_TRUE(seen);
    EXPECT_EQ(r.Nazev, QStringLiteral("Kanalizace"));
}

TEST_F(DspsDialog, AnEmptyNameIsRefusedAndTheDialogStaysOpen)
{
    bool stayed = false;
    Modal = [&](TfrmDsps& f) {
        f.edtNazev->clear();
        QTest::mouseClick(f.OKBtn, Qt::LeftButton);
        // Read inside the callback, because the hook rejects the still open dialog right after it.
        stayed = f.isVisible();
    };
    TDspsDatRec r = Sample();
    EXPECT_FALSE(TfrmDsps::Execute(r, true));
    EXPECT_TRUE(stayed);
    EXPECT_EQ(Messages.Texts, QStringList{QStringLiteral("Název akce není zadán !")});
    EXPECT_EQ(r.Nazev, QStringLiteral("Kanalizace"));
}

TEST_F(DspsDialog, ConfirmingCopiesTheFieldsAndStampsTheUpdateEvenWithoutChanges)
{
    Layers->Dsp = std::make_shared<TDspDouble>();
    // Nothing is edited before OK, so the update stamp cannot depend on a changed field.
    Modal = [&](TfrmDsps& f) { QTest::mouseClick(f.OKBtn, Qt::LeftButton); };
    TDspsDatRec r = Sample();
    ASSERT_TRUE(TfrmDsps::Execute(r, true));
    EXPECT_EQ(r.Historie.UpdateTime, Now());
    EXPECT_EQ(r.Historie.UpdateUser, 3u);
    EXPECT_EQ(r.Historie.CreationUser, 3u);
    EXPECT_EQ(r.Nazev, QStringLiteral("Kanalizace"));
    EXPECT_EQ(r.Ec, QStringLiteral("12/2020"));
    EXPECT_EQ(r.PorCis, 17);
    EXPECT_EQ(r.ArchCis, 4711);
    EXPECT_EQ(r.DatumPrevzeti, 43900);
    EXPECT_EQ(r.DatumRealizace, 43850);
    EXPECT_EQ(r.Investor, QStringLiteral("Pražské vodovody"));
    // Code 7 is not in the list and no kind was chosen: it stays.
    EXPECT_EQ(r.DruhZamereni, 7);
}

TEST_F(DspsDialog, EditedValuesAndTheChosenKindReachTheRecord)
{
    Layers->Dsp = std::make_shared<TDspDouble>();
    Modal = [&](TfrmDsps& f) {
        EXPECT_EQ(f.cmbKindLocation->count(), 2);
        // Kind 7 matches neither "1=GPS" nor "2=Tachymetrie", so no entry is selected.
        EXPECT_EQ(f.cmbKindLocation->currentIndex(), -1);
        f.edtNazev->setText(QStringLiteral("Kanalizace Žižkov"));
        f.edtEc->setText(QStringLiteral("12/2021"));
        f.edtRok->SetValue(qint64(2021));
        f.CommentEdi->setPlainText(QStringLiteral("jiná"));
        // Index 1 is the line "2=Tachymetrie"; the record must receive its code 2, not the index.
        f.cmbKindLocation->setCurrentIndex(1);
        QTest::mouseClick(f.OKBtn, Qt::LeftButton);
    };
    TDspsDatRec r = Sample();
    ASSERT_TRUE(TfrmDsps::Execute(r, true));
    EXPECT_EQ(r.Nazev, QStringLiteral("Kanalizace Žižkov"));
    EXPECT_EQ(r.Ec, QStringLiteral("12/2021"));
    EXPECT_EQ(r.Rok, 2021);
    EXPECT_EQ(r.Poznamka, QStringLiteral("jiná"));
    EXPECT_EQ(r.DruhZamereni, 2);
}

TEST_F(DspsDialog, AKnownKindIsSelectedWhenTheDialogOpens)
{
    Layers->Dsp = std::make_shared<TDspDouble>();
    QString shown;
    Modal = [&](TfrmDsps& f) { shown = f.cmbKindLocation->currentText(); };
    TDspsDatRec r = Sample();
    r.DruhZamereni = 1;
    EXPECT_FALSE(TfrmDsps::Execute(r, true));
    EXPECT_EQ(shown, QStringLiteral("GPS"));
}

TEST_F(DspsDialog, TheCadastreButtonSetsAndTheClearButtonClearsTheArea)
{
    Layers->Cad = std::make_shared<TCadDouble>();
    Layers->Cad->Choice = 712;
    QString picked;
    QString cleared = QStringLiteral("?");
    TDspsDatRec r = Sample();
    Modal = [&](TfrmDsps& f) {
        EXPECT_FALSE(f.cmbKat->ReadOnly());
        EXPECT_TRUE(f.sbtKat->isEnabled());
        // Calls the handler of the field's button directly. The double answers 712, whose name is
        // then shown.
        f.cmbKat->OnButtonClick(f.cmbKat);
        picked = f.cmbKat->text();
        // The form's own record holds the new area before OK is pressed.
        EXPECT_EQ(f.FRec.Katastr, 712);
        QTest::mouseClick(f.sbtKat, Qt::LeftButton);
        cleared = f.cmbKat->text();
        QTest::mouseClick(f.OKBtn, Qt::LeftButton);
    };
    ASSERT_TRUE(TfrmDsps::Execute(r, true));
    EXPECT_EQ(Layers->Cad->Selections, 1);
    EXPECT_EQ(picked, QStringLiteral("Bubeneč"));
    EXPECT_TRUE(cleared.isEmpty());
    // No area is stored as 0, so neither the sample's 711 nor the picked 712 may remain.
    EXPECT_EQ(r.Katastr, 0);
}

TEST_F(DspsDialog, ACancelledCadastreChoiceKeepsTheArea)
{
    Layers->Cad = std::make_shared<TCadDouble>();
    TDspsDatRec r = Sample();
    Modal = [&](TfrmDsps& f) {
        // Choice is 0 by default, so the double counts the call and returns false without touching
        // the number.
        f.ChooseCadastre();
        QTest::mouseClick(f.OKBtn, Qt::LeftButton);
    };
    ASSERT_TRUE(TfrmDsps::Execute(r, true));
    EXPECT_EQ(Layers->Cad->Selections, 1);
    EXPECT_EQ(r.Katastr, 711);
}

TEST_F(DspsDialog, WithoutTheCadastralLayerTheNameStaysEmptyAndCannotBeTyped)
{
    // Layers->Cad is null here, so number 711 cannot be turned into a name.
    TDspsDatRec r = Sample();
    Modal = [&](TfrmDsps& f) {
        EXPECT_TRUE(f.cmbKat->text().isEmpty());
        EXPECT_TRUE(f.cmbKat->ReadOnly());
        f.cmbKat->setFocus();
        QTest::keyClicks(f.cmbKat, QStringLiteral("Liben"));
        EXPECT_TRUE(f.cmbKat->text().isEmpty());
        // With no layer to ask, the call must return and leave the number as it was.
        f.ChooseCadastre();
        QTest::mouseClick(f.OKBtn, Qt::LeftButton);
    };
    ASSERT_TRUE(TfrmDsps::Execute(r, true));
    EXPECT_EQ(r.Katastr, 711);
}

TEST_F(DspsDialog, EscapeClosesWithoutConfirming)
{
    bool closed = false;
    Modal = [&](TfrmDsps& f) {
        f.edtNazev->setText(QStringLiteral("Jiný název"));
        QTest::keyClick(&f, Qt::Key_Escape);
        // Taken before the hook's own reject(), so it proves that the key closed the dialog.
        closed = !f.isVisible();
    };
    TDspsDatRec r = Sample();
    EXPECT_FALSE(TfrmDsps::Execute(r, true));
    EXPECT_TRUE(closed);
    EXPECT_EQ(r.Nazev, QStringLiteral("Kanalizace"));
}

} // namespace eddspsactiontest
