/*
 * Builds the window in which a layer's files stand one a row, and holds what does not depend on
 * the kind of row. A derived form creates its actions first, then calls BuildTable, which makes
 * the tree, the close action and an empty side panel, and then AddButtons, which fills that panel.
 * The menu, pop-up and tree signals lead to virtual methods that the derived form supplies.
 * FFilling tells a refill of the tree from the user's own changes.
 */
#include "kernel/layers/FilesTableForm.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/IniFile.h"
#include "kernel/forms/HtmlReport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

QString FileSizeText(int64_t Size)
{
    // The limits are decimal but the units count 1024, so a figure can start below 1: 999 999
    // bytes give about 976.6 kB, 1 500 000 bytes 1.4 MB and 1 000 000 000 bytes 0.9 GB.
    const double kb = double(Size) / 1024;
    if (Size < 1000000)
        return FloatToStrGrouped(1, false, kb) + QStringLiteral(" kB");
    if (Size < 1000000000)
        return FloatToStrGrouped(1, false, kb / 1024) + QStringLiteral(" MB");
    return FloatToStrGrouped(1, false, kb / 1024 / 1024) + QStringLiteral(" GB");
}

void KeepTreeHeaderWithPlacement(TxForm& Form, QTreeWidget& Tree)
{
    // The handlers keep this plain pointer, so the tree has to live until their last call. They
    // also replace handlers set on the form's storage before.
    QTreeWidget* tree = &Tree;
    Form.FormStorage.OnRestorePlacement = [tree](TCustomIniFile& Ini, const QString& Section) {
        const QString state = Ini.ReadString(Section, QStringLiteral("Tree"), QString());
        // With nothing stored the header keeps the widths it was built with.
        if (!state.isEmpty())
            tree->header()->restoreState(QByteArray::fromHex(state.toLatin1()));
    };
    Form.FormStorage.OnSavePlacement = [tree](TCustomIniFile& Ini, const QString& Section) {
        // The header state is binary; hex digits let it stand as one text value in the ini file.
        Ini.WriteString(Section, QStringLiteral("Tree"), QString::fromLatin1(tree->header()->saveState().toHex()));
    };
}

TFilesTableForm::TFilesTableForm(QWidget* Owner) : TxForm(Owner) {}

TFilesTableForm::~TFilesTableForm() = default;

QAction* TFilesTableForm::AddTableAction(const char* Name, const QString& Caption, const QString& Hint,
                                         const std::function<void()>& Handler)
{
    auto* a = new QAction(Caption, this);
    a->setObjectName(QString::fromLatin1(Name));
    // Only the tooltip falls back to Caption. The status tip stays empty without a hint, and
    // AddButtons takes its button tooltips from there.
    a->setToolTip(Hint.isEmpty() ? Caption : Hint);
    a->setStatusTip(Hint);
    connect(a, &QAction::triggered, this, [Handler] { Handler(); });
    addAction(a);
    return a;
}

void TFilesTableForm::AddFileActions(const QString& CfgHint)
{
    // The handlers call virtual methods when triggered, not now, so the actions may be made in a
    // derived constructor and still reach its overrides.
    A_Insert = AddTableAction("A_Insert", QStringLiteral("Připojit"), QString(), [this] { A_InsertExecute(); });
    A_Remove = AddTableAction("A_Remove", QStringLiteral("Odpojit"),
                              QStringLiteral("Odpojit aplikační soubor z tabulky"), [this] { A_RemoveExecute(); });
    A_Report = AddTableAction("A_Report", QStringLiteral("Report"), QStringLiteral("Sestava s tabulkou"),
                              [this] { A_ReportExecute(); });
    A_Cfg = AddTableAction("A_Cfg", QStringLiteral("Nastavit"), CfgHint, [this] { A_CfgExecute(); });
}

// Needs the actions in Look.MenuActions to exist already, and has to run before AddButtons, which
// uses FPanel and A_Close.
void TFilesTableForm::BuildTable(const TTableLook& Look)
{
    A_Close = new QAction(QStringLiteral("Zavřít"), this);
    A_Close->setObjectName(QStringLiteral("A_Close"));
    connect(A_Close, &QAction::triggered, this, &QDialog::reject);

    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(Look.MenuBarName);
    if (!Look.MenuBarAccessibleName.isEmpty())
        MenuBar->setAccessibleName(Look.MenuBarAccessibleName);
    QMenu* table = MenuBar->addMenu(QStringLiteral("Tabulka"));
    table->setObjectName(QStringLiteral("TableMnu"));
    table->addActions(Look.MenuActions);
    table->addSeparator();
    table->addAction(A_Close);

    PopupMenu = new QMenu(this);
    const auto item = [this](const char* Name, const QString& Caption, const QString& Hint) {
        QAction* a = PopupMenu->addAction(Caption);
        a->setObjectName(QString::fromLatin1(Name));
        a->setStatusTip(Hint);
        return a;
    };
    SelectAllMnu = item("SelectAllMnu", QStringLiteral("Vybrat všechny"), {});
    InvertAllMnu = item("InvertAllMnu", QStringLiteral("Invertovat výběr"), {});
    ClearAllMnu = item("ClearAllMnu", QStringLiteral("Vyprázdnit výběr"), {});
    PopupMenu->addSeparator();
    ToogleVisibilityMnu = item("ToogleVisibilityMnu", QStringLiteral("Přepnout zobrazení "),
                               QStringLiteral("Přepnout příznak zobrazování  u vybraných souborů"));
    SetVisibilityMnu = item("SetVisibilityMnu", QStringLiteral("Nastavit zobrazení"),
                            QStringLiteral("Nastavit příznak zobrazení u vybraných položek"));
    ClearVisibilityMnu = item("ClearVisibilityMnu", QStringLiteral("Zrušit zobrazení"),
                              QStringLiteral("Zrušit příznak zobrazení u vybraných položek"));

    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setRootIsDecorated(false);
    Tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    Tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    Tree->setColumnCount(int(Look.Columns.size()));
    Tree->setHeaderLabels(Look.Columns);
    // Widths may be shorter than Columns; the columns beyond it keep the default width. With three
    // columns and widths for two, column 2 is left alone.
    for (int c = 0; c < int(Look.Widths.size()); ++c)
        Tree->setColumnWidth(c, Look.Widths.at(c));
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree reports the position relative to its viewport, not to the whole widget; mapping it
    // from the widget would shift the pop-up by the header's height.
    connect(Tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { PopupMenu->popup(Tree->viewport()->mapToGlobal(Pos)); });
    // The direct UpdateControls refreshes the controls even when every row was selected before and
    // the tree therefore sends no selection signal.
    connect(SelectAllMnu, &QAction::triggered, this, [this] {
        Tree->selectAll();
        UpdateControls();
    });
    connect(InvertAllMnu, &QAction::triggered, this, [this] {
        // Each flipped row sends its own selection signal, so UpdateControls also runs while the
        // selection is only partly inverted and has to cope with that.
        for (int i = 0; i < Tree->topLevelItemCount(); ++i)
            Tree->topLevelItem(i)->setSelected(!Tree->topLevelItem(i)->isSelected());
        UpdateControls();
    });
    connect(ClearAllMnu, &QAction::triggered, this, [this] {
        Tree->clearSelection();
        UpdateControls();
    });
    connect(ToogleVisibilityMnu, &QAction::triggered, this, [this] { VisibilityOfSelected(-1); });
    connect(SetVisibilityMnu, &QAction::triggered, this, [this] { VisibilityOfSelected(1); });
    connect(ClearVisibilityMnu, &QAction::triggered, this, [this] { VisibilityOfSelected(0); });
    // FocusChanged is called during a refill as well; an override that must stay quiet then has to
    // look at FFilling itself.
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Item) { FocusChanged(Item); });
    connect(Tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        // A refill changes the selection while rows are missing; the controls are brought up to
        // date afterwards, as FormShown does.
        if (!FFilling)
            UpdateControls();
    });
    // Qt sends itemChanged for a change of any item data, texts included, not just the check box,
    // and FFilling is not tested here. CheckChanged has to sort these cases out.
    connect(Tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Item) { CheckChanged(Item); });
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] { A_CfgExecute(); });

    FPanel = new QVBoxLayout;
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    auto* body = new QHBoxLayout;
    body->addWidget(Tree, 1);
    // The panel joins the layout while still empty; AddButtons adds to it later.
    body->addLayout(FPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(MenuBar);
    layout->addLayout(body);
    layout->addWidget(StatusBar);

    KeepTreeHeaderWithPlacement(*this, *Tree);
}

void TFilesTableForm::AddButtons(const QList<std::pair<QAction*, QString>>& Buttons, const QString& CloseName)
{
    for (const auto& [a, name] : Buttons) {
        auto* b = new QPushButton(a->text(), this);
        b->setObjectName(name);
        b->setToolTip(a->statusTip());
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        // The button takes over the enabled state when the action next changes, not at once; its
        // text stays as it was when made. With b as context the connection ends with the button.
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        FPanel->addWidget(b);
    }
    // The stretch takes the spare height, which keeps the close button at the bottom, apart from
    // the others.
    FPanel->addStretch();
    auto* close = new QPushButton(A_Close->text(), this);
    close->setObjectName(CloseName);
    connect(close, &QPushButton::clicked, A_Close, &QAction::trigger);
    FPanel->addWidget(close);
}

void TFilesTableForm::FormShown()
{
    // The rows come first, since UpdateControls judges the filled table and selection signals
    // during a refill do not reach it.
    FillTree();
    UpdateControls();
    Tree->setFocus();
}

void ReportTree(const QTreeWidget& Tree, const QString& Title, const std::function<QString(int Column)>& Header,
                const std::function<QString(QTreeWidgetItem* Item, int Column)>& Cell,
                const std::function<void(const QStringList& Body)>& Shown)
{
    THtmlReport report(Title);
    report.Add(QStringLiteral("<h1>") + Title + QStringLiteral("</h1>"));
    report.Add(QStringLiteral("<table border=\"1\" cellspacing=\"0\">"));
    QString head = QStringLiteral("<tr>");
    for (int c = 0; c < Tree.columnCount(); ++c)
        head += QStringLiteral("<th>") + Header(c).toHtmlEscaped() + QStringLiteral("</th>");
    report.Add(head + QStringLiteral("</tr>"));
    // Rows follow the tree's present order, so the report is sorted as the table is. An empty tree
    // still gives the header row.
    for (int i = 0; i < Tree.topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Tree.topLevelItem(i);
        QString row = QStringLiteral("<tr>");
        for (int c = 0; c < Tree.columnCount(); ++c)
            row += QStringLiteral("<td>") + Cell(item, c).toHtmlEscaped() + QStringLiteral("</td>");
        report.Add(row + QStringLiteral("</tr>"));
    }
    report.Add(QStringLiteral("</table>"));
    // With Shown the body goes to the caller and no report window opens.
    if (Shown)
        Shown(report.Body());
    else
        report.Show();
}
