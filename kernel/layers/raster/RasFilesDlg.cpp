// The attached raster files dialog. Each fill opens every file once to show
// whether it opens and, when it does, its resolution, size and extent; a
// file that does not open keeps its row with the error in red. Texts from
// the database or the user are escaped before they join a message (the
// messages are mark-up).
#include "kernel/layers/raster/RasFilesDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/CoordText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/cfgdlg/CfgDlg.h"
#include "kernel/forms/cfgdlg/CfgReg.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/gui/OpenTableDlg.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

const QString TRasFilesDlg::NoRightWarning =
    QStringLiteral("Nemáte oprávnění editovat tabulku připojených rastrových snímků!");
const QString TRasFilesDlg::RightName = QStringLiteral("Tools\\Ras\\Table");

std::function<bool(QString&, QString&)> TRasFilesDlg::ChooseTable;
std::function<bool(const TRegisterFrames&, const IMapCfgStoragePtr&)> TRasFilesDlg::EditSettings;
std::function<void(const QStringList&)> TRasFilesDlg::ReportShown;

namespace {

const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
constexpr int ImgPassword = 68;
constexpr int ImgOpened = 159;
constexpr int ImgFailed = 160;

QString Html(const QString& Text)
{
    return Text.toHtmlEscaped();
}

QIcon Image(int Index)
{
    const TBtnImageList* images = SharedButtonImages();
    return images ? images->GetIcon(Index) : QIcon();
}

QString rasDatabase()
{
    return TLayerRasCfg::LayerDatabase();
}

// A row, sorted by table name without regard to case.
class TRasItem : public QTreeWidgetItem
{
public:
    TRasFilesDlg::TRasInfoRec R;
    bool operator<(const QTreeWidgetItem& Other) const override
    {
        const auto* o = dynamic_cast<const TRasItem*>(&Other);
        return o ? CompareText(R.TableName, o->R.TableName) < 0 : QTreeWidgetItem::operator<(Other);
    }
};

} // namespace

QString RasFileSizeText(int64_t Size)
{
    if (Size < 0)
        return QString();
    const double kb = double(Size) / 1024;
    if (Size < 1000000)
        return FloatToStrGrouped(1, false, kb) + QStringLiteral(" kB");
    if (Size < 1000000000)
        return FloatToStrGrouped(1, false, kb / 1024) + QStringLiteral(" MB");
    return FloatToStrGrouped(1, false, kb / 1024 / 1024) + QStringLiteral(" GB");
}

TRasFilesDlg::TRasFilesDlg(const ILayerRASCfgPtr& Cfg, QWidget* Owner) : TxForm(Owner), FCfg(Cfg)
{
    setObjectName(QStringLiteral("RasFilesDlg"));
    setWindowTitle(QStringLiteral("Tabulka připojených souborů rastrových snímků"));
    setMinimumSize(400, 250);
    resize(640, 320);

    const auto action = [this](const char* Name, const QString& Caption, const QString& Hint,
                               void (TRasFilesDlg::*Handler)()) {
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
                       &TRasFilesDlg::A_RefreshExecute);
    A_Insert = action("A_Insert", QStringLiteral("Připojit"), QString(), &TRasFilesDlg::A_InsertExecute);
    A_Remove = action("A_Remove", QStringLiteral("Odpojit"), QStringLiteral("Odpojit aplikační soubor z tabulky"),
                      &TRasFilesDlg::A_RemoveExecute);
    A_Report = action("A_Report", QStringLiteral("Report"), QStringLiteral("Sestava s tabulkou"),
                      &TRasFilesDlg::A_ReportExecute);
    A_Cfg = action("A_Cfg", QStringLiteral("Nastavit"), QStringLiteral("Konfiguravat soubor"),
                   &TRasFilesDlg::A_CfgExecute);
    A_Close = new QAction(QStringLiteral("Zavřít"), this);
    A_Close->setObjectName(QStringLiteral("A_Close"));
    connect(A_Close, &QAction::triggered, this, &QDialog::reject);

    auto* menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MainMnu"));
    menuBar->setAccessibleName(QStringLiteral("Hlavní nabídka"));
    QMenu* table = menuBar->addMenu(QStringLiteral("Tabulka"));
    table->setObjectName(QStringLiteral("TableMnu"));
    table->addActions({A_Refresh, A_Insert, A_Remove, A_Report, A_Cfg});
    table->addSeparator();
    table->addAction(A_Close);

    Menu = new QMenu(this);
    const auto item = [this](const char* Name, const QString& Caption, const QString& Hint) {
        QAction* a = Menu->addAction(Caption);
        a->setObjectName(QString::fromLatin1(Name));
        a->setStatusTip(Hint);
        return a;
    };
    SelectAllMnu = item("SelectAllMnu", QStringLiteral("Vybrat všechny"), {});
    InvertAllMnu = item("InvertAllMnu", QStringLiteral("Invertovat výběr"), {});
    ClearAllMnu = item("ClearAllMnu", QStringLiteral("Vyprázdnit výběr"), {});
    Menu->addSeparator();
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
    Tree->setColumnCount(6);
    Tree->setHeaderLabels({QStringLiteral("Soubor"), QStringLiteral("Heslo sdílení"), QStringLiteral("Připojení"),
                           QStringLiteral("Rozlišení"), QStringLiteral("Velikost"), QStringLiteral("Meze")});
    Tree->headerItem()->setIcon(colPassword, Image(ImgPassword));
    Tree->headerItem()->setTextAlignment(colResolution, Qt::AlignRight | Qt::AlignVCenter);
    const int widths[] = {170, 30, 120, 60, 100, 400};
    for (int c = 0; c < 6; ++c)
        Tree->setColumnWidth(c, widths[c]);
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { Menu->popup(Tree->viewport()->mapToGlobal(Pos)); });
    connect(SelectAllMnu, &QAction::triggered, this, [this] {
        Tree->selectAll();
        UpdateState();
    });
    connect(InvertAllMnu, &QAction::triggered, this, [this] {
        for (int i = 0; i < Tree->topLevelItemCount(); ++i)
            Tree->topLevelItem(i)->setSelected(!Tree->topLevelItem(i)->isSelected());
        UpdateState();
    });
    connect(ClearAllMnu, &QAction::triggered, this, [this] {
        Tree->clearSelection();
        UpdateState();
    });
    connect(ToogleVisibilityMnu, &QAction::triggered, this, [this] { VisibilityOfSelected(-1); });
    connect(SetVisibilityMnu, &QAction::triggered, this, [this] { VisibilityOfSelected(1); });
    connect(ClearVisibilityMnu, &QAction::triggered, this, [this] { VisibilityOfSelected(0); });
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* Item) { FocusChanged(Item); });
    connect(Tree, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!FFilling)
            UpdateState();
    });
    connect(Tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Item) { CheckChanged(Item); });
    connect(Tree, &QTreeWidget::itemDoubleClicked, this, [this] { A_CfgExecute(); });

    auto* panel = new QVBoxLayout;
    const std::pair<QAction*, const char*> buttons[] = {{A_Refresh, "RefreshBtn"},
                                                        {A_Report, "ReportBtn"},
                                                        {A_Insert, "InsertBtn"},
                                                        {A_Remove, "DeleteBtn"},
                                                        {A_Cfg, "CfgBtn"}};
    for (const auto& [a, name] : buttons) {
        auto* b = new QPushButton(a->text(), this);
        b->setObjectName(QString::fromLatin1(name));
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
    layout->setMenuBar(menuBar);
    layout->addLayout(body);
    layout->addWidget(StatusBar);

    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        const QString state = Ini.ReadString(Section, QStringLiteral("Tree"), QString());
        if (!state.isEmpty())
            Tree->header()->restoreState(QByteArray::fromHex(state.toLatin1()));
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteString(Section, QStringLiteral("Tree"), QString::fromLatin1(Tree->header()->saveState().toHex()));
    };
}

TRasFilesDlg::~TRasFilesDlg() = default;

void TRasFilesDlg::Execute()
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    if (!rights || !rights->HasRight(RightName)) {
        MessageWarningFmt(QStringLiteral("%s"), {NoRightWarning});
        return;
    }
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerComm> layer = layers ? layers->GetLayer(ltRas) : nullptr;
    const ILayerRASCfgPtr cfg = layer ? std::dynamic_pointer_cast<ILayerRASCfg>(layer->Cfg()) : nullptr;
    if (!cfg)
        return;
    try {
        TRasFilesDlg dlg(cfg);
        dlg.DoExecute();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TRasFilesDlg"));
    }
}

void TRasFilesDlg::FormShown()
{
    FillTree();
    UpdateState();
    Tree->setFocus();
}

TRasFilesDlg::TRasInfoRec* TRasFilesDlg::Rec(QTreeWidgetItem* Item) const
{
    auto* item = dynamic_cast<TRasItem*>(Item);
    return item ? &item->R : nullptr;
}

QTreeWidgetItem* TRasFilesDlg::FindNode(const QString& TableName) const
{
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        if (SameText(Rec(Tree->topLevelItem(i))->TableName, TableName))
            return Tree->topLevelItem(i);
    return nullptr;
}

QStringList TRasFilesDlg::SelectedNames() const
{
    QStringList out;
    for (int i = 0; i < Tree->topLevelItemCount(); ++i)
        if (Tree->topLevelItem(i)->isSelected())
            out << Rec(Tree->topLevelItem(i))->TableName;
    return out;
}

void TRasFilesDlg::ReadNode(TRasInfoRec& R, const QString& Password)
{
    const QString database = rasDatabase();
    R.PixelSize = 0;
    R.Size = -1;
    R.Extent = TMapRectF{};
    const TRasFilePtr file =
        TRasFile::Open(Map ? Map->GetIda() : nullptr, TIdaFullName::Make(database, R.TableName, Password), false,
                       R.Error);
    if (!file)
        return;
    R.PixelSize = file->GetPixelSize();
    R.Extent = file->GetRect();
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
        R.Size = asc->GetTableSize(database, R.TableName);
    file->Close();
}

QTreeWidgetItem* TRasFilesDlg::AddNode(const QString& TableName, bool Use)
{
    auto* item = new TRasItem;
    item->R.TableName = TableName;
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(colFile, Use ? Qt::Checked : Qt::Unchecked);
    Tree->addTopLevelItem(item);
    return item;
}

void TRasFilesDlg::ShowNode(QTreeWidgetItem* Item)
{
    const TRasInfoRec& r = *Rec(Item);
    const bool opened = r.Error.Number == idaNone;
    Item->setText(colFile, r.TableName);
    Item->setForeground(colFile, r.New ? QBrush(Qt::blue) : QBrush());
    Item->setIcon(colPassword, FCfg && !FCfg->FilePassword(r.TableName).isEmpty() ? Image(ImgPassword) : QIcon());
    Item->setText(colState, r.Error.ToString());
    Item->setIcon(colState, Image(opened ? ImgOpened : ImgFailed));
    Item->setForeground(colState, QBrush(opened ? QColor(Qt::darkGreen) : QColor(Qt::red)));
    Item->setText(colResolution, opened ? FloatToStrGrouped(3, false, r.PixelSize) + QStringLiteral(" m/px") : QString());
    Item->setTextAlignment(colResolution, Qt::AlignRight | Qt::AlignVCenter);
    Item->setText(colSize, opened ? RasFileSizeText(r.Size) : QString());
    const ICfgMgrPtr cfgMgr = Map ? Map->GetCfg() : nullptr;
    Item->setText(colExtent, opened ? FormatRect(r.Extent, cfgMgr ? cfgMgr->GetCoordFormat() : cfJTSKmm) : QString());
}

void TRasFilesDlg::FillTree()
{
    FFilling = true;
    const auto done = qScopeGuard([this] { FFilling = false; });
    Tree->clear();
    for (int i = 0; FCfg && i < FCfg->GetFileCount(); ++i) {
        const IRasFileCfgPtr f = FCfg->GetFileCfg(i);
        QTreeWidgetItem* item = AddNode(f->GetTable().TableName, FCfg->GetFileUse(i));
        ReadNode(*Rec(item), f->GetPassword());
        ShowNode(item);
    }
    Tree->sortItems(colFile, Qt::AscendingOrder);
    if (QTreeWidgetItem* focused = FindNode(FFocusedTable)) {
        Tree->setCurrentItem(focused);
        focused->setSelected(true);
    }
    Tree->setFocus();
}

void TRasFilesDlg::UpdateState()
{
    const QStringList selected = SelectedNames();
    for (QAction* a : {A_Refresh, A_Insert, A_Report, A_Close})
        a->setEnabled(true);
    A_Remove->setEnabled(!selected.isEmpty());
    A_Cfg->setEnabled(selected.size() == 1);
    StatusBar->showMessage(QStringLiteral(" ") + QString::number(Tree->topLevelItemCount()) +
                           QStringLiteral(" souborů"));
}

void TRasFilesDlg::FocusChanged(QTreeWidgetItem* Item)
{
    if (FFilling)
        return;
    if (TRasInfoRec* r = Rec(Item)) {
        FFocusedTable = r->TableName;
        if (r->Error.Number == idaTblInvalidPassword) {
            QString password;
            TInputEditDlg dlg;
            dlg.AddString(QStringLiteral("Heslo"), 100, password, 0, ipRequired, QLatin1Char('*'));
            const int index = FCfg ? FCfg->GetFileIndex(r->TableName) : -1;
            if (dlg.Execute(QStringLiteral("Zadejte heslo k souboru ") + r->TableName) && index >= 0) {
                FCfg->GetFileCfg(index)->SetPassword(password);
                FillTree();
            }
        }
    }
    UpdateState();
}

void TRasFilesDlg::CheckChanged(QTreeWidgetItem* Item)
{
    const TRasInfoRec* r = Rec(Item);
    if (FFilling || !r || !FCfg)
        return;
    const int index = FCfg->GetFileIndex(r->TableName);
    if (index >= 0)
        FCfg->SetFileUse(index, !FCfg->GetFileUse(index));
}

void TRasFilesDlg::VisibilityOfSelected(int How)
{
    if (!FCfg)
        return;
    FFilling = true;
    const auto done = qScopeGuard([this] { FFilling = false; });
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        const int index = FCfg->GetFileIndex(Rec(item)->TableName);
        if (!item->isSelected() || index < 0)
            continue;
        const bool use = How < 0 ? !FCfg->GetFileUse(index) : How > 0;
        FCfg->SetFileUse(index, use);
        item->setCheckState(colFile, use ? Qt::Checked : Qt::Unchecked);
    }
}

void TRasFilesDlg::A_RefreshExecute()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!FCfg || !ida)
        return;
    FFilling = true;
    const auto filled = qScopeGuard([this] {
        FFilling = false;
        UpdateState();
    });
    for (int i = Tree->topLevelItemCount() - 1; i >= 0; --i)
        if (Rec(Tree->topLevelItem(i))->Error.Number == idaTblUnknown) {
            FCfg->FileDelete(Rec(Tree->topLevelItem(i))->TableName);
            delete Tree->takeTopLevelItem(i);
        }
    const QString database = rasDatabase();
    const IidaSessionPtr session = ida->GetSession(ida->GetDefaultSession());
    QStringList tables;
    ida->TableList(ida->GetDefaultSession(), database, tables);
    {
        ProgressInit(pmProgress, int(tables.size()), QStringLiteral("Přenačítám soubory"), AbortQuestion);
        TProgressDoneGuard done;
        for (const QString& table : std::as_const(tables)) {
            if (ProgressInterrupted())
                break;
            const auto next = qScopeGuard([] { ProgressIncrement(1); });
            if (FCfg->FileExists(table) || !session || !session->ValidTableName(table))
                continue;
            TIdaError error;
            if (const TRasFilePtr file = TRasFile::Open(ida, TIdaFullName::Make(database, table, QString()), false,
                                                        error))
                file->Close();
            if (error.Number == idaTblTestTypeFailed)
                continue;
            if (error.Number == idaTblInvalidPassword) {
                ProgressWarning(Html(table) + QStringLiteral(" - neznámé heslo (připojte ručně)"));
                continue;
            }
            FCfg->FileAdd(false, table, QString());
            TRasInfoRec* r = Rec(AddNode(table, false));
            r->New = true;
            r->Error = error;
        }
    }
    for (int i = 0; i < Tree->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        TRasInfoRec& r = *Rec(item);
        ReadNode(r, FCfg->FilePassword(r.TableName));
        ShowNode(item);
    }
    Tree->sortItems(colFile, Qt::AscendingOrder);
}

void TRasFilesDlg::A_InsertExecute()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!FCfg || !ida)
        return;
    QString database = rasDatabase(), table, password;
    bool chosen = false;
    if (ChooseTable) {
        chosen = ChooseTable(table, password);
    } else {
        TidaFileTypes types;
        types.Include(ftRas);
        chosen = TOpenTableDlg::Execute(ida->GetDefaultSession(), database, table, password, true, types, true, false);
    }
    if (!chosen)
        return;
    if (FCfg->FileExists(table)) {
        const QString text = QStringLiteral("Soubor ") + Html(table) + QStringLiteral(" je již připojen!");
        MessageWarningFmt(QStringLiteral("%s"), {text});
        return;
    }
    FCfg->FileAdd(true, table, password);
    FillTree();
    UpdateState();
}

void TRasFilesDlg::A_RemoveExecute()
{
    if (!FCfg)
        return;
    FFilling = true;
    const auto filled = qScopeGuard([this] { FFilling = false; });
    for (int i = Tree->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* item = Tree->topLevelItem(i);
        if (!item->isSelected())
            continue;
        FCfg->FileDelete(Rec(item)->TableName);
        delete Tree->takeTopLevelItem(i);
    }
    FFilling = false;
    UpdateState();
}

void TRasFilesDlg::A_ReportExecute()
{
    const QString title = QStringLiteral("Rastrové snímky");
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
            if (c == colPassword && FCfg && !FCfg->FilePassword(Rec(item)->TableName).isEmpty())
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

void TRasFilesDlg::A_CfgExecute()
{
    const QStringList selected = SelectedNames();
    const int index = FCfg && !selected.isEmpty() ? FCfg->GetFileIndex(selected.first()) : -1;
    const IRasFileCfgPtr fileCfg = index >= 0 ? FCfg->GetFileCfg(index) : nullptr;
    if (!fileCfg)
        return;
    const QString section = QStringLiteral("RasFile");
    const std::shared_ptr<TMapCfgStorage> storage = TMapCfgStorage::Create();
    fileCfg->SaveConfiguration(storage, section);
    const ICfgRegPtr reg = TCfgReg::Create(storage);
    fileCfg->RegisterConfiguration(reg, section, QStringLiteral("Soubor ") + selected.first());
    const bool confirmed = EditSettings ? EditSettings(reg->GetRegFrames(), storage)
                                        : TUniCfgDlg::Execute(QStringLiteral("Nastavení souboru"),
                                                              reg->GetRegFrames(), storage);
    if (confirmed)
        fileCfg->LoadConfiguration(storage, section);
}
