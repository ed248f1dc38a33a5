/*
 * Two dialogs browse an archive held in a pair of tables, actions in "_Act" and their single
 * changes in "_Db", tied together by GroupId. Prepare stores the caption and filter and opens both
 * tables; it must succeed before Browse, which takes its data source from the opened file. From an
 * action the user goes on to its changes, and when an object is shown on the map from there, the
 * list of actions closes as well. Undo and redo of both dialogs meet in one base method that asks,
 * checks access, calls the archive manager and refreshes. Stored images are turned back into
 * objects for the map and for the tree of fields.
 */
#include "kernel/server/gui/ArchiveBrowsers.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/MapWindowsIntf.h"
#include "kernel/base/Messages.h"
#include "kernel/base/Xml.h"
#include "kernel/base/services/ArchiveMgr.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/GRFCache.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/MapGUI.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/FilterConditions.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/grffiles/SelectFile.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/controls/Resources.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/grffiles/GrfFile.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjArea.h"
#include "kernel/objects/ObjGroup.h"
#include "kernel/objects/ObjectFactory.h"
#include "kernel/server/ArchiveMgr.h"
#include "kernel/objects/ObjLevelsIntf.h"
#include "kernel/server/gui/ServerGuiIcons.h"
#include "platform/engine/SqlLiterals.h"

#include <QBoxLayout>
#include <QKeySequence>
#include <QMenu>
#include <QSplitter>
#include <algorithm>
#include <QToolBar>
#include <QTreeWidget>

namespace {

// Both archive tables are opened through this session; OpenTables puts the name into its message
// when the session is missing.
const QString ArchiveSession = QStringLiteral("applic");
// The configurations of the two browsers, whichever archive they show; the
// group of their report templates too.
const QString cActConfig = QStringLiteral("ArchiveAct");
const QString cDbConfig = QStringLiteral("ArchiveDb");
// Path of the right that undo and redo depend on in both dialogs. It is looked up once, in the
// base constructor, and kept in FRestore.
const QStringList RestoreRight = {QStringLiteral("Tools"), QStringLiteral("DbArchive"), QStringLiteral("Restore")};
// The archive tool of the application's file permissions.
constexpr int ArchiveTool = 8;
// The largest int32_t, used as the upper end of the Id part when RangeApply limits the list to one
// action.
constexpr int32_t MaxId = 2147483647;
constexpr int TreeTextMax = 160;
// The kind of a graphic file's levels definition.
constexpr uint8_t LevelsKind = 128;
// The kinds of the objects that show an action on the map.
constexpr uint8_t AreaKind = 3;
constexpr uint8_t GroupKind = 8;
// The most objects or actions a filter of the selection names.
constexpr int SelectionFilterMax = 1000;
constexpr int SelectionQueryTimeout = 60000;
constexpr int ContentFieldLength = 200;

// The value passes through a double; the callers here hand over 32-bit numbers, which a double
// holds exactly.
QString Grouped(qint64 Value) { return FloatToStrGrouped(0, false, double(Value)); }

// Everything before the first underscore: "Plan_Obj" gives "Plan", and a name without an
// underscore comes back whole. Image reading, name lookups and access checks for single changes
// work with this shortened name.
QString GrfPart(const QString& TableName) { return TableName.section(QLatin1Char('_'), 0, 0); }

// Falls back to the bare number when there is no administration service, so the column still tells
// users apart.
QString UserName(uint32_t User)
{
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->GetUserName(User) : QString::number(User);
}

// Run after a replay that touched graphic objects. The window and the cache are looked up
// separately, so a missing window does not keep the cache from being cleared.
void RedrawAfterGraphicReplay()
{
    const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
    const std::shared_ptr<IMapWindows> windows = gui ? gui->GetMapWindows() : nullptr;
    if (const IMapWindowPtr window = windows ? windows->GetActiveWindow() : nullptr)
        window->RedrawSelect();
    if (const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr)
        cache->Clear();
}

// The limit includes the dots: a text of 161 characters becomes its first 157 and "...", 160 in
// all, while one of exactly 160 stays as it is.
QString Cut(const QString& Text)
{
    return Text.size() > TreeTextMax ? Text.left(TreeTextMax - 3) + QStringLiteral("...") : Text;
}

// A node's value as the tree shows it: the coded value in captions mode
// when the element has one.
QString NodeValue(const IXmlNodePtr& Node, bool Captions)
{
    // An empty "desc" falls through to the raw value, so captions mode still shows something for
    // elements without a coded text.
    const QString desc = Node->GetAttributes(QStringLiteral("desc")).toString();
    if (Captions && !desc.isEmpty())
        return desc;
    return Node->Value().toString();
}

// The counterpart of NodeValue for the first column: an element without a caption is shown by its
// real name in captions mode too.
QString NodeName(const IXmlNodePtr& Node, bool Captions)
{
    const QString caption = Node->Caption();
    return Captions && !caption.isEmpty() ? caption : Node->Name();
}

// The same-named sibling of Node's position among them in Old, or null.
IXmlNodePtr Counterpart(const IXmlNodePtr& Old, const IXmlNodePtr& Parent, int Index)
{
    if (!Old)
        return nullptr;
    const IXmlNodePtr node = Parent->GetChildNodes(Index);
    // Siblings are paired by name and ordinal. With children a, b, a and Index 2, one earlier "a"
    // is counted, so the second "a" of Old is taken. An extra "a" at the front of the new image
    // therefore shifts the pairs of all later ones.
    int position = 0;
    for (int i = 0; i < Index; ++i)
        if (Parent->GetChildNodes(i)->Name() == node->Name())
            ++position;
    return Old->Find(node->Name(), position);
}

// Fills Item with Node's children, compared with Old's (null: nothing to
// compare, nothing marked). True when anything below differs.
bool FillNode(QTreeWidgetItem* Item, const IXmlNodePtr& Node, const IXmlNodePtr& Old, bool Compare, bool Captions)
{
    // The walk follows Node's children. An element that exists in Old alone gets no row and does
    // not count as a difference.
    bool changed = false;
    const QString version = Node->GetAttributes(QStringLiteral("version")).toString();
    // The version is a row for information: it is taken from Node and not compared with Old.
    if (!version.isEmpty()) {
        auto* v = new QTreeWidgetItem(Item);
        v->setText(0, QStringLiteral("Verze"));
        v->setText(1, QStringLiteral("= ") + version);
    }
    for (int i = 0; i < Node->ChildCount(); ++i) {
        const IXmlNodePtr child = Node->GetChildNodes(i);
        const IXmlNodePtr old = Compare ? Counterpart(Old, Node, i) : nullptr;
        auto* item = new QTreeWidgetItem(Item);
        item->setText(0, NodeName(child, Captions));
        QString text;
        if (child->ChildCount() == 0)
            text = QStringLiteral("= ") + NodeValue(child, Captions);
        // An element without a counterpart is new. Its subtree is filled with comparing switched
        // off, so the mark 132 sits on the topmost new element and the rows below stay unmarked.
        // The result of that call can be dropped because changed is already set.
        if (Compare && !old) {
            item->setData(0, Qt::UserRole, 132);
            changed = true;
            FillNode(item, child, nullptr, false, Captions);
        } else {
            // The raw values are compared even in captions mode, so two codes that share one
            // caption still count as a change. The old value in parentheses follows the chosen
            // mode. Old cannot be null here, since the branch above took that case.
            if (Compare && child->ChildCount() == 0 && old->Value().toString() != child->Value().toString()) {
                text += QStringLiteral(" (") + NodeValue(old, Captions) + QLatin1Char(')');
                item->setData(0, Qt::UserRole, 133);
                changed = true;
            }
            // The result travels upwards: each element on the way to a difference gets the mark
            // 133, so a change deep in the image can be followed from the top.
            if (FillNode(item, child, old, Compare, Captions)) {
                item->setData(0, Qt::UserRole, 133);
                changed = true;
            }
        }
        // Cutting comes last, so the limit covers the "= " prefix, the new value and the old value
        // together. With a long new value the old one may be cut away.
        item->setText(1, Cut(text));
    }
    return changed;
}

// Whether Name can be an element's name in an archived image: a letter or
// "_" first, then letters, digits, "_", "-" and ".".
bool IsElementName(const QString& Name)
{
    // The empty test has to stand first, because front() must not be called on an empty string.
    if (Name.isEmpty() || !(Name.front().isLetter() || Name.front() == u'_'))
        return false;
    for (const QChar c : Name)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.'))
            return false;
    return true;
}

// The condition that an image holds an element Item whose text ends with
// Value. Images keep their text entity-encoded and carried one byte of
// UTF-8 per character, so the value is looked for in that form; it and the
// item are literals of the pattern, never pattern or SQL of their own.
QString ContentCondition(const QString& Item, const QString& Value)
{
    // The order matters: entities first, then UTF-8 bytes, then one character for each byte. A
    // letter such as "á", two bytes in UTF-8, is thus searched for as two characters, as the image
    // holds it.
    const QString stored = AnsiDecode(EncodeXmlEntities(Value, false).toUtf8());
    // The ">" in front anchors the value directly behind a tag, so attributes in the opening tag
    // do not matter. For value 12 and item Width the pattern wants ">", then 12, then the closing
    // tag of Width, with anything before and after. A value of 112 does not match.
    const QString pattern = QStringLiteral("%>") + SqlLikeLiteral(stored) + QStringLiteral("</") +
                            SqlLikeLiteral(Item) + QStringLiteral(">%");
    // A match in either image is enough, so the filter finds changes away from the value as well
    // as changes to it.
    return QLatin1Char('(') + SqlLikeNoCase(QStringLiteral("OldRec"), pattern) + QStringLiteral(")or(") +
           SqlLikeNoCase(QStringLiteral("NewRec"), pattern) + QLatin1Char(')');
}

// Parts[From, To) joined by "or" as a balanced tree of parentheses: the
// store refuses expressions nested deeper than 1000, which a plain chain of
// 1000 alternatives would be.
QString BalancedOr(const QStringList& Parts, qsizetype From, qsizetype To)
{
    // The range must hold at least one part. An empty range would not reach this base case, which
    // is why SelectedObjectsFilterClick returns before the call when it has collected nothing.
    if (To - From == 1)
        return Parts[From];
    // Halving keeps the depth logarithmic: 1000 parts need about 10 levels. Three parts A, B, C
    // split at 1 and give "(A)or((B)or(C))".
    const qsizetype middle = From + (To - From) / 2;
    return QLatin1Char('(') + BalancedOr(Parts, From, middle) + QStringLiteral(")or(") +
           BalancedOr(Parts, middle, To) + QLatin1Char(')');
}

} // namespace

// ---------------------------------------------------------------- common

TArchiveBrowserBase::TArchiveBrowserBase(QWidget* Owner) : TBrowserDlg(Owner)
{
    ShowBtn = Toolbar->addAction(QStringLiteral("Najít"));
    ShowBtn->setObjectName(QStringLiteral("ShowBtn"));
    ShowBtn->setToolTip(QStringLiteral("Vyhledání objektu v mapě"));
    UndoBtn = Toolbar->addAction(QStringLiteral("Zpět"));
    UndoBtn->setObjectName(QStringLiteral("UndoBtn"));
    UndoBtn->setToolTip(QStringLiteral("Vrátit původní stav podle archivu"));
    RedoBtn = Toolbar->addAction(QStringLiteral("Znovu"));
    RedoBtn->setObjectName(QStringLiteral("RedoBtn"));
    RedoBtn->setToolTip(QStringLiteral("Provést znovu podle archivu"));
    RefreshMnu = Toolbar->addAction(QStringLiteral("Refresh"));
    RefreshMnu->setObjectName(QStringLiteral("RefreshMnu"));
    RefreshMnu->setToolTip(QStringLiteral("Přenačtení archivu"));
    connect(RefreshMnu, &QAction::triggered, this, &TArchiveBrowserBase::RefreshMnuClick);
    IdaBrowser->SetImages(ServerGuiIcons());
    // The handler that is already installed is copied before it is replaced; the new one calls the
    // copy, so the images set by the grid's own handler are kept where CellImageIndex has none to
    // offer.
    const auto baseImage = IdaBrowser->OnGetImageIndex;
    IdaBrowser->OnGetImageIndex = [this, baseImage](TCustomVirtualStringTree* Sender, PVirtualNode Node,
                                                    TVTImageKind Kind, int Column, bool& Ghosted, int& ImageIndex) {
        if (baseImage)
            baseImage(Sender, Node, Kind, Column, Ghosted, ImageIndex);
        // Kinds other than the normal and selected image are left as the previous handler set
        // them.
        if (Kind != ikNormal && Kind != ikSelected)
            return;
        if (const int image = CellImageIndex(Node, Column); image >= 0)
            ImageIndex = image;
    };
    // Show is connected here for both dialogs, each of which brings its own ShowBtnClick. Undo and
    // redo are connected by the derived constructors, as are the menu additions.
    connect(ShowBtn, &QAction::triggered, this, [this] { ShowBtnClick(); });
    // Without a map, an administration service or a rights manager FRestore ends up false, and
    // undo and redo stay disabled for as long as the dialog lives.
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const IRightsMgrPtr rights = admin ? admin->Rights() : nullptr;
    FRestore = rights && rights->HasRight(RestoreRight);
}

// For the table "Plan" this opens "Plan_Act" and then "Plan_Db"; the second is tried after the
// first has opened, and success needs both. The two names are kept because image files, access
// checks and replays use them later.
bool TArchiveBrowserBase::OpenTables(const QString& DatabaseName, const QString& TableName)
{
    FDatabaseName = DatabaseName;
    FTableName = TableName;
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->SessionOpen(ArchiveSession) : nullptr;
    if (!session) {
        MessageError(QStringLiteral("Databázová relace ") + ArchiveSession + QStringLiteral(" není k dispozici"));
        return false;
    }
    // Map needs no test from here on: without it there would be no session and the method would
    // have returned.
    const IAscPtr asc = Map->GetAsc();
    const QString app = asc ? asc->GetAppName() : QString();
    const uint32_t owner = asc ? asc->GetAppOwner() : 0;
    FArchiveAct = TArchiveActFile::Open(session, DatabaseName, TableName + QStringLiteral("_Act"), app, owner, true);
    if (FArchiveAct)
        FArchiveDb = TArchiveDbFile::Open(session, DatabaseName, TableName + QStringLiteral("_Db"), app, owner, true);
    return FArchiveAct && FArchiveDb;
}

// Tries to read the selected row into a scratch buffer and reports whether that worked. The buffer
// is built for the data source, so there is no selection before the grid has one.
bool TArchiveBrowserBase::HasSelection()
{
    if (!FDataSource)
        return false;
    TidaRecordBuffer rec(FDataSource);
    return IdaBrowser->GetSelected(rec.Data());
}

// Each call reads the selected row again. Without a selection the result is an invalid QVariant,
// which converts to 0, false or an empty string, so callers that need to tell this apart ask
// HasSelection first.
QVariant TArchiveBrowserBase::SelectedValue(const QString& Field)
{
    if (!FDataSource)
        return QVariant();
    TidaRecordBuffer rec(FDataSource);
    if (!IdaBrowser->GetSelected(rec.Data()))
        return QVariant();
    return FDataSource->GetTrueValue(rec.Data(), Field);
}

// An empty table name or a missing service counts as access. The text of a refusal is dropped,
// because the callers use the answer just to enable buttons; Replay makes its own check and shows
// the reason.
bool TArchiveBrowserBase::TableAccess(const QString& TableName)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc || TableName.isEmpty())
        return true;
    QString msg;
    return asc->SyncTableAccess(FDatabaseName, TableName, false, msg);
}

// A non-null result means at least one selected object, so callers test the pointer alone. Count
// is set on each path, to 0 when there is no layer or no selection.
std::shared_ptr<ISelectFile> TArchiveBrowserBase::SelectedObjects(int& Count)
{
    Count = 0;
    const ILayerGRFPtr layer = GrfLayer();
    const ISelectFilePtr selection = layer ? layer->SelectFile() : nullptr;
    Count = selection ? selection->Count() : 0;
    return Count > 0 ? selection : nullptr;
}

// Builds the part in parentheses of a filter's description: the name of a single object, otherwise
// the count. A single object without a name gives "1".
QString TArchiveBrowserBase::SelectionText(const std::shared_ptr<ISelectFile>& Selection, int Count)
{
    const ILayerGRFPtr layer = GrfLayer();
    if (Count == 1 && layer && Selection) {
        const QString name = layer->ObjectName(Selection->GetGrfTableName(), Selection->ReadFirstIdt());
        if (!name.isEmpty())
            return name;
    }
    return QString::number(Count);
}

std::shared_ptr<IGrfObject> TArchiveBrowserBase::ChangeObject(const QString& Table, const QString& OldImage,
                                                              const QString& NewImage)
{
    // The new image goes first, so the object is shown as the change left it; a deletion has no
    // new image and falls back to the old one. An image that cannot be read also passes the turn
    // to the other.
    for (const QString& image : {NewImage, OldImage}) {
        if (image.isEmpty())
            continue;
        QString log;
        const auto obj = std::dynamic_pointer_cast<IGrfObject>(ImageObject(Table, image, log));
        // The first image that yields an object decides. If its kind lies outside 1 to 9 the
        // result is null, and the other image is not tried.
        if (obj)
            return obj->GetKind() >= 1 && obj->GetKind() <= 9 ? obj : nullptr;
    }
    return nullptr;
}

// Returns null with the reason in LogText when there is no graphic layer, no table name or the
// file cannot be opened. ObjectXml shows that text in the tree, while ChangeObject ignores it.
std::shared_ptr<IMapObject> TArchiveBrowserBase::ImageObject(const QString& Table, const QString& Image,
                                                             QString& LogText)
{
    const ILayerGRFPtr layer = GrfLayer();
    if (!layer || Table.isEmpty()) {
        LogText = QStringLiteral("grafický soubor není k dispozici");
        return nullptr;
    }
    // The lower-case key lets spellings that differ in case share one opened file.
    const QString key = Table.toLower();
    IGrfFilePtr file = FImageFiles.value(key);
    if (!file) {
        // The file gives the fields that a "record" image names.
        TIdaError error;
        file = TGrfFile::Open(FDatabaseName, Table, layer->FilePassword(Table), false, error);
        if (!file) {
            LogText = IdaErrorToStr(error);
            return nullptr;
        }
        // A file is remembered after a successful opening, so a failed one is tried again with the
        // next image.
        FImageFiles.insert(key, file);
    }
    return ArchiveImageObject(file, Image, LogText);
}

// Obj must not be null, and it is altered here: it becomes an object of the graphic layer and of
// the layer's active table before it is handed to the localization. Without a localization service
// nothing is shown.
void TArchiveBrowserBase::ShowOnMap(const QString& Caption, const std::shared_ptr<IGrfObject>& Obj)
{
    const ILayerGRFPtr layer = GrfLayer();
    Obj->SetLayerType(ltGrf);
    if (layer)
        Obj->SetTable(layer->ActiveTable());
    if (const ILocalizationMgrPtr localization = Map ? Map->GetLocalization() : nullptr)
        localization->Localize(Caption, Obj);
}

// Packs the condition and its description into template text in memory, so that a filter built by
// code takes the same way through ApplyFilterTemplate as any template.
void TArchiveBrowserBase::ApplyCodeFilter(const QString& Filter, const QString& Description)
{
    TTemplateCfg filter;
    filter.Data = WriteTemplateText(Filter, Description);
    ApplyFilterTemplate(filter);
}

// Puts the item at the top of the filter menu, with a separator behind it if the menu already has
// entries. The caller connects the returned action. Both dialogs call this each time the menu is
// about to show, so it relies on the menu having been rebuilt before.
QAction* TArchiveBrowserBase::AddSelectionFilterItem(const QString& Caption)
{
    const QList<QAction*> items = FilterMnu->actions();
    QAction* before = items.isEmpty() ? nullptr : items.first();
    auto* item = new QAction(Caption, FilterMnu);
    item->setObjectName(QStringLiteral("SelectionFilterMnu"));
    item->setShortcut(QKeySequence(Qt::Key_F2));
    // The form's F2 belongs to the quick filter; the item only shows the key.
    item->setShortcutContext(Qt::WidgetShortcut);
    // The state is taken at the moment the menu opens: without selected objects the item is there
    // but disabled.
    int count = 0;
    item->setEnabled(SelectedObjects(count) != nullptr);
    FilterMnu->insertAction(before, item);
    if (before)
        FilterMnu->insertSeparator(before);
    return item;
}

int TArchiveBrowserBase::CellImageIndex(PVirtualNode Node, int Column)
{
    // Column serves directly as the index of a field, so the grid's columns have to follow the
    // order of the source's fields. The result -1 means that the image chosen before stays.
    const TidaBrowserRow* row = IdaBrowser->Row(Node);
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!row || !source || Column < 0 || Column >= source->GetFieldCount())
        return -1;
    return CellImage(row->Record.data(), source->GetFields(Column).Name);
}

void TArchiveBrowserBase::FocusFirstRow()
{
    const auto& rows = IdaBrowser->RootNode()->Children;
    if (!rows.empty())
        IdaBrowser->SetFocusedNode(rows.front().get());
    // Called for an empty grid too, where no row takes the focus but the buttons still have to be
    // disabled.
    UpdateControls();
}

// Serves the toolbar button and, through Replay, the time after an undo or redo, when the rows,
// the record counter and the buttons may be out of date.
void TArchiveBrowserBase::RefreshMnuClick()
{
    IdaBrowser->RereadRecords();
    RestartRecordCounter();
    UpdateControls();
}

// Common end of undo and redo for both dialogs. GroupId names the action; Id names one change in
// it and is 0 when the whole action is replayed. A "no" to the question or a refused access ends
// the method before anything is touched.
void TArchiveBrowserBase::Replay(bool Undo, TArchiveAction Action, const QString& Caption, const QString& Question,
                                 const QString& GrfTableName, int32_t GroupId, int32_t Id, bool Graphic)
{
    if (!MessageQuestion(Question))
        return;
    // The application's check is made when there is a layer with an application; without one the
    // replay goes on to the archive manager.
    if (const ILayerGRFPtr layer = GrfLayer()) {
        if (const IGrfAppInterfacePtr app = layer->GetApp()) {
            QString text;
            if (!app->FileAccessTool(GrfTableName, ArchiveTool, text)) {
                // The text comes from the application, so it is escaped: an angle bracket or
                // ampersand in it appears as written and is not read as markup.
                MessageWarning(text.toHtmlEscaped());
                return;
            }
        }
    }
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    if (!archive)
        return;
    if (Undo)
        archive->ArchiveUndo(Action, Caption, FDatabaseName, GroupId, Id);
    else
        archive->ArchiveRedo(Action, Caption, FDatabaseName, GroupId, Id);
    RefreshMnuClick();
    // The map is redrawn for changes of graphic objects; replays of other records leave the window
    // and the cache alone.
    if (Graphic)
        RedrawAfterGraphicReplay();
}

// ---------------------------------------------------------------- actions

std::function<bool(const QString&, const QString&, const QString&, int32_t)> TArchiveActDlg::OpenRecords;

TArchiveActDlg::TArchiveActDlg(QWidget* Owner) : TArchiveBrowserBase(Owner)
{
    setObjectName(QStringLiteral("ArchiveActDlg"));
    DbBtn = Toolbar->addAction(QStringLiteral("Změny"));
    DbBtn->setObjectName(QStringLiteral("DbBtn"));
    DbBtn->setToolTip(QStringLiteral("Seznam změn pro akci"));
    connect(DbBtn, &QAction::triggered, this, &TArchiveActDlg::DbBtnClick);
    connect(UndoBtn, &QAction::triggered, this, &TArchiveActDlg::UndoBtnClick);
    connect(RedoBtn, &QAction::triggered, this, &TArchiveActDlg::RedoBtnClick);
    // A double click takes the same way as the button. DbBtnClick checks the selection itself, so
    // it does not rely on the button's enabled state.
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, &TArchiveActDlg::DbBtnClick);
    // After the base has rebuilt the menu.
    connect(FilterMnu, &QMenu::aboutToShow, this, [this] {
        // Qt runs the slots of a signal in the order they were connected, so this connection has
        // to be made after the base constructor's. Otherwise the rebuilding of the menu would come
        // after the item had been added.
        connect(AddSelectionFilterItem(QStringLiteral("Akce vybraných objektů")), &QAction::triggered, this,
                &TArchiveActDlg::SelectedObjectsFilterClick);
    });
}

// Stores what FormShow and Browse need and opens the tables. The filter is applied in FormShow,
// not here. On false the dialog must not be browsed.
bool TArchiveActDlg::Prepare(const QString& aDatabaseName, const QString& aTableName, const QString& aCaption,
                             const QString& aFilter)
{
    FCaption = QStringLiteral("Archiv akcí");
    if (!aCaption.isEmpty())
        FCaption += QStringLiteral(" - ") + aCaption;
    FMasterFilter = aFilter;
    return OpenTables(aDatabaseName, aTableName);
}

void TArchiveActDlg::Browse(bool Modal)
{
    // FArchiveAct is used without a test, so Prepare must have returned true before.
    const IidaDataSourcePtr source = FArchiveAct->GetDataSource();
    if (Modal)
        InternalExecute(source, TArchiveActFile::Wizards(), FTableName, cActConfig, FCaption);
    else
        Show(source, TArchiveActFile::Wizards(), FTableName, cActConfig, FCaption);
}

QString TArchiveActDlg::ReportGroup() const { return cActConfig; }

// The result says whether the archive could be opened, not what the user did in the dialog.
// TArchiveDbDlg::Execute differs in this.
bool TArchiveActDlg::Execute(const QString& aDatabaseName, const QString& aTableName, const QString& aCaption,
                             const QString& aFilter)
{
    TArchiveActDlg form;
    if (!form.Prepare(aDatabaseName, aTableName, aCaption, aFilter))
        return false;
    form.Browse(true);
    return true;
}

void TArchiveActDlg::FormShow()
{
    // The filter is set before the base shows the form and the first row is focused last, so the
    // focus lands on a row that passed the filter.
    IdaBrowser->FilterApply(QStringLiteral("MasterFilter"), FMasterFilter);
    TArchiveBrowserBase::FormShow();
    // The newest action: the primary index runs backwards.
    FocusFirstRow();
}

void TArchiveActDlg::UpdateControls()
{
    TArchiveBrowserBase::UpdateControls();
    const bool selected = HasSelection();
    // Undo and redo need three things together: a selected action, the restore right and access to
    // the action's graphic table. The other two buttons do not depend on the right.
    const bool can = selected && FRestore && TableAccess(SelectedValue(QStringLiteral("GrfTableName")).toString());
    UndoBtn->setEnabled(can);
    RedoBtn->setEnabled(can);
    DbBtn->setEnabled(selected);
    ShowBtn->setEnabled(selected && GrfLayer() != nullptr);
}

// Shows the objects of the selected action gathered in one group, or the action's bounding
// rectangle if no change yields an object. The dialog closes once something is shown; after the
// warning it stays open.
void TArchiveActDlg::ShowBtnClick()
{
    if (!HasSelection() || !GrfLayer() || !FArchiveDb)
        return;
    const int32_t group = SelectedValue(QStringLiteral("GroupId")).toInt();
    const auto objects = std::dynamic_pointer_cast<IObjGroup>(CreateMapObjectByKind(GroupKind));
    if (!objects)
        return;
    FArchiveDb->ReadActionRecs(pmProgress, QStringLiteral("načítám objekty"), group, rdForward,
                               [&](const TArchiveDbRec& Rec) {
                                   // Changes of other tables are passed over, and so are graphic
                                   // changes from whose images no object can be built. An action
                                   // made up of these alone falls through to the rectangle.
                                   if (!Rec.GrfObject)
                                       return;
                                   if (const auto obj = ChangeObject(GrfPart(Rec.TableName), Rec.OldRec, Rec.NewRec))
                                       objects->ObjectAdd(obj);
                               });
    if (objects->GetObjectCount() > 0) {
        ShowOnMap(QStringLiteral("objekty akce archivu v mapě"), objects);
    } else {
        // The bounds are stored in millimetres and the map works in metres: 1500250 becomes
        // 1500.25. Four zeros mean that the action has no bounds.
        const double y1 = SelectedValue(QStringLiteral("RectY1")).toDouble() / 1000.0;
        const double x1 = SelectedValue(QStringLiteral("RectX1")).toDouble() / 1000.0;
        const double y2 = SelectedValue(QStringLiteral("RectY2")).toDouble() / 1000.0;
        const double x2 = SelectedValue(QStringLiteral("RectX2")).toDouble() / 1000.0;
        if (y1 == 0 && x1 == 0 && y2 == 0 && x2 == 0) {
            MessageWarning(QStringLiteral("Akce neobsahuje grafický objekt ani meze!"));
            return;
        }
        const auto area = std::dynamic_pointer_cast<IObjArea>(CreateMapObjectByKind(AreaKind));
        if (!area)
            return;
        // Five points for four corners: the first is repeated at the end so that the outline is
        // closed.
        area->ElementAdd({TMapCoordF(y1, x1), TMapCoordF(y1, x2), TMapCoordF(y2, x2), TMapCoordF(y2, x1),
                          TMapCoordF(y1, x1)});
        ShowOnMap(QStringLiteral("meze akce archivu v mapě"), area);
    }
    reject();
}

// Turns stored codes into readable text. The base goes first, and its Value is then replaced; the
// record itself stays as it is, which is why code that needs the stored value reads it with
// GetTrueValue.
void TArchiveActDlg::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    TArchiveBrowserBase::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    if (FieldName == QStringLiteral("User")) {
        Value = UserName(Value.toUInt());
    } else if (FieldName == QStringLiteral("OriginalServerId")) {
        const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
        Value = admin ? admin->GetInfo(uikServer, Value.toUInt()).Name : Value.toString();
    } else if (FieldName == QStringLiteral("RectY1") || FieldName == QStringLiteral("RectX1") ||
               FieldName == QStringLiteral("RectY2") || FieldName == QStringLiteral("RectX2")) {
        // Stored in millimetres.
        Value = FloatToStrGrouped(2, true, Value.toDouble() / 1000.0);
    } else if (FieldName == QStringLiteral("Street")) {
        const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
        const std::shared_ptr<ILayerStn> streets = layers ? layers->GetStn() : nullptr;
        const int32_t street = Value.toInt();
        if (streets)
            Value = street == 0 ? QString() : streets->StreetName(street, QStringLiteral("???"));
    }
}

int TArchiveActDlg::CellImage(const void* Rec, const QString& FieldName)
{
    // An action still being written holds its lock.
    if (FieldName == QStringLiteral("Lock") && FDataSource && FDataSource->GetTrueValue(Rec, FieldName).toDouble() > 0)
        return 252;
    return -1;
}

void TArchiveActDlg::ReplaySelected(bool Undo)
{
    if (!HasSelection())
        return;
    const int32_t group = SelectedValue(QStringLiteral("GroupId")).toInt();
    // The question carries a line break as markup, so the action's name is escaped before it is
    // put in; a name with an angle bracket would otherwise garble the text.
    const QString question =
        (Undo ? QStringLiteral("Vrátit původní stav podle archivního záznamu č. ")
              : QStringLiteral("Provést znovu podle archivního záznamu č. ")) +
        QString::number(group) + QStringLiteral(" <br>") +
        SelectedValue(QStringLiteral("GroupName")).toString().toHtmlEscaped() + QLatin1Char('?');
    // Id 0 addresses the action as a whole. The last argument asks for a redraw when the action
    // counts at least one graphic object.
    Replay(Undo, Undo ? aaArchiveActUndo : aaArchiveActRedo,
           Undo ? QStringLiteral("vrátit původní stav podle akce archivu")
                : QStringLiteral("provést znovu podle akce archivu"),
           question, SelectedValue(QStringLiteral("GrfTableName")).toString(), group, 0,
           SelectedValue(QStringLiteral("GrfCount")).toInt() > 0);
}

void TArchiveActDlg::UndoBtnClick() { ReplaySelected(true); }

void TArchiveActDlg::RedoBtnClick() { ReplaySelected(false); }

// Opens the changes of the selected action. Group 12 named "Import" gets the caption "Import
// (12)". The filter is left empty because the GroupId alone limits the list.
void TArchiveActDlg::DbBtnClick()
{
    if (!HasSelection())
        return;
    const int32_t group = SelectedValue(QStringLiteral("GroupId")).toInt();
    const QString caption =
        SelectedValue(QStringLiteral("GroupName")).toString() + QStringLiteral(" (") + Grouped(group) + QLatin1Char(')');
    const bool shown = OpenRecords ? OpenRecords(FDatabaseName, FTableName, caption, group)
                                   : TArchiveDbDlg::Execute(FDatabaseName, FTableName, caption, QString(), group);
    // Shown is true when an object was put on the map from the list of changes. Then this dialog
    // closes too; after a plain close the user is back among the actions.
    if (shown)
        reject();
}

// Finds the actions that touched the selected objects by joining actions, changes and the
// selection's own table in the database of the actions file. The four parts Kind, Level, Specif
// and Number together identify an object. Grouping returns an action once even if many of its
// changes match.
void TArchiveActDlg::SelectedObjectsFilterClick()
{
    int count = 0;
    const ISelectFilePtr selection = SelectedObjects(count);
    if (!selection || !FArchiveAct || !FArchiveDb)
        return;
    const IidaDataSourcePtr acts = FArchiveAct->GetDataSource();
    const IidaDataSourcePtr changes = FArchiveDb->GetDataSource();
    const IidaDatabasePtr database = acts->GetDatabase();
    // Newest first, so that a cut keeps the recent actions.
    const QString sql = QStringLiteral("SELECT A.GroupId FROM ") + SqlQuotedIdent(acts->GetName()) +
                        QStringLiteral(" AS A JOIN ") + SqlQuotedIdent(changes->GetName()) +
                        QStringLiteral(" AS B ON (A.GroupId = B.GroupId) JOIN ") +
                        SqlQuotedIdent(selection->GetTableName()) +
                        QStringLiteral(" AS Sel ON (B.Kind = Sel.Kind) AND (B.Level = Sel.Level) AND "
                                       "(B.Specif = Sel.Specif) AND (B.Number = Sel.Number) "
                                       "GROUP BY A.GroupId ORDER BY A.GroupId DESC");
    const IidaQueryPtr query = database ? database->ExecReadOnlyQuery(QString(), sql, SelectionQueryTimeout) : nullptr;
    if (!query) {
        MessageError(QStringLiteral("Chyba při vykonávání dotazu!"));
        return;
    }
    QStringList numbers;
    bool more = false;
    {
        TidaRecordBuffer rec(query);
        for (bool ok = query->First(); ok && query->RecordRead(rec.Data(), false); ok = query->Next()) {
            // The test stands before the append, so exactly 1000 actions fit without a warning.
            // The 1001st row sets more and ends the loop.
            if (numbers.size() == SelectionFilterMax) {
                more = true;
                break;
            }
            numbers << QString::number(query->GetTrueValue(rec.Data(), 0).toLongLong());
        }
    }
    // Without this return the filter would end in an empty "in ()" list.
    if (numbers.isEmpty()) {
        MessageInfo(QStringLiteral("Nenalezeny žádné akce pro vybrané objekty!"));
        return;
    }
    if (more)
        MessageWarning(QStringLiteral("Do filtru lze umístit jen prvních 1000 akcí!"));
    ApplyCodeFilter(QStringLiteral("GroupId in (") + numbers.join(QLatin1Char(',')) + QLatin1Char(')'),
                    QStringLiteral("Akce vybraných objektů (") + SelectionText(selection, count) + QLatin1Char(')'));
}

// ---------------------------------------------------------------- changes

TArchiveDbDlg::TArchiveDbDlg(QWidget* Owner) : TArchiveBrowserBase(Owner)
{
    setObjectName(QStringLiteral("ArchiveDbDlg"));
    // The grid and the field tree side by side.
    FlatSplitter1 = new QSplitter(Qt::Horizontal, this);
    FlatSplitter1->setObjectName(QStringLiteral("FlatSplitter1"));
    Tree = new QTreeWidget(FlatSplitter1);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setColumnCount(2);
    Tree->setHeaderLabels({QStringLiteral("Položka"), QStringLiteral("Hodnota")});
    Tree->setContextMenuPolicy(Qt::ActionsContextMenu);
    ShowCaptionsMnu = new QAction(QStringLiteral("Zobrazovat popisy a kódovat hodnoty"), Tree);
    ShowCaptionsMnu->setObjectName(QStringLiteral("ShowCaptionsMnu"));
    ShowCaptionsMnu->setCheckable(true);
    ShowValuesMnu = new QAction(QStringLiteral("Zobrazovat pravé názvy a nekódované hodnoty"), Tree);
    ShowValuesMnu->setObjectName(QStringLiteral("ShowValuesMnu"));
    ShowValuesMnu->setCheckable(true);
    Tree->addAction(ShowCaptionsMnu);
    Tree->addAction(ShowValuesMnu);
    // Puts the splitter into the grid's place. The position is read before the grid is taken out
    // and used for the splitter afterwards. If the layout is of another type or does not hold the
    // grid, the grid stays where it was.
    if (auto* box = qobject_cast<QBoxLayout*>(layout())) {
        const int at = box->indexOf(IdaBrowser);
        if (at >= 0) {
            box->removeWidget(IdaBrowser);
            // The tree is already in the splitter as its child, so index 0 puts the grid to its
            // left. UpdateTree relies on this order when it divides the width.
            FlatSplitter1->insertWidget(0, IdaBrowser);
            box->insertWidget(at, FlatSplitter1, 1);
        }
    }
    connect(ShowCaptionsMnu, &QAction::triggered, this, &TArchiveDbDlg::ShowCaptionsMnuClick);
    connect(ShowValuesMnu, &QAction::triggered, this, &TArchiveDbDlg::ShowValuesMnuClick);
    connect(UndoBtn, &QAction::triggered, this, &TArchiveDbDlg::UndoBtnClick);
    connect(RedoBtn, &QAction::triggered, this, &TArchiveDbDlg::RedoBtnClick);
    // After the base has rebuilt the menu.
    connect(FilterMnu, &QMenu::aboutToShow, this, [this] {
        QAction* content = new QAction(QStringLiteral("Obsah položky"), FilterMnu);
        content->setObjectName(QStringLiteral("ContentFilterMnu"));
        content->setToolTip(QStringLiteral("Nalezne hodnotu ve změnách pravého názvu položky a nekódované položky"));
        // This item goes to the top first and AddSelectionFilterItem then places its own in front
        // of it. The menu therefore starts with the selected objects, a separator and the content
        // filter.
        const QList<QAction*> items = FilterMnu->actions();
        FilterMnu->insertAction(items.isEmpty() ? nullptr : items.first(), content);
        connect(content, &QAction::triggered, this, &TArchiveDbDlg::ContentFilterClick);
        connect(AddSelectionFilterItem(QStringLiteral("Změny vybraných objektů")), &QAction::triggered, this,
                &TArchiveDbDlg::SelectedObjectsFilterClick);
    });
}

// In a list limited to one action, its number and the "Act_" columns would repeat the same values
// in each row, so they are hidden. GroupId 0 stands for all actions and leaves the fields as they
// are.
TWizardFields TArchiveDbDlg::WizardsFor(int32_t GroupId)
{
    TWizardFields wizards = TArchiveDbFile::Wizards();
    if (GroupId != 0)
        for (TWizardField& w : wizards)
            if (w.Name == QStringLiteral("GroupId") || w.Name.startsWith(QStringLiteral("Act_")))
                w.Visible = wvNever;
    return wizards;
}

// Like its counterpart for actions, with GroupId added: 0 lists the changes of all actions,
// another value those of one action.
bool TArchiveDbDlg::Prepare(const QString& aDatabaseName, const QString& aTableName, const QString& aCaption,
                            const QString& aFilter, int32_t GroupId)
{
    FCaption = QStringLiteral("Archiv změn");
    if (!aCaption.isEmpty())
        FCaption += QStringLiteral(" - ") + aCaption;
    FMasterFilter = aFilter;
    FGroupId = GroupId;
    return OpenTables(aDatabaseName, aTableName);
}

void TArchiveDbDlg::Browse(bool Modal)
{
    const IidaDataSourcePtr source = FArchiveDb->GetDataSource();
    // The list for one action runs under a name of its own, "Plan" becoming "PlanAct", while both
    // forms share the configuration cDbConfig. FArchiveDb must have been opened by Prepare.
    const QString name = FGroupId != 0 ? FTableName + QStringLiteral("Act") : FTableName;
    if (Modal)
        InternalExecute(source, WizardsFor(FGroupId), name, cDbConfig, FCaption);
    else
        Show(source, WizardsFor(FGroupId), name, cDbConfig, FCaption);
}

QString TArchiveDbDlg::ReportGroup() const { return cDbConfig; }

// True means that the user showed an object on the map. A failed opening and a plain close both
// give false, so callers cannot tell these two apart.
bool TArchiveDbDlg::Execute(const QString& aDatabaseName, const QString& aTableName, const QString& aCaption,
                            const QString& aFilter, int32_t GroupId)
{
    TArchiveDbDlg form;
    if (!form.Prepare(aDatabaseName, aTableName, aCaption, aFilter, GroupId))
        return false;
    form.Browse(true);
    return form.FDoShow;
}

void TArchiveDbDlg::FormShow()
{
    // The filter and the range are set before the base shows the form, so that the list starts out
    // already limited.
    IdaBrowser->FilterApply(QStringLiteral("MasterFilter"), FMasterFilter);
    if (FDataSource)
        RangeApply(FDataSource);
    TArchiveBrowserBase::FormShow();
    if (FGroupId != 0)
        FocusFirstRow();
    // The unique connection keeps a repeated show of the form from adding a second one, which
    // would rebuild the tree twice for each move.
    if (IdaBrowser->selectionModel())
        connect(IdaBrowser->selectionModel(), &QItemSelectionModel::currentChanged, this, &TArchiveDbDlg::UpdateTree,
                Qt::UniqueConnection);
    // The first row got the focus before the signal was connected, so the tree has to be filled
    // once by hand.
    UpdateTree();
}

void TArchiveDbDlg::RangeApply(const IidaDataSourcePtr& DataSource)
{
    // The bounds below are keys of the index "Id", the group first and the Id second. Under
    // another index they would not fit the key, so no range is set; nor is one set for GroupId 0.
    if (FGroupId == 0 || !DataSource || DataSource->GetActiveIndex() != QStringLiteral("Id"))
        return;
    // For action 7 the range runs from {7, 0} to {7, 2147483647} and so takes in each of its
    // changes.
    DataSource->RangeApplyF({FGroupId, 0}, {FGroupId, MaxId});
}

// Restores the display mode, captions being the default, and the last entries of the content
// filter, which ContentFilterClick offers again. The keys must stay the same as in
// SaveConfiguration. Without a storage the fields keep their present values.
void TArchiveDbDlg::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TArchiveBrowserBase::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    FShowCaptions = Cfg->ReadBoolean(Section, QStringLiteral("ShowCaptions"), true);
    FField1 = Cfg->ReadString(Section, QStringLiteral("Field1"), QString());
    FField2 = Cfg->ReadString(Section, QStringLiteral("Field2"), QString());
    FValue1 = Cfg->ReadString(Section, QStringLiteral("Value1"), QString());
    FValue2 = Cfg->ReadString(Section, QStringLiteral("Value2"), QString());
}

// The mirror image of LoadConfiguration: a key renamed in one of them has to be renamed in the
// other, or the setting is lost at the next start.
void TArchiveDbDlg::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TArchiveBrowserBase::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    Cfg->WriteBoolean(Section, QStringLiteral("ShowCaptions"), FShowCaptions);
    Cfg->WriteString(Section, QStringLiteral("Field1"), FField1);
    Cfg->WriteString(Section, QStringLiteral("Field2"), FField2);
    Cfg->WriteString(Section, QStringLiteral("Value1"), FValue1);
    Cfg->WriteString(Section, QStringLiteral("Value2"), FValue2);
}

void TArchiveDbDlg::UpdateControls()
{
    TArchiveBrowserBase::UpdateControls();
    // The table here is that of the selected change, while the list of actions asks about the
    // action's graphic table.
    const bool can = FRestore && HasSelection() && TableAccess(SelectedValue(QStringLiteral("TableName")).toString());
    UndoBtn->setEnabled(can);
    RedoBtn->setEnabled(can);
    ShowBtn->setEnabled(GrfLayer() != nullptr && HasSelection() && SelectedValue(QStringLiteral("GrfObject")).toBool());
    // The two items act as a pair of opposites. Qt toggles a checkable action on each click, so
    // clicking the checked one would leave neither checked; setting both from FShowCaptions puts
    // that right.
    ShowCaptionsMnu->setChecked(FShowCaptions);
    ShowValuesMnu->setChecked(!FShowCaptions);
}

// Remembers the last action read, so the "Act_" columns of one row and neighbouring rows of the
// same action share one reading. The reference points to FAct and shows another action after a
// call with a different GroupId.
const TArchiveActRec& TArchiveDbDlg::ActionOf(int32_t GroupId)
{
    if (GroupId != FActGroup) {
        FActGroup = GroupId;
        // A failed reading leaves a blank record, and this is remembered as well, so a missing
        // action is not looked up again for each column. StoredProcedure tests the record's
        // GroupId to leave the user and time blank.
        if (!FArchiveAct || !FArchiveAct->Read(GroupId, FAct))
            FAct = TArchiveActRec();
    }
    return FAct;
}

void TArchiveDbDlg::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    TArchiveBrowserBase::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    // The calculated columns and the object's identifier.
    const bool calculated = FieldName.startsWith(QStringLiteral("Act_")) || FieldName == QStringLiteral("ObjectName") ||
                            FieldName == QStringLiteral("Kind") || FieldName == QStringLiteral("Level") ||
                            FieldName == QStringLiteral("Specif");
    if (!FDataSource || !calculated)
        return;
    // The parts are read from the record by name and not from Value, because a column such as
    // ObjectName is put together from several other fields.
    const auto value = [&](const char* Name) { return FDataSource->GetTrueValue(Rec, QString::fromLatin1(Name)); };
    if (FieldName.startsWith(QStringLiteral("Act_"))) {
        const TArchiveActRec& act = ActionOf(value("GroupId").toInt());
        if (FieldName == QStringLiteral("Act_User"))
            Value = act.GroupId != 0 ? UserName(act.User) : QString();
        else if (FieldName == QStringLiteral("Act_GroupName"))
            Value = act.GroupName;
        else if (FieldName == QStringLiteral("Act_UpdateTime"))
            Value = act.GroupId != 0 ? QVariant(act.UpdateTime) : QVariant();
        return;
    }
    // The four identifying fields are combined into one identifier, with Kind narrowed to 8 bits
    // and Level to 16. A null identifier means that the change has no object, and its columns stay
    // blank.
    const TGrfIdt idt = TGrfIdt::Make(uint8_t(value("Kind").toUInt()), uint16_t(value("Level").toUInt()),
                                      value("Specif").toInt(), value("Number").toInt());
    const ILayerGRFPtr layer = GrfLayer();
    if (idt.IsNull()) {
        Value = QString();
    } else if (FieldName == QStringLiteral("ObjectName")) {
        Value = layer ? layer->ObjectName(GrfPart(value("TableName").toString()), idt) : QString();
    } else if (FieldName == QStringLiteral("Kind")) {
        Value = GrfKindNames[idt.Kind];
    } else if (FieldName == QStringLiteral("Level")) {
        Value = LevelName(GrfPart(value("TableName").toString()), idt.Level);
    } else if (FieldName == QStringLiteral("Specif")) {
        // The application decides whether and how specif codes show.
        const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
        // Without an application the specif is shown as a number. This also covers the text branch
        // below: app is not null there, since gsmText can come just from it.
        const int mode = app ? app->GrfSpecifMode() : gsmNumber;
        Value = mode == gsmHide ? QString()
                : mode == gsmText ? app->GrfSpecifAsText(idt.Specif)
                                  : QString::number(idt.Specif);
    }
}

// Looks up the level's short name in the levels definition of the graphic file. The number is the
// fallback in two places: when there is no definition, and when the definition has no name for the
// level.
QString TArchiveDbDlg::LevelName(const QString& Table, uint16_t Level)
{
    const IGRFCachePtr cache = Map ? Map->GetGRFCache() : nullptr;
    const ILayerGRFPtr layer = GrfLayer();
    const auto levels = cache ? std::dynamic_pointer_cast<IObjLevels>(cache->CreateDefinition(
                                    ltGrf, FDatabaseName, Table, layer ? layer->FilePassword(Table) : QString(),
                                    LevelsKind, 0, 0, false))
                              : nullptr;
    return levels ? levels->GetLevelShortName(Level, QString::number(Level), false) : QString::number(Level);
}

int TArchiveDbDlg::CellImage(const void* Rec, const QString& FieldName)
{
    if (!FDataSource)
        return -1;
    if (FieldName == QStringLiteral("GrfObject"))
        return FDataSource->GetTrueValue(Rec, FieldName).toBool() ? 82 : -1;
    if (FieldName == QStringLiteral("State")) {
        const int state = FDataSource->GetTrueValue(Rec, FieldName).toInt();
        // 132, 133 and 134 stand for a created, an edited and a deleted record; UpdateTree uses
        // the same three numbers for the root of the tree.
        return state == asCreate ? 132 : state == asDelete ? 134 : state == asEdit ? 133 : -1;
    }
    return -1;
}

void TArchiveDbDlg::FillTree(QTreeWidgetItem* Root, const QString& OldImage, const QString& NewImage, bool Captions)
{
    const IXmlDocumentPtr newDoc = NewImage.isEmpty() ? nullptr : TXmlDocument::CreateFromXml(NewImage);
    const IXmlDocumentPtr oldDoc = OldImage.isEmpty() ? nullptr : TXmlDocument::CreateFromXml(OldImage);
    const IXmlNodePtr newRoot = newDoc ? newDoc->DocumentElement() : nullptr;
    const IXmlNodePtr oldRoot = oldDoc ? oldDoc->DocumentElement() : nullptr;
    // The new image is shown when there is one, otherwise the old, as for a deletion.
    const IXmlNodePtr shown = newRoot ? newRoot : oldRoot;
    if (!shown)
        return;
    // Comparing needs both images. A creation or a deletion is therefore listed without marks,
    // since otherwise each of its fields would be marked.
    FillNode(Root, shown, oldRoot, newRoot && oldRoot, Captions);
}

// Rebuilds the tree from the selected change. It is cleared first, so that without a selection no
// fields of an earlier row remain.
void TArchiveDbDlg::UpdateTree()
{
    Tree->clear();
    if (!FDataSource)
        return;
    TidaRecordBuffer rec(FDataSource);
    if (!IdaBrowser->GetSelected(rec.Data()))
        return;
    const auto value = [&](const char* Name) { return FDataSource->GetTrueValue(rec.Data(), QString::fromLatin1(Name)); };
    const int state = value("State").toInt();
    QString oldImage = value("OldRec").toString();
    QString newImage = value("NewRec").toString();
    // Both images of a graphic object are converted before anything else, so that the comparison
    // below sees the same form on both sides even if just one was stored as a "record".
    if (value("GrfObject").toBool()) {
        const QString table = GrfPart(value("TableName").toString());
        oldImage = ObjectXml(table, oldImage);
        newImage = ObjectXml(table, newImage);
    }
    auto* root = new QTreeWidgetItem(Tree);
    const IXmlDocumentPtr doc = TXmlDocument::CreateFromXml(newImage.isEmpty() ? oldImage : newImage);
    const IXmlNodePtr element = doc ? doc->DocumentElement() : nullptr;
    root->setText(0, value("Id").toString() + QStringLiteral(". ") + (element ? element->Caption() : QString()));
    root->setText(1, value("TableName").toString());
    const int image = state == asCreate ? 132 : state == asDelete ? 134 : 133;
    // 131 marks a change of a non-graphic record whose two images are equal and not empty. Other
    // rows go by the state, and here an unknown state counts as an edit, unlike in CellImage.
    root->setData(0, Qt::UserRole, !value("GrfObject").toBool() && !oldImage.isEmpty() && oldImage == newImage ? 131 : image);
    FillTree(root, oldImage, newImage, FShowCaptions);
    Tree->expandAll();
    // The field names whole: their column as wide as its longest, and the
    // tree given that much of the dialog (up to two thirds) beside the grid.
    Tree->resizeColumnToContents(0);
    // The width wanted for the tree: the whole name column, the frame on both sides and room for
    // about 12 average characters of the values.
    const int need = Tree->columnWidth(0) + 2 * Tree->frameWidth() + Tree->fontMetrics().averageCharWidth() * 12;
    QList<int> sizes = FlatSplitter1->sizes();
    // The tree is widened when it is too narrow and otherwise left as the user set it. With sizes
    // 700 and 200 and a need of 350, the total is 900 and the cap 600, so the result is 550 and
    // 350.
    if (sizes.size() == 2 && sizes[0] + sizes[1] > 0 && sizes[1] < need) {
        const int total = sizes[0] + sizes[1];
        const int tree = std::min(need, total * 2 / 3);
        FlatSplitter1->setSizes({total - tree, tree});
    }
}

// Turns an image with the root "record" into the XML of the object it describes; any other image,
// an empty one included, comes back unchanged. A failure does not give an empty result but a small
// document with the reason, which the tree shows like a field.
QString TArchiveDbDlg::ObjectXml(const QString& Table, const QString& Image)
{
    const IXmlDocumentPtr doc = Image.isEmpty() ? nullptr : TXmlDocument::CreateFromXml(Image);
    const IXmlNodePtr root = doc ? doc->DocumentElement() : nullptr;
    if (!root || root->Name() != QStringLiteral("record"))
        return Image;
    QString log;
    const IMapObjectPtr obj = ImageObject(Table, Image, log);
    if (obj) {
        const ILayerGRFPtr layer = GrfLayer();
        obj->SetLayerType(ltGrf);
        // The object gets the table its change belongs to, whereas ShowOnMap uses the layer's
        // active table.
        if (layer)
            obj->SetTable(TIdaFullName::Make(layer->ActiveDatabaseName(), Table, layer->FilePassword(Table)));
        if (const IXmlDocumentPtr xml = obj->SaveToXMLDoc())
            return xml->Text();
        log = QStringLiteral("objekt nelze zapsat do XML");
    }
    // By now log holds either the reason from ImageObject or the failed writing to XML set just
    // above.
    const IXmlDocumentPtr error = TXmlDocument::Create(QStringLiteral("record"));
    error->DocumentElement()->WriteUniStr(QStringLiteral("Error"), log, QStringLiteral("Chyba čtení"));
    return error->Text();
}

void TArchiveDbDlg::ShowBtnClick()
{
    if (!HasSelection())
        return;
    const auto obj = SelectedValue(QStringLiteral("GrfObject")).toBool()
                         ? ChangeObject(GrfPart(SelectedValue(QStringLiteral("TableName")).toString()),
                                        SelectedValue(QStringLiteral("OldRec")).toString(),
                                        SelectedValue(QStringLiteral("NewRec")).toString())
                         : nullptr;
    // Two cases end here: a change of a non-graphic record and a graphic one whose images give no
    // object. The dialog stays open in both.
    if (!obj) {
        MessageWarning(QStringLiteral("Záznam neobsahuje grafický objekt!"));
        return;
    }
    ShowOnMap(QStringLiteral("objekt archivu v mapě"), obj);
    // Set before accept ends the dialog, because Execute returns this flag as its result and the
    // list of actions closes by it.
    FDoShow = true;
    accept();
}

// The mode is applied while the rows are filled, so the tree has to be built anew. The flag is
// kept for the next start by SaveConfiguration.
void TArchiveDbDlg::ShowCaptionsMnuClick()
{
    FShowCaptions = true;
    UpdateControls();
    UpdateTree();
}

void TArchiveDbDlg::ShowValuesMnuClick()
{
    FShowCaptions = false;
    UpdateControls();
    UpdateTree();
}

// Filters the changes by the selected objects, with one condition for each object written into the
// filter itself. No query is run, in contrast to the dialog of actions.
void TArchiveDbDlg::SelectedObjectsFilterClick()
{
    int count = 0;
    const ISelectFilePtr selection = SelectedObjects(count);
    if (!selection)
        return;
    // A selection that is too large is refused as a whole and before it is read, while the list of
    // actions cuts its result and warns.
    if (count > SelectionFilterMax) {
        MessageWarning(QStringLiteral("Délka dotazu je technologicky omezena na 1000 objektů"));
        return;
    }
    // Integers only: nothing of the selection reaches the text but numbers.
    QStringList parts;
    selection->ReadIdts(pmProgress, QStringLiteral("Vytváření dotazu"), QString(),
                        [&](const TGrfIdt& Idt, double) {
                            // An object of kind 3, level 12, specif 0 and number 45 gives
                            // "(Kind=3)and(Level=12)and(Specif=0)and(Number=45)". BalancedOr wraps
                            // such a part in parentheses before joining it to the others.
                            parts << QStringLiteral("(Kind=%1)and(Level=%2)and(Specif=%3)and(Number=%4)")
                                         .arg(Idt.Kind)
                                         .arg(Idt.Level)
                                         .arg(Idt.Specif)
                                         .arg(Idt.Number);
                        });
    if (parts.isEmpty())
        return;
    ApplyCodeFilter(BalancedOr(parts, 0, parts.size()),
                    QStringLiteral("Změny vybraných objektů (") + SelectionText(selection, count) + QLatin1Char(')'));
}

// Builds the condition and its description from the entries alone. The three results are cleared
// first, so after a refusal Filter is empty and Error holds the reason.
bool TArchiveDbDlg::ContentFilter(const QString& Item1, const QString& Value1, const QString& Item2,
                                  const QString& Value2, QString& Filter, QString& Description, QString& Error)
{
    Filter.clear();
    Description.clear();
    Error.clear();
    // The first item is required, the second optional.
    const QStringList items = {Item1, Item2};
    // The first item is tested even when empty and is then refused. An empty second item passes,
    // and its value is ignored below.
    for (qsizetype i = 0; i < items.size(); ++i)
        if ((i == 0 || !items[i].isEmpty()) && !IsElementName(items[i])) {
            Error = QStringLiteral("Položka \"") + items[i] + QStringLiteral("\" není platný název položky!");
            return false;
        }
    Filter = ContentCondition(Item1, Value1);
    Description = QStringLiteral("Obsah položky ") + Item1 + QLatin1Char('=') + Value1;
    if (!Item2.isEmpty()) {
        // Each condition is two alternatives joined by "or", so the parentheses are needed: "and"
        // binds more tightly and would otherwise join the wrong halves. The two items are matched
        // independently, so one may be found in the old image and the other in the new.
        Filter = QLatin1Char('(') + Filter + QStringLiteral(")and(") + ContentCondition(Item2, Value2) +
                 QLatin1Char(')');
        Description += QStringLiteral(" a ") + Item2 + QLatin1Char('=') + Value2;
    }
    return true;
}

void TArchiveDbDlg::ContentFilterClick()
{
    // The dialog works on copies, so a cancelled entry leaves the remembered values as they were.
    QString item1 = FField1;
    QString value1 = FValue1;
    QString item2 = FField2;
    QString value2 = FValue2;
    {
        TInputEditDlg dialog(this);
        dialog.AddString(QStringLiteral("1. Položka"), ContentFieldLength, item1, ContentFieldLength, ipRequired);
        dialog.AddString(QStringLiteral("1. Hodnota"), ContentFieldLength, value1, ContentFieldLength, 0);
        dialog.AddString(QStringLiteral("2. Položka"), ContentFieldLength, item2, ContentFieldLength, 0);
        dialog.AddString(QStringLiteral("2. Hodnota"), ContentFieldLength, value2, ContentFieldLength, 0);
        if (!dialog.Execute(QStringLiteral("Filtrovat podle obsahu")))
            return;
    }
    // The entries are remembered before they are checked, so that a refused item name is offered
    // again for correction.
    FField1 = item1;
    FValue1 = value1;
    FField2 = item2;
    FValue2 = value2;
    QString filter;
    QString description;
    QString error;
    if (!ContentFilter(item1, value1, item2, value2, filter, description, error)) {
        MessageWarning(error);
        return;
    }
    ApplyCodeFilter(filter, description);
}

// Replays a single change, for which the archive manager needs both numbers, GroupId and Id. The
// table name is shortened for the access check, and the redraw depends on the change being one of
// a graphic object.
void TArchiveDbDlg::ReplaySelected(bool Undo)
{
    if (!HasSelection())
        return;
    const int32_t group = SelectedValue(QStringLiteral("GroupId")).toInt();
    const int32_t id = SelectedValue(QStringLiteral("Id")).toInt();
    const QString question = (Undo ? QStringLiteral("Vrátit původní stav podle archivního záznamu č. ")
                                   : QStringLiteral("Provést znovu podle archivního záznamu č. ")) +
                             Grouped(group) + QStringLiteral(" / ") + Grouped(id) + QLatin1Char('?');
    Replay(Undo, Undo ? aaArchiveDbUndo : aaArchiveDbRedo,
           Undo ? QStringLiteral("vrátit původní stav podle změny archivu")
                : QStringLiteral("provést znovu podle změny archivu"),
           question, GrfPart(SelectedValue(QStringLiteral("TableName")).toString()), group, id,
           SelectedValue(QStringLiteral("GrfObject")).toBool());
    // Rereading the rows need not move the current one, so the signal that otherwise rebuilds the
    // tree may not come.
    UpdateTree();
}

void TArchiveDbDlg::UndoBtnClick() { ReplaySelected(true); }

void TArchiveDbDlg::RedoBtnClick() { ReplaySelected(false); }

// ---------------------------------------------------------------- registration

void RegisterArchiveBrowsers()
{
    RegisterClassCreator(QStringLiteral("TArchiveActDlg"), [](QVariantMap& Params) {
        Params[QStringLiteral("Result")] = TArchiveActDlg::Execute(
            Params.value(QStringLiteral("DatabaseName")).toString(), Params.value(QStringLiteral("TableName")).toString(),
            Params.value(QStringLiteral("Caption")).toString(), Params.value(QStringLiteral("Filter")).toString());
        // This value is the same whatever happened in the dialog; the outcome is in "Result",
        // which here says whether the archive could be opened.
        return true;
    });
    RegisterClassCreator(QStringLiteral("TArchiveDbDlg"), [](QVariantMap& Params) {
        // A missing "GroupId" converts to 0 and so lists the changes of all actions.
        const bool shown = TArchiveDbDlg::Execute(
            Params.value(QStringLiteral("DatabaseName")).toString(), Params.value(QStringLiteral("TableName")).toString(),
            Params.value(QStringLiteral("Caption")).toString(), Params.value(QStringLiteral("Filter")).toString(),
            Params.value(QStringLiteral("GroupId")).toInt());
        // Both entries carry the same answer, whether an object was shown on the map. "Result"
        // thus means something else here than for the list of actions.
        Params[QStringLiteral("Result")] = shown;
        Params[QStringLiteral("DoShow")] = shown;
        return true;
    });
}
