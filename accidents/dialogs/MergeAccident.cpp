/*
 * Merges RZV rows and their point objects from the chosen graphic files into the active one.
 * BeforeExecute lists the candidates and stores the active database name in FDatabase, which the
 * later steps read, so it has to run first. Each tree item carries its choice in cChosenRole; the
 * button state, the progress length and the merge loop all go by that mark. sbtMergeClick opens
 * the two active tables, then calls MergeTable twice per chosen file, for collision places and
 * then for descriptions. MergeTable reads a source table whole, adds the rows whose case number is
 * missing and counts them in FNewRzv and FNewPopis.
 */
#include "accidents/dialogs/MergeAccident.h"

#include "accidents/data/RedNetRecords.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/layers/LayerGrfFiles.h"
#include "kernel/objects/GrfRoutines.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString cQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
// Holds the choice apart from the check state, so that items without a check box can also answer
// whether they are chosen.
constexpr int cChosenRole = Qt::UserRole + 1;

// Null when there is no map or no layer manager, so callers test the result before use.
ILayerGRFPtr MergeLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetGrf() : nullptr;
}

IidaSessionPtr DefaultSession()
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    return ida ? ida->GetSession(ida->GetDefaultSession()) : nullptr;
}

// The rows of a table, read whole before anything is written.
template <class TRec>
QList<TRec> AllRows(IidaFile& Table, const TidaFields& Fields)
{
    QList<TRec> rows;
    // A row that ReadRow cannot turn into a record is left out of the list without a message.
    Table.ReadRecords(pmNone, QString(), QString(), true, rdForward, [&](void* R) {
        TRec rec;
        if (ReadRow(Fields, R, rec))
            rows << rec;
    });
    return rows;
}

} // namespace

TfrmMergeAcc::TfrmMergeAcc(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmMergeAcc"));
    setWindowTitle(QStringLiteral("Spojení darad"));
    auto* layout = new QVBoxLayout(this);
    auto* pnlActive = new QWidget(this);
    pnlActive->setObjectName(QStringLiteral("pnlActive"));
    auto* active = new QHBoxLayout(pnlActive);
    auto* label1 = new QLabel(QStringLiteral("Aktivní aplikační soubor : "), pnlActive);
    label1->setObjectName(QStringLiteral("Label1"));
    edtActive = new QLineEdit(pnlActive);
    edtActive->setObjectName(QStringLiteral("edtActive"));
    edtActive->setReadOnly(true);
    active->addWidget(label1);
    active->addWidget(edtActive, 1);
    layout->addWidget(pnlActive);
    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setHeaderHidden(true);
    Tree->setRootIsDecorated(false);
    layout->addWidget(Tree, 1);
    sbtMerge = new QPushButton(QStringLiteral("Sloučení darad do aktivního souboru"), this);
    sbtMerge->setObjectName(QStringLiteral("sbtMerge"));
    // Stays disabled until BeforeExecute or TreeChecked finds at least one chosen file.
    sbtMerge->setEnabled(false);
    layout->addWidget(sbtMerge);
    auto* panel2 = new QWidget(this);
    panel2->setObjectName(QStringLiteral("Panel2"));
    auto* buttons = new QHBoxLayout(panel2);
    buttons->addStretch(1);
    OKBtn = new QPushButton(QStringLiteral("Zavřít"), panel2);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    buttons->addWidget(OKBtn);
    layout->addWidget(panel2);
    resize(420, 360);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(sbtMerge, &QPushButton::clicked, this, &TfrmMergeAcc::sbtMergeClick);
    connect(Tree, &QTreeWidget::itemChanged, this, &TfrmMergeAcc::TreeChecked);
}

TfrmMergeAcc::~TfrmMergeAcc() = default;

void TfrmMergeAcc::Register()
{
    // The creator reports true however the dialog was closed; the result of the dialog is not
    // passed on.
    RegisterClassCreator(QStringLiteral("TfrmMergeAcc"), [](QVariantMap&) {
        TxForm::Execute<TfrmMergeAcc>();
        return true;
    });
}

void TfrmMergeAcc::BeforeExecute()
{
    TxForm::BeforeExecute();
    const ILayerGRFPtr layer = MergeLayer();
    if (!layer)
        return;
    const QString activeTable = layer->ActiveTableName();
    // sbtMergeClick and MergeTable use this name for the active tables and the source tables
    // alike.
    FDatabase = layer->ActiveDatabaseName();
    edtActive->setText(activeTable);
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // Building the items changes their data, and each change would otherwise run TreeChecked on a
    // half-filled item.
    const QSignalBlocker block(Tree);
    // A configuration that is not a list of graphic files gives null here; the loop then makes no
    // pass and the tree stays empty.
    const auto files = std::dynamic_pointer_cast<ILayerGrfFiles>(layer->Cfg());
    for (int i = 0; files && i < files->GetFileCount(); ++i) {
        const QString table = files->GetFileTableName(i);
        // Entries without a table name are skipped, and so is the active file, which must not be
        // merged into itself. Case is ignored: "Abc" and "ABC" count as the same file.
        if (table.isEmpty() || table.compare(activeTable, Qt::CaseInsensitive) == 0)
            continue;
        const IGrfFileCfgPtr cfg = files->GetFileCfg(i);
        TIdaError error;
        // Opened only to learn whether the file can be offered; it is closed again at once. An
        // entry without its own configuration is tried in the active database.
        const IGrfFilePtr file = TGrfFile::Open(cfg ? cfg->GetDatabaseName() : FDatabase, table,
                                                files->GetFilePassword(i), false, error);
        auto* item = new QTreeWidgetItem(Tree, {table});
        if (file) {
            file->Close();
            const bool used = files->GetFileUse(i);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(0, used ? Qt::Checked : Qt::Unchecked);
            // Files marked as used in the configuration start out chosen, before the user clicks
            // anything.
            item->setData(0, cChosenRole, used);
        } else {
            // A file that does not open cannot be chosen.
            item->setFlags(item->flags() & ~Qt::ItemIsUserCheckable);
            // An empty check state makes the view draw no box, and with the flag removed
            // TreeChecked ignores the item.
            item->setData(0, Qt::CheckStateRole, QVariant());
            item->setData(0, cChosenRole, false);
        }
        QFont font = item->font(0);
        font.setBold(item->data(0, cChosenRole).toBool());
        item->setFont(0, font);
    }
    Tree->sortItems(0, Qt::AscendingOrder);
    QGuiApplication::restoreOverrideCursor();
    // Signals of the tree are still blocked, so the button has to be brought up to date here.
    sbtMerge->setEnabled(ChosenCount() > 0);
}

void TfrmMergeAcc::TreeChecked(QTreeWidgetItem* Item)
{
    if (!Item || !(Item->flags() & Qt::ItemIsUserCheckable))
        return;
    const bool chosen = Item->checkState(0) == Qt::Checked;
    Item->setData(0, cChosenRole, chosen);
    // Setting the font is itself an item change and would call this slot again. The role written
    // above does re-enter it when the value changed, but the nested call writes an equal value,
    // which sends no further signal.
    const QSignalBlocker block(Tree);
    QFont font = Item->font(0);
    font.setBold(chosen);
    Item->setFont(0, font);
    sbtMerge->setEnabled(ChosenCount() > 0);
}

int TfrmMergeAcc::ChosenCount() const
{
    int count = 0;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        if (Tree->topLevelItem(i)->data(0, cChosenRole).toBool())
            ++count;
    return count;
}

void TfrmMergeAcc::sbtMergeClick()
{
    const ILayerGRFPtr layer = MergeLayer();
    if (!layer)
        return;
    const QString active = layer->ActiveTableName();
    TIdaError error;
    // Both tables stay open between clicks and are reused by the next merge. If the second one
    // fails to open, the first is kept and the next click retries only the missing one.
    if (!FActRZV) {
        FActRZV = TNehodaRZV::Open(DefaultSession(), FDatabase, active + cNehRzvSuffix, false, error);
        if (!FActRZV) {
            MessageOpenTableError(FDatabase, active + cNehRzvSuffix, error);
            return;
        }
    }
    if (!FActPopis) {
        FActPopis = TNehodaPopis::Open(DefaultSession(), FDatabase, active + cPopRzvSuffix, false, error);
        if (!FActPopis) {
            MessageOpenTableError(FDatabase, active + cPopRzvSuffix, error);
            return;
        }
    }
    // Two steps per file, one for each kind of data: three chosen files give a length of 6.
    ProgressInit(pmProgress, 2 * ChosenCount(), QStringLiteral("Zpracování darad"), cQuestion);
    FNewRzv = 0;
    FNewPopis = 0;
    {
        // The enclosing block ends the guard's life before the closing message is shown.
        TProgressDoneGuard done;
        for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = Tree->topLevelItem(i);
            if (!item->data(0, cChosenRole).toBool())
                continue;
            MergeTable(item->text(0), true);
            // Interrupting ends the loop but takes nothing back: rows added so far stay, and the
            // message below still counts them.
            if (ProgressInterrupted())
                break;
            ProgressIncrement(1);
            MergeTable(item->text(0), false);
            if (ProgressInterrupted())
                break;
            ProgressIncrement(1);
        }
    }
    MessageInfo(QStringLiteral("Počet přidaných záznamů míst střetu: %1<br>Počet přidaných záznamů popisu darad: %2")
                    .arg(FNewRzv)
                    .arg(FNewPopis));
}

namespace {

// Why a table of a chosen file did not open: a file without the table has
// no RZV data of that kind, which is no fault of the store.
void sourceNotOpened(const QString& Database, const QString& Table, const QString& Name, const TIdaError& Error)
{
    // Without a manager the table's existence cannot be checked, and the failure is reported as an
    // error rather than a warning.
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (ida && !ida->TableExists(ida->GetDefaultSession(), Database, Name))
        ProgressWarning(QStringLiteral("Soubor ") + Table + QStringLiteral(" nemá data RZV: tabulka ") + Name +
                        QStringLiteral(" neexistuje"));
    else
        ProgressError(QStringLiteral("Chyba otevření tabulky: ") + Name + QStringLiteral(" - ") + IdaErrorToStr(Error));
}

} // namespace

// Needs FActRZV or FActPopis, whichever IsCol selects, already open; sbtMergeClick sees to both. A
// source that does not open is reported to the progress and the method returns, so the caller goes
// on with the next step.
void TfrmMergeAcc::MergeTable(const QString& Table, bool IsCol)
{
    TIdaError error;
    if (!IsCol) {
        const QString name = Table + cPopRzvSuffix;
        const INehodaPopisPtr source = TNehodaPopis::Open(DefaultSession(), FDatabase, name, false, error);
        if (!source) {
            sourceNotOpened(FDatabase, Table, name, error);
            return;
        }
        const QList<tNehodaPopisRec> rows = AllRows<tNehodaPopisRec>(*source, tNehodaPopisDef::Fields());
        source->Close();
        ProgressInit(pmProgress, int(rows.size()), QStringLiteral("Zpracování tabulky ") + name, cQuestion);
        TProgressDoneGuard done;
        for (const tNehodaPopisRec& rec : rows) {
            if (!FActPopis->AccidentExists(rec.IdNeh)) {
                ArchiveMemoryBegin(QStringLiteral("Nový záznam popisu nehody"), {FDatabase});
                if (FActPopis->RecordAdd(rec))
                    ++FNewPopis;
                ArchiveMemoryEnd();
            }
            ProgressIncrement(1);
            if (ProgressInterrupted())
                break;
        }
        return;
    }
    const QString name = Table + cNehRzvSuffix;
    const INehodaRZVPtr source = TNehodaRZV::Open(DefaultSession(), FDatabase, name, false, error);
    if (!source) {
        sourceNotOpened(FDatabase, Table, name, error);
        return;
    }
    // The rows only name their objects by identifier; the objects themselves have to be read from
    // the chosen file.
    const IGrfFilePtr grf = TGrfFile::Open(FDatabase, Table, QString(), false, error);
    if (!grf) {
        ProgressError(QStringLiteral("Chyba otevření tabulky: ") + Table);
        return;
    }
    const ILayerGRFPtr layer = MergeLayer();
    const IGrfFilePtr target = layer ? layer->ActiveFile(true) : nullptr;
    if (!target)
        return;
    const QList<TNehodaRzvRec> rows = AllRows<TNehodaRzvRec>(*source, tNehodaRzvDef::Fields());
    source->Close();
    ProgressInit(pmProgress, int(rows.size()), QStringLiteral("Zpracování tabulky ") + name, cQuestion);
    TProgressDoneGuard done;
    // A copy, because the row's identifier is replaced before it is added.
    for (TNehodaRzvRec rec : rows) {
        // Asked row by row, just before adding. With case 5 already active and source rows 5, 6
        // and 7, row 5 is skipped; if 6 is added and 7 refused, FNewRzv grows by 1 and the object
        // of 7 is removed again.
        if (!FActRZV->ExistsMS(rec.IdNeh)) {
            const IGrfObjectPtr obj = grf->ObjectReadGrf(rec.Idt);
            if (!obj) {
                ProgressError(QStringLiteral("Grafický objekt nenalezen: ") + GrfIdtToStr(rec.Idt));
            } else {
                ArchiveMemoryBegin(QStringLiteral("Nový záznam místa střetu"), {FDatabase});
                TGrfIdt idt = obj->GetIdt();
                // The number from the source file may be taken in the active one, so a free one is
                // requested before inserting; 0 means none was found and counts as a failed
                // insert.
                idt.Number = target->FreeIdtNumber(idt);
                obj->SetIdt(idt);
                if (idt.Number == 0 || !target->ObjectInsert(obj, true)) {
                    ProgressError(QStringLiteral("Chyba vložení grafického objektu MS: ") + GrfIdtToStr(idt));
                } else {
                    // The row must point to the inserted object, not to the identifier it had in
                    // the source file.
                    rec.Idt = idt;
                    // An unset RecordAddFault changes nothing; one that returns true makes the add
                    // fail without RecordAdd being called.
                    const bool added = !(RecordAddFault && RecordAddFault(rec)) && FActRZV->RecordAdd(rec);
                    if (added) {
                        ++FNewRzv;
                    } else {
                        // No object stays without its row.
                        target->ObjectDelete(idt);
                        ProgressError(QStringLiteral("Chyba vložení záznamu místa střetu: ") + rec.IdNeh);
                    }
                }
                // Success and both failures arrive here, so every begun archive step is ended.
                ArchiveMemoryEnd();
            }
        }
        ProgressIncrement(1);
        if (ProgressInterrupted())
            break;
    }
    target->Close();
    grf->Close();
}

void TfrmMergeAcc::closeEvent(QCloseEvent* Event)
{
    // Resetting the pointers as well makes a later merge open the tables afresh instead of using
    // closed ones.
    if (FActRZV)
        FActRZV->Close();
    if (FActPopis)
        FActPopis->Close();
    FActRZV.reset();
    FActPopis.reset();
    TxForm::closeEvent(Event);
}
