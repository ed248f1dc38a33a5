// The address forms offscreen over the real layer and store: the
// identification frame's texts and colours, the find dialog's warnings,
// beeps, counts and remembered fields, and the browser's column colours.
#include "AdrLayerWorld.h"

#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/address/AdrForms.h"
#include "support/ShownMessages.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace adrformstest {
namespace {

using namespace adrlayerworld;

// Tests in this fixture run with the layers logged in, so Adr and its three addresses are ready in
// the test body.
class AdrForms : public AdrLayerWorld
{
protected:
    void SetUp() override
    {
        AdrLayerWorld::SetUp();
        // A failed ASSERT in the base SetUp leaves only that function, so the check here keeps
        // LogIn from running on layers that were never made.
        if (HasFatalFailure())
            return;
        LogIn();
    }
};

TEST_F(AdrForms, TheFrameShowsTheAddress)
{
    QWidget parent;
    TAdrIdentFrame frame(&parent);
    // Address 1 is the row with both numbers and a letter, so it fills every field checked below.
    frame.Update(Adr->GetObject(AdrIdt(1)));
    EXPECT_EQ(frame.HeadPnl->text(), u("Adresa"));
    EXPECT_EQ(frame.edtID->Value().toInt(), 1);
    // The name and its number are joined, so CadName "Dolní Město" and CadNumber 100 give "Dolní
    // Město (100)"; the street follows the same pattern with 7.
    EXPECT_EQ(frame.edtCadName->text(), u("Dolní Město (100)"));
    EXPECT_EQ(frame.lblDescriptiveNumber->text(), u("Číslo popisné"));
    EXPECT_EQ(frame.edtDescriptiveNumber->text(), u("1234"));
    EXPECT_EQ(frame.edtStreetName->text(), u("Husova stará (7)"));
    // OrientationNumber 5 and ONSequence 'b' share one field.
    EXPECT_EQ(frame.edtOrientationNumber->text(), u("5b"));
    // Only the opening bracket is checked, which leaves the format of the coordinates free; the
    // text is printed on failure.
    EXPECT_TRUE(frame.edtCoord->text().startsWith(u("["))) << frame.edtCoord->text().toStdString();
    EXPECT_EQ(frame.lblDescriptiveNumber->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(frame.lblOrientationNumber->palette().color(QPalette::WindowText), QColor(Qt::blue));
    EXPECT_EQ(frame.lblCoord->text(), u("Souřadnice"));
    EXPECT_EQ(frame.lblStreetName->text(), u("Ulice"));
}

TEST_F(AdrForms, BothNumbersEmptyWarnsAndFocusesTheOrientationNumber)
{
    TShownMessages shown;
    TfrmFindAdr dialog;
    dialog.show();
    // The dialog remembers the last run's fields.
    dialog.ClearCadBtnClick();
    dialog.ClearStrBtnClick();
    // The handler is called directly, so its whole effect is there when the call returns. With
    // both halves cleared neither number is left to search by.
    dialog.sbtOKClick();
    EXPECT_EQ(shown.Texts, QStringList{TfrmFindAdr::NoNumberText});
    EXPECT_TRUE(dialog.isVisible());
    // focusWidget() gives the child that last took the focus inside the dialog, so the check does
    // not need the window to be active offscreen.
    EXPECT_EQ(dialog.focusWidget(), dialog.edtOri);
}

TEST_F(AdrForms, NoAddressBeepsOnceAndTheDialogStaysOpen)
{
    int beeps = 0;
    // The lambda keeps a reference to beeps, which is therefore declared first and outlives the
    // scope.
    TBeepHandlerScope beep([&beeps] { ++beeps; });
    TShownMessages shown;
    TfrmFindAdr dialog;
    dialog.show();
    // The dialog remembers the last run's fields.
    dialog.ClearCadBtnClick();
    dialog.ClearStrBtnClick();
    // The descriptive numbers in the store are 1234, 12 and 7, so 999 matches nothing.
    dialog.edtPop->setText(u("999"));
    dialog.sbtOKClick();
    EXPECT_EQ(beeps, 1);
    EXPECT_TRUE(shown.Texts.isEmpty());
    EXPECT_TRUE(dialog.isVisible());
    // Zero is also the value of QDialog::Rejected, so it takes isVisible() above to tell an open
    // dialog from a cancelled one.
    EXPECT_EQ(dialog.result(), 0);
}

TEST_F(AdrForms, OnlyTheOrientationNumberFindsEveryAddressWithItAndTheCountIsShown)
{
    TShownMessages shown;
    TfrmFindAdr dialog;
    dialog.show();
    // The dialog remembers the last run's fields.
    dialog.ClearCadBtnClick();
    dialog.ClearStrBtnClick();
    // Two rows have the orientation number 5: address 1 as 5b and address 3 as 7a/5. The letter
    // field is empty and does not shut out 5b.
    dialog.edtOri->setText(u("5"));
    dialog.sbtOKClick();
    EXPECT_EQ(shown.Texts, QStringList{u("Zadané podmínce vyhovuje více adres (2)")});
    ASSERT_EQ(dialog.Found().size(), 2);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // The IDs are sorted first because the order of the found addresses is not part of what is
    // tested.
    QList<int32_t> ids{dialog.Found()[0].ID, dialog.Found()[1].ID};
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (QList<int32_t>{1, 3}));
}

TEST_F(AdrForms, OneAddressClosesTheDialogWithIt)
{
    TShownMessages shown;
    TfrmFindAdr dialog;
    dialog.show();
    // The dialog remembers the last run's fields.
    dialog.ClearCadBtnClick();
    dialog.ClearStrBtnClick();
    // A lower-case beginning is enough to match "Nádražní". That street holds addresses 2 and 3,
    // and the descriptive number 12 leaves only 2.
    dialog.cmbUlice->setText(u("nádr"));
    dialog.edtPop->setText(u("12"));
    dialog.sbtOKClick();
    EXPECT_TRUE(shown.Texts.isEmpty());
    ASSERT_EQ(dialog.Found().size(), 1);
    EXPECT_EQ(dialog.Found()[0].ID, 2);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
}

TEST_F(AdrForms, ClearingTheCadastreLeavesTheStreet)
{
    TfrmFindAdr dialog;
    dialog.cmbCad->setText(u("Dolní"));
    // The tag carries the number that belongs to the text, here 100 for the cadastre and 9 for the
    // street, and has to be cleared along with it.
    TfrmFindAdr::SetTag(dialog.cmbCad, 100);
    dialog.edtPop->setText(u("12"));
    dialog.edtSpc->setText(u("a"));
    dialog.cmbUlice->setText(u("Nádražní"));
    TfrmFindAdr::SetTag(dialog.cmbUlice, 9);
    dialog.edtOri->setText(u("5"));
    dialog.edtPor->setText(u("b"));
    // click() goes through the button's connection, which the direct handler calls in the other
    // tests pass by.
    dialog.ClearCadBtn->click();
    EXPECT_TRUE(dialog.cmbCad->text().isEmpty());
    EXPECT_EQ(TfrmFindAdr::Tag(dialog.cmbCad), 0);
    EXPECT_TRUE(dialog.edtPop->text().isEmpty());
    EXPECT_TRUE(dialog.edtSpc->text().isEmpty());
    EXPECT_EQ(dialog.cmbUlice->text(), u("Nádražní"));
    EXPECT_EQ(TfrmFindAdr::Tag(dialog.cmbUlice), 9);
    EXPECT_EQ(dialog.edtOri->text(), u("5"));
    EXPECT_EQ(dialog.edtPor->text(), u("b"));
    EXPECT_EQ(dialog.ClearCadBtn->toolTip(), u("Vyprázdnit údaje katastru a pop čísla"));
    EXPECT_EQ(dialog.ClearStrBtn->toolTip(), u("Vyprázdnit údaje ulice a orientačního čísla"));
}

TEST_F(AdrForms, TheLastTextsAndTagsComeBack)
{
    {
        // The inner block destroys this dialog before the next one is built, so the values can
        // only come back from what is kept outside the object.
        TfrmFindAdr dialog;
        dialog.show();
        dialog.cmbUlice->setText(u("Nádražní"));
        TfrmFindAdr::SetTag(dialog.cmbUlice, 9);
        // The tag is set before the text of the same combo, and 100 is still expected at the end,
        // so setText must leave the tag alone.
        TfrmFindAdr::SetTag(dialog.cmbCad, 100);
        dialog.edtPop->setText(u("12"));
        dialog.cmbCad->setText(u("Dolní"));
        dialog.sbtOKClick();
        // Nádražní with number 12 is address 2 alone, so the dialog accepts.
        ASSERT_EQ(dialog.result(), int(QDialog::Accepted));
    }
    TfrmFindAdr again;
    again.show();
    EXPECT_EQ(again.cmbUlice->text(), u("Nádražní"));
    EXPECT_EQ(TfrmFindAdr::Tag(again.cmbUlice), 9);
    EXPECT_EQ(TfrmFindAdr::Tag(again.cmbCad), 100);
    EXPECT_EQ(again.edtPop->text(), u("12"));
    EXPECT_EQ(again.cmbCad->text(), u("Dolní"));
    EXPECT_TRUE(again.edtOri->text().isEmpty());
    // What the dialog remembers outlives it, so both halves are emptied before this one closes.
    again.ClearStrBtnClick();
    again.ClearCadBtnClick();
    again.reject();
}

TEST_F(AdrForms, WithoutTheLayersTheButtonsWarn)
{
    // This takes the street layer out of the manager. The cadastre layer was never created,
    // because LogIn ran without it, so both buttons lack their layer.
    Layers->SetLayer(ltStn, nullptr);
    TShownMessages shown;
    TfrmFindAdr dialog;
    dialog.cmbUlice->setText(u("Nádr"));
    dialog.StreetButtonClick();
    dialog.CadButtonClick();
    EXPECT_EQ(shown.Texts, (QStringList{TfrmFindAdr::NoLayerStreetText, TfrmFindAdr::NoLayerCadText}));
    EXPECT_EQ(dialog.cmbUlice->text(), u("Nádr"));
}

TEST(AdrBrowser, DescriptiveNumbersRedOrientationNumbersBlue)
{
    // The conversion drops the alpha byte and swaps red and blue: 0xFFFF0000 becomes 0x000000FF.
    EXPECT_EQ(TfrmBrAdr::CanvasColor(0xFFFF0000u), 0x000000FFu);
    EXPECT_EQ(TfrmBrAdr::CanvasColor(0xFF0000FFu), 0x00FF0000u);
    EXPECT_EQ(TfrmBrAdr::CanvasColor(0xFF000000u), 0u);
    for (int c = 0; c <= 9; ++c)
        EXPECT_EQ(TfrmBrAdr::ColumnColor(c), QColor(Qt::black)) << c;
    // Columns 10 to 12 and 13 to 14 take the same red and blue as the two number labels of the
    // identification frame.
    for (int c = 10; c <= 12; ++c)
        EXPECT_EQ(TfrmBrAdr::ColumnColor(c), QColor(Qt::red)) << c;
    for (int c = 13; c <= 14; ++c)
        EXPECT_EQ(TfrmBrAdr::ColumnColor(c), QColor(Qt::blue)) << c;
    TfrmBrAdr browser;
    ASSERT_TRUE(browser.FindBtn);
    EXPECT_EQ(browser.FindBtn->toolTip(), u("Hledání adresy"));
    EXPECT_EQ(TfrmBrAdr::Caption, u("Adresní body"));
    EXPECT_EQ(TfrmBrAdr::BrowserName, u("ADR"));
}

} // namespace
} // namespace adrformstest

#include <QApplication>
#include <QTimer>

namespace adrformstest {
namespace {

// Runs Body on the modal form that the caller opens next. It must be called before the blocking
// call, since the timer fires only once that form's event loop is running.
template <class Form>
void WhileModal(const std::function<void(Form&)>& Body)
{
    // Body is copied into the lambda because WhileModal has returned by the time it runs.
    QTimer::singleShot(0, [Body] {
        auto* form = qobject_cast<Form*>(QApplication::activeModalWidget());
        ASSERT_TRUE(form) << "no modal form";
        Body(*form);
        // A form that Body left open is rejected here, otherwise the call that opened it would not
        // return.
        if (form->isVisible())
            form->reject();
    });
}

// Gives the ID of the focused row, or -1 without one, which cannot be mistaken for the addresses 1
// to 3.
int FocusedID(TBrowserDlg& f)
{
    const PVirtualNode node = f.IdaBrowser->FocusedNode();
    return node ? f.IdaBrowser->DataSource()->GetTrueValue(f.IdaBrowser->Row(node)->Record.data(), "ID").toInt()
                : -1;
}

TEST_F(AdrForms, TheBrowserStartsOnTheAddressFindsByTheDialogAndAnswersTheChoice)
{
    // The forms are registered first, as Select below is expected to open the browser.
    RegisterAdrForms();
    int started = -1;
    int afterFind = -1;
    QString caption;
    WhileModal<TfrmBrAdr>([&](TfrmBrAdr& f) {
        caption = f.windowTitle();
        started = FocusedID(f);
        // The inner callback is queued before the trigger, which blocks until the find dialog has
        // closed; afterFind is therefore read after the search.
        WhileModal<TfrmFindAdr>([](TfrmFindAdr& d) {
            d.ClearCadBtnClick();
            d.ClearStrBtnClick();
            d.edtPop->setText(u("1234"));
            d.sbtOKClick();
        });
        f.FindBtn->trigger();
        afterFind = FocusedID(f);
        f.OkBtn->click();
    });
    // The variable works both ways: 3 places the browser on that address, and the chosen 1 comes
    // back in it.
    int32_t id = 3;
    EXPECT_TRUE(Adr->Select(id));
    EXPECT_TRUE(caption.contains(TfrmBrAdr::Caption)) << caption.toStdString();
    EXPECT_EQ(started, 3);
    EXPECT_EQ(afterFind, 1);
    EXPECT_EQ(id, 1);
    // Browse() is reached without an object, so its content would last into later tests if it were
    // not reset.
    TLayerAdr::Browse() = {};
}

} // namespace
} // namespace adrformstest
