// Fast delete: the trees of the file's kinds and levels with their counts,
// the question with the count of what goes, and the deletion by key ranges.
//
// The graphic file, its "_Doc" links, the permanent lock table and the level
// databases are tables of one database, so the whole deletion is one
// transaction of it: an interrupt or a failure takes all of it back, and a
// process killed half way leaves the store as it was. The stages delete the
// objects first and their links and records afterwards, so keeping a part
// would leave objects without their links and records counted by a system
// information that still lists them. The locks held in memory cannot follow
// a roll-back: they are dropped only once the deletion is committed.
#include "kernel/tools/FastDeleteDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/ObjFileAccess.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/grffiles/DbFile.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/grffiles/GrfSystemInfo.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/objects/ObjLevelsIntf.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

const QString TFastDeleteDlg::ClassName = QStringLiteral("TFastDeleteDlg");

namespace {

const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
const QString RunCaption = QStringLiteral("Odstanení všech objektů");
const QString StageObjects = QStringLiteral("Grafické objekty");
const QString StageDocs = QStringLiteral("Dokumentace");
const QString StageLocks = QStringLiteral("Zámky");
const QString StageDatabases = QStringLiteral("Databáze");
constexpr int32_t MaxInt32 = 2147483647;

QString Grouped(int Value)
{
    return FloatToStrGrouped(0, false, Value);
}

TGrfIdt RangeMin(int Kind, int Level)
{
    return TGrfIdt::Make(uint8_t(Kind), uint16_t(Level), 0, 0);
}
TGrfIdt RangeMax(int Kind, int Level)
{
    return TGrfIdt::Make(uint8_t(Kind), uint16_t(Level), MaxInt32, MaxInt32);
}
// Every identifier a table can hold.
const TGrfIdt WholeMin = TGrfIdt::Make(0, 0, -MaxInt32, -MaxInt32);
const TGrfIdt WholeMax = TGrfIdt::Make(255, 65535, MaxInt32, MaxInt32);

bool IsChecked(TCheckState State)
{
    return State == csCheckedNormal || State == csCheckedPressed;
}
bool IsUnchecked(TCheckState State)
{
    return State == csUncheckedNormal || State == csUncheckedPressed;
}

IidaDatabasePtr FileDatabase(const IGrfFilePtr& File)
{
    const IidaTablePtr table = File ? std::dynamic_pointer_cast<IidaTable>(File->GetDataSource()) : nullptr;
    return table ? table->GetDatabase() : nullptr;
}

IMapCfgStoragePtr UserCfg()
{
    const std::shared_ptr<ICfgMgr> cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

std::shared_ptr<ILockMgr> Locks()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetLock() : nullptr;
}

// Space checks or unchecks every selected node, after the focused one's
// state; the key goes no further.
class TFastDeleteTree : public TcrTreeView
{
public:
    using TcrTreeView::TcrTreeView;

protected:
    void keyPressEvent(QKeyEvent* Event) override
    {
        const PVirtualNode focused = FocusedNode();
        if (Event->key() != Qt::Key_Space || !focused) {
            TcrTreeView::keyPressEvent(Event);
            return;
        }
        const TCheckState state = IsChecked(CheckState(focused)) ? csUncheckedNormal : csCheckedNormal;
        std::vector<PVirtualNode> nodes = Selection();
        if (nodes.empty())
            nodes.push_back(focused);
        for (PVirtualNode n : nodes)
            SetCheckState(n, state);
        Event->accept();
    }
};

TcrTreeView* MakeTree(QWidget* Parent, const char* Name, const QString& Column)
{
    auto* tree = new TFastDeleteTree(Parent);
    tree->SetName(QString::fromLatin1(Name));
    tree->Header().Columns().Add()->SetText(Column);
    tree->Header().Columns().Add()->SetText(QStringLiteral("Poč. obj."));
    tree->Header().Columns().Items(0)->SetWidth(170);
    tree->Header().Columns().Items(1)->SetWidth(70);
    tree->Header().SetOptions(tree->Header().Options() + hoVisible);
    tree->TreeOptions().SetMiscOptions(tree->TreeOptions().MiscOptions() + toCheckSupport);
    tree->TreeOptions().SetSelectionOptions(tree->TreeOptions().SelectionOptions() + toMultiSelect);
    tree->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                         QString& CellText) {
        if (const auto* n = Sender->GetNodeData<TFastDeleteDlg::TNode>(Node))
            CellText = Column == 0 ? n->Caption : Grouped(n->Count);
    };
    tree->OnGetNodeName = [](TcrCustomTreeView* Sender, PVirtualNode Node, QString& NodeName) {
        if (const auto* n = Sender->GetNodeData<TFastDeleteDlg::TNode>(Node))
            NodeName = QString::number(n->Number);
    };
    return tree;
}

PVirtualNode AddNode(TcrTreeView& Tree, PVirtualNode Parent, const TFastDeleteDlg::TNode& Node)
{
    const PVirtualNode n = Tree.AddChildren(Parent, {std::any(Node)}).front();
    Tree.SetCheckType(n, Parent ? ctCheckBox : ctTriStateCheckBox);
    return n;
}

} // namespace

TFastDeleteDlg::TFastDeleteDlg(QWidget* Owner) : TxForm(Owner ? Owner : DialogOwner())
{
    setObjectName(ClassName);
    setWindowTitle(QStringLiteral("Rychle odstranění objektů "));
    resize(520, 420);
    FormStorage.Section = ClassName;

    auto* outer = new QVBoxLayout(this);
    FSplitter = new QSplitter(Qt::Horizontal, this);
    FSplitter->setObjectName(QStringLiteral("Splitter"));
    FSplitter->setChildrenCollapsible(false);
    KindTree = MakeTree(FSplitter, "KindTree", QStringLiteral("Druhy"));
    LevelTree = MakeTree(FSplitter, "LevelTree", QStringLiteral("Vrstvy"));
    FSplitter->addWidget(KindTree);
    FSplitter->addWidget(LevelTree);
    FSplitter->setStretchFactor(0, 0);
    FSplitter->setStretchFactor(1, 1);
    FSplitter->setSizes({200, 320});
    outer->addWidget(FSplitter, 1);

    auto* buttons = new QHBoxLayout;
    CalcChk = new QCheckBox(QStringLiteral("Přepočítat systémovou entitu"), this);
    CalcChk->setObjectName(QStringLiteral("CalcChk"));
    CalcChk->setChecked(true);
    OkBtn = new QPushButton(QStringLiteral("Ok"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(CalcChk);
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    outer->addLayout(buttons);

    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        CalcChk->setChecked(Ini.ReadBool(Section, QStringLiteral("CalcChk.Checked"), true));
        const int width = Ini.ReadInteger(Section, QStringLiteral("KindTree.Width"), 0);
        if (width > 50) {
            const QList<int> sizes = FSplitter->sizes();
            const int total = sizes.value(0) + sizes.value(1);
            FSplitter->setSizes({width, std::max(50, total - width)});
        }
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteBool(Section, QStringLiteral("CalcChk.Checked"), CalcChk->isChecked());
        Ini.WriteInteger(Section, QStringLiteral("KindTree.Width"), KindTree->width());
    };
}

TFastDeleteDlg::~TFastDeleteDlg() = default;

bool TFastDeleteDlg::Execute(const TIdaFullName& Table)
{
    const ILayerGRFPtr layer = GrfLayer();
    if (const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr) {
        QString reason;
        if (!app->FileAccessTool(Table.TableName, fanFastDelete, reason)) {
            MessageWarning(reason);
            return false;
        }
    }
    bool opened = false;
    bool done = false;
    TxForm::ExecuteWith<TFastDeleteDlg>([&](TFastDeleteDlg& Dialog) { opened = Dialog.Prepare(Table); },
                                        [&](TFastDeleteDlg&) { done = true; });
    return opened && done;
}

bool TFastDeleteDlg::Prepare(const TIdaFullName& Table)
{
    FTable = Table;
    TIdaError error;
    FFile = TGrfFile::Open(Table.DatabaseName, Table.TableName, Table.Password, true, error);
    if (!FFile) {
        MessageOpenTableError(Table.DatabaseName, Table.TableName, error);
        return false;
    }
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + Table.TableName);
    FillTrees();
    return true;
}

void TFastDeleteDlg::FillTrees()
{
    KindTree->Clear();
    LevelTree->Clear();
    const IGrfSystemInfoPtr info = FFile->GetSystemInfo();
    const TDroKinds kinds = info ? info->GetIncludedKinds() : TDroKinds();
    const QList<uint16_t> levels = info ? info->GetIncludedLevels() : QList<uint16_t>();

    TNode kindRoot{QStringLiteral("Druhy"), -1, 0};
    for (uint8_t k = 1; k <= 9; ++k)
        if (kinds.Contains(k))
            kindRoot.Count += info->GetKindCount(k);
    const PVirtualNode kindTop = AddNode(*KindTree, nullptr, kindRoot);
    for (uint8_t k = 1; k <= 9; ++k)
        if (kinds.Contains(k))
            AddNode(*KindTree, kindTop, {GrfKindNames[k], k, int(info->GetKindCount(k))});

    const auto names = std::dynamic_pointer_cast<IObjLevels>(FFile->ObjectRead(TGrfIdt::Make(128, 0, 0, 0)));
    if (!names)
        MessageWarning(QStringLiteral("Záznam vrstev nenalezen!"));
    TNode levelRoot{QStringLiteral("Vrstvy"), -1, 0};
    for (const uint16_t l : levels)
        levelRoot.Count += info->GetLevelCount(l);
    const PVirtualNode levelTop = AddNode(*LevelTree, nullptr, levelRoot);
    for (const uint16_t l : levels) {
        const QString caption = names ? names->GetLevelLongName(l, QStringLiteral("???"), true, QStringLiteral("\\"))
                                      : QString::number(l);
        AddNode(*LevelTree, levelTop, {caption, l, int(info->GetLevelCount(l))});
    }
    KindTree->SetExpanded(kindTop, true);
    LevelTree->SetExpanded(levelTop, true);
}

bool TFastDeleteDlg::DoExecute()
{
    if (!FFile)
        return false;
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

void TFastDeleteDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    LoadTreesLayout();
}

void TFastDeleteDlg::hideEvent(QHideEvent* e)
{
    SaveTreesLayout();
    TxForm::hideEvent(e);
}

void TFastDeleteDlg::LoadTreesLayout()
{
    const IMapCfgStoragePtr cfg = UserCfg();
    TCustomIniFile* ini = cfg ? cfg->GetIniFileObject() : nullptr;
    if (!ini)
        return;
    // The layout without its check marks: the dialog always opens with
    // nothing chosen for deletion. Until a layout was kept both roots stay
    // open.
    if (!ini->ValueExists(ClassName + QStringLiteral("\\LevelTree"), QStringLiteral("LevelTree\\ExpandedNodes")))
        return;
    KindTree->LoadLayout(ini, ClassName + QStringLiteral("\\KindTree"), false);
    LevelTree->LoadLayout(ini, ClassName + QStringLiteral("\\LevelTree"), false);
}

void TFastDeleteDlg::SaveTreesLayout()
{
    const IMapCfgStoragePtr cfg = UserCfg();
    TCustomIniFile* ini = cfg ? cfg->GetIniFileObject() : nullptr;
    if (!ini)
        return;
    KindTree->SaveLayout(ini, ClassName + QStringLiteral("\\KindTree"), false);
    LevelTree->SaveLayout(ini, ClassName + QStringLiteral("\\LevelTree"), false);
}

QList<int> TFastDeleteDlg::CheckedNumbers(TcrTreeView& Tree)
{
    QList<int> out;
    for (PVirtualNode n = Tree.GetFirst(); n; n = Tree.GetNext(n))
        if (const auto* d = Tree.GetNodeData<TNode>(n); d && d->Number >= 0 && IsChecked(Tree.CheckState(n)) &&
                                                        !out.contains(d->Number))
            out << d->Number;
    return out;
}

bool TFastDeleteDlg::StepInterrupted(const QString& Stage)
{
    if (OnStep)
        OnStep(Stage);
    return ProgressInterrupted();
}

void TFastDeleteDlg::OkBtnClick()
{
    if (!FFile)
        return;
    const PVirtualNode kindRoot = KindTree->GetFirst();
    const PVirtualNode levelRoot = LevelTree->GetFirst();
    if (IsUnchecked(KindTree->CheckState(kindRoot))) {
        MessageWarning(QStringLiteral("Není vybrán žádný druh!"));
        KindTree->setFocus();
        return;
    }
    if (IsUnchecked(LevelTree->CheckState(levelRoot))) {
        MessageWarning(QStringLiteral("Není vybrána žádná vrstva!"));
        LevelTree->setFocus();
        return;
    }
    const bool all = IsChecked(KindTree->CheckState(kindRoot)) && IsChecked(LevelTree->CheckState(levelRoot));
    const bool done = all ? DeleteAll() : DeleteSelected(CheckedNumbers(*KindTree), CheckedNumbers(*LevelTree));
    if (!done) {
        // What the roll-back restored is what the file counts.
        FFile->LoadSystemInfo();
        return;
    }
    if (CalcChk->isChecked())
        FFile->CalcSystemInfo();
    accept();
}

namespace {

// The application's databases, the working level table and the run's
// transaction: what both forms of the deletion share.
class TDeleteRun
{
public:
    TDeleteRun(const IGrfFilePtr& File, const TIdaFullName& Table)
        : FTable(Table), FSession(File->GetSessionName()), FDb(FileDatabase(File)), FTransaction(FDb)
    {
        const ILayerGRFPtr layer = GrfLayer();
        FApp = layer ? layer->GetApp() : nullptr;
        FWorkLevels = layer ? layer->WorkLevelObj() : nullptr;
        // A file opened outside the layer still has its own level table.
        if (!FWorkLevels)
            FWorkLevels = std::dynamic_pointer_cast<IObjLevels>(File->ObjectRead(TGrfIdt::Make(128, 0, 0, 0)));
    }

    bool Started()
    {
        if (FTransaction.Started())
            return true;
        MessageError(QStringLiteral("Mazání nelze zahájit, databáze ") + FTable.DatabaseName +
                     QStringLiteral(" nepřijímá zápis - ") + LastError());
        return false;
    }
    int DatabaseCount() const { return FApp ? FApp->GetDatabaseCount() : 0; }

    TGrfAppDatabaseRec DatabaseRec(int Index) const { return FApp->GetDatabaseRec(Index); }
    // The level database of Rec when its level is in the working level
    // table; null, with a warning when it exists and does not open.
    IDbFilePtr Database(const TGrfAppDatabaseRec& Rec)
    {
        if (!FWorkLevels || !FWorkLevels->GetLevelExists(Rec.LevelNumber))
            return nullptr;
        const QString table = FTable.TableName + Rec.SuffixName;
        TIdaError error;
        IDbFilePtr file = TDbFile::Open(FTable.DatabaseName, FTable.TableName, table, FTable.Password, Rec.FieldDef,
                                        Rec.IndexDef, Rec.WizardDef, Rec.Version, Rec.RecordSize, false, error);
        Unopened(file != nullptr, table, error);
        return file;
    }
    // The documentation links of the file; null, with a warning when the
    // table exists and does not open.
    IDocumentLinkFilePtr Links()
    {
        const QString table = FTable.TableName + QStringLiteral("_Doc");
        TIdaError error;
        IDocumentLinkFilePtr links =
            TDocumentLinkFile::Open(FSession, FTable.DatabaseName, table, FTable.Password, false, error);
        Unopened(links != nullptr, table, error);
        return links;
    }

    // A step that could not write: the run ends and nothing of it stays.
    bool Failed(const QString& What)
    {
        ProgressError(What + QStringLiteral(" - ") + LastError());
        return false;
    }
    // Commits, then drops the locks of what went; false (nothing deleted)
    // when the store refuses the commit.
    bool Commit(const QList<std::pair<TGrfIdt, TGrfIdt>>& LockRanges)
    {
        if (!FTransaction.Commit()) {
            MessageError(QStringLiteral("Změny nelze uložit - ") + LastError());
            return false;
        }
        if (const std::shared_ptr<ILockMgr> locks = Locks())
            for (const auto& [min, max] : LockRanges)
                locks->Clear(FTable.DatabaseName, FTable.TableName, min, max);
        return true;
    }

private:
    QString LastError() const { return FDb ? FDb->GetLastErrorText() : QString(); }
    // A table that does not exist holds nothing of the deleted objects; one
    // that exists and does not open is named, as its records stay.
    static void Unopened(bool Opened, const QString& Table, const TIdaError& Error)
    {
        if (!Opened && Error.Number != idaTblUnknown)
            ProgressWarning(QStringLiteral("Tabulku ") + Table + QStringLiteral(" nelze otevřít, její záznamy zůstávají - ") +
                            IdaErrorToStr(Error));
    }

    TIdaFullName FTable;
    // The links are a table of the file's own session and database.
    QString FSession;
    IidaDatabasePtr FDb;
    TWriteTransaction FTransaction;
    IGrfAppInterfacePtr FApp;
    std::shared_ptr<IObjLevels> FWorkLevels;
};

} // namespace

bool TFastDeleteDlg::DeleteAll()
{
    const int count = FFile->GetDroCount();
    if (!MessageQuestion(QStringLiteral("Nenávratně odstranit všechny objekty (") + Grouped(count) +
                         QStringLiteral(") ?")))
        return false;
    TDeleteRun run(FFile, FTable);
    if (!run.Started())
        return false;
    const int databases = run.DatabaseCount();
    ProgressInit(pmProgress, databases + 3, RunCaption, AbortQuestion);
    const TProgressDoneGuard progressDone;

    if (!FFile->DeleteDroObjects())
        return run.Failed(QStringLiteral("Grafické objekty souboru ") + FTable.TableName + QStringLiteral(" nelze odstranit"));
    ProgressIncrement(1);
    if (StepInterrupted(StageObjects))
        return false;

    if (const IDocumentLinkFilePtr links = run.Links())
        links->ClearLinks(WholeMin, WholeMax);
    ProgressIncrement(1);
    if (StepInterrupted(StageDocs))
        return false;

    // The locks go after the commit; the step stands in the run's count.
    ProgressIncrement(1);
    if (StepInterrupted(StageLocks))
        return false;

    for (int i = 0; i < databases; ++i) {
        if (const IDbFilePtr db = run.Database(run.DatabaseRec(i)); db && !db->Clear(WholeMin, WholeMax))
            return run.Failed(QStringLiteral("Záznamy tabulky ") + db->GetTableName() + QStringLiteral(" nelze odstranit"));
        ProgressIncrement(1);
        if (StepInterrupted(StageDatabases))
            return false;
    }
    return run.Commit({{WholeMin, WholeMax}});
}

bool TFastDeleteDlg::DeleteSelected(const QList<int>& Kinds, const QList<int>& Levels)
{
    int sum = 0;
    for (const int k : Kinds)
        for (const int l : Levels)
            sum += FFile->Count(RangeMin(k, l), RangeMax(k, l), QString());
    if (!MessageQuestion(QStringLiteral("Nenávratně odstranit objekty (") + Grouped(sum) + QStringLiteral(") ?")))
        return false;
    TDeleteRun run(FFile, FTable);
    if (!run.Started())
        return false;
    const int databases = run.DatabaseCount();
    const int pairs = int(Kinds.size() * Levels.size());
    ProgressInit(pmProgress, databases + 3, RunCaption, AbortQuestion);
    const TProgressDoneGuard progressDone;
    QList<std::pair<TGrfIdt, TGrfIdt>> lockRanges;

    // Each stage is an inner run of its own items.
    const auto stage = [](const QString& Caption, int Items) { ProgressInit(pmProgress, Items, Caption); };
    {
        stage(StageObjects, pairs);
        const TProgressDoneGuard done;
        for (const int k : Kinds)
            for (const int l : Levels) {
                if (!FFile->DeleteObjects(RangeMin(k, l), RangeMax(k, l), QString()))
                    return run.Failed(QStringLiteral("Objekty ") + GrfKindNames[k] + QStringLiteral(" vrstvy ") +
                                      QString::number(l) + QStringLiteral(" nelze odstranit"));
                ProgressIncrement(1);
                if (StepInterrupted(StageObjects))
                    return false;
            }
    }
    ProgressIncrement(1);
    {
        stage(StageDocs, pairs);
        const TProgressDoneGuard done;
        const IDocumentLinkFilePtr links = run.Links();
        for (const int k : Kinds)
            for (const int l : Levels) {
                if (links)
                    links->ClearLinks(RangeMin(k, l), RangeMax(k, l));
                ProgressIncrement(1);
                if (StepInterrupted(StageDocs))
                    return false;
            }
    }
    ProgressIncrement(1);
    {
        stage(StageLocks, pairs);
        const TProgressDoneGuard done;
        for (const int k : Kinds)
            for (const int l : Levels) {
                lockRanges.append({RangeMin(k, l), RangeMax(k, l)});
                ProgressIncrement(1);
                if (StepInterrupted(StageLocks))
                    return false;
            }
    }
    ProgressIncrement(1);
    {
        stage(StageDatabases, databases * int(Kinds.size()));
        const TProgressDoneGuard done;
        for (int i = 0; i < databases; ++i) {
            const TGrfAppDatabaseRec rec = run.DatabaseRec(i);
            const IDbFilePtr db = Levels.contains(int(rec.LevelNumber)) ? run.Database(rec) : nullptr;
            for (const int k : Kinds) {
                const int l = int(rec.LevelNumber);
                if (db && !db->Clear(RangeMin(k, l), RangeMax(k, l)))
                    return run.Failed(QStringLiteral("Záznamy tabulky ") + db->GetTableName() +
                                      QStringLiteral(" nelze odstranit"));
                ProgressIncrement(1);
                if (StepInterrupted(StageDatabases))
                    return false;
            }
        }
    }
    ProgressIncrement(1);
    return run.Commit(lockRanges);
}

void RegisterFastDeleteDlg()
{
    RegisterClassCreator(TFastDeleteDlg::ClassName, [](QVariantMap& Params) {
        return TFastDeleteDlg::Execute({Params.value(QStringLiteral("DatabaseName")).toString(),
                                        Params.value(QStringLiteral("TableName")).toString(),
                                        Params.value(QStringLiteral("Password")).toString()});
    });
}
