/*
 * Saves the current parcel selection as a table of the parcel database, combines saved selections
 * with the current one, and asks for the output of selected parcels. Saved selections are
 * recognised by the prefix of their table name: saving adds it, listing filters by it, and OK puts
 * it back before the chosen name. The load dialog changes the layer's selection file directly and
 * leaves the full redraw to Execute through a flag shared in this module. The output dialog only
 * returns a connection type and a name; it writes nothing itself.
 */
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
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/gui/OpenTableDlg.h"
#include "kernel/layers/parcels/ParTypes.h"
#include "kernel/layers/parcels/SelectPlotFile.h"
#include "kernel/layers/parcels/layer/LayerPlotActions.h"
#include "kernel/layers/parcels/ParRegistry.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>


namespace {

// Set by the dialog's OK, cleared when it is shown; Execute draws all
// selected parcels once the dialog is gone.
bool RedrawFlag = false;
// Where a new copy waits until it replaces the saved selection; the name
// never begins with the save prefix, so no list shows it.
const QString FreshPrefix = QStringLiteral("_SPLOTNEW_");
const QString InvalidNameText = QStringLiteral("Název souboru obsahuje nepovolené znaky!");

using parregistry::Ida;
using parregistry::ParLayer;

// Empty without a database manager; the callers that go on to open or copy tables test the manager
// themselves.
QString DefaultSession()
{
    const IidaManagerPtr ida = Ida();
    return ida ? ida->GetDefaultSession() : QString();
}

// The description of a saved selection table. OpenSaved checks tables against it, and
// CopySelection takes the owner and application name from it. Without the application service the
// owner is 0 and the name empty.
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
    // A one-shot switch: it clears itself before reporting the failure, so the copy after this one
    // runs normally.
    if (TfrmSeleLoadPlot::FailNextCopy) {
        TfrmSeleLoadPlot::FailNextCopy = false;
        return false;
    }
    // A name in angle brackets marks the in-memory selection. A table named "<A>" is copied
    // through its open table object, while one named "A" is duplicated by name inside the
    // database.
    if (name.startsWith(u'<') && name.endsWith(u'>')) {
        const TidaTableInfo info = SavedTableInfo();
        return ida->TableCopy(Sele.Table(), Session, Database, Target, QString(), info.Owner, info.AppName, false,
                              nullptr, nullptr) == lrOK;
    }
    return ida->TableDuplicate(Session, Database, name, Target, QString(), QString());
}

} // namespace

// ---------------------------------------------------------------- TfrmSeleLoadPlot

TfrmSeleLoadPlot::TfrmSeleLoadPlot(QWidget* Owner)
    : TSavedSelectionDlg(Owner, QStringLiteral("frmSeleLoadPlot"), QStringLiteral("Nahrání uložených výběrů  parcel"),
                         QStringLiteral("TfrmSeleLoadPlot"), false)
{
}

TfrmSeleLoadPlot::~TfrmSeleLoadPlot() = default;

// Empty when no map is open or the map has no application service.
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
    if (!sele || !Ida())
        return false;
    TSavedSelectionSave save;
    save.Place = {DefaultSession(), Database(), SavePrefix};
    save.CfgSection = CfgSection();
    save.OverwriteMsgId = OverwriteMsgId;
    save.FreshPrefix = FreshPrefix;
    // The callback reads save.Place at the time it is called, so save must live until
    // SaveSelectionAs returns. It copies to the name it is given, which can be a waiting name
    // under FreshPrefix.
    save.Copy = [&](const QString& Target) {
        return CopySelection(*sele, save.Place.Session, save.Place.Database, Target);
    };
    save.ShowFailure = [](const QString& Error) {
        // An empty error still gives the user a reason: the general text about the failed copy
        // takes its place.
        MessageErrorFmt(QStringLiteral("Výběr nelze uložit: %s"),
                        {Error.isEmpty() ? QStringLiteral("kopie výběru se nezdařila") : Error});
    };
    QString name;
    return SaveSelectionAs(save, name);
}

bool TfrmSeleLoadPlot::StoreSelection(ISelectPlotFile& Sele, const QString& Session, const QString& Database,
                                      const QString& Table, QString& Error)
{
    // The callback holds Sele by reference and copies to the target it receives, which need not be
    // Table itself.
    return StoreSavedSelection(
        Session, Database, Table, FreshPrefix,
        [&](const QString& Target) { return CopySelection(Sele, Session, Database, Target); }, Error);
}

void TfrmSeleLoadPlot::Execute()
{
    const ILayerParPtr layer = ParLayer();
    if (!layer || !layer->ExistIsknPar())
        return;
    // Cleared here as well as in FormShow, so a dialog that never gets shown cannot leave an old
    // request to redraw.
    RedrawFlag = false;
    TxForm::Execute<TfrmSeleLoadPlot>();
    if (RedrawFlag)
        layer->DrawSelePlots(dmNormal);
}

TSavedSelectionPlace TfrmSeleLoadPlot::Place() const
{
    return {DefaultSession(), Database(), SavePrefix};
}

QStringList TfrmSeleLoadPlot::SavedTables() const
{
    const IidaManagerPtr ida = Ida();
    QStringList tables;
    if (ida)
        ida->TableList(DefaultSession(), Database(), tables);
    QStringList out;
    // The prefix is compared without regard to case, and a name shorter than the prefix never
    // matches. The names are returned with the prefix still on them.
    for (const QString& table : tables)
        if (table.left(SavePrefix.size()).compare(SavePrefix, Qt::CaseInsensitive) == 0)
            out << table;
    return out;
}

// The checks make the open depend on the table's type, version, record size, fields and indices,
// so a table that merely carries the prefix is not taken for a selection. Null without a database
// manager.
IidaTablePtr TfrmSeleLoadPlot::OpenSaved(const QString& Table) const
{
    const IidaManagerPtr ida = Ida();
    if (!ida)
        return nullptr;
    const TidaTableOpenOptions checks{ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields, ooTestIndices};
    return ida->TableOpen(DefaultSession(), Database(), Table, QString(), SelectPlotFields(), SelectPlotIndices(),
                          SavedTableInfo(), checks, nullptr, nullptr);
}

bool TfrmSeleLoadPlot::SelectionHoldsObjects() const
{
    const ILayerParPtr layer = ParLayer();
    const ISelectPlotFilePtr sele = layer ? layer->SelectPlotFile() : nullptr;
    return sele && sele->Count() > 0;
}

void TfrmSeleLoadPlot::FormShow()
{
    RedrawFlag = false;
    TSavedSelectionDlg::FormShow();
}

// Applies the chosen saved selection to the current one in one of three ways: replace it, join
// both, or keep what they share. The dialog closes only after the operation has succeeded.
void TfrmSeleLoadPlot::OkBtnClick()
{
    setResult(QDialog::Accepted);
    const TRow* row = Row(Tree->FocusedNode());
    const ILayerParPtr layer = ParLayer();
    const ISelectPlotFilePtr sele = layer ? layer->SelectPlotFile() : nullptr;
    if (!row || !sele)
        return;
    // The tree shows names without the prefix, while the selection file needs the full table name.
    const QString table = SavePrefix + row->Name;
    // Intersection is the remaining case when neither of the other two buttons is checked. It is
    // worked out before the operation, because the drawing below depends on it too.
    const bool intersection = !NewRad->isChecked() && !DisjunctionRad->isChecked();
    QList<int32_t> left;
    bool ok = false;
    {
        // The inner block ends the wait cursor before a message is shown.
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
        // Takes back the accepted result set at the start. The dialog stays open, so another
        // selection can be tried.
        setResult(0);
        return;
    }
    const int count = sele->Count();
    // An empty result is still a valid one: the user is warned, and the dialog then closes as
    // usual.
    if (count <= 0)
        MessageWarning(QStringLiteral("Nový výběr neobsahuje parcely !"));
    else
        MessageInfoFmt(QStringLiteral("Počet parcel nového výběru: %d."), {count});
    // An intersection can only take parcels away, so just the numbers handed back in left are
    // erased and no full redraw is asked for. The other two ways may add parcels and set the flag,
    // unless the new selection is empty.
    if (intersection)
        for (const int32_t n : left)
            layer->DrawSelePlot(n, dmErase);
    else if (count > 0)
        RedrawFlag = true;
    // The controls are refreshed only when the parcel toolbar exists and can be seen.
    if (const TTbParTool* bar = TTbParTool::Registered(); bar && bar->ToolBar() && bar->ToolBar()->isVisible())
        if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
            gui->RefreshControls();
    accept();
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
    // Local output is the default. Setting it from code does not emit clicked, so rbtLokalClick is
    // not run by it.
    rbtLokal->setChecked(true);
    Label3 = new QLabel(QStringLiteral("Soubor:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    cbeSourceFileName = new TcrComboEdit(this);
    cbeSourceFileName->setObjectName(QStringLiteral("cbeSourceFileName"));
    cbeSourceFileName->SetAllowUserInput(true);
    cbeSourceFileName->setMinimumWidth(320);
    // The button of the edit line opens a file dialog or a table dialog, depending on the
    // connection chosen at that moment.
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
    // Both buttons share one handler, since a change in either direction makes the entered name
    // useless.
    connect(rbtLokal, &QRadioButton::clicked, this, [this] { rbtLokalClick(); });
    connect(rbtSit, &QRadioButton::clicked, this, [this] { rbtLokalClick(); });
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    cbeSourceFileName->setFocus();
}

TfrmSeleSave::~TfrmSeleSave() = default;

// Both output arguments are written only after OK; on cancel or an exception they keep the
// caller's values. An exception is shown to the user and turned into false.
bool TfrmSeleSave::Execute(TidaConnectionType& aConnType, QString& aTableName)
{
    try {
        TfrmSeleSave dialog(nullptr);
        // Must run before the dialog is shown, as it decides whether the network choice is
        // available.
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
    // Network output goes to the database of the reference layer, so it needs that layer. When the
    // choice is disabled, the local one set in the constructor stays checked.
    rbtSit->setEnabled(layers && layers->GetLayer(ltRef));
}

void TfrmSeleSave::rbtLokalClick()
{
    // A local name is a file path and a network one has the form "database->table", so neither can
    // be kept for the other kind.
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
        // The options are read, extended and set back, so those already set on the shared dialog
        // are kept.
        TOpenOptions options = dialog->Options();
        options.Include(ofOverwritePrompt);
        options.Include(ofPathMustExist);
        dialog->SetOptions(options);
        dialog->setWindowTitle(QStringLiteral("Výstupní grafický soubor"));
        if (!dialog->Execute())
            return;
        const QString file = dialog->FileName();
        const IidaSessionPtr session = ida ? ida->SessionOpen(DefaultSession()) : nullptr;
        // Only the file name without its folder and last extension is tested as a table name: for
        // "out/plan.v2.nx3" that is "plan.v2". The edit line still receives the full path.
        if (session && session->ValidTableName(QFileInfo(file).completeBaseName()))
            cbeSourceFileName->setText(file);
        else {
            MessageWarning(InvalidNameText);
            cbeSourceFileName->clear();
        }
        return;
    }
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // The reference database is only the starting choice. The dialog gets the variable itself, and
    // the text is built from its value afterwards: database "Ref" and table "Body" give
    // "Ref->Body".
    QString database = asc ? asc->GetDbProxy(ltRef) : QString();
    QString table;
    QString password;
    if (TOpenTableDlg::Execute(DefaultSession(), database, table, password, true, TidaFileTypes{ftGrf}, true, true))
        cbeSourceFileName->setText(database + QStringLiteral("->") + table);
}

void TfrmSeleSave::OkBtnClick()
{
    // With an empty name the dialog stays open, so an accepted dialog returns some text.
    if (cbeSourceFileName->text().isEmpty()) {
        MessageWarning(QStringLiteral("Výstupní soubor nebyl zadán !"));
        return;
    }
    accept();
}
