/*
 * Browses the asset history either of one object, optionally with editing, or of the whole work
 * table as a read-only review. Execute and Review check the right, open the history through
 * Prepare, set the form's mode fields and then run the inherited dialog on a source made by
 * Source. FReview picks the index, FIdt bounds the rows to the object and FEdit opens the changing
 * commands, so these must be set before Source is called. Commands decode the selected row, read
 * the event again through FDb, apply the event rules and refresh the grid after a successful
 * write.
 */
#include "kernel/registers/gui/PEHistoryBrw.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/base/LocalizationSearchIntf.h"
#include "kernel/browsers/FilterConditions.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/registers/PERoutines.h"
#include "kernel/registers/gui/PEHistoryDlg.h"
#include "kernel/registers/gui/WCEDlgParts.h"

#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>

#include <array>

using namespace wcedlg;

namespace {

const QString Caption = QStringLiteral("Historie majetkové evidence");
const QString IndexIDate = QStringLiteral("IDate");
const QString IndexITyp = QStringLiteral("ITyp");
const QString IndexDate = QStringLiteral("Date");
// 31 December 9999 23:59:59.136 and 1 January 100.
constexpr double LargestDate = 2958465.99999;
constexpr double SmallestDate = -657434;

// Without a map, a system administration or a rights manager the answer is true, so rights
// restrict only where a manager exists.
bool HasPERight(const char* Operation)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return !rights ||
           rights->HasRight(JoinPath({QStringLiteral("Brw"), QStringLiteral("PE"), QString::fromLatin1(Operation)}));
}

QString Quoted(uint8_t Type)
{
    return u'"' + PETypeText(Type) + u'"';
}

QString ExistenceMessage(uint8_t Type)
{
    return QStringLiteral("Událost ") + Quoted(Type) + QStringLiteral(" již existuje!");
}

QString IssueMessage(uint8_t Type)
{
    return QStringLiteral("Nelze založit událost ") + Quoted(Type) +
           QStringLiteral(",\rprotože již existuje událost ") + Quoted(tpe_Vydej) + u'!';
}

QString NoReceiptMessage(uint8_t Type)
{
    return QStringLiteral("Nelze založit událost ") + Quoted(Type) +
           QStringLiteral(",\rprotože doposud neexistuje událost ") + Quoted(tpe_Prijem) + u'!';
}

// The pointer leads into the caller's list and holds only until that list is changed in size. A
// missing column gives null, so each caller tests the result before use.
TWizardField* Column(TWizardFields& Wizards, const char* Name)
{
    for (TWizardField& w : Wizards)
        if (w.Name == QLatin1String(Name))
            return &w;
    return nullptr;
}

void OpenFailed(const TIdaError& Error, const QString& TableName)
{
    const ILayerGRFPtr grf = GrfLayer();
    MessageOpenError(QStringLiteral("databáze historie majetkové evidence"),
                     grf ? grf->WorkDatabaseName() : QString(), TableName + PEHistorySuffix, Error);
}

} // namespace

TPEHistoryBrw::TPEHistoryBrw(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("PEHistoryBrw"));
    setWindowTitle(Caption);
    const auto item = [this](const char* Name, const char* Hint, void (TPEHistoryBrw::*Click)()) {
        return AddToolItem(Toolbar, this, Name, Hint, [this, Click] { (this->*Click)(); });
    };
    Toolbar->addSeparator();
    ShowBtn = item("ShowBtn", "Prohlížení záznamu", &TPEHistoryBrw::ShowBtnClick);
    NewMenu = new QMenu(this);
    NewMenu->setObjectName(QStringLiteral("NewMenu"));
    // The items start without text or data; FormShow supplies both. The handler reads the event
    // type from the action at the moment of the click, so it sees what FormShow stored.
    for (size_t t = 0; t < NewItems.size(); ++t) {
        QAction* a = NewMenu->addAction(QString());
        a->setObjectName(QStringLiteral("NewItem%1").arg(t));
        connect(a, &QAction::triggered, this, [this, a] { NewItemClick(uint8_t(a->data().toInt())); });
        NewItems[t] = a;
    }
    NewBtn = new QAction(QStringLiteral("Nový záznam"), this);
    NewBtn->setObjectName(QStringLiteral("NewBtn"));
    NewBtn->setToolTip(QStringLiteral("Nový záznam"));
    NewBtn->setMenu(NewMenu);
    Toolbar->addAction(NewBtn);
    // The toolbar has a widget for the action only after addAction. NewBtn has no handler of its
    // own, so instant popup makes a plain click open the menu.
    if (auto* button = qobject_cast<QToolButton*>(Toolbar->widgetForAction(NewBtn)))
        button->setPopupMode(QToolButton::InstantPopup);
    EditBtn = item("EditBtn", "Editace záznamu", &TPEHistoryBrw::EditBtnClick);
    DeleteBtn = item("DeleteBtn", "Vymazání záznamu", &TPEHistoryBrw::DeleteBtnClick);
    Toolbar->addSeparator();
    FindBtn = item("FindBtn", "Vyhledání objektu v mapě", &TPEHistoryBrw::FindBtnClick);
    SelectBtn = item("SelectBtn", "Zařazení objektů s PE do výběrového seznamu", &TPEHistoryBrw::SelectBtnClick);
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] { GridDoubleClick(); });
}

TPEHistoryBrw::~TPEHistoryBrw() = default;

// ---------------------------------------------------------------- class operations

bool TPEHistoryBrw::Prepare(const QString& TableName, const QString& Password, bool Work)
{
    // Work opens the history of the work table and ignores TableName and Password. On failure the
    // name for the message then comes from the graphics layer, or is the given TableName when
    // there is no layer.
    TIdaError error;
    FDb = Work ? TPEHistoryFile::Open(PEHistoryBrowseOptions(), error)
               : TPEHistoryFile::Open(PEHistoryBrowseOptions(), TableName, error, Password);
    if (!FDb) {
        const ILayerGRFPtr grf = GrfLayer();
        OpenFailed(error, Work && grf ? grf->WorkTableName() : TableName);
        return false;
    }
    return true;
}

void TPEHistoryBrw::Execute(const TGrfIdt& aIdt, const QString& TableName, bool aUseArchive, bool aEdit,
                            const QString& Password)
{
    Guarded("TPEHistoryBrw",
        [&] {
            if (!HasPERight("View")) {
                MessageInfo(QStringLiteral("Nemáte právo prohlížet historii majetkové evidence"));
                return false;
            }
            TPEHistoryBrw form;
            if (!form.Prepare(TableName, Password, false))
                return false;
            // FIdt and FReview are read by Source and RangeApply, so they have to be in place
            // before InternalExecute gets its source.
            form.FIdt = aIdt;
            form.FUseArchive = aUseArchive;
            form.FReview = false;
            TWizardFields wizards = PEHistoryWizards();
            if (TWizardField* w = Column(wizards, "FinishDate"))
                w->LinkIndex = IndexIDate;
            // All rows belong to one object, so the four parts of its identity are hidden and
            // handed over as search constants instead. This completes the keys of IDate and ITyp,
            // which both begin with these parts.
            const std::pair<const char*, qint64> fixed[] = {
                {"Kind", aIdt.Kind}, {"Level", aIdt.Level}, {"Specif", aIdt.Specif}, {"Number", aIdt.Number}};
            for (const auto& [name, value] : fixed)
                if (TWizardField* w = Column(wizards, name)) {
                    w->Visible = wvNever;
                    w->SearchConst = QString::number(value);
                }
            if (TWizardField* w = Column(wizards, "Order"))
                w->LinkIndex.clear();
            if (TWizardField* w = Column(wizards, "PEType"))
                w->LinkIndex = IndexITyp;
            form.FEdit = false;
            if (aEdit) {
                // Editing needs access to the table as well as the EditHistory right. When the
                // access is refused, the user gets the reason and the window still opens, only
                // without the changing commands. With no Asc service the right alone decides.
                const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
                const ILayerGRFPtr grf = GrfLayer();
                QString message;
                bool access = true;
                if (asc && !asc->SyncTableAccess(grf ? grf->WorkDatabaseName() : form.FDb->GetDatabaseName(), TableName, false,
                                                 message)) {
                    Warn(message);
                    access = false;
                }
                form.FEdit = access && HasPERight("EditHistory");
            }
            form.FindBtn->setVisible(false);
            form.InternalExecute(form.Source(), wizards, QStringLiteral("PEHistory"),
                                 QStringLiteral("PEHistory"),
                                 Caption + QStringLiteral("  (Id obj.: ") + GrfIdtToStr(aIdt) + u')');
            return true;
        },
        false);
}

void TPEHistoryBrw::Review()
{
    Guarded("TPEHistoryBrw",
        [&] {
            if (!HasPERight("View")) {
                MessageInfo(QStringLiteral("Nemáte právo prohlížet historii majetkové evidence"));
                return false;
            }
            TPEHistoryBrw form;
            if (!form.Prepare(QString(), QString(), true))
                return false;
            // FIdt is not set in this mode. That holds because the Date index has no object in its
            // range and FEdit stays false, which makes NewItemClick return before it would use
            // FIdt.
            form.FReview = true;
            form.FEdit = false;
            TWizardFields wizards = PEHistoryWizards();
            if (TWizardField* w = Column(wizards, "FinishDate"))
                w->LinkIndex = IndexDate;
            if (TWizardField* w = Column(wizards, "Order"))
                w->LinkIndex.clear();
            form.FindBtn->setVisible(true);
            form.InternalExecute(form.Source(), wizards, QStringLiteral("PEHistory"),
                                 QStringLiteral("VPEHistory"),
                                 QStringLiteral("Přehled historie majetkové evidence"));
            return true;
        },
        false);
}

// ---------------------------------------------------------------- rules

bool TPEHistoryBrw::NewEventAllowed(uint8_t Type, bool HasReceipt, bool HasIssue, QString& Message)
{
    // An empty Message is what means allowed. The rules keep one receipt (tpe_Prijem) at the
    // start, one issue (tpe_Vydej) at the end and other events between them. For example, a
    // receipt with HasReceipt false and HasIssue true is refused because of the issue, and an
    // issue with both flags false is refused for want of a receipt.
    Message.clear();
    switch (Type) {
    case tpe_Prijem:
        if (HasReceipt)
            Message = ExistenceMessage(Type);
        else if (HasIssue)
            Message = IssueMessage(Type);
        break;
    case tpe_Vydej:
        if (HasIssue)
            Message = ExistenceMessage(Type);
        else if (!HasReceipt)
            Message = NoReceiptMessage(Type);
        break;
    default:
        // The missing receipt is tested first, so with an issue but no receipt the user is told
        // about the receipt.
        if (!HasReceipt)
            Message = NoReceiptMessage(Type);
        else if (HasIssue)
            Message = IssueMessage(Type);
        break;
    }
    return Message.isEmpty();
}

// Only the last event may be edited, and none once the last is an issue. With orders 1 to 3 and a
// last event of another type, order 3 passes and order 2 is refused as not being the last. If
// order 3 is an issue, both are refused: 3 with the short message, 2 with the issue named as the
// reason.
bool TPEHistoryBrw::EditAllowed(uint8_t SelectedType, int32_t SelectedOrder, uint8_t LastType, int32_t LastOrder,
                                QString& Message)
{
    Message.clear();
    // Order 0 stands for no last event, so there is nothing to compare with.
    if (LastOrder == 0)
        return true;
    const QString start = QStringLiteral("Nelze editovat tuto událost ") + Quoted(SelectedType);
    if (LastType != tpe_Vydej) {
        if (SelectedOrder != LastOrder)
            Message = start + QStringLiteral(",\rprotože není poslední událostí!");
    } else if (SelectedOrder == LastOrder) {
        Message = start + u'!';
    } else {
        Message = start + QStringLiteral(",\rprotože již existuje událost ") + Quoted(tpe_Vydej) + u'!';
    }
    return Message.isEmpty();
}

// ---------------------------------------------------------------- range and controls

void TPEHistoryBrw::RangeApply(const IidaDataSourcePtr& DataSource)
{
    // Also the counter's worker: only the given source is touched.
    if (!DataSource)
        return;
    // The bounds follow the keys of the active index, and an index not named here gets no range.
    // For IDate and Date the largest date comes first and the smallest second, as an index with
    // descending dates needs; swapping them would turn the range round. ITyp spans the types from
    // tpe_Prijem to tpe_OstZmeny, so a type outside these two would not appear.
    const QString index = DataSource->GetActiveIndex();
    const TGrfIdt& i = FIdt;
    if (index.compare(IndexIDate, Qt::CaseInsensitive) == 0)
        DataSource->RangeApplyF({int(i.Kind), int(i.Level), i.Specif, i.Number, LargestDate},
                                {int(i.Kind), int(i.Level), i.Specif, i.Number, SmallestDate});
    else if (index.compare(IndexITyp, Qt::CaseInsensitive) == 0)
        DataSource->RangeApplyF({int(i.Kind), int(i.Level), i.Specif, i.Number, int(tpe_Prijem)},
                                {int(i.Kind), int(i.Level), i.Specif, i.Number, int(tpe_OstZmeny)});
    else if (index.compare(IndexDate, Qt::CaseInsensitive) == 0)
        DataSource->RangeApplyF({LargestDate}, {SmallestDate});
}

// Runs after the base class has set its own controls. Without FEdit the changing commands are
// hidden, not just disabled. A new event needs no selected row, so it works on an empty history,
// while deleting needs a row and a further right.
void TPEHistoryBrw::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    const bool selected = IdaBrowser->IsSelected();
    ShowBtn->setVisible(true);
    ShowBtn->setEnabled(selected);
    for (QAction* a : {NewBtn, EditBtn, DeleteBtn})
        a->setVisible(FEdit);
    NewBtn->setEnabled(FEdit);
    EditBtn->setEnabled(FEdit && selected);
    DeleteBtn->setEnabled(FEdit && selected && HasPERight("DeleteHistory"));
    FindBtn->setEnabled(selected);
    SelectBtn->setEnabled(selected);
}

IidaDataSourcePtr TPEHistoryBrw::Source()
{
    // The index and range go onto a duplicate, so FDb's own source does not receive them. The
    // index must be set before RangeApply, which reads it to choose the bounds.
    const IidaDataSourcePtr source = FDb->GetDataSource()->Duplicate();
    source->SetActiveIndex(FReview ? IndexDate : IndexIDate);
    RangeApply(source);
    return source;
}

void TPEHistoryBrw::FormShow()
{
    TBrowserDlg::FormShow();
    // A stored configuration may have left another index active.
    IdaBrowser->ChangeIndex(FReview ? IndexDate : IndexIDate);
    IdaBrowser->RereadRecords();
    UpdateControls();
    // The position in the menu is the event type itself: item 0 gets the text and data of type 0.
    // Reordering the items would therefore change which event each one creates.
    for (size_t t = 0; t < NewItems.size(); ++t) {
        NewItems[t]->setText(PETypeText(uint8_t(t)));
        NewItems[t]->setData(int(t));
    }
}

// ---------------------------------------------------------------- records

bool TPEHistoryBrw::SelectedEvent(TPEHistoryRec& Rec)
{
    // The grid row serves only to find the identity and order; the event itself is read again
    // through FDb, so commands work on the stored record rather than on what the grid shows. Rec
    // is to be used only when the result is true.
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return false;
    TidaRecordBuffer rec(source);
    if (!IdaBrowser->GetSelected(rec.Data()))
        return false;
    TPEHistoryRec shown;
    // The cast relies on FDb having come from TPEHistoryFile::Open in Prepare.
    std::dynamic_pointer_cast<TPEHistoryFile>(FDb)->RecordToRec(rec.Data(), shown);
    return FDb->ReadRec(shown.Idt, shown.Order, true, Rec);
}

// Turns the event back into a table record so that the grid can refresh from it, which serves both
// a new row and a changed one. Buttons and the record counter follow, since the selection and the
// number of rows may differ now.
void TPEHistoryBrw::Reread(const TPEHistoryRec& Rec)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    TidaRecordBuffer record(source);
    std::dynamic_pointer_cast<TPEHistoryFile>(FDb)->RecToRecord(Rec, record.Data());
    IdaBrowser->RereadFromRecord(record.Data());
    UpdateControls();
    RestartRecordCounter();
}

// Locks are addressed by an object identity, so the record's key is carried as the last part with
// the other three zero. Editing and deleting must both build it here, otherwise a delete would not
// notice the lock of an edit.
TGrfIdt TPEHistoryBrw::LockIdt(const TPEHistoryRec& Rec) const
{
    return TGrfIdt::Make(0, 0, 0, int32_t(PEHistoryKey(Rec, Rec.Order)));
}

// The closing space matters: the lock manager's message is appended directly to this name.
QString TPEHistoryBrw::RecName(const TPEHistoryRec& Rec) const
{
    QString name;
    PEHistoryRecName(Rec.Idt, Rec.Order, name);
    return QStringLiteral("Záznam historie majetkové evidence ") + name + u' ';
}

void TPEHistoryBrw::ShowBtnClick()
{
    TPEHistoryRec rec;
    if (SelectedEvent(rec))
        TPEHistoryDlg::Execute(rec, wcematShow);
}

void TPEHistoryBrw::NewItemClick(uint8_t Type)
{
    if (!FEdit)
        return;
    TPEHistoryRec rec;
    FDb->RecordNull(rec);
    rec.Idt = FIdt;
    // Zero marks the order as not yet assigned; the real one is set after the dialog is confirmed.
    rec.Order = 0;
    rec.PEType = Type;
    QString refusal;
    if (!NewEventAllowed(Type, FDb->ExistPEType(FIdt, tpe_Prijem), FDb->ExistPEType(FIdt, tpe_Vydej), refusal)) {
        Warn(refusal);
        return;
    }
    if (!TPEHistoryDlg::Execute(rec, wcematCreate))
        return;
    // The order is asked for only after the dialog, so a cancelled entry uses none. A failed call
    // only warns; whether the work goes on is decided by the order, and zero ends it before
    // anything is written.
    int32_t order = 0;
    QString error;
    if (!FDb->UniqueOrder(FIdt, order, error))
        Warn(error);
    if (order == 0) {
        Fail(QStringLiteral("Nepodařilo se určit nové pořadí!"));
        return;
    }
    rec.Order = order;
    if (!FDb->AddRec(rec, true, FUseArchive)) {
        Fail(QStringLiteral("Záznam se nepodařilo zapsat!"));
        return;
    }
    Reread(rec);
}

void TPEHistoryBrw::EditBtnClick()
{
    TPEHistoryRec rec;
    if (!FEdit || !SelectedEvent(rec))
        return;
    // One call gives both the order and the type of the object's last event, and EditAllowed needs
    // the two together.
    uint8_t lastType = 0;
    const int32_t lastOrder = FDb->LastPEType_Order(rec.Idt, lastType);
    QString refusal;
    if (!EditAllowed(rec.PEType, rec.Order, lastType, lastOrder, refusal)) {
        Warn(refusal);
        return;
    }
    // The dialog and the write both run inside the lock, so the record stays locked for as long as
    // the user has it open. The dialog changes rec in place, and a cancel returns before the
    // write.
    UnderRecordLock(FDb->GetDatabaseName(), FDb->GetTableName(), LockIdt(rec), RecName(rec), [&] {
        if (!TPEHistoryDlg::Execute(rec, wcematEdit))
            return;
        if (!FDb->WriteRec(rec, FUseArchive)) {
            Fail(QStringLiteral("Záznam se nepodařilo zapsat!"));
            return;
        }
        Reread(rec);
    });
}

void TPEHistoryBrw::DeleteBtnClick()
{
    // The right is checked again here and not only in UpdateControls, so the command does not
    // depend on the state of its button.
    TPEHistoryRec rec;
    if (!FEdit || !HasPERight("DeleteHistory") || !SelectedEvent(rec))
        return;
    QString name;
    PEHistoryRecName(rec.Idt, rec.Order, name);
    const QString question = QStringLiteral("Vymazat záznam historie majetkové evidence ") + name + u'?';
    // The question goes in as an argument of a fixed format, so a percent sign in the name is not
    // taken as a format mark.
    if (!MessageQuestionFmt(QStringLiteral("%s"), {question}))
        return;
    const ILockMgrPtr locks = Locks();
    // Deleting asks whether the record is unlocked instead of opening it under a lock as editing
    // does. Without a lock manager the check is skipped.
    if (locks && !locks->Unlocked(FDb->GetDatabaseName(), FDb->GetTableName(), LockIdt(rec), IgnoreOwnLock())) {
        Warn(RecName(rec) + locks->LastMsg());
        return;
    }
    if (!FDb->DeleteRec(rec, FUseArchive)) {
        Fail(QStringLiteral("Záznam se nepodařilo vymazat!"));
        return;
    }
    // The deleted row cannot serve as the record to refresh from, as in Reread, so all rows are
    // read again.
    IdaBrowser->RereadRecords();
    UpdateControls();
    RestartRecordCounter();
}

void TPEHistoryBrw::GridDoubleClick()
{
    // With editing on, a double click is subject to the edit rules; a refused event brings the
    // warning and is not shown instead.
    if (FEdit)
        EditBtnClick();
    else
        ShowBtnClick();
}

// ---------------------------------------------------------------- the map and the selection

void TPEHistoryBrw::FindBtnClick()
{
    TPEHistoryRec rec;
    // The window closes only when the object was really shown in the map; otherwise it stays open
    // with its selection.
    if (SelectedEvent(rec) && ShowObjectInMap(rec.Idt))
        reject();
}

void TPEHistoryBrw::SelectBtnClick()
{
    const auto file = std::dynamic_pointer_cast<TPEHistoryFile>(FDb);
    // The helper gets the range as a callback because it may have to narrow a source of its own,
    // and RangeApply touches only the source it is given. The last callback reduces a record to
    // its object identity, so several events of one object give the same identity.
    ShownObjectsToSelection(
        IdaBrowser->DataSource(), FFilterIda, [this](const IidaDataSourcePtr& Source) { RangeApply(Source); },
        QStringLiteral("Zařazení objektů s maj.evidencí do výběru"),
        QStringLiteral("Výběr objektů s maj.evidencí\\Ustavení objektů jako nový výběr"), [&](void* Rec) {
            TPEHistoryRec r;
            file->RecordToRec(Rec, r);
            return r.Idt;
        });
}
