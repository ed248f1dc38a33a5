/*
 * Runs the dialog for one sketch record, from reading its row to writing it back. Execute opens
 * the table, fills FData according to the action and starts the modal dialog; FormShow copies
 * FData into the widgets, and OKBtnClick checks the input and copies it back. Execute writes the
 * row after the dialog is accepted, while the object's label and description are already set in
 * OKBtnClick. FData, FObj, FAction and FZakresDB carry the state between these steps, so Execute
 * sets them before the form is shown.
 */
#include "accidents/dialogs/ZakresDlg.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>

#include <limits>

namespace {

constexpr uint16_t cNehodaLevel = 11;
const QString cUnknown = QStringLiteral("???");

TDateTime ServerNow()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // Without a map or its time service the local clock is used, so a record still gets a time.
    return asc ? asc->ServerTime() : Now();
}

uint32_t ActiveUser()
{
    const ISysAdminMgrPtr sys = Map ? Map->GetSysAdmin() : nullptr;
    return sys ? sys->ActiveUser() : 0;
}

// The levels whose objects may show their number.
bool NumberedLevel(uint16_t Level)
{
    // FormShow enables the number check box on these levels only; on level 21 it stays disabled,
    // though a stored number is still displayed.
    return Level == 20 || Level == 23 || Level == 24 || Level == 25;
}

// The levels whose objects are described by their marking.
bool MarkingLevel(uint16_t Level)
{
    return Level == 21 || Level == 22 || Level == 27;
}

} // namespace

TZakresDlg::TZakresDlg(uint16_t Level, QWidget* Owner) : TMaskDlg(Level, Owner)
{
    setObjectName(QStringLiteral("ZakresDlg"));
    setWindowTitle(QStringLiteral("Zákres"));
    // A sketch object has no comment.
    PageControl->removeTab(PageControl->indexOf(MemoSht));
    // removeTab takes the page out of the tab widget but does not delete it.
    MemoSht->hide();

    auto* form = new QFormLayout(MainSth);
    NehodaIdEdi = new QLineEdit(MainSth);
    NehodaIdEdi->setObjectName(QStringLiteral("NehodaIdEdi"));
    NehodaIdEdi->setReadOnly(true);
    NehodaIdEdi->setToolTip(QStringLiteral("Číslo jednací"));
    form->addRow(QStringLiteral("Nehoda"), NehodaIdEdi);
    IdEdi = new QSpinBox(MainSth);
    IdEdi->setObjectName(QStringLiteral("IdEdi"));
    // QSpinBox ends at 99 by default, and setValue would silently clamp a larger stored number to
    // that.
    IdEdi->setRange(0, std::numeric_limits<int32_t>::max());
    form->addRow(QStringLiteral("Číslo"), IdEdi);
    PopisEdi = new QLineEdit(MainSth);
    PopisEdi->setObjectName(QStringLiteral("PopisEdi"));
    // The description's stored size.
    PopisEdi->setMaxLength(64);
    form->addRow(QStringLiteral("Popis"), PopisEdi);
    ZobrazitEdi = new QCheckBox(QStringLiteral("Zobrazit číslo"), MainSth);
    ZobrazitEdi->setObjectName(QStringLiteral("ZobrazitEdi"));
    // The clicked signal is not emitted by setChecked, so FormShow can fill the form without this
    // handler replacing the number.
    connect(ZobrazitEdi, &QCheckBox::clicked, this, [this] { ZobrazitEdiClick(); });
    form->addRow(QString(), ZobrazitEdi);
    setFocusProxy(NehodaIdEdi);
}

TZakresDlg::~TZakresDlg() = default;

bool TZakresDlg::Execute(uint8_t Action, const std::shared_ptr<IGrfObject>& Obj)
{
    if (!Obj)
        return false;
    TZakresDlg dialog(Obj->GetIdt().Level);
    return dialog.Execute(Action, Obj, TCarryRec());
}

bool TZakresDlg::Execute(uint8_t Action, const std::shared_ptr<IGrfObject>& Obj, const TCarryRec& Carry)
{
    (void)Carry;
    FAction = Action;
    FObj = Obj;
    const ILayerGRFPtr layer = GrfLayer();
    if (!FObj || !layer)
        return false;
    if (!TZakresFile::Open(QString(), layer->ActiveDatabaseName(), layer->ActiveTableName() + cZakresSuffix,
                           layer->ActivePassword(), true, false, FZakresDB))
        return false;
    const TGrfIdt idt = FObj->GetIdt();
    const QString name = layer->ObjectName(*FObj);
    switch (Action) {
    case matShow:
        setWindowTitle(QStringLiteral("Prohlížení ") + name);
        if (!FZakresDB->Read(idt, FData)) {
            MessageWarning(QStringLiteral("Databáze pro prvek ") + name + QStringLiteral(" nenalezena"));
            return false;
        }
        break;
    case matCreate: {
        const std::shared_ptr<IObjLevels> levels = layer->WorkLevelObj();
        const QString levelName = levels ? levels->GetLevelName(idt.Level) : LevelName();
        setWindowTitle(levelName + QStringLiteral(" - zakládání (gr.č.: ") + QString::number(idt.Number) +
                       QLatin1Char(')'));
        // Starting from a new record keeps values of an earlier run of this instance out of the
        // created one.
        FData = TZakresRec();
        FData.Idt = idt;
        // The description is prefilled from the object: "Oznaceni" on levels 21, 22 and 27,
        // "PresetCreation" on the others.
        FData.Popis = FObj->GetAppData(MarkingLevel(idt.Level) ? QStringLiteral("Oznaceni")
                                                                 : QStringLiteral("PresetCreation"));
        break;
    }
    default:
        setWindowTitle(QStringLiteral("Editace ") + name);
        if (!FZakresDB->Read(idt, FData)) {
            if (!MessageQuestion(QStringLiteral("Datový záznam nenalezen, založit nový?")))
                return false;
            // The new record needs the object's identifier, as its Specif and Level steer the
            // number checks and the form.
            FData.Idt = idt;
        }
        break;
    }
    BeforeExecute();
    // Viewing never writes, however the dialog was closed.
    if (!ExecuteResult(TAplikRes::ExecDialog(*this)) || Action == matShow)
        return false;
    return FZakresDB->Write(FData);
}

void TZakresDlg::FormShow()
{
    TMaskDlg::FormShow();
    // A record being created shows who creates it and when.
    if (FAction == matCreate)
        CreationEdi->setText(HistoryText(ActiveUser(), ServerNow()));

    NehodaIdEdi->setText(cUnknown);
    // The sketch's Specif serves as the Number of the place: Specif 7 looks up kind 1, level 11,
    // number 7. If any step yields nothing, the question marks stay.
    if (const ILayerGRFPtr layer = GrfLayer())
        if (const std::shared_ptr<IGrfFile> work = layer->WorkFile(false))
            if (const IGrfObjectPtr place = work->ObjectReadGrf(TGrfIdt::Make(1, cNehodaLevel, 0, FData.Idt.Specif)))
                NehodaIdEdi->setText(place->GetLabelText(0));

    IdEdi->setValue(FData.Zobrazit ? FData.Id : 0);
    ZobrazitEdi->setChecked(FData.Zobrazit);
    PopisEdi->setText(FData.Popis);

    const bool show = FAction == matShow;
    // The number can be typed only while it is shown; ticking the box unlocks the field later.
    IdEdi->setReadOnly(show || !FData.Zobrazit);
    ZobrazitEdi->setEnabled(!show && NumberedLevel(FData.Idt.Level));
    PopisEdi->setReadOnly(show);
}

void TZakresDlg::ZobrazitEdiClick()
{
    const bool checked = ZobrazitEdi->isChecked();
    IdEdi->setReadOnly(!checked);
    if (!checked) {
        IdEdi->setValue(0);
        return;
    }
    // Ticking the box again brings back the stored number: with 5 stored, unticking shows 0 and
    // ticking shows 5, with no new number taken.
    if (FData.Zobrazit) {
        IdEdi->setValue(FData.Id);
        return;
    }
    // The table answers 0 while the collision place has no shown number;
    // the first shown number is 1 then, never the 0 of an unnumbered one.
    const int32_t next = FZakresDB ? FZakresDB->NextFreeZakresId(FData.Idt.Specif) : 0;
    IdEdi->setValue(next > 0 ? next : 1);
}

void TZakresDlg::OKBtnClick()
{
    const bool checked = ZobrazitEdi->isChecked();
    const int32_t number = IdEdi->value();
    // A kept number is not looked up, because this record's own row already holds it. With 5
    // stored and shown, 5 passes without a search, while 7 is searched for within the same Specif.
    const bool newNumber = checked && (!FData.Zobrazit || number != FData.Id);
    if (newNumber && FZakresDB && FZakresDB->ExistsZakresId(FData.Idt.Specif, number)) {
        CheckFailed(QStringLiteral("Číslo ") + QString::number(number) + QStringLiteral(" je již použito!"), IdEdi);
        return;
    }
    THistoryRec& h = FData.History;
    h.UpdateTime = ServerNow();
    h.UpdateUser = ActiveUser();
    // A zero creation time marks a record not yet stamped; it takes the update stamp just set, so
    // both match. Later edits keep the original creation data.
    if (h.CreationTime == 0) {
        h.CreationTime = h.UpdateTime;
        h.CreationUser = h.UpdateUser;
    }
    // A hidden number is stored as 0, which frees the old one for another sketch.
    FData.Id = checked ? number : 0;
    FData.Zobrazit = checked;
    FData.Popis = PopisEdi->text();
    if (FObj) {
        FObj->SetLabelText(0, checked ? QString::number(FData.Id) : QString());
        FObj->SetAppData(QStringLiteral("Popis"), FData.Popis);
    }
    // The layer remembers the last name it composed; asking for the empty
    // identifier's name makes it compose the next one afresh.
    if (const ILayerGRFPtr layer = GrfLayer())
        (void)layer->ObjectName(layer->ActiveTableName(), TGrfIdt());
}
