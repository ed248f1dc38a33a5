/*
 * Builds and runs the browser of a deeds table, adding parcel information, a jump to the parcel's
 * boundary and two refresh commands. InternalExecute derives the kind of property from the table's
 * name and checks the links to the map before the base class takes over. Focus changes then update
 * the toolbar, and the click handlers read the selected row through FDataSource. A full rebuild is
 * not done here: the form sets GActualTbl and closes, and Execute returns the flag once the form
 * is gone.
 */
#include "kernel/layers/parcels/gui/BrwJpv.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/parcels/IsknCodebook.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/JpvBrwFile.h"
#include "kernel/layers/parcels/gui/IsknForm.h"
#include "kernel/layers/parcels/gui/IsknFrame.h"
#include "kernel/layers/parcels/ParRegistry.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

#include <cmath>

namespace {

// The request to rebuild the whole table, carried out of the form.
bool GActualTbl = false;

// One millisecond in days.
constexpr double OneMillisecond = 1.0 / 86400000.0;

using parregistry::ParLayer;

// Reads a field as a number; a null source, a null record and a value that does not convert all
// give 0, which RowHasGraphics takes as no link.
uint32_t RowValue(const IidaDataSourcePtr& Source, const void* Rec, const char* Field)
{
    return Source && Rec ? Source->GetTrueValue(Rec, QString::fromLatin1(Field)).toUInt() : 0;
}

} // namespace

TfrmBrwJpv::TfrmBrwJpv(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("frmBrwJpv"));
    Toolbar->addSeparator();
    tbxInfoPar = new QAction(QStringLiteral("Informace o parcele"), this);
    tbxInfoPar->setObjectName(QStringLiteral("tbxInfoPar"));
    tbxInfoPar->setToolTip(tbxInfoPar->text());
    Toolbar->addAction(tbxInfoPar);
    // The drop-down's button itself does nothing; its items refresh.
    tbxRefresh = new QToolButton(Toolbar);
    tbxRefresh->setObjectName(QStringLiteral("tbxRefresh"));
    tbxRefresh->setToolTip(QStringLiteral("Aktualizace dat"));
    tbxRefresh->setText(tbxRefresh->toolTip());
    tbxRefresh->setPopupMode(QToolButton::InstantPopup);
    tbxRefreshMenu = new QMenu(tbxRefresh);
    tbxRefreshRec = tbxRefreshMenu->addAction(QStringLiteral("Aktualizace záznamů vybrané parcely "));
    tbxRefreshRec->setObjectName(QStringLiteral("tbxRefreshRec"));
    tbxRefreshTbl = tbxRefreshMenu->addAction(QStringLiteral("Aktualizace všech záznamů"));
    tbxRefreshTbl->setObjectName(QStringLiteral("tbxRefreshTbl"));
    tbxRefresh->setMenu(tbxRefreshMenu);
    // Qt shows or hides a widget in a toolbar through the action that addWidget returns, so
    // FormShow needs this action to hide the button.
    tbxRefreshAction = Toolbar->addWidget(tbxRefresh);
    sbtViewOne = new QAction(QStringLiteral("Zobrazení hranic vybrané parcely"), this);
    sbtViewOne->setObjectName(QStringLiteral("sbtViewOne"));
    sbtViewOne->setToolTip(sbtViewOne->text());
    sbtViewOne->setEnabled(false);
    Toolbar->addAction(sbtViewOne);

    connect(tbxInfoPar, &QAction::triggered, this, [this] { tbxInfoParClick(); });
    connect(tbxRefreshRec, &QAction::triggered, this, [this] { tbxRefreshRecClick(); });
    connect(tbxRefreshTbl, &QAction::triggered, this, [this] { tbxRefreshTblClick(); });
    connect(sbtViewOne, &QAction::triggered, this, [this] { sbtViewOneClick(); });
    IdaBrowser->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) {
        UpdateControls();
        IdaBrowserChange();
    };
    IdaBrowser->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType,
                                   QString&) { IdaBrowserGetText(Node, Column); };
}

TfrmBrwJpv::~TfrmBrwJpv() = default;

void TfrmBrwJpv::Execute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                         const QString& BrowserName, const QString& BrowserCaption, bool& ActualTbl)
{
    // Cleared first, as the flag belongs to the process and a request from an earlier browser
    // would otherwise be returned again.
    GActualTbl = false;
    {
        TfrmBrwJpv form;
        form.InternalExecute(DataSource, Wizards, BrowserName, QString(), BrowserCaption);
    }
    ActualTbl = GActualTbl;
}

void TfrmBrwJpv::InternalExecute(const IidaDataSourcePtr& DataSource, const TWizardFields& Wizards,
                                 const QString& BrowserName, const QString& ConfigName,
                                 const QString& BrowserCaption)
{
    FDataSource = DataSource;
    // The graphic links are checked before the form shows its rows.
    FJpvObj = JpvObjectOfTable(DataSource ? DataSource->GetName() : QString());
    // Reads FDataSource, so it must follow the assignment above.
    CheckGraphicData();
    TBrowserDlg::InternalExecute(DataSource, Wizards, BrowserName, ConfigName, BrowserCaption);
}

void TfrmBrwJpv::FormShow()
{
    TBrowserDlg::FormShow();
    FJpvObj = JpvObjectOfTable(FDataSource ? FDataSource->GetName() : QString());
    tbxRefreshAction->setVisible(
        IsknUserHasRight({QStringLiteral("Tools"), QStringLiteral("Par"), QStringLiteral("ActualJPV")}));
    SelectMainColumn();
    CheckGraphicData();
    IdaBrowserChange();
}

void TfrmBrwJpv::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    // Until the constructor has made tbxInfoPar the toolbar items are null, and a call coming that
    // early must stop here.
    if (!tbxInfoPar)
        return;
    const bool selected = IdaBrowser->IsSelected();
    tbxRefresh->setEnabled(selected);
    tbxInfoPar->setEnabled(selected);
}

// Makes the wtSelect column the main one, the only column IdaBrowserGetText acts on. With several
// such columns the last wins; with none the header keeps its setting.
void TfrmBrwJpv::SelectMainColumn()
{
    const TWizardFields& wizards = IdaBrowser->Wizards();
    for (int i = 0; i < wizards.size(); ++i)
        if (wizards[i].DataType == wtSelect)
            IdaBrowser->Header().SetMainColumn(i);
}

// Compares the pile time stored with the deeds table with the time the pile has now. The links
// count as invalid only when both times are known and differ by a millisecond or more; a missing
// parcel file, stored time or pile leaves FValidGrData true.
void TfrmBrwJpv::CheckGraphicData()
{
    FValidGrData = true;
    const QString db = IsknDatabaseName();
    const IIsknParFilePtr par = TIsknParFile::Open3(db);
    if (!par)
        return;
    par->Close();
    const auto table = std::dynamic_pointer_cast<IidaTable>(FDataSource);
    TDateTime stored = 0;
    if (!table || !ReadGrfInfo(*table, stored))
        stored = 0;
    const std::shared_ptr<ILayerPar> layer = ParLayer();
    TDateTime pile = 0;
    if (layer && layer->GetExistsPileFile() && Map->GetAsc())
        pile = Map->GetAsc()->GetTableTime(db, QStringLiteral("Plot_Pile"));
    // The times are in days, so a millisecond is about 1.16e-8. A stored 45000.5 against a pile
    // 0.4 ms later is valid, 2 ms later is not; an exact comparison could fail on floating-point
    // rounding alone.
    FValidGrData = stored == 0 || pile == 0 || std::fabs(stored - pile) < OneMillisecond;
}

// Both ids must be nonzero: ID_BLOCK 5 with ID_ENT 0 gives false, as does a null record.
// FValidGrData is not looked at here; IdaBrowserGetText tests it separately.
bool TfrmBrwJpv::RowHasGraphics(const void* Rec) const
{
    return RowValue(FDataSource, Rec, "ID_BLOCK") != 0 && RowValue(FDataSource, Rec, "ID_ENT") != 0;
}

// Uses the request for a cell's text to take the check box off a row without a map object, or off
// any row when the links are invalid. The text is left alone, and cells outside the main column
// return at once.
void TfrmBrwJpv::IdaBrowserGetText(TVirtualNode* Node, int Column)
{
    if (Column != IdaBrowser->Header().MainColumn())
        return;
    void* rec = nullptr;
    if (!IdaBrowser->GetRecordPointer(Node, rec) || !rec || !RowHasGraphics(rec) || !FValidGrData)
        IdaBrowser->SetCheckType(Node, ctNone);
}

void TfrmBrwJpv::IdaBrowserChange()
{
    void* rec = nullptr;
    sbtViewOne->setEnabled(IdaBrowser->GetSelectedPointer(rec) && rec && RowHasGraphics(rec));
}

void TfrmBrwJpv::sbtViewOneClick()
{
    void* rec = nullptr;
    if (!IdaBrowser->GetSelectedPointer(rec) || !rec)
        return;
    if (const std::shared_ptr<ILayerPar> layer = ParLayer())
        layer->LocalizePlot(int32_t(RowValue(FDataSource, rec, "ID_ENT")));
    reject();
}

void TfrmBrwJpv::tbxInfoParClick()
{
    void* rec = nullptr;
    if (!IdaBrowser->GetSelectedPointer(rec) || !rec) {
        SystemBeep();
        IdaBrowser->setFocus();
        return;
    }
    const IIsknParFilePtr par = TIsknParFile::Open3(IsknDatabaseName());
    if (!par) {
        MessageError(QStringLiteral("Chyba otevření tabulky: ") + TIsknParFile::ParTableName + QStringLiteral(" !"));
        IdaBrowser->setFocus();
        return;
    }
    const QString id = FDataSource->GetTrueValue(rec, QStringLiteral("PAR_ID_K")).toString();
    const IidaDataSourcePtr parSource = par->GetDataSource();
    TidaRecordBuffer parRec(parSource);
    // Looks the parcel up by its PAR_ID_K into parRec. The dialog gets a pointer to that buffer,
    // so parRec has to outlive Execute, and the parcel file is closed only after the dialog
    // returns.
    if (par->GetParRec(id, parRec.Data(), ikPAR))
        TfrmIskn::Execute(parRec.Data(), GetIsknDataDate(), true);
    else
        MessageError(QStringLiteral("Chyba čtení záznamu parcely !"));
    par->Close();
    IdaBrowser->setFocus();
}

void TfrmBrwJpv::tbxRefreshRecClick()
{
    void* rec = nullptr;
    if (!IdaBrowser->GetSelectedPointer(rec) || !rec) {
        MessageError(QStringLiteral("Chyba čtení záznamu !"));
        return;
    }
    const QString db = IsknDatabaseName();
    TIdaError error;
    const IJpvBrwFilePtr file = TJpvBrwFile::Open(FJpvObj, db, true, error, nullptr);
    if (!file) {
        MessageOpenTableError(db, JpvBrwTablePrefix, error);
        return;
    }
    // Indexed by FJpvObj, so the order must follow the values of tJpvObject: value 1, for example,
    // refreshes by BUD_ID.
    static const char* const IdFields[] = {"PAR_ID_K", "BUD_ID", "JED_ID"};
    const QString jpvId = FDataSource->GetTrueValue(rec, QStringLiteral("JPV_ID")).toString();
    const QString id = FDataSource->GetTrueValue(rec, QString::fromLatin1(IdFields[FJpvObj])).toString();
    QString log;
    bool done = false;
    {
        const TScreenCursorScope cursor(crHourGlass);
        done = file->RefreshJPVObj(FJpvObj, jpvId, id, log);
    }
    // Closed on success and failure alike, and before the browser reads the records again.
    file->Close();
    if (done) {
        IdaBrowser->RereadRecords();
        UpdateControls();
        MessageInfo(QStringLiteral("Aktualizace záznamů listin dokončena."));
    } else {
        MessageError(QStringLiteral("Chyba aktualizace.<br>") + log);
    }
}

// The closing itself carries no request; that travels in GActualTbl, which Execute copies to its
// caller.
void TfrmBrwJpv::tbxRefreshTblClick()
{
    GActualTbl = true;
    reject();
}
