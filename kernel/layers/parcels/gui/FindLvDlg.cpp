/*
 * Asks for a cadastral area and an ownership-sheet number, starting from the area confirmed last.
 * BeforeExecute loads that area into FCadNumber, the area button replaces it through SelectKatuze,
 * and OkBtnClick stores it again before closing. crcCad only displays the area's name; the value
 * that counts is FCadNumber.
 */
#include "kernel/layers/parcels/gui/FindLvDlg.h"

#include "kernel/base/Messages.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/gui/KatuzeSelect.h"
#include "kernel/layers/parcels/gui/ParDialogParts.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

uint32_t& lastCadNumber()
{
    static uint32_t number = 0;
    return number;
}

} // namespace

TfrmFindLV::TfrmFindLV(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmFindLV"));
    setWindowTitle(QStringLiteral("Hledání listu vlastnictví"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    auto* grid = new QGridLayout(this);
    crcCad = ParAreaEdit(this, [this] { crcCadButtonClick(); });
    numLV = ParNumberEdit(this, "numLV", 999999, 6);
    auto* cadLabel = new QLabel(QStringLiteral("Katastr :"), this);
    cadLabel->setBuddy(crcCad);
    auto* lvLabel = new QLabel(QStringLiteral("List vlastnictví :"), this);
    lvLabel->setBuddy(numLV);
    grid->addWidget(cadLabel, 0, 0);
    grid->addWidget(crcCad, 0, 1);
    grid->addWidget(lvLabel, 1, 0);
    grid->addWidget(numLV, 1, 1);
    ParDialogButtons(*this, *grid, 2, OkBtn, CancelBtn, [this] { OkBtnClick(); });
}

bool TfrmFindLV::Execute(uint32_t& CadNumber, int32_t& LV)
{
    return ExecuteWith<TfrmFindLV>([](TfrmFindLV&) {},
                                   [&](TfrmFindLV& D) {
                                       CadNumber = D.FCadNumber;
                                       LV = D.numLV->Value().toInt();
                                   });
}

uint32_t TfrmFindLV::LastCadNumber() { return lastCadNumber(); }

void TfrmFindLV::ResetLastCadNumber() { lastCadNumber() = 0; }

void TfrmFindLV::BeforeExecute()
{
    FCadNumber = lastCadNumber();
    ShowArea();
    crcCad->setFocus();
}

// Shows the name for FCadNumber; 0 means no area and empties the field. Call it after each change
// of the number, or the two disagree.
void TfrmFindLV::ShowArea()
{
    crcCad->setText(FCadNumber != 0 ? tIsknCodebook::GetText(btKATUZE, nullptr, FCadNumber, QString()) : QString());
}

void TfrmFindLV::crcCadButtonClick()
{
    tKatuze area;
    // When nothing is selected, the earlier area and its name stay in place.
    if (!SelectKatuze(area))
        return;
    FCadNumber = area.Kod;
    ShowArea();
}

void TfrmFindLV::OkBtnClick()
{
    if (FCadNumber == 0) {
        MessageInfo(NoAreaText);
        return;
    }
    // Comes after the check for 0, so confirming never replaces the remembered area with none;
    // done(1) then ends the dialog as confirmed.
    lastCadNumber() = FCadNumber;
    done(1);
}
