// The table of shared application files. Every fill opens each file once
// through the graphic-file cache to show whether it opens; a file that does
// not open keeps its row with the error. Texts from the server, the store or
// the user are escaped before they join a message or the report (both are
// mark-up).
#include "kernel/layers/sharedapps/SapFilesDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfgdlg/CfgDlg.h"
#include "kernel/forms/cfgdlg/CfgReg.h"
#include "kernel/grffiles/GrfSystemInfo.h"
#include "kernel/ida/gui/OpenTableDlg.h"
#include "kernel/layers/grf/GrfAttachedFilesDlg.h"
#include "kernel/layers/sharedapps/LayerSapActions.h"
#include "kernel/objects/GrfRoutines.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int ImgPassword = 68;
constexpr int ImgOpened = 159;
constexpr int ImgFailed = 160;
constexpr int RecRole = Qt::UserRole + 1;
const QString FileSection = QStringLiteral("SapFile");

QString Html(const QString& Text) { return Text.toHtmlEscaped(); }

QIcon Image(int Index)
{
    const TBtnImageList* images = SharedButtonImages();
    return images ? images->GetIcon(Index) : QIcon();
}

ILayerSapPtr sapLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? std::dynamic_pointer_cast<ILayerSap>(layers->GetLayer(ltSap)) : nullptr;
}

// Rows compare by database, then table, letter case aside, whatever column
// the grid is sorted by.
class TSapRow : public QTreeWidgetItem
{
public:
    TSapFilesDlg::TSapFileRec R;
    bool operator<(const QTreeWidgetItem& Other) const override
    {
        const auto& o = static_cast<const TSapRow&>(Other).R;
        const int db = AnsiCompareText(R.DatabaseName, o.DatabaseName);
        return db != 0 ? db < 0 : AnsiCompareText(R.TableName, o.TableName) < 0;
    }
};

} // namespace

QString SapSizeText(int64_t Size)
{
    const double kb = double(Size) / 1024;
    if (Size < 1000000)
        return FloatToStrGrouped(1, false, kb) + QStringLiteral(" kB");
    if (Size < 1000000000)
        return FloatToStrGrouped(1, false, kb / 1024) + QStringLiteral(" MB");
    return FloatToStrGrouped(1, false, kb / 1024 / 1024) + QStringLiteral(" GB");
}

TSapFilesDlg::TSapFilesDlg(const ILayerSapPtr& Layer, QWidget* Owner) : TxForm(Owner), FLayer(Layer)
{
    setObjectName(QStringLiteral("SapFilesDlg"));
    setWindowTitle(QStringLiteral("Tabulka připojených sdílených aplikací"));
    setMinimumSize(400, 250);
    resize(900, 380);

    const auto action = [this](const char* Name, const QString& Caption, const QString& Hint,
                               void (TSapFilesDlg::*Handler)()) {
        auto* a = new QAction(Caption, this);
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(Hint.isEmpty() ? Caption : Hint);
        a->setStatusTip(Hint);
        connect(a, &QAction::triggered, this, [this, Handler] { (this->*Handler)(); });
        addAction(a);
        return a;
    };
    A_Insert = action("A_Insert", QStringLiteral("Připojit"), QString(), &TSapFilesDlg::A_InsertExecute);
    A_Remove = action("A_Remove", QStringLiteral("Odpojit"), QStringLiteral("Odpojit aplikační soubor z tabulky"),
                      &TSapFilesDlg::A_RemoveExecute);
    A_Report = action("A_Report", QStringLiteral("Report"), QStringLiteral("Sestava s tabulkou"),
                      &TSapFilesDlg::A_ReportExecute);
    A_Cfg = action("A_Cfg", QStringLiteral("Nastavit"), QStringLiteral("Konfigurovat soubor"),
                   &TSapFilesDlg::A_CfgExecute);
    A_TestDll = action("A_TestDll", QStringLiteral("Testovat"),
                       QStringLiteral("Testovat dynamickou knihovnu pro sdílení dat aplikace"),
                       &TSapFilesDlg::A_TestDllExecute);
    A_Close = new QAction(QStringLiteral("Zavřít"), this);
    A_Close->setObjectName(QStringLiteral("A_Close"));
    connect(A_Close, &QAction::triggered, this, &QDialog::reject);

    MenuBar = new QMenuBar(this);
    MenuBar->setObjectName(QStringLiteral("MainMenu"));
    QMenu* table = MenuBar->addMenu(QStringLiteral("Tabulka"));
    table->setObjectName(QStringLiteral("TableMnu"));
    table->addActions({A_Insert, A_Remove, A_Report, A_Cfg});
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
    const QStringList headers{QStringLiteral("Aplikace"), QStringLiteral("Soubor"), QString(),
                              QStringLiteral("Připojení"), QStringLiteral("Objektů"), QStringLiteral("Druhy"),
                              QStringLiteral("Vrstvy"), QStringLiteral("Velikost"), QStringLiteral("Verze objektů")};
    const QList<int> widths{150, 170, 30, 120, 60, 100, 150, 100, 80};
    Tree->setColumnCount(int(headers.size()));
    Tree->setHeaderLabels(headers);
    Tree->headerItem()->setToolTip(colPassword, QStringLiteral("Heslo sdílení"));
    Tree->headerItem()->setIcon(colPassword, Image(ImgPassword));
    Tree->headerItem()->setTextAlignment(colObjects, Qt::AlignRight | Qt::AlignVCenter);
    for (int c = 0; c < int(widths.size()); ++c)
        Tree->setColumnWidth(c, widths.at(c));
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

    auto* panel = new QVBoxLayout;
    const QList<std::pair<QAction*, QString>> buttons{{A_Insert, QStringLiteral("InsertBtn")},
                                                      {A_Remove, QStringLiteral("DeleteBtn")},
                                                      {A_Report, QStringLiteral("ReportBtn")},
                                                      {A_Cfg, QStringLiteral("CfgBtn")},
                                                      {A_TestDll, QStringLiteral("TestPluginBtn")}};
    for (const auto& [a, name] : buttons) {
        auto* b = new QPushButton(a->text(), this);
        b->setObjectName(name);
        b->setToolTip(a->statusTip());
        connect(b, &QPushButton::clicked, a, &QAction::trigger);
        connect(a, &QAction::changed, b, [a, b] { b->setEnabled(a->isEnabled()); });
        panel->addWidget(b);
    }
    panel->addStretch();
    auto* close = new QPushButton(A_Close->text(), this);
    close->setObjectName(QStringLiteral("CancelBtn"));
    connect(close, &QPushButton::clicked, A_Close, &QAction::trigger);
    panel->addWidget(close);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(false);
    auto* body = new QHBoxLayout;
    body->addWidget(Tree, 1);
    body->addLayout(panel);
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

TSapFilesDlg::~TSapFilesDlg() = default;

void TSapFilesDlg::Execute()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    if (!rights || !rights->HasRight(TLayerSapActions::TableRight)) {
        MessageWarning(QStringLiteral("Nemáte oprávnění editovat tabulku sdílených aplikačních souborů!"));
        return;
    }
    const ILayerSapPtr layer = sapLayer();
    if (!layer)
        return;
    try {
        TSapFilesDlg dlg(layer);
        dlg.DoExecute();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TSapFilesDlg"));
    }
}

void TSapFilesDlg::FormShown()
{
    FillTree();
    UpdateControls();
    Tree->setFocus();
}

TSapFilesDlg::TSapFileRec* TSapFilesDlg::Rec(QTreeWidgetItem* Item) const
{
    return Item ? &static_cast<TSapRow*>(Item)->R : nullptr;
}

QTreeWidgetItem* TSapFilesDlg::FindNode(const QString& Database, const QString& Table) const
{
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        const TSapFileRec* r = Rec(Tree->topLevelItem(i));
        if (r->DatabaseName == Database && r->TableName == Table)
            return Tree->topLevelItem(i);
    }
    return nullptr;
}

QList<QTreeWidgetItem*> TSapFilesDlg::Selected() const
{
    QList<QTreeWidgetItem*> out;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        if (Tree->topLevelItem(i)->isSelected())
            out << Tree->topLevelItem(i);
    return out;
}

int TSapFilesDlg::FileIndexOf(const TSapFileRec& R) const
{
    const ILayerSapCfgPtr cfg = FLayer ? FLayer->GetCfg() : nullptr;
    return cfg ? cfg->GetFileIndex(R.DatabaseName, R.TableName) : -1;
}

void TSapFilesDlg::ReadRow(TSapFileRec& R, const IGrfFileCfg& File)
{
    R.DatabaseName = File.GetDatabaseName();
    R.TableName = File.GetTableName();
    R.HasPassword = !File.GetPassword().isEmpty();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const QString entry = asc ? asc->FindAppEntryByDatabase(R.DatabaseName) : QString();
    R.AppTitle = asc && !entry.isEmpty() ? asc->AppEntryAppTitle(entry) : QString();
    TGrfInfoDlg::TGrfInfoRec info;
    info.TableName = R.TableName;
    TGrfInfoDlg::ReadInfo(info, ltSap, R.DatabaseName, File.GetPassword(), true,
                          [asc](const QString& Database, const QString& Table) {
                              return asc ? asc->GetTableSize(Database, Table) : int64_t(0);
                          });
    R.Error = info.Error;
    R.Count = info.Count;
    R.Levels = info.Levels;
    R.Kinds = info.Kinds;
    R.Size = std::max<int64_t>(0, info.Size);
    R.LowVersion = info.LowVersion;
    R.HighVersion = info.HighVersion;
}

void TSapFilesDlg::ShowRow(QTreeWidgetItem* Item)
{
    const TSapFileRec& r = *Rec(Item);
    const bool opened = r.Error.Number == idaNone;
    Item->setText(colApp, r.AppTitle.isEmpty() ? r.DatabaseName : r.AppTitle);
    Item->setForeground(colApp, r.AppTitle.isEmpty() ? QBrush(Qt::red) : QBrush());
    Item->setText(colFile, r.TableName);
    Item->setIcon(colPassword, r.HasPassword ? Image(ImgPassword) : QIcon());
    Item->setText(colState, IdaErrorMessage(r.Error.Number));
    Item->setIcon(colState, Image(opened ? ImgOpened : ImgFailed));
    Item->setForeground(colState, QBrush(opened ? QColor(Qt::darkGreen) : QColor(Qt::red)));
    Item->setText(colObjects, opened ? FloatToStrGrouped(0, false, r.Count) : QString());
    Item->setTextAlignment(colObjects, Qt::AlignRight | Qt::AlignVCenter);
    Item->setText(colKinds, opened ? KindsToLetters(r.Kinds) : QString());
    Item->setText(colLevels, opened ? LevelsToStr(r.Levels) : QString());
    Item->setText(colSize, opened ? SapSizeText(r.Size) : QString());
    Item->setTextAlignment(colSize, Qt::AlignRight | Qt::AlignVCenter);
    Item->setText(colVersions, opened ? GrfInfoVersionText(r.Count, r.LowVersion, r.HighVersion) : QString());
    Item->setForeground(colVersions, opened && GrfInfoVersionTooNew(r.HighVersion) ? QBrush(Qt::red) : QBrush());
}

void TSapFilesDlg::FillTree()
{
    FFilling = true;
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const auto done = qScopeGuard([this] {
        QGuiApplication::restoreOverrideCursor();
        FFilling = false;
    });
    Tree->clear();
    const ILayerSapCfgPtr cfg = FLayer ? FLayer->GetCfg() : nullptr;
    QTreeWidgetItem* focused = nullptr;
    for (int i = 0; cfg && i < cfg->GetFilesCount(); ++i) {
        const IGrfFileCfgPtr file = cfg->GetFileCfg(i);
        if (!file)
            continue;
        auto* item = new TSapRow;
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        ReadRow(item->R, *file);
        item->setCheckState(colApp, cfg->GetFileUse(i) ? Qt::Checked : Qt::Unchecked);
        ShowRow(item);
        Tree->addTopLevelItem(item);
        if (item->R.DatabaseName == FFocusedDatabase && item->R.TableName == FFocusedTable)
            focused = item;
    }
    Tree->sortItems(colApp, Qt::AscendingOrder);
    if (focused) {
        Tree->setCurrentItem(focused);
        focused->setSelected(true);
    }
    Tree->setFocus();
}

void TSapFilesDlg::UpdateControls()
{
    const qsizetype selected = Selected().size();
    A_Insert->setEnabled(true);
    A_Report->setEnabled(true);
    A_Close->setEnabled(true);
    A_Remove->setEnabled(selected > 0);
    A_Cfg->setEnabled(selected == 1);
    A_TestDll->setEnabled(selected == 1);
    StatusBar->showMessage(QStringLiteral(" %1 souborů").arg(Tree->topLevelItemCount()));
}

void TSapFilesDlg::FocusChanged(QTreeWidgetItem* Item)
{
    if (FFilling)
        return;
    if (TSapFileRec* r = Rec(Item)) {
        FFocusedDatabase = r->DatabaseName;
        FFocusedTable = r->TableName;
        if (r->Error.Number == idaTblInvalidPassword) {
            const QString table = r->TableName;
            const int index = FileIndexOf(*r);
            QString password;
            TInputEditDlg dlg;
            dlg.AddString(QStringLiteral("Heslo"), 100, password, 0, ipRequired, QLatin1Char('*'));
            if (dlg.Execute(QStringLiteral("Zadejte heslo k souboru ") + table) && index >= 0) {
                FLayer->GetCfg()->GetFileCfg(index)->SetPassword(password);
                FillTree();
            }
        }
    }
    UpdateControls();
}

void TSapFilesDlg::CheckChanged(QTreeWidgetItem* Item)
{
    const TSapFileRec* r = Rec(Item);
    if (FFilling || !r)
        return;
    const int index = FileIndexOf(*r);
    if (index < 0)
        return;
    FLayer->GetCfg()->SetFileUse(index, Item->checkState(colApp) == Qt::Checked);
}

void TSapFilesDlg::VisibilityOfSelected(int How)
{
    const ILayerSapCfgPtr cfg = FLayer ? FLayer->GetCfg() : nullptr;
    if (!cfg)
        return;
    FFilling = true;
    const auto done = qScopeGuard([this] { FFilling = false; });
    for (QTreeWidgetItem* item : Selected()) {
        const int index = FileIndexOf(*Rec(item));
        if (index < 0)
            continue;
        const bool use = How < 0 ? !cfg->GetFileUse(index) : How > 0;
        cfg->SetFileUse(index, use);
        item->setCheckState(colApp, use ? Qt::Checked : Qt::Unchecked);
    }
}

void TSapFilesDlg::A_InsertExecute()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const ILayerSapCfgPtr cfg = FLayer ? FLayer->GetCfg() : nullptr;
    if (!asc || !cfg)
        return;
    const QString own = asc->GetAppName();
    QStringList names, titles;
    for (const QString& part : asc->AppEntryList(QString()).split(QLatin1Char(','))) {
        const QString name = part.trimmed();
        if (name.isEmpty() || AnsiSameText(name, own))
            continue;
        names << name;
        titles << asc->AppEntryAppTitle(name);
    }
    QString entry;
    if (PickApplication) {
        if (!PickApplication(names, titles, entry))
            return;
    } else {
        if (names.isEmpty()) {
            MessageWarning(QStringLiteral("Na serveru není k dispozici žádná aplikace!"));
            return;
        }
        QStringList items;
        for (int i = 0; i < names.size(); ++i)
            items << names[i] + QStringLiteral(" - ") + titles[i];
        int32_t chosen = 0;
        TInputEditDlg dlg;
        dlg.AddCombo(QStringLiteral("Aplikace"), 300, chosen, items, 0);
        if (!dlg.Execute(QStringLiteral("Aplikace serveru")) || chosen < 0 || chosen >= names.size())
            return;
        entry = names[chosen];
    }
    if (entry.isEmpty())
        return;
    QString database = asc->AppEntryDbProxy(entry, ltGrf);
    QString table, password;
    bool chosen = false;
    if (ChooseTable) {
        chosen = ChooseTable(database, table, password);
    } else {
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        TidaFileTypes types;
        types.Include(ftGrf);
        chosen = ida && TOpenTableDlg::Execute(ida->GetDefaultSession(), database, table, password, true, types, true,
                                               false);
    }
    if (!chosen || table.isEmpty())
        return;
    if (cfg->GetFileIndex(database, table) >= 0) {
        const QString text = QStringLiteral("Soubor ") + Html(database) + QStringLiteral("\\") + Html(table) +
                             QStringLiteral(" je již připojen!");
        MessageWarningFmt(QStringLiteral("%s"), {text});
        return;
    }
    cfg->FileAdd(true, database, table, password);
    FFocusedDatabase = database;
    FFocusedTable = table;
    FillTree();
    UpdateControls();
}

void TSapFilesDlg::A_RemoveExecute()
{
    const ILayerSapCfgPtr cfg = FLayer ? FLayer->GetCfg() : nullptr;
    if (!cfg)
        return;
    FFilling = true;
    for (QTreeWidgetItem* item : Selected()) {
        const int index = FileIndexOf(*Rec(item));
        if (index >= 0)
            cfg->FileDelete(index);
        delete item;
    }
    FFilling = false;
    UpdateControls();
}

void TSapFilesDlg::A_ReportExecute()
{
    const QString title = QStringLiteral("Sdílené aplikační soubory");
    THtmlReport report(title);
    report.Add(QStringLiteral("<h1>") + title + QStringLiteral("</h1>"));
    report.Add(QStringLiteral("<table border=\"1\" cellspacing=\"0\">"));
    QString head = QStringLiteral("<tr>");
    for (int c = 0; c < Tree->columnCount(); ++c)
        head += QStringLiteral("<th>") +
                Html(c == colPassword ? Tree->headerItem()->toolTip(c) : Tree->headerItem()->text(c)) +
                QStringLiteral("</th>");
    report.Add(head + QStringLiteral("</tr>"));
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        QString row = QStringLiteral("<tr>");
        for (int c = 0; c < Tree->columnCount(); ++c) {
            const QString text = c == colPassword ? (Rec(item)->HasPassword ? QStringLiteral("*") : QString())
                                                  : item->text(c);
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

void TSapFilesDlg::A_CfgExecute()
{
    const ILayerSapCfgPtr cfg = FLayer ? FLayer->GetCfg() : nullptr;
    if (!cfg)
        return;
    for (QTreeWidgetItem* item : Selected()) {
        const int index = FileIndexOf(*Rec(item));
        const IGrfFileCfgPtr file = index >= 0 ? cfg->GetFileCfg(index) : nullptr;
        if (!file)
            continue;
        const std::shared_ptr<TMapCfgStorage> storage = TMapCfgStorage::Create();
        file->SaveConfiguration(storage, FileSection);
        const ICfgRegPtr reg = TCfgReg::Create(storage);
        file->RegisterConfiguration(reg, FileSection, QStringLiteral("Soubor ") + file->GetTableName());
        const bool confirmed = EditSettings ? EditSettings(reg->GetRegFrames(), storage)
                                            : TUniCfgDlg::Execute(QStringLiteral("Nastavení souboru"),
                                                                  reg->GetRegFrames(), storage);
        if (confirmed) {
            file->LoadConfiguration(storage, FileSection);
            FillTree();
        }
        break;
    }
    UpdateControls();
}

void TSapFilesDlg::A_TestDllExecute()
{
    const QList<QTreeWidgetItem*> selected = Selected();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (selected.isEmpty() || !asc || !FLayer)
        return;
    const TSapFileRec& r = *Rec(selected.first());
    const QString entry = asc->FindAppEntryByDatabase(r.DatabaseName);
    FLayer->ClearCache();
    const QString version = FLayer->AppVersion(entry);
    if (!version.isEmpty())
        MessageInfoFmt(QStringLiteral("%s"), {Html(version)});
}
