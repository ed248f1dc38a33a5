#include "kernel/attributes/SelectLoad.h"

#include "kernel/attributes/SelectCombine.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/SavedSelections.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRoutines.h"
#include "platform/engine/SqlLiterals.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QVBoxLayout>

#include <optional>

namespace {

const QString SaveNameKey = QStringLiteral("SelectSaveName");
const QString OverwriteKey = QStringLiteral("Uložení výběru");
const QString QueryErrorText = QStringLiteral("Chyba při vykonávání dotazu - %s");
constexpr int QueryTimeout = 60000;
// Where a table waits while a saved selection is replaced; the name never
// begins with the save prefix, so no list shows it.
const QString ReplacePrefix = QStringLiteral("_SAVING_");

QString DefaultSession(const IidaManagerPtr& Ida)
{
    return Ida ? Ida->GetDefaultSession() : QString();
}

IMapCfgStoragePtr DynCfg()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

// The store's text of the manager's last error.
void ShowQueryError(const IidaManagerPtr& Ida)
{
    MessageErrorFmt(QueryErrorText, {Ida ? Ida->GetLastErrorText() : QString()});
}

// Puts the current selection of Layer into the new table Target of the
// active database: a temporary set is copied, a stored one duplicated.
bool CopySelection(ILayerGRF& Layer, const IidaManagerPtr& Ida, const QString& Target)
{
    const ISelectFilePtr current = Layer.SelectFile();
    const QString session = DefaultSession(Ida);
    const QString database = Layer.ActiveDatabaseName();
    const QString table = current ? current->GetTableName() : QString();
    if (table.isEmpty())
        return false;
    if (table.startsWith(u'<') && table.endsWith(u'>')) {
        const TidaTableInfo info = TSelectFile::TableInfo();
        return Ida->TableCopy(current->DataSource(), session, database, Target, QString(), info.Owner, info.AppName,
                              false, nullptr, nullptr) == lrOK;
    }
    return Ida->TableDuplicate(session, database, table, Target, QString(), QString());
}

} // namespace

QString SavedSelectionLoadSql(const QString& SetTable, const QString& SavedTable, const QString& GrfTable)
{
    return QStringLiteral("INSERT INTO ") + SqlQuotedIdent(SetTable) + QStringLiteral(" SELECT A.* FROM ") +
           SqlQuotedIdent(SavedTable) + QStringLiteral(" as A LEFT JOIN ") + SqlQuotedIdent(GrfTable) +
           QStringLiteral(" as B ON (A.Kind=B.Kind)and(A.Level=B.Level)and(A.Specif=B.Specif)"
                          "and(A.Number=B.Number) WHERE not (B.Kind is NULL)");
}

TSelectLoadDlg::TSelectLoadDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("SelectLoadDlg"));
    setWindowTitle(QStringLiteral("Nahrání uložených výběrů  uživatelských objektů"));
    resize(560, 360);
    auto* main = new QVBoxLayout(this);

    FCombine = NewSelectCombineRadios(this, QStringLiteral("Panel2"), QString(), QStringLiteral("Rad"), Panel2, NewRad,
                                      DisjunctionRad, ConjunctionRad);
    // This dialog's own hint, as users of the saved selections know it.
    DisjunctionRad->setToolTip(QStringLiteral("Nově vybrané obhjekty se přidají k původnímu výběru (sjednocení)"));
    main->addWidget(Panel2);

    Tree = new TcrTreeView(this);
    Tree->SetName(QStringLiteral("Tree"));
    TStringTreeOptions& options = Tree->TreeOptions();
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toFullRowSelect);
    options.SetSelectionOptions(selection);
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toReadOnly);
    misc.Exclude(toToggleOnDblClick);
    options.SetMiscOptions(misc);
    TVTHeader& header = Tree->Header();
    TVTHeaderOptions headerOptions = header.Options();
    headerOptions.Include(hoVisible);
    header.SetOptions(headerOptions);
    const std::pair<const char*, int> columns[] = {{"Jméno", 200}, {"Počet objektů", 100}, {"Datum", 200}};
    for (const auto& [text, width] : columns) {
        TVirtualTreeColumn* c = header.Columns().Add();
        c->SetText(QString::fromUtf8(text));
        c->SetWidth(width);
    }
    header.Columns()[1]->SetAlignment(taRightJustify);
    Tree->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType, QString& Text) {
        Text = TreeGetText(Node, Column);
    };
    Tree->OnGetNodeName = [this](TcrCustomTreeView*, PVirtualNode Node, QString& NodeName) {
        NodeName = TreeGetNodeName(Node);
    };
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

    FormStorage.Section = QStringLiteral("TSelectLoadDlg");
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Tree->LoadLayout(&Ini, Sec, false);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Tree->SaveLayout(&Ini, Sec, false);
    };
}

TSelectLoadDlg::~TSelectLoadDlg() = default;

QString TSelectLoadDlg::SavePrefix()
{
    const ILayerGRFPtr layer = GrfLayer();
    return SavedSelectionPrefix(layer ? layer->ActiveTableName() : QString());
}

bool TSelectLoadDlg::Load()
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer || !layer->ActiveFile(true))
        return false;
    return TxForm::Execute<TSelectLoadDlg>();
}

bool TSelectLoadDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

bool TSelectLoadDlg::Save(QString& Name)
{
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !ida || !layer->ActiveFile(true))
        return false;
    const IMapCfgStoragePtr cfg = DynCfg();
    const QString section = QStringLiteral("Forms\\TSelectLoadDlg");
    QString name = cfg ? cfg->ReadString(section, SaveNameKey, Name) : Name;
    if (!TInputEditDlg::Execute(QStringLiteral("Uložit výběr pod jménem"), QStringLiteral("Jméno"), 150, name, 0,
                                ipRequired))
        return false;
    if (cfg)
        cfg->WriteString(section, SaveNameKey, name);

    const QString session = DefaultSession(ida);
    const QString database = layer->ActiveDatabaseName();
    const QString table = SavePrefix() + name;
    const IidaSessionPtr sess = ida->SessionOpen(session);
    if (!sess || !sess->ValidTableName(table)) {
        MessageWarningFmt(QStringLiteral("Název souboru obsahuje nepovolené znaky!"), {});
        return false;
    }
    const bool exists = ida->TableExists(session, database, table);
    if (exists) {
        const IidaTablePtr old = ida->TableOpen(session, database, table, QString());
        const bool selection = old && old->GetTableInfo().FileType == ftSelect;
        if (old)
            old->Close();
        if (!selection) {
            MessageWarningFmt(QStringLiteral("Jméno souboru %s je již použito!"), {name});
            return false;
        }
        if (!ShowOptionalQuestion(OverwriteKey, QStringLiteral("Přepsat uložený výběr?"), true))
            return false;
    }

    // The copy is made under a name of its own and takes the saved name only
    // once it exists: a failed copy leaves the saved selection as it was.
    const IidaDatabasePtr db = sess->DatabaseOpen(database);
    if (!db) {
        ShowQueryError(ida);
        return false;
    }
    const QString fresh = db->GetUniqueTableName(ReplacePrefix, QString());
    const auto dropFresh = [&] {
        if (ida->TableExists(session, database, fresh))
            ida->TableDelete(session, database, fresh);
    };
    if (!CopySelection(*layer, ida, fresh)) {
        ShowQueryError(ida);
        dropFresh();
        return false;
    }
    // The graphic table's name in the comment tells this saved selection
    // from those of a table whose name extends this one.
    if (const IidaTablePtr copy = ida->TableOpen(session, database, fresh, QString())) {
        copy->SetComment(layer->ActiveTableName());
        copy->Close();
    }
    if (exists) {
        const QString kept = db->GetUniqueTableName(ReplacePrefix, QString());
        if (!ida->TableRename(session, database, table, kept)) {
            ShowQueryError(ida);
            dropFresh();
            return false;
        }
        if (!ida->TableRename(session, database, fresh, table)) {
            ShowQueryError(ida);
            ida->TableRename(session, database, kept, table);
            dropFresh();
            return false;
        }
        ida->TableDelete(session, database, kept);
    } else if (!ida->TableRename(session, database, fresh, table)) {
        ShowQueryError(ida);
        dropFresh();
        return false;
    }
    Name = name;
    return true;
}

const TSelectLoadDlg::TRow* TSelectLoadDlg::Row(const TcrTreeView* Tree, TVirtualNode* Node)
{
    return Tree ? Tree->GetNodeData<TRow>(Node) : nullptr;
}

QString TSelectLoadDlg::TreeGetText(TVirtualNode* Node, int Column) const
{
    const TRow* row = Row(Tree, Node);
    if (!row)
        return QString();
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

QString TSelectLoadDlg::TreeGetNodeName(TVirtualNode* Node) const
{
    const TRow* row = Row(Tree, Node);
    return row ? row->Name : QString();
}

void TSelectLoadDlg::ReadSavedSelections()
{
    Tree->Clear();
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!layer || !ida)
        return;
    const QString session = DefaultSession(ida);
    const QString database = layer->ActiveDatabaseName();
    const qsizetype prefix = SavePrefix().size();
    for (const QString& table : SavedSelectionTables(session, database, layer->ActiveTableName())) {
        TRow row;
        row.Name = table.mid(prefix);
        const IidaTablePtr t = ida->TableOpen(session, database, table, QString(), TSelectFile::Fields(),
                                              TSelectFile::Indices(), TSelectFile::TableInfo(), IdaTableChecks(),
                                              nullptr, nullptr);
        if (t) {
            row.Count = t->GetRecordCount();
            row.Created = t->GetTableInfo().Created;
            t->Close();
        } else {
            row.Error = ida->GetLastError();
            if (row.Error.Number == idaNone)
                row.Error = TIdaError(idaTblUnknown);
        }
        PVirtualNode node = Tree->AddChild(Tree->RootNode());
        node->Data = row;
    }
}

void TSelectLoadDlg::UpdateButtons()
{
    const bool focused = Tree->FocusedNode() != nullptr;
    OkBtn->setEnabled(focused);
    DeleteBtn->setEnabled(focused);
}

void TSelectLoadDlg::focusFirst()
{
    if (PVirtualNode first = Tree->GetFirst()) {
        Tree->SetFocusedNode(first);
        Tree->SetSelected(first, true);
    }
    Tree->setFocus();
    UpdateButtons();
}

void TSelectLoadDlg::FormShow()
{
    const ILayerGRFPtr layer = GrfLayer();
    const ISelectFilePtr current = layer ? layer->SelectFile() : nullptr;
    const bool any = current && current->Count() > 0;
    EnableSelectCombine(FCombine, any);
    ReadSavedSelections();
    focusFirst();
}

void TSelectLoadDlg::FormHide() {}

void TSelectLoadDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TSelectLoadDlg::hideEvent(QHideEvent* e)
{
    if (FShown)
        FormHide();
    FShown = false;
    TxForm::hideEvent(e);
}

void TSelectLoadDlg::OkBtnClick()
{
    setResult(QDialog::Accepted);
    const TRow* row = Row(Tree, Tree->FocusedNode());
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!row || !layer || !ida)
        return;
    const QString session = DefaultSession(ida);
    const QString database = layer->ActiveDatabaseName();
    const QString grfTable = layer->ActiveTableName();
    const TSelectFilePtr set = TSelectFile::Create();
    set->Assign(session, database, grfTable, layer->ActivePassword(), true);
    {
        std::optional<TScreenCursorScope> wait(std::in_place, crSQLWait);
        const QString sql = SavedSelectionLoadSql(set->GetTableName(), SavePrefix() + row->Name, grfTable);
        const IidaQueryPtr q = ida->ExecQuery(session, database, layer->ActivePassword(), sql, QueryTimeout);
        if (!q || ida->GetLastError().Number != idaNone) {
            wait.reset();
            ShowQueryError(ida);
        }
    }
    TSelectResultStyle style;
    style.Grouped = false;
    SelectResultStep(*layer, set, SelectCombineOf(DisjunctionRad, ConjunctionRad), style);
    accept();
}

void TSelectLoadDlg::DeleteBtnClick()
{
    PVirtualNode node = Tree->FocusedNode();
    const TRow* row = Row(Tree, node);
    const ILayerGRFPtr layer = GrfLayer();
    const IidaManagerPtr ida = Map ? Map->GetIda() : nullptr;
    if (!row || !layer || !ida)
        return;
    const QString name = row->Name;
    if (!MessageQuestionFmt(QStringLiteral("Odstranit výběr %s?"), {name}))
        return;
    if (!ida->TableDelete(DefaultSession(ida), layer->ActiveDatabaseName(), SavePrefix() + name)) {
        MessageErrorFmt(QStringLiteral("Zapamatovaný výběr %s nejde smazat!"), {name});
        return;
    }
    Tree->DeleteNode(node);
    focusFirst();
}

void TSelectLoadDlg::Register()
{
    RegisterClassCreator(QStringLiteral("TSelectLoadDlg.Load"), [](QVariantMap&) { return Load(); });
    RegisterClassCreator(QStringLiteral("TSelectLoadDlg.Save"), [](QVariantMap& Params) {
        QString name = Params.value(QStringLiteral("Name")).toString();
        const bool ok = Save(name);
        Params.insert(QStringLiteral("Name"), name);
        return ok;
    });
    RegisterClassCreator(QStringLiteral("TSelectLoadDlg.SavePrefix"), [](QVariantMap& Params) {
        Params.insert(QStringLiteral("Prefix"), SavePrefix());
        return true;
    });
}
