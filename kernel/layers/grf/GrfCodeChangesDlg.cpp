// The dialog that picks a saved change log of code books: one line per
// "_CHG_" table of the database that opens as a change log, with its record
// count and creation time. A table named like a log that does not open as
// one is left out without a word. Main thread only.
#include "kernel/layers/grf/GrfCodeChanges.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/browsers/CodeChanges.h"
#include "kernel/layers/FilesTableForm.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Cut off for display and put back for deletion: the table "_CHG_Roads" is listed as "Roads", and
// DeleteFocused joins the two again.
const QString LogPrefix = QStringLiteral("_CHG_");
const QString ApplicSession = QStringLiteral("applic");
// The item data role that keeps a line's name.
constexpr int NameRole = Qt::UserRole;

// The order must match the header labels set in the constructor. These are logical column numbers,
// so they stay valid when the user drags the columns into another order.
enum TColumn { colName, colCount, colDate };

} // namespace

// Builds the widgets and connections only. The list cannot be read yet, because DatabaseName is
// assigned after construction; FormShown reads it.
TCodeChangesDlg::TCodeChangesDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("CodeChangesDlg"));
    setWindowTitle(QStringLiteral("Aplikování uložených změn číselníkových položek"));
    setMinimumWidth(350);
    resize(372, 300);

    auto* layout = new QVBoxLayout(this);
    auto* buttons = new QHBoxLayout;
    DeleteBtn = new QPushButton(QStringLiteral("Vymazat"), this);
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    DeleteBtn->setToolTip(QStringLiteral("Vymazat uložený soubor"));
    OkBtn = new QPushButton(QStringLiteral("Ok"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(DeleteBtn);
    buttons->addStretch();
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    layout->addLayout(buttons);

    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setRootIsDecorated(false);
    Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tree->setSelectionMode(QAbstractItemView::SingleSelection);
    Tree->setHeaderLabels({QStringLiteral("Jméno"), QStringLiteral("Počet objektů"), QStringLiteral("Datum")});
    Tree->setColumnWidth(colName, 179);
    Tree->setColumnWidth(colDate, 120);
    Tree->header()->setSectionsMovable(true);
    // The name column takes the spare width, which needs the stretching of the last section turned
    // off.
    Tree->header()->setSectionResizeMode(colName, QHeaderView::Stretch);
    Tree->header()->setStretchLastSection(false);
    layout->addWidget(Tree);

    // Accepting needs a current line, since Execute takes its result from it.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        if (Tree->currentItem())
            accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteFocused(); });
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (Tree->currentItem())
            accept();
    });
    // Keeps the buttons in step with the list, whether the user or the code moves the current
    // line.
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this] { UpdateButtons(); });

    // The column layout travels with the placement.
    KeepTreeHeaderWithPlacement(*this, *Tree);
    // The tree is still empty here, so OK and delete start disabled.
    UpdateButtons();
}

TCodeChangesDlg::~TCodeChangesDlg() = default;

bool TCodeChangesDlg::Execute(const QString& DatabaseName, QString& TableName)
{
    TableName.clear();
    // The first callback hands over the database, the second fetches the chosen name. An empty
    // name counts as no choice: a table called just "_CHG_" is listed with an empty name, and
    // picking it gives false.
    return ExecuteWith<TCodeChangesDlg>([&](TCodeChangesDlg& Dlg) { Dlg.DatabaseName = DatabaseName; },
                                        [&](TCodeChangesDlg& Dlg) { TableName = Dlg.FocusedName(); }) &&
           !TableName.isEmpty();
}

void TCodeChangesDlg::FormShown()
{
    FillTree();
}

// Rebuilds the list from nothing, so item pointers taken earlier are invalid afterwards. Without a
// manager or a session the list stays empty and no message appears.
void TCodeChangesDlg::FillTree()
{
    Tree->clear();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (ida) {
        QStringList tables;
        ida->TableList(ida->GetDefaultSession(), DatabaseName, tables);
        const IidaSessionPtr session = ida->SessionOpen(ApplicSession);
        for (const QString& table : std::as_const(tables)) {
            if (!table.startsWith(LogPrefix, Qt::CaseInsensitive) || !session)
                continue;
            TIdaError error;
            const ICodeChangesPtr log = TCodeChanges::Open(session, DatabaseName, table, false, error);
            if (!log)
                continue;
            // Drops the first five characters whatever their case, as the test above ignores case
            // too.
            const QString name = table.mid(LogPrefix.size());
            auto* item = new QTreeWidgetItem(Tree);
            // FocusedName reads this copy, so the name does not depend on the text shown.
            item->setData(colName, NameRole, name);
            item->setText(colName, name);
            item->setText(colCount, QString::number(int32_t(log->RecordCount())));
            item->setTextAlignment(colCount, Qt::AlignRight | Qt::AlignVCenter);
            item->setText(colDate, DateTimeToStr(log->GetTableInfo().Created));
            // Closed once its count and time are read, so that the list holds no log open while
            // the dialog waits.
            log->Close();
        }
    }
    FocusFirst();
}

// On an empty tree there is no first item; the explicit UpdateButtons then still disables both
// buttons.
void TCodeChangesDlg::FocusFirst()
{
    if (QTreeWidgetItem* first = Tree->topLevelItem(0)) {
        Tree->setCurrentItem(first);
        first->setSelected(true);
    }
    Tree->setFocus();
    UpdateButtons();
}

void TCodeChangesDlg::UpdateButtons()
{
    const bool focused = Tree->currentItem() != nullptr;
    OkBtn->setEnabled(focused);
    DeleteBtn->setEnabled(focused);
}

QString TCodeChangesDlg::FocusedName() const
{
    const QTreeWidgetItem* item = Tree->currentItem();
    return item ? item->data(colName, NameRole).toString() : QString();
}

// The table goes first and its line after it, so a refused deletion leaves the line in place. The
// rest of the list is not read again.
void TCodeChangesDlg::DeleteFocused()
{
    QTreeWidgetItem* item = Tree->currentItem();
    if (!item)
        return;
    const QString name = FocusedName();
    // Only the message gets the escaped name; TableDelete needs the raw one.
    if (!MessageQuestion(QStringLiteral("Odstranit soubor ") + name.toHtmlEscaped() + QStringLiteral("?")))
        return;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    // A missing manager is reported just like a failed deletion.
    if (!ida || !ida->TableDelete(ida->GetDefaultSession(), DatabaseName, LogPrefix + name)) {
        MessageError(QStringLiteral("Soubor  ") + name.toHtmlEscaped() + QStringLiteral(" nejde smazat!"));
        return;
    }
    // Deleting a tree item also takes it out of the tree. The focus then goes to the first line,
    // not to a neighbour of the deleted one.
    delete item;
    FocusFirst();
}
