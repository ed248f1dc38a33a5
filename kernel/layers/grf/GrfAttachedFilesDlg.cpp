// The attached graphic files dialog. Each row opens its file once per fill
// to show whether it opens and, when it does, its statistics; a file that
// does not open keeps its row with the error in red. Texts that come from
// the database or the user are escaped before they join a message (the
// messages are mark-up). The typed old password of duplication and password
// change falls back to the MD5 digest of its windows-1250 bytes, which older
// installations stored as the password; text outside that code page has no
// such bytes and gets no fallback. Main thread only.
#include "kernel/layers/grf/GrfAttachedFilesDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Format.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/StoredPassword.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/controls/Resources.h"
#include "kernel/definitions/ObjFileAccess.h"
#include "kernel/display/TwLayerDisplay.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/grffiles/GrfSystemInfo.h"
#include "kernel/layers/LayerGrfCfg.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/GrfTypes.h"

#include <QHeaderView>
#include <QMenuBar>
#include <QStatusBar>
#include <QTreeWidget>

namespace {

// Asked by the progress window when the user tries to stop DbMnuClick's run over the selected
// files.
const QString AbortQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
// Shown when the two typings of a new password differ; creation, duplication and password change
// then end without touching a file.
const QString Mismatch = QStringLiteral("Heslo není správně zopakováno!");

// The images of the shared strip.
constexpr int ImgPassword = 68;
constexpr int ImgConnection = 158;
constexpr int ImgOpened = 159;
constexpr int ImgFailed = 160;

// Turns mark-up characters into entities, so a file named a<b is shown as typed instead of opening
// a tag. Needed for names, logs and exception texts that go into message bodies.
QString Html(const QString& Text)
{
    return Text.toHtmlEscaped();
}

// The text travels as the argument of "%s", never as the format itself, so a percent sign in it is
// not taken for a placeholder. It is not escaped here: a caller with outside text passes it
// through Html first, as EditMnuClick does with the log.
void Warning(const QString& Text)
{
    MessageWarningFmt(QStringLiteral("%s"), {Text});
}

// Refuses by default: without the map, its administration or the rights manager the answer is
// false, so a missing service hides items instead of opening them up.
bool HasRight(const QStringList& Parts)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(JoinPath(Parts));
}

// Puts the last part under the branch of file operations: "Delete" asks for the path made of
// Tools, Grf, Files and Delete. The rights of the "Editovat" items lie in another branch, see
// EditRight.
bool HasFilesRight(const QString& Last)
{
    return HasRight({QStringLiteral("Tools"), QStringLiteral("Grf"), QStringLiteral("Files"), Last});
}

// Empty without the map or its connection object. It is asked anew on each call, so no database
// name is kept in the dialog.
QString GrfDatabase()
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetDbProxy(ltGrf) : QString();
}

// An empty icon when there is no shared strip, so the rows still show their texts.
QIcon Image(int Index)
{
    const TBtnImageList* images = SharedButtonImages();
    return images ? images->GetIcon(Index) : QIcon();
}

// One item of "Editovat": its right, the warning without it, the tool the
// application must allow (fanNone: none) and the editor with its parameters.
struct TEditItem
{
    // Becomes the object name of the menu action, and EditItemOf finds the row by it; it must stay
    // unique within the table.
    const char* Name;
    const char* Caption;
    // Just the last part of the right's path; EditRight adds the parts before it.
    const char* Right;
    const char* Refusal;
    int Tool;
    const char* Editor;
    const char* LinkType; // "" for none
};

// The order is binding: the constructor pairs row i with entry i of its own list of action
// members. A new row needs a member at the same place there. Three rows share the editor
// TfrmObjLinkTable and differ in LinkType, which tells it which table of links to edit.
const TEditItem EditItems[] = {
    {"FileAccessMnu", "Přístup k souboru ...", "EditObjFileAccess",
     "Nemáte oprávnění k editaci přístupových práv aplikačního souboru", fanNone, "TObjFileAccessDlg", ""},
    {"LevelsMnu", "Grafické vrstvy ...", "EditObjLevels", "Nemáte oprávnění k editaci vrstev aplikačního souboru",
     fanLevels, "TObjLevelsDlg", ""},
    {"PaletteMnu", "Paleta barev ...", "EditObjPalette", "Nemáte oprávnění k editaci palety aplikačního souboru",
     fanPalette, "TfrmObjPalette", ""},
    {"DefLinkMnu", "Definiční soubory ...", "EditObjLinkTable", "Nemáte oprávnění k editaci tabulky připojených souborů",
     fanLinkTable, "TfrmObjLinkTable", "linDef"},
    {"ExternalDbMnu", "Externí databáze ...", "EditObjLinkDbTable",
     "Nemáte oprávnění k editaci tabulky externích databází", fanLinkDbTable, "TfrmObjLinkTable", "linDb"},
    {"DocSiteMnu", "Úložiště dokumentů ...", "EditObjLinkDocSite",
     "Nemáte oprávnění k editaci tabulky úložišť dokumentů", fanLinkDocSite, "TfrmObjLinkTable", "linDocSite"},
    {"DefEditMnu", "Editor definic ...", "EditDefs", "Nemáte oprávnění k editaci definic", fanDef, "TDefsDlg", ""},
};

// The one place that builds this path. UpdateControls uses it to show the item, EditMnuClick to
// check again and to hand the path to the editor, so the three cannot drift apart.
QStringList EditRight(const TEditItem& E)
{
    return {QStringLiteral("Tools"), QStringLiteral("Grf"), QStringLiteral("ActiveFile"), QString::fromUtf8(E.Right)};
}

// Matches by object name and gives null for a null or foreign action. UpdateControls uses the
// result for the actions of EditMnu without a check, so whatever is added to that menu, a
// separator included, needs a row in EditItems or a check there.
const TEditItem* EditItemOf(const QAction* Item)
{
    for (const TEditItem& e : EditItems)
        if (Item && Item->objectName() == QLatin1String(e.Name))
            return &e;
    return nullptr;
}

using TInfoItem = TFileRowOf<TGrfInfoDlg::TGrfInfoRec>;

} // namespace

// --- the column texts ----------------------------------------------------------

QString GrfInfoSizeText(int64_t Size)
{
    if (Size < 0)
        return QString();
    // The limits are decimal but the division is by 1024, so a value just over a limit may show
    // less than one unit: 999 999 bytes give 976.6 kB, 1 000 000 give 1.0 MB (0.954 rounded), and
    // 1 000 000 000 give 0.9 GB.
    const double kb = double(Size) / 1024;
    if (Size < 1000000)
        return Format(QStringLiteral("%.1f kB"), {kb});
    if (Size < 1000000000)
        return Format(QStringLiteral("%.1f MB"), {kb / 1024});
    return Format(QStringLiteral("%.1f GB"), {kb / 1024 / 1024});
}

QString GrfInfoVersionText(int32_t Count, TVersion Lowest, TVersion Highest)
{
    // Without objects the versions carry no meaning; ReadInfo leaves them at their defaults for a
    // file that did not open.
    if (Count <= 0)
        return QString();
    const auto text = [](TVersion V) -> QString { return QString::number(V.Major) + u'.' + QString::number(V.Minor); };
    // Compared as packed words, so major and minor count together. Lowest 3.1 with highest 3.4
    // gives "3.1 - 3.4"; equal versions, or a highest below the lowest, give the lowest alone.
    if (Lowest.ToWord() < Highest.ToWord())
        return text(Lowest) + QStringLiteral(" - ") + text(Highest);
    return text(Lowest);
}

bool GrfInfoVersionTooNew(TVersion Highest)
{
    // Strictly greater: a file at exactly the current version is not marked.
    return Highest.ToWord() > CurrentObjectVersion.ToWord();
}

// --- the form ------------------------------------------------------------------

std::function<int64_t(const QString&, const QString&)> TGrfInfoDlg::TableSize;

// The look holds eight captions and eight widths in the same order. The columns after the
// connection state are addressed through TColumn, so adding or moving one means changing both
// lists and the enum together.
TGrfInfoDlg::TGrfInfoDlg(const TLayerGRFPtr& Layer, QWidget* Owner)
    : TAttachedFilesDlgOf(TLook{QStringLiteral("GrfInfoDlg"), QStringLiteral("Tabulka připojených aplikačních souborů"),
                                558,
                                312,
                                QStringLiteral("MainMenu"),
                                {QStringLiteral("Soubor"), QStringLiteral("Heslo"), QStringLiteral("Připojení"),
                                 QStringLiteral("Objektů"), QStringLiteral("Druhy"), QStringLiteral("Vrstvy"),
                                 QStringLiteral("Velikost"), QStringLiteral("Verze objektů")},
                                {164, 32, 120, 60, 100, 150, 100, 80},
                                QStringLiteral("Soubory Mapového podkladu"),
                                QStringLiteral("GrfFile"),
                                false},
                          Owner),
      FLayer(Layer)
{
    A_Insert->setShortcut(QKeySequence(Qt::Key_Insert));
    A_Remove->setShortcut(QKeySequence(Qt::Key_Delete));
    A_Close->setShortcut(QKeySequence(Qt::Key_Escape));

    FileMenu = MenuBar->addMenu(QStringLiteral("Soubor"));
    // Shortens the calls below by binding MenuItem to this dialog. The handler may be null, as for
    // the "Editovat" items, which get their connection separately.
    const auto item = [this](QMenu* Menu, const char* Name, const QString& Caption, const QString& Hint,
                             void (TGrfInfoDlg::*Handler)()) { return MenuItem(Menu, Name, Caption, Hint, Handler); };
    CreateMnu = item(FileMenu, "CreateMnu", QStringLiteral("Založit"), {}, &TGrfInfoDlg::CreateMnuClick);
    DeleteMnu = item(FileMenu, "DeleteMnu", QStringLiteral("Smazat"), {}, &TGrfInfoDlg::DeleteMnuClick);
    RenameMnu = item(FileMenu, "RenameMnu", QStringLiteral("Přejmenovat"), {}, &TGrfInfoDlg::RenameMnuClick);
    DuplicateMnu = item(FileMenu, "DuplicateMnu", QStringLiteral("Zkopírovat"), {}, &TGrfInfoDlg::DuplicateMnuClick);
    ChangePasswordMnu = item(FileMenu, "ChangePasswordMnu", QStringLiteral("Změnit heslo"), {},
                             &TGrfInfoDlg::ChangePasswordMnuClick);
    AdoptMnu = item(FileMenu, "AdoptMnu", QStringLiteral("Přisvojit"), {}, &TGrfInfoDlg::AdoptMnuClick);
    PackMnu = item(FileMenu, "PackMnu", QStringLiteral("Stlačit"), {}, &TGrfInfoDlg::PackMnuClick);
    DbMnu = item(FileMenu, "DbMnu", QStringLiteral("Interní databáze"),
                 QStringLiteral("Zkontrolovat verze a správnost připojených tabulek"), &TGrfInfoDlg::DbMnuClick);
    CodeChangesMnu = item(FileMenu, "CodeChangesMnu", QStringLiteral("Aplikovat číselníkové změny"), {},
                          &TGrfInfoDlg::CodeChangesMnuClick);
    RenewInfoMnu = item(FileMenu, "RenewInfoMnu", QStringLiteral("Přepočet informací "),
                        QStringLiteral("Vyvolat přepočet informací o souboru"), &TGrfInfoDlg::RenewInfoMnuClick);
    InfoMnu = item(FileMenu, "InfoMnu", QStringLiteral("Informace o souboru"), {}, &TGrfInfoDlg::InfoMnuClick);

    EditMnu = MenuBar->addMenu(QStringLiteral("Editovat"));
    EditMnu->setObjectName(QStringLiteral("EditMnu"));
    // Must follow EditItems row by row and be as long: the loop runs over the length of EditItems
    // and writes through these pointers by index.
    QAction** editActions[] = {&FileAccessMnu, &LevelsMnu, &PaletteMnu, &DefLinkMnu,
                               &ExternalDbMnu, &DocSiteMnu, &DefEditMnu};
    for (size_t i = 0; i < std::size(EditItems); ++i) {
        QAction* a = item(EditMnu, EditItems[i].Name, QString::fromUtf8(EditItems[i].Caption), {}, nullptr);
        // The lambda keeps the action itself, because the seven items share one handler that has
        // to know which of them was chosen.
        connect(a, &QAction::triggered, this, [this, a] { EditMnuClick(a); });
        *editActions[i] = a;
    }

    SelectAllMnu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    InvertAllMnu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    ClearAllMnu->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    ToogleVisibilityMnu->setShortcut(QKeySequence(Qt::Key_Space));

    Tree->setFont(QFont(QStringLiteral("Verdana")));
    QTreeWidgetItem* header = Tree->headerItem();
    header->setIcon(colState, Image(ImgConnection));
    header->setTextAlignment(colObjects, Qt::AlignRight | Qt::AlignVCenter);
    header->setTextAlignment(colSize, Qt::AlignRight | Qt::AlignVCenter);
    Tree->header()->setSectionsMovable(true);
    // A shortcut needs a widget that owns its action; with these added to the tree, the selection
    // keys and the space bar are tied to the list as well.
    Tree->addActions({SelectAllMnu, InvertAllMnu, ClearAllMnu, ToogleVisibilityMnu});

    QList<std::pair<QAction*, QString>> buttons;
    // The button's name is derived from the action's object name with "Btn" added, so the actions
    // must already have their names here.
    for (QAction* a : {A_Refresh, A_Insert, A_Remove, A_Report, A_Cfg})
        buttons.append({a, a->objectName() + QStringLiteral("Btn")});
    AddButtons(buttons, QStringLiteral("CloseBtn"));

    // The tree's width travels with the placement too.
    FormStorage.OnRestorePlacement = [this, restore = FormStorage.OnRestorePlacement](TCustomIniFile& Ini,
                                                                                       const QString& Section) {
        // The former handler was copied into the lambda before the assignment replaced it.
        // Dropping this call would lose the placement of the form itself; it also runs first, so
        // the tree's width is set over an already restored form.
        restore(Ini, Section);
        // Zero stands for a missing entry, for instance on the first start, and leaves the tree's
        // width as it is.
        const int width = Ini.ReadInteger(Section, QStringLiteral("TreeWidth"), 0);
        if (width > 0)
            Tree->resize(width, Tree->height());
    };
    FormStorage.OnSavePlacement = [this, save = FormStorage.OnSavePlacement](TCustomIniFile& Ini,
                                                                              const QString& Section) {
        // Chained like the restoring above: the form's own placement is written first, then the
        // width under the same section and key that the restoring reads.
        save(Ini, Section);
        Ini.WriteInteger(Section, QStringLiteral("TreeWidth"), Tree->width());
    };
}

TGrfInfoDlg::~TGrfInfoDlg() = default;

void TGrfInfoDlg::Execute()
{
    // Checked before anything is looked up or built; without the right neither the dialog nor the
    // refresh at the end runs.
    if (!HasFilesRight(QStringLiteral("InfoTable"))) {
        Warning(QStringLiteral("Nemáte oprávnění editovat tabulku připojených aplikačních souborů!"));
        return;
    }
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    // Empty when the graphic layer is missing or is of another class; the method then ends
    // silently.
    const TLayerGRFPtr layer = layers ? std::dynamic_pointer_cast<TLayerGRF>(layers->GetGrf()) : nullptr;
    if (!layer)
        return;
    // Covers the construction as well as the run, since the dialog may fail in either. After a
    // reported Exception the method goes on to the refresh, because files may have been changed
    // before the failure.
    try {
        TGrfInfoDlg dlg(layer);
        dlg.DoExecute();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TGrfInfoDlg"));
    }
    if (const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr)
        gui->RefreshControls();
}

void TLayerGRF::InfoBrowse()
{
    // The dialog may rename, delete or restructure files: nothing of an
    // operation may keep one open, nor the cache a stale copy.
    ReleaseHeld();
    // The pointer is kept for the second clearing, so the same cache is emptied before and after
    // the dialog.
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    if (cache)
        cache->Clear();
    TGrfInfoDlg::Execute();
    // The dialog opens files and may change them, so what was cached meanwhile is dropped too.
    // This has to come before the active file is updated and the display redefined, or they could
    // work from stale copies.
    if (cache)
        cache->Clear();
    // From here on the steps run even when the user was refused or changed nothing, as Execute
    // reports no result.
    if (ILayerGrfFiles* files = Files())
        files->UpdateActiveFile();
    TTwLayerDisplay::Redefine();
    if (const auto& update = LayerGrfToolBarHooks().ActiveLevelUpdateData)
        update();
}

std::shared_ptr<ILayerGrfCfg> TGrfInfoDlg::Cfg() const
{
    // Null without a layer or when its configuration lacks the graphic interface. The index-based
    // overrides below use the result directly, so they rely on a layer with that configuration.
    return FLayer ? std::dynamic_pointer_cast<ILayerGrfCfg>(FLayer->Cfg()) : nullptr;
}

TGrfInfoDlg::TGrfInfoRec* TGrfInfoDlg::Rec(QTreeWidgetItem* Item) const
{
    // The checked cast gives null for a null item and for one that NewNode did not make, so
    // callers may pass the tree's current item as it is.
    auto* item = dynamic_cast<TInfoItem*>(Item);
    return item ? &item->R : nullptr;
}

QTreeWidgetItem* TGrfInfoDlg::NewNode() const
{
    // Rows must be made here: Rec recognises a row by this class, and the record lives inside the
    // item and goes with it. The caller takes over the new item.
    return new TInfoItem;
}

QString TGrfInfoDlg::Database() const
{
    return GrfDatabase();
}

QString TGrfInfoDlg::FileTableAt(int Index) const
{
    return Cfg()->GetFileTableName(Index);
}

QString TGrfInfoDlg::FilePasswordAt(int Index) const
{
    return Cfg()->GetFilePassword(Index);
}

void TGrfInfoDlg::SetFilePassword(int Index, const QString& Password)
{
    const std::shared_ptr<ILayerGrfCfg> cfg = Cfg();
    // The configuration sets table and password in one call, so the present table name is read and
    // handed back to keep it.
    cfg->FileSetTable(Index, cfg->GetFileTableName(Index), Password);
}

void TGrfInfoDlg::ReadNode(TFileRec& Rec, const QString& Password, bool Public)
{
    // The cast holds because FileRec of this dialog hands out the records of its own rows, which
    // are TGrfInfoRec. The password comes from the caller; the database is that of the graphic
    // layer.
    ReadInfo(static_cast<TGrfInfoRec&>(Rec), ltGrf, GrfDatabase(), Password, Public, TableSize);
}

void TGrfInfoDlg::ReadInfo(TGrfInfoRec& R, TLayerType Layer, const QString& Database, const QString& Password,
                           bool Public, const std::function<int64_t(const QString&, const QString&)>& Size)
{
    // Both ways report a failure through R.Error and a null file. The private opening belongs to
    // this method, which closes it at the end; the shared one is left alone.
    const IGrfFilePtr file = Public ? TGrfFile::PublicOpen(Layer, Database, R.TableName, Password, R.Error)
                                    : TGrfFile::Open(Database, R.TableName, Password, false, R.Error);
    // Reset before the result is looked at, so a row that opened on an earlier fill and fails now
    // does not keep its old statistics. Size goes to -1, which GrfInfoSizeText shows as empty.
    R.Count = 0;
    R.Levels.clear();
    R.Kinds = 0;
    R.Size = -1;
    R.LowVersion = TVersion();
    R.HighVersion = TVersion();
    if (!file)
        return;
    // ShowInfo judges success by the error number alone, so whatever the opening may have left
    // there is wiped once the file is open.
    R.Error = TIdaError();
    // A file may open and yet give no system information; the row then counts as opened, with no
    // objects and an unknown size.
    if (const IGrfSystemInfoPtr info = file->GetSystemInfo()) {
        R.Count = info->GetGlobalCount();
        R.Levels = info->GetIncludedLevels();
        R.Kinds = uint16_t(info->GetIncludedKinds().ToMask());
        R.LowVersion = info->GetGlobalMinVersion();
        R.HighVersion = info->GetGlobalMaxVersion();
        // The size does not come from the file but from the function passed in; without one it
        // stays unknown.
        R.Size = Size ? Size(Database, R.TableName) : -1;
    }
    if (!Public)
        file->Close();
}

void TGrfInfoDlg::ShowNode(QTreeWidgetItem* Item)
{
    const TGrfInfoRec& r = *Rec(Item);
    const std::shared_ptr<ILayerGrfCfg> cfg = Cfg();
    // The mark tells whether the configuration holds a password for the table, which is
    // independent of whether the file opened with it.
    ShowInfo(Item, r, cfg && !cfg->FilePassword(r.TableName).isEmpty(), GrfInfoSizeText(r.Size));
}

void TGrfInfoDlg::ShowInfo(QTreeWidgetItem* Item, const TGrfInfoRec& r, bool HasPassword, const QString& SizeText)
{
    // Decides the whole row: the statistics of a failed file are blank, so the zeros set by
    // ReadInfo are not read as an empty file.
    const bool opened = r.Error.Number == idaNone;
    Item->setText(colFile, r.TableName);
    // The default brush in the other case matters: it takes the blue off a row that is shown again
    // after it stopped being new. The versions column below does the same with its red.
    Item->setForeground(colFile, r.New ? QBrush(Qt::blue) : QBrush());
    Item->setIcon(colPassword, HasPassword ? Image(ImgPassword) : QIcon());
    Item->setText(colState, IdaErrorMessage(r.Error.Number));
    Item->setIcon(colState, Image(opened ? ImgOpened : ImgFailed));
    Item->setForeground(colState, QBrush(opened ? QColor(Qt::darkGreen) : QColor(Qt::red)));
    Item->setText(colObjects, opened ? FloatToStrGrouped(3, false, r.Count) : QString());
    Item->setTextAlignment(colObjects, Qt::AlignRight | Qt::AlignVCenter);
    Item->setText(colKinds, opened ? KindsToLetters(r.Kinds) : QString());
    Item->setText(colLevels, opened ? LevelsToStr(r.Levels) : QString());
    Item->setText(colSize, opened ? SizeText : QString());
    Item->setTextAlignment(colSize, Qt::AlignRight | Qt::AlignVCenter);
    Item->setText(colVersions, opened ? GrfInfoVersionText(r.Count, r.LowVersion, r.HighVersion) : QString());
    Item->setForeground(colVersions,
                        opened && GrfInfoVersionTooNew(r.HighVersion) ? QBrush(Qt::red) : QBrush());
}

void TGrfInfoDlg::UpdateControls()
{
    const int count = Tree->topLevelItemCount();
    const QStringList selected = SelectedNames();
    // Most operations act on a single file, so they need exactly one selected name; two selected
    // files disable them just as none does.
    const bool one = selected.size() == 1;
    SelectAllMnu->setEnabled(count > 0);
    InvertAllMnu->setEnabled(count > 0);
    for (QAction* a : {ToogleVisibilityMnu, SetVisibilityMnu, ClearVisibilityMnu})
        a->setEnabled(!selected.isEmpty());
    A_Remove->setEnabled(!selected.isEmpty());
    A_Cfg->setEnabled(one);

    const struct
    {
        QAction* Item;
        const char* Right;
    } fileItems[] = {{CreateMnu, "New"},       {DeleteMnu, "Delete"},
                     {RenameMnu, "Rename"},    {DuplicateMnu, "Duplicate"},
                     {ChangePasswordMnu, "ChangePassword"}, {AdoptMnu, "Adopt"},
                     {PackMnu, "Pack"},        {RenewInfoMnu, "RenewFileInfo"}};
    for (const auto& f : fileItems) {
        // The right decides whether an item is seen, the selection whether it can be used.
        // Creation is the exception that is enabled without a selected file.
        f.Item->setVisible(HasFilesRight(QString::fromLatin1(f.Right)));
        f.Item->setEnabled(f.Item == CreateMnu || one);
    }
    InfoMnu->setEnabled(one);
    const IGrfLayerAppPtr app = FLayer ? FLayer->App() : nullptr;
    // The two database items make sense only when the application defines at least one database;
    // otherwise they are hidden whatever the rights are.
    const bool databases = app && app->GetDatabaseCount() > 0;
    DbMnu->setVisible(databases && HasFilesRight(QStringLiteral("Db")));
    // Unlike its neighbours this works with several files at once, as DbMnuClick goes through the
    // whole selection.
    DbMnu->setEnabled(!selected.isEmpty());
    CodeChangesMnu->setVisible(databases && HasFilesRight(QStringLiteral("CodeChanges")));
    CodeChangesMnu->setEnabled(one);

    bool anyVisible = false;
    bool access = false;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (one) {
        QString msg;
        // Asked once before the loop, since the answer is the same for the seven editors, and not
        // at all unless one file is selected. The message is not shown here.
        access = asc && FLayer && asc->SyncTableAccess(FLayer->WorkDatabaseName(), selected.first(), false, msg);
    }
    for (QAction* a : EditMnu->actions()) {
        const TEditItem* e = EditItemOf(a);
        a->setVisible(HasRight(EditRight(*e)));
        anyVisible = anyVisible || a->isVisible();
        QString log;
        // The order of the conditions spares the application's check when there is no single
        // accessible file or the item needs no tool. The reason in log is dropped here;
        // EditMnuClick asks again and shows it.
        a->setEnabled(one && access &&
                      (e->Tool == fanNone || (app && app->FileAccessTool(selected.first(), e->Tool, log))));
    }
    // With every item hidden for lack of rights the menu would open empty, so it is disabled.
    EditMnu->setEnabled(anyVisible);
    // Czech counts take three forms: 1 soubor, 2 soubory, 5 souborů.
    StatusBar->showMessage(QStringLiteral(" ") +
                           CzechCount(count, QStringLiteral("soubor"), QStringLiteral("soubory"), QStringLiteral("souborů")));
}

void TGrfInfoDlg::Refill()
{
    // The tree comes first, because UpdateControls takes the count and the selection from its
    // rows.
    FillTree();
    UpdateControls();
}

// --- "Soubor" --------------------------------------------------------------------------

void TGrfInfoDlg::CreateMnuClick()
{
    // The focused file, if there is one, serves as the pattern for the new one; without it the
    // file is made from the sections of the application.
    const QString base = FocusedName();
    QString caption = QStringLiteral("Vytvořit nový aplikační soubor");
    if (!base.isEmpty())
        caption += QStringLiteral(" (podle souboru ") + base + u')';
    QString name, password, again;
    // Preset to true, so the check boxes start ticked. The dialog writes back into these
    // variables, which therefore must outlive it.
    bool levels = true, palette = true, linkTable = true, pointDefs = true;
    const QStringList sections = FLayer && FLayer->App() ? FLayer->App()->GetLevelSections() : QStringList();
    TInputEditDlg dlg;
    dlg.AddString(QStringLiteral("Název"), 250, name, 56, ipRequired);
    dlg.AddString(QStringLiteral("Heslo"), 100, password, 0, 0, QLatin1Char('*'));
    dlg.AddString(QStringLiteral("Zopakovat"), 100, again, 0, 0, QLatin1Char('*'));
    // The check rows bind plain bools, which a vector<bool> cannot hand out.
    std::unique_ptr<bool[]> sectionBoxes(new bool[size_t(sections.size()) + 1]());
    // The two groups of boxes exclude each other. With a pattern the section boxes stay false and
    // the chosen list ends up empty; without one the four flags are passed on as true. The array
    // has one spare element, so it is not empty even without sections.
    if (!base.isEmpty()) {
        dlg.AddCheck(QStringLiteral("Doplnit vrstvy"), levels, 0);
        dlg.AddCheck(QStringLiteral("Doplnit paletu"), palette, 0);
        dlg.AddCheck(QStringLiteral("Doplnit tabulku definičních souborů"), linkTable, 0);
        dlg.AddCheck(QStringLiteral("Doplnit definice bodových objektů"), pointDefs, 0);
    } else {
        for (qsizetype i = 0; i < sections.size(); ++i)
            dlg.AddCheck(sections.at(i), sectionBoxes[size_t(i)], 0);
    }
    if (!dlg.Execute(caption))
        return;
    // Compared before anything is created, so a slip in typing leaves no file behind.
    if (password != again) {
        Warning(Mismatch);
        return;
    }
    QStringList chosen;
    for (qsizetype i = 0; i < sections.size(); ++i)
        if (sectionBoxes[size_t(i)])
            chosen << sections.at(i);
    FLayer->FileCreate(base, name, password, chosen, levels, palette, linkTable, pointDefs);
    Refill();
}

void TGrfInfoDlg::DeleteMnuClick()
{
    const QString name = FocusedName();
    // The empty name is tested first, so without a focused file no question appears. The same
    // order is used in the other handlers that ask.
    if (name.isEmpty() || !MessageQuestion(QStringLiteral("Skutečně odstranit aplikační soubor ") + Html(name) +
                                           QStringLiteral("?<Br>Grafické objekty i interní databáze budou ztraceny!")))
        return;
    FLayer->FileDelete(name);
    Refill();
}

void TGrfInfoDlg::RenameMnuClick()
{
    const QString name = FocusedName();
    QString newName;
    if (name.isEmpty() || !TInputEditDlg::Execute(QStringLiteral("Přejmenovat aplikační soubor ") + name,
                                                  QStringLiteral("Nový název"), 250, newName, 56, ipRequired))
        return;
    FLayer->FileRename(name, newName);
    Refill();
}

// Password goes in as typed and comes out as the form that opened the file. The callers must pass
// this changed value on to the layer, not a copy made earlier; on failure it stays as typed.
bool TGrfInfoDlg::VerifyPassword(const QString& Name, QString& Password)
{
    const QString database = GrfDatabase();
    TIdaError error;
    // The opening is just a trial. The file is closed at once so that it does not stand in the way
    // of the operation that follows.
    if (IGrfFilePtr file = TGrfFile::Open(database, Name, Password, false, error)) {
        file->Close();
        return true;
    }
    // Tested before the digest is made, as the digest is defined over the bytes of that code page
    // alone.
    if (IsAnsiText(Password)) {
        const QString digest = Md5LowerHex(Password);
        TIdaError second;
        if (IGrfFilePtr file = TGrfFile::Open(database, Name, digest, false, second)) {
            file->Close();
            Password = digest;
            return true;
        }
    }
    // Reports the error of the password as typed; that of the digest attempt is left out, as the
    // user never entered a digest.
    MessageOpenError(AppFileSubject, database, Name, error);
    return false;
}

void TGrfInfoDlg::DuplicateMnuClick()
{
    const QString name = FocusedName();
    if (name.isEmpty())
        return;
    QString newName, oldPassword, newPassword, again;
    TInputEditDlg dlg;
    dlg.AddString(QStringLiteral("Nový název"), 200, newName, 250, ipRequired);
    dlg.AddString(QStringLiteral("Staré heslo"), 100, oldPassword, 0, 0, QLatin1Char('*'));
    dlg.AddString(QStringLiteral("Nové heslo"), 100, newPassword, 0, 0, QLatin1Char('*'));
    dlg.AddString(QStringLiteral("Zopakovat"), 100, again, 0, 0, QLatin1Char('*'));
    // The old password is tried only after the dialog is confirmed, and before the new ones are
    // compared, so a wrong old password is reported first.
    if (!dlg.Execute(QStringLiteral("Zkopírovat aplikační soubor ") + name) || !VerifyPassword(name, oldPassword))
        return;
    if (newPassword != again) {
        Warning(Mismatch);
        return;
    }
    FLayer->FileDuplicate(name, oldPassword, newName, newPassword);
    Refill();
}

void TGrfInfoDlg::ChangePasswordMnuClick()
{
    const QString name = FocusedName();
    if (name.isEmpty())
        return;
    // Comes before the input, so the user reads about the risk before typing a new password.
    OptionalWarningMsg(QStringLiteral("Varování při použití hesla"),
                       QStringLiteral("Zaheslování souboru znemožní jakýkoliv přístup k obsahu souboru bez znalosti "
                                      "hesla<br>Ztráta hesla vede ke ZTRÁTĚ VŠECH DAT v souboru bez možnosti "
                                      "obnovení!"));
    QString oldPassword, newPassword, again;
    TInputEditDlg dlg;
    dlg.AddString(QStringLiteral("Staré heslo"), 100, oldPassword, 0, 0, QLatin1Char('*'));
    dlg.AddString(QStringLiteral("Nové heslo"), 100, newPassword, 0, 0, QLatin1Char('*'));
    dlg.AddString(QStringLiteral("Zopakovat"), 100, again, 0, 0, QLatin1Char('*'));
    if (!dlg.Execute(QStringLiteral("Změnit heslo souboru ") + name) || !VerifyPassword(name, oldPassword))
        return;
    if (newPassword != again) {
        Warning(Mismatch);
        return;
    }
    // Here oldPassword may already be the digest put in by VerifyPassword, which is what the file
    // really opens with.
    FLayer->FileChangePassword(name, oldPassword, newPassword);
    Refill();
}

void TGrfInfoDlg::AdoptMnuClick()
{
    const QString name = FocusedName();
    if (name.isEmpty() ||
        !MessageQuestion(QStringLiteral("Změnit aplikaci a vlastníka souboru ") + Html(name) + QStringLiteral("?")))
        return;
    FLayer->FileAdopt(name);
    Refill();
}

void TGrfInfoDlg::PackMnuClick()
{
    const QString name = FocusedName();
    if (name.isEmpty() || !MessageQuestion(QStringLiteral("Stlačit volné místo v souboru ") + Html(name) +
                                           QStringLiteral("?<br>(musí být exkluzivní přístup)")))
        return;
    FLayer->FilePack(name);
    Refill();
}

void TGrfInfoDlg::DbMnuClick()
{
    // Takes the selection, not the focus, so the run may cover many files; their number appears in
    // the caption and sets the length of the progress.
    const QStringList selected = SelectedNames();
    if (selected.isEmpty())
        return;
    bool create = false, restructure = false;
    TInputEditDlg dlg;
    dlg.AddCheck(QStringLiteral("Založit neexistující"), create, 0);
    dlg.AddCheck(QStringLiteral("Restrukturalizovat"), restructure, 0);
    if (!dlg.Execute(QStringLiteral("Správa interních databází (") + QString::number(selected.size()) + u')'))
        return;
    ProgressInit(pmProgress, int(selected.size()), QStringLiteral("Primární databáze"), AbortQuestion);
    // Created right after the start of the progress, so the progress is ended on each way out:
    // after the last file, on interruption and on an exception that is not caught below.
    TProgressDoneGuard done;
    for (const QString& name : selected) {
        // Looked at between files, so a file whose databases are being rebuilt is finished before
        // the run stops.
        if (ProgressInterrupted())
            break;
        ProgressInfo(Html(name));
        // Caught inside the loop, so one failing file is noted in the progress and the others
        // still get their turn. If the primary database fails, the application's databases of that
        // file are skipped.
        try {
            FLayer->FilePrimaryDb(name, create, restructure);
            if (const IGrfLayerAppPtr app = FLayer->App())
                app->ManageApplicationDb(name, create, restructure);
        } catch (const Exception& e) {
            ProgressError(Html(e.Message()));
        }
        // Stands outside the try block, so a failed file counts too and the bar can reach its end.
        ProgressIncrement(1);
    }
}

void TGrfInfoDlg::CodeChangesMnuClick()
{
    const QString name = FocusedName();
    if (!name.isEmpty())
        FLayer->FileCodeChanges(name);
}

void TGrfInfoDlg::RenewInfoMnuClick()
{
    const std::shared_ptr<ILayerGrfCfg> cfg = Cfg();
    // Tells the common code where the cached information of a file is kept, by way of its index in
    // the configuration. The lambda only borrows cfg, so it must not be kept beyond this call.
    RenewSystemInfo([&cfg](const QString& Name) { return cfg->GetFileReadCache(cfg->GetFileIndex(Name)); });
}

void TGrfInfoDlg::InfoMnuClick()
{
    const QString name = FocusedName();
    if (!name.isEmpty())
        FLayer->FileInfo(name);
}

// --- "Editovat" ------------------------------------------------------------------------

void TGrfInfoDlg::EditMnuClick(QAction* Item)
{
    const TEditItem* e = EditItemOf(Item);
    const QStringList selected = SelectedNames();
    const std::shared_ptr<ILayerGrfCfg> cfg = Cfg();
    // A foreign action, an empty selection or a missing configuration ends the handler quietly;
    // UpdateControls normally keeps the items disabled without a selected file.
    if (!e || selected.isEmpty() || !cfg)
        return;
    const QString name = selected.first();
    // Checked again although the item is hidden without the right, since the handler can be called
    // directly and the state of the menu may be older than the rights.
    if (!HasRight(EditRight(*e))) {
        Warning(QString::fromUtf8(e->Refusal));
        return;
    }
    QString log;
    const IGrfLayerAppPtr app = FLayer->App();
    // Skipped for items without a tool and when there is no application object. The text shown is
    // the reason the application gave.
    if (e->Tool != fanNone && app && !app->FileAccessTool(name, e->Tool, log)) {
        Warning(Html(log));
        return;
    }
    // The editor gets all it needs to open the file by itself. The right goes as one path, for the
    // levels "Tools\Grf\ActiveFile\EditObjLevels".
    QVariantMap params{{QStringLiteral("DatabaseName"), GrfDatabase()},
                       {QStringLiteral("TableName"), name},
                       {QStringLiteral("Password"), cfg->FilePassword(name)},
                       {QStringLiteral("Right"), EditRight(*e).join(u'\\')}};
    if (*e->LinkType)
        params.insert(QStringLiteral("LinkType"), QString::fromLatin1(e->LinkType));
    if (e->Tool == fanPalette)
        params.insert(QStringLiteral("LayerType"), int(ltGrf));
    // The editor is made by its class name, so this dialog does not depend on its header; a new
    // row in EditItems needs a class registered under that name.
    const bool changed = RunClassCreator(QString::fromLatin1(e->Editor), params, QStringLiteral("TGrfInfoDlg"));
    // New levels change what the edited file's display configuration offers
    // (the file chosen in the list, which need not be the active one): its
    // levels are drawn and identified only once its configuration knows them.
    if (e->Tool == fanLevels && changed)
        if (const IGrfFileCfgPtr fileCfg = cfg->GetFileCfg(cfg->GetFileIndex(name)))
            fileCfg->Update();
}

// --- actions ---------------------------------------------------------------------------

bool TGrfInfoDlg::ChooseFile(QString& Table, QString& Password)
{
    return ChooseTableOf(ftGrf, Table, Password);
}

bool TGrfInfoDlg::AcceptsTable(const QString& Table)
{
    QString log;
    // The layer's own rule for table names decides; its explanation is not passed on, the caller
    // learns just yes or no.
    return FLayer->ValidGrfTableName(Table, log);
}

void TGrfInfoDlg::TestOpen(const QString& Table, TIdaError& Error)
{
    // Tries the table without a password and closes it at once. The result is not returned but
    // left in Error, which the caller has to read.
    if (const IGrfFilePtr file = TGrfFile::Open(GrfDatabase(), Table, QString(), false, Error))
        file->Close();
}

bool TGrfInfoDlg::ConfirmDetach(const QString& TableName)
{
    // A file without a stored password is detached without a question, because detaching it loses
    // nothing that is needed to open it again. For a protected one the stored password would go
    // with the row.
    return FilePassword(TableName).isEmpty() ||
           MessageQuestion(QStringLiteral("Odpojit zaheslovaný soubor ") + Html(TableName) +
                           QStringLiteral("?<br>Ztráta hesla může vést ke ZTÁTĚ VŠECH DAT v souboru bez možnosti "
                                          "obnovení!"));
}
