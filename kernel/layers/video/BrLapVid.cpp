/*
 * Runs two modal browsers over video section tables: one for the records of a video manager, the
 * other for records whose section is missing. The static entry points open the data, create a form
 * on the stack and return what the user chose through the form's fields. In the section browser
 * the button handlers take the selected row's identifiers from the grid, read the full record
 * again from the table, pass changes to FOps and then reposition the grid. Dialogs are reached
 * through replaceable function objects, and the registered creator lets other code start the
 * browser by class name with parameters in a map.
 */
#include "kernel/layers/video/BrLapVid.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/video/BrLapVidMissing.h"
#include "kernel/layers/video/VidCalibrationDlg.h"
#include "kernel/layers/video/VidLapDlg.h"
#include "kernel/objects/GrfRoutines.h"

#include <QAction>
#include <QApplication>
#include <QBoxLayout>
#include <QGuiApplication>
#include <QPushButton>
#include <QToolBar>

// The dialogs are called through these four function objects, so a replacement takes effect for
// every later click without a change to the handlers.
std::function<bool(tVidFileRec&, TModifyMode, const QString&, const QString&)> TfrmBrLapVid::EditRecord =
    [](tVidFileRec& Rec, TModifyMode Mode, const QString& Database, const QString& Table) {
        return TfrmVidLap::Execute(Rec, Mode, Database, Table);
    };
// Used by both browsers: TbrwDelVid::tbxShowClick calls it as well.
std::function<void(const tVidFileRec&, const QString&, const QString&)> TfrmBrLapVid::ShowRecord =
    [](const tVidFileRec& Rec, const QString& Database, const QString& Table) {
        TfrmVidLap::Execute(Rec, Database, Table);
    };
std::function<void(const TidaFilter&, const QString&, const QString&)> TfrmBrLapVid::ExportCalibration =
    [](const TidaFilter& Filter, const QString& Database, const QString& Table) {
        TfrmExportCal::Execute(Filter, Database, Table);
    };
std::function<bool(const std::shared_ptr<TVidFile>&, const QString&, const QString&)> TfrmBrLapVid::SelectMissing =
    [](const std::shared_ptr<TVidFile>& Missing, const QString& Database, const QString& Table) {
        return TbrwDelVid::Select(Missing, Database, Table);
    };

namespace {

// Names looked up by hasRight. They only decide whether the buttons are enabled; the click
// handlers do not ask again.
const QString RightAdd = QStringLiteral("Tools\\Vid\\Brw\\Add");
const QString RightEdit = QStringLiteral("Tools\\Vid\\Brw\\Edit");
const QString RightDel = QStringLiteral("Tools\\Vid\\Brw\\Del");

// Shortens the column table below by fixing the arguments that are the same for all its columns.
// Names and indexes go through fromLatin1, so they must stay within Latin-1.
TWizardField column(const char* Name, TWizardDataType Type, TWizardVisible Visible, int Width = 0,
                    TWizardAlignment Align = waDefault, const char* Index = "", TAgregationType Analysis = agList,
                    const QString& Params = QString(), bool ReadOnly = false)
{
    return TWizardField::Make(QString::fromLatin1(Name), Type, Params, Visible, QString::fromLatin1(Index), false,
                              QString(), Width, Align, Analysis, 0, ReadOnly, wfNone, false, QString());
}

// The hourglass while a record is read or written.
class TBusyCursor
{
public:
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. The destructor
    // guarantees it on early returns too.
    TBusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TBusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    // A copy would restore the cursor a second time when destroyed and take away an override that
    // belongs to someone else.
    TBusyCursor(const TBusyCursor&) = delete;
    TBusyCursor& operator=(const TBusyCursor&) = delete;
};

// Hint serves as the action's text, tool tip and status text. The picture is stored only as the
// number in the "ImageIndex" property; no icon is set here.
QAction* addTool(QToolBar* Bar, const char* Name, const QString& Hint, int Image)
{
    QAction* a = Bar->addAction(Hint);
    a->setObjectName(QString::fromLatin1(Name));
    a->setToolTip(Hint);
    a->setStatusTip(Hint);
    a->setProperty("ImageIndex", Image);
    return a;
}

} // namespace

const TWizardFields& VidLapWizards()
{
    // The lambda runs once, at the first call, and both browsers then share the same column list.
    static const TWizardFields w = [] {
        // In these item lists the number before the equals sign is the stored value and the text
        // after it is the caption shown.
        const QString layerItems = QStringLiteral("\"4=uliční síť\",\"5=silniční síť\"");
        const QString storageItems = QStringLiteral("\"0=BLOB\",\"1=BLOB s odkazem\",\"2=odkaz na soubor\"");
        const QString directionItems = QStringLiteral("\"0=ve směru úseku\",\"1=proti směru úseku\"");
        // LapLength is the one column that is summed and marked read-only. The wvNever columns
        // Kind, Level and Specif still belong in the list, because it follows the field order of
        // the table.
        return MakeWizardFields({
            column("ID", wtUnchanged, wvHide, 0, waDefault, "ID"),
            column("Kind", wtGrfKind, wvNever, 0, waDefault, "", agCase),
            column("Level", wtGrfLevel, wvNever, 0, waDefault, "", agCase),
            column("Specif", wtGrfSpecif, wvNever),
            column("Number", wtGrfNumber, wvHide, 0, waDefault, "Idt"),
            column("Lap1", wtUnchanged, wvHide, 0, waDefault, "StreetLap"),
            column("Lap2", wtUnchanged, wvHide),
            column("StreetLapName", wtUnchanged, wvShow, 340, waLeftJustify),
            column("StreetNumber", wtStreetNumber, wvShow, 0, waDefault, "StreetNumber"),
            column("StreetName", wtStreetName, wvShow, 170, waLeftJustify, "StreetName"),
            column("Junction1", wtUnchanged, wvHide, 0, waDefault, "RoadLap"),
            column("Junction2", wtUnchanged, wvHide),
            column("RoadLapName", wtUnchanged, wvShow, 50, waLeftJustify),
            column("RoadNumber", wtRoad, wvShow, 0, waDefault, "RoadNumber"),
            column("LayerType", wtItems, wvHide, 70, waLeftJustify, "", agList, layerItems),
            column("LapLength", wtUnchanged, wvHide, 60, waRightJustify, "", agSum, QString(), true),
            column("SavedVideo", wtItems, wvHide, 100, waLeftJustify, "", agList, storageItems),
            column("ReferVideo", wtUnchanged, wvHide, 0, waDefault, "ReferVideo"),
            column("VideoFile", wtUnchanged, wvNever),
            column("VideoDirect", wtItems, wvShow, 110, waLeftJustify, "", agList, directionItems),
            column("LaneNumber", wtUnchanged, wvHide),
            column("ProvideDate", wtUnchanged, wvShow, 120),
            column("Calibration", wtUnchanged, wvNever),
            column("IsCalibration", wtUnchanged, wvHide, 0, waCenter),
            column("CreationTime", wtCreationTime, wvHide, 120),
            column("CreationUser", wtCreationUser, wvHide, 100, waLeftJustify),
            column("UpdateTime", wtUpdateTime, wvHide, 120),
            column("UpdateUser", wtUpdateUser, wvHide, 100, waLeftJustify),
        });
    }();
    return w;
}

// ---- the section browser ----------------------------------------------------------------

TfrmBrLapVid::TfrmBrLapVid(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("frmBrLapVid"));
    Toolbar->addSeparator();
    sbtShow = addTool(Toolbar, "sbtShow", QStringLiteral("Ukázat záznam"), 131);
    sbtAdd = addTool(Toolbar, "sbtAdd", QStringLiteral("Přidat záznam"), 132);
    sbtEdit = addTool(Toolbar, "sbtEdit", QStringLiteral("Editovat záznam"), 133);
    sbtDel = addTool(Toolbar, "sbtDel", QStringLiteral("Smazat záznam"), 134);
    Toolbar->addSeparator();
    sbtExportCal = addTool(Toolbar, "sbtExportCal", QStringLiteral("Dávkový export kalibrace"), 136);
    tbxCheck = addTool(Toolbar, "tbxCheck", QStringLiteral("Test existence úseků"), 219);
    TBXView = addTool(Toolbar, "TBXView", QStringLiteral("Vyhledání v mapě"), 31);
    connect(sbtShow, &QAction::triggered, this, &TfrmBrLapVid::sbtShowClick);
    connect(sbtAdd, &QAction::triggered, this, &TfrmBrLapVid::sbtAddClick);
    connect(sbtEdit, &QAction::triggered, this, &TfrmBrLapVid::sbtEditClick);
    connect(sbtDel, &QAction::triggered, this, &TfrmBrLapVid::sbtDelClick);
    connect(sbtExportCal, &QAction::triggered, this, &TfrmBrLapVid::sbtExportCalClick);
    connect(tbxCheck, &QAction::triggered, this, &TfrmBrLapVid::tbxCheckClick);
    connect(TBXView, &QAction::triggered, this, &TfrmBrLapVid::TBXViewClick);

    sbtAll = new QPushButton(QStringLiteral("Vše"), OkBtn->parentWidget());
    sbtAll->setObjectName(QStringLiteral("sbtAll"));
    sbtAll->setToolTip(QStringLiteral("Zobrazení všech úseků seznamu"));
    sbtAll->setProperty("ImageIndex", 193);
    // Inserting at the index of OkBtn puts the new button just before it.
    if (auto* row = qobject_cast<QBoxLayout*>(OkBtn->parentWidget()->layout()))
        row->insertWidget(row->indexOf(OkBtn), sbtAll);
    connect(sbtAll, &QPushButton::clicked, this, &TfrmBrLapVid::sbtAllClick);

    // A double click edits or shows here, instead of choosing.
    disconnect(IdaBrowser, &QAbstractItemView::doubleClicked, this, nullptr);
    // This connection must come after the disconnect, which drops every link from the double click
    // signal to this form and would remove this one too.
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, &TfrmBrLapVid::gridDoubleClick);
    connect(IdaBrowser->header(), &QHeaderView::sectionClicked, this, [this] { UpdateControls(); });
}

TfrmBrLapVid::~TfrmBrLapVid() = default;

// One network is enough, street or road. Without Map or its layers the answer is false, and both
// entry points then return before opening a table.
bool TfrmBrLapVid::NetworksExist()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers && (layers->GetStn() || layers->GetRdn());
}

// The result comes from FLocated, which only TBXViewClick sets. Closing the browser in another
// way, or failing to open the table, gives the empty identifier.
TGrfIdt TfrmBrLapVid::Execute(const QString& Database, const QString& Table, bool AllowView, const QString& Caption,
                              const QString& BrowserName)
{
    if (!NetworksExist())
        return TGrfIdt();
    // Created before the form because it opens the table; the form takes ownership only once that
    // has succeeded.
    auto ops = std::make_unique<TVidLapOps>(Database, Table);
    const IVidFilePtr table = ops->OpenTable();
    if (!table)
        return TGrfIdt();
    TfrmBrLapVid form;
    form.FOps = std::move(ops);
    form.FAllowView = AllowView;
    // The form browses a duplicate of the data source, while the table itself is kept open until
    // browsing has ended.
    form.InternalExecute(table->GetDataSource()->Duplicate(), VidLapWizards(), BrowserName, QString(), Caption);
    table->Close();
    return form.FLocated;
}

bool TfrmBrLapVid::Select(const QString& Database, const QString& Table, const QString& Caption,
                          const QString& BrowserName, QStringList& Idts)
{
    // Cleared first, so that every false result comes with an empty list.
    Idts.clear();
    if (!NetworksExist())
        return false;
    auto ops = std::make_unique<TVidLapOps>(Database, Table);
    const IVidFilePtr table = ops->OpenTable();
    if (!table)
        return false;
    const IidaDataSourcePtr source = table->GetDataSource()->Duplicate();
    bool chosen = false;
    {
        // The inner block destroys the form and the buffer before the table is closed. The buffer
        // is declared first and so outlives the form, which is given a pointer to its data.
        TidaRecordBuffer record(source);
        TfrmBrLapVid form;
        form.FOps = std::move(ops);
        chosen = form.InternalSelect(source, VidLapWizards(), BrowserName, QString(), Caption, record.Data());
        // FAll is set by the button for all records and takes precedence over the single row.
        // Otherwise the list gets one identifier, read from the buffer that the selection filled.
        if (chosen && form.FAll) {
            Idts = form.FAllIdts;
        } else if (chosen) {
            Idts << GrfIdtToStr(VidLapIdtOf(*source, record.Data()));
        }
    }
    table->Close();
    return chosen;
}

void TfrmBrLapVid::FormShow()
{
    TBrowserDlg::FormShow();
    // sbtShow is left out of the list because showing a record makes sense in both modes. The
    // button for all records is the reverse case and appears only when selecting.
    for (QAction* a : {sbtAdd, sbtEdit, sbtDel, sbtExportCal, tbxCheck, TBXView})
        a->setVisible(!FSelectMode);
    sbtAll->setVisible(FSelectMode);
    UpdateControls();
}

// Any missing link, be it Map, the administration service or its rights manager, counts as no
// right, so the buttons stay disabled.
bool TfrmBrLapVid::hasRight(const QString& Name) const
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(Name);
}

// Called after each event that can change the selection or the rows. gridDoubleClick relies on the
// enabled states set here, so a change in these conditions also changes what a double click does.
void TfrmBrLapVid::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    const bool selected = IdaBrowser->IsSelected();
    sbtShow->setEnabled(selected);
    sbtAll->setEnabled(selected);
    if (FSelectMode) {
        for (QAction* a : {sbtAdd, sbtEdit, sbtDel, sbtExportCal, tbxCheck, TBXView})
            a->setEnabled(false);
        return;
    }
    // Adding needs the right but no selected row, so it also works on an empty list.
    sbtAdd->setEnabled(hasRight(RightAdd));
    sbtEdit->setEnabled(selected && hasRight(RightEdit));
    sbtDel->setEnabled(selected && hasRight(RightDel));
    sbtExportCal->setEnabled(selected);
    tbxCheck->setEnabled(selected);
    TBXView->setEnabled(selected && FAllowView);
}

// Fills only ID and Idt from the grid's current row; all other fields keep their defaults. A
// handler that needs more must look the record up by ID, as showing and editing do.
bool TfrmBrLapVid::selectedRec(tVidFileRec& Rec)
{
    void* data = nullptr;
    if (!IdaBrowser->GetSelectedPointer(data) || !data)
        return false;
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    Rec = tVidFileRec();
    Rec.ID = source->GetTrueValue(data, QStringLiteral("ID")).toUInt();
    Rec.Idt = VidLapIdtOf(*source, data);
    return true;
}

// Rereads the grid around the given record after a change, then refreshes the buttons and restarts
// the record count, which an addition or a deletion has made out of date.
void TfrmBrLapVid::moveTo(uint32_t ID)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (source) {
        TidaRecordBuffer record(source);
        // Only ID is filled in; the buffer serves as a search position and is not written to the
        // table.
        source->SetValue(record.Data(), QStringLiteral("ID"), ID);
        IdaBrowser->RereadFromRecord(record.Data());
    } else {
        IdaBrowser->RereadRecords();
    }
    UpdateControls();
    RestartRecordCounter();
}

// Selection mode must be tested first, since sbtShow is enabled there too. Outside it, a user
// without the edit right falls through to the read-only view.
void TfrmBrLapVid::gridDoubleClick()
{
    if (FSelectMode)
        OkBtnClick();
    else if (sbtEdit->isEnabled())
        sbtEditClick();
    else if (sbtShow->isEnabled())
        sbtShowClick();
}

void TfrmBrLapVid::sbtShowClick()
{
    tVidFileRec sel;
    if (!FOps || !selectedRec(sel))
        return;
    TIdaError error;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    // Opened on the default session with the names kept by FOps. A missing service leaves the
    // pointer null and ends in the same message as a failed opening.
    const IVidFilePtr table =
        ida ? TVidFile::Open(ida->GetSession(ida->GetDefaultSession()), FOps->Database(), FOps->Table(), QString(),
                             error, false)
            : nullptr;
    if (!table) {
        MessageErrorFmt(QStringLiteral("Chyba otevření tabulky: %s !"), {FOps->Table()});
        return;
    }
    tVidFileRec rec;
    {
        // The block ends before the dialog opens, so the hourglass is gone by the time the user
        // can work in it. A record deleted in the meantime ends the handler without a message.
        TBusyCursor busy;
        if (!table->RecordFind(sel.ID, rec, true))
            return;
    }
    ShowRecord(rec, FOps->Database(), FOps->Table());
}

void TfrmBrLapVid::sbtAddClick()
{
    if (!FOps)
        return;
    // These values are what the dialog starts with: the street network and a video kept by
    // reference. The creation time is taken before the dialog opens, not when the record is
    // written.
    tVidFileRec rec;
    rec.LayerType = ltStn;
    rec.SavedVideo = svRefer;
    rec.Idt = TGrfIdt::Make(2, 0, 0, 0);
    rec.History.CreationTime = Now();
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    // Zero stands in for the user when there is no administration service.
    rec.History.CreationUser = admin ? admin->ActiveUser() : 0;
    if (!EditRecord(rec, dmNEW, FOps->Database(), FOps->Table()))
        return;
    // Handles the events still waiting after the dialog has closed, such as repainting the browser
    // beneath it, before the write begins.
    QCoreApplication::processEvents();
    if (!FOps->Add(rec))
        return;
    moveTo(rec.ID);
}

// Works with two copies: old as read from the table and edited as changed by the dialog.
// FOps->Edit receives both, so old must stay untouched. Cancelling the dialog leaves the table as
// it was.
void TfrmBrLapVid::sbtEditClick()
{
    tVidFileRec sel;
    if (!FOps || !selectedRec(sel))
        return;
    tVidFileRec old;
    {
        // The hourglass and the table opened here both end with the block, before the dialog is
        // shown.
        TBusyCursor busy;
        const IVidFilePtr table = FOps->OpenTable();
        if (!table || !table->RecordFind(sel.ID, old, true))
            return;
    }
    tVidFileRec edited = old;
    if (!EditRecord(edited, dmEDIT, FOps->Database(), FOps->Table()))
        return;
    QCoreApplication::processEvents();
    if (!FOps->Edit(old, edited))
        return;
    // A changed video makes a new record: find it again by its key.
    uint32_t id = old.ID;
    // If record 17 was replaced by record 42, the search by section, direction, lane and date
    // finds 42 and the grid moves there. When the table cannot be opened or nothing matches, id
    // stays 17.
    if (const IVidFilePtr table = FOps->OpenTable()) {
        tVidFileRec now;
        // The key depends on the network: a road record is sought by its pair of junctions in
        // RoadLap, any other by StreetLap. The edited values are used, since the user may have
        // changed the key itself.
        const bool found =
            edited.LayerType == ltRdn
                ? table->RecordFind(edited.RoadLap, edited.VideoDirect, edited.LaneNumber, edited.ProvideDate, now,
                                    false)
                : table->RecordFind(edited.StreetLap, edited.VideoDirect, edited.LaneNumber, edited.ProvideDate, now,
                                    false);
        if (found)
            id = now.ID;
    }
    moveTo(id);
}

void TfrmBrLapVid::sbtDelClick()
{
    tVidFileRec sel;
    if (!FOps || !selectedRec(sel))
        return;
    // Asked before any table is opened, so a refusal costs nothing.
    if (!MessageQuestion(QStringLiteral("Smazat záznam úseku s videem ?")))
        return;
    tVidFileRec rec;
    // When the lookup finds no record, the ID and Idt taken from the grid are used, which still
    // tells FOps->Delete which record and track are meant.
    if (const IVidFilePtr table = FOps->OpenTable())
        if (!table->RecordFind(sel.ID, rec, false))
            rec = sel;
    if (!FOps->Delete(rec))
        return;
    moveTo(rec.ID);
}

void TfrmBrLapVid::sbtExportCalClick()
{
    // The filter gets its name and definition only when the browser has one set; otherwise the
    // export receives a default filter. It follows the browser's filter, not the selected row.
    TidaFilter filter;
    if (!Filter().isEmpty()) {
        filter.Name = QStringLiteral("BrBase");
        filter.Definition = Filter();
    }
    ExportCalibration(filter, FOps ? FOps->Database() : QString(), FOps ? FOps->Table() : QString());
}

void TfrmBrLapVid::tbxCheckClick()
{
    if (!FOps)
        return;
    const IidaDataSourcePtr shown = IdaBrowser->DataSource();
    // Copied into locals so that the callback holds its own strings and does not depend on FOps.
    const QString database = FOps->Database(), table = FOps->Table();
    // The callback's answer tells the check whether the user confirmed deleting the listed
    // records.
    CheckVidLaps(*FOps, shown, [database, table](const std::shared_ptr<TVidFile>& Missing) {
        return SelectMissing(Missing, database, table);
    });
    if (IdaBrowser->IsSelected()) {
        // Rows may have been deleted by the check, so the grid, buttons, count and selection
        // status are all brought up to date, even when the user declined.
        IdaBrowser->RereadRecords();
        UpdateControls();
        RestartRecordCounter();
        UpdateSelectionStatus();
    }
}

void TfrmBrLapVid::TBXViewClick()
{
    tVidFileRec sel;
    if (!FOps || !selectedRec(sel))
        return;
    const IVidObjFilePtr track = FOps->OpenTrack();
    if (!track)
        return;
    // The track is checked before closing, so the caller never receives the identifier of an
    // object that is not there. On failure the message appears and the browser stays open.
    if (!track->ObjectExists(sel.Idt)) {
        MessageError(QStringLiteral("Grafický objekt videa nebyl nalezen !"));
        return;
    }
    // Stored before accept() ends the browsing, because Execute reads it right afterwards.
    FLocated = sel.Idt;
    accept();
}

void TfrmBrLapVid::sbtAllClick()
{
    if (!FSelectMode || !IdaBrowser->IsSelected())
        return;
    // Select reads this flag after the form closes and then takes FAllIdts in place of the single
    // record.
    FAll = true;
    FAllIdts = ReadShownLapIdts(IdaBrowser->DataSource());
    // The caller's buffer, when there is one, still receives the selected record, as with an
    // ordinary choice.
    if (FRec)
        IdaBrowser->GetSelected(FRec);
    accept();
}

// ---- the missing-sections browser -------------------------------------------------------

TbrwDelVid::TbrwDelVid(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("brwDelVid"));
    // The OK button is given a new meaning here: accepting the dialog is the user's consent to
    // delete everything listed.
    OkBtn->setText(QStringLiteral("Smazat úseky"));
    Toolbar->addSeparator();
    tbxShow = addTool(Toolbar, "tbxShow", QStringLiteral("Ukázat záznam"), 131);
    connect(tbxShow, &QAction::triggered, this, &TbrwDelVid::tbxShowClick);
    disconnect(IdaBrowser, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, &TbrwDelVid::tbxShowClick);
    // "Smazat úseky" deletes every listed record: it needs no chosen row.
    disconnect(OkBtn, &QPushButton::clicked, this, nullptr);
    // Connected straight to accept, which bypasses the base class's handling of a chosen row. As
    // above, the old link has to be removed first.
    connect(OkBtn, &QPushButton::clicked, this, &QDialog::accept);
}

// Only asks and deletes nothing itself: true means the user accepted the list. Without a table or
// its data source the answer is false, so nothing is confirmed by default.
bool TbrwDelVid::Select(const std::shared_ptr<TVidFile>& Missing, const QString& Database, const QString& Table)
{
    const IidaDataSourcePtr source = Missing ? Missing->GetDataSource() : nullptr;
    if (!source)
        return false;
    // InternalSelect needs a buffer for the chosen record; its content is not used, since the
    // answer concerns the whole list.
    TidaRecordBuffer record(source);
    TbrwDelVid form;
    form.FMissing = Missing;
    form.FDatabase = Database;
    form.FTable = Table;
    return form.InternalSelect(source, VidLapWizards(), BrowserName, QString(), Caption, record.Data());
}

void TbrwDelVid::UpdateControls()
{
    // The base class must run first, as the line enabling OkBtn is there to override its decision.
    TBrowserDlg::UpdateControls();
    tbxShow->setEnabled(IdaBrowser->IsSelected());
    // Deleting needs no chosen row: it deletes them all.
    OkBtn->setEnabled(true);
}

void TbrwDelVid::tbxShowClick()
{
    void* data = nullptr;
    // A double click can arrive with no row selected, for example in an empty list, and then does
    // nothing.
    if (!IdaBrowser->GetSelectedPointer(data) || !data)
        return;
    if (!FMissing)
        return;
    tVidFileRec rec;
    // The temporary table keeps the records without their video; the record
    // is shown as the listed copy holds it.
    FMissing->RecordToRec(data, rec);
    TfrmBrLapVid::ShowRecord(rec, FDatabase, FTable);
}

// ---- the class-name registry ------------------------------------------------------------

void RegisterBrLapVidClass()
{
    // Parameters and results travel in the same map: the creator reads its inputs from it and adds
    // "Idt" or "Idts" for the caller.
    RegisterClassCreator(TfrmBrLapVid::ClassName, [](QVariantMap& Params) {
        const QString caption = Params.value(QStringLiteral("Caption"), VidLapsCaption).toString();
        const QString browser = Params.value(QStringLiteral("BrowserName"), QStringLiteral("LapVid")).toString();
        const QString database = Params.value(QStringLiteral("Database")).toString();
        const QString table = Params.value(QStringLiteral("Table")).toString();
        // Only the exact text "Select" chooses selection mode; a missing or different "Mode" runs
        // the ordinary browser.
        if (Params.value(QStringLiteral("Mode")).toString() == QStringLiteral("Select")) {
            QStringList idts;
            const bool chosen = TfrmBrLapVid::Select(database, table, caption, browser, idts);
            // Stored even when the user cancels. The list is then empty and the return value
            // false.
            Params.insert(QStringLiteral("Idts"), idts);
            return chosen;
        }
        // A missing "AllowView" reads as false, which keeps the map button disabled.
        const TGrfIdt idt = TfrmBrLapVid::Execute(database, table, Params.value(QStringLiteral("AllowView")).toBool(),
                                                  caption, browser);
        // The empty identifier is passed on as an empty text. This branch returns true even if
        // nothing was located, so callers must look at "Idt" to learn the outcome.
        Params.insert(QStringLiteral("Idt"), idt == TGrfIdt() ? QString() : GrfIdtToStr(idt));
        return true;
    });
}
