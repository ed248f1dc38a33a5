/*
 * Shows reminders in a table browser and carries out the toolbar's actions on the selected row or
 * on all rows. Each static entry builds a local form, sets its permission flags, calls Prepare to
 * open the files and then hands the list to the browser; Prepare has to succeed first, because the
 * later steps use the files without opening them. Per-user lists work on a temporary copy that
 * joins reminders with the user's reading state, while the management list works on the reminder
 * table directly. A null FSelectFile is what tells the two modes apart. Changes are therefore
 * written to the real tables first, archived, repeated in the copy if there is one, and then
 * reread by the browser.
 */
#include "kernel/registers/gui/ReminderBrw.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/PaintMgr.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/gui/MapGUI.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/registers/gui/ReminderDlg.h"
#include "kernel/registers/gui/ReminderRoutines.h"
#include "kernel/registers/gui/TbReminder.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

using namespace reminders;

namespace {

const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
// Common prefix of the keys under which the optional messages of the object search are identified.
// The two "nothing found" messages use the same full key, so they count as one message.
const QString FindKey = QStringLiteral("Výběr objektů dle připomínky\\");
// DocumentsImage and ObjectImage are image indexes for cells of the browser; ViewMemoryIcon goes
// to the map window with the remembered view.
constexpr int DocumentsImage = 137;
constexpr int ObjectImage = 19;
constexpr int ViewMemoryIcon = 365;

// Linear search by exact name. The pointer leads into the caller's list, so it is valid only while
// that list is neither changed in size nor destroyed.
TWizardField* Column(TWizardFields& Wizards, const char* Name)
{
    for (TWizardField& w : Wizards)
        if (w.Name == QLatin1String(Name))
            return &w;
    return nullptr;
}

// A name that isn't among the wizards is passed over silently, so a mistyped column name shows up
// only as a column with the wrong visibility.
void SetVisible(TWizardFields& Wizards, const char* Name, TWizardVisible Visible)
{
    if (TWizardField* w = Column(Wizards, Name))
        w->Visible = Visible;
}

// The active user's number as decimal text for the SQL conditions; being digits only, it needs no
// quoting there.
QString UserText()
{
    return QString::number(ReminderActiveUser());
}

TMapGUI* Gui()
{
    return MapGUI();
}

} // namespace

TReminderBrw::TReminderBrw(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("ReminderBrw"));
    setWindowTitle(QStringLiteral("Seznam připomínek"));
    // Makes one plain toolbar action. The handler is passed as a member pointer and kept by value
    // in the connection, so it stays valid after this lambda has gone. Captions are decoded as
    // UTF-8 because they contain Czech letters.
    const auto item = [this](const char* Name, const char* Caption, void (TReminderBrw::*Click)()) {
        QAction* a = Toolbar->addAction(QString::fromUtf8(Caption));
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(QString::fromUtf8(Caption));
        a->setStatusTip(QString::fromUtf8(Caption));
        connect(a, &QAction::triggered, this, [this, Click] { (this->*Click)(); });
        return a;
    };
    // Makes a toolbar button with a two-item menu: the current row or all rows. Act and All are
    // references to the members, so the caller's pointers are set here. View is bound into both
    // connections, which lets the find and the show menus share one handler.
    const auto submenu = [this](const char* Name, const char* Caption, const char* Hint, bool View,
                                QAction*& Act, QAction*& All, const char* ActName, const char* AllName) {
        auto* menu = new QMenu(this);
        Act = menu->addAction(QStringLiteral("Aktuálního"));
        Act->setObjectName(QString::fromLatin1(ActName));
        All = menu->addAction(QStringLiteral("Všech v seznamu"));
        All->setObjectName(QString::fromLatin1(AllName));
        connect(Act, &QAction::triggered, this, [this, View] { mniObjektyFindClick(false, View); });
        connect(All, &QAction::triggered, this, [this, View] { mniObjektyFindClick(true, View); });
        QAction* a = new QAction(QString::fromUtf8(Caption), this);
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(QString::fromUtf8(Hint));
        a->setStatusTip(QString::fromUtf8(Hint));
        a->setMenu(menu);
        Toolbar->addAction(a);
        // The tool button exists only once the action has been added to the toolbar, so this has
        // to follow addAction. InstantPopup opens the menu on a plain click; the action itself has
        // no handler of its own that a click could run.
        if (auto* button = qobject_cast<QToolButton*>(Toolbar->widgetForAction(a)))
            button->setPopupMode(QToolButton::InstantPopup);
        return a;
    };
    Toolbar->addSeparator();
    mniRecordShow = item("mniRecordShow", "Prohlížení záznamu", &TReminderBrw::mniRecordShowClick);
    mniRecordEdit = item("mniRecordEdit", "Editace záznamu", &TReminderBrw::mniRecordEditClick);
    mniRecordAdd = item("mniRecordAdd", "Přidání záznamu", &TReminderBrw::mniRecordAddClick);
    mniRecordDelete = item("mniRecordDelete", "Vymazání záznamu", &TReminderBrw::mniRecordDeleteClick);
    Toolbar->addSeparator();
    mniDocumentsShow = item("mniDocumentsShow", "Prohlížení dokumentace", &TReminderBrw::mniDocumentsShowClick);
    mniDocumentsEdit = item("mniDocumentsEdit", "Editace dokumentace", &TReminderBrw::mniDocumentsEditClick);
    Toolbar->addSeparator();
    mniObjektyFind = submenu("mniObjektyFind", "Vyhledání objektů", "Vyhledání vyhovujících objektů do výběru", false,
                             mniObjektyFindAct, mniObjektyFindAll, "mniObjektyFindAct", "mniObjektyFindAll");
    mniZobrazMenu = submenu("mniZobrazMenu", "Zobrazení objektů",
                            "Vyhledání vyhovujících objektů do výběru a \r\nzobrazení v mapě", true, mniObjektyViewAct,
                            mniObjektyViewAll, "mniObjektyViewAct", "mniObjektyViewAll");
    Toolbar->addSeparator();
    mniAkcept = item("mniAkcept", "Akceptování připomínky", &TReminderBrw::mniAkceptClick);
    // Replaces the short hint that item() derived from the caption.
    mniAkcept->setToolTip(QStringLiteral("Akceptování připomínky (na stav přečteno)"));
    mniAkcept->setStatusTip(mniAkcept->toolTip());

    // The browser's own handler is saved before the member is overwritten. The new handler calls
    // it first and then changes only the date column, so the other columns keep the browser's
    // look.
    const auto basePaint = IdaBrowser->OnPaintText;
    IdaBrowser->OnPaintText = [this, basePaint](TCustomVirtualStringTree* Sender, QPainter& Canvas, PVirtualNode Node,
                                                int ColumnIndex, TVSTTextType TextType) {
        if (basePaint)
            basePaint(Sender, Canvas, Node, ColumnIndex, TextType);
        const IidaDataSourcePtr source = IdaBrowser->DataSource();
        const TidaBrowserRow* row = IdaBrowser->Row(Node);
        const IReminderFilePtr shown = Shown();
        // Columns are compared by field index looked up by name, so the check doesn't depend on
        // where the field stands in the source.
        if (!source || !row || !shown || ColumnIndex != source->FieldIndex("Dat"))
            return;
        TReminderRec r;
        shown->RecordToRec(row->Record.data(), r);
        bool bold = false;
        // The UnRead text is needed only for the management list. In a per-user list DateColor
        // goes by the row's status instead, so an empty string is passed.
        const QString unread = FSelectFile ? QString()
                                           : source->GetValue(row->Record.data(), QStringLiteral("UnRead")).toString();
        Canvas.setPen(DateColor(r, FSelectFile != nullptr, unread, bold));
        QFont font = Canvas.font();
        font.setBold(bold);
        Canvas.setFont(font);
    };
    const auto baseImage = IdaBrowser->OnGetImageIndex;
    // Chained like the paint handler. Documents holds a count and ObjExist a flag; for example, a
    // count of 3 gives DocumentsImage and a count of 0 gives index 0.
    IdaBrowser->OnGetImageIndex = [this, baseImage](TCustomVirtualStringTree* Sender, PVirtualNode Node,
                                                    TVTImageKind Kind, int ColumnIndex, bool& Ghosted, int& Index) {
        if (baseImage)
            baseImage(Sender, Node, Kind, ColumnIndex, Ghosted, Index);
        const IidaDataSourcePtr source = IdaBrowser->DataSource();
        const TidaBrowserRow* row = IdaBrowser->Row(Node);
        if (!source || !row)
            return;
        const int field = ColumnIndex;
        if (field == source->FieldIndex("Documents"))
            Index = source->GetValue(row->Record.data(), field).toInt() > 0 ? DocumentsImage : 0;
        else if (field == source->FieldIndex("ObjExist"))
            Index = source->GetValue(row->Record.data(), field).toBool() ? ObjectImage : 0;
    };
    // In selection mode a double click must not open the record's dialog, so it is ignored here.
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] {
        if (!FSelectMode)
            mniRecordShowClick();
    });
}

TReminderBrw::~TReminderBrw() = default;

// The date is tested first, so it outranks the reading state: an unread reminder for tomorrow is
// dark blue and not bold, and turns red and bold only when its day comes. Bold is set on every
// path, so the caller's old value doesn't matter.
QColor TReminderBrw::DateColor(const TReminderRec& Rec, bool PerUser, const QString& UnReadText, bool& Bold)
{
    Bold = false;
    if (DateOf(Rec.Date) > Date())
        return QColor(Qt::darkBlue);
    if (PerUser) {
        if (Rec.Status == tsr_UnRead) {
            Bold = true;
            return QColor(Qt::red);
        }
        return QPalette().color(QPalette::WindowText);
    }
    return UnReadText.isEmpty() ? QPalette().color(QPalette::WindowText) : QColor(Qt::red);
}

// ---------------------------------------------------------------- opening

bool TReminderBrw::Prepare(TListKind Kind, const QString& Condition)
{
    // Opens the files in a fixed order and stops at the first failure. The right to view is
    // checked before anything is opened. The caller must not go on to Run after false, since
    // Shown() may then be null.
    FKind = Kind;
    if (!Granted(RightView)) {
        Warn(QStringLiteral("Nemáte právo prohlížet historii připomínek!"));
        return false;
    }
    FReminderFile = OpenReminders();
    if (!FReminderFile)
        return false;
    FUserReminderFile = OpenUserReminders();
    if (!FUserReminderFile)
        return false;
    FLinkReminderFile = OpenWorkLinks(QStringLiteral("soubor vazby připomínek objektu "));
    if (!FLinkReminderFile)
        return false;
    // Management stops here on purpose: with no copy made, FSelectFile stays null, Shown() returns
    // the reminder table, and the handlers skip their updates of the copy.
    if (Kind == lkManage)
        return true;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString db = FReminderFile->GetDatabaseName();
    TIdaError error;
    IidaSessionPtr session;
    // A unique name keeps lists opened at the same time from sharing one copy. Without a manager
    // the name stays empty, and that is reported by the same message as a copy that fails to open.
    const QString copyName =
        ida ? TIdaFile::UniqueTempTableName(*ida, db, QStringLiteral("<Reminders"), session, error) : QString();
    if (copyName.isEmpty() ||
        !TReminderFile::Open(db, copyName, FSelectFile, error, ReminderCopyOptions(), QString())) {
        MessageOpenError(QStringLiteral("selektivní soubor připomínky "), db, copyName, error);
        return false;
    }
    // An empty condition leaves the copy empty. Execute relies on this and calls Fill itself once
    // it knows the object's reminders.
    if (!Condition.isEmpty())
        Fill(Condition);
    return true;
}

void TReminderBrw::Fill(const QString& Condition)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida || !FSelectFile)
        return;
    // The INSERT names no target columns, so values are matched by position: the order of this
    // SELECT must be that of the copy's fields, with Status last. The join gives one row for each
    // user of a reminder, so the condition has to name one user. A reminder addressed to users 7
    // and 9 would otherwise enter twice; with Usr.User=7 it enters once, with the status of user
    // 7.
    const QString sql =
        QStringLiteral("INSERT INTO \"") + FSelectFile->GetTableName() + QStringLiteral("\" SELECT ") +
        QStringLiteral("Rem.Id,Rem.Dat,Rem.Content,Rem.Comment,Rem.CreationTime,Rem.CreationUser,Rem.UpdateTime,"
                       "Rem.UpdateUser") +
        QStringLiteral(",Usr.Status FROM \"") + ReminderTableName + QStringLiteral("\" as Rem ") +
        QStringLiteral("LEFT JOIN \"") + UserReminderTableName + QStringLiteral("\" as Usr ON (Rem.Id=Usr.Id) ") +
        Condition;
    ida->ExecQuery(ida->GetDefaultSession(), FSelectFile->GetDatabaseName(), QString(),
                                              sql, 60000);
    // A failed query is reported but not returned to the caller, so the list opens with whatever
    // the copy holds.
    if (ida->GetLastError().Number != idaNone)
        MessageError(QStringLiteral("Chyba při vykonání přípravného dotazu"));
}

void TReminderBrw::Run(TListKind Kind, const QString& Caption, const QString& BrowserName, void* SelectRec)
{
    // Management keeps the Read and UnRead columns, which concern all users, and drops Status; a
    // per-user list does the reverse, since its copy has one status for each row.
    TWizardFields wizards = ReminderWizards();
    if (Kind == lkManage) {
        SetVisible(wizards, "Id", wvHide);
        SetVisible(wizards, "Status", wvNever);
        SetVisible(wizards, "ObjExist", wvHide);
    } else {
        SetVisible(wizards, "Read", wvNever);
        SetVisible(wizards, "UnRead", wvNever);
        SetVisible(wizards, "Status", wvShow);
    }
    // Needs the files from Prepare. The source is the copy for a per-user list and the reminder
    // table for management.
    const IidaDataSourcePtr source = Shown()->GetDataSource();
    if (SelectRec)
        InternalSelect(source, wizards, BrowserName, BrowserName, Caption, SelectRec);
    else
        InternalExecute(source, wizards, BrowserName, BrowserName, Caption);
}

// The list of one object. This is the only entry that sets FInsert and FIdt, so adding is offered
// only here and a new reminder can be linked to the object straight away.
void TReminderBrw::Execute(const TGrfIdt& aIdt, bool aEditable)
{
    TReminderBrw form;
    form.FIdt = aIdt;
    form.FEditable = aEditable;
    form.FInsert = aEditable;
    form.FAkcept = true;
    // The copy is filled only when the object has reminders.
    if (!form.Prepare(lkObject, QString()))
        return;
    TReminderIds own, linked;
    // The conditions are evaluated left to right, so the object's links are read only if the
    // user's records could be read. The test for an empty list also keeps an "in ()" without
    // values out of the SQL; the list then opens empty and can still be added to.
    if (form.FUserReminderFile->RecordsRead(ReminderActiveUser(), own) &&
        form.FLinkReminderFile->RecordsRead(aIdt, linked) && !linked.isEmpty()) {
        QStringList ids;
        for (uint32_t id : linked)
            ids << QString::number(id);
        // With linked reminders 4 and 9 and user 7 this gives "WHERE (Rem.Id in (4,9)) and
        // (Usr.User=7)", so reminders of the object meant only for others are left out.
        const QString condition = QStringLiteral("WHERE (Rem.Id in (") + ids.join(u',') +
                                  QStringLiteral(")) and (Usr.User=") + UserText() + u')';
        form.Fill(condition);
    }
    form.Run(lkObject, QStringLiteral("Seznam připomínek pro Vás") + QStringLiteral("  (Id obj.: ") +
                           GrfIdtToStr(aIdt) + u')',
             QStringLiteral("REMHistory"), nullptr);
}

void TReminderBrw::ListByUser(bool aEditable)
{
    TReminderBrw form;
    form.FEditable = aEditable;
    form.FAkcept = true;
    if (form.Prepare(lkUser, QStringLiteral("WHERE (Usr.User=") + UserText() + u')'))
        form.Run(lkUser, QStringLiteral("Seznam připomínek pro Vás"), QStringLiteral("LREMHistory"), nullptr);
}

// Builds the condition from Typ; a value above 3 opens nothing. FEditable stays false, so from
// this list a reminder can be accepted but not edited or deleted.
void TReminderBrw::ActualList(uint8_t Typ)
{
    // The bracket after the user number is left open, and each case starts by closing it. For user
    // 7, case 3 gives "WHERE (Usr.User=7) and (Rem.Dat<today) and (Usr.Status=0)", with today's
    // literal in its place.
    const QString user = QStringLiteral("WHERE (Usr.User=") + UserText();
    const QString date = ReminderTodayLiteral();
    QString condition, suffix;
    switch (Typ) {
    case 0:
        condition = user + QStringLiteral(") and (Rem.Dat>=") + date + QStringLiteral(") and (Usr.Status=0)");
        suffix = QStringLiteral(" - Nepřečtené od dnešního dne (včetně)");
        break;
    case 1:
        condition = user + QStringLiteral(") and (Rem.Dat=") + date + u')';
        suffix = QStringLiteral(" - Jen dnešní");
        break;
    case 2:
        condition = user + QStringLiteral(") and (Rem.Dat>=") + date + u')';
        suffix = QStringLiteral(" - Od dnešního dne (včetně)");
        break;
    // Strictly before today, whereas case 0 includes today, so no unread reminder falls into both
    // lists.
    case 3:
        condition = user + QStringLiteral(") and (Rem.Dat<") + date + QStringLiteral(") and (Usr.Status=0)");
        suffix = QStringLiteral(" - Nepřečtené před dnešním dnem");
        break;
    default:
        return;
    }
    TReminderBrw form;
    form.FAkcept = true;
    if (form.Prepare(lkActual, condition))
        form.Run(lkActual, QStringLiteral("Seznam aktuálních připomínek pro Vás") + suffix,
                 QStringLiteral("AREMHistory"), nullptr);
}

// FAkcept and FInsert stay false: the list covers all users, so there is no single reading state
// to accept and no object to link a new reminder to.
void TReminderBrw::Manage()
{
    TReminderBrw form;
    form.FEditable = Granted(RightEdit);
    if (form.Prepare(lkManage, QString()))
        form.Run(lkManage, QStringLiteral("Seznam připomínek"), QStringLiteral("VREMHistory"), nullptr);
}

// Returns true only if a row was chosen and it has a nonzero Id. If opening fails or the choice is
// cancelled, aRec is left as it was.
bool TReminderBrw::Select(TReminderRec& aRec)
{
    TReminderBrw form;
    if (!form.Prepare(lkSelect, QStringLiteral("WHERE (Usr.User=") + UserText() + QStringLiteral(") and (Rem.Dat>=") +
                                    ReminderTodayLiteral() + u')'))
        return false;
    const IidaDataSourcePtr source = form.FSelectFile->GetDataSource();
    TidaRecordBuffer rec(source);
    TWizardFields wizards = ReminderWizards();
    SetVisible(wizards, "Read", wvNever);
    SetVisible(wizards, "UnRead", wvNever);
    SetVisible(wizards, "Status", wvShow);
    if (!form.InternalSelect(source, wizards, QStringLiteral("SelREMHistory"), QStringLiteral("SelREMHistory"),
                             QStringLiteral("Volba připomínky (od dnešního dne)"), rec.Data()))
        return false;
    // The buffer has the layout of the copy's source, so the copy has to decode it, not the
    // reminder table.
    form.FSelectFile->RecordToRec(rec.Data(), aRec);
    return aRec.Id != 0;
}

// ---------------------------------------------------------------- items

void TReminderBrw::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    // The action pointers start as null and are set in the constructor; a call that comes before
    // that has nothing to update.
    if (!mniRecordShow)
        return;
    const bool selected = IdaBrowser->IsSelected();
    // Visibility follows the mode and rights of the list, while enabling also follows the
    // selection. Delete is shown by its own right but still needs FEditable, so the right to
    // delete alone isn't enough to use it.
    mniRecordAdd->setVisible(!FSelectMode && FInsert);
    mniRecordAdd->setEnabled(FEditable && FInsert);
    mniRecordEdit->setVisible(!FSelectMode);
    mniRecordEdit->setEnabled(FEditable && selected);
    mniRecordDelete->setVisible(!FSelectMode && Granted(RightDelete));
    mniRecordDelete->setEnabled(FEditable && selected);
    mniAkcept->setVisible(!FSelectMode && FAkcept);
    mniAkcept->setEnabled(FAkcept && selected);
    for (QAction* a : {mniDocumentsEdit, mniObjektyFind, mniZobrazMenu})
        a->setVisible(!FSelectMode);
    mniDocumentsEdit->setEnabled(FEditable && selected);
    mniObjektyFind->setEnabled(selected);
    mniZobrazMenu->setEnabled(selected);
    mniRecordShow->setEnabled(selected);
    // Stays false if there is no selection or the row can't be read, so the documents item is
    // enabled only for a row with a count above zero.
    bool documents = false;
    if (selected) {
        const IidaDataSourcePtr source = IdaBrowser->DataSource();
        TidaRecordBuffer rec(source);
        if (IdaBrowser->GetSelected(rec.Data()))
            documents = source->GetValue(rec.Data(), QStringLiteral("Documents")).toInt() > 0;
    }
    mniDocumentsShow->setEnabled(documents);
}

// Reads the row through the list shown, so in a per-user list Status is the user's own state and
// not that of the reminder table.
bool TReminderBrw::SelectedReminder(TReminderRec& Rec)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    const IReminderFilePtr shown = Shown();
    if (!source || !shown)
        return false;
    TidaRecordBuffer rec(source);
    if (!IdaBrowser->GetSelected(rec.Data()))
        return false;
    shown->RecordToRec(rec.Data(), Rec);
    return true;
}

// Used by the handlers that can't go on without a row; it adds the error message to
// SelectedReminder, which fails silently.
bool TReminderBrw::CurrentReminder(TReminderRec& Rec)
{
    if (SelectedReminder(Rec))
        return true;
    RecordFailed(RecordReadError, QStringLiteral("Připomínka "), QStringLiteral("???"), FReminderFile);
    return false;
}

// The creator passes without a question. Another user needs RightOtherUsers and must also confirm;
// without that right he gets a refusal.
bool TReminderBrw::CreatorAllows(const TReminderRec& Rec)
{
    if (ReminderActiveUser() == Rec.History.CreationUser)
        return true;
    if (Granted(RightOtherUsers))
        return MessageQuestion(QStringLiteral("Připomínka byla vytvořena jiným uživatelem!\rPřesto pokračovat?"));
    Warn(QStringLiteral("Není povoleno!\rPřipomínka byla vytvořena jiným uživatelem!"));
    return false;
}

// Reread true refreshes the one row from Rec, which is enough after a change of values. After an
// add or delete the set of rows differs, so the callers pass false and all records are read again.
void TReminderBrw::AfterChange(const TReminderRec& Rec, bool Reread)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (Reread && source) {
        TidaRecordBuffer rec(source);
        Shown()->RecToRecord(Rec, rec.Data());
        IdaBrowser->RereadFromRecord(rec.Data());
    } else {
        IdaBrowser->RereadRecords();
    }
    // The index is set again after the reread, so that the order by DatD holds for the refreshed
    // rows.
    if (source)
        source->SetActiveIndex(QStringLiteral("DatD"));
    UpdateControls();
    RestartRecordCounter();
}

// Calls the toolbar's timer handler directly, so its state is brought up to date at once. Does
// nothing if there is no GUI or the toolbar isn't found.
void TReminderBrw::RefreshToolBar()
{
    TMapGUI* gui = Gui();
    if (auto* bar = gui ? qobject_cast<TTbReminder*>(gui->FindToolBar(TTbReminder::staticMetaObject)) : nullptr)
        bar->tmrRefreshTimer();
}

void TReminderBrw::mniRecordShowClick()
{
    TReminderRec r;
    if (!CurrentReminder(r))
        return;
    TReminderDlg::Execute(matShow, r);
}

void TReminderBrw::mniRecordEditClick()
{
    TReminderRec old;
    if (!CurrentReminder(old))
        return;
    // Asked before the dialog opens, so the user doesn't fill in changes that would then be
    // refused.
    if (!CreatorAllows(old))
        return;
    TReminderRec r = old;
    if (!TReminderDlg::Execute(matEdit, r))
        return;
    // The copy carries the user's state; the reminder table keeps its own.
    TReminderRec stored = r;
    // Read before the write, because it serves twice: it gives the status to keep and it is the
    // old state for the archive.
    TReminderRec before;
    if (FReminderFile->RecordRead(r.Id, before))
        stored.Status = before.Status;
    if (!FReminderFile->RecordWrite(stored)) {
        RecordFailed(RecordWriteError, QStringLiteral("připomínka "), QString::number(r.Id), FReminderFile);
        return;
    }
    {
        const TReminderArchiveAction action(QStringLiteral("editace v databázi připomínek"), FReminderFile->GetDatabaseName());
        ArchiveReminder(FReminderFile, &before, &stored);
    }
    // The copy gets r and not stored, so the user's reading state stays in the list. In management
    // there is no copy, and the table written above is itself the list.
    if (FSelectFile)
        FSelectFile->_RecordModify(r);
    AfterChange(r, true);
}

void TReminderBrw::mniRecordAddClick()
{
    TReminderRec r;
    if (!TReminderDlg::Execute(matCreate, r))
        return;
    // The reminder is written before its link and user record, so a failed write leaves neither of
    // them pointing to a reminder that doesn't exist.
    if (!FReminderFile->RecordWrite(r)) {
        RecordFailed(RecordWriteError, QStringLiteral("připomínka "), QString::number(r.Id), FReminderFile);
        return;
    }
    {
        const TReminderArchiveAction action(QStringLiteral("přidání do databáze připomínek"), FReminderFile->GetDatabaseName());
        ArchiveReminder(FReminderFile, nullptr, &r);
        if (FIdt.NotNull()) {
            // The cast gives null for a null pointer as well as for another implementation, and
            // the link is then skipped.
            if (auto* links = dynamic_cast<TLinkReminderFile*>(FLinkReminderFile.get())) {
                const TReminderArchiveAction nested(QStringLiteral("přidání do databáze vazby připomínek k objektu"),
                                            FLinkReminderFile ? links->GetDatabaseName() : QString());
                links->WriteRec({FIdt, r.Id});
            }
            // The reminder is addressed to the user who enters it and starts as unread; the
            // per-user lists find it only through this record.
            if (FUserReminderFile)
                FUserReminderFile->WriteRec({ReminderActiveUser(), r.Id, tsr_UnRead});
        }
    }
    if (FSelectFile)
        FSelectFile->_RecordAdd(r);
    AfterChange(r, false);
    RefreshToolBar();
}

void TReminderBrw::mniRecordDeleteClick()
{
    TReminderRec r;
    if (!CurrentReminder(r))
        return;
    if (!CreatorAllows(r))
        return;
    QString question = QStringLiteral("Skutečně chcete odstranit připomínku\r\"%S\"?");
    if (DateOf(r.Date) > Date())
        question += QStringLiteral("\rDatum připomenutí ještě nenastal!");
    if (!MessageQuestionFmt(question, {r.Content}))
        return;
    // Read before the delete, since the archive needs the full record once it is gone from the
    // table.
    TReminderRec stored;
    FReminderFile->RecordRead(r.Id, stored);
    if (!FReminderFile->RecordDelete(r.Id)) {
        RecordFailed(RecordDeleteError, QStringLiteral("připomínka "), QString::number(r.Id), FReminderFile);
        return;
    }
    {
        const TReminderArchiveAction action(QStringLiteral("vymazání z databáze připomínek"), FReminderFile->GetDatabaseName());
        ArchiveReminder(FReminderFile, &stored, nullptr);
        // Links, user records and documents refer to the reminder by Id, so they are removed with
        // it; otherwise they would stay behind without an owner. This runs only after the reminder
        // itself has been deleted.
        if (auto* links = dynamic_cast<TLinkReminderFile*>(FLinkReminderFile.get())) {
            const TReminderArchiveAction nested(QStringLiteral("vymazání z databáze vazby připomínek k objektu"),
                                        links->GetDatabaseName());
            links->RecordsDeleteForId(r.Id);
        }
        if (FUserReminderFile)
            FUserReminderFile->RecordsDeleteForId(r.Id);
        if (const IDocumentLinkFilePtr docs = OpenReminderDocs(false))
            docs->Delete(ReminderDocIdt(r.Id), pmNone, QString());
    }
    if (FSelectFile)
        FSelectFile->_RecordDelete(r);
    AfterChange(r, false);
}

void TReminderBrw::mniDocumentsShowClick()
{
    TReminderRec r;
    if (!CurrentReminder(r))
        return;
    ShowReminderDocs(r.Id, false);
}

void TReminderBrw::mniDocumentsEditClick()
{
    TReminderRec r;
    if (!CurrentReminder(r))
        return;
    if (!CreatorAllows(r))
        return;
    {
        const TReminderArchiveAction action(QStringLiteral("editace dokumentace připomínek"), ReminderDatabaseName());
        ShowReminderDocs(r.Id, true);
    }
    UpdateControls();
}

void TReminderBrw::mniAkceptClick()
{
    TReminderRec r;
    if (!CurrentReminder(r))
        return;
    // A reminder already read needs no second write, so the handler ends before it asks about the
    // date.
    if (!FUserReminderFile || r.Status == tsr_Read)
        return;
    if (DateOf(r.Date) > Date() &&
        !MessageQuestion(QStringLiteral("Datum připomenutí ještě nenastal!<BR>Přesto pokračovat?")))
        return;
    const uint32_t user = ReminderActiveUser();
    // Only a user to whom the reminder is addressed can accept it; without this check the write
    // below could create a record for someone else.
    if (!FUserReminderFile->ExistId(user, r.Id))
        return;
    // Declared outside the block because the result is needed after the archive action has ended.
    // The list and the toolbar change only if the write succeeded.
    bool written = false;
    {
        const TReminderArchiveAction action(QStringLiteral("akceptování připomínky"), FUserReminderFile->GetDatabaseName());
        written = FUserReminderFile->WriteRec({user, r.Id, tsr_Read});
    }
    if (!written)
        return;
    r.Status = tsr_Read;
    if (FSelectFile)
        FSelectFile->_RecordModify(r);
    AfterChange(r, true);
    RefreshToolBar();
}

// ---------------------------------------------------------------- objects

bool TReminderBrw::Collect(uint32_t Id, const QString& Caption, const ISelectFilePtr& Set)
{
    ProgressInit(pmProgress, 0, Caption, AbortQuestion);
    TProgressDoneGuard done;
    bool interrupted = false;
    // Returning false from the callback stops the reading. Objects inserted up to then stay in
    // Set, so an interrupted search still gives a partial result.
    FLinkReminderFile->ReadObjectsForId(Id, [&](const TGrfIdt& Idt) {
        ProgressIncrement(1);
        if (ProgressInterrupted()) {
            interrupted = true;
            return false;
        }
        Set->Insert(Idt, 1.0);
        return true;
    });
    return !interrupted;
}

void TReminderBrw::mniObjektyFindClick(bool All, bool View)
{
    // The links are opened again for each search and replace the member, so later adds and deletes
    // work with this new file too.
    FLinkReminderFile = OpenWorkLinks(QStringLiteral("soubor vazby připomínek objektu "));
    if (!FLinkReminderFile)
        return;
    const QString none = QStringLiteral("Nenalezen žádný vyhovující objekt!");
    if (!FLinkReminderFile->AnyRecord()) {
        OptionalWarningMsg(FindKey + QStringLiteral("Nenalezení objektů"), none);
        return;
    }
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer)
        return;
    const std::shared_ptr<TSelectFile> found = TSelectFile::Create();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    found->Assign(ida ? ida->GetDefaultSession() : QString(), layer->ActiveDatabaseName(), layer->ActiveTableName(),
                  layer->ActivePassword(), true);
    if (!All) {
        TReminderRec r;
        if (!CurrentReminder(r))
            return;
        // The result is ignored: after an interruption the objects found so far are still offered
        // for the selection.
        Collect(r.Id, QStringLiteral("Výběr vyhovujících objektů pro připomínku -") + r.Content, found);
    } else {
        const IidaDataSourcePtr source = IdaBrowser->DataSource();
        const IReminderFilePtr shown = Shown();
        QList<TReminderRec> rows;
        // The rows are gathered first, through the browser's filter, and their links are read
        // afterwards. This gives the total for the progress and limits the search to the rows that
        // pass the filter.
        TIdaFile::ReadRecords(pmNone, QString(), source, FFilterIda, false, rdForward, [&](void* Rec) {
            TReminderRec r;
            shown->RecordToRec(Rec, r);
            rows.append(r);
            return true;
        });
        if (!rows.isEmpty()) {
            ProgressInit(pmProgress, int(rows.size()), QStringLiteral("Výběr vyhovujících objektů pro připomínku"),
                         AbortQuestion);
            TProgressDoneGuard done;
            for (const TReminderRec& r : rows) {
                ProgressIncrement(1);
                if (ProgressInterrupted())
                    break;
                // An interruption inside one reminder ends the whole search. If it comes in the
                // third of five, the objects of the first two and those already found for the
                // third are kept.
                if (!Collect(r.Id, r.Content, found))
                    break;
            }
        }
    }
    const int n = found->Count();
    if (n <= 0) {
        OptionalWarningMsg(FindKey + QStringLiteral("Nenalezení objektů"), none);
        return;
    }
    const QString text = QStringLiteral("Nalezeno ") + QString::number(n) + QStringLiteral(" objektů.");
    // Over an existing selection the user chooses: yes merges the old objects into found, no drops
    // them. Either way found becomes the selection. With 3 old and 5 different new objects, yes
    // gives 8 and no gives 5.
    if (layer->SelectCount() > 0) {
        if (ShowOptionalQuestion(FindKey + QStringLiteral("Přidat k existujícímu výběru"),
                                 text + QStringLiteral("\rPřidat k existujícímu výběru ?"), false))
            found->Disjunction(layer->SelectFile());
        layer->SetSelectFile(found);
    } else {
        layer->SetSelectFile(found);
        OptionalInfoMsg(FindKey + QStringLiteral("Nalezeno objektů"), text);
    }
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
    if (!View)
        return;
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
    if (const IMapWindowPtr window = windows ? windows->GetActiveWindow() : nullptr) {
        const IPaintMgrPtr paint = Map->GetPaint();
        // Fits the map to the rectangle of the found objects, taking a resolution of 96 if there
        // is no paint manager. The projection has to be set before the redraw, and the view is
        // remembered after it.
        window->GetProjection()->SetProjection(paint ? paint->GetMonitorResolution() : 96, found->Rect(0),
                                               TMapScaleRange{});
        window->RedrawMap();
        window->Memory(QStringLiteral("výběr objektů dle připomínky"), ViewMemoryIcon, wzMark);
    }
    // Asked only when the objects were to be shown in the map, where the open list may cover them;
    // a plain search leaves the list open.
    if (ShowOptionalQuestion(FindKey + QStringLiteral("Uzavření seznamu"), QStringLiteral("Uzavřít seznam ?"), false))
        reject();
}
