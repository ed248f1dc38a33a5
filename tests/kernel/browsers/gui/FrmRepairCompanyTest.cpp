// The confirmation before a company is deleted, offscreen: its modal run and
// the company browser's selection are answered by the test.
#include "kernel/browsers/gui/FrmRepairCompany.h"

#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "support/ShownMessages.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <functional>

namespace frmrepaircompanytest {

namespace {

// Name is decoded as UTF-8, so literals with Czech letters come out right. The code book is fixed;
// it reappears as the first part of what the selection stub records.
TCompanyRec company(uint32_t Id, const char* Name)
{
    TCompanyRec r;
    r.CodeBookName = QStringLiteral("Dodavatelé");
    r.Id = Id;
    r.Name = QString::fromUtf8(Name);
    return r;
}

// Run before and after a test, so that nothing stored under this name passes from one form to the
// next.
void clearPlacement()
{
    // A temporary storage object supplies the file name. The settings object writes the removal
    // back at the latest when it goes out of scope.
    QSettings s(TFormStorage().FileName(), QSettings::IniFormat);
    s.remove(QStringLiteral("frmRepairCompany"));
}

// Replaces two global hooks, the modal run and the company selection, and puts both back at the
// end. The old values are saved by member initialisers, which run before the constructor body.
class FrmRepairCompany : public ::testing::Test
{
protected:
    FrmRepairCompany() { clearPlacement(); }
    ~FrmRepairCompany() override
    {
        // Both hooks may still hold lambdas that refer to this fixture or to a finished test's
        // body, so they have to be replaced before the fixture is gone.
        TAplikRes::ExecDialog = FSavedExec;
        SetSelectCompany(FSavedSelect);
        clearPlacement();
    }

    // Installs a modal run that shows the form, hands it to Body and returns the form's result,
    // then calls Execute. Repair and NewId are filled through the references, so a test can preset
    // them and see what changed.
    bool run(const std::function<void(TfrmRepairCompany&)>& Body, bool& Repair, uint32_t& NewId,
             const TCompanyRec& Company = company(12, "Stavby a.s."))
    {
        // Holding Body by reference is enough, because Execute calls the hook before run returns.
        TAplikRes::ExecDialog = [&Body](QDialog& d) {
            // A cast to a reference throws when some other dialog arrives here, so Body cannot get
            // the wrong form.
            auto& form = dynamic_cast<TfrmRepairCompany&>(d);
            form.show();
            QApplication::processEvents();
            Body(form);
            // A body that only looks at the form leaves it open; rejecting it then gives a
            // definite refusal.
            if (form.isVisible())
                form.reject();
            return form.result();
        };
        return TfrmRepairCompany::Execute(Company, Repair, NewId);
    }

    // The browser's selection: records what it was asked and picks Pick.
    void answerSelect(const TCompanyRec& Pick, bool Confirm = true)
    {
        // Pick and Confirm are captured by value, because the form calls this after answerSelect
        // has returned.
        SetSelectCompany([this, Pick, Confirm](const QString& Book, bool Editable, const QString& Filter,
                                               TCompanyRec& Rec) {
            // Noted before Rec is overwritten, so the last part is the company the form passed in.
            // Book Dodavatelé, not editable, an empty filter and Id 12 give "Dodavatelé|0||12".
            Asked << QStringLiteral("%1|%2|%3|%4").arg(Book).arg(Editable).arg(Filter).arg(Rec.Id);
            if (Confirm)
                Rec = Pick;
            return Confirm;
        });
    }

    // One entry per call, so the size also counts how often the selection was opened.
    QStringList Asked;

private:
    std::function<int(QDialog&)> FSavedExec = TAplikRes::ExecDialog;
    // The setter hands back the procedure it replaces, so this one call saves the old one and
    // leaves none installed.
    TSelectCompanyProc FSavedSelect = SetSelectCompany(nullptr);
};

TEST_F(FrmRepairCompany, NoGivesFalse)
{
    // Starts as true, so the false expected below must have been written by Execute.
    bool repair = true;
    uint32_t id = 99;
    EXPECT_FALSE(run([](TfrmRepairCompany& f) { f.btnNo->click(); }, repair, id));
    EXPECT_FALSE(repair);
}

TEST_F(FrmRepairCompany, ClosingIsNo)
{
    bool repair = true;
    uint32_t id = 99;
    // No button is involved: the refusal has to come from the result the form holds once its
    // window is closed.
    EXPECT_FALSE(run([](TfrmRepairCompany& f) { f.close(); }, repair, id));
}

// The box starts checked with the company itself in the field, so a plain Yes gives repair true
// and the same Id, 12, that came in.
TEST_F(FrmRepairCompany, YesWithoutAChoiceKeepsTheCompanysOwnIdentifier)
{
    bool repair = false;
    uint32_t id = 0;
    EXPECT_TRUE(run(
        [](TfrmRepairCompany& f) {
            EXPECT_EQ(f.windowTitle(), QStringLiteral("Potvrzení"));
            EXPECT_EQ(f.lblMessage->text(), QStringLiteral("Chcete odstranit firmu \"Stavby a.s.\"?"));
            EXPECT_EQ(f.chbRepair->text(), QStringLiteral("Existující odkazy zaměnit za firmu"));
            EXPECT_TRUE(f.chbRepair->isChecked());
            EXPECT_EQ(f.edCompany->text(), QStringLiteral("Stavby a.s."));
            EXPECT_EQ(f.btnYes->text(), QStringLiteral("Ano"));
            EXPECT_EQ(f.btnNo->text(), QStringLiteral("Ne"));
            f.btnYes->click();
        },
        repair, id));
    EXPECT_TRUE(repair);
    EXPECT_EQ(id, 12u);
}

// The flag and the identifier are reported independently: with the box cleared, repair is false
// but the chosen 31 still comes back.
TEST_F(FrmRepairCompany, YesAfterChoosingAnotherGivesItsIdentifierAndTheCheckBox)
{
    answerSelect(company(31, "Náhradní s.r.o."));
    bool repair = true;
    uint32_t id = 0;
    EXPECT_TRUE(run(
        [](TfrmRepairCompany& f) {
            f.btnCompany->click();
            EXPECT_EQ(f.edCompany->text(), QStringLiteral("Náhradní s.r.o."));
            // The message keeps naming the company to be deleted.
            EXPECT_EQ(f.lblMessage->text(), QStringLiteral("Chcete odstranit firmu \"Stavby a.s.\"?"));
            f.chbRepair->setChecked(false);
            f.btnYes->click();
        },
        repair, id));
    EXPECT_FALSE(repair);
    EXPECT_EQ(id, 31u);
    EXPECT_EQ(Asked, QStringList({QStringLiteral("Dodavatelé|0||12")}));
}

TEST_F(FrmRepairCompany, ACancelledChoiceKeepsTheCompany)
{
    answerSelect(company(31, "Náhradní s.r.o."), false);
    bool repair = false;
    uint32_t id = 0;
    EXPECT_TRUE(run(
        [](TfrmRepairCompany& f) {
            f.btnCompany->click();
            EXPECT_EQ(f.edCompany->text(), QStringLiteral("Stavby a.s."));
            f.btnYes->click();
        },
        repair, id));
    EXPECT_EQ(id, 12u);
    // Shows that the selection was really opened; a button that did nothing would also leave
    // identifier 12.
    EXPECT_EQ(Asked.size(), 1);
}

TEST_F(FrmRepairCompany, TheCheckBoxEnablesTheCompanyField)
{
    bool repair = false;
    uint32_t id = 0;
    // The body answers neither Yes nor No, so run rejects the form, and the result is of no
    // interest here.
    run(
        [](TfrmRepairCompany& f) {
            EXPECT_TRUE(f.edCompany->isEnabled());
            EXPECT_TRUE(f.btnCompany->isEnabled());
            f.chbRepair->setChecked(false);
            EXPECT_FALSE(f.edCompany->isEnabled());
            EXPECT_FALSE(f.btnCompany->isEnabled());
            // The way back is checked too, since disabling the field for good would pass the lines
            // above.
            f.chbRepair->setChecked(true);
            EXPECT_TRUE(f.btnCompany->isEnabled());
        },
        repair, id);
}

TEST_F(FrmRepairCompany, TheQuestionPictureAnimatesInFramesOf32Pixels)
{
    bool repair = false;
    uint32_t id = 0;
    run(
        [](TfrmRepairCompany& f) {
            // With a single frame the number could never change and the wait below would run out.
            // A failed ASSERT leaves just this lambda; run still closes the form.
            ASSERT_GT(f.AnimationFrameCount(), 1);
            EXPECT_TRUE(f.tmrAnimation.isActive());
            EXPECT_EQ(f.tmrAnimation.interval(), 100);
            EXPECT_EQ(f.imgAnimation->pixmap().width(), 32);
            const int before = f.AnimationFrame();
            // The wait keeps processing events, so the timer can tick; 5000 ms is the upper limit
            // for a tick due after 100.
            EXPECT_TRUE(QTest::qWaitFor([&f, before] { return f.AnimationFrame() != before; }, 5000));
            // The remainder covers the wrap: with 8 frames and before at 7, the next frame is 0.
            EXPECT_EQ(f.AnimationFrame(), (before + 1) % f.AnimationFrameCount());
        },
        repair, id);
}

TEST_F(FrmRepairCompany, AnUnexpectedErrorIsShownAndGivesFalse)
{
    TShownMessages shown;
    // Throws in place of the modal run, so the error arises inside Execute and must be caught
    // there. Execute is called directly because run would install its own hook over this one.
    TAplikRes::ExecDialog = [](QDialog&) -> int { throw Exception(QStringLiteral("porucha")); };
    bool repair = true;
    uint32_t id = 5;
    EXPECT_FALSE(TfrmRepairCompany::Execute(company(12, "Stavby a.s."), repair, id));
    EXPECT_FALSE(repair);
    ASSERT_EQ(shown.Texts.size(), 1);
    // Just the start and the end are compared, which leaves the module named in between open.
    EXPECT_TRUE(shown.Texts[0].startsWith(QStringLiteral("<B>Neočekávaná chyba v modulu ")))
        << shown.Texts[0].toStdString();
    EXPECT_TRUE(shown.Texts[0].endsWith(QStringLiteral("Zpráva : porucha"))) << shown.Texts[0].toStdString();
}

} // namespace

} // namespace frmrepaircompanytest
