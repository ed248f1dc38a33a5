/*
 * Edits the numbered levels of a layer and the groups that arrange them as a tree, for the map
 * base and for the DSPS layer. A run opens and locks the code table, copies the level numbers the
 * layer reports, and shows the dialog modally. FormShow rebuilds the tree from the stored full
 * names, and the commands then change that tree alone. OK checks names and uncovered levels, then
 * writes the whole tree back in one transaction. After a successful OK the layer reloads and the
 * display is redefined, while the table is still locked.
 */
#include "kernel/layers/mapbase/DigLevelsDlg.h"

#include "kernel/attributes/NumberNameTree.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/HtmlReport.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/LayerMgr.h"
#include "kernel/layers/mapbase/LayerDig.h"

#include <QFont>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>

#include <algorithm>

std::function<void(const QStringList&)> TDigLevelsDlg::ReportShown;

namespace {

// Upper limit of the number input. It is the largest uint16_t, the type of the level numbers in
// LLevels, so the casts to uint16_t in AdjustBtnClick keep a number entered here unchanged.
constexpr int MaxNumber = 65535;
// Separates the parts of a stored full name, so it may not occur inside the name of a single level
// or group.
const QChar Backslash = u'\\';

// The insert and edit commands refuse such names: a level saved as "A\B" would come back on the
// next opening as level "B" inside group "A".
bool HasBackslash(const QString& Name)
{
    return Name.contains(Backslash);
}

// Joins the numbers for the questions put to the user: 1, 5 and 12 give "1, 5, 12".
QString NumbersText(const QList<uint16_t>& Numbers)
{
    QStringList parts;
    for (uint16_t n : Numbers)
        parts << QString::number(n);
    return parts.join(QStringLiteral(", "));
}

// Null without a map, so callers test the result before asking for a layer.
ILayerMgrPtr Layers()
{
    return Map ? Map->GetLayers() : nullptr;
}

} // namespace

// What differs between the two uses of the dialog. ExecuteDig and ExecuteDsps fill it by position,
// and the strings share one type, so a changed field order would still compile and mix up the list
// names.
struct TDigLevelsDlg::TVariant
{
    TidaFileType FileType;
    TLayerType Layer;
    QString Table, LcnLevels, LccLevels, LcnGroups, LccGroups, Caption;
};

// Builds the controls and wires buttons, menu items and double click to the same command methods.
// The tree stays empty here, because FObjFile and the list names are set only after construction;
// FormShow fills it.
TDigLevelsDlg::TDigLevelsDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("DigLevelsDlg"));
    setWindowTitle(QStringLiteral("Vrstvy mapového podkladu"));
    FormStorage.Section = QStringLiteral("DigLevelsDlg");

    Tree = new TcrTreeView(this);
    Tree->SetName(QStringLiteral("Tree"));
    // The callback reads FLevels when it runs, not when it is created. FLevels needs the finished
    // Tree and is therefore made just after, so nothing may trigger a resort before that.
    NumberNameTree::Setup(*Tree, QStringLiteral("Název vrstvy"), 60, 413, [this] { FLevels->Resort(); });
    FLevels = std::make_unique<NumberNameTree::TLevelTree>(*Tree);
    FLevels->Install([](int Number) { return QString::number(Number); });
    if (QItemSelectionModel* model = Tree->selectionModel())
        connect(model, &QItemSelectionModel::selectionChanged, this, [this] { UpdateControls(); });
    connect(Tree, &QAbstractItemView::doubleClicked, this, [this] { EditBtnClick(); });
    // The tree's layout is stored together with the window placement, under the same section.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Tree->LoadLayout(&Ini, Sec, true);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Tree->SaveLayout(&Ini, Sec, true);
    };

    const auto button = [this](const char* Name, const QString& Hint, int Image) {
        return NumberNameTree::Button(this, Name, Hint, Image);
    };
    EditBtn = button("EditBtn", QStringLiteral("Editovat název vrstvy / číslo a název skupiny vrstev"), 8);
    ReportBtn = button("ReportBtn", QStringLiteral("Seznam vrstev"), 13);
    InsertLevelBtn = button("InsertLevelBtn", QStringLiteral("Přidat vrstvu"), 6);
    DeleteBtn = button("DeleteBtn", QStringLiteral("Odebrat vybranou vrstvu / skupinu vrstev"), 7);
    InsertGroupBtn = button("InsertGroupBtn", QStringLiteral("Přidat skupinu vrstev"), 77);
    AdjustBtn = button("AdjustBtn", QStringLiteral("Upravit vrstvy podle připojených souborů"), 26);
    connect(EditBtn, &QPushButton::clicked, this, [this] { EditBtnClick(); });
    connect(ReportBtn, &QPushButton::clicked, this, [this] { ReportBtnClick(); });
    connect(InsertLevelBtn, &QPushButton::clicked, this, [this] { InsertLevelBtnClick(); });
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });
    connect(InsertGroupBtn, &QPushButton::clicked, this, [this] { InsertGroupBtnClick(); });
    connect(AdjustBtn, &QPushButton::clicked, this, [this] { AdjustBtnClick(); });

    const NumberNameTree::TFrame frame = NumberNameTree::Arrange(
        *this, *Tree, {EditBtn, ReportBtn, InsertLevelBtn, DeleteBtn, InsertGroupBtn, AdjustBtn});
    OkBtn = frame.Ok;
    CancelBtn = frame.Cancel;
    PopupMnu = frame.Popup;
    Status = frame.Status;
    // The dialog closes with success only when the checks passed and the lists were written;
    // otherwise it stays open with the edits intact.
    connect(OkBtn, &QPushButton::clicked, this, [this] {
        if (OkBtnClick())
            accept();
    });
    const auto item = [this](const char* Name, const QString& Caption, const QKeySequence& Key,
                             const std::function<void()>& Run) {
        return NumberNameTree::Item(PopupMnu, *Tree, Name, Caption, Key, QString(), Run);
    };
    InsertLevelMnu = item("InsertLevelMnu", QStringLiteral("Přidat vrstvu"), QKeySequence(Qt::Key_Insert),
                          [this] { InsertLevelBtnClick(); });
    InsertGroupMnu = item("InsertGroupMnu", QStringLiteral("Přidat skupinu"), QKeySequence(Qt::SHIFT | Qt::Key_Insert),
                          [this] { InsertGroupBtnClick(); });
    EditMnu = item("EditMnu", QStringLiteral("Editovat "), QKeySequence(Qt::Key_F2), [this] { EditBtnClick(); });
    DeleteMnu = item("DeleteMnu", QStringLiteral("Odebrat"), QKeySequence(Qt::Key_Delete), [this] { DeleteBtnClick(); });
    resize(540, 420);
}

TDigLevelsDlg::~TDigLevelsDlg() = default;

// ---------------------------------------------------------------- running

bool TDigLevelsDlg::ExecuteDig()
{
    return Run({ftDigCodeFile, ltDig, TLayerDigCfg::CodeTableName, TLayerDigCfg::LevelsCodeName,
                QStringLiteral("Vrstvy mapového podkladu"), TLayerDigCfg::GroupsCodeName,
                QStringLiteral("Skupiny vrstev mapového podkladu"), QStringLiteral("Vrstvy mapového podkladu")});
}

bool TDigLevelsDlg::ExecuteDsps()
{
    return Run({ftDspCodeFile, ltDsp, QStringLiteral("DSPS_Code"), QStringLiteral("DspLevels"),
                QStringLiteral("Vrstvy DSPS"), QStringLiteral("DspGroups"), QStringLiteral("Skupiny vrstev DSPS"),
                QStringLiteral("Vrstvy DSPS")});
}

// Shared run of both variants. Returns false when the table cannot be opened or locked, when the
// user cancels and when an Exception is caught; just the path after a successful OK refreshes the
// layer.
bool TDigLevelsDlg::Run(const TVariant& V)
{
    try {
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        const QString database = asc ? asc->GetDbProxy(V.Layer) : QString();
        TIdaError error;
        const ICodeFilePtr file = TCodeFile::Open(V.FileType, database, V.Table, true, error);
        if (!file) {
            const QString text = QStringLiteral("Soubor ") + FormatIdaName(database, V.Table) +
                                 QStringLiteral(" nelze otevřít - ") + IdaErrorToStr(error);
            MessageErrorFmt(QStringLiteral("%s"), {text});
            return false;
        }
        // Declared before the unlock guard, so on leaving the lock is released first and the file
        // is closed after it.
        const auto close = qScopeGuard([&] { file->Close(); });
        // The lock is held from before the levels are read until the function returns, so the
        // lists OK rewrites are the ones the dialog loaded.
        if (!file->Lock()) {
            MessageWarning(LockedWarning);
            return false;
        }
        const auto unlock = qScopeGuard([&] { file->Unlock(); });
        const ILayerMgrPtr layers = Layers();
        std::unique_ptr<TDigLevelsDlg> dialog(new TDigLevelsDlg(DialogOwner()));
        dialog->setWindowTitle(V.Caption);
        // These members must be set before DoExecute, since showing the dialog runs FormShow,
        // which reads the levels through them.
        dialog->FObjFile = file;
        dialog->LcnLevels = V.LcnLevels;
        dialog->LccLevels = V.LccLevels;
        dialog->LcnGroups = V.LcnGroups;
        dialog->LccGroups = V.LccGroups;
        // The dialog gets its own copy of the level numbers in use. Without the layer the copy
        // stays empty, and OK then has no uncovered levels to ask about.
        if (V.Layer == ltDig) {
            if (const std::shared_ptr<ILayerDIG> dig = layers ? layers->GetDig() : nullptr)
                dialog->LLevels = dig->Levels();
        } else if (const std::shared_ptr<ILayerDsps> dsp = layers ? layers->GetDsp() : nullptr) {
            dialog->LLevels = dsp->Levels();
        }
        if (!dialog->DoExecute())
            return false;
        // The dialog is destroyed before the layer reloads; the refresh below needs nothing from
        // it.
        dialog.reset();
        if (V.Layer == ltDig) {
            // Other clients learn of the change by this message, which TLayerDIG answers by
            // reloading. The same reload and configuration update are done directly below for this
            // client.
            if (asc)
                asc->PostMessage(0, mtUpdateDigInfo, QString());
            if (const std::shared_ptr<ILayerDIG> dig = layers ? layers->GetDig() : nullptr) {
                dig->LoadInfoTable();
                if (const ILayerDigCfgPtr cfg = dig->GetCfg())
                    cfg->Update();
            }
        } else if (const std::shared_ptr<ILayerDsps> dsp = layers ? layers->GetDsp() : nullptr) {
            dsp->ReloadInfo();
        }
        TTwLayerDisplay::Redefine();
        return true;
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TDigLevelsDlg"));
        return false;
    }
}

void TDigLevelsDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // A window can be shown more than once. Filling the tree again would clear it and lose the
    // edits made so far.
    if (FShown)
        return;
    FShown = true;
    FormShow();
}

// Rebuilds the hierarchy from the flat list of levels. Group nodes arise from the leading parts of
// the level names; the group list is asked just for their numbers.
void TDigLevelsDlg::FormShow()
{
    Tree->BeginUpdate();
    {
        const auto end = qScopeGuard([this] { Tree->EndUpdate(); });
        Tree->Clear();
        TCodeFileRecs levels;
        // Without a file the list stays empty and the loop below does not run, which is why
        // FObjFile needs no further test inside it.
        if (FObjFile)
            FObjFile->ReadAll(LcnLevels, levels);
        for (const TCodeFileRec& rec : levels) {
            // "Silnice\Dálnice\Most" gives three parts: the first two become nested groups and
            // "Most" the level inside them. A name without a backslash goes straight under the
            // root.
            const QStringList parts = rec.Name.split(Backslash);
            PVirtualNode current = Tree->RootNode();
            QString path;
            for (int i = 0; i + 1 < parts.size(); ++i) {
                // The path grows with the depth, "Silnice" and then "Silnice\Dálnice", because
                // groups are stored under their full names and the number is looked up by them.
                path = path.isEmpty() ? parts[i] : path + Backslash + parts[i];
                PVirtualNode found = nullptr;
                // Only a group is a folder: a level named like it stays a leaf.
                for (const auto& child : current->Children)
                    if (const TNodeData* d = Data(child.get());
                        d && d->Kind == Group && AnsiSameText(d->Name, parts[i])) {
                        found = child.get();
                        break;
                    }
                if (!found) {
                    // Zero is taken as "not in the group list". Such a group gets a number from
                    // LastNumber, so that it can be edited and saved like the others.
                    int number = FObjFile->Number(LcnGroups, path);
                    if (number == 0)
                        number = LastNumber(Group);
                    found = FLevels->Add(current, Group, parts[i], number);
                }
                current = found;
            }
            FLevels->Add(current, Level, parts.last(), rec.Number);
        }
    }
    FLevels->Resort();
    Tree->setFocus();
    UpdateControls();
}

// ---------------------------------------------------------------- the tree

TDigLevelsDlg::TNodeData* TDigLevelsDlg::Data(TVirtualNode* Node) const
{
    return FLevels->Data(Node);
}

QString TDigLevelsDlg::FullName(TVirtualNode* Node) const
{
    return FLevels->FullName(Node);
}

TVirtualNode* TDigLevelsDlg::FindNode(TTreeLevel Kind, int Number) const
{
    return FLevels->Find(Kind, Number);
}

int TDigLevelsDlg::LastNumber(TTreeLevel Kind) const
{
    return FLevels->LastNumber(Kind);
}

// Call it after a change of the selection or of the number of levels. Editing needs exactly one
// selected node, deleting at least one.
void TDigLevelsDlg::UpdateControls()
{
    const int selected = Tree->SelectedCount();
    EditBtn->setEnabled(selected == 1);
    EditMnu->setEnabled(selected == 1);
    DeleteBtn->setEnabled(selected > 0);
    DeleteMnu->setEnabled(selected > 0);
    Status->Panels().Items(0)->SetText(QStringLiteral(" Počet vrstev: ") + QString::number(FLevels->LevelCount()));
}

QString TDigLevelsDlg::StatusText() const
{
    return Status->Panels().Items(0)->Text();
}

void TDigLevelsDlg::SelectOnly(TVirtualNode* Node)
{
    FLevels->SelectOnly(Node);
}

// Number and Name serve as both the proposed and the entered values. Callers pass local copies, so
// that a cancelled or refused input leaves the tree untouched.
bool TDigLevelsDlg::AskNumberName(const QString& Caption, int& Number, QString& Name)
{
    TInputEditDlg dialog;
    dialog.AddInteger(QStringLiteral("Číslo"), 50, Number, 1, MaxNumber, 0, QString(), ipRequired);
    dialog.AddString(QStringLiteral("Název"), 150, Name, 0, ipRequired | ipFocused);
    return dialog.Execute(Caption);
}

// ---------------------------------------------------------------- commands

void TDigLevelsDlg::InsertGroupBtnClick()
{
    InsertNode(Group);
}

void TDigLevelsDlg::InsertLevelBtnClick()
{
    InsertNode(Level);
}

// Common to both insert commands. Everything is checked before the tree is touched, so a refused
// name or number adds nothing, and the user has to start the command again.
void TDigLevelsDlg::InsertNode(TTreeLevel Kind)
{
    const bool group = Kind == Group;
    // Keeps the proposed number from going above the limit that AskNumberName accepts.
    int number = std::min(LastNumber(Kind), MaxNumber);
    QString name;
    if (!AskNumberName(group ? QStringLiteral("Přidat skupinu vrstev") : QStringLiteral("Přidej vrstvu"), number, name))
        return;
    if (HasBackslash(name)) {
        MessageWarning(group ? QStringLiteral("V názvu skupiny vrstev nesmí být znak \"\\\"")
                             : QStringLiteral("V názvu vrstvy nesmí být znak \"\\\""));
        return;
    }
    // Numbers are unique within one kind only: level 5 and group 5 may stand side by side, as they
    // are written to separate lists.
    if (FindNode(Kind, number)) {
        MessageWarning((group ? QStringLiteral("Skupina vrstev se číslem ") : QStringLiteral("Vrstva s číslem ")) +
                       QString::number(number) + QStringLiteral(" již existuje!"));
        return;
    }
    PVirtualNode parent = FLevels->InsertParent();
    PVirtualNode node = FLevels->Add(parent, Kind, name, number);
    // The parent is opened so that the new node, selected next, is not hidden in a collapsed
    // group.
    Tree->SetExpanded(parent, true);
    SelectOnly(node);
    FLevels->Resort();
    Tree->setFocus();
    UpdateControls();
}

// Renames a level, or changes both the number and the name of a group. The work is done on copies,
// and the node is altered only after the checks have passed.
void TDigLevelsDlg::EditBtnClick()
{
    // The selection is checked again here because a double click on the tree also leads here, past
    // the enabled state of the button.
    const std::vector<PVirtualNode> selected = Tree->GetSortedSelection(true);
    if (selected.size() != 1)
        return;
    PVirtualNode node = selected.front();
    TNodeData* d = Data(node);
    if (!d)
        return;
    // A level keeps its number, since that is what ties it to the objects in the files; the number
    // appears only in the caption.
    if (d->Kind == Level) {
        QString name = d->Name;
        if (!TInputEditDlg::Execute(QStringLiteral("Změnit název vrstvy č. ") + QString::number(d->Number),
                                    QStringLiteral("Název"), 200, name, 0, ipRequired))
            return;
        if (HasBackslash(name)) {
            MessageWarning(QStringLiteral("V názvu vrstvy nesmí být znak \"\\\""));
            return;
        }
        d->Name = name;
    } else {
        int number = d->Number;
        QString name = d->Name;
        if (!AskNumberName(QStringLiteral("Změnit název skupiny"), number, name))
            return;
        if (HasBackslash(name)) {
            MessageWarning(QStringLiteral("V názvu skupiny vrstev nesmí být znak \"\\\""));
            return;
        }
        // Finding the edited group itself is no conflict, so its name can be changed while its
        // number stays.
        if (PVirtualNode other = FindNode(Group, number); other && other != node) {
            MessageWarning(QStringLiteral("Skupina vrstev se číslem ") + QString::number(number) +
                           QStringLiteral(" již existuje!"));
            return;
        }
        d->Number = number;
        d->Name = name;
    }
    Tree->viewport()->update();
    FLevels->Resort();
    Tree->setFocus();
}

void TDigLevelsDlg::DeleteBtnClick()
{
    const QString question = FLevels->DeleteQuestion();
    // An empty question means there is nothing to delete. The text goes in as an argument of "%s",
    // so a percent sign in a name is not taken for a format.
    if (question.isEmpty() || !MessageQuestionFmt(QStringLiteral("%s"), {question}))
        return;
    FLevels->DeleteSelected();
    UpdateControls();
}

// Compares the tree with the level numbers the layer reported when the dialog was opened. It first
// offers to add levels the tree lacks, then to remove levels without objects; each question can be
// declined on its own.
void TDigLevelsDlg::AdjustBtnClick()
{
    QList<uint16_t> missing;
    // With LLevels 7, 3, 7 and only level 3 in the tree, missing becomes just 7: the contains test
    // drops the repeat.
    for (uint16_t l : LLevels)
        if (!FindNode(Level, l) && !missing.contains(l))
            missing << l;
    std::sort(missing.begin(), missing.end());
    if (!missing.isEmpty() &&
        MessageQuestionFmt(QStringLiteral("%s"),
                           {QString(QStringLiteral("Nalezeny objekty ve vrstvách ") + NumbersText(missing) +
                                    QStringLiteral("<br>Přidat?"))})) {
        // New levels land at the root under a made-up name such as "vrstva 7", to be renamed or
        // moved by the user.
        for (uint16_t l : missing)
            FLevels->Add(Tree->RootNode(), Level, QStringLiteral("vrstva ") + QString::number(l), l);
    }
    QList<PVirtualNode> empty;
    QList<uint16_t> emptyNumbers;
    // Nodes are only collected here and deleted after the question, so the walk never steps from a
    // deleted node. Levels added just above are in LLevels and are therefore not collected.
    for (PVirtualNode n = Tree->GetFirstNoInit(); n; n = Tree->GetNextNoInit(n))
        if (const TNodeData* d = Data(n); d && d->Kind == Level && !LLevels.contains(uint16_t(d->Number))) {
            empty << n;
            emptyNumbers << uint16_t(d->Number);
        }
    if (!empty.isEmpty() &&
        MessageQuestionFmt(QStringLiteral("%s"), {QString(QStringLiteral("Vrstvy ") + NumbersText(emptyNumbers) +
                                                              QStringLiteral(" neobsahují objekty<br>Smazat?"))})) {
        // Goes from the last node to the first, so a node further down the tree is deleted before
        // those that precede it.
        for (auto it = empty.rbegin(); it != empty.rend(); ++it)
            Tree->DeleteNode(*it);
    }
    // Both lists still hold what was found, even if the user declined the changes, so the message
    // appears only when there was no difference at all.
    if (missing.isEmpty() && empty.isEmpty())
        MessageInfo(QStringLiteral("Vrstvy objektů v souborech a v seznamu jsou identické"));
    FLevels->Resort();
    Tree->setFocus();
    UpdateControls();
}

void TDigLevelsDlg::ReportBtnClick()
{
    const QString title = QStringLiteral("Vrstvy mapového podkladu");
    THtmlReport report(title);
    report.Add(QStringLiteral("<h1>") + title + QStringLiteral("</h1>"));
    report.AddTreeTable(*Tree);
    if (ReportShown)
        ReportShown(report.Body());
    else
        report.Show();
}

// The name check comes first and cannot be overridden. Uncovered levels are merely confirmed, and
// only then is the table touched.
bool TDigLevelsDlg::OkBtnClick()
{
    // A level and a group of one name side by side would give two entries
    // of one full name.
    if (PVirtualNode s = FLevels->RepeatedName(false)) {
        const TNodeData* o = Data(s);
        MessageWarning((o->Kind == Level ? QStringLiteral("Vrstva") : QStringLiteral("Skupina")) +
                       QStringLiteral(" s názvem ") + o->Name + QStringLiteral(" se opakuje!"));
        SelectOnly(s);
        Tree->setFocus();
        return false;
    }
    // The same comparison as in AdjustBtnClick, made anew because levels may have been deleted or
    // added since the dialog opened.
    QList<uint16_t> missing;
    for (uint16_t l : LLevels)
        if (!FindNode(Level, l) && !missing.contains(l))
            missing << l;
    std::sort(missing.begin(), missing.end());
    if (!missing.isEmpty() &&
        !MessageQuestionFmt(QStringLiteral("%s"),
                            {QString(QStringLiteral("Objekty ve vrstvách ") + NumbersText(missing) +
                                     QStringLiteral(" nebudou zobrazovány!<br>Pokračovat?"))}))
        return false;
    return WriteLists();
}

// Replaces both stored lists with the content of the tree. They are rewritten whole because
// entries hold full paths: renaming group "Silnice" to "Cesty" also turns "Silnice\Dálnice" into
// "Cesty\Dálnice".
bool TDigLevelsDlg::WriteLists()
{
    // The transaction needs the table beneath the code file; without it nothing is attempted.
    const auto table = FObjFile ? std::dynamic_pointer_cast<IidaTable>(FObjFile->GetDataSource()) : nullptr;
    if (!table) {
        MessageError(QStringLiteral("Tabulka vrstev není otevřena."));
        return false;
    }
    // Both lists are emptied and refilled as one whole: a failure half way
    // must not leave the layer without its levels.
    bool ok = false;
    {
        TWriteTransaction transaction(table);
        ok = transaction.Started() && FObjFile->Clear(LcnLevels) && FObjFile->Clear(LcnGroups);
        // Visits the nodes of all depths and stops at the first failed write. Groups and levels
        // share the walk and are sorted into their lists by kind.
        for (PVirtualNode n = Tree->GetFirstNoInit(); ok && n; n = Tree->GetNextNoInit(n)) {
            const TNodeData* d = Data(n);
            if (!d)
                continue;
            ok = d->Kind == Group ? FObjFile->Add(LcnGroups, LccGroups, d->Number, FullName(n))
                                  : FObjFile->Add(LcnLevels, LccLevels, d->Number, FullName(n));
        }
        // Reached with ok false, the commit is skipped and the transaction object ends uncommitted
        // at the closing brace.
        ok = ok && transaction.Commit();
    }
    // Done after success and failure alike, so that later reads do not rely on entries cached
    // before or during the rewrite.
    FObjFile->ClearCache();
    if (ok)
        return true;
    // The error text is escaped because the message is HTML; a "<" in it would otherwise be read
    // as markup.
    MessageErrorFmt(QStringLiteral("<B>Seznam vrstev se nepodařilo uložit!</B><BR>%s"),
                    {FObjFile->GetLastErrorStr().toHtmlEscaped()});
    return false;
}

// ---------------------------------------------------------------- dragging

bool TDigLevelsDlg::DragAllowed()
{
    return FLevels->DragAllowed();
}

void TDigLevelsDlg::DropSelection(TVirtualNode* Target, int Mode)
{
    FLevels->Drop(Target, Mode);
}

void RegisterDigLevelsDlg()
{
    RegisterClassCreator(QStringLiteral("TDigLevelsDlg"), [](QVariantMap& Params) {
        // Without the parameter the map base is edited, as with any value other than ltDsp.
        const auto layer = TLayerType(Params.value(QStringLiteral("LayerType"), int(ltDig)).toInt());
        return layer == ltDsp ? TDigLevelsDlg::ExecuteDsps() : TDigLevelsDlg::ExecuteDig();
    });
}

bool TDigLevelsDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}
