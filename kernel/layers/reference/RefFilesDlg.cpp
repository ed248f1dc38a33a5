// The table of attached reference files. Each row opens its file once per
// fill; a file that does not open keeps its row with the error in red.
// Names that come from the database join messages escaped (the messages are
// mark-up). Main thread only.
#include "kernel/layers/reference/RefFilesDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/layers/grf/LayerGrf.h"
#include "kernel/layers/reference/ImportDgnToRefDlg.h"
#include "kernel/layers/reference/ImportGrfToRefDlg.h"
#include "kernel/layers/reference/ImportShpToRefDlg.h"
#include "kernel/layers/reference/LayerRefActions.h"
#include "kernel/layers/reference/RefIdentFrame.h"

#include <QMenuBar>
#include <QStatusBar>
#include <QTimer>
#include <QTreeWidget>

// Both hooks start empty and are static, so a function set here serves all instances of the dialog
// until it is replaced or emptied.
std::function<int64_t(const QString&, const QString&)> TRefFilesDlg::TableSize;
std::function<bool(QString&, QString&)> TRefFilesDlg::ChooseTable;

namespace {

// Turns the characters that mean something in mark-up into entities: a table called A&B reads
// A&amp;B in the source of the message and shows as A&B on the screen.
QString Html(const QString& Text)
{
    return Text.toHtmlEscaped();
}

// Fails closed: without the map interface, its administration manager or its rights manager the
// answer is false, so the commands guarded by a right are hidden or refused.
bool HasRight(const QString& Name)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(Name);
}

// Last may itself be a path: "Import\Grf" becomes "Tools\Ref\Import\Grf".
QString RefRightName(const QString& Last) { return QStringLiteral("Tools\\Ref\\") + Last; }

bool HasRefRight(const QString& Last) { return HasRight(RefRightName(Last)); }

// The hook is asked before Map is touched, so sizes can be told without a running application.
// Without a server the answer is -1, the mark for an unknown size that RefFileSizeText turns into
// an empty cell.
int64_t ServerTableSize(const QString& Database, const QString& Table)
{
    if (TRefFilesDlg::TableSize)
        return TRefFilesDlg::TableSize(Database, Table);
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetTableSize(Database, Table) : -1;
}

using TRefItem = TFileRowOf<TRefFilesDlg::TRow>;

} // namespace

// Zero is a known size and is formatted; only negative values give the empty text.
QString RefFileSizeText(int64_t Size)
{
    return Size < 0 ? QString() : FileSizeText(Size);
}

// The captions and the widths pair up by position, eight of each. The last five columns must also
// keep the order of TColumn, which counts on from colState, so a column is added or moved in all
// three places together.
TRefFilesDlg::TRefFilesDlg(const TLayerRefPtr& Layer, QWidget* Owner)
    : TAttachedFilesDlg(TLook{QStringLiteral("RefFilesDlg"), QStringLiteral("Tabulka připojených referenčních souborů"),
                              558,
                              312,
                              QStringLiteral("MainMenu"),
                              {QStringLiteral("Soubor"), QStringLiteral("Heslo sdílení"), QStringLiteral("Připojení"),
                               QStringLiteral("Objektů"), QStringLiteral("Druhy"), QStringLiteral("Vrstvy"),
                               QStringLiteral("Velikost"), QStringLiteral("Verze objektů")},
                              {170, 30, 120, 60, 100, 150, 100, 80},
                              QStringLiteral("Referenční soubory"),
                              QStringLiteral("RefFile"),
                              true},
                        Owner),
      FLayer(Layer)
{
    A_Cfg->setStatusTip(QStringLiteral("Konfigurovat soubor"));
    A_Cfg->setToolTip(A_Cfg->statusTip());
    // The fixed handler type lets an entry be given nullptr or an empty hint; both convert to the
    // parameter types here.
    const auto action = [this](QMenu* Menu, const char* Name, const QString& Caption, const QString& Hint,
                               void (TRefFilesDlg::*Handler)()) {
        return MenuItem(Menu, Name, Caption, Hint, Handler);
    };
    FileMenu = MenuBar->addMenu(QStringLiteral("Soubor"));
    FileMenu->setObjectName(QStringLiteral("FileMnu"));
    ImportMenu = FileMenu->addMenu(QStringLiteral("Importovat"));
    ImportMenu->setObjectName(QStringLiteral("ImportMnu"));
    A_ImportGrf = action(ImportMenu, "A_ImportGrf", QStringLiteral("ze souboru v interním formátu ..."),
                         QStringLiteral("Importovat ze souboru v interním formátu (jiný program Xarn)"),
                         &TRefFilesDlg::A_ImportGrfExecute);
    A_ImportDgn = action(ImportMenu, "A_ImportDgn", QStringLiteral("ze souboru formátu DGN ..."),
                         QStringLiteral("Importovat ze souboru DGN (Microstation CAD drawing file)"),
                         &TRefFilesDlg::A_ImportDgnExecute);
    A_ImportShp = action(ImportMenu, "A_ImportShp", QStringLiteral("ze souboru formátu Shapefile ..."), {},
                         &TRefFilesDlg::A_ImportShpExecute);
    // This entry has no handler, so it is hidden at once, and UpdateControls keeps it hidden.
    A_ImportFF = action(ImportMenu, "A_ImportFF", QStringLiteral("ze souboru formátu FlashFiler ..."), {}, nullptr);
    A_ImportFF->setVisible(false);
    A_Delete = action(FileMenu, "A_Delete", QStringLiteral("Smazat ..."), {}, &TRefFilesDlg::A_DeleteExecute);
    FileMenu->addSeparator();
    RenewInfoMnu = action(FileMenu, "RenewInfoMnu", QStringLiteral("Přepočet informací"),
                          QStringLiteral("Vyvolat přepočet informací o souboru"), &TRefFilesDlg::RenewInfoMnuClick);
    InfoMnu = action(FileMenu, "InfoMnu", QStringLiteral("Informace o souboru"), {}, &TRefFilesDlg::InfoMnuClick);

    EditMenu = MenuBar->addMenu(QStringLiteral("Editovat"));
    EditMenu->setObjectName(QStringLiteral("EditMnu"));
    ExternalDbMnu = action(EditMenu, "ExternalDbMnu", QStringLiteral("Externí databáze ..."), {},
                           &TRefFilesDlg::ExternalDbMnuClick);
    mniPalette = action(EditMenu, "mniPalette", QStringLiteral("Paleta barev ..."), {}, &TRefFilesDlg::mniPaletteClick);

    // Each button takes its name from its action: the first two characters are cut and "Btn" is
    // added, so an action named "A_Insert" gives "InsertBtn".
    QList<std::pair<QAction*, QString>> buttons;
    for (QAction* a : {A_Refresh, A_Insert, A_Remove, A_Report, A_Cfg})
        buttons.append({a, a->objectName().mid(2) + QStringLiteral("Btn")});
    // Index 2 is A_Remove in the list above, whose button does not follow the naming rule.
    // Reordering the list without changing this index would rename another button.
    buttons[2].second = QStringLiteral("DeleteBtn");
    AddButtons(buttons, QStringLiteral("CancelBtn"));
}

TRefFilesDlg::~TRefFilesDlg() = default;

// The right is checked before the layer is looked up, so a user without it gets the warning even
// when there is no reference layer; a missing layer ends the call silently.
void TRefFilesDlg::Execute()
{
    if (!HasRight(RightTable)) {
        MessageWarningFmt(QStringLiteral("%s"),
                          {QStringLiteral("Nemáte oprávnění editovat tabulku připojených referenčních souborů!")});
        return;
    }
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const TLayerRefPtr layer = layers ? std::dynamic_pointer_cast<TLayerRef>(layers->GetLayer(ltRef)) : nullptr;
    if (!layer)
        return;
    // The dialog lives only within this block, so it is destroyed before the display window is
    // rebuilt. An exception of type Exception is shown and does not skip the steps below, since
    // files may already have been changed by then.
    try {
        TRefFilesDlg dlg(layer);
        dlg.DoExecute();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TRefFilesDlg"));
    }
    TTwLayerDisplay::Redefine();
    // The entries rebuild the main menu: not while the menu's command that
    // opened the table is still being handled.
    QTimer::singleShot(0, [weak = std::weak_ptr<TLayerRef>(layer)] {
        // The weak pointer keeps the waiting call from prolonging the layer's life; if the layer
        // has gone by the time the event loop runs it, nothing happens.
        if (const TLayerRefPtr l = weak.lock())
            l->UpdateLocalizationActions();
    });
}

// Fetched from the layer for each use and never stored here. It can be null: the methods that take
// a name or count files check for that, while those that take an index require a configuration.
// FileCount answers 0 without one, so a loop over the indexes does not reach them.
ILayerRefCfgPtr TRefFilesDlg::Cfg() const
{
    return FLayer ? FLayer->GetCfg() : nullptr;
}

// Null for a null item and for an item of another class, because dynamic_cast yields null for
// both.
TRefFilesDlg::TRow* TRefFilesDlg::Rec(QTreeWidgetItem* Item) const
{
    auto* item = dynamic_cast<TRefItem*>(Item);
    return item ? &item->R : nullptr;
}

// Rows must be created here: Rec finds the record only in an item of this class, and ReadNode and
// ShowNode depend on it.
QTreeWidgetItem* TRefFilesDlg::NewNode() const
{
    return new TRefItem;
}

QString TRefFilesDlg::Database() const
{
    return TLayerRefCfg::LayerDatabase();
}

// ---- the list of files, through the layer's configuration --------------------------------

int TRefFilesDlg::FileCount() const
{
    const ILayerRefCfgPtr cfg = Cfg();
    return cfg ? cfg->GetFileCount() : 0;
}

// An index whose settings cannot be had gives an empty name, not an error; FilePasswordAt does the
// same with the password.
QString TRefFilesDlg::FileTableAt(int Index) const
{
    const IGrfFileCfgPtr file = Cfg()->GetFileCfg(Index);
    return file ? file->GetTableName() : QString();
}

QString TRefFilesDlg::FilePasswordAt(int Index) const
{
    const IGrfFileCfgPtr file = Cfg()->GetFileCfg(Index);
    return file ? file->GetPassword() : QString();
}

bool TRefFilesDlg::FileUse(int Index) const
{
    return Cfg()->GetFileUse(Index);
}

void TRefFilesDlg::SetFileUse(int Index, bool Use)
{
    Cfg()->SetFileUse(Index, Use);
}

// Does nothing when the configuration has no settings object for the index.
void TRefFilesDlg::SetFilePassword(int Index, const QString& Password)
{
    if (const IGrfFileCfgPtr file = Cfg()->GetFileCfg(Index))
        file->SetPassword(Password);
}

int TRefFilesDlg::FileIndex(const QString& TableName) const
{
    const ILayerRefCfgPtr cfg = Cfg();
    return cfg ? cfg->GetFileIndex(TableName) : -1;
}

QString TRefFilesDlg::FilePassword(const QString& TableName) const
{
    const ILayerRefCfgPtr cfg = Cfg();
    return cfg ? cfg->FilePassword(TableName) : QString();
}

void TRefFilesDlg::FileAdd(bool Use, const QString& TableName, const QString& Password)
{
    Cfg()->FileAdd(Use, TableName, Password);
}

// The configuration deletes by index, so the name is resolved immediately before the call; an
// index kept from earlier could point to another file after a deletion. An unknown name gives -1
// and is ignored.
void TRefFilesDlg::FileDelete(const QString& TableName)
{
    const ILayerRefCfgPtr cfg = Cfg();
    const int index = cfg ? cfg->GetFileIndex(TableName) : -1;
    if (index >= 0)
        cfg->FileDelete(index);
}

// ---- the rows ------------------------------------------------------------------------------

void TRefFilesDlg::ReadNode(TFileRec& R, const QString& Password, bool Public)
{
    // The downcast holds because the rows made by NewNode carry a TRow. The size is passed as a
    // function, so the TableSize hook also applies to the rows read here.
    TGrfInfoDlg::ReadInfo(static_cast<TRow&>(R), ltRef, Database(), Password, Public, ServerTableSize);
}

// Only the presence of a password reaches the row, as a bool, never its text. It is looked up in
// the configuration by table name and not taken from the record.
void TRefFilesDlg::ShowNode(QTreeWidgetItem* Item)
{
    const TRow& r = *Rec(Item);
    TGrfInfoDlg::ShowInfo(Item, r, !FilePassword(r.TableName).isEmpty(), RefFileSizeText(r.Size));
}

// The name check also writes an explanation into log; it is dropped because the caller takes only
// yes or no.
bool TRefFilesDlg::AcceptsTable(const QString& Table)
{
    QString log;
    return TLayerGRF::ValidGrfTableName(Table, log);
}

// A trial opening with an empty password: the file is closed again at once, and the outcome
// reaches the caller through Error.
void TRefFilesDlg::TestOpen(const QString& Table, TIdaError& Error)
{
    if (const IGrfFilePtr file = TGrfFile::Open(Database(), Table, QString(), false, Error))
        file->Close();
}

bool TRefFilesDlg::ChooseFile(QString& Table, QString& Password)
{
    if (ChooseTable)
        return ChooseTable(Table, Password);
    return ChooseTableOf(ftGrf, Table, Password);
}

// Works out each command's state from the rows, the selection and the user's rights. Visibility
// follows the rights and enabling mostly follows the selection, so it has to run again after any
// change to either the rows or the selection.
void TRefFilesDlg::UpdateControls()
{
    const int count = Tree->topLevelItemCount();
    const QStringList selected = SelectedNames();
    const bool one = selected.size() == 1;
    for (QAction* a : {A_Refresh, A_Insert, A_Report, A_Close})
        a->setEnabled(true);
    A_Remove->setEnabled(!selected.isEmpty());
    A_Cfg->setEnabled(one);

    A_Delete->setVisible(HasRefRight(QStringLiteral("Delete")));
    A_Delete->setEnabled(one);
    A_ImportGrf->setVisible(HasRefRight(QStringLiteral("Import\\Grf")));
    A_ImportDgn->setVisible(HasRefRight(QStringLiteral("Import\\Dgn")));
    A_ImportShp->setVisible(HasRefRight(QStringLiteral("Import\\Shp")));
    A_ImportFF->setVisible(false);
    // An import whose wizard is not built is shown disabled, with the reason.
    const struct
    {
        QAction* Action;
        const char* Wizard;
        const char* Hint;
    } imports[] = {{A_ImportGrf, "TfrmImportGrfToRef", "Importovat ze souboru v interním formátu (jiný program Xarn)"},
                   {A_ImportDgn, "TfrmImportDgnToRef", "Importovat ze souboru DGN (Microstation CAD drawing file)"},
                   {A_ImportShp, "TfrmImportShpToRef", ""}};
    for (const auto& i : imports) {
        const QString wizard = QString::fromLatin1(i.Wizard);
        // Asked on each update, so a wizard registered later becomes available at the next one.
        const bool built = IsClassRegistered(wizard);
        i.Action->setEnabled(built);
        // The hint is written back when the class is registered, which clears an earlier reason.
        // The hints contain Czech letters and are decoded as UTF-8; the class names are plain
        // ASCII, so Latin-1 is enough for them.
        i.Action->setStatusTip(built ? QString::fromUtf8(i.Hint) : MissingClassReason(wizard));
    }
    // Read from the flags set above, so this must stay below them. With the right "Import\Dgn"
    // alone, the import submenu is shown with just the DGN entry.
    const bool anyImport = A_ImportGrf->isVisible() || A_ImportDgn->isVisible() || A_ImportShp->isVisible();
    ImportMenu->menuAction()->setVisible(anyImport);
    FileMenu->setEnabled(A_Delete->isVisible() || anyImport);

    ExternalDbMnu->setVisible(HasRefRight(QStringLiteral("EditObjLinkDbTable")));
    mniPalette->setVisible(HasRefRight(QStringLiteral("EditObjPalette")));
    RenewInfoMnu->setVisible(HasRefRight(QStringLiteral("RenewFileInfo")));
    EditMenu->setEnabled(ExternalDbMnu->isVisible() || mniPalette->isVisible());
    // These commands work on a single file, so two selected rows disable them just as none does.
    for (QAction* a : {ExternalDbMnu, mniPalette, RenewInfoMnu, InfoMnu})
        a->setEnabled(one);

    // Unlike the commands above, these accept several selected rows.
    for (QAction* a : {ToogleVisibilityMnu, SetVisibilityMnu, ClearVisibilityMnu})
        a->setEnabled(!selected.isEmpty());
    StatusBar->showMessage(QStringLiteral(" ") + QString::number(count) + QStringLiteral(" souborů"));
}

// ---- the commands -------------------------------------------------------------------------

void TRefFilesDlg::A_CfgExecute()
{
    const ILayerRefCfgPtr cfg = Cfg();
    if (!cfg)
        return;
    // Names without an index or without a settings object are passed over; the first one that has
    // both is edited.
    for (const QString& name : SelectedNames()) {
        const int index = cfg->GetFileIndex(name);
        const IGrfFileCfgPtr fileCfg = index >= 0 ? cfg->GetFileCfg(index) : nullptr;
        if (!fileCfg)
            continue;
        // The three callbacks save, register and load the settings of this one file. They capture
        // local variables by reference, so they are valid only during this call.
        EditFileSettings(
            name,
            [&](const IMapCfgStoragePtr& Store, const QString& Section) { fileCfg->SaveConfiguration(Store, Section); },
            [&](const ICfgRegPtr& Reg, const QString& Section, const QString& Caption) {
                fileCfg->RegisterConfiguration(Reg, Section, Caption);
            },
            [&](const IMapCfgStoragePtr& Store, const QString& Section) { fileCfg->LoadConfiguration(Store, Section); });
        // Ends the loop after one file, even when more are selected.
        return;
    }
}

void TRefFilesDlg::A_DeleteExecute()
{
    const QString name = FocusedName();
    // The empty name is tested first, so no question appears when no row has the focus.
    if (name.isEmpty() ||
        !MessageQuestion(QStringLiteral("Skutečně odstranit referenční soubor ") + Html(name) + QStringLiteral("?")))
        return;
    // This is the layer's own deletion, not the FileDelete of this class, which takes the entry
    // out through the configuration. The rows are then rebuilt, because the tree still holds the
    // deleted file.
    FLayer->FileDelete(name);
    FillTree();
    UpdateControls();
}

// Shared by the three imports, which differ only in the layer's method. When that method returns
// false the rows stay as they are, which spares opening all the files again.
void TRefFilesDlg::Import(bool (TLayerRef::*Run)())
{
    if ((FLayer.get()->*Run)()) {
        FillTree();
        UpdateControls();
    }
}

void TRefFilesDlg::A_ImportGrfExecute()
{
    Import(&TLayerRef::ImportFromGrf);
}

void TRefFilesDlg::A_ImportDgnExecute()
{
    Import(&TLayerRef::ImportFromDGN);
}

void TRefFilesDlg::A_ImportShpExecute()
{
    Import(&TLayerRef::ImportFromShp);
}

void TRefFilesDlg::RenewInfoMnuClick()
{
    const ILayerRefCfgPtr cfg = Cfg();
    // Turns each name into its current index and then into the read cache of that file. The
    // configuration is captured by reference, so the callback may be used only during this call.
    RenewSystemInfo([&cfg](const QString& Name) { return cfg->GetFileReadCache(cfg->GetFileIndex(Name)); });
}

void TRefFilesDlg::InfoMnuClick()
{
    const QStringList selected = SelectedNames();
    if (!selected.isEmpty())
        FLayer->FileInfo(selected.first());
}

// The right is tested here as well as in UpdateControls, because the handlers can be called
// directly and not only through a visible menu entry.
void TRefFilesDlg::RunEditor(const QString& Right, const QString& Refusal, const QString& Editor,
                             const QVariantMap& Extra)
{
    const QStringList selected = SelectedNames();
    if (selected.isEmpty())
        return;
    if (!HasRefRight(Right)) {
        // The refusal is passed as an argument and not as the format, so a percent sign in it
        // would be printed as it is.
        MessageWarningFmt(QStringLiteral("%s"), {Refusal});
        return;
    }
    const QString name = selected.first();
    // The editor is known only by its class name, so all it needs travels in this map. The right
    // goes in as a full path, for example "Tools\Ref\EditObjPalette".
    QVariantMap params{{QStringLiteral("DatabaseName"), Database()},
                       {QStringLiteral("TableName"), name},
                       {QStringLiteral("Password"), FilePassword(name)},
                       {QStringLiteral("Right"), RefRightName(Right)}};
    // Added last: an extra parameter with the same key as one above replaces it.
    for (auto it = Extra.cbegin(); it != Extra.cend(); ++it)
        params.insert(it.key(), it.value());
    RunClassCreator(Editor, params, QStringLiteral("TRefFilesDlg"));
}

void TRefFilesDlg::ExternalDbMnuClick()
{
    RunEditor(QStringLiteral("EditObjLinkDbTable"), QStringLiteral("Nemáte oprávnění k editaci tabulky externích databází"),
              QStringLiteral("TfrmObjLinkTable"), {{QStringLiteral("LinkType"), QStringLiteral("linDb")}});
}

void TRefFilesDlg::mniPaletteClick()
{
    // The layer type is converted to int because the map holds QVariant values.
    RunEditor(QStringLiteral("EditObjPalette"), QStringLiteral("Nemáte oprávnění k editaci palety"),
              QStringLiteral("TfrmObjPalette"), {{QStringLiteral("LayerType"), int(ltRef)}});
}

// Has to run before the dialog is used: UpdateControls disables an import whose wizard class is
// not registered.
void RegisterLayerRefForms()
{
    RegisterRefIdentFrameClass();
    RegisterLayerRefActions();
    TfrmImportShpToRef::Register();
    TfrmImportDgnToRef::Register();
    TfrmImportGrfToRef::Register();
}
