#include "kernel/layers/parcels/layer/SeleLoadPlot.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerCadastre.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/gui/OpenTableDlg.h"
#include "kernel/layers/parcels/ParTypes.h"
#include "kernel/layers/parcels/SelectPlotFile.h"
#include "kernel/layers/parcels/layer/LayerPlotActions.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <optional>

namespace {

// Set by the dialog's OK, cleared when it is shown; Execute draws all
// selected parcels once the dialog is gone.
bool RedrawFlag = false;
// Where a new copy waits until it replaces the saved selection; the name
// never begins with the save prefix, so no list shows it.
const QString FreshPrefix = QStringLiteral("_SPLOTNEW_");
const QString InvalidNameText = QStringLiteral("Název souboru obsahuje nepovolené znaky!");

ILayerParPtr ParLayer()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    return layers ? layers->GetPar() : nullptr;
}

IidaManagerPtr Ida()
{
    return Map ? Map->GetIda() : nullptr;
}

QString DefaultSession()
{
    const IidaManagerPtr ida = Ida();
    return ida ? ida->GetDefaultSession() : QString();
}

IMapCfgStoragePtr DynCfg()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

TidaTableInfo SavedTableInfo()
{
    uint32_t owner = 0;
    QString app;
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr) {
        owner = asc->GetAppOwner();
        app = asc->GetAppName();
    }
    return TidaTableInfo::Make(ftSelect, TVersion::Make(1, 0), SelectPlotRecordSize, owner, app);
}

QRadioButton* Radio(QWidget* Parent, const char* Name, const QString& Text, const QString& Hint)
{
    auto* r = new QRadioButton(Text, Parent);
    r->setObjectName(QString::fromLatin1(Name));
    r->setToolTip(Hint);
    return r;
}

QPushButton* Button(QWidget* Parent, const char* Name, const QString& Text)
{
    auto* b = new QPushButton(Text, Parent);
    b->setObjectName(QString::fromLatin1(Name));
    return b;
}

// The copy of the current selection into Target of the parcel database: the
// in-memory selection is copied, a stored one duplicated.
bool CopySelection(ISelectPlotFile& Sele, const QString& Session, const QString& Database, const QString& Target)
{
    const IidaManagerPtr ida = Ida();
    const QString name = Sele.TableName();
    if (!ida || name.isEmpty())
        return false;
    if (TfrmSeleLoadPlot::FailNextCopy) {
        TfrmSeleLoadPlot::FailNextCopy = false;
        return false;
    }
    if (name.startsWith(u'<') && name.endsWith(u'>')) {
        const TidaTableInfo info = SavedTableInfo();
        return ida->TableCopy(Sele.Table(), Session, Database, Target, QString(), info.Owner, info.AppName, false,
                              nullptr, nullptr) == lrOK;
    }
    return ida->TableDuplicate(Session, Database, name, Target, QString(), QString());
}

} // namespace

// ---------------------------------------------------------------- TfrmSeleLoadPlot

TfrmSeleLoadPlot::TfrmSeleLoadPlot(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmSeleLoadPlot"));
    setWindowTitle(QStringLiteral("Nahrání uložených výběrů  parcel"));
    resize(560, 360);
    auto* main = new QVBoxLayout(this);
    auto* radios = new QHBoxLayout;
    NewRad = Radio(this, "NewRad", QStringLiteral("Vytvořit nový výběr"),
                   QStringLiteral("Vytvoří se nový výběr podle zadaných kriterií a původní výběr zanikne"));
    DisjunctionRad = Radio(this, "DisjunctionRad", QStringLiteral("Přidat k výběru"),
                           QStringLiteral("Nově vybrané obhjekty se přidají k původnímu výběru (sjednocení)"));
    ConjunctionRad =
        Radio(this, "ConjunctionRad", QStringLiteral("Průnik s výběrem"),
              QStringLiteral("Do nového výběru se dostanou pouze ty objekty, které byly již v původním výběru (průnik)"));
    NewRad->setChecked(true);
    for (QRadioButton* r : {NewRad, DisjunctionRad, ConjunctionRad})
        radios->addWidget(r);
    radios->addStretch(1);
    main->addLayout(radios);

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
    Tree->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType, QString& Text) {
        Text = TreeGetText(Node, Column);
    };
    Tree->OnGetNodeName = [this](TcrCustomTreeView*, PVirtualNode Node, QString& Name) {
        Name = TreeGetNodeName(Node);
    };
    if (QItemSelectionModel* model = Tree->selectionModel())
        connect(model, &QItemSelectionModel::currentChanged, this, [this] { UpdateButtons(); });
    connect(Tree, &QAbstractItemView::doubleClicked, this, [this] { OkBtnClick(); });
    main->addWidget(Tree, 1);

    auto* buttons = new QHBoxLayout;
    DeleteBtn = Button(this, "DeleteBtn", QStringLiteral("Vymazat"));
    DeleteBtn->setToolTip(QStringLiteral("Vymazat uložený soubor"));
    OkBtn = Button(this, "OkBtn", QStringLiteral("Ok"));
    OkBtn->setDefault(true);
    CancelBtn = Button(this, "CancelBtn", QStringLiteral("Návrat"));
    buttons->addWidget(DeleteBtn);
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    main->addLayout(buttons);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(DeleteBtn, &QPushButton::clicked, this, [this] { DeleteBtnClick(); });

    FormStorage.Section = QStringLiteral("TfrmSeleLoadPlot");
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Tree->LoadLayout(&Ini, Sec, false);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Tree->SaveLayout(&Ini, Sec, false);
    };
}

TfrmSeleLoadPlot::~TfrmSeleLoadPlot() = default;

QString TfrmSeleLoadPlot::Database()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltPar) : QString();
}

bool TfrmSeleLoadPlot::RedrawRequested()
{
    return RedrawFlag;
}

bool TfrmSeleLoadPlot::Save()
{
    const ILayerParPtr layer = ParLayer();
    const ISelectPlotFilePtr sele = layer ? layer->SelectPlotFile() : nullptr;
    const IidaManagerPtr ida = Ida();
    if (!sele || !ida)
        return false;
    const IMapCfgStoragePtr cfg = DynCfg();
    QString name = cfg ? cfg->ReadString(CfgSection(), SaveNameKey, QString()) : QString();
    if (!TInputEditDlg::Execute(QStringLiteral("Uložit výběr pod jménem"), QStringLiteral("Jméno"), 150, name, 0,
                                ipRequired))
        return false;
    if (cfg)
        cfg->WriteString(CfgSection(), SaveNameKey, name);

    const QString session = DefaultSession();
    const QString database = Database();
    const QString table = SavePrefix + name;
    const IidaSessionPtr sess = ida->SessionOpen(session);
    if (!sess || !sess->ValidTableName(table)) {
        MessageWarning(InvalidNameText);
        return false;
    }
    const bool exists = ida->TableExists(session, database, table);
    if (exists) {
        // A table that does not open as a table of ours is someone else's:
        // it is never replaced.
        const IidaTablePtr old = ida->TableOpen(session, database, table, QString());
        const bool ours = old && old->GetTableInfo().FileType == ftSelect;
        if (old)
            old->Close();
        if (!ours) {
            MessageWarning(QStringLiteral("Jméno souboru ") + name + QStringLiteral(" je již použito!"));
            return false;
        }
        if (!ShowOptionalQuestion(OverwriteMsgId, QStringLiteral("Přepsat uložený výběr?"), false))
            return false;
    }

    QString error;
    if (!StoreSelection(*sele, session, database, table, error)) {
        MessageError(QStringLiteral("Výběr nelze uložit: ") +
                     (error.isEmpty() ? QStringLiteral("kopie výběru se nezdařila") : error));
        return false;
    }
    return true;
}

bool TfrmSeleLoadPlot::StoreSelection(ISelectPlotFile& Sele, const QString& Session, const QString& Database,
                                      const QString& Table, QString& Error)
{
    Error.clear();
    const IidaManagerPtr ida = Ida();
    const IidaSessionPtr sess = ida ? ida->SessionOpen(Session) : nullptr;
    const IidaDatabasePtr db = sess ? sess->DatabaseOpen(Database) : nullptr;
    if (!db) {
        Error = ida ? ida->GetLastErrorText() : QString();
        return false;
    }
    const QString fresh = db->GetUniqueTableName(FreshPrefix, QString());
    const auto dropFresh = [&] {
        if (db->TableExists(fresh))
            db->TableDelete(fresh);
    };
    if (!CopySelection(Sele, Session, Database, fresh)) {
        Error = ida->GetLastErrorText();
        dropFresh();
        return false;
    }
    // The old table goes and the new one takes its name in one step.
    bool done = db->TransactionStart(false);
    if (done) {
        done = (!db->TableExists(Table) || db->TableDelete(Table)) && db->TableRename(fresh, Table);
        if (done)
            done = db->TransactionCommit();
        if (!done && db->TransactionInProgress())
            db->TransactionRollback();
    }
    if (!done) {
        Error = db->GetLastErrorText();
        dropFresh();
    }
    return done;
}

void TfrmSeleLoadPlot::Execute()
{
    const ILayerParPtr layer = ParLayer();
    if (!layer || !layer->ExistIsknPar())
        return;
    RedrawFlag = false;
    TxForm::Execute<TfrmSeleLoadPlot>();
    if (RedrawFlag)
        layer->DrawSelePlots(dmNormal);
}

bool TfrmSeleLoadPlot::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

const TfrmSeleLoadPlot::TRow* TfrmSeleLoadPlot::Row(TVirtualNode* Node) const
{
    return Tree ? Tree->GetNodeData<TRow>(Node) : nullptr;
}

QString TfrmSeleLoadPlot::TreeGetText(TVirtualNode* Node, int Column) const
{
    const TRow* row = Row(Node);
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

QString TfrmSeleLoadPlot::TreeGetNodeName(TVirtualNode* Node) const
{
    const TRow* row = Row(Node);
    return row ? row->Name : QString();
}

void TfrmSeleLoadPlot::ReadSaved()
{
    Tree->Clear();
    const IidaManagerPtr ida = Ida();
    if (!ida)
        return;
    const QString session = DefaultSession();
    const QString database = Database();
    QStringList tables;
    ida->TableList(session, database, tables);
    const TidaTableInfo info = SavedTableInfo();
    const TidaTableOpenOptions checks{ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields, ooTestIndices};
    for (const QString& table : tables) {
        if (table.left(SavePrefix.size()).compare(SavePrefix, Qt::CaseInsensitive) != 0)
            continue;
        TRow row;
        row.Name = table.mid(SavePrefix.size());
        const IidaTablePtr t = ida->TableOpen(session, database, table, QString(), SelectPlotFields(),
                                              SelectPlotIndices(), info, checks, nullptr, nullptr);
        row.Error = ida->GetLastError();
        if (t) {
            row.Error = TIdaError();
            row.Count = t->GetRecordCount();
            row.Created = t->GetTableInfo().Created;
            t->Close();
        } else if (row.Error.Number == idaNone)
            row.Error = TIdaError(idaTblUnknown);
        PVirtualNode node = Tree->AddChild(Tree->RootNode());
        node->Data = row;
    }
}

void TfrmSeleLoadPlot::UpdateButtons()
{
    const bool focused = Tree->FocusedNode() != nullptr;
    OkBtn->setEnabled(focused);
    DeleteBtn->setEnabled(focused);
}

void TfrmSeleLoadPlot::FocusFirst()
{
    if (PVirtualNode first = Tree->GetFirst()) {
        Tree->SetFocusedNode(first);
        Tree->SetSelected(first, true);
    }
    Tree->setFocus();
    UpdateButtons();
}

void TfrmSeleLoadPlot::FormShow()
{
    RedrawFlag = false;
    const ILayerParPtr layer = ParLayer();
    const ISelectPlotFilePtr sele = layer ? layer->SelectPlotFile() : nullptr;
    const bool any = sele && sele->Count() > 0;
    ConjunctionRad->setEnabled(any);
    DisjunctionRad->setEnabled(ConjunctionRad->isEnabled());
    if (!any)
        NewRad->setChecked(true);
    ReadSaved();
    FocusFirst();
}

void TfrmSeleLoadPlot::FormHide() {}

void TfrmSeleLoadPlot::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    if (!FShown) {
        FShown = true;
        FormShow();
    }
}

void TfrmSeleLoadPlot::hideEvent(QHideEvent* e)
{
    if (FShown)
        FormHide();
    FShown = false;
    TxForm::hideEvent(e);
}

void TfrmSeleLoadPlot::OkBtnClick()
{
    setResult(QDialog::Accepted);
    const TRow* row = Row(Tree->FocusedNode());
    const ILayerParPtr layer = ParLayer();
    const ISelectPlotFilePtr sele = layer ? layer->SelectPlotFile() : nullptr;
    if (!row || !sele)
        return;
    const QString table = SavePrefix + row->Name;
    const bool intersection = !NewRad->isChecked() && !DisjunctionRad->isChecked();
    QList<int32_t> left;
    bool ok = false;
    {
        TScreenCursorScope wait(crSQLWait);
        if (NewRad->isChecked())
            ok = sele->Assign(table);
        else if (DisjunctionRad->isChecked())
            ok = sele->Integration(table);
        else
            ok = sele->Intersection(table, left);
    }
    if (!ok) {
        MessageErrorFmt(QStringLiteral("Chyba při vytváření výběru (%s) !"), {sele->LastError()});
        setResult(0);
        return;
    }
    const int count = sele->Count();
    if (count <= 0)
        MessageWarning(QStringLiteral("Nový výběr neobsahuje parcely !"));
    else
        MessageInfoFmt(QStringLiteral("Počet parcel nového výběru: %d."), {count});
    if (intersection)
        for (const int32_t n : left)
            layer->DrawSelePlot(n, dmErase);
    else if (count > 0)
        RedrawFlag = true;
    if (const TTbParTool* bar = TTbParTool::Registered(); bar && bar->ToolBar() && bar->ToolBar()->isVisible())
        if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
            gui->RefreshControls();
    accept();
}

void TfrmSeleLoadPlot::DeleteBtnClick()
{
    PVirtualNode node = Tree->FocusedNode();
    const TRow* row = Row(node);
    const IidaManagerPtr ida = Ida();
    if (!row || !ida)
        return;
    const QString name = row->Name;
    if (!MessageQuestion(QStringLiteral("Odstranit výběr ") + name + QStringLiteral("?")))
        return;
    if (!ida->TableDelete(DefaultSession(), Database(), SavePrefix + name)) {
        MessageError(QStringLiteral("Zapamatovaný výběr ") + name + QStringLiteral(" nejde smazat!"));
        return;
    }
    Tree->DeleteNode(node);
    FocusFirst();
}

// ---------------------------------------------------------------- TfrmSeleSave

TfrmSeleSave::TfrmSeleSave(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmSeleSave"));
    setWindowTitle(QStringLiteral("Uložení selektivních parcel"));
    auto* grid = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("Způsob připojení :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    rbtLokal = Radio(this, "rbtLokal", QStringLiteral("lokální"), QString());
    rbtSit = Radio(this, "rbtSit", QStringLiteral("síťové (databáze referenčních souborů)"), QString());
    rbtLokal->setChecked(true);
    Label3 = new QLabel(QStringLiteral("Soubor:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    cbeSourceFileName = new TcrComboEdit(this);
    cbeSourceFileName->setObjectName(QStringLiteral("cbeSourceFileName"));
    cbeSourceFileName->SetAllowUserInput(true);
    cbeSourceFileName->setMinimumWidth(320);
    cbeSourceFileName->OnButtonClick = [this](QObject*) { cbeSourceFileNameButtonClick(); };
    OkBtn = Button(this, "OkBtn", QStringLiteral("Ok"));
    OkBtn->setDefault(true);
    CancelBtn = Button(this, "CancelBtn", QStringLiteral("Návrat"));
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(rbtLokal, 0, 1);
    grid->addWidget(rbtSit, 1, 1);
    grid->addWidget(Label3, 2, 0);
    grid->addWidget(cbeSourceFileName, 2, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 3, 0, 1, 2);
    connect(rbtLokal, &QRadioButton::clicked, this, [this] { rbtLokalClick(); });
    connect(rbtSit, &QRadioButton::clicked, this, [this] { rbtLokalClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    cbeSourceFileName->setFocus();
}

TfrmSeleSave::~TfrmSeleSave() = default;

bool TfrmSeleSave::Execute(TidaConnectionType& aConnType, QString& aTableName)
{
    try {
        TfrmSeleSave dialog(nullptr);
        dialog.BeforeExecute();
        if (TAplikRes::ExecDialog(dialog) != QDialog::Accepted)
            return false;
        aConnType = dialog.rbtSit->isChecked() ? ctTCP : ctLocalServer;
        aTableName = dialog.cbeSourceFileName->text();
        return true;
    } catch (const std::exception& e) {
        MessageErrorFmt(QStringLiteral("<B>Neočekávaná chyba v modulu %s!</B><BR>Zpráva : %s"),
                        {QStringLiteral("TfrmSeleSave"), QString::fromUtf8(e.what())});
        return false;
    }
}

void TfrmSeleSave::BeforeExecute()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    rbtSit->setEnabled(layers && layers->GetLayer(ltRef));
}

void TfrmSeleSave::rbtLokalClick()
{
    cbeSourceFileName->clear();
}

void TfrmSeleSave::cbeSourceFileNameButtonClick()
{
    const IidaManagerPtr ida = Ida();
    if (rbtLokal->isChecked()) {
        TAplikRes* res = AplikRes();
        TFileDialog* dialog = res ? res->SaveDialog() : nullptr;
        if (!dialog)
            return;
        dialog->SetDefaultExt(QStringLiteral(".nx3"));
        dialog->SetFilter(QStringLiteral("Grafický soubor Xarn (*.nx3)|*.nx3|Vše soubory (*.*)|*.*"));
        dialog->SetFilterIndex(1);
        TOpenOptions options = dialog->Options();
        options.Include(ofOverwritePrompt);
        options.Include(ofPathMustExist);
        dialog->SetOptions(options);
        dialog->setWindowTitle(QStringLiteral("Výstupní grafický soubor"));
        if (!dialog->Execute())
            return;
        const QString file = dialog->FileName();
        const IidaSessionPtr session = ida ? ida->SessionOpen(DefaultSession()) : nullptr;
        if (session && session->ValidTableName(QFileInfo(file).completeBaseName()))
            cbeSourceFileName->setText(file);
        else {
            MessageWarning(InvalidNameText);
            cbeSourceFileName->clear();
        }
        return;
    }
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    QString database = asc ? asc->GetDbProxy(ltRef) : QString();
    QString table;
    QString password;
    if (TOpenTableDlg::Execute(DefaultSession(), database, table, password, true, TidaFileTypes{ftGrf}, true, true))
        cbeSourceFileName->setText(database + QStringLiteral("->") + table);
}

void TfrmSeleSave::OkBtnClick()
{
    if (cbeSourceFileName->text().isEmpty()) {
        MessageWarning(QStringLiteral("Výstupní soubor nebyl zadán !"));
        return;
    }
    accept();
}
