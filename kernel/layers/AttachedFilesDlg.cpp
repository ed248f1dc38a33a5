// The table of attached files. Every fill opens each file once to show
// whether it opens; a file that does not open keeps its row with the error.
// Texts from the database or the user are escaped before they join a
// message (the messages are mark-up).
#include "kernel/layers/AttachedFilesDlg.h"
#include "kernel/base/services/CfgMgr.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/controls/Resources.h"
#include "kernel/display/MapWindow.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/cfgdlg/CfgDlg.h"
#include "kernel/forms/cfgdlg/CfgReg.h"
#include "kernel/ida/IdaIntf.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

std::function<void(const QStringList&)> TAttachedFilesDlg::ReportShown;
std::function<bool(const TRegisterFrames&, const IMapCfgStoragePtr&)> TAttachedFilesDlg::EditSettings;

namespace {

const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
constexpr int ImgPassword = 68;

QString Html(const QString& Text)
{
    return Text.toHtmlEscaped();
}

} // namespace

TAttachedFilesDlg::TAttachedFilesDlg(const TLook& Look, QWidget* Owner) : TxForm(Owner), FLook(Look)
{
    setObjectName(Look.ObjectName);
    setWindowTitle(Look.Title);
    setMinimumSize(400, 250);
    resize(Look.Width, Look.Height);

    const auto action = [this](const char* Name, const QString& Caption, const QString& Hint,
                               void (TAttachedFilesDlg::*Handler)()) {
        auto* a = new QAction(Caption, this);
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(Hint.isEmpty() ? Caption : Hint);
        a->setStatusTip(Hint);
        connect(a, &QAction::triggered, this, [this, Handler] { (this->*Handler)(); });
        addAction(a);
        return a;
    };
    A_Refresh = action("A_Refresh", QStringLiteral("Přenačíst"),
                       QStringLiteral("Vybudovat tabulku podle přítomných grafických souborů"),
                       &TAttachedFilesDlg::A_RefreshExecute);
    A_Insert = action("A_Insert", QStringLiteral("Připojit"), QString(), &TAttachedFilesDlg::A_InsertExecute);
    A_Remove = action("A_Remove", QStringLiteral("Odpojit"), QStringLiteral("Odpojit aplikační soubor z tabulky"),
                      &TAttachedFilesDlg::A_RemoveExecute);
    A_Report = action("A_Report", QStringLiteral("Report"), QStringLiteral("Sestava s tabulkou"),
                      &TAttachedFilesDlg::A_ReportExecute);
    A_Cfg = action("A_Cfg", QStringLiteral("Nastavit"), QStringLiteral("Konfiguravat soubor"),
                   &TAttachedFilesDlg::A_CfgExecute);
    A_Close = new QAction(QStringLiteral("Zavřít"), this);
    A_Close->setObjectName(QStringLiteral("A_Close"));
    connect(A_Close, &QAction::triggered, this, &QDialog::reject);

    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(Look.MenuBarName);
    MenuBar->setAccessibleName(QStringLiteral("Hlavní nabídka"));
    QMenu* table = MenuBar->addMenu(QStringLiteral("Tabulka"));
    table->setObjectName(QStringLiteral("TableMnu"));
    table->addActions({A_Refresh, A_Insert, A_Remove, A_Report, A_Cfg});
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
    if (const TBtnImageList* images = SharedButtonImages())
        Tree->headerItem()->setIcon(colPassword, images->GetIcon(ImgPassword));
    for (int c = 0; c < int(Look.Widths.size()); ++c)
        Tree->setColumnWidth(c, Look.Widths.at(c));
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { PopupMenu->popup(Tree->viewport()->mapToGlobal(Pos)); });
    connect(SelectAllMnu, &QAction::triggered, this, [this] {
        Tree->selectAll();
        UpdateControls();
    });
    connect(InvertAllMnu, &QAction::triggered, this, [this] {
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
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Item) { FocusChanged(Item); });
    connect(Tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!FFilling)
            UpdateControls();
    });
    connect(Tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Item) { CheckChanged(Item); });
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] { A_CfgExecute(); });

    FPanel = new QVBoxLayout;
    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    auto* body = new QHBoxLayout;
    body->addWidget(Tree, 1);
    body->addLayout(FPanel);
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(MenuBar);
    layout->addLayout(body);
    layout->addWidget(StatusBar);

    // The header's layout travels with the placement.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        const QString state = Ini.ReadString(Section, QStringLiteral("Tree"), QString());
        if (!state.isEmpty())
            Tree->header()->restoreState(QByteArray::fromHex(state.toLatin1()));
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteString(Section, QStringLiteral("Tree"), QString::fromLatin1(Tree->header()->saveState().toHex()));
    };
}

TAttachedFilesDlg::~TAttachedFilesDlg() = default;

void TAttachedFilesDlg::AddButtons(const QList<std::pair<QAction*, QString>>& Buttons, const QString& CloseName)
{
    for (const auto& [a, name] : Buttons) {
        auto* b = new QPushButton(a->text(), this);
        b->setObjectName(name);
        b->setToolTip(a->statusTip());
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        FPanel->addWidget(b);
    }
    FPanel->addStretch();
    auto* close = new QPushButton(A_Close->text(), this);
    close->setObjectName(CloseName);
    connect(close, &QPushButton::clicked, A_Close, &QAction::trigger);
    FPanel->addWidget(close);
}

void TAttachedFilesDlg::FormShown()
{
    FillTree();
    UpdateControls();
    Tree->setFocus();
}

bool TAttachedFilesDlg::DoExecute()
{
    const bool ok = TxForm::DoExecute();
    RedrawMapWindows();
    // What the table changed is the user's configuration.
    ConfigurationChanged();
    return ok;
}

bool TAttachedFilesDlg::ConfirmDetach(const QString&)
{
    return true;
}

QTreeWidgetItem* TAttachedFilesDlg::FindNode(const QString& TableName) const
{
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        if (SameText(FileRec(Tree->topLevelItem(i))->TableName, TableName))
            return Tree->topLevelItem(i);
    return nullptr;
}

QStringList TAttachedFilesDlg::SelectedNames() const
{
    QStringList out;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        if (Tree->topLevelItem(i)->isSelected())
            out << FileRec(Tree->topLevelItem(i))->TableName;
    return out;
}

QTreeWidgetItem* TAttachedFilesDlg::AddNode(const QString& TableName, bool Use)
{
    QTreeWidgetItem* item = NewNode();
    FileRec(item)->TableName = TableName;
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(colFile, Use ? Qt::Checked : Qt::Unchecked);
    Tree->addTopLevelItem(item);
    return item;
}

void TAttachedFilesDlg::FillTree()
{
    FFilling = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto done = qScopeGuard([this] {
        QGuiApplication::restoreOverrideCursor();
        FFilling = false;
    });
    Tree->clear();
    for (int i = 0; i < FileCount(); ++i) {
        QTreeWidgetItem* item = AddNode(FileTableAt(i), FileUse(i));
        ReadNode(*FileRec(item), FilePasswordAt(i), false);
        ShowNode(item);
    }
    Tree->sortItems(colFile, Qt::AscendingOrder);
    if (QTreeWidgetItem* focused = FindNode(FFocusedTable)) {
        Tree->setCurrentItem(focused);
        focused->setSelected(true);
    }
    Tree->setFocus();
}

void TAttachedFilesDlg::FocusChanged(QTreeWidgetItem* Item)
{
    if (FFilling)
        return;
    if (TFileRec* r = FileRec(Item)) {
        FFocusedTable = r->TableName;
        if (r->Error.Number == idaTblInvalidPassword) {
            QString password;
            TInputEditDlg dlg;
            dlg.AddString(QStringLiteral("Heslo"), 100, password, 0, FLook.PasswordRequired ? ipRequired : 0,
                          QLatin1Char('*'));
            const int index = FileIndex(r->TableName);
            if (dlg.Execute(QStringLiteral("Zadejte heslo k souboru ") + r->TableName) && index >= 0) {
                SetFilePassword(index, password);
                FillTree();
            }
        }
    }
    UpdateControls();
}

void TAttachedFilesDlg::CheckChanged(QTreeWidgetItem* Item)
{
    const TFileRec* r = FileRec(Item);
    if (FFilling || !r || !HasFiles())
        return;
    const int index = FileIndex(r->TableName);
    if (index >= 0)
        SetFileUse(index, Item->checkState(colFile) == Qt::Checked);
}

void TAttachedFilesDlg::VisibilityOfSelected(int How)
{
    if (!HasFiles())
        return;
    FFilling = true;
    const auto done = qScopeGuard([this] { FFilling = false; });
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        const int index = FileIndex(FileRec(item)->TableName);
        if (!item->isSelected() || index < 0)
            continue;
        const bool use = How < 0 ? !FileUse(index) : How > 0;
        SetFileUse(index, use);
        item->setCheckState(colFile, use ? Qt::Checked : Qt::Unchecked);
    }
}

void TAttachedFilesDlg::A_RefreshExecute()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!HasFiles() || !ida)
        return;
    FFilling = true;
    const auto filled = qScopeGuard([this] {
        FFilling = false;
        UpdateControls();
    });
    // Rows of tables that are gone leave the list.
    for (int i = Tree->topLevelItemCount() - 1; i >= 0; --i)
        if (FileRec(Tree->topLevelItem(i))->Error.Number == idaTblUnknown) {
            FileDelete(FileRec(Tree->topLevelItem(i))->TableName);
            delete Tree->takeTopLevelItem(i);
        }
    const QString database = Database();
    QStringList tables;
    ida->TableList(ida->GetDefaultSession(), database, tables);
    {
        ProgressInit(pmProgress, int(tables.size()), QStringLiteral("Přenačítám soubory"), AbortQuestion);
        TProgressDoneGuard done;
        for (const QString& table : std::as_const(tables)) {
            if (ProgressInterrupted())
                break;
            const auto next = qScopeGuard([] { ProgressIncrement(1); });
            if (FileExists(table) || !AcceptsTable(table))
                continue;
            TIdaError error;
            TestOpen(table, error);
            if (error.Number == idaTblTestTypeFailed)
                continue;
            if (error.Number == idaTblInvalidPassword) {
                ProgressWarning(Html(table) + QStringLiteral(" - neznámé heslo (připojte ručně)"));
                continue;
            }
            FileAdd(false, table, QString());
            TFileRec* r = FileRec(AddNode(table, false));
            r->New = true;
            r->Error = error;
        }
    }
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        TFileRec& r = *FileRec(item);
        ReadNode(r, FilePassword(r.TableName), true);
        ShowNode(item);
    }
    Tree->sortItems(colFile, Qt::AscendingOrder);
}

void TAttachedFilesDlg::A_InsertExecute()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!HasFiles() || !ida)
        return;
    QString table, password;
    if (!ChooseFile(table, password))
        return;
    if (FileExists(table)) {
        const QString text = QStringLiteral("Soubor ") + Html(table) + QStringLiteral(" je již připojen!");
        MessageWarningFmt(QStringLiteral("%s"), {text});
        return;
    }
    FileAdd(true, table, password);
    FillTree();
    UpdateControls();
}

void TAttachedFilesDlg::A_RemoveExecute()
{
    if (!HasFiles())
        return;
    FFilling = true;
    const auto filled = qScopeGuard([this] { FFilling = false; });
    for (int i = Tree->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        if (!item->isSelected())
            continue;
        const QString name = FileRec(item)->TableName;
        if (!ConfirmDetach(name))
            continue;
        FileDelete(name);
        delete Tree->takeTopLevelItem(i);
    }
    FFilling = false;
    UpdateControls();
}

void TAttachedFilesDlg::A_ReportExecute()
{
    const QString& title = FLook.ReportTitle;
    THtmlReport report(title);
    report.Add(QStringLiteral("<h1>") + title + QStringLiteral("</h1>"));
    report.Add(QStringLiteral("<table border=\"1\" cellspacing=\"0\">"));
    QString head = QStringLiteral("<tr>");
    for (int c = 0; c < Tree->columnCount(); ++c)
        head += QStringLiteral("<th>") + Html(Tree->headerItem()->text(c)) + QStringLiteral("</th>");
    report.Add(head + QStringLiteral("</tr>"));
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        QString row = QStringLiteral("<tr>");
        for (int c = 0; c < Tree->columnCount(); ++c) {
            QString text = item->text(c);
            if (c == colPassword && !FilePassword(FileRec(item)->TableName).isEmpty())
                text = QStringLiteral("*");
            row += QStringLiteral("<td>") + Html(text) + QStringLiteral("</td>");
        }
        report.Add(row + QStringLiteral("</tr>"));
    }
    report.Add(QStringLiteral("</table>"));
    if (ReportShown)
        ReportShown(report.Body());
    else
        report.Show();
}

void TAttachedFilesDlg::EditFileSettings(
    const QString& TableName, const std::function<void(const IMapCfgStoragePtr&, const QString&)>& Save,
    const std::function<void(const ICfgRegPtr&, const QString&, const QString&)>& Register,
    const std::function<void(const IMapCfgStoragePtr&, const QString&)>& Load)
{
    const QString& section = FLook.FileSection;
    const std::shared_ptr<TMapCfgStorage> storage = TMapCfgStorage::Create();
    Save(storage, section);
    const ICfgRegPtr reg = TCfgReg::Create(storage);
    Register(reg, section, QStringLiteral("Soubor ") + TableName);
    const bool confirmed = EditSettings ? EditSettings(reg->GetRegFrames(), storage)
                                        : TUniCfgDlg::Execute(QStringLiteral("Nastavení souboru"),
                                                              reg->GetRegFrames(), storage);
    if (confirmed)
        Load(storage, section);
}
