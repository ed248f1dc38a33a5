/*
 * Runs a modal editor for the graphic styles of one theme, merging application styles, the
 * standard table and the user's private table into one tree. DoExecute opens the files, reads both
 * tables, takes the lock when the user may change the standard table, loads the tree and gives the
 * lock back after the dialog. A selection change first stores the attribute frame's edits into the
 * styles in FLoaded, then loads the frame from the new selection. Marked styles are the ones OK
 * carries into the tables, while removing and renaming change the tables in memory at once;
 * sbtOKClick then writes them to the files. FInChange keeps the tree's selection and check
 * callbacks quiet while the code itself changes the tree.
 */
#include "kernel/attributes/ObjStylesDlg.h"

#include "kernel/attributes/AttrDlgParts.h"
#include "kernel/attributes/frame/GrfAttributesFrame.h"
#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/Format.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/IStream.h"
#include "kernel/base/IniFile.h"
#include "kernel/base/gui/ScreenCursor.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/StatusBar.h"
#include "kernel/definitions/ObjPalette.h"
#include "kernel/definitions/ObjStyles.h"
#include "kernel/definitions/ObjThemes.h"
#include "kernel/definitions/gui/DefsDlg.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/objects/GrfObject.h"
#include "kernel/objects/ObjectFactory.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>

// Path of the right that, together with write access to the table, lets the user save as standard;
// BeforeExecute asks for it.
const QString TfrmObjStyles::RightName = QStringLiteral("Tools\\Grf\\Styles\\EditObjStyles\\SaveToDefault");
// This table lies in the configuration database, not beside the standard styles. The user's number
// in the object identity tells one user's styles from another's.
const QString TfrmObjStyles::PrivateTableName = QStringLiteral("PrivateStyles");

namespace {

const QChar Backslash = u'\\';
// The kinds a style may have, in the order the input dialogs offer them.
const uint8_t StyleKinds[] = {1, 2, 3, 4, 5, 6, 7, 9};
// The object kind under which BeforeExecute looks for the colour palette in the standard file.
constexpr uint8_t PaletteKind = 130;

using attrdlg::App;
using attrdlg::Locks;
using attrdlg::Warning;

// Null without Map or its configuration manager, so callers test the result and then leave the
// frame's settings alone.
IMapCfgStoragePtr UserCfg()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDyn() : nullptr;
}

// Indexes GrfKindNames directly, so Kind must be a valid index of that table.
QString KindName(uint8_t Kind) { return GrfKindNames[Kind]; }

// Keeps the order of StyleKinds, because actAddStyleExecute turns the chosen combo index back into
// a kind through that array: index 7 is kind 9, not 8.
QStringList KindNames()
{
    QStringList names;
    for (uint8_t k : StyleKinds)
        names << KindName(k);
    return names;
}

// Null when the kind gives no graphic object. LoadStyleTree relies on that to skip records it
// cannot show.
std::shared_ptr<IGrfObject> NewStyleObject(uint8_t Kind)
{
    auto obj = std::dynamic_pointer_cast<IGrfObject>(CreateMapObjectByKind(Kind));
    if (obj) {
        obj->SetLayerType(ltGrf);
        obj->SetDefinition(gdStyle);
    }
    return obj;
}

// Serialises a table so that two states of it can be compared byte by byte. The result is empty
// for a table that is not a map object.
QByteArray NVBytes(const std::shared_ptr<IObjStyles>& Table)
{
    TMemoryIStream stream;
    if (const auto obj = std::dynamic_pointer_cast<IMapObject>(Table))
        obj->SaveToStream(stream);
    return stream.Data();
}

// The part of a path after its last "\" (all of it without one).
QString LastPart(const QString& Path) { return Path.mid(Path.lastIndexOf(Backslash) + 1); }

// The placeholder takes the refused character; RenameStyle fills in the backslash, which would
// otherwise split the name into folders.
const QString ReservedMessage = QStringLiteral("Název nesmí obsahovat rezervovaný znak \"%s\"!<br>Zadejte prosím název znovu.");

} // namespace

TfrmObjStyles::TfrmObjStyles(QWidget* Owner) : TxForm(Owner)
{
    setObjectName(QStringLiteral("frmObjStyles"));
    setWindowTitle(QStringLiteral("Editor stylů"));
    // The placement is stored under the object name, so the name has to be set first, and changing
    // it would lose the users' stored layout.
    FormStorage.Section = objectName();
    CreateLayout();
}

// The last of three places that give the lock back; ReleaseLock does nothing when an earlier one
// already did.
TfrmObjStyles::~TfrmObjStyles() { ReleaseLock(); }

// Creates the controls and wires the tree's callbacks to the methods below. The header menu takes
// its captions and check marks from the columns, so the columns have to exist before it.
void TfrmObjStyles::CreateLayout()
{
    trvStyles = new TcrTreeView(this);
    trvStyles->SetName(QStringLiteral("trvStyles"));
    TStringTreeOptions& options = trvStyles->TreeOptions();
    TVTSelectionOptions selection = options.SelectionOptions();
    selection.Include(toMultiSelect);
    selection.Include(toFullRowSelect);
    // Keeps a multiple selection on one level of the tree. actRemoveStyleExecute lifts this for a
    // while, because it selects nodes on several levels.
    selection.Include(toLevelSelectConstraint);
    selection.Include(toRightClickSelect);
    options.SetSelectionOptions(selection);
    TVTMiscOptions misc = options.MiscOptions();
    misc.Include(toEditable);
    misc.Include(toCheckSupport);
    misc.Exclude(toToggleOnDblClick);
    options.SetMiscOptions(misc);
    TVTAutoOptions autoOptions = options.AutoOptions();
    autoOptions.Include(toAutoSort);
    options.SetAutoOptions(autoOptions);
    TVTPaintOptions paint = options.PaintOptions();
    paint.Include(toShowTreeLines);
    paint.Include(toShowButtons);
    paint.Include(toShowRoot);
    options.SetPaintOptions(paint);
    TVTHeader& header = trvStyles->Header();
    TVTHeaderOptions headerOptions = header.Options();
    headerOptions.Include(hoVisible);
    headerOptions.Include(hoShowSortGlyphs);
    header.SetOptions(headerOptions);
    // The order must match colName, colKind and colIdent, which are used as indexes into these
    // columns.
    const struct
    {
        const char* Caption;
        int Width;
    } columns[] = {{"Název stylu", 210}, {"Druh", 136}, {"Identifikátor", 10}};
    for (const auto& c : columns) {
        TVirtualTreeColumn* column = header.Columns().Add();
        column->SetText(QString::fromUtf8(c.Caption));
        column->SetWidth(c.Width);
    }
    TVTColumnOptions identOptions = header.Columns().Items(colIdent)->Options();
    // The identifier column starts hidden; the header menu can show it.
    identOptions.Exclude(coVisible);
    header.Columns().Items(colIdent)->SetOptions(identOptions);
    header.SetMainColumn(colName);
    header.SetSortColumn(colName);
    header.SetSortDirection(sdAscending);
    if (const TBtnImageList* shared = SharedButtonImages()) {
        // The list keeps the index numbers of the shared list, so the image methods can return
        // those numbers directly. The largest is 511, hence 512 entries; the ones not filled stay
        // empty icons.
        QList<QIcon> images(512);
        for (const int i : {81, 82, 126, 127, 511})
            images[i] = shared->GetIcon(i);
        trvStyles->SetImages(images);
    }

    trvStyles->OnGetText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, TVSTTextType,
                                  QString& Text) { Text = CellText(Node, Column); };
    trvStyles->OnPaintText = [this](TCustomVirtualStringTree*, QPainter& Canvas, PVirtualNode Node, int,
                                    TVSTTextType) {
        if (Bold(Node)) {
            QFont f = Canvas.font();
            f.setBold(true);
            Canvas.setFont(f);
        }
        if (Grey(Node))
            Canvas.setPen(QColor(Qt::gray));
    };
    trvStyles->OnGetImageIndex = [this](TCustomVirtualStringTree*, PVirtualNode Node, TVTImageKind Kind, int Column,
                                        bool&, int& Index) {
        // Images belong to the name column. Index -1 is let through as well, for a request that
        // names no column.
        if (Column != colName && Column != -1)
            return;
        if (Kind == ikOverlay)
            Index = OverlayImage(Node);
        else if (Kind == ikNormal || Kind == ikSelected)
            Index = NormalImage(Node);
    };
    // Compares the texts shown, so the order follows what the user reads in that column and not
    // the stored names.
    trvStyles->OnCompareNodes = [this](TCustomVirtualStringTree*, PVirtualNode A, PVirtualNode B, int Column,
                                       int& Result) { Result = AnsiCompareText(CellText(A, Column), CellText(B, Column)); };
    // Uses the name part and not the caption: RenameStyle changes the caption alone, so the node
    // keeps this name after a rename.
    trvStyles->OnGetNodeName = [this](TcrCustomTreeView*, PVirtualNode Node, QString& NodeName) {
        if (const TStyleNode* d = Data(Node))
            NodeName = d->NameSegment;
    };
    // Check states set by the code under FInChange must not count as a click, or they would flip
    // the marks they are meant to show.
    trvStyles->OnChecked = [this](TCustomVirtualStringTree*, PVirtualNode Node) {
        if (!FInChange)
            ToggleMark(Node);
    };
    // Editing in place. Application styles and folders are passed over, and a name that
    // RenameStyle refuses leaves the node's data, and so its caption, as it was.
    trvStyles->OnNewText = [this](TCustomVirtualStringTree*, PVirtualNode Node, int Column, const QString& Text) {
        const TStyleNode* d = Data(Node);
        if (Column == colName && d && !d->AppDefined && !IsFolder(Node, *d))
            RenameStyle(Node, Text);
    };
    // FLoaded holds plain node pointers. A freed node has to leave it, or the next StoreFrameEdits
    // would read freed memory.
    trvStyles->OnFreeNode = [this](TCustomVirtualStringTree*, PVirtualNode Node) { FLoaded.removeAll(Node); };
    if (QItemSelectionModel* model = trvStyles->selectionModel())
        connect(model, &QItemSelectionModel::selectionChanged, this, [this] {
            // SelectOnly and actRemoveStyleExecute change the selection in several steps under
            // FInChange and call trvStylesChange once themselves when they are done.
            if (!FInChange)
                trvStylesChange();
        });
    trvStyles->installEventFilter(this);

    pmnHeaderStyles = new QMenu(this);
    pmnHeaderStyles->setObjectName(QStringLiteral("pmnHeaderStyles"));
    for (int c : {colName, colKind, colIdent}) {
        QAction* item = pmnHeaderStyles->addAction(header.Columns().Items(c)->Text());
        item->setCheckable(true);
        item->setChecked(header.Columns().Items(c)->Visible());
        // The name column's item is shown but disabled, so the user cannot hide the column that
        // carries the tree.
        item->setEnabled(c != colName);
        // Connected after setChecked, so that setting the initial state does not write the options
        // back.
        connect(item, &QAction::toggled, this, [this, c](bool On) {
            TVirtualTreeColumn* column = trvStyles->Header().Columns().Items(c);
            TVTColumnOptions o = column->Options();
            if (On)
                o.Include(coVisible);
            else
                o.Exclude(coVisible);
            column->SetOptions(o);
        });
        HeaderItems << item;
    }

    GrfAttributesFrame = TxFrame::Create<TGrfAttributesFrame>(this);
    GrfAttributesFrame->setObjectName(QStringLiteral("GrfAttributesFrame"));
    GrfAttributesFrame->OnStatusChanged = [this] { UpdateStatus(); };

    // Builds one command. An action with a shortcut is added to the tree too, and its context
    // limits the key to widgets holding the action and their children. Insert and Delete thus keep
    // their editing meaning while the focus is in a field of the attribute frame.
    const auto action = [this](const char* Name, const QString& Caption, const QKeySequence& Key, int Image,
                               void (TfrmObjStyles::*Run)()) {
        auto* a = new QAction(Caption, this);
        a->setObjectName(QString::fromLatin1(Name));
        a->setToolTip(Caption);
        a->setStatusTip(Caption);
        if (!Key.isEmpty()) {
            a->setShortcut(Key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            trvStyles->addAction(a);
        }
        if (const TBtnImageList* images = SharedButtonImages(); images && Image >= 0)
            a->setIcon(images->GetIcon(Image));
        connect(a, &QAction::triggered, this, [this, Run] { (this->*Run)(); });
        return a;
    };
    actAddStyle = action("actAddStyle", QStringLiteral("Přidat styl ..."), QKeySequence(Qt::Key_Insert), 6,
                         &TfrmObjStyles::actAddStyleExecute);
    actRemoveStyle = action("actRemoveStyle", QStringLiteral("Odstranit styl"), QKeySequence(Qt::Key_Delete), 7,
                            &TfrmObjStyles::actRemoveStyleExecute);
    actRenameStyle = action("actRenameStyle", QStringLiteral("Přejmenovat styl ..."), QKeySequence(), 8,
                            &TfrmObjStyles::actRenameStyleExecute);
    actLoadDefault = action("actLoadDefault", QStringLiteral("Načíst standard"), QKeySequence(), 26,
                            &TfrmObjStyles::actLoadDefaultExecute);
    tlbTools = new QToolBar(this);
    tlbTools->setObjectName(QStringLiteral("tlbTools"));
    pmnTools = new QMenu(this);
    pmnTools->setObjectName(QStringLiteral("pmnTools"));
    for (QAction* a : {actAddStyle, actRemoveStyle, actRenameStyle, actLoadDefault}) {
        tlbTools->addAction(a);
        pmnTools->addAction(a);
    }
    trvStyles->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(trvStyles, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& P) { pmnTools->popup(trvStyles->viewport()->mapToGlobal(P)); });
    trvStyles->header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(trvStyles->header(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint& P) { pmnHeaderStyles->popup(trvStyles->header()->mapToGlobal(P)); });

    chbSaveAsDefault = new QCheckBox(QStringLiteral(" Uložit jako standard"), this);
    chbSaveAsDefault->setObjectName(QStringLiteral("chbSaveAsDefault"));
    // Hidden until BeforeExecute has established the right to save as standard.
    chbSaveAsDefault->setVisible(false);
    sbtOK = new QPushButton(QStringLiteral("OK"), this);
    sbtOK->setObjectName(QStringLiteral("sbtOK"));
    // With autoDefault off, Enter pressed in the tree or in a field does not press this button and
    // end the dialog.
    sbtOK->setAutoDefault(false);
    // OkClick reports an error itself and returns Rejected, so the dialog closes in either case.
    connect(sbtOK, &QPushButton::clicked, this, [this] { done(OkClick()); });
    sbtCancel = new QPushButton(QStringLiteral("Návrat"), this);
    sbtCancel->setObjectName(QStringLiteral("sbtCancel"));
    sbtCancel->setAutoDefault(false);
    connect(sbtCancel, &QPushButton::clicked, this, &QDialog::reject);
    stbStyles = new TcrStatusBar(this);
    stbStyles->setObjectName(QStringLiteral("stbStyles"));
    // Panel 0 shows the number of styles, panel 1 the frame's own status; UpdateStatus addresses
    // them by these positions.
    stbStyles->Panels().Add()->SetWidth(230);
    stbStyles->Panels().Add()->SetAutoWidth(true);

    // The tree's width, its header and nodes, and the frame's settings
    // travel with the placement.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        trvStyles->LoadLayout(&Ini, Sec, false);
        const int width = Ini.ReadInteger(Sec, trvStyles->Name() + QStringLiteral("\\Width"), 0);
        // Zero means that no width has been stored yet, and the default stays.
        if (width > 0)
            trvStyles->resize(width, trvStyles->height());
        // LoadLayout may have changed which columns are visible, so the menu follows. A changed
        // check mark fires toggled, which just writes back the visibility read here.
        for (int c = 0; c < HeaderItems.size(); ++c)
            HeaderItems[c]->setChecked(trvStyles->Header().Columns().Items(c)->Visible());
        if (const IMapCfgStoragePtr cfg = UserCfg())
            GrfAttributesFrame->LoadConfiguration(cfg, Sec);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Sec) {
        trvStyles->SaveLayout(&Ini, Sec, false);
        Ini.WriteInteger(Sec, trvStyles->Name() + QStringLiteral("\\Width"), trvStyles->width());
        if (const IMapCfgStoragePtr cfg = UserCfg())
            GrfAttributesFrame->SaveConfiguration(cfg, Sec);
    };

    auto* left = new QWidget(this);
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    leftLayout->addWidget(tlbTools);
    leftLayout->addWidget(trvStyles, 1);
    auto* splitter = new QSplitter(this);
    splitter->addWidget(left);
    splitter->addWidget(GrfAttributesFrame);
    // The frame takes the extra width when the dialog grows.
    splitter->setStretchFactor(1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(chbSaveAsDefault);
    buttons->addStretch(1);
    buttons->addWidget(sbtOK);
    buttons->addWidget(sbtCancel);
    auto* main = new QVBoxLayout(this);
    main->setContentsMargins(4, 4, 4, 4);
    main->addWidget(splitter, 1);
    main->addLayout(buttons);
    main->addWidget(stbStyles);
    resize(760, 560);
}

// ---------------------------------------------------------------- running

bool TfrmObjStyles::Execute(int32_t aTheme, const QString& aDatabaseName, const QString& aPassword,
                            const QString& aTableName)
{
    QApplication::processEvents();
    try {
        std::unique_ptr<TfrmObjStyles> dialog(new TfrmObjStyles());
        dialog->FTheme = aTheme;
        dialog->FDatabaseName = aDatabaseName;
        dialog->FPassword = aPassword;
        dialog->FTableName = aTableName;
        // However the run ends, an error after locking included, the lock
        // goes with it.
        const auto release = qScopeGuard([&dialog] { dialog->ReleaseLock(); });
        // The guard was declared after the dialog and so runs while the dialog still exists. After
        // a normal run ExecuteResult has already released the lock and the guard finds nothing to
        // do.
        return dialog->DoExecute();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TfrmObjStyles"));
        return false;
    }
}

// Makes Execute available by class name. A parameter that is not given becomes 0 or an empty
// string, so a call without "StyleTheme" edits theme 0, the styles without a theme.
void TfrmObjStyles::Register()
{
    RegisterClassCreator(QStringLiteral("TfrmObjStyles"), [](QVariantMap& Params) {
        return Execute(Params.value(QStringLiteral("StyleTheme")).toInt(),
                       Params.value(QStringLiteral("DatabaseName")).toString(),
                       Params.value(QStringLiteral("Password")).toString(),
                       Params.value(QStringLiteral("TableName")).toString());
    });
}

// Reports a failed opening itself and then aborts the run, so callers use the returned file
// without testing it.
IGrfFilePtr TfrmObjStyles::OpenStylesFile(const QString& What, const QString& Database, const QString& Table)
{
    TIdaError error;
    IGrfFilePtr file = TGrfFile::Open(Database, Table, QString(), true, error);
    if (!file) {
        MessageOpenError(What, Database, Table, error);
        Abort();
    }
    return file;
}

// Reads the styles table of the current theme; Number is 0 for the standard table and the user's
// number for the private one. When the file has none, an empty table with the same identity is
// returned, so that a later write puts it where the next read looks. The result is therefore not
// null.
std::shared_ptr<IObjStyles> TfrmObjStyles::ReadStyles(const IGrfFilePtr& File, int32_t Number)
{
    const TGrfIdt idt = TGrfIdt::Make(StylesKind, 0, FTheme, Number);
    std::shared_ptr<IObjStyles> styles = std::dynamic_pointer_cast<IObjStyles>(File->ObjectRead(idt));
    if (!styles) {
        auto created = NewMapObject<TObjStyles>();
        created->SetIdt(idt);
        styles = created;
    }
    if (auto obj = std::dynamic_pointer_cast<IMapObject>(styles))
        obj->SetLayerType(ltGrf);
    return styles;
}

// Prepares the run in an order that matters: the tables are opened before they are read, the
// copies are taken before anything can change them, and the tree comes last because it shows the
// tables. Any step that fails aborts the run before the dialog appears.
void TfrmObjStyles::BeforeExecute()
{
    TxForm::BeforeExecute();
    const TScreenCursorScope hourglass(crHourGlass);
    // 1. The caption names the theme.
    QString themeName = QStringLiteral("bez tématu");
    // Themes are numbered from 1; anything lower keeps the caption for no theme. A theme whose
    // list cannot be had gives an empty name.
    if (FTheme >= 1) {
        const std::shared_ptr<ILayerGRF> layer = GrfLayer();
        const std::shared_ptr<IObjStyleThemes> themes = layer ? layer->StyleThemeObj() : nullptr;
        themeName = themes ? themes->GetThemeName(FTheme) : QString();
    }
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + themeName);
    // 2. The standard and the private styles files.
    FStandardFile = OpenStylesFile(QStringLiteral("soubor standardních stylů"), FDatabaseName, FTableName);
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // The private file is opened in this database, so its name has to be known before the second
    // OpenStylesFile.
    FCfgDatabaseName = asc ? asc->GetCfgDbName() : QString();
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    FUserNumber = admin ? int32_t(admin->ActiveUser()) : 0;
    FPrivateFile = OpenStylesFile(QStringLiteral("soubor soukromých stylů"), FCfgDatabaseName, PrivateTableName);
    // 3. Both tables, and their copies as read.
    FStandard = ReadStyles(FStandardFile, 0);
    FPrivate = ReadStyles(FPrivateFile, FUserNumber);
    if (auto obj = std::dynamic_pointer_cast<IMapObject>(FPrivate))
        obj->SetTable(FStandardFile->GetFullName());
    // sbtOKClick compares the standard table with this copy and leaves the file alone when nothing
    // differs.
    FStandardCopy = NVBytes(FStandard);
    FPrivateCopy = NVBytes(FPrivate);
    // 4. The right to save as standard.
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    QString message;
    // Both the right and access to the table are needed. If either is missing the check box stays
    // hidden, no lock is taken and OK writes the private table alone.
    FSaveAsDefaultRight = rights && rights->HasRight(RightName) && asc &&
                          asc->SyncTableAccess(FDatabaseName, FTableName, false, message);
    chbSaveAsDefault->setVisible(FSaveAsDefaultRight);
    // 5. With it, the standard table is this user's until the dialog closes.
    if (FSaveAsDefaultRight) {
        const ILockMgrPtr locks = Locks();
        const TGrfIdt idt = TGrfIdt::Make(StylesKind, 0, FTheme, 0);
        if (locks) {
            // When the lock is refused, the user sees the lock manager's reason and the dialog
            // does not open.
            if (!locks->Acquire(FDatabaseName, FTableName, idt, QStringLiteral("editace"), false)) {
                Warning(locks->LastMsg());
                Abort();
            }
            // Set only after a successful Acquire, so ReleaseLock does not give back a lock this
            // dialog does not hold.
            FLocked = true;
        }
    }
    // 6. The palette the styles' colours refer to.
    if (!FStandardFile->ObjectRead(TGrfIdt::Make(PaletteKind, 0, 0, 0))) {
        auto palette = NewMapObject<TObjPalette>();
        palette->LoadDefault();
        palette->SetLayerType(ltGrf);
        if (!FStandardFile->ObjectInsert(palette, true)) {
            MessageErrorFmt(QStringLiteral("<B>Objekt se nepodařilo zapsat!</B><BR>Objekt: <I>%s</I><BR>"
                                           "Databáze: <I>%s</I><BR>Soubor: <I>%s</I>"),
                            {QStringLiteral("Paleta barev"), FDatabaseName, FTableName}, 0);
            Abort();
        }
        // The cache was filled while the file had no palette, so it is emptied rather than
        // updated.
        if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr)
            cache->Clear();
    }
    // 7. The frame edits style definitions of the standard file.
    GrfAttributesFrame->SetLayerType(ltGrf);
    GrfAttributesFrame->SetDatabaseName(FDatabaseName);
    GrfAttributesFrame->SetTableName(FTableName);
    GrfAttributesFrame->SetStyleDefinition(true);
    // 8. The tree.
    LoadStyleTree();
}

// BeforeExecute may throw, and then neither the dialog nor ExecuteResult runs; the guard in
// Execute covers the lock in that case.
bool TfrmObjStyles::DoExecute()
{
    BeforeExecute();
    return ExecuteResult(TAplikRes::ExecDialog(*this));
}

// OkClick has finished its writes before the dialog closes, so the lock has covered them and can
// go back here, whether the user confirmed or cancelled.
bool TfrmObjStyles::ExecuteResult(int ModalResult)
{
    ReleaseLock();
    return TxForm::ExecuteResult(ModalResult);
}

// Can be called repeatedly: the flag is cleared before the lock manager is asked, so a second call
// returns at once, also after a failed release. The identity must be the one BeforeExecute
// acquired.
void TfrmObjStyles::ReleaseLock()
{
    if (!FLocked)
        return;
    FLocked = false;
    const ILockMgrPtr locks = Locks();
    if (locks && !locks->Release(FDatabaseName, FTableName, TGrfIdt::Make(StylesKind, 0, FTheme, 0)))
        Warning(locks->LastMsg());
}

// ---------------------------------------------------------------- the tree

TStyleNode* TfrmObjStyles::Data(TVirtualNode* Node) const { return trvStyles->GetNodeData<TStyleNode>(Node); }

// A folder is a node without a full name or a node with children. For the style "A\B", node A is
// created with an empty Name and is a folder, while node B carries the Name "A\B" and is a style.
bool TfrmObjStyles::IsFolder(const TVirtualNode* Node, const TStyleNode& Data)
{
    return Data.Name.isEmpty() || (Node && Node->ChildCount() > 0);
}

// Rebuilds the tree from the three sources. The order application, standard, private is the
// precedence: AddStyleNode lets a later source replace the object of the same name and kind and
// set the node's Origin. An application style "X" that the user has overridden is thus one node
// with AppDefined true and Origin soPrivate.
void TfrmObjStyles::LoadStyleTree()
{
    FInChange = true;
    trvStyles->BeginUpdate();
    const auto end = qScopeGuard([this] {
        trvStyles->EndUpdate();
        FInChange = false;
    });
    trvStyles->Clear();
    // The pointers refer to nodes that have just been cleared.
    FLoaded.clear();
    FStyleCount = 0;
    if (const IGrfAppInterfacePtr app = App())
        for (int i = 0, n = app->GetRegStyleCount(FTheme); i < n; ++i) {
            const TGrfAppStyleRec rec = app->GetRegStyleRec(FTheme, i);
            if (const auto obj = NewStyleObject(rec.Kind))
                AddStyleNode(nullptr, true, rec.Name, rec.Description, obj, soApplication);
        }
    for (const auto& [table, origin] : {std::pair{FStandard, soStandard}, std::pair{FPrivate, soPrivate}})
        for (int i = 0, n = table ? table->GetStyleCount() : 0; i < n; ++i) {
            const TStyleRec rec = table->GetStyleRec(i);
            // A record without an object, or of a kind that cannot be created, is left out of the
            // tree.
            const auto obj = rec.StyleObj ? NewStyleObject(rec.StyleObj->GetKind()) : nullptr;
            if (!obj)
                continue;
            table->StyleApply(rec.Name, *obj);
            obj->SetDefinition(gdStyle);
            AddStyleNode(nullptr, false, rec.Name, rec.Description, obj, origin);
        }
    trvStyles->SortTree(colName, sdAscending);
    UpdateStatus();
    UpdateActions();
}

// Looks among the direct children of Node, or at the top level for null, without regard to case. A
// folder matches by name alone. A style also needs an object of Kind, unless Kind is 0: a style
// "X" holding only kind 2 is found for 2 and for 0, but not for 3.
TVirtualNode* TfrmObjStyles::FindChildNode(TVirtualNode* Node, const QString& Part, uint8_t Kind)
{
    for (PVirtualNode n = trvStyles->GetFirstChild(Node ? Node : trvStyles->RootNode()); n;
         n = trvStyles->GetNextSibling(n)) {
        const TStyleNode* d = Data(n);
        if (!d || !AnsiSameText(d->NameSegment, Part))
            continue;
        if (IsFolder(n, *d))
            return n;
        if (Kind == 0 || std::any_of(d->Objects.begin(), d->Objects.end(),
                                     [Kind](const auto& O) { return O->GetKind() == Kind; }))
            return n;
    }
    return nullptr;
}

// Follows the parts of Name, creating missing folders, and then adds the object to the style of
// that name or makes a new leaf. Name "A\B\C" with Description "a\b\c" gives folders shown as a
// and b and a leaf shown as c. With Folder given, Name and Description are relative to it. Returns
// the style's node, new or found.
TVirtualNode* TfrmObjStyles::AddStyleNode(TVirtualNode* Folder, bool AppDefined, const QString& Name,
                                          const QString& Description, const std::shared_ptr<IGrfObject>& Obj,
                                          TStyleOrigin Origin)
{
    // Splitting gives at least one part, even for an empty string, so taking the last part below
    // is valid.
    const QStringList names = Name.split(Backslash);
    const QStringList descriptions = Description.split(Backslash);
    PVirtualNode current = Folder ? Folder : trvStyles->RootNode();
    // A path part is a folder; a style of the same name beside it stays a
    // style of its own, so that neither is lost.
    const auto findFolder = [&](const QString& Part) -> PVirtualNode {
        for (PVirtualNode n = trvStyles->GetFirstChild(current); n; n = trvStyles->GetNextSibling(n))
            if (const TStyleNode* d = Data(n); d && IsFolder(n, *d) && AnsiSameText(d->NameSegment, Part))
                return n;
        return nullptr;
    };
    // Stops before the last part, which is the style itself.
    for (int i = 0; i + 1 < names.size(); ++i) {
        PVirtualNode folder = findFolder(names[i]);
        if (!folder) {
            folder = trvStyles->AddChild(current);
            // Name stays empty here, and that is what makes the node a folder for IsFolder.
            TStyleNode data;
            data.AppDefined = AppDefined;
            data.Origin = Origin;
            data.NameSegment = names[i];
            // When the description has fewer parts than the name, the folder shows its name part
            // instead.
            data.DescriptionSegment = descriptions.value(i, names[i]);
            folder->Data = data;
        }
        current = folder;
    }
    QString fullName = Name;
    QString fullDescription = Description;
    if (Folder) {
        // Built from the inside out: for folder F inside G the prefix is first "F\" and then
        // "G\F\", so a style "X" gets the full name "G\F\X". The tables are searched by this full
        // name.
        QString prefix;
        for (PVirtualNode p = Folder; p && p != trvStyles->RootNode(); p = p->Parent)
            if (const TStyleNode* d = Data(p))
                prefix = d->NameSegment + Backslash + prefix;
        fullName = prefix + fullName;
        fullDescription = prefix + fullDescription;
    }
    const QString last = names.last();
    for (PVirtualNode n = trvStyles->GetFirstChild(current); n; n = trvStyles->GetNextSibling(n)) {
        TStyleNode* d = Data(n);
        if (!d || IsFolder(n, *d) || !AnsiSameText(d->NameSegment, last))
            continue;
        // Origin belongs to the node, not to each kind, so the source added last decides it for
        // the whole style.
        d->Origin = Origin;
        // A node holds one object per kind: the same kind is replaced, another kind is added
        // beside it. This is how one style can serve several kinds of objects.
        const auto same = std::find_if(d->Objects.begin(), d->Objects.end(),
                                       [&](const auto& O) { return O->GetKind() == Obj->GetKind(); });
        if (same != d->Objects.end())
            *same = Obj;
        else
            d->Objects << Obj;
        return n;
    }
    PVirtualNode leaf = trvStyles->AddChild(current);
    TStyleNode data;
    data.AppDefined = AppDefined;
    data.Origin = Origin;
    data.Name = fullName;
    data.Description = fullDescription;
    data.Objects << Obj;
    data.NameSegment = last;
    // Surplus description parts stay with the leaf: Name "A\B" with Description "x\y\z" gives
    // folder x and leaf "y\z". With too few parts the leaf shows the last one there is.
    data.DescriptionSegment = descriptions.size() >= names.size() ? descriptions.mid(names.size() - 1).join(Backslash)
                                                                  : descriptions.last();
    leaf->Data = data;
    trvStyles->SetCheckType(leaf, ctCheckBox);
    for (PVirtualNode p = current; p && p != trvStyles->RootNode(); p = p->Parent)
        trvStyles->SetCheckType(p, ctCheckBox);
    // Counts nodes. A style merged into an existing node returned above and does not raise the
    // number.
    ++FStyleCount;
    return leaf;
}

// Calls Proc for Node itself when it is a style, otherwise for the styles below it at any depth.
// Folders are not passed to Proc, so callers may treat what they get as a style.
void TfrmObjStyles::ForStyles(TVirtualNode* Node, const std::function<void(TVirtualNode*)>& Proc)
{
    const TStyleNode* d = Data(Node);
    if (d && !IsFolder(Node, *d)) {
        Proc(Node);
        return;
    }
    // The children are gathered before the first call, so a Proc that removes its own node would
    // not break the step to the next sibling.
    std::vector<PVirtualNode> children;
    for (PVirtualNode c = trvStyles->GetFirstChild(Node); c; c = trvStyles->GetNextSibling(c))
        children.push_back(c);
    for (PVirtualNode c : children)
        ForStyles(c, Proc);
}

// Counts Node itself when it is a style and gives false for a folder without styles. The walk goes
// on after a hit, but Test is not called again.
bool TfrmObjStyles::AnyStyleBelow(TVirtualNode* Node, const std::function<bool(const TStyleNode&)>& Test)
{
    bool any = false;
    ForStyles(Node, [&](PVirtualNode N) { any = any || Test(*Data(N)); });
    return any;
}

// Expands selected folders into their styles. The test for duplicates matters when a folder and a
// style in it are both selected: ToggleSelectedMarks would flip such a style twice and leave it
// unchanged.
QList<TVirtualNode*> TfrmObjStyles::SelectedStyles()
{
    QList<TVirtualNode*> out;
    for (PVirtualNode n : trvStyles->GetSortedSelection(true))
        ForStyles(n, [&](PVirtualNode S) {
            if (!out.contains(S))
                out << S;
        });
    return out;
}

// Kind 0 asks whether the standard table has the style for at least one of its kinds. A folder has
// no full name and gives false.
bool TfrmObjStyles::InStandard(const TStyleNode& Style, uint8_t Kind) const
{
    if (!FStandard || Style.Name.isEmpty())
        return false;
    if (Kind != 0)
        return FStandard->StyleExists(Style.Name, Kind);
    return std::any_of(Style.Objects.begin(), Style.Objects.end(),
                       [&](const auto& O) { return FStandard->StyleExists(Style.Name, O->GetKind()); });
}

// The display is cleared first, so that a setting the table's style does not carry cannot survive
// from the object's earlier state.
void TfrmObjStyles::ApplyFrom(const std::shared_ptr<IObjStyles>& Table, const QString& Name, IGrfObject& Obj)
{
    Obj.ClearDisplay();
    Table->StyleApply(Name, Obj);
    Obj.SetDefinition(gdStyle);
}

// Moves the attribute frame from the old selection to the new one. The order is essential: the
// edits go back to the styles in FLoaded before the frame is loaded again and FLoaded is replaced.
void TfrmObjStyles::trvStylesChange()
{
    // What the frame holds belongs to the styles it was loaded with.
    StoreFrameEdits();
    const QList<TVirtualNode*> styles = SelectedStyles();
    TDroKinds kinds;
    for (PVirtualNode s : styles)
        for (const auto& obj : Data(s)->Objects)
            kinds.Include(obj->GetKind());
    GrfAttributesFrame->BeginUpdate();
    const auto end = qScopeGuard([this] { GrfAttributesFrame->EndUpdate(); });
    PVirtualNode focused = trvStyles->FocusedNode();
    // Several selected nodes, or one focused and selected folder, put the frame into multiple
    // editing, since one set of fields then stands for more than one style.
    GrfAttributesFrame->SetMultiEditing(trvStyles->SelectedCount() > 1 ||
                                        (focused && trvStyles->Selected(focused) && focused->ChildCount() > 0));
    GrfAttributesFrame->SetEditKinds(kinds);
    for (PVirtualNode s : styles) {
        TStyleNode& d = *Data(s);
        for (const auto& obj : d.Objects) {
            // An unmarked style is read afresh, from the private table first, then the standard
            // one, and is otherwise left without own settings as an application style. A marked
            // style holds changes that are not in the tables yet, and reading it again would lose
            // them.
            if (!d.Marked) {
                const uint8_t kind = obj->GetKind();
                if (FPrivate && FPrivate->StyleExists(d.Name, kind)) {
                    ApplyFrom(FPrivate, d.Name, *obj);
                    d.Origin = soPrivate;
                } else if (FStandard && FStandard->StyleExists(d.Name, kind)) {
                    ApplyFrom(FStandard, d.Name, *obj);
                    d.Origin = soStandard;
                } else {
                    obj->ClearDisplay();
                    d.Origin = soApplication;
                }
            }
            GrfAttributesFrame->LoadAttrFromObject(obj);
        }
    }
    // From now on the frame's edits belong to these nodes; the next StoreFrameEdits writes to
    // them.
    FLoaded = styles;
    if (trvStyles->SelectedCount() > 1)
        trvStyles->setFocus();
    UpdateActions();
    UpdateStatus();
}

// Copies the frame's values into the objects of the loaded styles. A style that really changed
// becomes private and marked, whatever its origin was, so editing a standard style creates the
// user's own version on OK unless it is saved as standard.
void TfrmObjStyles::StoreFrameEdits()
{
    bool any = false;
    for (PVirtualNode s : FLoaded) {
        TStyleNode* d = Data(s);
        if (!d)
            continue;
        bool changed = false;
        for (const auto& obj : d->Objects) {
            bool one = false;
            GrfAttributesFrame->SaveAttrToObject(obj, one);
            changed = changed || one;
        }
        if (changed) {
            d->Origin = soPrivate;
            d->Marked = true;
            any = true;
        }
    }
    if (any) {
        // The whole tree is refreshed, because a folder shows a check whenever some style below it
        // is marked.
        FInChange = true;
        for (PVirtualNode n = trvStyles->GetFirstNoInit(); n; n = trvStyles->GetNextNoInit(n))
            trvStyles->SetCheckState(n, StateImage(n) == 81 ? csCheckedNormal : csUncheckedNormal);
        FInChange = false;
        trvStyles->viewport()->update();
    }
}

// Answers a click on a check box. A single style flips its mark. A folder clears the marks when
// any style below it is marked and sets them when none is: with one of three styles marked, the
// first click clears it and the second marks all three, if none of the nodes inside is selected on
// its own.
void TfrmObjStyles::ToggleMark(TVirtualNode* Node)
{
    TStyleNode* d = Data(Node);
    if (!d)
        return;
    FInChange = true;
    trvStyles->BeginUpdate();
    if (!IsFolder(Node, *d)) {
        d->Marked = !d->Marked;
    } else {
        const bool mark = !AnyStyleBelow(Node, [](const TStyleNode& S) { return S.Marked; });
        // The mark goes to the selected nodes of the folder's subtree; a
        // selected folder passes it to every style below it.
        std::vector<PVirtualNode> targets;
        for (PVirtualNode n : trvStyles->GetSortedSelection(true))
            if (n == Node || trvStyles->HasAsParent(n, Node))
                targets.push_back(n);
        if (targets.empty())
            targets.push_back(Node);
        for (PVirtualNode t : targets)
            ForStyles(t, [&](PVirtualNode S) { Data(S)->Marked = mark; });
    }
    // The click has already changed the node's own box, so the boxes are set again from the marks.
    for (PVirtualNode n = trvStyles->GetFirstNoInit(); n; n = trvStyles->GetNextNoInit(n))
        trvStyles->SetCheckState(n, StateImage(n) == 81 ? csCheckedNormal : csUncheckedNormal);
    trvStyles->EndUpdate();
    FInChange = false;
    // Removing a mark has a further effect: trvStylesChange reads a selected unmarked style from
    // the tables again, unless storing the frame's edits has just marked it anew.
    trvStylesChange();
}

// Unlike ToggleMark on a folder, this flips each selected style by itself: of two styles with one
// marked, the other one is marked afterwards.
void TfrmObjStyles::ToggleSelectedMarks()
{
    FInChange = true;
    for (PVirtualNode s : SelectedStyles())
        Data(s)->Marked = !Data(s)->Marked;
    for (PVirtualNode n = trvStyles->GetFirstNoInit(); n; n = trvStyles->GetNextNoInit(n))
        trvStyles->SetCheckState(n, StateImage(n) == 81 ? csCheckedNormal : csUncheckedNormal);
    FInChange = false;
    trvStylesChange();
}

bool TfrmObjStyles::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == trvStyles && Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        // While a caption is being edited, Space has to reach the editor as a character. Otherwise
        // the key is consumed here, so the tree does not handle it a second time.
        if (key->key() == Qt::Key_Space && !trvStyles->IsEditing()) {
            ToggleSelectedMarks();
            return true;
        }
        if (key->key() == Qt::Key_F2) {
            // Application styles and folders keep their names.
            PVirtualNode n = trvStyles->FocusedNode();
            const TStyleNode* d = Data(n);
            // Returning true swallows F2, so no editor opens where OnNewText would ignore the
            // result, which includes columns after the name.
            if (!d || d->AppDefined || IsFolder(n, *d) || trvStyles->FocusedColumn() > colName)
                return true;
        }
    }
    return TxForm::eventFilter(Watched, Event);
}

// Makes Node the sole selection and shows it; Node must not be null. The folders above are
// expanded before scrolling, and the frame is loaded once at the end instead of at each step.
void TfrmObjStyles::SelectOnly(TVirtualNode* Node)
{
    FInChange = true;
    for (PVirtualNode p = Node->Parent; p && p != trvStyles->RootNode(); p = p->Parent)
        trvStyles->SetExpanded(p, true);
    trvStyles->ClearSelection();
    trvStyles->SetSelected(Node, true);
    trvStyles->SetFocusedNode(Node);
    trvStyles->ScrollIntoView(Node);
    FInChange = false;
    trvStylesChange();
}

// ---------------------------------------------------------------- what a node shows

QString TfrmObjStyles::CellText(TVirtualNode* Node, int Column)
{
    const TStyleNode* d = Data(Node);
    if (!d)
        return QString();
    const bool folder = IsFolder(Node, *d);
    switch (Column) {
    case colKind: {
        QStringList kinds;
        if (!folder) {
            for (const auto& obj : d->Objects)
                kinds << KindName(obj->GetKind());
        } else {
            // A folder lists each kind found below it once, ordered by number: styles of kinds 4,
            // 2 and 4 give the names of 2 and 4. A style lists its kinds in the order they were
            // added.
            QList<uint8_t> found;
            ForStyles(Node, [&](PVirtualNode S) {
                for (const auto& obj : Data(S)->Objects)
                    if (!found.contains(obj->GetKind()))
                        found << obj->GetKind();
            });
            std::sort(found.begin(), found.end());
            for (uint8_t k : found)
                kinds << KindName(k);
        }
        return kinds.join(QStringLiteral(", "));
    }
    case colIdent:
        // The identifier of a style is its full name, the key in the tables; a folder has just its
        // own part.
        return folder ? d->NameSegment : d->Name;
    default:
        // The name column shows the description part, which is what renaming changes, not the name
        // part.
        return d->DescriptionSegment;
    }
}

bool TfrmObjStyles::Bold(TVirtualNode* Node)
{
    const TStyleNode* d = Data(Node);
    return d && IsFolder(Node, *d);
}

// Grey means that the application's own definition applies. A folder is grey when no style below
// it comes from the standard or the private table.
bool TfrmObjStyles::Grey(TVirtualNode* Node)
{
    const TStyleNode* d = Data(Node);
    if (!d)
        return false;
    if (IsFolder(Node, *d))
        return !AnyStyleBelow(Node, [](const TStyleNode& S) { return S.Origin != soApplication; });
    return d->Origin == soApplication;
}

// Image 81 stands for marked and 82 for unmarked; for a folder one marked style is enough. The
// refresh loops turn the number into a check state by comparing it with 81.
int TfrmObjStyles::StateImage(TVirtualNode* Node)
{
    return AnyStyleBelow(Node, [](const TStyleNode& S) { return S.Marked; }) ? 81 : 82;
}

// Tells where a style that the application does not define comes from: 127 when the standard table
// has it, 126 when it is the user's own. A private version of a standard style still shows 127,
// and NormalImage adds the sign of the override.
int TfrmObjStyles::OverlayImage(TVirtualNode* Node)
{
    const TStyleNode* d = Data(Node);
    if (!d)
        return -1;
    if (!IsFolder(Node, *d)) {
        if (d->AppDefined)
            return -1;
        if (d->Origin == soStandard || (d->Origin == soPrivate && InStandard(*d)))
            return 127;
        return d->Origin == soPrivate ? 126 : -1;
    }
    if (AnyStyleBelow(Node, [this](const TStyleNode& S) { return !S.AppDefined && S.Origin == soStandard && InStandard(S); }))
        return 127;
    if (AnyStyleBelow(Node, [](const TStyleNode& S) { return !S.AppDefined && S.Origin == soPrivate; }))
        return 126;
    return -1;
}

// Image 511 marks a private version that hides an application or a standard style. These are the
// styles actLoadDefaultExecute can take back to their default.
int TfrmObjStyles::NormalImage(TVirtualNode* Node)
{
    const auto overridden = [this](const TStyleNode& S) {
        return S.Origin == soPrivate && (S.AppDefined || InStandard(S));
    };
    return AnyStyleBelow(Node, overridden) ? 511 : -1;
}

void TfrmObjStyles::UpdateStatus()
{
    stbStyles->Panels().Items(0)->SetText(
        Format(QStringLiteral(" Počet definovaných stylů: %s"), {FloatToStrGrouped(0, false, FStyleCount)}));
    stbStyles->Panels().Items(1)->SetText(QStringLiteral(" ") + GrfAttributesFrame->StatusText());
}

QString TfrmObjStyles::StatusText(int Panel) const { return stbStyles->Panels().Items(Panel)->Text(); }

// Sets the commands by the styles in the selection, folders included.
void TfrmObjStyles::UpdateActions()
{
    const std::vector<PVirtualNode> selection = trvStyles->GetSortedSelection(true);
    const bool any = trvStyles->RootNodeCount() > 0 && !selection.empty();
    const QList<TVirtualNode*> styles = SelectedStyles();
    const auto has = [&](const std::function<bool(const TStyleNode&)>& Test) {
        return std::any_of(styles.begin(), styles.end(), [&](PVirtualNode S) { return Test(*Data(S)); });
    };
    // One suitable style is enough. Without the right to save as standard, a private version of a
    // standard style does not count, because the standard style would remain; "load default" is
    // the command for it.
    const bool removable =
        any && (has([this](const TStyleNode& S) {
                    return !S.AppDefined && S.Origin == soPrivate && (FSaveAsDefaultRight || !InStandard(S));
                }) ||
                (FSaveAsDefaultRight && has([](const TStyleNode& S) { return !S.AppDefined && S.Origin == soStandard; })));
    actRemoveStyle->setEnabled(removable);
    PVirtualNode focused = trvStyles->FocusedNode();
    const QString removeCaption = selection.size() > 1 || (focused && focused->ChildCount() > 0)
                                      ? QStringLiteral("Odstranit styly")
                                      : QStringLiteral("Odstranit styl");
    actRemoveStyle->setText(removeCaption);
    actRemoveStyle->setToolTip(removeCaption);
    actRemoveStyle->setStatusTip(removeCaption);
    // Renaming needs what removing needs and also a selection of exactly one node without
    // children.
    actRenameStyle->setEnabled(removable && selection.size() == 1 && selection.front()->ChildCount() == 0);
    actLoadDefault->setEnabled(any && (has([this](const TStyleNode& S) { return S.Origin == soPrivate && InStandard(S); }) ||
                                       has([](const TStyleNode& S) { return S.AppDefined && S.Origin == soPrivate; })));
}

// ---------------------------------------------------------------- commands

void TfrmObjStyles::actAddStyleExecute()
{
    // Declared outside the loop, so a repeated dialog offers what the user has already entered.
    QString name;
    int32_t kindIndex = 0;
    for (;;) {
        {
            TInputEditDlg dialog;
            dialog.AddString(QStringLiteral("Název stylu"), 150, name, 0, ipRequired | ipFocused);
            dialog.AddCombo(QStringLiteral("Druh objektu"), 100, kindIndex, KindNames(), 0);
            if (!dialog.Execute(QStringLiteral("Přidat styl")))
                return;
        }
        if (name.isEmpty())
            continue;
        const uint8_t kind = StyleKinds[std::clamp<int32_t>(kindIndex, 0, int32_t(std::size(StyleKinds)) - 1)];
        PVirtualNode focused = trvStyles->FocusedNode();
        // The new style goes beside the focused node, into the same folder; null stands for the
        // top level. The entered name may add folders of its own with backslashes.
        PVirtualNode folder = focused && focused->Parent != trvStyles->RootNode() ? focused->Parent : nullptr;
        // The path followed part by part: a part that names a style of its
        // own cannot become a folder.
        const QStringList parts = name.split(Backslash);
        bool exists = false;
        PVirtualNode current = folder;
        for (int i = 0; i < parts.size(); ++i) {
            const bool lastPart = i + 1 == parts.size();
            // Part by part, for "A\B" and a line style: A is looked up with kind 0, so a style of
            // any kind there stands in the way, and B with the chosen kind. A style B of another
            // kind is no conflict; the new kind joins it.
            PVirtualNode found = FindChildNode(current, parts[i], lastPart ? kind : 0);
            // From the first missing part on, the rest of the path is new, so there can be no
            // conflict.
            if (!found)
                break;
            const TStyleNode* d = Data(found);
            if (lastPart || !IsFolder(found, *d)) {
                exists = true;
                break;
            }
            current = found;
        }
        if (exists) {
            MessageWarningFmt(QStringLiteral("Styl již existuje. Zadejte prosím údaje znovu.<br>Název stylu: %s<br>"
                                             "Druh objektu: %s"),
                              {name, KindName(kind)});
            continue;
        }
        PVirtualNode node = nullptr;
        {
            FInChange = true;
            trvStyles->BeginUpdate();
            const auto end = qScopeGuard([this] {
                trvStyles->EndUpdate();
                FInChange = false;
            });
            node = AddStyleNode(folder, false, name, name, NewStyleObject(kind), soPrivate);
            // The new style is in no table yet. The mark keeps trvStylesChange from looking it up
            // there and clearing it, and makes OK write it.
            Data(node)->Marked = true;
            trvStyles->SetCheckState(node, csCheckedNormal);
            for (PVirtualNode p = node->Parent; p && p != trvStyles->RootNode(); p = p->Parent)
                trvStyles->SetCheckState(p, csCheckedNormal);
            trvStyles->SortTree(colName, sdAscending);
        }
        // Called after the block has ended the update and switched FInChange off, so that the
        // frame is loaded with the new style.
        SelectOnly(node);
        UpdateStatus();
        return;
    }
}

void TfrmObjStyles::actRemoveStyleExecute()
{
    const std::vector<PVirtualNode> selection = trvStyles->GetSortedSelection(true);
    if (selection.empty())
        return;
    // What the frame holds is dropped with the nodes.
    FLoaded.clear();
    {
        FInChange = true;
        trvStyles->BeginUpdate();
        TStringTreeOptions& options = trvStyles->TreeOptions();
        const TVTSelectionOptions kept = options.SelectionOptions();
        TVTSelectionOptions lifted = kept;
        // RemoveVisit uses the selection to say which nodes are to go, and those may lie on
        // several levels.
        lifted.Exclude(toLevelSelectConstraint);
        options.SetSelectionOptions(lifted);
        const auto end = qScopeGuard([&] {
            options.SetSelectionOptions(kept);
            trvStyles->EndUpdate();
            FInChange = false;
        });
        // The list was taken before the first visit, and visits change the selection, so each node
        // is tested again.
        for (PVirtualNode n : selection)
            if (trvStyles->Selected(n))
                RemoveVisit(n);
        // The selected nodes go, a folder with what is below it.
        std::vector<PVirtualNode> doomed;
        // A node below a selected one is left out, as it goes with its ancestor; deleting it
        // separately would touch a node that is already gone.
        for (PVirtualNode n : trvStyles->GetSortedSelection(true)) {
            bool under = false;
            for (PVirtualNode p = n->Parent; p && p != trvStyles->RootNode(); p = p->Parent)
                under = under || trvStyles->Selected(p);
            if (!under)
                doomed.push_back(n);
        }
        for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
            // Counted before the deletion, while the styles below can still be found.
            ForStyles(*it, [this](PVirtualNode) { --FStyleCount; });
            trvStyles->DeleteNode(*it);
        }
        // Folders left without styles go too.
        for (bool again = true; again;) {
            again = false;
            for (PVirtualNode n = trvStyles->GetFirstNoInit(); n; n = trvStyles->GetNextNoInit(n))
                if (const TStyleNode* d = Data(n); d && d->Name.isEmpty() && n->ChildCount() == 0) {
                    trvStyles->DeleteNode(n);
                    again = true;
                    break;
                }
        }
        trvStyles->ClearSelection();
    }
    // The selection is empty now, so this clears the frame's list of styles and updates the
    // commands.
    trvStylesChange();
    UpdateStatus();
}

// Removes the styles at and below Node from the tables in memory and leaves selected exactly the
// nodes the caller is to delete. The files do not change before OK, so Cancel undoes it.
void TfrmObjStyles::RemoveVisit(TVirtualNode* Node)
{
    TStyleNode* d = Data(Node);
    if (!d)
        return;
    if (IsFolder(Node, *d)) {
        // Its own children first; it stays selected only with all of them.
        std::vector<PVirtualNode> children;
        for (PVirtualNode c = trvStyles->GetFirstChild(Node); c; c = trvStyles->GetNextSibling(c))
            children.push_back(c);
        for (PVirtualNode c : children)
            RemoveVisit(c);
        const bool all =
            std::all_of(children.begin(), children.end(), [this](PVirtualNode C) { return trvStyles->Selected(C); });
        trvStyles->SetSelected(Node, all);
        return;
    }
    // An application style is not stored in a table the user can edit, so it is deselected and
    // stays; its folder then stays as well.
    if (d->AppDefined) {
        trvStyles->SetSelected(Node, false);
        return;
    }
    for (const auto& obj : d->Objects) {
        const uint8_t kind = obj->GetKind();
        // The standard table is touched only with the right to save it.
        if (FSaveAsDefaultRight && FStandard->StyleExists(d->Name, kind))
            FStandard->StyleDelete(d->Name, kind);
        if (FPrivate->StyleExists(d->Name, kind))
            FPrivate->StyleDelete(d->Name, kind);
    }
    // Without the right a standard style stays.
    trvStyles->SetSelected(Node, FSaveAsDefaultRight || d->Origin == soPrivate);
}

// Changes the caption and the description but not Name, which is the key in the tables. Returns
// false for a name with a backslash, and the command then asks again.
bool TfrmObjStyles::RenameStyle(TVirtualNode* Node, const QString& NewName)
{
    TStyleNode* d = Data(Node);
    if (!d)
        return false;
    if (NewName.contains(Backslash)) {
        MessageInfoFmt(ReservedMessage, {QString(Backslash)});
        return false;
    }
    trvStyles->BeginUpdate();
    const auto end = qScopeGuard([this] { trvStyles->EndUpdate(); });
    // Replaces the last part: "a\b" renamed to "c" becomes "a\c". Without a backslash lastIndexOf
    // gives -1, nothing is kept and the new name stands alone.
    d->Description = d->Description.left(d->Description.lastIndexOf(Backslash) + 1) + NewName;
    d->DescriptionSegment = NewName;
    for (const auto& obj : d->Objects) {
        const uint8_t kind = obj->GetKind();
        // Writes the table's own object back under the new description, so edits not confirmed yet
        // do not slip in. A style missing from the table is skipped; a newly added one gets its
        // description written by OK.
        const auto rewrite = [&](const std::shared_ptr<IObjStyles>& Table) {
            const TStyleRec rec = Table->StyleFind(d->Name, kind);
            if (rec.StyleObj)
                Table->StyleWrite(d->Name, d->Description, rec.StyleObj->Duplicate());
        };
        if (d->Origin == soStandard) {
            rewrite(FStandard);
        } else if (d->Origin == soPrivate) {
            rewrite(FStandard);
            rewrite(FPrivate);
        }
    }
    // The name column is sorted by the caption, which has just changed.
    trvStyles->SortTree(colName, sdAscending);
    return true;
}

void TfrmObjStyles::actRenameStyleExecute()
{
    const std::vector<PVirtualNode> selection = trvStyles->GetSortedSelection(true);
    if (selection.size() != 1)
        return;
    PVirtualNode node = selection.front();
    const TStyleNode* d = Data(node);
    if (!d || d->AppDefined || IsFolder(node, *d))
        return;
    QStringList kinds;
    for (const auto& obj : d->Objects)
        kinds << KindName(obj->GetKind());
    // Prefilled with the current caption; after a refused name the next round shows what the user
    // typed.
    QString name = d->DescriptionSegment;
    QString kindText = kinds.join(QStringLiteral(", "));
    for (;;) {
        {
            TInputEditDlg dialog;
            dialog.AddString(QStringLiteral("Název stylu"), 150, name, 0, ipRequired | ipFocused);
            dialog.AddString(kinds.size() == 1 ? QStringLiteral("Druh objektu") : QStringLiteral("Druhy objektů"), 150,
                             kindText, 0, ipReadOnly);
            if (!dialog.Execute(QStringLiteral("Přejmenovat styl")))
                return;
        }
        if (RenameStyle(node, name))
            return;
    }
}

// Takes the selected private styles back to the standard definition, or to the application's when
// there is none. The private records themselves are deleted by sbtOKClick, so Cancel keeps them.
void TfrmObjStyles::actLoadDefaultExecute()
{
    // Stored first, so that a style edited a moment ago already counts as private and is taken
    // back too.
    StoreFrameEdits();
    {
        trvStyles->BeginUpdate();
        const auto end = qScopeGuard([this] { trvStyles->EndUpdate(); });
        for (PVirtualNode s : SelectedStyles()) {
            TStyleNode& d = *Data(s);
            if (d.Origin != soPrivate)
                continue;
            // Runs backwards, because removeAt shifts the later objects down and a forward loop
            // would skip one.
            for (int i = int(d.Objects.size()) - 1; i >= 0; --i) {
                const std::shared_ptr<IGrfObject> obj = d.Objects[i];
                const uint8_t kind = obj->GetKind();
                if (FStandard->StyleExists(d.Name, kind)) {
                    d.Origin = soStandard;
                    d.DescriptionSegment = LastPart(FStandard->StyleFind(d.Name, kind).Description);
                    ApplyFrom(FStandard, d.Name, *obj);
                    // Marked although it now equals the default: OK passes over unmarked styles
                    // and would leave the private version in place.
                    d.Marked = true;
                } else if (d.AppDefined) {
                    d.Origin = soApplication;
                    obj->ClearDisplay();
                    d.Marked = true;
                } else {
                    d.Objects.removeAt(i);
                }
            }
        }
        FInChange = true;
        for (PVirtualNode n = trvStyles->GetFirstNoInit(); n; n = trvStyles->GetNextNoInit(n))
            trvStyles->SetCheckState(n, StateImage(n) == 81 ? csCheckedNormal : csUncheckedNormal);
        FInChange = false;
    }
    // The frame shows what was loaded, not what it held.
    FLoaded.clear();
    trvStylesChange();
}

// A failed write becomes an exception naming the object, database and file. It leaves sbtOKClick
// at that point, so the writes that follow are not tried, and OkClick shows it.
void TfrmObjStyles::WriteFile(const IGrfFilePtr& File, const std::shared_ptr<IObjStyles>& Table, const QString& What)
{
    const auto obj = std::dynamic_pointer_cast<IMapObject>(Table);
    if (!obj || !File->ObjectWrite(obj, true))
        throw EMsg(QStringLiteral("<B>Objekt se nepodařilo zapsat!</B><BR>Objekt: <I>%s</I><BR>Databáze: <I>%s</I><BR>"
                                  "Soubor: <I>%s</I>"),
                   {What, File->GetDatabaseName(), File->GetTableName()});
}

// Carries the marked styles into the tables and writes the files. The frame's last edits are
// stored first, since no selection change has done it.
void TfrmObjStyles::sbtOKClick()
{
    StoreFrameEdits();
    const bool asDefault = FSaveAsDefaultRight && chbSaveAsDefault->isChecked();
    for (PVirtualNode n = trvStyles->GetFirstNoInit(); n; n = trvStyles->GetNextNoInit(n)) {
        TStyleNode* d = Data(n);
        if (!d || IsFolder(n, *d) || !d->Marked)
            continue;
        for (const auto& obj : d->Objects) {
            // The object must name its theme and style before a copy of it goes into a table.
            obj->SetStyle(FTheme, d->Name);
            obj->SetDefinition(gdStyle);
            const uint8_t kind = obj->GetKind();
            if (asDefault) {
                // Saving as standard with application origin means back to the application's
                // definition, so the standard record goes. A private style moves: it is written to
                // the standard table and deleted from the private one, which would otherwise keep
                // hiding it.
                if (d->Origin == soApplication) {
                    FStandard->StyleDelete(d->Name, kind);
                } else if (d->Origin == soPrivate) {
                    FStandard->StyleWrite(d->Name, d->Description, obj->Duplicate());
                    FPrivate->StyleDelete(d->Name, kind);
                }
            } else if (d->Origin == soApplication || d->Origin == soStandard) {
                // The style is back to its default, so the private records go for all the kinds a
                // style may have, also those the node no longer holds. One pass does it, hence the
                // break out of the objects.
                for (uint8_t k : StyleKinds)
                    FPrivate->StyleDelete(d->Name, k);
                break;
            } else if (d->Origin == soPrivate) {
                // The table gets a copy, so later changes to the node's object do not reach it.
                FPrivate->StyleWrite(d->Name, d->Description, obj->Duplicate());
            }
        }
    }
    // The comparison also catches removals and renames, which changed the table without a mark.
    if (FSaveAsDefaultRight && NVBytes(FStandard) != FStandardCopy) {
        // Lives to the end of the block, so the write of the standard table falls inside one
        // archive step.
        const TDefsArchiveAction step(QStringLiteral("editace standardních stylů"), FDatabaseName);
        WriteFile(FStandardFile, FStandard, QStringLiteral("Standardní styly"));
    }
    WriteFile(FPrivateFile, FPrivate, QStringLiteral("Soukromé styly"));
    FStandardCopy = NVBytes(FStandard);
    FPrivateCopy = NVBytes(FPrivate);
    if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr) {
        // Both definitions are reported with the identity they were read under: number 0 for the
        // standard table, the user's number for the private one.
        cache->UpdateDefinition(FDatabaseName, FTableName, StylesKind, FTheme, 0);
        cache->UpdateDefinition(FCfgDatabaseName, PrivateTableName, StylesKind, FTheme, FUserNumber);
    }
}

int TfrmObjStyles::OkClick()
{
    try {
        sbtOKClick();
        return QDialog::Accepted;
    } catch (const Exception& e) {
        // The run ends with the error; the lock goes with it.
        ShowDialogException(e, QStringLiteral("TfrmObjStyles"));
        return QDialog::Rejected;
    }
}
