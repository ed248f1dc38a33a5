/*
 * Shows the rows of the DigInfo table as a checkable tree, lets the user rebuild and switch them,
 * and writes them back. Execute opens and locks the table, hands it to the dialog and, after an
 * accepted result, tells the clients to reload. The records live in FRows; each tree item stores
 * just its index there, so the tree and the list are cleared and refilled together. FormShow fills
 * them from the table, Rebuild from the pile tables found in the database, and neither writes
 * anything: edits reach the table through Save alone.
 */
#include "kernel/layers/mapbase/DigInfoDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/mapbase/LayerDig.h"
#include "kernel/objects/PileInfo.h"
#include "kernel/layers/FilesTableForm.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>
#include <vector>

const QString TDigInfoDlg::LockedWarning = TLayerDIG::LockedWarning;
std::function<void(const QStringList&)> TDigInfoDlg::ReportShown;

namespace {

// Item data under this role, in the file column, is the row's index in FRows. An index stays valid
// when the list grows and moves its elements, where a pointer would not.
constexpr int RowRole = Qt::UserRole + 1;

// The letters of the stored kinds that each choice of "Vybrat druhy" looks
// for: "L" stands for lines and labels alike.
QString ChoiceLetters(TDigInfoDlg::TKindChoice Kind)
{
    switch (Kind) {
    case TDigInfoDlg::kcLines:
        return QStringLiteral("LOK");
    case TDigInfoDlg::kcAreas:
        return QStringLiteral("P");
    case TDigInfoDlg::kcTexts:
        return QStringLiteral("TLC");
    }
    // Any other value gives no letters, so SelectKinds then deselects every row.
    return QString();
}

// Falls back to cfJTSKmm when there is no map or no configuration, so the extent column can be
// filled even then.
TCoordFormat UserCoordFormat()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetCoordFormat() : cfJTSKmm;
}

} // namespace

void DigInfoStoreExtent(const TMapRectF& Rect, const QString& Table, TDigInfoRow& Row)
{
    // Zeroed first, so that both early returns below leave an empty extent and not the values of
    // an earlier call.
    Row.RectY1 = Row.RectX1 = Row.RectY2 = Row.RectX2 = 0;
    constexpr double turn = 2 * std::numbers::pi;
    // The angle is reduced to one turn in radians. A remainder just above 0 or just below a full
    // turn counts as unturned: -2π leaves 0 and passes, 0.5 leaves 0.5 and returns with the zeros.
    const double rest = std::fmod(std::fabs(double(Rect.Angle)), turn);
    if (rest > 0.0001 && turn - rest > 0.0001)
        return;
    // Metres become whole thousandths, 1234.5678 giving 1234568. The order is Y before X, the same
    // as in the assignments below.
    const double values[4] = {std::round(Rect.P1.Y * 1000), std::round(Rect.P1.X * 1000),
                              std::round(Rect.P2.Y * 1000), std::round(Rect.P2.X * 1000)};
    // The four values are checked before the first is stored, so a row never gets half an extent.
    // The condition is written as a negation so that NaN, which fails each comparison, is refused
    // too. The upper limit equals 4294967.295 m.
    for (double v : values)
        if (!(v >= 0 && v <= 4294967295.0)) {
            WriteLogLineFmt(mtWrn, QStringLiteral("TDigInfoDlg: the extent of %s is outside the stored range"),
                            {Table});
            return;
        }
    Row.RectY1 = uint32_t(values[0]);
    Row.RectX1 = uint32_t(values[1]);
    Row.RectY2 = uint32_t(values[2]);
    Row.RectX2 = uint32_t(values[3]);
}

QString DigLevelsRangeText(const QString& Levels)
{
    // Parts that ParseLevels rejects are missing from the result: "5;x;7" shows levels 5 and 7
    // only.
    QList<uint16_t> numbers = TDigInfoFile::ParseLevels(Levels, QString());
    return WordsToRangeText(numbers);
}

TDigInfoDlg::TDigInfoDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("DigInfoDlg"));
    setWindowTitle(QStringLiteral("Tabulka připojených souborů s mapovým podkladem"));
    setMinimumSize(400, 250);
    resize(900, 400);
    FormStorage.Section = QStringLiteral("DigInfoDlg");

    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setRootIsDecorated(false);
    Tree->setAllColumnsShowFocus(true);
    Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tree->setHeaderLabels({QStringLiteral("Soubor"), QStringLiteral("Druhy"), QStringLiteral("Vrstvy"),
                           QStringLiteral("Počet"), QStringLiteral("Meze")});
    Tree->setColumnWidth(colFile, 150);
    Tree->setColumnWidth(colLevels, 200);
    Tree->setColumnWidth(colCount, 80);
    Tree->setColumnWidth(colExtent, 400);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    Status = new QLabel(this);
    Status->setObjectName(QStringLiteral("Status"));

    const auto button = [this](const char* Name, const QString& Caption, const QString& Hint) {
        auto* b = new QPushButton(Caption, this);
        b->setObjectName(QString::fromLatin1(Name));
        b->setToolTip(Hint);
        return b;
    };
    OkBtn = button("OkBtn", QStringLiteral("OK"), QString());
    CancelBtn = button("CancelBtn", QStringLiteral("Návrat"), QString());
    ReportBtn = button("ReportBtn", QStringLiteral("Report"), QStringLiteral("Výpis sestavy tabulky"));
    RebuildBtn = button("RebuildBtn", QStringLiteral("Přenačíst"),
                        QStringLiteral("Vybudovat tabulku podle přítomných souborů mapového podkladu"));
    OkBtn->setDefault(true);
    // The dialog closes with an accepted result only after a successful Save, and Execute relies
    // on that before it notifies the clients.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        if (Save())
            accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(ReportBtn, &QPushButton::clicked, this, [this] { Report(); });
    connect(RebuildBtn, &QPushButton::clicked, this, [this] { Rebuild(); });

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {OkBtn, CancelBtn, ReportBtn, RebuildBtn})
        side->addWidget(b);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(Tree, 1);
    top->addLayout(side);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(top, 1);
    outer->addWidget(Status);

    PopupMnu = new QMenu(this);
    PopupMnu->setObjectName(QStringLiteral("PopupMnu"));
    // Creates an action that belongs to the menu and to the tree. Membership in the tree, with the
    // widget-with-children context, is what lets the shortcut work while the tree has the focus
    // and the menu is closed.
    const auto item = [this](QMenu* Menu, const char* Name, const QString& Caption, const QKeySequence& Key,
                             const QString& Hint, const std::function<void()>& Run) {
        QAction* a = Menu->addAction(Caption);
        a->setObjectName(QString::fromLatin1(Name));
        a->setShortcut(Key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        a->setToolTip(Hint.isEmpty() ? Caption : Hint);
        a->setStatusTip(Hint);
        Tree->addAction(a);
        connect(a, &QAction::triggered, this, Run);
        return a;
    };
    SelectAllMnu = item(PopupMnu, "SelectAllMnu", QStringLiteral("Vybrat všechny"), QKeySequence(Qt::CTRL | Qt::Key_A),
                        {}, [this] { SelectAll(); });
    InvertMnu = item(PopupMnu, "InvertMnu", QStringLiteral("Invertovat výběr"), QKeySequence(Qt::CTRL | Qt::Key_B), {},
                     [this] { InvertSelection(); });
    KindsMnu = PopupMnu->addMenu(QStringLiteral("Vybrat druhy"));
    KindsMnu->setObjectName(QStringLiteral("KindsMnu"));
    KindsMnu->menuAction()->setToolTip(QStringLiteral("Vybere jen ty soubory, které obsahují druhy"));
    KindsMnu->menuAction()->setStatusTip(KindsMnu->menuAction()->toolTip());
    // These entries are added directly and not through the helper above, so they have no shortcuts
    // and are not actions of the tree.
    const QList<std::pair<QString, TKindChoice>> kinds{
        {QStringLiteral("Linie"), kcLines}, {QStringLiteral("Plochy"), kcAreas}, {QStringLiteral("Texty"), kcTexts}};
    for (const auto& [caption, kind] : kinds) {
        QAction* a = KindsMnu->addAction(caption);
        a->setData(int(kind));
        connect(a, &QAction::triggered, this, [this, kind] { SelectKinds(kind); });
    }
    PopupMnu->addSeparator();
    ToggleMnu = item(PopupMnu, "ToggleMnu", QStringLiteral("Přepnout zobrazení "), QKeySequence(Qt::Key_Space),
                     QStringLiteral("Přepnout příznak zobrazování  u vybraných souborů"), [this] { ToggleUse(); });
    SetUseMnu = item(PopupMnu, "SetUseMnu", QStringLiteral("Nastavit zobrazení"), {},
                     QStringLiteral("Nastavit příznak zobrazení u všech vybraných položek"), [this] { SetUse(true); });
    ClearUseMnu = item(PopupMnu, "ClearUseMnu", QStringLiteral("Zrušit zobrazení"), {},
                       QStringLiteral("Zrušit příznak zobrazení u všech vybraných položek"), [this] { SetUse(false); });
    // The position arrives in viewport coordinates, because the tree is a scroll area; mapping it
    // from the tree itself would shift the menu by the header and frame.
    connect(Tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& At) { PopupMnu->popup(Tree->viewport()->mapToGlobal(At)); });
    connect(Tree, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateMenu(); });
    // The place where a check box reaches Rec.Use, whether the user clicked it or ToggleUse or
    // SetUse changed it. FFilling keeps the signals raised while rows are being loaded from being
    // taken for edits, and changes in other columns carry no flag.
    connect(Tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Item, int Column) {
        if (FFilling || Column != colFile)
            return;
        if (TRow* row = RowOf(Item))
            row->Rec.Use = Item->checkState(colFile) == Qt::Checked;
        UpdateMenu();
    });
    UpdateMenu();
}

TDigInfoDlg::~TDigInfoDlg() = default;

void TDigInfoDlg::Execute()
{
    try {
        IidaTablePtr info;
        const TDigInfoFilePtr table = TLayerDIG::OpenInfoTableLocked(info);
        if (!table)
            return;
        // Runs on every way out of the block, exceptions included, so the lock cannot outlive the
        // dialog. Declared before the dialog, it is also run after the dialog has been destroyed.
        const auto release = qScopeGuard([&] {
            info->TableLockRelease();
            table->Close();
        });
        std::unique_ptr<TDigInfoDlg> dialog(new TDigInfoDlg(DialogOwner()));
        dialog->FTable = table;
        if (!dialog->DoExecute())
            return;
        // The dialog goes first, so it no longer exists while the layer reloads; the table stays
        // open and locked until the block ends.
        dialog.reset();
        // The message is posted through the Asc service, while this client's own layer is told by
        // the direct call below. Either is skipped when its service is missing.
        if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
            asc->PostMessage(0, mtUpdateDigInfo, QString());
        const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
        if (const std::shared_ptr<ILayerDIG> dig = layers ? layers->GetDig() : nullptr)
            dig->OnUpdateInfo(0, QString());
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TDigInfoDlg"));
    }
}

void TDigInfoDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // Qt sends a show event each time the window is shown again, for instance after being hidden.
    // Reading the table then would throw away edits not yet saved, so it happens on the first one
    // only.
    if (FShown)
        return;
    FShown = true;
    FormShow();
}

// The pointer leads into FRows and is good only until rows are added or cleared; use it at once
// and do not store it. A missing item or an index out of range gives null.
TDigInfoDlg::TRow* TDigInfoDlg::RowOf(QTreeWidgetItem* Item)
{
    if (!Item)
        return nullptr;
    const int i = Item->data(colFile, RowRole).toInt();
    return i >= 0 && i < FRows.size() ? &FRows[i] : nullptr;
}

void TDigInfoDlg::AddRow(const TRow& Row)
{
    // Taken before the append, so it is the position the new row is about to get.
    const int index = int(FRows.size());
    FRows << Row;
    auto* item = new QTreeWidgetItem;
    item->setData(colFile, RowRole, index);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(colFile, Row.Rec.Use ? Qt::Checked : Qt::Unchecked);
    item->setText(colFile, Row.Rec.TableName);
    item->setText(colKinds, Row.Rec.Kinds);
    item->setText(colLevels, DigLevelsRangeText(Row.Rec.Levels));
    item->setText(colCount, FloatToStrGrouped(0, false, double(Row.Rec.Count)));
    item->setTextAlignment(colCount, Qt::AlignRight | Qt::AlignVCenter);
    // Back from thousandths to metres: 1234568 becomes 1234.568. A row stored without an extent
    // shows a rectangle of zeros.
    const TMapRectF extent{{Row.Rec.RectY1 / 1000.0, Row.Rec.RectX1 / 1000.0},
                           {Row.Rec.RectY2 / 1000.0, Row.Rec.RectX2 / 1000.0},
                           0};
    item->setText(colExtent, FormatRect(extent, UserCoordFormat()));
    // Blue marks files that a rebuild added and that were not in the list before.
    if (Row.New)
        for (int c = 0; c < Tree->columnCount(); ++c)
            item->setForeground(c, QBrush(Qt::blue));
    Tree->addTopLevelItem(item);
}

// Counts FRows, so it has to be called after the list is filled. Twelve rows with three new ones
// read "12 souborů (z toho 3 nových)"; with none new the bracket is left out.
void TDigInfoDlg::ShowCount(int New)
{
    QString text = QStringLiteral(" ") + QString::number(FRows.size()) + QStringLiteral(" souborů");
    if (New != 0)
        text += QStringLiteral(" (z toho ") + QString::number(New) + QStringLiteral(" nových)");
    Status->setText(text);
}

QString TDigInfoDlg::StatusText() const
{
    return Status->text();
}

void TDigInfoDlg::FormShow()
{
    // Must stay set until the last row is in, or the check states being loaded could come back
    // through the itemChanged handler as edits.
    FFilling = true;
    Tree->clear();
    FRows.clear();
    TDigInfoRows rows;
    if (FTable && !FTable->ReadAll(rows))
        MessageError(FTable->GetLastErrorStr());
    for (const TDigInfoRow& r : rows)
        AddRow({r, false});
    FFilling = false;
    ShowCount(0);
    UpdateMenu();
    // NoUpdate makes the first row current for the keyboard without selecting it, so opening the
    // dialog leaves the toggle command disabled.
    if (Tree->topLevelItemCount() > 0)
        Tree->setCurrentItem(Tree->topLevelItem(0), colFile, QItemSelectionModel::NoUpdate);
    Tree->setFocus();
}

// Starts from an empty result and adds the pile tables it meets, so a listed file whose table is
// gone drops out. Files already listed keep their identifier and flag, the others get a free
// identifier. The list on screen is replaced only at the end.
void TDigInfoDlg::Rebuild()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const QString database = TLayerDIG::DigDatabase();
    if (!ida || database.isEmpty())
        return;
    QStringList databases;
    ida->DatabaseList(ida->GetDefaultSession(), databases);
    // Without the database the present list is left as it is, instead of being replaced by an
    // empty one.
    if (!databases.contains(database, Qt::CaseInsensitive))
        return;
    // One flag for each identifier from 0 to MaxId. takenCount must equal the number of flags set,
    // since the draw below relies on the difference; the helper therefore counts a repeated
    // identifier once and ignores one above MaxId.
    std::vector<bool> taken(size_t(MaxId) + 1, false);
    int takenCount = 0;
    const auto take = [&](uint16_t Id) {
        if (Id <= MaxId && !taken[Id]) {
            taken[Id] = true;
            ++takenCount;
        }
    };
    // Identifiers of rows that this rebuild is going to drop are reserved too, so a new file
    // cannot inherit one of them.
    for (const TRow& r : FRows)
        take(r.Rec.Id);
    QStringList tables;
    ida->TableList(ida->GetDefaultSession(), database, tables);
    const IidaSessionPtr session = ida->GetSession(TLayerDIG::PileSessionName);
    QList<TRow> built;
    bool noId = false;
    {
        ProgressInit(pmProgress, int(tables.size()), QStringLiteral("Přenačítám soubory"),
                     QStringLiteral("Chcete skutečně přerušit průběh?"));
        // Closes the progress display on each exit from this block, and so before the error
        // message further down is opened.
        const auto done = qScopeGuard([] { ProgressDone(); });
        for (const QString& name : tables) {
            if (ProgressInterrupted())
                break;
            TIdaError error;
            const IPileFilePtr pile =
                session ? TPileFile::Open(session, database, name, QString(), false, error) : nullptr;
            // A table of another kind may still open with the pile's
            // columns; only a pile table belongs to the map base.
            if (pile && pile->GetTableExists() && pile->GetTableInfo().FileType == TPileFile::TableType) {
                const TPileFileGlobalInfo info = pile->GetGlobalInfo();
                pile->Close();
                TRow row;
                row.Rec.TableName = name;
                DigInfoStoreExtent(info.Rect, name, row.Rec);
                row.Rec.Kinds = PileKindsToLetters(info.Kinds);
                QStringList levels;
                for (uint16_t l : info.Levels)
                    levels << QString::number(l);
                row.Rec.Levels = levels.join(u';');
                row.Rec.Count = info.Count;
                // Names are compared without regard to case, so a table whose name comes back in
                // other letters is still recognised and not added as new.
                const auto listed = std::find_if(FRows.cbegin(), FRows.cend(), [&](const TRow& r) {
                    return r.Rec.TableName.compare(name, Qt::CaseInsensitive) == 0;
                });
                if (listed != FRows.cend()) {
                    // The identifier must survive, because users' configurations refer to the file
                    // by it. New survives as well: a file added by an earlier rebuild in this
                    // dialog stays blue.
                    row.Rec.Id = listed->Rec.Id;
                    row.Rec.Use = listed->Rec.Use;
                    row.New = listed->New;
                } else {
                    // Drawn among the free identifiers only: with all of
                    // them taken there is none to give.
                    const int free = MaxId + 1 - takenCount;
                    if (free <= 0) {
                        noId = true;
                        break;
                    }
                    // Picks the position of one free identifier, from 0 to free - 1, and walks up
                    // to it. pick is lowered only at free identifiers: with 0 and 2 taken and pick
                    // 1, identifier 1 lowers it to 0, 2 is passed over and 3 is chosen. The walk
                    // ends because at least one is free.
                    int pick = int(QRandomGenerator::global()->bounded(free));
                    uint16_t id = 0;
                    for (;; ++id)
                        if (!taken[id] && pick-- == 0)
                            break;
                    // Reserved at once, so the next new file in this run cannot draw the same
                    // number.
                    take(id);
                    row.Rec.Id = id;
                    // A new file starts switched off; the user has to check it for it to be used.
                    row.Rec.Use = false;
                    row.New = true;
                }
                built << row;
            } else if (pile) {
                pile->Close();
            }
            ProgressIncrement(1);
        }
    }
    // Returns before the tree and FRows are touched, so running out of identifiers leaves the old
    // list in place.
    if (noId) {
        MessageError(QStringLiteral("Všechny identifikátory souborů mapového podkladu (0 až ") +
                     QString::number(MaxId) + QStringLiteral(") jsou obsazeny, další soubor nelze přidat."));
        return;
    }
    FFilling = true;
    Tree->clear();
    FRows.clear();
    int fresh = 0;
    for (const TRow& r : built) {
        AddRow(r);
        fresh += r.New ? 1 : 0;
    }
    FFilling = false;
    ShowCount(fresh);
    UpdateMenu();
}

// Goes through the tree and fetches each record by its stored index, so Save writes what the items
// show, including the flags set by the itemChanged handler.
QList<TDigInfoDlg::TRow> TDigInfoDlg::Rows() const
{
    QList<TRow> rows;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        const int index = Tree->topLevelItem(i)->data(colFile, RowRole).toInt();
        if (index >= 0 && index < FRows.size())
            rows << FRows[index];
    }
    return rows;
}

bool TDigInfoDlg::Save()
{
    const IidaTablePtr table = FTable ? FTable->Table() : nullptr;
    if (!table) {
        MessageError(QStringLiteral("Tabulka připojených mapových podkladů není otevřena."));
        return false;
    }
    // Emptied and refilled as one whole: a failure half way must not leave
    // the map base without its list of files.
    QString failure;
    {
        // The transaction lives in its own block, so it has ended before a message box waits for
        // the user. Commit is reached only when clearing and each write succeeded.
        TWriteTransaction transaction(table);
        if (!transaction.Started())
            failure = table->GetLastErrorText();
        else if (!table->Clear())
            failure = table->GetLastErrorText();
        else {
            for (const TRow& r : Rows())
                if (!FTable->WriteRow(r.Rec)) {
                    // Names the file at fault and stops at the first one. The error text is taken
                    // here, before another call on the table could replace it.
                    failure = r.Rec.TableName + QStringLiteral(": ") + table->GetLastErrorText();
                    break;
                }
            if (failure.isEmpty() && !transaction.Commit())
                failure = table->GetLastErrorText();
        }
    }
    if (failure.isEmpty())
        return true;
    // The message is markup, so the error text and table name are escaped; a "<" in them would
    // otherwise be read as a tag.
    MessageErrorFmt(QStringLiteral("<B>Tabulku připojených mapových podkladů se nepodařilo uložit!</B><BR>%s"),
                    {failure.toHtmlEscaped()});
    return false;
}

void TDigInfoDlg::SelectAll()
{
    Tree->selectAll();
    UpdateMenu();
}

void TDigInfoDlg::InvertSelection()
{
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        item->setSelected(!item->isSelected());
    }
    UpdateMenu();
}

// Replaces the selection instead of adding to it. One matching letter is enough, in either case: a
// row with kinds "PT" is selected for areas and for texts, but not for lines.
void TDigInfoDlg::SelectKinds(TKindChoice Kind)
{
    const QString letters = ChoiceLetters(Kind);
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        const TRow* row = RowOf(item);
        bool has = false;
        for (QChar c : letters)
            has = has || (row && row->Rec.Kinds.contains(c, Qt::CaseInsensitive));
        item->setSelected(has);
    }
    UpdateMenu();
}

void TDigInfoDlg::ToggleUse()
{
    // Each row is flipped from its own flag, so a mixed selection stays mixed. Only the check box
    // is set here; the itemChanged handler carries the new state into Rec.Use.
    for (QTreeWidgetItem* item : Tree->selectedItems())
        if (TRow* row = RowOf(item))
            item->setCheckState(colFile, row->Rec.Use ? Qt::Unchecked : Qt::Checked);
    UpdateMenu();
}

// Rows already in the wanted state are left unchanged, and an empty selection does nothing.
void TDigInfoDlg::SetUse(bool Use)
{
    for (QTreeWidgetItem* item : Tree->selectedItems())
        item->setCheckState(colFile, Use ? Qt::Checked : Qt::Unchecked);
    UpdateMenu();
}

// Called after a fill, a change of selection and a change of flag, so the commands follow the
// state of the tree. The selecting commands need at least one row, the toggle at least one
// selected row.
void TDigInfoDlg::UpdateMenu()
{
    const bool rows = Tree->topLevelItemCount() > 0;
    SelectAllMnu->setEnabled(rows);
    InvertMnu->setEnabled(rows);
    KindsMnu->setEnabled(rows);
    KindsMnu->menuAction()->setEnabled(rows);
    ToggleMnu->setEnabled(!Tree->selectedItems().isEmpty());
}

void TDigInfoDlg::Report()
{
    // The report takes its texts from the tree, so it shows the present rows and formatting, even
    // those not saved yet.
    ReportTree(
        *Tree, QStringLiteral("Soubory Mapového podkladu"),
        [this](int Column) { return Tree->headerItem()->text(Column); },
        [](QTreeWidgetItem* Item, int Column) { return Item->text(Column); }, ReportShown);
}

bool TDigInfoDlg::DoExecute()
{
    BeforeExecute();
    // Execute goes on to notify the clients only when this is true.
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}
