/*
 * Saves selections as named tables and supplies the dialog that lists, picks and deletes them.
 * SaveSelectionAs asks for the name and settles conflicts, then StoreSavedSelection fills a fresh
 * table and swaps it in within a transaction. The dialog reads its list when shown: each tree node
 * carries a TRow, from which the text callbacks and the delete button work without reopening the
 * table. Database access goes through the global Map's manager, which may be absent, so it is
 * fetched and tested on use.
 */
#include "kernel/attributes/SavedSelectionDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Records.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/ReadOnlyList.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QString SaveNameKey = QStringLiteral("SelectSaveName");

IidaManagerPtr Ida()
{
    return Map ? Map->GetIda() : nullptr;
}

IMapCfgStoragePtr DynCfg()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- saving

bool StoreSavedSelection(const QString& Session, const QString& Database, const QString& Table,
                         const QString& FreshPrefix, const std::function<bool(const QString& Target)>& Copy,
                         QString& Error)
{
    // The copy goes into a fresh table first while the old one stays under its name, so a failed
    // copy costs only the fresh table.
    Error.clear();
    const IidaManagerPtr ida = Ida();
    const IidaSessionPtr sess = ida ? ida->SessionOpen(Session) : nullptr;
    const IidaDatabasePtr db = sess ? sess->DatabaseOpen(Database) : nullptr;
    if (!db) {
        // Without a manager there is no error text to fetch, and the caller gets false with an
        // empty Error.
        Error = ida ? ida->GetLastErrorText() : QString();
        return false;
    }
    const QString fresh = db->GetUniqueTableName(FreshPrefix, QString());
    // Used on both failure paths. The existence test is needed because Copy can fail before it has
    // created the table.
    const auto dropFresh = [&] {
        if (db->TableExists(fresh))
            db->TableDelete(fresh);
    };
    if (!Copy || !Copy(fresh)) {
        // The error is read before the cleanup, whose own database calls could replace it.
        Error = ida->GetLastErrorText();
        dropFresh();
        return false;
    }
    // The old table goes and the new one takes its name in one step.
    bool done = db->TransactionStart(false);
    if (done) {
        // A first save has no old table to delete, which counts as success.
        done = !db->TableExists(Table) || db->TableDelete(Table);
        // The flag clears itself, so it fails one save only. It acts after the old table's
        // deletion, which makes the rollback below bring that table back.
        if (done && FailNextSavedSelectionRename) {
            FailNextSavedSelectionRename = false;
            done = false;
        }
        done = done && db->TableRename(fresh, Table);
        if (done)
            done = db->TransactionCommit();
        // Reached after a failed step as well as a failed commit, so it first asks whether a
        // transaction is still open.
        if (!done && db->TransactionInProgress())
            db->TransactionRollback();
    }
    // By now the rollback has undone any rename, so the new data are again under the fresh name
    // and can be dropped there.
    if (!done) {
        Error = db->GetLastErrorText();
        dropFresh();
    }
    return done;
}

// Name is both the suggestion and the result. It changes only on success; cancelling, a refused
// name or a failed store leaves it as it was.
bool SaveSelectionAs(const TSavedSelectionSave& Save, QString& Name)
{
    const IidaManagerPtr ida = Ida();
    if (!ida)
        return false;
    const IMapCfgStoragePtr cfg = DynCfg();
    // The name remembered in this configuration section wins over the caller's, which serves only
    // as the default.
    QString name = cfg ? cfg->ReadString(Save.CfgSection, SaveNameKey, Name) : Name;
    if (!TInputEditDlg::Execute(QStringLiteral("Uložit výběr pod jménem"), QStringLiteral("Jméno"), 150, name, 0,
                                ipRequired))
        return false;
    // Remembered as soon as it is confirmed, before any check, so a name that is refused or fails
    // to save is offered again next time.
    if (cfg)
        cfg->WriteString(Save.CfgSection, SaveNameKey, name);

    const TSavedSelectionPlace& place = Save.Place;
    const QString table = place.Prefix + name;
    const IidaSessionPtr sess = ida->SessionOpen(place.Session);
    // The prefix is part of what is checked, because the table is created under the combined name.
    if (!sess || !sess->ValidTableName(table)) {
        MessageWarningFmt(QStringLiteral("Název souboru obsahuje nepovolené znaky!"), {});
        return false;
    }
    if (ida->TableExists(place.Session, place.Database, table)) {
        // A table that does not open as a selection is someone else's: it
        // is never replaced.
        const IidaTablePtr old = ida->TableOpen(place.Session, place.Database, table, QString());
        const bool ours = old && old->GetTableInfo().FileType == ftSelect;
        // Closed before the question and the store, so this function does not hold the table open
        // when StoreSavedSelection deletes it.
        if (old)
            old->Close();
        if (!ours) {
            MessageWarningFmt(QStringLiteral("Jméno souboru %s je již použito!"), {name});
            return false;
        }
        if (!ShowOptionalQuestion(Save.OverwriteMsgId, QStringLiteral("Přepsat uložený výběr?"),
                                  Save.OverwriteDisableNo))
            return false;
    }

    QString error;
    if (!StoreSavedSelection(place.Session, place.Database, table, Save.FreshPrefix, Save.Copy, error)) {
        if (Save.ShowFailure)
            Save.ShowFailure(error);
        return false;
    }
    Name = name;
    return true;
}

// ---------------------------------------------------------------- the dialog

TSavedSelectionDlg::TSavedSelectionDlg(QWidget* Owner, const QString& ObjectName, const QString& Caption,
                                       const QString& Section, bool CountRightAligned)
    : TxForm(Owner)
{
    setObjectName(ObjectName);
    setWindowTitle(Caption);
    resize(560, 360);
    auto* main = new QVBoxLayout(this);

    // Creates the panel and the three radio buttons, so the tooltip and the layout lines that use
    // them must come after it.
    FCombine = NewSelectCombineRadios(this, QStringLiteral("Panel2"), QString(), QStringLiteral("Rad"), Panel2, NewRad,
                                      DisjunctionRad, ConjunctionRad);
    // These dialogs' own hint, as users of the saved selections know it.
    DisjunctionRad->setToolTip(QStringLiteral("Nově vybrané obhjekty se přidají k původnímu výběru (sjednocení)"));
    main->addWidget(Panel2);

    Tree = new TcrTreeView(this);
    Tree->SetName(QStringLiteral("Tree"));
    MakeReadOnlyList(*Tree);
    TVTHeader& header = Tree->Header();
    // The order fixes the column numbers: TreeGetText answers 0 with the name, 1 with the count
    // and 2 with the date, and the alignment below addresses the count as column 1.
    const std::pair<const char*, int> columns[] = {{"Jméno", 200}, {"Počet objektů", 100}, {"Datum", 200}};
    for (const auto& [text, width] : columns) {
        TVirtualTreeColumn* c = header.Columns().Add();
        c->SetText(QString::fromUtf8(text));
        c->SetWidth(width);
    }
    if (CountRightAligned)
        header.Columns()[1]->SetAlignment(taRightJustify);
    Tree->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType, QString& Text) {
        Text = TreeGetText(Node, Column);
    };
    Tree->OnGetNodeName = [this](TcrCustomTreeView*, PVirtualNode Node, QString& NodeName) {
        NodeName = TreeGetNodeName(Node);
    };
    // Moving the focus in the tree, by key or mouse, keeps the buttons in step with it.
    if (QItemSelectionModel* model = Tree->selectionModel())
        connect(model, &QItemSelectionModel::currentChanged, this, [this] { UpdateButtons(); });
    connect(Tree, &QAbstractItemView::doubleClicked, this, [this] { OkBtnClick(); });
    main->addWidget(Tree, 1);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* buttons = new QHBoxLayout(Panel1);
    DeleteBtn = new QPushButton(QStringLiteral("Vymazat"), Panel1);
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    DeleteBtn->setToolTip(QStringLiteral("Vymazat uložený soubor"));
    OkBtn = new QPushButton(QStringLiteral("Ok"), Panel1);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), Panel1);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addWidget(DeleteBtn);
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    main->addWidget(Panel1);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });

    // The column layout is kept with the form's placement under the same section, so dialogs with
    // different sections keep separate layouts.
    FormStorage.Section = Section;
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Tree->LoadLayout(&Ini, Sec, false);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Tree->SaveLayout(&Ini, Sec, false);
    };
}

TSavedSelectionDlg::~TSavedSelectionDlg() = default;

// BeforeExecute runs before the dialog appears, and so before FormShow reads the list;
// ExecuteResult turns the modal result into the return value.
bool TSavedSelectionDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

// The pointer leads into the node's own data and is valid only as long as the node is. Null means
// no row, which callers must test.
const TSavedSelectionDlg::TRow* TSavedSelectionDlg::Row(TVirtualNode* Node) const
{
    return Tree ? Tree->GetNodeData<TRow>(Node) : nullptr;
}

QString TSavedSelectionDlg::TreeGetText(TVirtualNode* Node, int Column) const
{
    const TRow* row = Row(Node);
    if (!row)
        return QString();
    // An error number of idaNone marks a table that opened. Otherwise the count stays blank and
    // the date column shows the error text instead.
    const bool opened = row->Error.Number == idaNone;
    switch (Column) {
    case 0:
        return row->Name;
    case 1:
        return opened ? QString::number(row->Count) : QString();
    case 2: {
        if (!opened)
            return row->Error.ToString();
        const TFormatSettings& fs = FormatSettings();
        return FormatDateTime(fs.ShortDateFormat + u' ' + fs.LongTimeFormat, row->Created);
    }
    default:
        return QString();
    }
}

QString TSavedSelectionDlg::TreeGetNodeName(TVirtualNode* Node) const
{
    const TRow* row = Row(Node);
    return row ? row->Name : QString();
}

void TSavedSelectionDlg::ReadSavedSelections()
{
    // Cleared before the manager is tested, so without one the list ends up empty rather than
    // showing old rows.
    Tree->Clear();
    const IidaManagerPtr ida = Ida();
    if (!ida)
        return;
    const qsizetype prefix = Place().Prefix.size();
    for (const QString& table : SavedTables()) {
        TRow row;
        // Cuts by length without comparing, so SavedTables must return names that begin with the
        // prefix: with a four-character prefix "abc_", "abc_roads" is listed as "roads".
        row.Name = table.mid(prefix);
        if (const IidaTablePtr t = OpenSaved(table)) {
            row.Count = t->GetRecordCount();
            row.Created = t->GetTableInfo().Created;
            t->Close();
        } else {
            row.Error = ida->GetLastError();
            // A refused table may leave no error in the manager. Left at idaNone, the row would
            // look like an opened selection with 0 objects, so a general error is put in.
            if (row.Error.Number == idaNone)
                row.Error = TIdaError(idaTblUnknown);
        }
        PVirtualNode node = Tree->AddChild(Tree->RootNode());
        node->Data = row;
    }
}

// Only the focus counts, not whether the table opened, so a row showing an error can still be
// chosen for deletion.
void TSavedSelectionDlg::UpdateButtons()
{
    const bool focused = Tree->FocusedNode() != nullptr;
    OkBtn->setEnabled(focused);
    DeleteBtn->setEnabled(focused);
}

void TSavedSelectionDlg::FocusFirst()
{
    if (PVirtualNode first = Tree->GetFirst()) {
        Tree->SetFocusedNode(first);
        Tree->SetSelected(first, true);
    }
    Tree->setFocus();
    // Called directly because with an empty list no focus change comes to disable the buttons.
    UpdateButtons();
}

void TSavedSelectionDlg::FormShow()
{
    // The combining choices depend on whether the current selection holds objects, which can
    // differ at each showing, so this is set here and not in the constructor.
    EnableSelectCombine(FCombine, SelectionHoldsObjects());
    ReadSavedSelections();
    FocusFirst();
}

void TSavedSelectionDlg::FormHide() {}

void TSavedSelectionDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    // A further show event without a hide in between does not read the list again, which would
    // move the focus back to the first row. Hiding resets the flag, so the next showing reads
    // afresh.
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TSavedSelectionDlg::hideEvent(QHideEvent* e)
{
    if (FShown)
        FormHide();
    FShown = false;
    TxForm::hideEvent(e);
}

void TSavedSelectionDlg::DeleteBtnClick()
{
    PVirtualNode node = Tree->FocusedNode();
    const TRow* row = Row(node);
    const IidaManagerPtr ida = Ida();
    if (!row || !ida)
        return;
    // Copied because row points into the tree's data, while the question runs its own event loop
    // before the name is used again.
    const QString name = row->Name;
    if (!MessageQuestionFmt(QStringLiteral("Odstranit výběr %s?"), {name}))
        return;
    const TSavedSelectionPlace place = Place();
    // The table goes first and the node only after that succeeded, so a selection that could not
    // be deleted stays listed.
    if (!ida->TableDelete(place.Session, place.Database, place.Prefix + name)) {
        MessageErrorFmt(QStringLiteral("Zapamatovaný výběr %s nejde smazat!"), {name});
        return;
    }
    Tree->DeleteNode(node);
    // The focused node is gone, so the focus moves to the first remaining row; after the last one,
    // both buttons are disabled.
    FocusFirst();
}
