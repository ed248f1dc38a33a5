/*
 * Shows the price records in a grid and runs in one of three modes: browsing with record commands,
 * picking one price, or ticking several into a caller's list. The static entry points check the
 * right, open the price file through Prepare, set the mode fields and only then run the base
 * window, because RangeApply, FormShow and UpdateControls read those fields. The record commands
 * take the key from the selected row, read the full record from FDb, let TWCEPriceDlg change it,
 * write it back and bring the grid up to date. In the ticking mode the caller's list is the only
 * record of what is ticked; the boxes in the grid are derived from it.
 */
#include "kernel/registers/gui/WCEPriceBrw.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/FilterConditions.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/registers/gui/WCEDlgParts.h"
#include "kernel/registers/gui/WCEPriceDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolBar>

#include <limits>

using namespace wcedlg;

namespace {

const QString Caption = QStringLiteral("Seznam cen pro provozní a kapitálové události");
const QString IndexIdPrice = QStringLiteral("IdPrice");


// The result points into the list itself, so it holds only while the list is not resized. An
// unknown name gives null, which the callers test before use.
TWizardField* Column(TWizardFields& Wizards, const char* Name)
{
    for (TWizardField& w : Wizards)
        if (w.Name == QLatin1String(Name))
            return &w;
    return nullptr;
}

// A column that the choice fixes: never shown, searched for the constant.
void Fix(TWizardFields& Wizards, const char* Name, qint64 Value)
{
    // A name missing from the list is passed over silently; the other columns keep their settings.
    if (TWizardField* w = Column(Wizards, Name)) {
        w->Visible = wvNever;
        w->SearchConst = QString::number(Value);
    }
}

// Clears the index link whether or not the column is fixed as well. The selections rest on the
// IdPrice index, since RangeApply sets no range while another index is active.
void Unlink(TWizardFields& Wizards, const char* Name)
{
    if (TWizardField* w = Column(Wizards, Name))
        w->LinkIndex.clear();
}

// The text ends with a space because DeleteBtnClick appends the lock manager's message directly to
// it.
QString LockText(const TWCEPriceRec& Rec)
{
    return QStringLiteral("Záznam ceny PKU ") + WCEPriceKeyText(Rec.WCEType, Rec.IdPrice) + u' ';
}

} // namespace

TWCEPriceBrw::TWCEPriceBrw(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("WCEPriceBrw"));
    // Click is captured by copy: the inner function runs long after this call of item has
    // returned. The commands share one signature, so one helper can bind them.
    const auto item = [this](const char* Name, const char* Hint, void (TWCEPriceBrw::*Click)()) {
        return AddToolItem(Toolbar, this, Name, Hint, [this, Click] { (this->*Click)(); });
    };
    Toolbar->addSeparator();
    ShowBtn = item("ShowBtn", "Prohlížení záznamu", &TWCEPriceBrw::ShowBtnClick);
    InsertBtn = item("InsertBtn", "Nový záznam", &TWCEPriceBrw::InsertBtnClick);
    EditBtn = item("EditBtn", "Editace záznamu", &TWCEPriceBrw::EditBtnClick);
    DeleteBtn = item("DeleteBtn", "Vymazání záznamu", &TWCEPriceBrw::DeleteBtnClick);
    Toolbar->addSeparator();
    NastavPlatnostVseBtn = item("NastavPlatnostVseBtn", "Nastavení platnosti všech záznamů pro filtr",
                                &TWCEPriceBrw::NastavPlatnostVseBtnClick);
    ZrusPlatnostVseBtn = item("ZrusPlatnostVseBtn", "Zrušení platnosti všech záznamů pro filtr",
                              &TWCEPriceBrw::ZrusPlatnostVseBtnClick);
    FilterCountPnl = new QLabel(QStringLiteral("0"), this);
    FilterCountPnl->setObjectName(QStringLiteral("FilterCountPnl"));
    FilterCountPnl->setToolTip(QStringLiteral("Počet vybraných záznamů pro filtr"));
    FilterCountPnl->setMinimumWidth(40);
    FilterCountAct = Toolbar->addWidget(FilterCountPnl);
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] { GridDoubleClick(); });
    // The nodes hold no tick state of their own. When a node is initialised its box is set from
    // the list, so rows that appear later by scrolling are right too.
    IdaBrowser->OnInitNode = [this](TCustomVirtualStringTree*, PVirtualNode, PVirtualNode Node,
                                    TVirtualNodeInitStates&) {
        if (FFilterMode)
            SetRowCheck(Node, false, [this](const void* Rec) { return Ticked(Rec); });
    };
    // The tick is set again when the row's text is asked for. The test for the main column, which
    // FormShow moves to the Select column, keeps this to one cell of the row instead of repeating
    // it for its neighbours.
    IdaBrowser->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType,
                                   QString&) {
        if (FFilterMode && Column == IdaBrowser->Header().MainColumn())
            SetRowCheck(Node, false, [this](const void* Rec) { return Ticked(Rec); });
    };
    IdaBrowser->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) {
        const IidaDataSourcePtr source = IdaBrowser->DataSource();
        if (!FFilterMode || !FSele || !source)
            return;
        void* rec = nullptr;
        if (!IdaBrowser->GetRecordPointer(Node, rec))
            return;
        // The list is changed first and the box is then set from it, so the list decides what the
        // row shows, not the click.
        FSele->Zmena(Entry(rec));
        SetRowCheck(Node, false, [this](const void* Rec) { return Ticked(Rec); });
        ShowCount();
    };
}

TWCEPriceBrw::~TWCEPriceBrw() = default;

// ---------------------------------------------------------------- class operations

bool TWCEPriceBrw::Prepare(TidaTableOpenOptions Options)
{
    // Must succeed before anything touches FDb, which stays empty after a failure; the entry
    // points give up on false. The error has already been announced here, so they add no message
    // of their own.
    TIdaError error;
    FDb = TWCEPriceFile::Open(Options, error);
    if (!FDb) {
        // Map or its Asc may be absent; the message then gets an empty database path instead of
        // failing on a null pointer.
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        MessageOpenError(QStringLiteral("databáze cen PKU"), asc ? asc->GetDbProxy(ltGrf) : QString(),
                         WCEPriceTableName, error);
        return false;
    }
    return true;
}

void TWCEPriceBrw::Execute(bool Edit)
{
    Guarded("TWCEPriceBrw",
        [&] {
            TWCEPriceBrw form;
            if (!HasRight("View")) {
                MessageInfo(QStringLiteral("Nemáte právo prohlížet provozní a kapitálové události"));
                return false;
            }
            // Only the browsing mode asks for creating and restructuring the table; the selections
            // open it with the plain checks.
            if (!form.Prepare(IdaTableChecks({ooCanCreate, ooCanRestructure})))
                return false;
            form.FEdit = Edit;
            if (Edit) {
                // A refusal of the synchronisation is not announced: the
                // browser only opens without its record commands.
                const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
                QString message;
                // Without an Asc there is nobody to refuse, so the requested editing stands.
                // Otherwise the answer of the synchronisation replaces it, and UpdateControls
                // disables the record commands when it is false.
                form.FEdit = !asc || asc->SyncTableAccess(form.FDb->GetDatabaseName(), WCEPriceTableName, false,
                                                           message);
            }
            const IidaDataSourcePtr source = form.FDb->GetDataSource();
            // Only a table source has a primary index to activate; with another kind of source the
            // cast gives null and the step is skipped.
            if (const IidaTablePtr table = std::dynamic_pointer_cast<IidaTable>(source))
                table->ActivatePrimaryIndex();
            form.InternalExecute(source->Duplicate(), WCEPriceWizards(), QStringLiteral("WCEPrice"),
                                 QStringLiteral("WCEPrice"), Caption);
            return true;
        },
        false);
}

// The two outputs are written only after a price was confirmed. A missing right, a failed opening
// or a cancelled choice returns false and leaves them as the caller had them.
bool TWCEPriceBrw::Vyber(uint8_t aType, int32_t aFirm, TWCE_SpecifPriceRec& oSpecifPrice, TWCE_IdPriceRec& oIdPrice,
                         uint16_t aLevel)
{
    return Guarded("TWCEPriceBrw",
        [&] {
            if (!HasRight("View")) {
                MessageInfo(QStringLiteral("Nemáte právo prohlížet provozní a kapitálové události"));
                return false;
            }
            TWCEPriceBrw form;
            if (!form.Prepare(IdaTableChecks()))
                return false;
            TWizardFields wizards = WCEPriceWizards();
            Fix(wizards, "Type", aType);
            Unlink(wizards, "Firm");
            // Zero means no restriction: the column then stays open to the user's own search. For
            // firm 25 it is hidden and searched for the constant "25".
            if (aFirm != 0)
                Fix(wizards, "Firm", aFirm);
            Unlink(wizards, "Level");
            if (aLevel != 0)
                Fix(wizards, "Level", aLevel);
            // These fields must be set before InternalSelect, because RangeApply builds its bounds
            // from them while the window runs.
            form.FWCEType = aType;
            form.FFirm = aFirm;
            form.FLevel = aLevel;
            form.FEdit = false;
            form.FFilterMode = false;
            const IidaDataSourcePtr source = form.FDb->GetDataSource()->Duplicate();
            // RangeApply compares the active index with this name. Under another index it would
            // return without setting a range.
            source->SetActiveIndex(IndexIdPrice);
            // The buffer is made for the same source that the window browses, as the chosen record
            // is returned in that source's raw layout.
            TidaRecordBuffer rec(source);
            if (!form.InternalSelect(source, wizards, QStringLiteral("WCEPrice"), QStringLiteral("VWCEPrice"),
                                     aType != 0 ? QStringLiteral("Volba ceny kapitálové události")
                                                : QStringLiteral("Volba ceny provozní události"),
                                     rec.Data()))
                return false;
            TWCEPriceRec chosen;
            // RecordToRec is reached through the concrete class. The cast is not tested because
            // Prepare filled FDb from TWCEPriceFile::Open.
            std::dynamic_pointer_cast<TWCEPriceFile>(form.FDb)->RecordToRec(rec.Data(), chosen);
            oIdPrice = chosen.IdPrice;
            oSpecifPrice = chosen.SpecifPrice;
            return true;
        },
        false);
}

// Ticks go into aSele at once while the window is open, so closing it does not take them back
// here. The list is borrowed, not copied, and must outlive the call.
bool TWCEPriceBrw::MultiVyber(uint8_t aType, TSeleStringList* aSele)
{
    if (!aSele)
        return false;
    return Guarded("TWCEPriceBrw",
        [&] {
            if (!HasRight("View")) {
                MessageInfo(QStringLiteral("Nemáte právo prohlížet provozní a kapitálové události"));
                return false;
            }
            TWCEPriceBrw form;
            if (!form.Prepare(IdaTableChecks()))
                return false;
            TWizardFields wizards = WCEPriceWizards();
            Fix(wizards, "Type", aType);
            Unlink(wizards, "Firm");
            Unlink(wizards, "Level");
            // The tick column is shown only in this mode; FormShow then makes it the main column,
            // which carries the boxes.
            if (TWizardField* select = Column(wizards, "Select"))
                select->Visible = wvShow;
            form.FWCEType = aType;
            // No firm and no level, so the range covers the whole type.
            form.FFirm = 0;
            form.FLevel = 0;
            form.FEdit = false;
            form.FSele = aSele;
            form.FFilterMode = true;
            const IidaDataSourcePtr source = form.FDb->GetDataSource()->Duplicate();
            source->SetActiveIndex(IndexIdPrice);
            // InternalSelect needs a buffer for the current record, but its content is not read
            // afterwards: the result of this mode is the list.
            TidaRecordBuffer rec(source);
            return form.InternalSelect(source, wizards, QStringLiteral("WCEPrice"), QStringLiteral("MVWCEPrice"),
                                       aType != 0 ? QStringLiteral("Výběr cen kapitálových událostí")
                                                  : QStringLiteral("Výběr cen provozních událostí"),
                                       rec.Data());
        },
        false);
}

// Opens the file for this one read, so it works without a browser window. False means either that
// the file could not be opened or that the record was not read; the opening error is not passed
// on.
bool TWCEPriceBrw::Find(uint8_t aWCEType, const TWCE_IdPriceRec& aIdPrice, bool WithBlobs, TWCEPriceRec& oRec)
{
    TIdaError error;
    const IWCEPriceFilePtr file = TWCEPriceFile::Open(IdaTableChecks(), error);
    return file && file->ReadRec(aWCEType, aIdPrice, WithBlobs, oRec);
}

// A price that is not found simply opens no window.
void TWCEPriceBrw::View(uint8_t aWCEType, const TWCE_IdPriceRec& aIdPrice)
{
    TWCEPriceRec rec;
    if (Find(aWCEType, aIdPrice, true, rec))
        TWCEPriceDlg::Execute(rec, wcematShow);
}

// ---------------------------------------------------------------- range and controls

void TWCEPriceBrw::RangeApply(const IidaDataSourcePtr& DataSource)
{
    // Also the counter's worker: only the given source is touched.
    if (!FSelectMode || !DataSource || DataSource->GetActiveIndex().compare(IndexIdPrice, Qt::CaseInsensitive) != 0)
        return;
    // Applies only to the two selection modes; plain browsing has no range. A zero firm or level
    // widens the upper bound to its maximum while the lower one stays 0. For type 1, firm 25 and
    // level 0 the bounds start 1, 25, 0, 0 and 1, 25, 65535, MaxInt, so every level of that firm
    // fits. 65535 is the largest value FLevel can hold.
    constexpr int32_t MaxInt = std::numeric_limits<int32_t>::max();
    DataSource->RangeApplyF({int(FWCEType), FFirm, int(FLevel), 0, false, QString(), 0},
                            {int(FWCEType), FFirm != 0 ? FFirm : MaxInt, FLevel != 0 ? int(FLevel) : 65535, MaxInt,
                             false, QString(), 0});
}

void TWCEPriceBrw::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    const bool selected = IdaBrowser->IsSelected();
    ShowBtn->setVisible(true);
    // Hidden in both selection modes, where the entry points also leave FEdit false.
    for (QAction* a : {InsertBtn, EditBtn, DeleteBtn})
        a->setVisible(!FSelectMode);
    ShowBtn->setEnabled(selected);
    // Inserting needs no selected row, unlike editing and deleting, so it stays usable on an empty
    // grid.
    InsertBtn->setEnabled(FEdit);
    EditBtn->setEnabled(FEdit && selected);
    DeleteBtn->setEnabled(FEdit && selected && HasRight("Delete"));
    // Ticks are already in the list, so there is nothing to confirm. This follows the base call so
    // that the hiding has the last word.
    if (FFilterMode)
        OkBtn->setVisible(false);
    for (QAction* a : {NastavPlatnostVseBtn, ZrusPlatnostVseBtn, FilterCountAct})
        a->setVisible(FFilterMode);
}

void TWCEPriceBrw::FormShow()
{
    TBrowserDlg::FormShow();
    FDb->OpenFirm();
    UpdateControls();
    if (!FFilterMode)
        return;
    // The position of the Select column is looked up by name. The index in the wizards is used
    // directly as the header column, so both must keep the same order.
    const TWizardFields& wizards = IdaBrowser->Wizards();
    for (int i = 0; i < wizards.size(); ++i)
        if (wizards[i].Name == QLatin1String("Select"))
            IdaBrowser->Header().SetMainColumn(i);
    ShowCount();
}

// The same text is used to add, change and look up an entry. Changing its form in one place would
// make stored entries unrecognisable to Ticked.
QString TWCEPriceBrw::Entry(const void* Rec) const
{
    TWCEPriceRec r;
    std::dynamic_pointer_cast<TWCEPriceFile>(FDb)->RecordToRec(Rec, r);
    return QString::number(WCEPriceKey(r.WCEType, r.IdPrice));
}

bool TWCEPriceBrw::Ticked(const void* Rec) const
{
    return FSele && FSele->Existuje(Entry(Rec));
}

// The number is the size of the whole list, so it may exceed the ticks seen under the current
// filter. The boxes are then set from the list again.
void TWCEPriceBrw::ShowCount()
{
    FilterCountPnl->setText(QString::number(FSele ? FSele->Count() : 0));
    SetRowChecks(false, [this](const void* Rec) { return Ticked(Rec); });
}

QString TWCEPriceBrw::FilterCountText() const
{
    return FilterCountPnl->text();
}

// ---------------------------------------------------------------- the validity of all records

void TWCEPriceBrw::NastavPlatnostVseBtnClick()
{
    const IidaDataSourcePtr grid = IdaBrowser->DataSource();
    if (!FSele || !grid)
        return;
    // Adds the records that pass the current filter and the mode's range to the list. Nothing is
    // cleared first, so entries ticked under an earlier filter stay and several filters can be
    // combined.
    if (!ReadShownRecords(grid, FFilterIda, [this](const IidaDataSourcePtr& Source) { RangeApply(Source); }, pmNone,
                          QString(), [this](void* Rec) { FSele->Vloz(Entry(Rec)); }))
        return;
    IdaBrowser->RereadRecords();
    ShowCount();
}

void TWCEPriceBrw::ZrusPlatnostVseBtnClick()
{
    if (!FSele)
        return;
    // Empties the whole list, including entries whose records the current filter does not show.
    FSele->Clear();
    IdaBrowser->RereadRecords();
    ShowCount();
}

// ---------------------------------------------------------------- records

bool TWCEPriceBrw::SelectedPrice(TWCEPriceRec& Rec)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return false;
    TidaRecordBuffer rec(source);
    if (!IdaBrowser->GetSelected(rec.Data()))
        return false;
    // The row supplies only the key. The record is then read from the file with its blobs, so the
    // dialog starts from the stored state and not from what the grid last loaded; a record that
    // can no longer be read gives false.
    TWCEPriceRec shown;
    std::dynamic_pointer_cast<TWCEPriceFile>(FDb)->RecordToRec(rec.Data(), shown);
    return FDb->ReadRec(shown.WCEType, shown.IdPrice, true, Rec);
}

// Brings the grid to the place of Rec, which is turned back into a raw record of the grid's source
// for that. The counter is restarted because records were added, removed or moved.
void TWCEPriceBrw::Reread(const TWCEPriceRec& Rec)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    TidaRecordBuffer record(source);
    std::dynamic_pointer_cast<TWCEPriceFile>(FDb)->RecToRecord(Rec, record.Data());
    IdaBrowser->RereadFromRecord(record.Data());
    UpdateControls();
    RestartRecordCounter();
    stbBaseBrowser->Panels().Items(1)->SetText(QString());
}

void TWCEPriceBrw::ShowBtnClick()
{
    TWCEPriceRec rec;
    if (SelectedPrice(rec))
        TWCEPriceDlg::Execute(rec, wcematShow);
}

void TWCEPriceBrw::InsertBtnClick()
{
    if (!FEdit)
        return;
    TWCEPriceRec rec;
    if (!TWCEPriceDlg::Execute(rec, wcematCreate))
        return;
    // The dialog made the same test when it was confirmed. It is repeated just before the write,
    // since the table may have changed in between.
    if (FDb->ExistIdPrice(rec.WCEType, rec.IdPrice)) {
        Fail(QStringLiteral("Záznam s požadovaným identifikátorem již existuje!"));
        return;
    }
    if (!FDb->AddRec(rec)) {
        Fail(QStringLiteral("Záznam se nepodařilo zapsat!"));
        return;
    }
    Reread(rec);
}

void TWCEPriceBrw::EditBtnClick()
{
    TWCEPriceRec rec;
    if (!FEdit || !SelectedPrice(rec))
        return;
    // Copied before the dialog can alter rec: it names the lock, shows whether the key changed and
    // tells ReplaceRec which record to remove.
    const TWCEPriceRec old = rec;
    // The lock is taken and given back under the old key.
    UnderRecordLock(FDb->GetDatabaseName(), FDb->GetTableName(), TWCEPriceFile::LockIdt(old.WCEType, old.IdPrice),
                    LockText(old), [&] {
                        // The dialog runs inside the lock, so the record stays locked for as long
                        // as the user is editing.
                        if (!TWCEPriceDlg::Execute(rec, wcematEdit))
                            return;
                        // With an unchanged type and identification the record is written in place
                        // and keeps its position, so rereading the rows is enough. A changed key
                        // goes through ReplaceRec and Reread, which moves the grid to the new
                        // place.
                        if (rec.WCEType == old.WCEType && rec.IdPrice == old.IdPrice) {
                            if (!FDb->WriteRec(rec, true, true)) {
                                Fail(QStringLiteral("Záznam se nepodařilo zapsat!"));
                                return;
                            }
                            UpdateControls();
                            RestartRecordCounter();
                            stbBaseBrowser->Panels().Items(1)->SetText(QString());
                            IdaBrowser->RereadRecords();
                            return;
                        }
                        // The old price goes only together with the new one's write.
                        if (!FDb->ReplaceRec(old, rec)) {
                            Fail(QStringLiteral("Záznam se nepodařilo zapsat!"));
                            return;
                        }
                        Reread(rec);
                    });
}

void TWCEPriceBrw::DeleteBtnClick()
{
    TWCEPriceRec rec;
    if (!FEdit || !HasRight("Delete") || !SelectedPrice(rec))
        return;
    const QString key = WCEPriceKeyText(rec.WCEType, rec.IdPrice);
    const QString question = QStringLiteral("Vymazat záznam ceny PKU ") + key + u'?';
    // The question is passed as an argument of "%s", so a percent sign in the key text cannot be
    // taken for a format.
    if (!MessageQuestionFmt(QStringLiteral("%s"), {question}))
        return;
    const ILockMgrPtr locks = Locks();
    // Deleting takes no lock; it only asks whether the record is locked and stops with the lock
    // manager's message if so. Without a lock manager the test is skipped.
    if (locks && !locks->Unlocked(FDb->GetDatabaseName(), FDb->GetTableName(),
                                  TWCEPriceFile::LockIdt(rec.WCEType, rec.IdPrice), IgnoreOwnLock())) {
        Warn(LockText(rec) + locks->LastMsg());
        return;
    }
    if (!FDb->DeleteRec(rec)) {
        Fail(QStringLiteral("Záznam se nepodařilo vymazat!"));
        return;
    }
    // The deleted record still serves as a position: the grid is reread from where it used to be.
    Reread(rec);
}

void TWCEPriceBrw::GridDoubleClick()
{
    // Browsing opens the editor or, without editing, the view; picking one price confirms it. In
    // the ticking mode a double click does nothing, as there is no single choice to confirm.
    if (!FSelectMode) {
        if (FEdit)
            EditBtnClick();
        else
            ShowBtnClick();
    } else if (!FFilterMode) {
        OkBtnClick();
    }
}
