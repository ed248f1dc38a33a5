/*
 * Lets the user put together an SQL SELECT by ticking tables and fields in a tree of databases,
 * with the text open to editing by hand. A tick runs through Checked to the table or field rule,
 * which keeps each table's Order number and ends in RebuildQuery; there the number becomes the
 * alias and a later table gets its join condition from the join dialog. BeforeExecute fills the
 * tree, and a table's fields are read on its first expansion or tick. FLoading marks changes made
 * by the code itself, FCheckedLost marks a tick being taken back, and FChanged marks text typed
 * over the generated query. The state travels as an XML template, written by BuildTemplateData and
 * read by ApplyTemplateData, and OK is refused unless the database accepts the text.
 */
#include "kernel/attributes/SqlWizard.h"

#include "kernel/attributes/SelectDb.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Paths.h"
#include "kernel/base/Xml.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/ida/IdaKeptPasswords.h"
#include "kernel/ida/gui/UserSqlGate.h"
#include "kernel/layers/LayerGrfFiles.h"
#include "platform/engine/SqlLiterals.h"

#include <QAction>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

namespace {

// The root element of each template written here. ApplyTemplateData throws on another root, so a
// changed name would make the templates already stored unreadable.
const QString cRootName = QStringLiteral("sql-query");
// Name and text of the single child a table has until its fields are loaded. The child gives the
// table something to expand, and the expansion is what loads the fields.
const QString cPlaceholder = QStringLiteral("Loading");
// The layer types whose databases the tree shows when none is configured.
constexpr int cLayerTypes = 25;

// One result column of a template: "Field<Index>" with the members of the
// field definition, under the name the column gets.
void WriteFieldDef(IXmlNode& Parent, int Index, const QString& Name, const TidaField& F)
{
    // Name is the column's name in the result and may differ from the field's own, as "ID_2" for a
    // second "ID". The enums go out as plain integers, so their numeric values belong to the
    // stored format and renumbering them would change the meaning of existing templates.
    const IXmlNodePtr e = Parent.Write(QStringLiteral("Field%1").arg(Index), QVariant());
    e->WriteUniStr(QStringLiteral("Name"), Name);
    e->WriteUniStr(QStringLiteral("OldName"), F.OldName);
    e->WriteInteger(QStringLiteral("DataType"), int(F.DataType));
    e->WriteInteger(QStringLiteral("DataSize"), F.DataSize);
    e->WriteInteger(QStringLiteral("Mode"), int(F.Mode));
    e->WriteUniStr(QStringLiteral("Caption"), F.Caption);
}

// A box reads as ticked also while the mouse holds it down, hence two states for one answer;
// IsMixed does the same for a partly ticked table.
bool IsChecked(TCheckState S) { return S == csCheckedNormal || S == csCheckedPressed; }
bool IsMixed(TCheckState S) { return S == csMixedNormal || S == csMixedPressed; }

} // namespace

// The handlers are connected while the tree is still empty; BeforeExecute adds the databases
// later. What FormStorage restores and saves is set here through its two callbacks.
TfrmSqlWizard::TfrmSqlWizard(QWidget* Owner) : TTemplateDlg(Owner)
{
    setObjectName(QStringLiteral("frmSqlWizard"));
    setWindowTitle(QStringLiteral("frmSqlWizard"));
    FormStorage.Section = QStringLiteral("frmSqlWizard");
    auto* layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    FlatSplitter1 = new QSplitter(Qt::Horizontal, ClientArea());
    FlatSplitter1->setObjectName(QStringLiteral("FlatSplitter1"));
    trvTables = new TcrTreeView(FlatSplitter1);
    trvTables->SetName(QStringLiteral("trvTables"));
    TStringTreeOptions& options = trvTables->TreeOptions();
    // Without check support the tree would not show the boxes that SetCheckType gives to tables
    // and fields.
    options.SetMiscOptions(options.MiscOptions() + toCheckSupport);
    options.SetSelectionOptions(options.SelectionOptions() + toMultiSelect);
    // Tables of one database often begin alike ("DSPS_Akce", "DSPS_Prvky"):
    // a name cut to the column's width could not be told from the next.
    trvTables->SetFitsMainColumn(true);
    memSqlQuery = new QPlainTextEdit(FlatSplitter1);
    memSqlQuery->setObjectName(QStringLiteral("memSqlQuery"));
    layout->addWidget(FlatSplitter1);

    actDatabaseAdd = new QAction(QStringLiteral("Přidat databáze ..."), this);
    actDatabaseAdd->setObjectName(QStringLiteral("actDatabaseAdd"));
    actDatabaseRemove = new QAction(QStringLiteral("Odstranit databáze"), this);
    actDatabaseRemove->setObjectName(QStringLiteral("actDatabaseRemove"));
    mniSettings = MainMnu->addMenu(QStringLiteral("Nastavení"));
    mniSettings->setObjectName(QStringLiteral("mniSettings"));
    pmnTableTools = new QMenu(this);
    // Both menus share the same two action objects, so one setEnabled in UpdateActions covers the
    // menu bar and the context menu.
    for (QMenu* m : {mniSettings, pmnTableTools}) {
        m->addAction(actDatabaseAdd);
        m->addAction(actDatabaseRemove);
    }
    // Qt emits customContextMenuRequested only under this policy. For a scroll area the point
    // comes in viewport coordinates, so it is the viewport that maps it to the screen.
    trvTables->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(trvTables, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& P) { pmnTableTools->popup(trvTables->viewport()->mapToGlobal(P)); });
    connect(actDatabaseAdd, &QAction::triggered, this, &TfrmSqlWizard::actDatabaseAddExecute);
    connect(actDatabaseRemove, &QAction::triggered, this, &TfrmSqlWizard::actDatabaseRemoveExecute);
    // The signal comes for setPlainText as well as for typing. FLoading tells them apart: only
    // text the user typed sets FChanged and so leads to a question before a ticked table
    // overwrites it.
    connect(memSqlQuery, &QPlainTextEdit::textChanged, this, [this] {
        if (!FLoading)
            FChanged = true;
    });

    trvTables->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int, TVSTTextType, QString& Text) {
        if (const TSqlWizardNodeData* d = Data(Node))
            Text = d->Text;
    };
    // Text is what the user reads, for a field its caption; Name is the identifier that goes into
    // the SQL, the lookups and the template.
    trvTables->OnGetNodeName = [this](TcrCustomTreeView*, PVirtualNode Node, QString& Name) {
        if (const TSqlWizardNodeData* d = Data(Node))
            Name = d->Name;
    };
    trvTables->OnGetImageIndex = [this](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind, int, bool&,
                                        int& Image) {
        if (const TSqlWizardNodeData* d = Data(Node))
            Image = d->Kind == wnDatabase ? 161 : d->Kind == wnTable ? 162 : 267;
    };
    // The order follows Name, not the shown caption, and ignores case. A node without data
    // compares as equal.
    trvTables->OnCompareNodes = [this](TCustomVirtualStringTree*, PVirtualNode A, PVirtualNode B, int, int& Result) {
        const TSqlWizardNodeData* a = Data(A);
        const TSqlWizardNodeData* b = Data(B);
        Result = a && b ? a->Name.compare(b->Name, Qt::CaseInsensitive) : 0;
    };
    // A database below which something is ticked stands out.
    trvTables->OnPaintText = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int,
                                    TVSTTextType) {
        const TSqlWizardNodeData* d = Data(Node);
        if (!d || d->Kind != wnDatabase)
            return;
        // One table in a state other than plain unticked is enough, a partly ticked one included,
        // so the loop ends at the first.
        for (PVirtualNode t = trvTables->GetFirstChild(Node); t; t = trvTables->GetNextSibling(t))
            if (trvTables->CheckState(t) != csUncheckedNormal) {
                QFont font = Canvas.font();
                font.setBold(true);
                Canvas.setFont(font);
                Canvas.setPen(Qt::blue);
                return;
            }
    };
    trvTables->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) { Checked(Node); };
    trvTables->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) { UpdateActions(); };
    // Fields are read on the first expansion, which spares opening all tables at the start. When
    // LoadFields fails, Loaded stays false and the placeholder stays in place, so expanding the
    // table again makes another attempt.
    connect(trvTables, &QTreeView::expanded, this, [this](const QModelIndex& Index) {
        PVirtualNode node = trvTables->NodeOf(Index);
        const TSqlWizardNodeData* d = Data(node);
        if (d && d->Kind == wnTable && !d->Loaded)
            LoadFields(node);
    });
    // The editor is given at least 100 pixels: with a splitter 800 wide and a stored width of 750
    // the sizes passed are 750 and 100, not 750 and 50. QSplitter then scales them to the room it
    // has.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        const int width = Ini.ReadInteger(Section, QStringLiteral("trvTables\\Width"), trvTables->width());
        FlatSplitter1->setSizes({width, qMax(100, FlatSplitter1->width() - width)});
        trvTables->LoadLayout(&Ini, Section, false);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        Ini.WriteInteger(Section, QStringLiteral("trvTables\\Width"), trvTables->width());
        trvTables->SaveLayout(&Ini, Section, false);
        // The list is saved here, but the restoring callback above doesn't read it: BeforeExecute
        // has already fetched it to build the tree. A semicolon separates the names, so a name
        // containing one would come back as two.
        Ini.WriteString(Section, QStringLiteral("Databases"), FDatabases.join(QLatin1Char(';')));
    };
    // With nothing selected yet, this disables the removal.
    UpdateActions();
}

TfrmSqlWizard::~TfrmSqlWizard() = default;

TSqlWizardNodeData* TfrmSqlWizard::Data(TVirtualNode* Node) const
{
    return trvTables->GetNodeData<TSqlWizardNodeData>(Node);
}

// ---- the tree ------------------------------------------------------------------------------------

void TfrmSqlWizard::BeforeExecute()
{
    // The databases of the last run, else those of the layer types.
    FDatabases.clear();
    {
        // The section is read as the placement reads it, before the show.
        QString stored;
        // A copy of the storage keeps the same section but gets its own callback, so reading the
        // list early doesn't run the dialog's callback for the splitter and tree layout.
        TFormStorage probe = FormStorage;
        probe.OnRestorePlacement = [&stored](TCustomIniFile& Ini, const QString& Section) {
            stored = Ini.ReadString(Section, QStringLiteral("Databases"), QString());
        };
        // Restore needs a widget to place; a throwaway one takes the geometry and the dialog
        // itself is left alone.
        QWidget placeholder;
        probe.Restore(placeholder);
        // Blank parts are dropped and names trimmed: "A; ;B" gives the two databases A and B.
        for (const QString& d : stored.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!d.trimmed().isEmpty())
                FDatabases << d.trimmed();
    }
    // Also the case when the user removed all databases in the last run: an empty list is stored,
    // so the databases of the layer types come back. Several layer types can share one database,
    // hence the check for duplicates without regard to case.
    if (FDatabases.isEmpty())
        if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
            for (int t = 0; t < cLayerTypes; ++t) {
                const QString db = asc->GetDbProxy(TLayerType(t));
                if (!db.isEmpty() && !FDatabases.contains(db, Qt::CaseInsensitive))
                    FDatabases << db;
            }
    TScreenCursorScope wait(crHourGlass);
    trvTables->Clear();
    for (const QString& d : std::as_const(FDatabases))
        AddDatabase(d);
    SortTree();
}

// Adds one database with its tables, each holding only the placeholder child. The caller sorts,
// once after the last database, because SortTree goes over the whole tree. Without a manager
// nothing is added.
void TfrmSqlWizard::AddDatabase(const QString& Name)
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return;
    QStringList tables;
    ida->TableList(ida->GetDefaultSession(), Name, tables);
    // The old value is put back at the end rather than false, so the method can also run inside
    // another one that holds FLoading.
    const bool loading = std::exchange(FLoading, true);
    PVirtualNode root = trvTables->AddChild(nullptr);
    root->Data = TSqlWizardNodeData{wnDatabase, Name, Name, 0, {}, {}, Name, true};
    for (const QString& t : std::as_const(tables)) {
        PVirtualNode table = trvTables->AddChild(root);
        table->Data = TSqlWizardNodeData{wnTable, t, Name, 0, {}, {}, t, false};
        // Three states are needed because a table with only some of its fields ticked shows as
        // mixed.
        trvTables->SetCheckType(table, ctTriStateCheckBox);
        PVirtualNode placeholder = trvTables->AddChild(table);
        placeholder->Data = TSqlWizardNodeData{wnField, cPlaceholder, Name, 0, {}, {}, cPlaceholder, false};
    }
    FLoading = loading;
}

void TfrmSqlWizard::SortTree() { trvTables->SortTree(0, sdAscending); }

// Finds a node by names, ignoring case, as deep as the names go: an empty Table gives the database
// node, an empty Field the table node. Fields are found only in a loaded table; otherwise a search
// for "Loading" would return the placeholder. The method doesn't load fields itself.
TVirtualNode* TfrmSqlWizard::FindNode(const QString& Database, const QString& Table, const QString& Field)
{
    for (PVirtualNode d = trvTables->GetFirstChild(nullptr); d; d = trvTables->GetNextSibling(d)) {
        if (Data(d)->Name.compare(Database, Qt::CaseInsensitive) != 0)
            continue;
        if (Table.isEmpty())
            return d;
        for (PVirtualNode t = trvTables->GetFirstChild(d); t; t = trvTables->GetNextSibling(t)) {
            if (Data(t)->Name.compare(Table, Qt::CaseInsensitive) != 0)
                continue;
            if (Field.isEmpty())
                return t;
            for (PVirtualNode f = trvTables->GetFirstChild(t); f; f = trvTables->GetNextSibling(f))
                if (Data(f)->Name.compare(Field, Qt::CaseInsensitive) == 0 && Data(t)->Loaded)
                    return f;
        }
    }
    return nullptr;
}

// A password from the layer's file configuration goes before one kept for the login. The
// configuration is asked by the part of the table name that NamePartBeforeUnderscore returns, so
// tables sharing that part share the password.
QString TfrmSqlWizard::PasswordOf(const QString& Database, const QString& Table) const
{
    if (const ILayerGRFPtr layer = GrfLayer())
        if (const auto cfg = std::dynamic_pointer_cast<ILayerGrfFiles>(layer->GetCfg())) {
            const QString own = cfg->FilePassword(NamePartBeforeUnderscore(Table));
            if (!own.isEmpty())
                return own;
        }
    return TidaKeptPasswords::Find(Database, Table);
}

// Opens a table, asking for a password as long as the one tried is refused. Null with Cancelled
// set means the user gave up; null without it means there is no manager or the table failed for
// another reason. The caller closes the table.
IidaTablePtr TfrmSqlWizard::OpenTable(const QString& Database, const QString& Table, bool& Cancelled)
{
    Cancelled = false;
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return nullptr;
    QString password = PasswordOf(Database, Table);
    for (;;) {
        if (IidaTablePtr t = ida->TableOpen(ida->GetDefaultSession(), Database, Table, password)) {
            // A password that opened the table opens it for the rest of the login.
            TidaKeptPasswords::Keep(Database, Table, password);
            return t;
        }
        // Only a wrong password is worth another try. Asking again after a different error, such
        // as a missing table, would loop without a chance of success.
        if (ida->GetLastError().Number != idaTblInvalidPassword)
            return nullptr;
        // The refused password is wiped before the prompt, so it isn't handed to it as a starting
        // value.
        password.clear();
        if (!AskTablePassword(Table, password)) {
            Cancelled = true;
            return nullptr;
        }
    }
}

// Replaces the placeholder with the table's real fields and gives them ticks that agree with the
// table's state. Returns true at once when they are already loaded; on failure the node stays as
// it was, which lets the caller try later.
bool TfrmSqlWizard::LoadFields(TVirtualNode* Table)
{
    TSqlWizardNodeData* d = Data(Table);
    if (!d || d->Kind != wnTable)
        return false;
    if (d->Loaded)
        return true;
    bool cancelled = false;
    const IidaTablePtr table = OpenTable(d->Database, d->Name, cancelled);
    if (!table)
        return false;
    const TidaFields fields = table->GetFieldList();
    table->Close();
    // Adding nodes and setting ticks must not reach Checked, which would rebuild the query for
    // each field and overwrite the text of a template just opened.
    const bool loading = std::exchange(FLoading, true);
    trvTables->BeginUpdate();
    trvTables->DeleteChildren(Table);
    d = Data(Table);
    d->Loaded = true;
    // A table can be ticked before its fields are known, when a template set it. Fully ticked, it
    // takes in all fields; mixed, it ticks only those named in Fields. With the stored list
    // "ID;Name", those two are ticked and the rest stay clear.
    const bool ticked = IsChecked(trvTables->CheckState(Table));
    const bool mixed = IsMixed(trvTables->CheckState(Table));
    for (const TidaField& f : fields) {
        PVirtualNode n = trvTables->AddChild(Table);
        n->Data = TSqlWizardNodeData{wnField, f.Name, d->Database, 0, {}, {}, f.Caption.isEmpty() ? f.Name : f.Caption,
                                     true};
        trvTables->SetCheckType(n, ctCheckBox);
        d = Data(Table);
        if (ticked && !d->Fields.contains(f.Name))
            d->Fields << f.Name;
        if (ticked || (mixed && d->Fields.contains(f.Name)))
            SetCheckSilently(n, true);
    }
    trvTables->EndUpdate();
    FLoading = loading;
    return true;
}

// Sets a tick without running the ticking rules, for places that keep Fields and Order themselves.
// Restoring the previous FLoading lets it be called from LoadFields, where the flag is already
// set.
void TfrmSqlWizard::SetCheckSilently(TVirtualNode* Node, bool Checked)
{
    const bool loading = std::exchange(FLoading, true);
    trvTables->SetCheckState(Node, Checked ? csCheckedNormal : csUncheckedNormal);
    FLoading = loading;
}

// Unlike SetCheckSilently, this leaves FLoading alone, so the ticking rules run as they do for the
// user's click and the query is rebuilt.
void TfrmSqlWizard::SetChecked(TVirtualNode* Node, bool Checked)
{
    trvTables->SetCheckState(Node, Checked ? csCheckedNormal : csUncheckedNormal);
}

// ---- ticking ---------------------------------------------------------------------------------------

void TfrmSqlWizard::Checked(TVirtualNode* Node)
{
    const TSqlWizardNodeData* d = Data(Node);
    if (!d || FLoading)
        return;
    if (d->Kind == wnTable)
        TableChecked(Node);
    else if (d->Kind == wnField)
        FieldChecked(Node);
}

// Keeps the table's number, makes its fields follow and rebuilds the query. It can be entered a
// second time from within itself or from RebuildQuery, when a tick is taken back through
// SetCheckState.
void TfrmSqlWizard::TableChecked(TVirtualNode* Node)
{
    TSqlWizardNodeData* d = Data(Node);
    const TCheckState state = trvTables->CheckState(Node);
    if (state == csUncheckedNormal || state == csUncheckedPressed) {
        // Only the highest number is given back. With tables 1, 2 and 3, unticking 3 lowers FOrder
        // to 2; unticking 2 instead leaves a gap, table 3 stays T3 and the next table ticked
        // becomes T4. Renumbering would change aliases already used in stored joins.
        if (d->Order == FOrder && FOrder > 0)
            --FOrder;
        d->Order = 0;
        d->Join.clear();
    } else if (d->Order == 0) {
        d->Order = ++FOrder;
    }
    // The numbering above must come before this test, so that a tick taken back also gives its
    // number back. The nested call returns before the guard is set up, which leaves the clearing
    // of FCheckedLost to the outer call.
    if (FCheckedLost)
        return;
    const auto reset = qScopeGuard([this] { FCheckedLost = false; });
    const bool ticked = IsChecked(state);
    const bool unticked = !ticked && !IsMixed(state);
    // A table whose fields can't be read, for instance because the password prompt was cancelled,
    // can't take part. The tick is taken back with FCheckedLost set, so the nested call corrects
    // the number but neither asks about changes nor rebuilds.
    if (ticked && !d->Loaded && !LoadFields(Node)) {
        FCheckedLost = true;
        trvTables->SetCheckState(Node, csUncheckedNormal);
        return;
    }
    d = Data(Node);
    // The whole table: all its fields follow.
    if (!IsMixed(state)) {
        d->Fields.clear();
        for (PVirtualNode f = trvTables->GetFirstChild(Node); f && d->Loaded; f = trvTables->GetNextSibling(f)) {
            SetCheckSilently(f, ticked);
            if (ticked)
                Data(Node)->Fields << Data(f)->Name;
            d = Data(Node);
        }
    }
    // The rebuild would replace the text typed by hand. If the user declines, the box goes back to
    // its opposite state and the nested call stops early, so the edited query stays.
    if (FChanged && !MessageQuestion(QStringLiteral("Vepsané změny v sql dotazu budou smazány."))) {
        FCheckedLost = true;
        trvTables->SetCheckState(Node, unticked ? csCheckedNormal : csUncheckedNormal);
        return;
    }
    RebuildQuery();
}

// Records the tick of one field in its table's Fields and lets SyncTableCheck work out the table's
// own state. A placeholder is turned away by the Loaded test.
void TfrmSqlWizard::FieldChecked(TVirtualNode* Node)
{
    if (FCheckedLost)
        return;
    PVirtualNode table = Node->Parent;
    TSqlWizardNodeData* t = Data(table);
    if (!t || !t->Loaded)
        return;
    const QString name = Data(Node)->Name;
    if (IsChecked(trvTables->CheckState(Node))) {
        // A field of a table that has no join yet, below a table ticked
        // earlier, would need a join that does not exist.
        bool earlier = false;
        // Looks for another numbered table that precedes this one. A table with no number yet
        // counts as the last: with one table already ticked as 1, a single field ticked below an
        // untouched second table finds it, and the tick is withdrawn. Once the second table has
        // been ticked whole and joined, its fields can be switched one by one.
        for (PVirtualNode d = trvTables->GetFirstChild(nullptr); d; d = trvTables->GetNextSibling(d))
            for (PVirtualNode o = trvTables->GetFirstChild(d); o; o = trvTables->GetNextSibling(o))
                if (o != table && Data(o)->Order > 0 && (t->Order == 0 || Data(o)->Order < t->Order))
                    earlier = true;
        if (t->Join.isEmpty() && IsMixed(trvTables->CheckState(table)) && earlier) {
            SetCheckSilently(Node, false);
            return;
        }
        if (!t->Fields.contains(name))
            t->Fields << name;
    } else {
        t->Fields.removeAll(name);
    }
    SyncTableCheck(table);
}

// Derives the table's state from its fields: none of 5 ticked is unticked, 3 of 5 is mixed, 5 of 5
// is ticked. A table without fields counts as unticked, since zero is tested first.
void TfrmSqlWizard::SyncTableCheck(TVirtualNode* Table)
{
    int on = 0, all = 0;
    for (PVirtualNode f = trvTables->GetFirstChild(Table); f; f = trvTables->GetNextSibling(f), ++all)
        if (IsChecked(trvTables->CheckState(f)))
            ++on;
    const TCheckState state = on == 0 ? csUncheckedNormal : on == all ? csCheckedNormal : csMixedNormal;
    // The table's own rule runs for its new state (the tree may have shown
    // it already); its fields stay as they are.
    if (state != trvTables->CheckState(Table)) {
        // Set silently because TableChecked would make all fields follow the table and wipe out
        // the choice just made. For that reason the numbering is repeated below and must stay in
        // step with the one in TableChecked.
        const bool loading = std::exchange(FLoading, true);
        trvTables->SetCheckState(Table, state);
        FLoading = loading;
    }
    TSqlWizardNodeData* d = Data(Table);
    if (state == csUncheckedNormal) {
        if (d->Order == FOrder && FOrder > 0)
            --FOrder;
        d->Order = 0;
        d->Join.clear();
    } else if (d->Order == 0)
        d->Order = ++FOrder;
    RebuildQuery();
}

// Writes the query anew from the ticks, going by Order and not by position in the tree. Tables 1
// and 3 give "SELECT T1.*, T3.* FROM ... AS T1 JOIN ... AS T3 ON ...". A joined table without a
// condition opens the join dialog, so a tick can bring up a modal window from here.
void TfrmSqlWizard::RebuildQuery()
{
    QString from;
    QString select;
    QString firstDatabase;
    TSqlJoinTables used;
    bool any = false;
    for (int k = 1; k <= FOrder; ++k) {
        PVirtualNode node = nullptr;
        for (PVirtualNode d = trvTables->GetFirstChild(nullptr); d && !node; d = trvTables->GetNextSibling(d))
            for (PVirtualNode t = trvTables->GetFirstChild(d); t && !node; t = trvTables->GetNextSibling(t))
                if (Data(t)->Order == k)
                    node = t;
        // A number whose table was unticked leaves a gap, which is simply passed over.
        if (!node)
            continue;
        TSqlWizardNodeData* d = Data(node);
        const QString prefix = QStringLiteral("T%1").arg(k);
        QStringList fieldList;
        const bool mixed = IsMixed(trvTables->CheckState(node));
        if (mixed)
            for (PVirtualNode f = trvTables->GetFirstChild(node); f; f = trvTables->GetNextSibling(f))
                if (IsChecked(trvTables->CheckState(f)))
                    fieldList << prefix + QLatin1Char('.') + SqlQuotedIdent(Data(f)->Name);
        // A fully ticked table contributes its alias with a star, a mixed one the list of its
        // ticked fields, each with the alias in front, so equal field names in two tables stay
        // distinct.
        const QString columns = mixed ? fieldList.join(QStringLiteral(", ")) : prefix + QStringLiteral(".*");
        if (!any) {
            any = true;
            firstDatabase = d->Database;
            // The column list is complete only after the last table, so #SELECT# holds its place
            // until the end.
            from = QStringLiteral("SELECT #SELECT# FROM %1 AS %2").arg(SqlQuotedIdent(d->Name), prefix);
            select = columns;
        } else {
            // The condition is asked for once and then kept in the node, so later rebuilds reuse
            // it until the table is unticked. Only the tables already in the query are offered for
            // linking, as SQL lets a join refer only to what stands before it.
            if (d->Join.isEmpty()) {
                QString join;
                TfrmSqlJoin::Execute({d->Database, d->Name, PasswordOf(d->Database, d->Name), prefix}, used, join);
                Data(node)->Join = join;
                d = Data(node);
            }
            if (d->Join.isEmpty()) {
                // An empty condition means the dialog was not confirmed, so the table loses its
                // tick. FCheckedLost keeps the nested TableChecked from starting another rebuild
                // in the middle of this one. The loop then ends, and the text holds the tables
                // joined so far.
                FCheckedLost = true;
                trvTables->SetCheckState(node, csUncheckedNormal);
                FCheckedLost = false;
                break;
            }
            const QString dbPrefix =
                d->Database.compare(firstDatabase, Qt::CaseInsensitive) != 0 ? d->Database + QLatin1Char('.') : QString();
            // Tables outside the first one's database are written with the database name in front.
            // All four arguments go in one arg call, which fills the places in a single pass: a
            // "%1" inside a constant of the join condition stays as it is.
            from += QStringLiteral(" JOIN %1%2 AS %3 ON %4").arg(dbPrefix, SqlQuotedIdent(d->Name), prefix, d->Join);
            select += QStringLiteral(", ") + columns;
        }
        used << TSqlJoinTable{d->Database, d->Name, PasswordOf(d->Database, d->Name), prefix};
    }
    // setPlainText fires textChanged; with FLoading set it doesn't count as the user's edit. The
    // text now matches the ticks, so FChanged is cleared.
    const bool loading = std::exchange(FLoading, true);
    memSqlQuery->setPlainText(any ? QString(from).replace(QStringLiteral("#SELECT#"), select) : QString());
    FLoading = loading;
    FChanged = false;
    trvTables->viewport()->update();
}

// ---- templates -------------------------------------------------------------------------------------

void TfrmSqlWizard::ApplyTemplateData(const QString& Data_)
{
    // The guard restores FLoading on the throw for a wrong root as well; left set, it would make
    // the dialog ignore ticks and typing.
    const bool loading = std::exchange(FLoading, true);
    const auto done = qScopeGuard([this, loading] { FLoading = loading; });
    FOrder = 0;
    IXmlNodePtr root;
    if (!Data_.trimmed().isEmpty()) {
        const IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(Data_);
        root = doc ? doc->DocumentElement() : nullptr;
        if (!root || root->Name() != cRootName)
            throw Exception(QStringLiteral("Invalid XML structure!"));
    }
    memSqlQuery->setPlainText(root ? root->ReadUniStr(QStringLiteral("Query"), 0, QString()) : QString());
    FChanged = root && root->ReadBoolean(QStringLiteral("Changed"), 0, false);
    // The walk goes over the tree, not over the template: a table of the template whose database
    // isn't in the tree gets no tick, though the query text still names it.
    for (PVirtualNode d = trvTables->GetFirstChild(nullptr); d; d = trvTables->GetNextSibling(d))
        for (PVirtualNode t = trvTables->GetFirstChild(d); t; t = trvTables->GetNextSibling(t)) {
            TSqlWizardNodeData* n = Data(t);
            // An older template's "Password" of the table is not read: the
            // login's passwords open the tables.
            const IXmlNodePtr e = root ? root->Find(n->Database + QLatin1Char('.') + n->Name) : nullptr;
            if (!e) {
                trvTables->SetCheckState(t, csUncheckedNormal);
                n = Data(t);
                n->Order = 0;
                n->Join.clear();
                n->Fields.clear();
            } else {
                // A number other than the ticked or mixed state counts as unticked.
                const qint64 state = e->ReadInteger(QStringLiteral("CheckState"), 0, 0);
                trvTables->SetCheckState(t, state == csMixedNormal ? csMixedNormal
                                             : state == csCheckedNormal ? csCheckedNormal
                                                                        : csUncheckedNormal);
                n = Data(t);
                n->Order = int(e->ReadInteger(QStringLiteral("Order"), 0, 0));
                n->Join = e->ReadUniStr(QStringLiteral("Join"), 0, QString());
                n->Fields = e->ReadUniStr(QStringLiteral("Fields"), 0, QString()).split(QLatin1Char(';'), Qt::SkipEmptyParts);
                // Numbering goes on above the highest one read: with stored tables 1 and 3 the
                // next table ticked becomes 4 and can't collide with T3.
                FOrder = qMax(FOrder, n->Order);
            }
            // Tables not loaded yet get their field ticks later, when LoadFields reads the same
            // Fields list.
            if (n->Loaded)
                for (PVirtualNode f = trvTables->GetFirstChild(t); f; f = trvTables->GetNextSibling(f))
                    trvTables->SetCheckState(f, Data(t)->Fields.contains(Data(f)->Name) ? csCheckedNormal
                                                                                        : csUncheckedNormal);
        }
    trvTables->viewport()->update();
}

// Writes the text, the FChanged mark and an entry for each table not unticked, keyed
// "Database.Table" as ApplyTemplateData looks it up. Changing the key on one side would lose the
// ticks on reopening.
QString TfrmSqlWizard::BuildTemplateData()
{
    const IXmlDocumentPtr doc = TXmlDocument::Create(cRootName);
    const IXmlNodePtr root = doc->DocumentElement();
    root->WriteUniStr(QStringLiteral("Query"), memSqlQuery->toPlainText());
    root->WriteBoolean(QStringLiteral("Changed"), FChanged);
    QString database;
    int lowest = 0;
    QList<PVirtualNode> byOrder;
    for (PVirtualNode d = trvTables->GetFirstChild(nullptr); d; d = trvTables->GetNextSibling(d))
        for (PVirtualNode t = trvTables->GetFirstChild(d); t; t = trvTables->GetNextSibling(t)) {
            const TCheckState state = trvTables->CheckState(t);
            if (state == csUncheckedNormal)
                continue;
            const TSqlWizardNodeData* n = Data(t);
            // No password of the table: a template is readable by everyone.
            const IXmlNodePtr e = root->Write(n->Database + QLatin1Char('.') + n->Name, QVariant());
            e->WriteInteger(QStringLiteral("CheckState"), IsMixed(state) ? csMixedNormal : csCheckedNormal);
            e->WriteInteger(QStringLiteral("Order"), n->Order);
            e->WriteUniStr(QStringLiteral("Join"), n->Join);
            e->WriteUniStr(QStringLiteral("Fields"), n->Fields.join(QLatin1Char(';')));
            // DatabaseName is the database of the table with the lowest number, the same one
            // RebuildQuery leaves unprefixed. With tables 2 and 3 left it is that of table 2.
            if (n->Order > 0 && (lowest == 0 || n->Order < lowest)) {
                lowest = n->Order;
                database = n->Database;
            }
            byOrder << t;
        }
    root->WriteUniStr(QStringLiteral("DatabaseName"), database);
    // Result columns can be derived from the ticks only while the text is the generated one; after
    // an edit by hand they may no longer agree, so no list is written.
    if (!FChanged) {
        // The tree walk collected the tables by position; the columns must follow the order of the
        // aliases in the SELECT.
        std::sort(byOrder.begin(), byOrder.end(), [this](PVirtualNode A, PVirtualNode B) {
            return Data(A)->Order < Data(B)->Order;
        });
        const IXmlNodePtr list = root->Write(QStringLiteral("Fields"), QVariant());
        QStringList written;
        const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
        for (PVirtualNode t : std::as_const(byOrder)) {
            const TSqlWizardNodeData* n = Data(t);
            const IidaTablePtr table =
                ida ? ida->TableOpen(ida->GetDefaultSession(), n->Database, n->Name, PasswordOf(n->Database, n->Name))
                    : nullptr;
            // The user is not asked for a password while saving: a table that doesn't open with
            // the known one is left out of the column list, but its entry above is kept.
            if (!table)
                continue;
            const TidaFields fields = table->GetFieldList();
            table->Close();
            for (int i = 0; i < fields.size(); ++i) {
                const TidaField& f = fields[i];
                // An empty Fields list stands for the whole table.
                if (!n->Fields.isEmpty() && !n->Fields.contains(f.Name))
                    continue;
                QString name = f.Name;
                // Column names must be unique without regard to case: "ID" from three tables
                // becomes "ID", "ID_2" and "ID_3".
                for (int c = 2; written.contains(name, Qt::CaseInsensitive); ++c)
                    name = f.Name + QStringLiteral("_%1").arg(c);
                written << name;
                WriteFieldDef(*list, i, name, f);
            }
        }
    }
    QString text;
    doc->SaveToXml(text);
    return text;
}

// ---- OK and the databases ----------------------------------------------------------------------------

bool TfrmSqlWizard::OkAllowed()
{
    // The first word must be SELECT, in either case, followed by white space. Text without any
    // white space leaves the word empty and is reported as a query not defined; "DELETE FROM x" is
    // reported by its first word.
    const QString text = memSqlQuery->toPlainText().trimmed();
    const qsizetype blank = text.indexOf(QRegularExpression(QStringLiteral("\\s")));
    const QString word = blank < 0 ? QString() : text.left(blank);
    if (word.compare(QLatin1String("SELECT"), Qt::CaseInsensitive) != 0) {
        if (word.trimmed().isEmpty())
            MessageWarningFmt(QStringLiteral("Dotaz není definován!"), {});
        else
            MessageWarningFmt(QStringLiteral("Dotaz nesmí obsahovat klíčové slovo \"%s\"!"), {word});
        return false;
    }
    // The store itself says whether the text is one statement that only reads.
    QString database;
    for (PVirtualNode d = trvTables->GetFirstChild(nullptr); d; d = trvTables->GetNextSibling(d))
        for (PVirtualNode t = trvTables->GetFirstChild(d); t; t = trvTables->GetNextSibling(t))
            if (Data(t)->Order == 1)
                database = Data(t)->Database;
    // With no table numbered 1, as for a query typed entirely by hand, the database of the ltGrf
    // layer type is used.
    if (database.isEmpty())
        if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
            database = asc->GetDbProxy(ltGrf);
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->SessionOpen(ida->GetDefaultSession()) : nullptr;
    const IidaDatabasePtr db = session ? session->DatabaseOpen(database) : nullptr;
    QStringList locked;
    // An empty refusal means the query is accepted. When the database can't be opened, the
    // session's error text serves as the refusal, so OK is blocked then too.
    const QString refusal = db ? UserSqlRefusal(*db, text, TidaKeptPasswords::All(), locked)
                               : (session ? session->GetLastErrorText() : QStringLiteral("Databáze není dostupná"));
    if (refusal.isEmpty())
        return true;
    // The message is marked up as HTML, so its parts are escaped; a condition such as "a < b"
    // would otherwise be taken for a tag.
    MessageErrorFmt(QStringLiteral("<B>Chyba při vykonávání SQL dotazu</B><BR>Databáze: <I>%s</I><BR>Dotaz: "
                                   "<I>%s</I><BR>Popis chyby: <I>%s</I>"),
                    {database.toHtmlEscaped(), text.toHtmlEscaped(), refusal.toHtmlEscaped()});
    return false;
}

bool TfrmSqlWizard::FormCloseQuery(int& r)
{
    // Only OK is held back by the check; Cancel must work with an unfinished query.
    if (r == QDialog::Accepted && !OkAllowed())
        return false;
    return TTemplateDlg::FormCloseQuery(r);
}

void TfrmSqlWizard::UpdateActions()
{
    // The first selected node decides. A selection that starts with a database and also holds
    // tables leaves the action enabled, and the removal skips the nodes that are not databases.
    const std::vector<PVirtualNode> selected = trvTables->GetSortedSelection(true);
    actDatabaseRemove->setEnabled(!selected.empty() && Data(selected.front()) &&
                                  Data(selected.front())->Kind == wnDatabase);
}

void TfrmSqlWizard::actDatabaseAddExecute()
{
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return;
    QStringList chosen;
    if (!TfrmSelectDb::Execute(ida->SessionOpen(ida->GetDefaultSession()), chosen))
        return;
    TScreenCursorScope wait(crHourGlass);
    // FDatabases grows inside the loop, so a name that comes twice in the choice is also added
    // once. The list is what FormStorage saves for the next run.
    for (const QString& d : std::as_const(chosen))
        if (!FDatabases.contains(d, Qt::CaseInsensitive)) {
            FDatabases << d;
            AddDatabase(d);
        }
    SortTree();
}

void TfrmSqlWizard::actDatabaseRemoveExecute()
{
    // The state is otherwise refreshed when the focus moves; the selection can change without
    // that, so it is worked out again before it is relied on.
    UpdateActions();
    if (!actDatabaseRemove->isEnabled() || !MessageQuestion(QStringLiteral("Chcete odstranit vybrané databáze?")))
        return;
    for (PVirtualNode n : trvTables->GetSortedSelection(true)) {
        const TSqlWizardNodeData* d = Data(n);
        if (!d || d->Kind != wnDatabase)
            continue;
        // The name must be taken off the list before the node is deleted, because d points into
        // the node's data.
        FDatabases.removeAll(d->Name);
        trvTables->DeleteNode(n);
    }
    UpdateActions();
}

// ---- running ------------------------------------------------------------------------------------------

bool TfrmSqlWizard::Execute(const QString& TemplateGroup, TTemplateAccess& Access, QString& Name, QString& Data_)
{
    // Exceptions end here as messages and count as not confirmed. An EMsg is shown with its own
    // text; other exceptions are wrapped in a message naming the module.
    try {
        TfrmSqlWizard dialog;
        return dialog.DoExecuteParts(tmSqlQuery, TemplateGroup, Data_, Name, Access);
    } catch (const EMsg& e) {
        MessageError(e.Message());
    } catch (const Exception& e) {
        MessageErrorFmt(QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s"),
                        {QStringLiteral("TfrmSqlWizard"), e.Message()});
    }
    return false;
}

// Stores a finished query as a common template without showing the dialog. Returns false when the
// template table can't be accessed, there is no template manager or the write fails.
bool TfrmSqlWizard::RegisterSqlQuery(const QString& GroupName, const QString& Name, const QString& DatabaseName,
                                     const QString& Passwords, const QString& SqlQuery, const TidaFields& Fields,
                                     const TWizardFields& Wizards)
{
    // The passwords are the caller's: a common template is no place for them.
    (void)Passwords;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    QString message;
    if (!asc || !asc->SyncTableAccess(asc->GetDbProxy(ltGrf), QStringLiteral("Template"), false, message))
        return false;
    const ITemplateMgrPtr templates = TemplateManager();
    if (!templates)
        return false;
    const IXmlDocumentPtr doc = TXmlDocument::Create(cRootName);
    const IXmlNodePtr root = doc->DocumentElement();
    root->WriteUniStr(QStringLiteral("Query"), SqlQuery);
    // Marked as changed because no ticked tables are stored with it: opened in the wizard, it
    // shows the text with an unticked tree, and ticking a table asks before replacing the text.
    root->WriteBoolean(QStringLiteral("Changed"), true);
    root->WriteUniStr(QStringLiteral("DatabaseName"), DatabaseName);
    const IXmlNodePtr fields = root->Write(QStringLiteral("Fields"), QVariant());
    for (int i = 0; i < Fields.size(); ++i) {
        // Columns keep the names the caller gave; unlike in BuildTemplateData, duplicates aren't
        // renamed, so the caller has to supply distinct ones.
        WriteFieldDef(*fields, i, Fields[i].Name, Fields[i]);
    }
    const IXmlNodePtr wizards = root->Write(QStringLiteral("Wizards"), QVariant());
    // One element per item, numbered from zero in the caller's order. The enums are stored as
    // integers here too, so their values must stay fixed.
    for (int i = 0; i < Wizards.size(); ++i) {
        const TWizardField& w = Wizards[i];
        const IXmlNodePtr e = wizards->Write(QStringLiteral("Wizard%1").arg(i), QVariant());
        e->WriteUniStr(QStringLiteral("Name"), w.Name);
        e->WriteInteger(QStringLiteral("DataType"), int(w.DataType));
        e->WriteUniStr(QStringLiteral("Params"), w.Params);
        e->WriteInteger(QStringLiteral("Visible"), int(w.Visible));
        e->WriteUniStr(QStringLiteral("LinkIndex"), w.LinkIndex);
        e->WriteBoolean(QStringLiteral("DefaultIndex"), w.DefaultIndex);
        e->WriteUniStr(QStringLiteral("SearchConst"), w.SearchConst);
        e->WriteInteger(QStringLiteral("Width"), w.Width);
        e->WriteInteger(QStringLiteral("Alignment"), int(w.Alignment));
        e->WriteInteger(QStringLiteral("Agregation"), int(w.Agregation));
        e->WriteInteger(QStringLiteral("Position"), w.Position);
        e->WriteBoolean(QStringLiteral("ReadOnly"), w.ReadOnly);
        e->WriteInteger(QStringLiteral("Find"), int(w.Find));
        e->WriteBoolean(QStringLiteral("Clip"), w.Clip);
        e->WriteUniStr(QStringLiteral("TablePrefix"), w.TablePrefix);
    }
    QString text;
    doc->SaveToXml(text);
    return templates->Write(tmSqlQuery, GroupName, tacCommon, Name, text, false);
}

void TfrmSqlWizard::Register()
{
    // Makes the dialog available by class name, with Params carrying values in and out. A missing
    // Access reads as 0, and one out of range becomes private. When the dialog is not confirmed,
    // Params stays untouched.
    RegisterClassCreator(QStringLiteral("TfrmSqlWizard"), [](QVariantMap& Params) {
        const int access = Params.value(QStringLiteral("Access")).toInt();
        TTemplateAccess a = access >= 0 && access < TemplateAccessCount ? TTemplateAccess(access) : tacPrivate;
        QString name = Params.value(QStringLiteral("Name")).toString();
        QString data = Params.value(QStringLiteral("Data")).toString();
        if (!Execute(QString(), a, name, data))
            return false;
        Params.insert(QStringLiteral("Access"), int(a));
        Params.insert(QStringLiteral("Name"), name);
        Params.insert(QStringLiteral("Data"), data);
        return true;
    });
}
