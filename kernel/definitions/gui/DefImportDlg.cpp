/*
 * Lists the definitions read from a file and copies the selected ones into a graphic file. Open
 * sets the kind, opens the target and calls LoadDefinitions, which fills the tree; only then may
 * the dialog be run. Each row owns its definition, since it need not exist in the target. The
 * focused row drives the preview and the description, while the selected rows drive the counter,
 * the OK button and the import in OkBtnClick. Preview settings are loaded at the first show and
 * saved when the dialog ends.
 */
#include "kernel/definitions/gui/DefImportDlg.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/DefsFile.h"
#include "kernel/definitions/gui/GrfPreviewFrame.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/base/services/CfgMgr.h"

#include <QAction>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString ImportCaption = QStringLiteral("Import definic");

// Null without a map interface or a configuration manager; callers then skip loading and saving.
IMapCfgStoragePtr UserCfg()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

// The text goes in as an argument and not as the format, so a percent sign in a file name is shown
// as it is.
void Warning(const QString& Text) { MessageWarningFmt(QStringLiteral("%s"), {Text}); }
void Error(const QString& Text) { MessageErrorFmt(QStringLiteral("%s"), {Text}); }

} // namespace

const QString TDefImportDlg::Section = QStringLiteral("DefImportDlg");

TDefImportDlg::TDefImportDlg(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("DefImportDlg"));
    setWindowTitle(QStringLiteral("Importovat definice"));
    resize(560, 520);
    FormStorage.Section = Section;

    Tree = new TcrTreeView(this);
    Tree->SetName(QStringLiteral("Tree"));
    DefsTree::Setup(*Tree, QStringLiteral("m"));
    // Focus and selection are followed separately: with several rows selected the preview shows
    // the focused one, while the counter and the OK button depend on the selected ones.
    Tree->OnFocusChanged = [this](TCustomVirtualStringTree*, PVirtualNode, int) { RefreshPreview(); };
    if (QItemSelectionModel* model = Tree->selectionModel())
        connect(model, &QItemSelectionModel::selectionChanged, this, [this] { RefreshSelection(); });
    // The tree's column layout is stored together with the form's placement, through the form's
    // own hooks.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Tree->LoadHeaderLayout(&Ini, Sec);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        Tree->SaveHeaderLayout(&Ini, Sec);
    };

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    SelectAllItem = PopupMenu->addAction(QStringLiteral("Vybrat vše"), this, [this] { SelectAll(); });
    InvertItem = PopupMenu->addAction(QStringLiteral("Invertovat výběr"), this, [this] { InvertSelection(); });
    ClearItem = PopupMenu->addAction(QStringLiteral("Vyprázdnit výběr"), this, [this] {
        Tree->ClearSelection();
        RefreshSelection();
    });
    Tree->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(Tree, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { PopupMenu->popup(Tree->viewport()->mapToGlobal(Pos)); });

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    Preview = TxFrame::Create<TGrfPreviewFrame>(PageControl);
    Preview->setObjectName(QStringLiteral("Preview"));
    PageControl->addTab(Preview, QStringLiteral("Ukázka"));
    Memo = new QPlainTextEdit(PageControl);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    PageControl->addTab(Memo, QStringLiteral("Popis"));

    CountLabel = new QLabel(this);
    CountLabel->setObjectName(QStringLiteral("CountLabel"));
    OkBtn = new QPushButton(QStringLiteral("Ok"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setEnabled(false);
    OkBtn->setDefault(true);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    CancelBtn = new QPushButton(QStringLiteral("Návrat"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CountLabel);
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    auto* main = new QVBoxLayout(this);
    main->addWidget(Tree, 3);
    main->addWidget(PageControl, 2);
    main->addLayout(buttons);
}

// Preview is a child widget, and Qt deletes children after this body has run, so it can still be
// used here.
TDefImportDlg::~TDefImportDlg()
{
    // The preview frame puts the cache's preview definition back after each
    // drawing; the rows' definitions go with the dialog.
    Preview->Preview(nullptr);
}

void TDefImportDlg::Execute(uint8_t DefKind, const QString& FileName, const QString& DatabaseName,
                            const QString& TableName, const QString& Password)
{
    // Exceptions end here and are shown to the user. The dialog has no owner, so the unique_ptr is
    // what frees it on each way out.
    try {
        std::unique_ptr<TDefImportDlg> dialog(new TDefImportDlg());
        if (dialog->Open(DefKind, FileName, DatabaseName, TableName, Password))
            dialog->DoExecute();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TDefImportDlg"));
    }
}

bool TDefImportDlg::Open(uint8_t DefKind, const QString& FileName, const QString& DatabaseName,
                         const QString& TableName, const QString& Password)
{
    // LoadDefinitions filters the file by FDefKind, so the kind has to be set before it is called.
    FDefKind = DefKind;
    setWindowTitle(QStringLiteral("Importovat definice") + DefsTree::KindSuffix(DefKind));
    TIdaError error;
    FObjFile = TGrfFile::Open(DatabaseName, TableName, Password, false, error);
    if (!FObjFile) {
        MessageOpenError(QStringLiteral("aplikační soubor"), DatabaseName, TableName, error);
        return false;
    }
    return LoadDefinitions(FileName);
}

bool TDefImportDlg::LoadDefinitions(const QString& FileName)
{
    QList<IObjDefPtr> defs;
    // The failures return before the tree is touched, so rows loaded earlier stay. A readable file
    // without definitions of this kind gets further: it empties the tree and is reported below.
    switch (ReadDefsFile(FileName, FDefKind, defs)) {
    case TDefsFileStatus::Read:
        break;
    case TDefsFileStatus::Unreadable:
        Warning(QStringLiteral("Soubor ") + FileName + QStringLiteral(" nelze otevřít!"));
        return false;
    case TDefsFileStatus::TooLarge:
        Warning(QStringLiteral("Soubor ") + FileName + QStringLiteral(" je větší než 64 MB!"));
        return false;
    case TDefsFileStatus::Malformed:
        Warning(DefsFileMalformedText);
        return false;
    }
    Tree->BeginUpdate();
    Tree->Clear();
    for (const IObjDefPtr& def : defs) {
        TDefsRow row = DefsTree::RowOf(*def);
        // RowOf copies just the displayed values. The pointer is added here because the preview
        // and the import need the definition itself, and the tree is what keeps it alive.
        row.Def = def;
        Tree->AddChild(Tree->RootNode())->Data = row;
    }
    Tree->EndUpdate();
    // A negative column means no sorting was chosen, and the rows then keep the order of the file.
    if (Tree->Header().SortColumn() >= 0)
        Tree->SortTree(Tree->Header().SortColumn(), Tree->Header().SortDirection());
    if (defs.isEmpty()) {
        Warning(QStringLiteral("V souboru ") + FileName + QStringLiteral(" nejsou žádné definice typu ") +
                GrfKindNames[FDefKind]);
        return false;
    }
    // Taken after sorting, so it is the row shown at the top. Selecting it enables the OK button
    // from the start.
    PVirtualNode first = Tree->GetFirst();
    Tree->SetFocusedNode(first);
    Tree->SetSelected(first, true);
    RefreshSelection();
    RefreshPreview();
    return true;
}

bool TDefImportDlg::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

// Qt sends a show event each time the window appears, so the flag keeps later ones from replacing
// the user's current preview settings with the stored ones.
void TDefImportDlg::showEvent(QShowEvent* e)
{
    TxForm::showEvent(e);
    if (FSettingsLoaded)
        return;
    FSettingsLoaded = true;
    if (const IMapCfgStoragePtr cfg = UserCfg()) {
        Preview->LoadConfiguration(cfg, Section);
        RefreshPreview();
    }
    Tree->setFocus();
}

// Both accept and reject end up here. A dialog that was never shown has loaded no settings and
// must not write its defaults over the stored ones.
void TDefImportDlg::done(int r)
{
    if (FSettingsLoaded)
        if (const IMapCfgStoragePtr cfg = UserCfg())
            Preview->SaveConfiguration(cfg, Section);
    Preview->Preview(nullptr);
    TxForm::done(r);
}

QList<TDefsRow> TDefImportDlg::Rows() const
{
    return DefsTree::Rows(*Tree, false);
}

// Numbers that are not in the list are ignored, and an empty list leaves nothing selected.
void TDefImportDlg::SelectNumbers(const QList<int32_t>& Numbers)
{
    Tree->ClearSelection();
    for (PVirtualNode node = Tree->GetFirst(); node; node = Tree->GetNext(node))
        if (const TDefsRow* row = DefsTree::Row(*Tree, node); row && Numbers.contains(row->Number))
            Tree->SetSelected(node, true);
    RefreshSelection();
}

void TDefImportDlg::SelectAll()
{
    for (PVirtualNode node = Tree->GetFirst(); node; node = Tree->GetNext(node))
        Tree->SetSelected(node, true);
    RefreshSelection();
}

void TDefImportDlg::InvertSelection()
{
    for (PVirtualNode node = Tree->GetFirst(); node; node = Tree->GetNext(node))
        Tree->SetSelected(node, !Tree->Selected(node));
    RefreshSelection();
}

// With 3 of 12 rows selected the label reads "Vybráno: 3/12".
void TDefImportDlg::RefreshSelection()
{
    const int selected = Tree->SelectedCount();
    CountLabel->setText(QStringLiteral("Vybráno: ") + FloatToStrGrouped(0, false, selected) + u'/' +
                        QString::number(Tree->RootNode()->ChildCount()));
    OkBtn->setEnabled(selected > 0);
}

void TDefImportDlg::RefreshPreview()
{
    const TDefsRow* row = DefsTree::Row(*Tree, Tree->FocusedNode());
    Memo->clear();
    if (!row || !row->Def || !FObjFile) {
        Preview->Preview(nullptr);
        return;
    }
    try {
        // The sample object names its definition by number and table, but that number may be
        // missing from the target or mean something else there. The row's own definition is
        // therefore passed along with it.
        Preview->Preview(DefsTree::SampleObject(FDefKind, row->Number, FObjFile->GetDatabaseName(),
                                                FObjFile->GetTableName(), FObjFile->GetPassword()),
                         row->Def);
    } catch (const Exception& e) {
        // A failed drawing is only logged, so the description below is still filled in.
        WriteLogLine(mtErr, QStringLiteral("TDefImportDlg.RefreshPreview: ") + e.Message());
    }
    QStringList info;
    row->Def->Info(info, true);
    Memo->setPlainText(info.join(QLatin1Char('\n')));
}

void TDefImportDlg::OkBtnClick()
{
    // The rows are copied out of the tree, and each copy holds its own reference to the
    // definition.
    const QList<TDefsRow> rows = DefsTree::Rows(*Tree, true);
    if (!rows.isEmpty() && FObjFile) {
        const QString database = FObjFile->GetDatabaseName();
        const QString table = FObjFile->GetTableName();
        const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
        // Locals are destroyed in reverse order: the progress ends first and the archive action
        // last, also after a break or an exception. The action thus spans all the writes.
        TDefsArchiveAction archive(QStringLiteral("import definice"), database);
        ProgressInit(pmProgress, int(rows.size()), ImportCaption, QStringLiteral("Chcete skutečně přerušit průběh?"));
        TProgressDoneGuard done;
        for (const TDefsRow& row : rows) {
            if (!row.Def)
                continue;
            // The import works on a duplicate, so a new number given while writing does not change
            // the row. The messages keep using the number the user sees in the list.
            const auto def = row.Def->Duplicate();
            const QString number = QString::number(row.Number);
            if (FObjFile->ObjectExists(def->GetIdt())) {
                const TCollisionSolution answer = CollisionQuestion(
                    ImportCaption, table, QStringLiteral("Definice č. ") + number + QStringLiteral(" již existuje!"),
                    TCollisionSolutions{csAbort, csOverwrite, csSkip, csInsert, csOverwriteAll, csSkipAll,
                                        csInsertAll},
                    {}, gcsRequest);
                // Aborting ends the loop; the definitions already written are not taken back here.
                if (answer == csAbort)
                    break;
                if (answer == csOverwrite && !FObjFile->ObjectReplace(def, true))
                    Error(QStringLiteral("Chyba při přepsání definice č. ") + number);
                if (answer == csInsert && !FObjFile->ObjectAdd(def, true))
                    Error(QStringLiteral("Chyba při zapsání definice č. ") + number);
            } else if (!FObjFile->ObjectInsert(def, true)) {
                Error(QStringLiteral("Chyba při zapsání definice č. ") + number);
            }
            // Asks the duplicate for its number instead of using row.Number, because adding under
            // a new number can have changed it.
            if (cache)
                cache->UpdateDefinition(database, table, FDefKind, 0, def->GetNumber());
            ProgressIncrement(1);
            // Checked after a definition is finished, so an interruption does not split one.
            if (ProgressInterrupted())
                break;
        }
    }
    accept();
}
