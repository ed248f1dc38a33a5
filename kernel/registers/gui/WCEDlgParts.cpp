#include "kernel/registers/gui/WCEDlgParts.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/gui/CompanyFormParts.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/Resources.h"
#include "kernel/registers/gui/WCEFirmBrw.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/documents/browsers/BrwDocumentLink.h"
#include "kernel/registers/WCERegisterFile.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace companyform;

namespace wcedlg {

namespace {

// The image of a button that only closes.
constexpr int CloseImage = 3;

QString StampText(TDateTime Time)
{
    return Time != 0 ? DateTimeToStr(Time) : QString();
}

TcrEdit* ReadOnlyEdit(const char* Name, QWidget* Parent)
{
    auto* e = new TcrEdit(Parent);
    e->setObjectName(QString::fromLatin1(Name));
    e->SetReadOnly(true);
    return e;
}

} // namespace

bool HasRight(const char* Operation)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return !rights ||
           rights->HasRight(JoinPath({QStringLiteral("Brw"), QStringLiteral("WCE"), QString::fromLatin1(Operation)}));
}

ILockMgrPtr Locks()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetLock() : nullptr;
}

bool IgnoreOwnLock()
{
    const ILayerGRFPtr grf = GrfLayer();
    return grf && grf->IgnoreOwnLock();
}

QString ApplicationDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltGrf) : QString();
}

void Warn(const QString& Text)
{
    MessageWarningFmt(QStringLiteral("%s"), {Text});
}

void Fail(const QString& Text)
{
    MessageErrorFmt(QStringLiteral("%s"), {Text});
}

TcrMemo* AddCommentPage(QTabWidget* Pages, QWidget*& Page)
{
    Page = new QWidget;
    Page->setObjectName(QStringLiteral("tsComment"));
    Pages->addTab(Page, QStringLiteral("Poznámka"));
    auto* memo = new TcrMemo(Page);
    memo->setObjectName(QStringLiteral("memComment"));
    (new QVBoxLayout(Page))->addWidget(memo);
    return memo;
}

THistoryPage AddHistoryPage(QTabWidget* Pages)
{
    THistoryPage h;
    h.Page = new QWidget;
    h.Page->setObjectName(QStringLiteral("tsHistory"));
    Pages->addTab(h.Page, QStringLiteral("Historie"));
    auto* grid = new QGridLayout(h.Page);
    h.ZalozeniEdi = ReadOnlyEdit("ZalozeniEdi", h.Page);
    h.ZalozeniDat = ReadOnlyEdit("ZalozeniDat", h.Page);
    h.ZmenaEdi = ReadOnlyEdit("ZmenaEdi", h.Page);
    h.ZmenaDat = ReadOnlyEdit("ZmenaDat", h.Page);
    AddLabel(grid, QStringLiteral("Založil"), 0, 0, h.ZalozeniEdi);
    grid->addWidget(h.ZalozeniEdi, 0, 1);
    AddLabel(grid, QStringLiteral("Datum založení"), 1, 0, h.ZalozeniDat);
    grid->addWidget(h.ZalozeniDat, 1, 1);
    AddLabel(grid, QStringLiteral("Změnil"), 2, 0, h.ZmenaEdi);
    grid->addWidget(h.ZmenaEdi, 2, 1);
    AddLabel(grid, QStringLiteral("Datum změny"), 3, 0, h.ZmenaDat);
    grid->addWidget(h.ZmenaDat, 3, 1);
    grid->setRowStretch(4, 1);
    return h;
}

void THistoryPage::Fill(const THistoryRec& History) const
{
    ZalozeniEdi->setText(UserNameOf(History.CreationUser));
    ZalozeniDat->setText(StampText(History.CreationTime));
    ZmenaEdi->setText(UserNameOf(History.UpdateUser));
    ZmenaDat->setText(StampText(History.UpdateTime));
}

void StampConfirmed(THistoryRec& History)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const uint32_t user = admin ? admin->GetActiveUserRec().Common.UserID : 0;
    const TDateTime now = Now();
    History.UpdateUser = user;
    History.UpdateTime = now;
    if (History.CreationTime == 0) {
        History.CreationUser = user;
        History.CreationTime = now;
    }
}

void SetReadOnly(const QList<QWidget*>& Inputs)
{
    for (QWidget* w : Inputs) {
        if (auto* e = dynamic_cast<TcrCustomEdit*>(w))
            e->SetReadOnly(true);
        else if (auto* c = dynamic_cast<TcrCustomComboBox*>(w))
            c->SetReadOnly(true);
        else if (auto* m = dynamic_cast<TcrMemo*>(w))
            m->SetReadOnly(true);
        else
            w->setEnabled(false);
    }
}

void ShowModeButtons(QPushButton* OKBtn, QPushButton* CancelBtn)
{
    OKBtn->setVisible(false);
    CancelBtn->setText(QStringLiteral("Zavřít"));
    const TBtnImageList* list = AplikRes() ? &AplikRes()->ImagesGUI : nullptr;
    if (list && list->Loaded() && CloseImage < list->ImageCount())
        CancelBtn->setIcon(list->GetIcon(CloseImage));
}

bool LocalNumbering(const QString& DatabaseName, const QString& TableName)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    bool synchronised = false;
    QString error;
    return !asc || (asc->SyncTableExists(DatabaseName, TableName, synchronised, error) && !synchronised);
}

int32_t ClockNumber()
{
    return int32_t(GetUniqueNumber(0) & 0x7FFFFFFF);
}

void RecordDocuments(int32_t Id, const QString& DatabaseName, const QString& LinkTable, bool Editable,
                     const QString& Caption)
{
    if (Id == 0)
        return;
    const TGrfIdt idt = TGrfIdt::Make(0, 0, 0, Id);
    if (!Editable) {
        ExecuteBrwDocumentLink(idt, DatabaseName, DocumentSiteLocalBit, AllDocumentTypes, ltGrf, false, QString(),
                               LinkTable);
        return;
    }
    const TWCERegisterFile::TArchiveStep step(Caption, DatabaseName);
    ExecuteBrwDocumentLink(idt, DatabaseName, DocumentSiteLocalBit, AllDocumentTypes, ltGrf, true, QString(),
                           LinkTable);
}

// ---------------------------------------------------------------- the firm group

TFirmGroup::TFirmGroup(QWidget* Parent) : QGroupBox(QStringLiteral(" Firma "), Parent)
{
    setObjectName(QStringLiteral("gbFirma"));
    cbIdentFirmy = new TcrNumericEdit(this);
    cbIdentFirmy->setObjectName(QStringLiteral("cbIdentFirmy"));
    cbIdentFirmy->SetNumberType(ntInt64);
    cbIdentFirmy->SetMinValue(0);
    cbIdentFirmy->SetMaxValue(qint64(2147483647));
    // The firm is chosen, never typed: what is typed is no checked firm.
    cbIdentFirmy->SetReadOnly(true);
    btnIdentFirmy = SelectionButton(QStringLiteral("btnIdentFirmy"), this);
    btnIdentFirmy->setToolTip(QStringLiteral("Volba firmy"));
    edNazevFirmy = ReadOnlyEdit("edNazevFirmy", this);
    InfoFirmaBtn = SelectionButton(QStringLiteral("InfoFirmaBtn"), this);
    InfoFirmaBtn->setText(QStringLiteral("i"));
    InfoFirmaBtn->setToolTip(QStringLiteral("Zobrazit informační záznam firmy"));
    InfoFirmaBtn->setEnabled(false);
    auto* grid = new QGridLayout(this);
    AddLabel(grid, QStringLiteral("Identifikátor : "), 0, 0, cbIdentFirmy);
    grid->addWidget(WithButton(cbIdentFirmy, btnIdentFirmy), 0, 1);
    AddLabel(grid, QStringLiteral("Název :"), 1, 0, edNazevFirmy);
    grid->addWidget(WithButton(edNazevFirmy, InfoFirmaBtn), 1, 1);
    connect(btnIdentFirmy, &QToolButton::clicked, this, [this] { PickFirm(); });
    connect(InfoFirmaBtn, &QToolButton::clicked, this, [this] { ShowInfo(); });
}

void TFirmGroup::ShowFirm(int32_t Id)
{
    FIdentFirm = Id;
    TWCEFirmRec rec;
    FFound = Id != 0 && TWCEFirmBrw::Find(Id, rec, false);
    cbIdentFirmy->SetValue(Id != 0 ? QVariant(qint64(Id)) : QVariant());
    edNazevFirmy->setText(FFound ? rec.Nazev : Id != 0 ? QStringLiteral("????") : QString());
    InfoFirmaBtn->setEnabled(FFound);
}

bool TFirmGroup::PickFirm()
{
    int32_t id = FIdentFirm;
    if (!TWCEFirmBrw::Vyber(id))
        return false;
    ShowFirm(id);
    return true;
}

void TFirmGroup::ShowInfo()
{
    if (FFound)
        TWCEFirmBrw::View(FIdentFirm);
}

void TFirmGroup::SetReadOnly(bool Value)
{
    btnIdentFirmy->setEnabled(!Value);
}

} // namespace wcedlg
