/*
 * Lists the managers of the video database, each a section table with a track table beside it, and
 * lets the user create, describe, fill, activate and delete them. BuildList gathers them into a
 * temporary in-memory table, and the grid shows that copy. Handlers therefore change the real
 * tables first and then the matching row, found by findRow and shown again by gotoRow. Which
 * manager is active is not kept in the list but asked from the video layer whenever a row is drawn
 * or a button state is worked out. releaseList detaches the grid and drops the temporary table
 * when the form goes.
 */
#include "kernel/layers/video/BrVidMgr.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Records.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LayerVID.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/ImageListIcons.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/video/VidFile.h"
#include "kernel/layers/video/VidMgrDlg.h"
#include "kernel/layers/video/VidObjFile.h"
#include "kernel/layers/video/VideoRoutines.h"
#include "platform/engine/SqlLiterals.h"

#include <QAction>
#include <QApplication>
#include <QHideEvent>
#include <QPainter>
#include <QPalette>
#include <QScopeGuard>
#include <QToolBar>

namespace {

// Must equal VidTrackSuffix of the section browser, since both open the same track table by the
// manager's name and this ending.
const QString TrackSuffix = QStringLiteral("_OBJ");
const QString FieldActMgr = QStringLiteral("ActMgr");
const QString FieldName = QStringLiteral("VidMgrName");
const QString FieldCreated = QStringLiteral("CreationDate");
const QString FieldDesc = QStringLiteral("Description");
const QString FieldCount = QStringLiteral("RecordCount");
const QString FieldStatus = QStringLiteral("Status");
const QString SelectFilterName = QStringLiteral("VidMgrSel");
// The same picture as on the sbtAct button, so the mark in the row and the button that sets it
// look alike.
constexpr int ActiveMgrImage = 70;

// The "active" column is calculated: it has no stored value, and StoredProcedure supplies it on
// request. The others are filled by recInto.
TidaFields ListFields()
{
    return MakeIdaFields({
        TidaField::Make(FieldActMgr, QString(), idaBoolean, 0, fmCalculated, QStringLiteral("Aktivní")),
        TidaField::Make(FieldName, QString(), idaAnsiString, 40, fmData, QStringLiteral("Název správce")),
        TidaField::Make(FieldCreated, QString(), idaDateTime, 0, fmData, QStringLiteral("Datum založení")),
        TidaField::Make(FieldDesc, QString(), idaAnsiString, 80, fmData, QStringLiteral("Popis")),
        TidaField::Make(FieldCount, QString(), idaInt32, 0, fmData, QStringLiteral("Počet záznamů")),
        TidaField::Make(FieldStatus, QString(), idaByte, 0, fmData, QStringLiteral("Stav správce")),
    });
}

// The only index, on the manager's name; findRow activates it and searches by that single value.
TidaIndices ListIndices()
{
    return MakeIdaIndices(
        {TidaIndex::Make(FieldName, FieldName, QStringLiteral("Název správce"), true, true, false, false)});
}

std::shared_ptr<IidaManager> ida()
{
    return Map ? Map->GetIda() : nullptr;
}

// The database assigned to the video layer; empty when there is no map or no such service.
QString videoDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltVid) : QString();
}

// Takes the database from the session if it is already open there and opens it otherwise, so
// callers need not care which came first. Null when there is no session or the opening fails.
IidaDatabasePtr videoDb()
{
    const std::shared_ptr<IidaManager> m = ida();
    const IidaSessionPtr session = m ? m->SessionOpen(m->GetDefaultSession()) : nullptr;
    if (!session)
        return nullptr;
    const QString name = videoDatabase();
    if (IidaDatabasePtr db = session->GetDatabase(name))
        return db;
    return session->DatabaseOpen(name);
}

std::shared_ptr<ILayerVID> videoLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<ILayerVID>(layers->GetLayer(ltVid)) : nullptr;
}

// An empty name stands for "no active manager" and also for a video layer or configuration that is
// not there.
QString activeManager()
{
    const std::shared_ptr<ILayerVID> layer = videoLayer();
    const ILayerVidCfgPtr cfg = layer ? layer->GetVidCfg() : nullptr;
    return cfg ? cfg->GetActVidMgrName() : QString();
}

// Does nothing without the layer's configuration; an empty Name leaves no manager active.
void setActiveManager(const QString& Name)
{
    const std::shared_ptr<ILayerVID> layer = videoLayer();
    if (const ILayerVidCfgPtr cfg = layer ? layer->GetVidCfg() : nullptr)
        cfg->SetActVidMgrName(Name);
}

void dropCachedTrack()
{
    if (const std::shared_ptr<ILayerVID> layer = videoLayer())
        layer->DeactiveVideoMgr();
}

// Without the administration service there is no right at all, so the buttons that need one stay
// off.
bool hasRight(const QString& Name)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(Name);
}

// One of the two networks is enough, as a manager may hold street and road sections alike.
bool networkPresent()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers && (layers->GetLayer(ltStn) || layers->GetLayer(ltRdn));
}

// Enables a button that runs a piece by class name only while that piece is
// in the program; its hint then says why it is off.
void enableWithClass(QAction* Action, bool Enabled, const QString& Class, const QString& Hint)
{
    if (!IsClassRegistered(Class)) {
        Action->setEnabled(false);
        Action->setToolTip(Hint + u'\n' + MissingClassReason(Class));
        return;
    }
    // The plain hint is set here as well, so a reason for a missing class does not stay on a
    // button that has become usable.
    Action->setEnabled(Enabled);
    Action->setToolTip(Hint);
}

// The counterpart of recInto, with the same five stored fields; a field added to one has to be
// added to the other.
tVidMgrRec recFrom(const IidaDataSourcePtr& Source, const void* Rec)
{
    tVidMgrRec r;
    r.VidMgrName = Source->GetTrueValue(Rec, FieldName).toString();
    r.CreationDate = Source->GetTrueValue(Rec, FieldCreated).toDouble();
    r.Description = Source->GetTrueValue(Rec, FieldDesc).toString();
    r.RecordCount = Source->GetTrueValue(Rec, FieldCount).toInt();
    r.Status = tVidStatus(Source->GetTrueValue(Rec, FieldStatus).toInt());
    return r;
}

// Runs an import dialog by its class name for the manager; true when it
// says it imported, with its answers in Params.
bool runImport(const QString& Class, const QString& Manager, QVariantMap& Params)
{
    // Params carries both the request and the answer: the dialog is told the mode, database and
    // table, and leaves its "Result" in the same map. An import that ran but did not set Result to
    // true counts as not done.
    Params = {{QStringLiteral("Mode"), QStringLiteral("Execute")},
              {QStringLiteral("Database"), videoDatabase()},
              {QStringLiteral("Table"), Manager}};
    return RunClassCreator(Class, Params, QStringLiteral("TfrmBrVidMgr")) &&
           Params.value(QStringLiteral("Result")).toBool();
}

// Leaves the calculated field alone. Callers clear a new buffer with RecordNull first, so nothing
// from an earlier record stays in it.
void recInto(const IidaDataSourcePtr& Source, void* Rec, const tVidMgrRec& R)
{
    Source->SetValue(Rec, FieldName, R.VidMgrName);
    Source->SetValue(Rec, FieldCreated, R.CreationDate);
    Source->SetValue(Rec, FieldDesc, R.Description);
    Source->SetValue(Rec, FieldCount, R.RecordCount);
    Source->SetValue(Rec, FieldStatus, int(R.Status));
}

} // namespace

// Builds the full name of a right: "Create" becomes Tools\Vid\Mgr\Create.
QString TfrmBrVidMgr::MgrRight(const QString& Operation)
{
    return QStringLiteral("Tools\\Vid\\Mgr\\") + Operation;
}

TfrmBrVidMgr::TfrmBrVidMgr(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("frmBrVidMgr"));
    const auto button = [this](const char* Name, const QString& Hint, int Image, void (TfrmBrVidMgr::*Click)()) {
        auto* action = new QAction(this);
        action->setObjectName(QLatin1String(Name));
        action->setText(Hint);
        action->setToolTip(Hint);
        SetActionImage(action, Image);
        Toolbar->addAction(action);
        // The focus goes back to the grid after the handler, so the keyboard keeps working on the
        // rows.
        connect(action, &QAction::triggered, this, [this, Click] {
            (this->*Click)();
            IdaBrowser->setFocus();
        });
        return action;
    };
    Toolbar->addSeparator();
    sbtAdd = button("sbtAdd", QStringLiteral("Založení správce videopasportu"), 132, &TfrmBrVidMgr::sbtAddClick);
    sbtEdit = button("sbtEdit", QStringLiteral("Oprava popisu správce videopasportu"), 133, &TfrmBrVidMgr::sbtEditClick);
    sbtDel = button("sbtDel", QStringLiteral("Zrušení správce videopasportu"), 134, &TfrmBrVidMgr::sbtDelClick);
    sbtShow = button("sbtShow", QStringLiteral("Zobrazení obsahu správce videopasportu"), 204,
                     &TfrmBrVidMgr::sbtShowClick);
    sbtFill = button("sbtFill", QStringLiteral("Dávkové naplnění obsahu správce videopasportu"), 162,
                     &TfrmBrVidMgr::sbtFillClick);
    sbtImport = button("sbtImport", QStringLiteral("Import do aktivního správce"), 139, &TfrmBrVidMgr::sbtImportClick);
    // Off until updateImport finds that the selected row is the active manager.
    sbtImport->setEnabled(false);
    sbtAct = button("sbtAct", QStringLiteral("Nastavení aktivního správce videopasportu"), 70,
                    &TfrmBrVidMgr::sbtActClick);
    sbtAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // Limited to this form and its children, so Ctrl+A keeps its usual meaning in other windows.
    sbtAct->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut works wherever the focus is in the form, the grid included.
    addAction(sbtAct);
    sbtRefresh = button("sbtRefresh", QStringLiteral("Aktualizovat seznam správců videopasportu"), 238,
                        &TfrmBrVidMgr::sbtRefreshClick);

    IdaBrowser->SetImages(GuiImageIcons());
    // The handler that was set before is kept and called first, since assigning a new one would
    // otherwise lose its work.
    const auto baseImage = IdaBrowser->OnGetImageIndex;
    IdaBrowser->OnGetImageIndex = [this, baseImage](TCustomVirtualStringTree* Sender, PVirtualNode Node,
                                                    TVTImageKind Kind, int Column, bool& Ghosted, int& ImageIndex) {
        if (baseImage)
            baseImage(Sender, Node, Kind, Column, Ghosted, ImageIndex);
        const IidaDataSourcePtr source = IdaBrowser->DataSource();
        const TidaBrowserRow* row = IdaBrowser->Row(Node);
        // Only the normal picture of the "active" column is decided here; state and overlay
        // pictures and other columns keep what the earlier handler chose.
        if (!source || !row || Kind == ikState || Kind == ikOverlay || Column != source->FieldIndex(FieldActMgr))
            return;
        ImageIndex = ActiveImage(row->Record.data());
    };
    // The pen is set after the earlier handler has run, so the row's own colour is the one that
    // holds.
    const auto basePaint = IdaBrowser->OnPaintText;
    IdaBrowser->OnPaintText = [this, basePaint](TCustomVirtualStringTree* Sender, QPainter& Canvas, PVirtualNode Node,
                                                int Column, TVSTTextType TextType) {
        if (basePaint)
            basePaint(Sender, Canvas, Node, Column, TextType);
        const TidaBrowserRow* row = IdaBrowser->Row(Node);
        if (row)
            Canvas.setPen(RowTextColor(row->Record.data(), IdaBrowser->Selected(Node)));
    };
}

TfrmBrVidMgr::~TfrmBrVidMgr()
{
    releaseList();
}

void TfrmBrVidMgr::releaseList()
{
    // The grid lets go of the table before the table goes.
    if (IdaBrowser)
        IdaBrowser->Deactivate();
    if (FList) {
        FList->Close();
        FList.reset();
    }
    // The name is kept apart from FList because the table is deleted after FList has been let go.
    // Closing may already have removed a temporary table, hence the test that it exists. Clearing
    // the name makes a second call harmless.
    if (!FListName.isEmpty()) {
        if (const IidaDatabasePtr db = videoDb(); db && db->TableExists(FListName))
            db->TableDelete(FListName);
        FListName.clear();
    }
}

// The numbers 0 to 5 give the order of the columns. The status column is never shown, yet it has
// to be in the table because RowTextColor reads it for the row's colour.
TWizardFields TfrmBrVidMgr::Wizards()
{
    return MakeWizardFields({
        TWizardField::Make(FieldActMgr, wtUnchanged, QString(), wvShow, QString(), false, QString(), 20, waDefault,
                           agList, 0, true, wfNone, false, QString()),
        TWizardField::Make(FieldName, wtUnchanged, QString(), wvShow, FieldName, true, QString(), 0, waDefault,
                           agList, 1, true, wfNone, false, QString()),
        TWizardField::Make(FieldCreated, wtUnchanged, QString(), wvShow, QString(), false, QString(), 100, waDefault,
                           agList, 2, true, wfNone, false, QString()),
        TWizardField::Make(FieldDesc, wtUnchanged, QString(), wvShow, QString(), false, QString(), 0, waDefault,
                           agList, 3, true, wfNone, false, QString()),
        TWizardField::Make(FieldCount, wtUnchanged, QString(), wvShow, QString(), false, QString(), 0,
                           waRightJustify, agList, 4, true, wfNone, false, QString()),
        TWizardField::Make(FieldStatus, wtUnchanged, QString(), wvNever, QString(), false, QString(), 0, waDefault,
                           agList, 5, true, wfNone, false, QString()),
    });
}

// Reports an error only for a link table that is there and wrong. A manager without a track file,
// without the link object or with an object of another class gets vsOK, so it is neither greyed
// nor warned about.
tVidStatus TfrmBrVidMgr::LinkStatus(const QString& Database, const QString& Manager)
{
    TIdaError error;
    const IVidObjFilePtr track = TVidObjFile::Open(Database, Manager + TrackSuffix, false, error);
    if (!track)
        return vsOK;
    // Closes the track file on all the returns that follow.
    const auto close = qScopeGuard([&track] { track->Close(); });
    // The link table is a single object of the track file, found by its kind with the other parts
    // zero.
    const TGrfIdt idt = TGrfIdt::Make(tObjLinkTable::Kind, 0, 0, 0);
    if (!track->ObjectExists(idt))
        return vsOK;
    const auto links = std::dynamic_pointer_cast<tObjLinkTable>(track->ObjectRead(idt));
    if (!links)
        return vsOK;
    if (!links->LinkExists(VideoLinkName))
        return vsErrLink;
    // The link has to lead to the definition table of the same database. One that names the right
    // table in another database is an error too; letter case does not matter.
    const TIdaFullName link = links->Link(VideoLinkName);
    if (!AnsiSameText(link.DatabaseName, Database) || !AnsiSameText(link.TableName, VideoDefTableName))
        return vsErrLink;
    return vsOK;
}

bool TfrmBrVidMgr::BuildList()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Puts the cursor back on the failure returns as well.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    const std::shared_ptr<IidaManager> m = ida();
    const IidaDatabasePtr db = videoDb();
    if (!m || !db)
        return false;
    const QString database = videoDatabase();
    // A refresh empties the table it already has instead of opening another, so the grid's data
    // source and FListName stay valid.
    if (FList) {
        if (!FList->Clear())
            return false;
    } else {
        const QString name = db->GetUniqueTableName(QStringLiteral("<_VIDMGR"), QStringLiteral(">"));
        if (name.isEmpty())
            return false;
        FList = m->TableOpen(m->GetDefaultSession(), database, name, QString(), ListFields(), ListIndices(),
                             TidaTableInfo(), TidaTableOpenOptions{ooInMemory, ooCanCreate, ooTemporary}, {},
                             nullptr);
        if (!FList)
            return false;
        // Noted only after the table has opened, so releaseList deletes just a table that this
        // form made.
        FListName = name;
    }
    QStringList tables;
    db->TableList(tables);
    TidaRecordBuffer rec(FList);
    for (const QString& table : tables) {
        // The temporary list lives in the same database and may turn up among its tables.
        if (AnsiSameText(table, FListName))
            continue;
        TidaTableInfo info;
        // The file type picks out the managers; track tables and tables of other kinds are passed
        // over, as are those whose information cannot be read.
        if (!db->TableInfo(table, QString(), info) || info.FileType != ftVidMgr)
            continue;
        tVidMgrRec r;
        r.VidMgrName = table;
        r.Description = info.Comment;
        r.CreationDate = info.Created;
        // A manager that cannot be opened is still listed, only without a count read from it, so
        // the user can see it and remove it.
        if (const IidaTablePtr t = m->TableOpen(m->GetDefaultSession(), database, table, QString())) {
            r.RecordCount = t->GetRecordCount();
            t->Close();
        }
        r.Status = LinkStatus(database, table);
        // One buffer serves all the managers, so it is cleared before each is written into it.
        FList->RecordNull(rec.Data());
        recInto(FList, rec.Data(), r);
        FList->RecordAdd(rec.Data());
    }
    // The index is activated after the filling, and the list then stands on the first manager by
    // name.
    FList->ActivatePrimaryIndex();
    FList->First();
    return true;
}

bool TfrmBrVidMgr::Prepare(bool Selecting)
{
    FSelecting = Selecting;
    if (!BuildList())
        return false;
    const QString active = activeManager();
    // Choosing a manager leaves out the active one. With A active, the filter keeps the rows whose
    // VidMgrName differs from 'A'; with none active, all the managers are offered.
    if (Selecting && !active.isEmpty())
        FList->FilterApply(SelectFilterName, FieldName + QStringLiteral("<>") + SqlQuotedStr(active));
    return true;
}

void TfrmBrVidMgr::Execute()
{
    try {
        // The form is a local object, so its destructor has dropped the temporary table by the
        // time Execute returns.
        TfrmBrVidMgr form;
        if (!form.Prepare(false)) {
            MessageError(QStringLiteral("Chyba založení tabulky pro správu videopasportu !"));
            return;
        }
        form.InternalExecute(form.FList, Wizards(), QStringLiteral("VidMgr"), QString(), Caption);
    } catch (const Exception& e) {
        ShowDialogException(e, ClassName);
    }
}

bool TfrmBrVidMgr::Select(tVidMgrRec& Rec)
{
    try {
        TfrmBrVidMgr form;
        if (!form.Prepare(true)) {
            MessageError(QStringLiteral("Chyba založení tabulky pro správu videopasportu !"));
            return false;
        }
        TidaRecordBuffer rec(form.FList);
        // The buffer goes in with the wanted name and comes back with the chosen record. An empty
        // Rec.VidMgrName sends it in cleared, with no row asked for.
        form.FList->RecordNull(rec.Data());
        if (!Rec.VidMgrName.isEmpty())
            form.FList->SetValue(rec.Data(), FieldName, Rec.VidMgrName);
        if (!form.InternalSelect(form.FList, Wizards(), QStringLiteral("VidMgrSel"), QString(), Caption, rec.Data()))
            return false;
        const tVidMgrRec chosen = recFrom(form.FList, rec.Data());
        if (chosen.VidMgrName.isEmpty())
            return false;
        // Rec changes only on success; after a cancel or an empty name the caller still has what
        // it passed in.
        Rec = chosen;
        // The caller gets vsOK even for a row shown as wrong, so the link status does not leave
        // this browser.
        Rec.Status = vsOK;
        return true;
    } catch (const Exception& e) {
        ShowDialogException(e, ClassName);
        return false;
    }
}

// The parameter has a trailing underscore so that it does not hide the constant FieldName, which
// the body needs to read the manager's name. The value is worked out anew on each call, so a
// change of the active manager needs no change in the list.
void TfrmBrVidMgr::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName_, QVariant& Value)
{
    TBrowserDlg::StoredProcedure(Rec, FieldIndex, FieldName_, Value);
    if (FList && FieldName_.compare(FieldActMgr, Qt::CaseInsensitive) == 0)
        Value = AnsiSameText(FList->GetTrueValue(Rec, FieldName).toString(), activeManager());
}

// Rows with a wrong link are grey. When such a row is selected it takes a palette colour of its
// own, so it still differs from the other selected rows.
QColor TfrmBrVidMgr::RowTextColor(const void* Rec, bool Selected) const
{
    const QPalette& p = palette();
    const bool wrong = FList && FList->GetTrueValue(Rec, FieldStatus).toInt() == vsErrLink;
    if (wrong)
        return Selected ? p.color(QPalette::ToolTipBase) : QColor(Qt::gray);
    return Selected ? p.color(QPalette::Window) : p.color(QPalette::WindowText);
}

// Gives -1, no picture, for rows that are not active. With no active manager the names are not
// compared at all, so an empty name cannot match.
int TfrmBrVidMgr::ActiveImage(const void* Rec) const
{
    if (!FList)
        return -1;
    const QString active = activeManager();
    return !active.isEmpty() && AnsiSameText(FList->GetTrueValue(Rec, FieldName).toString(), active) ? ActiveMgrImage
                                                                                                     : -1;
}

// True guarantees a manager's name in Rec; the button handlers rely on this and test nothing more.
bool TfrmBrVidMgr::SelectedRec(tVidMgrRec& Rec)
{
    if (!FList || !IdaBrowser->IsSelected())
        return false;
    TidaRecordBuffer rec(FList);
    if (!IdaBrowser->GetSelected(rec.Data()))
        return false;
    Rec = recFrom(FList, rec.Data());
    return !Rec.VidMgrName.isEmpty();
}

void TfrmBrVidMgr::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    // The base class may call this before the constructor has made the buttons. sbtRefresh is made
    // last, so once it exists the others do too.
    if (!sbtRefresh)
        return;
    const bool selected = IdaBrowser->IsSelected();
    // While a manager is being chosen, the buttons that change something stay off; showing the
    // content and refreshing remain.
    const bool edit = !FSelecting && !SelectMode();
    const bool network = networkPresent();
    sbtAdd->setEnabled(edit && hasRight(MgrRight(QStringLiteral("Create"))));
    sbtDel->setEnabled(selected && edit && hasRight(MgrRight(QStringLiteral("Del"))));
    enableWithClass(sbtFill, selected && network && edit && hasRight(MgrRight(QStringLiteral("Fill"))),
                    ImportVidClass, QStringLiteral("Dávkové naplnění obsahu správce videopasportu"));
    sbtEdit->setEnabled(selected && edit && hasRight(MgrRight(QStringLiteral("Edit"))));
    // Showing needs a network to find the sections in, but no right.
    enableWithClass(sbtShow, selected && network, LapBrowserClass,
                    QStringLiteral("Zobrazení obsahu správce videopasportu"));
    sbtAct->setEnabled(selected && edit);
    sbtRefresh->setEnabled(true);
    updateImport();
}

// Separate from UpdateControls because sbtActClick needs just this part: import goes only into the
// active manager, so activating another row changes the button. A hidden form leaves it off, in
// agreement with hideEvent.
void TfrmBrVidMgr::updateImport()
{
    bool enabled = false;
    tVidMgrRec r;
    if (isVisible() && SelectedRec(r))
        enabled = !FSelecting && !SelectMode() && hasRight(MgrRight(QStringLiteral("Import"))) &&
                  AnsiSameText(r.VidMgrName, activeManager());
    enableWithClass(sbtImport, enabled, ImportMgrClass, QStringLiteral("Import do aktivního správce"));
}

void TfrmBrVidMgr::hideEvent(QHideEvent* e)
{
    TBrowserDlg::hideEvent(e);
    if (sbtImport)
        sbtImport->setEnabled(false);
}

bool TfrmBrVidMgr::findRow(const QString& Name, void* Rec)
{
    if (!FList)
        return false;
    // The search value is matched against the active index, so the index on the name has to be
    // active first. A hit also makes the row current in FList, which sbtDelClick uses to delete
    // it.
    FList->ActivatePrimaryIndex();
    return FList->RecordFindF({Name}, Rec, false);
}

// Rereads the grid around the named row, or from the start when the row is not found, for instance
// because it was removed. FList must be open, as the buffer is built from it.
void TfrmBrVidMgr::gotoRow(const QString& Name)
{
    TidaRecordBuffer rec(FList);
    if (findRow(Name, rec.Data()))
        IdaBrowser->RereadFromRecord(rec.Data());
    else
        IdaBrowser->RereadRecords();
    UpdateControls();
}

// For changes that leave no single row to go to, a deletion or a rebuilt list; the record counter
// is restarted because the number of rows may differ.
void TfrmBrVidMgr::afterListChange()
{
    IdaBrowser->RereadRecords();
    UpdateControls();
    RestartRecordCounter();
}

// Gives -1 when the table cannot be opened, which refreshCount tells apart from 0 for an empty
// manager.
int32_t TfrmBrVidMgr::managerCount(const QString& Name)
{
    const std::shared_ptr<IidaManager> m = ida();
    if (!m)
        return -1;
    TIdaError error;
    const IVidFilePtr table = TVidFile::Open(m->GetSession(m->GetDefaultSession()), videoDatabase(), Name, QString(),
                                             error, false);
    if (!table)
        return -1;
    const int32_t count = table->RecordCount();
    table->Close();
    return count;
}

void TfrmBrVidMgr::refreshCount(const QString& Name)
{
    const int32_t count = managerCount(Name);
    TidaRecordBuffer rec(FList);
    // A list showing 5 for a table that now has 7 records is corrected to 7. A failed count of -1,
    // a row that is gone or an equal number leaves the list and the grid's position alone.
    if (count < 0 || !findRow(Name, rec.Data()) || FList->GetTrueValue(rec.Data(), FieldCount).toInt() == count)
        return;
    FList->SetValue(rec.Data(), FieldCount, count);
    if (!FList->RecordModify(rec.Data(), false)) {
        MessageError(QStringLiteral("Chyba při aktualizaci záznamu !"));
        return;
    }
    gotoRow(Name);
}

void TfrmBrVidMgr::sbtAddClick()
{
    QString name, desc;
    if (!TfrmVidMgr::Execute(name, desc, true))
        return;
    const std::shared_ptr<IidaManager> m = ida();
    if (!m || !FList)
        return;
    const QString database = videoDatabase();
    TIdaError error;
    // The last argument is true only here, where the manager is new; the other openings of a
    // section table pass false. Both tables are closed at once, as they only have to exist.
    const IVidFilePtr table = TVidFile::Open(m->GetSession(m->GetDefaultSession()), database, name, desc, error, true);
    if (!table) {
        MessageError(IdaErrorToStr(error));
        return;
    }
    table->Close();
    const IVidObjFilePtr track = TVidObjFile::Open(database, name + TrackSuffix, true, error);
    if (!track) {
        MessageError(IdaErrorToStr(error));
        return;
    }
    track->Close();
    // The row is put together from the entered values, so the whole list need not be built again
    // for one new manager.
    tVidMgrRec r;
    r.VidMgrName = name;
    r.CreationDate = Date();
    r.Description = desc;
    TidaRecordBuffer rec(FList);
    FList->RecordNull(rec.Data());
    recInto(FList, rec.Data(), r);
    if (!FList->RecordAdd(rec.Data())) {
        MessageError(QStringLiteral("Chyba vložení záznamu správy videopasportu !"));
        return;
    }
    gotoRow(name);
    RestartRecordCounter();
}

void TfrmBrVidMgr::sbtEditClick()
{
    tVidMgrRec r;
    if (!SelectedRec(r))
        return;
    // The dialog works on copies; r.VidMgrName stays the key by which the row and the table are
    // found.
    QString name = r.VidMgrName, desc = r.Description;
    if (!TfrmVidMgr::Execute(name, desc, false))
        return;
    TidaRecordBuffer rec(FList);
    if (!findRow(r.VidMgrName, rec.Data()))
        return;
    const std::shared_ptr<IidaManager> m = ida();
    TIdaError error;
    const IVidFilePtr table = m ? TVidFile::Open(m->GetSession(m->GetDefaultSession()), videoDatabase(),
                                                 r.VidMgrName, desc, error, false)
                                : nullptr;
    if (!table) {
        // Without a database manager no opening was tried and error is still empty, so a general
        // opening error is shown instead of a blank one.
        MessageError(IdaErrorToStr(error.Number != idaNone ? error : TIdaError(idaTblOpened)));
        return;
    }
    // The information is read whole and only the comment replaced, so the table's other properties
    // are written back unchanged.
    TidaTableInfo info = table->GetTableInfo();
    info.Comment = desc;
    table->SetTableInfo(info);
    // Taken before Close, so that it speaks of the write and not of the closing.
    const TIdaError written = table->GetLastError();
    table->Close();
    if (written.Number != idaNone) {
        MessageError(IdaErrorToStr(written));
        return;
    }
    // The row follows only after the table has accepted the description, so the list does not show
    // a text that was not stored.
    FList->SetValue(rec.Data(), FieldDesc, desc);
    if (!FList->RecordModify(rec.Data(), false)) {
        MessageError(QStringLiteral("Chyba při opravě záznamu !"));
        return;
    }
    gotoRow(r.VidMgrName);
}

// Both tables go in one transaction: if the second deletion or the commit fails, the rollback
// brings the first table back and the manager stays whole. False without any change when the
// database or the transaction is not to be had.
bool TfrmBrVidMgr::DropManager(const QString& Database, const QString& Manager)
{
    const std::shared_ptr<IidaManager> m = ida();
    const IidaSessionPtr session = m ? m->SessionOpen(m->GetDefaultSession()) : nullptr;
    IidaDatabasePtr db = session ? session->GetDatabase(Database) : nullptr;
    if (!db && session)
        db = session->DatabaseOpen(Database);
    if (!db || !db->TransactionStart(false))
        return false;
    // A manager whose track file is already gone is removed all the same.
    const QString track = Manager + TrackSuffix;
    bool ok = db->TableDelete(Manager) && (!db->TableExists(track) || db->TableDelete(track));
    if (ok)
        ok = db->TransactionCommit();
    if (!ok)
        db->TransactionRollback();
    return ok;
}

void TfrmBrVidMgr::sbtDelClick()
{
    tVidMgrRec r;
    if (!SelectedRec(r))
        return;
    if (!MessageQuestionFmt(QStringLiteral("Zrušit správce: %s ?"), {r.VidMgrName}))
        return;
    // Settled before the deletion and used twice: the layer has to let go of the track file first,
    // and the setting is cleared at the end.
    const bool active = AnsiSameText(r.VidMgrName, activeManager());
    if (active)
        dropCachedTrack();
    if (!DropManager(videoDatabase(), r.VidMgrName)) {
        MessageErrorFmt(QStringLiteral("Chyba při mazání správce: %s ?"), {r.VidMgrName});
        return;
    }
    TidaRecordBuffer rec(FList);
    // RecordDelete works on the current record, which findRow has just made the wanted one.
    if (findRow(r.VidMgrName, rec.Data()))
        FList->RecordDelete();
    afterListChange();
    // Cleared only after a successful deletion; when it fails, the function has returned above and
    // the manager remains active.
    if (active)
        setActiveManager(QString());
}

void TfrmBrVidMgr::sbtActClick()
{
    tVidMgrRec r;
    if (!SelectedRec(r))
        return;
    // Done even when the row is already the active manager, so pressing the button again makes the
    // layer give up what it holds of it.
    dropCachedTrack();
    if (!AnsiSameText(r.VidMgrName, activeManager())) {
        // Only a warning: the manager becomes active all the same.
        if (r.Status == vsErrLink)
            MessageWarning(QStringLiteral(
                "Vybraný správce videopasportu nemá korektní tabulku def.souborů.<br>Zobrazování bodem nemusí být "
                "správné !<br>(doporučujeme vyrobit správce videopasportu znovu)"));
        setActiveManager(r.VidMgrName);
    }
    updateImport();
    // Redrawing is enough, because the mark and the "active" column are worked out from the
    // layer's setting at that moment.
    IdaBrowser->RefreshRecords();
    IdaBrowser->viewport()->update();
}

void TfrmBrVidMgr::sbtFillClick()
{
    tVidMgrRec r;
    if (!SelectedRec(r))
        return;
    QVariantMap params;
    if (!runImport(ImportVidClass, r.VidMgrName, params))
        return;
    TidaRecordBuffer rec(FList);
    if (!findRow(r.VidMgrName, rec.Data())) {
        MessageError(QStringLiteral("Chyba při aktualizaci záznamu !"));
        return;
    }
    // The dialog's own count is used when it gives one, which spares opening the table again;
    // otherwise the records are counted.
    const int32_t count = params.contains(QStringLiteral("Count")) ? params.value(QStringLiteral("Count")).toInt()
                                                                   : managerCount(r.VidMgrName);
    FList->SetValue(rec.Data(), FieldCount, count);
    if (!FList->RecordModify(rec.Data(), false)) {
        MessageError(QStringLiteral("Chyba při aktualizaci záznamu !"));
        return;
    }
    gotoRow(r.VidMgrName);
}

void TfrmBrVidMgr::sbtImportClick()
{
    tVidMgrRec r;
    if (!SelectedRec(r))
        return;
    QVariantMap params;
    // The count is read from the table after the import, and the row is rewritten only if it
    // differs.
    if (runImport(ImportMgrClass, r.VidMgrName, params))
        refreshCount(r.VidMgrName);
}

void TfrmBrVidMgr::sbtShowClick()
{
    tVidMgrRec r;
    if (!SelectedRec(r))
        return;
    // Goes by the count in the list, so records added elsewhere are seen only after a refresh.
    if (r.RecordCount == 0) {
        MessageInfo(QStringLiteral("Správce videopasportu je prázdný."));
        return;
    }
    if (const std::shared_ptr<ILayerVID> layer = videoLayer())
        layer->ShowVideoLap(r.VidMgrName, false);
    // Records may have changed while the sections were shown, so the count is checked again once
    // the call returns.
    refreshCount(r.VidMgrName);
}

void TfrmBrVidMgr::sbtRefreshClick()
{
    if (!BuildList()) {
        MessageError(QStringLiteral("Chyba založení tabulky pro správu videopasportu !"));
        return;
    }
    // The list has been emptied and filled again under the grid, so the rows have to be reread and
    // counted anew.
    afterListChange();
}

// Lets other parts run this browser by its class name. With Mode "Select" the map brings the name
// to start from and takes back the chosen manager's name, date, description and count; a cancel
// returns false and leaves the map as it was. Any other mode opens the browser for administration
// and returns true.
void RegisterBrVidMgrClass()
{
    RegisterClassCreator(TfrmBrVidMgr::ClassName, [](QVariantMap& Params) {
        if (Params.value(QStringLiteral("Mode")).toString() == QLatin1String("Select")) {
            tVidMgrRec rec;
            rec.VidMgrName = Params.value(QStringLiteral("VidMgrName")).toString();
            if (!TfrmBrVidMgr::Select(rec))
                return false;
            Params.insert(QStringLiteral("VidMgrName"), rec.VidMgrName);
            Params.insert(QStringLiteral("CreationDate"), rec.CreationDate);
            Params.insert(QStringLiteral("Description"), rec.Description);
            Params.insert(QStringLiteral("RecordCount"), rec.RecordCount);
            return true;
        }
        TfrmBrVidMgr::Execute();
        return true;
    });
}
