/*
 * Shows code books in a tree beside a grid with one level of the chosen book's items, and lets the
 * user edit, reorder, illustrate, export and import them. Picking a tree node or stepping between
 * levels ends in ShowLevel, which filters the grid by book name and parent code. The grid reads
 * through a manager the form opens for itself, while reads of whole items and edits go through the
 * shared manager. An edit therefore runs in a fixed order: write inside an undo step, UpdateAll on
 * the shared manager, then a reread of the grid at the item.
 */
#include "kernel/browsers/gui/CodeBookBrw.h"

#include "kernel/base/CommonRoutines.h"
#include "kernel/base/ElfHash.h"
#include "kernel/base/Exceptions.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/CommonTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/PictureTypes.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/controls/ImageListIcons.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/DbToolsMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LockMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/browsers/gui/BrowserExport.h"
#include "kernel/browsers/gui/BrowserServices.h"
#include "kernel/browsers/gui/CodeChangesLog.h"
#include "kernel/browsers/gui/RecordBrowsers.h"
#include "kernel/controls/Resources.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/gui/OpenTableDlg.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "platform/engine/SqlLiterals.h"

#include <QCollator>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScopeGuard>
#include <QSplitter>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString BaseCaption = QStringLiteral("Číselníky interních databází");
const QString FilterName = QStringLiteral("CodeBook");
const QString WriteError = QStringLiteral("Chyba při zápisu položky číselníku");
const QString DeleteError = QStringLiteral("Chyba při mazání položky číselníku");
constexpr int cLeafImage = 164;
constexpr int cPictureImage = 274;
// The grid's column of the items' codes.
constexpr int cCodeColumn = 4;
const QString cExpandedKey = QStringLiteral("Tree\\ExpandedNodes");
// The data role under which a tree item carries its index into FNodes. Folders and code books both
// have one, so the index alone does not tell them apart; the empty Name of the node does.
constexpr int cNodeRole = Qt::UserRole + 1;

// The application's common code book manager, or null while its service is not there, so callers
// test the result. It is not the manager in FCodeBook: that one serves the grid, this one answers
// lookups and does the writing.
ICodeBookMgrPtr SharedCodeBook()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetCodeBook() : nullptr;
}

IGrfAppInterfacePtr AppInterface()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerGRF> grf = layers ? layers->GetGrf() : nullptr;
    return grf ? grf->GetApp() : nullptr;
}

// Null means that locking is not available. TItemLock then counts as held and ItemUnlocked answers
// true, so editing goes on without locks instead of being blocked.
ILockMgrPtr LockManager()
{
    const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
    return tools ? tools->GetLock() : nullptr;
}

// The lock of an item: the code book by the hash of its name, the item by
// the low half of its code.
TGrfIdt ItemIdt(const QString& CodeBookName, int64_t Code)
{
    return TGrfIdt::Make(0, 0, int32_t(ElfHash(StrToAnsiBytes(CodeBookName))), int32_t(uint32_t(Code)));
}

// The right to edit is granted per code book: the book's whole caption, folders included, is the
// last part of the path. Changing a caption in the application therefore changes which right is
// asked for.
QString EditRight(const QString& Caption)
{
    return JoinPath({QStringLiteral("Tools"), QStringLiteral("Grf"), QStringLiteral("CodeBook"),
                     QStringLiteral("Edit"), Caption});
}

QString ExportRight()
{
    return JoinPath({QStringLiteral("Brw"), QStringLiteral("Export"), QStringLiteral("Csv")});
}

// The items of one level of one code book. The name is compared whole, case
// ignored, and reaches the filter only as an escaped literal: "_" in a name
// must not match other code books.
QString LevelCondition(const QString& CodeBookName, int64_t ParentCode)
{
    return u'(' + SqlLikeNoCase(QStringLiteral("CodeBookName"), SqlLikeLiteral(CodeBookName)) +
           QStringLiteral(") and (ParentCode = ") + QString::number(ParentCode) + u')';
}

// The hourglass while a picture is read, resized or written.
struct TPictureWaitCursor
{
    // Qt keeps override cursors on a stack, so each set needs exactly one restore. Tying the pair
    // to an object's lifetime keeps it balanced on early returns and exceptions; a copy would
    // restore twice, hence the deleted copy operations.
    TPictureWaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TPictureWaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    TPictureWaitCursor(const TPictureWaitCursor&) = delete;
    TPictureWaitCursor& operator=(const TPictureWaitCursor&) = delete;
};

// A picture's larger side beyond which loading offers to reduce it.
constexpr int MaxPictureSide = 350;

TJpegQuality JpegQuality()
{
    const ICfgMgrPtr cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetJpegQuality() : TJpegQuality(85);
}

// The lock of one operation on an item, released on every way out.
class TItemLock
{
public:
    // Tries to take the lock and shows the warning itself when it is refused, so a caller only
    // tests Held() and returns. FLocks is null only when FHeld is true, which is why LastMsg can
    // be called in the failure branch. The object has to live as long as the operation, the dialog
    // included.
    TItemLock(const TCodeBookNode& Node, int64_t Code, const QString& Reason)
        : FLocks(LockManager()), FNodeText(Node.Text), FCode(Code), FIdt(ItemIdt(Node.Name, Code))
    {
        const ICodeBookMgrPtr books = SharedCodeBook();
        FDatabase = books ? books->GetDatabaseName() : QString();
        FTable = books ? books->GetTableName() : QString();
        FHeld = !FLocks || FLocks->Acquire(FDatabase, FTable, FIdt, Reason, false);
        if (!FHeld)
            MessageWarning(QStringLiteral("Číselník ") + FNodeText + QStringLiteral(" kód ") +
                           QString::number(FCode) + QStringLiteral("  ") + FLocks->LastMsg());
    }
    // Releases only what was acquired: a refused lock belongs to somebody else, and without a lock
    // manager there is nothing to release. Database, table and identifier are the values kept from
    // the constructor, so the release names the same lock even if the caller has changed the
    // item's code meanwhile.
    ~TItemLock()
    {
        if (!FHeld || !FLocks)
            return;
        if (!FLocks->Release(FDatabase, FTable, FIdt))
            MessageError(QStringLiteral("Číselník ") + FNodeText + QStringLiteral(" kód ") + QString::number(FCode) +
                         u' ' + FLocks->LastMsg());
    }
    TItemLock(const TItemLock&) = delete;
    TItemLock& operator=(const TItemLock&) = delete;
    bool Held() const { return FHeld; }

private:
    ILockMgrPtr FLocks;
    QString FNodeText;
    int64_t FCode;
    TGrfIdt FIdt;
    QString FDatabase;
    QString FTable;
    bool FHeld = false;
};

// Whether nobody else holds the item's lock; a warning when somebody does.
bool ItemUnlocked(const TCodeBookNode& Node, int64_t Code)
{
    // Only asks about the lock and does not take it, unlike TItemLock. The delete commands use it
    // just before they write, after their dialogs have closed.
    const ILockMgrPtr locks = LockManager();
    const ICodeBookMgrPtr books = SharedCodeBook();
    if (!locks || !books)
        return true;
    if (locks->Unlocked(books->GetDatabaseName(), books->GetTableName(), ItemIdt(Node.Name, Code), false))
        return true;
    MessageWarning(QStringLiteral("Číselník ") + Node.Text + QStringLiteral(" kód ") + QString::number(Code) +
                   QStringLiteral("  ") + locks->LastMsg());
    return false;
}

// A code with its digits grouped by three with blanks, as the import's
// report shows renumberings.
QString GroupedCode(int64_t Code)
{
    // Negating the smallest int64_t would overflow, so one is added before the negation and given
    // back in unsigned arithmetic: for -1234 that is 1233 + 1 = 1234. Blanks then go in from the
    // right, so that earlier insertions do not shift later positions: 1234567 becomes "1234 567"
    // and then "1 234 567".
    QString digits = QString::number(Code < 0 ? -(Code + 1) + uint64_t(1) : uint64_t(Code));
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u' ');
    return Code < 0 ? u'-' + digits : digits;
}

// Builds one column description for Wizards(). LinkIndex names the index tied to the column and
// stays empty for columns without one.
TWizardField W(const char* Name, TWizardVisible Visible, TWizardDataType Type = wtUnchanged,
               const char* LinkIndex = "")
{
    TWizardField w;
    w.Name = QLatin1String(Name);
    w.Visible = Visible;
    w.DataType = Type;
    w.LinkIndex = QLatin1String(LinkIndex);
    return w;
}

} // namespace

TCodeBookBrw::TCodeBookBrw(QWidget* Owner) : TBrowserDlg(Owner)
{
    setObjectName(QStringLiteral("CodeBookBrw"));
    setWindowTitle(QStringLiteral("Správce databázových číselníků"));

    Tree = new QTreeWidget(this);
    Tree->setObjectName(QStringLiteral("Tree"));
    Tree->setHeaderHidden(true);
    FlatSplitter1 = new QSplitter(Qt::Horizontal, this);
    FlatSplitter1->setObjectName(QStringLiteral("FlatSplitter1"));
    // The base has already put the grid into its vertical layout. The grid is taken out and the
    // splitter goes to the same position with the stretch, so the toolbar and the panels around it
    // keep their places; the grid then becomes the splitter's second pane.
    if (auto* box = qobject_cast<QVBoxLayout*>(layout())) {
        const int at = box->indexOf(IdaBrowser);
        box->removeWidget(IdaBrowser);
        box->insertWidget(at, FlatSplitter1, 1);
    }
    FlatSplitter1->addWidget(Tree);
    FlatSplitter1->addWidget(IdaBrowser);
    // The second pane, the grid, takes the extra width when the form grows, while the tree keeps
    // its own.
    FlatSplitter1->setStretchFactor(1, 1);
    connect(Tree, &QTreeWidget::currentItemChanged, this, [this] { TreeFocusChanged(); });

    // Makes a toolbar action owned by the form and binds it to a member function. A negative Image
    // leaves the action without an icon. The object name is set from Name, so code that looks
    // actions up by name depends on these strings.
    const auto item = [this](const char* Name, const QString& Caption, int Image, void (TCodeBookBrw::*Click)()) {
        auto* action = new QAction(Caption, this);
        action->setObjectName(QLatin1String(Name));
        if (Image >= 0)
            SetActionImage(action, Image);
        Toolbar->addAction(action);
        connect(action, &QAction::triggered, this, [this, Click] { (this->*Click)(); });
        return action;
    };
    Toolbar->addSeparator();
    mniImport = item("mniImport", QStringLiteral("Import ze staršího číselníku"), -1, &TCodeBookBrw::mniImportClick);
    ExportMnu = new QMenu(QStringLiteral("Exportovat sestavu"), this);
    ExportMnu->setObjectName(QStringLiteral("ExportMnu"));
    ExportOneCsvBtn = ExportMnu->addAction(QStringLiteral("Vybraný číselník"));
    ExportOneCsvBtn->setObjectName(QStringLiteral("ExportOneCsvBtn"));
    connect(ExportOneCsvBtn, &QAction::triggered, this, [this] { mniExportsClick(); });
    ExportAllCsvBtn = ExportMnu->addAction(QStringLiteral("Všechny číselníky"));
    ExportAllCsvBtn->setObjectName(QStringLiteral("ExportAllCsvBtn"));
    connect(ExportAllCsvBtn, &QAction::triggered, this, [this] { ExportAllCsvBtnClick(); });
    ExportMnuAction = Toolbar->addAction(ExportMnu->title());
    ExportMnuAction->setObjectName(QStringLiteral("ExportMnuAction"));
    ExportMnuAction->setMenu(ExportMnu);
    Toolbar->addSeparator();
    InsertBtn = item("InsertBtn", QStringLiteral("Přidat"), RecordAddImage, &TCodeBookBrw::InsertBtnClick);
    EditBtn = item("EditBtn", QStringLiteral("Upravit"), RecordEditImage, &TCodeBookBrw::EditBtnClick);
    DeleteBtn = item("DeleteBtn", QStringLiteral("Zrušit"), RecordDeleteImage, &TCodeBookBrw::DeleteBtnClick);
    DataEditBtn = item("DataEditBtn", QStringLiteral("Data edit"), -1, &TCodeBookBrw::DataEditBtnClick);
    DataEditBtn->setToolTip(QStringLiteral("Další údaje"));
    Toolbar->addSeparator();
    PicLoadBtn = item("PicLoadBtn", QStringLiteral("Nahrát"), -1, &TCodeBookBrw::PicLoadBtnClick);
    PicSaveBtn = item("PicSaveBtn", QStringLiteral("Uložit"), -1, &TCodeBookBrw::PicSaveBtnClick);
    PicDeleteBtn = item("PicDeleteBtn", QStringLiteral("Vymazat"), -1, &TCodeBookBrw::PicDeleteBtnClick);
    Toolbar->addSeparator();
    LevelBackBtn = item("LevelBackBtn", QStringLiteral("Zpět na vyšší úroveň"), -1, &TCodeBookBrw::LevelBackBtnClick);
    LevelUpBtn = item("LevelUpBtn", QStringLiteral("Přejít na vnořenou úroveň číselníku"), -1,
                      &TCodeBookBrw::LevelUpBtnClick);
    Toolbar->addSeparator();
    TopBtn = item("TopBtn", QStringLiteral("Přesunout položku na první místo"), -1, &TCodeBookBrw::TopBtnClick);
    UpBtn = item("UpBtn", QStringLiteral("Přesunout položku nahoru"), -1, &TCodeBookBrw::UpBtnClick);
    DownBtn = item("DownBtn", QStringLiteral("Přesunout položku dolů"), -1, &TCodeBookBrw::DownBtnClick);
    BottomBtn = item("BottomBtn", QStringLiteral("Přesunout položku na poslední místo"), -1,
                     &TCodeBookBrw::BottomBtnClick);

    Menu = new QMenu(this);
    Menu->setObjectName(QStringLiteral("Menu"));
    // A context menu entry does no work of its own: it triggers the toolbar action, so both ways
    // run the same handler. The enabled state is not shared by this link, which is why
    // UpdateControls copies it entry by entry.
    const auto menuItem = [this](const char* Name, const QString& Caption, QAction* Button) {
        QAction* a = Menu->addAction(Caption);
        a->setObjectName(QLatin1String(Name));
        connect(a, &QAction::triggered, Button, &QAction::trigger);
        return a;
    };
    EditMnu = menuItem("EditMnu", QStringLiteral("Upravit položku"), EditBtn);
    InsertMnu = menuItem("InsertMnu", QStringLiteral("Přidat položku"), InsertBtn);
    DeleteMnu = menuItem("DeleteMnu", QStringLiteral("Zrušit položku"), DeleteBtn);
    PicLoadMnu = menuItem("PicLoadMnu", QStringLiteral("Nahrát obrázek"), PicLoadBtn);
    PicSaveMnu = menuItem("PicSaveMnu", QStringLiteral("Uložit obrázek"), PicSaveBtn);
    PicDeleteMnu = menuItem("PicDeleteMnu", QStringLiteral("Vymazat obrázek"), PicDeleteBtn);
    for (QWidget* w : {static_cast<QWidget*>(Tree), static_cast<QWidget*>(IdaBrowser)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& At) { Menu->popup(w->mapToGlobal(At)); });
    }

    // A double click edits the item instead of confirming.
    disconnect(IdaBrowser, &QAbstractItemView::doubleClicked, this, nullptr);
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] { EditBtnClick(); });
    // The base's handler is kept and called first, because assigning the member replaces it. The
    // same chaining is used for the paint, image and hint handlers below. UpdateControls has to
    // follow an index change, since the move buttons work only under the "Order" index.
    const auto baseIndex = IdaBrowser->OnChangeIndex;
    IdaBrowser->OnChangeIndex = [this, baseIndex](const QString& NewIndex) {
        if (baseIndex)
            baseIndex(NewIndex);
        if (const ICodeBookMgrPtr books = SharedCodeBook())
            books->UpdateAll();
        UpdateControls();
    };
    const auto basePaint = IdaBrowser->OnPaintText;
    IdaBrowser->OnPaintText = [this, basePaint](TCustomVirtualStringTree* Sender, QPainter& Canvas,
                                                PVirtualNode Node, int Column, TVSTTextType TextType) {
        if (basePaint)
            basePaint(Sender, Canvas, Node, Column, TextType);
        // Items whose "Active" is false are drawn in grey. The pen is set after the base's handler
        // so that this colour wins, and a node without a row or a grid without a source keeps the
        // base's colour.
        const TidaBrowserRow* row = IdaBrowser->Row(Node);
        const IidaDataSourcePtr source = IdaBrowser->DataSource();
        if (row && source && !source->GetTrueValue(row->Record.data(), QStringLiteral("Active")).toBool())
            Canvas.setPen(Qt::gray);
    };
    IdaBrowser->SetImages(GuiImageIcons());
    const auto baseImage = IdaBrowser->OnGetImageIndex;
    IdaBrowser->OnGetImageIndex = [this, baseImage](TCustomVirtualStringTree* Sender, PVirtualNode Node,
                                                    TVTImageKind Kind, int Column, bool& Ghosted, int& ImageIndex) {
        if (baseImage)
            baseImage(Sender, Node, Kind, Column, Ghosted, ImageIndex);
        // A negative result means that this form has no image for the cell, so whatever the base
        // chose stays.
        if (const int image = CellImageIndex(Node, Kind, Column); image >= 0)
            ImageIndex = image;
    };
    const auto baseHint = IdaBrowser->OnGetHint;
    IdaBrowser->OnGetHint = [this, baseHint](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                             QString& HintText) {
        if (baseHint)
            baseHint(Sender, Node, Column, HintText);
        if (const QString hint = CellHint(Node); !hint.isEmpty())
            HintText = hint;
    };
    // The tree's open folders travel with the form's placement.
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        FExpanded = Ini.ReadString(Section, cExpandedKey, QString()).split(u'|', Qt::SkipEmptyParts);
        ExpandFolders(FExpanded);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        FExpanded = ExpandedFolders();
        Ini.WriteString(Section, cExpandedKey, FExpanded.join(u'|'));
    };
}

// The grid works on the data source of FCodeBook, so it is deactivated first; closing the manager
// first would leave the grid on a closed source. This body runs before the base's destructor,
// while the grid still exists.
TCodeBookBrw::~TCodeBookBrw()
{
    // The grid lets go of the form's manager before it closes.
    IdaBrowser->Deactivate();
    if (FCodeBook)
        FCodeBook->Close();
}

TWizardFields TCodeBookBrw::Wizards()
{
    // The order matters: "Code" is the fifth entry, index 4 counted from zero, which is the column
    // number in cCodeColumn that CellHint reads. The link names "Order", "Code" and "Text" are the
    // index names that FormHide and UpdateControls compare with the active index.
    return {
        W("CodeBookName", wvNever),
        W("CodeBookCaption", wvNever),
        W("Order", wvShow, wtUnchanged, "Order"),
        W("ParentCode", wvNever),
        W("Code", wvShow, wtUnchanged, "Code"),
        W("Text", wvShow, wtUnchanged, "Text"),
        W("ChildrenCount", wvShow),
        W("Fixed", wvNever),
        W("Active", wvShow),
        W("Picture", wvShow),
        W("Data", wvNever),
        W("DataAsText", wvHide),
        W("CreationTime", wvHide, wtCreationTime),
        W("CreationUser", wvHide, wtCreationUser),
        W("UpdateTime", wvHide, wtUpdateTime),
        W("UpdateUser", wvHide, wtUpdateUser),
    };
}

// Opens a second manager on the database and table of the shared one and runs the form modally
// over its source. The filters and the position of the grid thus belong to the form's own manager.
// Without the application interface or the shared manager it returns silently.
void TCodeBookBrw::Execute()
{
    const IGrfAppInterfacePtr app = AppInterface();
    const ICodeBookMgrPtr shared = SharedCodeBook();
    if (!app || !shared)
        return;
    try {
        TCodeBookBrw form;
        TIdaError error;
        form.FCodeBook = TCodeBookMgr::Open(shared->GetDatabaseName(), shared->GetTableName(),
                                            shared->GetPassword(), true, error);
        const IidaDataSourcePtr source = form.FCodeBook ? form.FCodeBook->GetDataSource() : nullptr;
        if (!source) {
            // Two failures meet here. When Open gave no manager, its reason is in error; when
            // there is a manager without a data source, the reason is the manager's own last
            // error.
            MessageOpenTableError(shared->GetDatabaseName(), shared->GetTableName(),
                                  form.FCodeBook ? form.FCodeBook->GetLastError() : error);
            return;
        }
        form.InternalExecute(source, Wizards(), QStringLiteral("CodeBook"), QString(), BaseCaption);
        // Done after the modal run has ended, so the shared manager is brought up to date before
        // the application registers its styles.
        shared->UpdateAll();
        app->DoRegisterStyles();
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TCodeBookBrw"));
    }
}

// Lets the form be started by its class name. The parameter map is ignored: the browser takes all
// it needs from the application's services.
void TCodeBookBrw::Register()
{
    RegisterClassCreator(QStringLiteral("TCodeBookBrw"), [](QVariantMap&) {
        Execute();
        return true;
    });
}

// --- the tree -----------------------------------------------------------------------------

void TCodeBookBrw::FillTree()
{
    // Rebuilds the tree and FNodes together, since the items refer to the nodes by index. Signals
    // are blocked so that TreeFocusChanged does not run on a half-built tree; FormShow calls it
    // explicitly afterwards. Pointers obtained from FocusedNode before this call are no longer
    // valid after it.
    const QSignalBlocker block(Tree);
    Tree->clear();
    FNodes.clear();
    const IGrfAppInterfacePtr app = AppInterface();
    const int count = app ? app->GetCodeBookCount() : 0;
    // Nodes are kept by index: the items carry the index, the vector is
    // filled completely before any item reads it.
    std::vector<std::pair<QTreeWidgetItem*, int>> made;
    for (int i = 0; i < count; ++i) {
        TGrfAppCodeBookRec book;
        if (!app->GetCodeBook(i, book))
            continue;
        // The caption is a path. "A\\B\\C" gives the folders A and B and the code book C under B;
        // a caption without a separator gives a top-level leaf. Splitting yields at least one part
        // even for an empty caption, so parts.last() is valid.
        const QStringList parts = book.Caption.split(u'\\');
        QTreeWidgetItem* parent = nullptr;
        for (int p = 0; p + 1 < parts.size(); ++p) {
            QTreeWidgetItem* found = nullptr;
            const int children = parent ? parent->childCount() : Tree->topLevelItemCount();
            for (int c = 0; c < children && !found; ++c) {
                QTreeWidgetItem* child = parent ? parent->child(c) : Tree->topLevelItem(c);
                const int node = child->data(0, cNodeRole).toInt();
                // Only a node with an empty Name can serve as a folder. A code book that has the
                // same text as a folder is passed over, and a separate folder is created beside
                // it. Folder texts are matched without regard to case, so the first spelling met
                // is the one shown.
                if (FNodes[node].Name.isEmpty() && FNodes[node].Text.compare(parts[p], Qt::CaseInsensitive) == 0)
                    found = child;
            }
            if (!found) {
                // A folder is stored with an empty Name and zero limits. The empty Name is what
                // the rest of the form tests to tell a folder from a code book, and the zero
                // MaxLevel leaves no level to step into.
                FNodes.push_back(TCodeBookNode{QString(), QString(), parts[p], 0, 0, 0});
                found = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Tree);
                found->setText(0, parts[p]);
                found->setData(0, cNodeRole, int(FNodes.size() - 1));
            }
            parent = found;
        }
        FNodes.push_back(
            TCodeBookNode{book.Name, book.Caption, parts.last(), book.MinValue, book.MaxValue, book.MaxLevel});
        QTreeWidgetItem* leaf = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(Tree);
        leaf->setText(0, parts.last());
        leaf->setData(0, cNodeRole, int(FNodes.size() - 1));
        if (const TAplikRes* res = AplikRes(); res && res->ImagesGUI.Loaded())
            leaf->setIcon(0, res->ImagesGUI.GetIcon(cLeafImage));
    }
    // Locale-aware and case-sensitive, as the user reads the names.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseSensitive);
    // Sorts one level and then goes down into its items; a null Item stands for the top level,
    // which the tree widget hands out through other calls. The items are taken out, sorted in a
    // list and put back. Their node indices travel with them in the item data, so FNodes needs no
    // reordering.
    const std::function<void(QTreeWidgetItem*)> sortChildren = [&](QTreeWidgetItem* Item) {
        QList<QTreeWidgetItem*> items = Item ? Item->takeChildren() : QList<QTreeWidgetItem*>();
        if (!Item)
            while (Tree->topLevelItemCount() > 0)
                items.append(Tree->takeTopLevelItem(0));
        std::stable_sort(items.begin(), items.end(), [&](QTreeWidgetItem* A, QTreeWidgetItem* B) {
            return collator.compare(A->text(0), B->text(0)) < 0;
        });
        if (Item)
            Item->addChildren(items);
        else
            Tree->addTopLevelItems(items);
        for (QTreeWidgetItem* i : items)
            sortChildren(i);
    };
    sortChildren(nullptr);
    // Opening the folders comes last because an item taken out of a tree loses its expanded state,
    // and sorting takes out all of them.
    ExpandFolders(FExpanded);
}

// The result points into FNodes and is valid until the next FillTree. Null means that no item is
// current; a folder gives a node with an empty Name. Commands that need a code book therefore test
// both.
const TCodeBookNode* TCodeBookBrw::FocusedNode() const
{
    const QTreeWidgetItem* item = Tree->currentItem();
    if (!item)
        return nullptr;
    const int index = item->data(0, cNodeRole).toInt();
    return index >= 0 && index < int(FNodes.size()) ? &FNodes[size_t(index)] : nullptr;
}

// Needs a filled tree. The name is compared without regard to case and the first match in tree
// order wins. Making the item current emits the signal that leads to TreeFocusChanged, so the grid
// changes to that book without a further call.
bool TCodeBookBrw::FocusCodeBook(const QString& Name)
{
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        const int index = (*it)->data(0, cNodeRole).toInt();
        if (FNodes[size_t(index)].Name.compare(Name, Qt::CaseInsensitive) == 0) {
            Tree->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

void TCodeBookBrw::FormShow()
{
    // The tree is filled before the base's part runs, so nodes exist for whatever that part asks
    // about them.
    FillTree();
    TBrowserDlg::FormShow();
    // A folder or nothing focused shows no items until a code book is chosen.
    TreeFocusChanged();
    Tree->setFocus();
}

void TCodeBookBrw::FormHide()
{
    // Pickers elsewhere list items as the user last sorted them here.
    if (const ICodeBookMgrPtr books = SharedCodeBook()) {
        // The index is read before the base's FormHide. An index other than "Code" or "Text", or a
        // missing source, counts as the order by "Order".
        const QString index = IdaBrowser->DataSource() ? IdaBrowser->DataSource()->GetActiveIndex() : QString();
        TCodeBookSortOrder order = dsoOrder;
        if (index.compare(QLatin1String("Code"), Qt::CaseInsensitive) == 0)
            order = dsoCode;
        else if (index.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0)
            order = dsoText;
        books->SetSortOrder(order);
    }
    TBrowserDlg::FormHide();
}

// The one place that changes what the grid lists. The search constants and the filter are set from
// the same node and parent code and must agree, otherwise a typed search would look in another
// level than the one shown. The order is constants, filter, reread, then the controls and the
// counter, which depend on the new rows.
void TCodeBookBrw::ShowLevel(int64_t ParentCode)
{
    const TCodeBookNode* node = FocusedNode();
    FParentCode = ParentCode;
    SetSearchConstants(node && !node->Name.isEmpty() ? node->Name : QString(), ParentCode);
    // With a folder or nothing focused the condition is the literal False, so the grid is empty
    // rather than listing the items of all code books.
    FLevelFilter = node && !node->Name.isEmpty() ? LevelCondition(node->Name, ParentCode) : QStringLiteral("False");
    IdaBrowser->FilterApply(FilterName, FLevelFilter);
    IdaBrowser->RereadRecords();
    UpdateControls();
    RestartRecordCounter();
}

void TCodeBookBrw::SetSearchConstants(const QString& CodeBookName, int64_t ParentCode)
{
    // The level's fixed key parts: a search by code or text types only the
    // last part of the index's key.
    IdaBrowser->SetSearchConst(QStringLiteral("CodeBookName"), CodeBookName);
    IdaBrowser->SetSearchConst(QStringLiteral("ParentCode"), QString::number(ParentCode));
}

// Gives the image for a cell, or -1 when there is none to add, which lets the caller keep the
// base's image. Column is used directly as a field index of the source, hence the range check
// before the field's name is read.
int TCodeBookBrw::CellImageIndex(PVirtualNode Node, TVTImageKind Kind, int Column)
{
    const TidaBrowserRow* row = IdaBrowser->Row(Node);
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!row || !source || Column < 0 || Column >= source->GetFieldCount())
        return -1;
    const void* rec = row->Record.data();
    const QString field = source->GetFields(Column).Name;
    const bool state = Kind == ikNormal || Kind == ikSelected || Kind == ikState;
    if (field == QLatin1String("DataAsText")) {
        const IGrfAppInterfacePtr app = AppInterface();
        const ICodeBookMgrPtr books = SharedCodeBook();
        if (!app || !books || (!state && Kind != ikOverlay))
            return -1;
        // The application picks the image from the item's Data, which has to be read through the
        // shared manager first. Both the state and the overlay kinds are served here; the
        // remaining columns react to the state kinds only.
        const QString name = source->GetTrueValue(rec, QStringLiteral("CodeBookName")).toString();
        TCodeBookRec item;
        if (!books->Read(name, source->GetTrueValue(rec, QStringLiteral("Code")).toLongLong(), item))
            return -1;
        return app->CodeBookDataImageIndex(name, item.Data, state ? cbikState : cbikState2);
    }
    if (!state)
        return -1;
    const bool pictureColumn = field == QLatin1String("Picture");
    if (!pictureColumn && field != QLatin1String("ChildrenCount"))
        return -1;
    // The grid reads no blobs: the shared manager knows the pictures.
    const ICodeBookMgrPtr books = SharedCodeBook();
    const QString name = source->GetTrueValue(rec, QStringLiteral("CodeBookName")).toString();
    const int64_t code = source->GetTrueValue(rec, QStringLiteral("Code")).toLongLong();
    if (!books)
        return -1;
    if (pictureColumn)
        return books->GetIsPicture(name, code) ? cPictureImage : -1;
    return books->ChildrenCount(name, code) > 0 ? cLeafImage : -1;
}

// Builds a reference to the item instead of a readable text. The code is taken as the grid
// displays it, with grouping blanks, so ordinary and non-breaking spaces are removed: a cell
// showing "1 234" in the book X gives "%CODEBOOK:X:1234". A folder or a node without a row gives
// no hint.
QString TCodeBookBrw::CellHint(PVirtualNode Node)
{
    const TCodeBookNode* node = FocusedNode();
    if (!node || node->Name.isEmpty() || !IdaBrowser->Row(Node))
        return QString();
    QString code = IdaBrowser->Text(Node, cCodeColumn);
    code.remove(u' ');
    code.remove(QChar(0x00A0));
    return code.isEmpty() ? QString() : QStringLiteral("%CODEBOOK:") + node->Name + u':' + code;
}

// Lists the open items as paths from the root, such as "A\\B". ExpandFolders builds its paths the
// same way, so the two must change together or stored folders would no longer be found.
QStringList TCodeBookBrw::ExpandedFolders() const
{
    QStringList paths;
    for (QTreeWidgetItemIterator it(Tree); *it; ++it)
        if ((*it)->isExpanded()) {
            QStringList path;
            for (const QTreeWidgetItem* i = *it; i; i = i->parent())
                path.prepend(i->text(0));
            paths.append(path.join(u'\\'));
        }
    return paths;
}

// Only opens folders and closes none, so it can be applied repeatedly. Paths that no longer exist
// in the tree are simply not matched.
void TCodeBookBrw::ExpandFolders(const QStringList& Paths)
{
    for (QTreeWidgetItemIterator it(Tree); *it; ++it) {
        QStringList path;
        for (const QTreeWidgetItem* i = *it; i; i = i->parent())
            path.prepend(i->text(0));
        if (Paths.contains(path.join(u'\\')))
            (*it)->setExpanded(true);
    }
}

// Starts a newly chosen node at its top level, whose parent code is 0. Without a data source it
// does nothing, as the grid cannot be filtered yet. FCaptionBase keeps the title without any
// levels, from which LevelBackBtnClick rebuilds the window title.
void TCodeBookBrw::TreeFocusChanged()
{
    if (!IdaBrowser->DataSource())
        return;
    const TCodeBookNode* node = FocusedNode();
    const bool leaf = node && !node->Name.isEmpty();
    FCaptionBase = leaf ? BaseCaption + QStringLiteral(" - ") + node->Text : BaseCaption;
    setWindowTitle(FCaptionBase);
    FLevel = 0;
    ShowLevel(0);
}

// Shows the children of the selected item. MaxLevel limits the number of steps down: with MaxLevel
// 1 one step from level 0 is allowed, with 0 none. Items with a code of 0 or less cannot be
// entered, since parent code 0 already means the top level. UpdateControls enables the button by
// the same conditions.
void TCodeBookBrw::LevelUpBtnClick()
{
    TCodeBookRec rec;
    const TCodeBookNode* node = FocusedNode();
    if (!node || !SelectedItem(rec) || FLevel >= node->MaxLevel || rec.Code <= 0)
        return;
    ++FLevel;
    setWindowTitle(windowTitle() + QStringLiteral(" - ") + rec.Text);
    ShowLevel(rec.Code);
}

// Returns to the level of the parent item and places the grid on the item just left. Its code is
// kept in old, because ShowLevel overwrites FParentCode.
void TCodeBookBrw::LevelBackBtnClick()
{
    const TCodeBookNode* node = FocusedNode();
    const ICodeBookMgrPtr books = SharedCodeBook();
    if (!node || !books || FLevel <= 0)
        return;
    const int64_t old = FParentCode;
    const int64_t parent = books->GetParentCode(node->Name, old);
    --FLevel;
    // The title is put together anew from FCaptionBase and the texts up to the new parent, rather
    // than cut back, because an item's text may itself contain the separator " - ".
    setWindowTitle(ConcatWithSep(FCaptionBase, books->GetFullText(node->Name, parent, QStringLiteral(" - ")),
                                 QStringLiteral(" - ")));
    ShowLevel(parent);
    TCodeBookRec at;
    if (books->Read(node->Name, old, at))
        RereadAt(at);
    UpdateControls();
}

// --- the controls -----------------------------------------------------------------------------

void TCodeBookBrw::UpdateControls()
{
    TBrowserDlg::UpdateControls();
    if (!InsertBtn)
        return; // the base runs this while it builds the form
    // The form offers its own export menu instead, whose entry for the chosen book calls
    // mniExportsClick.
    mniExports->setVisible(false);
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    {
        // Both report menus run over the chosen item. The older report menu
        // has nothing to offer while it holds no reports, so it stays hidden
        // then; the database report menu shows while a report service is there.
        const bool chosen = source && IdaBrowser->IsSelected();
        ReportMnu->menuAction()->setVisible(!ReportMnu->actions().isEmpty());
        ReportMnu->menuAction()->setEnabled(chosen);
        mniFastReportAction->setEnabled(chosen);
    }
    TCodeBookRec rec;
    bool selected = false;
    if (source) {
        // The few fields needed are taken straight from the grid's record. SelectedItem would have
        // the shared manager read the whole item, which enabling buttons does not need.
        TidaRecordBuffer record(source);
        if (IdaBrowser->GetSelected(record.Data())) {
            selected = true;
            rec.Code = source->GetTrueValue(record.Data(), QStringLiteral("Code")).toLongLong();
            rec.ParentCode = source->GetTrueValue(record.Data(), QStringLiteral("ParentCode")).toLongLong();
            rec.Fixed = source->GetTrueValue(record.Data(), QStringLiteral("Fixed")).toBool();
            rec.CodeBookName = source->GetTrueValue(record.Data(), QStringLiteral("CodeBookName")).toString();
        }
    }
    const TCodeBookNode* node = FocusedNode();
    const ICodeBookMgrPtr books = SharedCodeBook();
    const IGrfAppInterfacePtr app = AppInterface();
    const bool canEdit = node && !node->Name.isEmpty() && BrowserHasRight(EditRight(node->Caption));
    // Fixed items cannot be edited or deleted, yet their picture may be changed, and whether their
    // further data may be edited is decided by the application, which is told about Fixed.
    const bool editable = canEdit && selected && !rec.Fixed;
    InsertBtn->setEnabled(canEdit);
    EditBtn->setEnabled(editable);
    DeleteBtn->setEnabled(editable);
    DataEditBtn->setEnabled(canEdit && selected && app && app->CodeBookDataEnabled(node->Name, rec.Fixed));
    PicLoadBtn->setEnabled(canEdit && selected);
    PicSaveBtn->setEnabled(canEdit && selected && books && books->GetIsPicture(node->Name, rec.Code));
    PicDeleteBtn->setEnabled(PicSaveBtn->isEnabled());
    LevelBackBtn->setEnabled(node && FLevel > 0);
    LevelUpBtn->setEnabled(node && selected && FLevel < node->MaxLevel && rec.Code > 0);
    const bool byOrder =
        source && source->GetActiveIndex().compare(QLatin1String("Order"), Qt::CaseInsensitive) == 0;
    // The position counts among the siblings from 0, and -1 means unknown. With three siblings,
    // position 0 allows only moving down, 1 both ways and 2 only moving up; -1 allows neither.
    // Moving is offered only under the "Order" index, since under another index the rows are not
    // arranged by the number being changed.
    const int position = node && books && selected ? books->GetCodeIndex(node->Name, rec.ParentCode, rec.Code) : -1;
    const int count = node && books && selected ? books->GetCount(node->Name, rec.ParentCode) : 0;
    TopBtn->setEnabled(canEdit && byOrder && selected && position > 0);
    UpBtn->setEnabled(TopBtn->isEnabled());
    DownBtn->setEnabled(canEdit && byOrder && selected && position >= 0 && position < count - 1);
    BottomBtn->setEnabled(DownBtn->isEnabled());
    EditMnu->setEnabled(EditBtn->isEnabled());
    InsertMnu->setEnabled(InsertBtn->isEnabled());
    DeleteMnu->setEnabled(DeleteBtn->isEnabled());
    PicLoadMnu->setEnabled(PicLoadBtn->isEnabled());
    PicSaveMnu->setEnabled(PicSaveBtn->isEnabled());
    PicDeleteMnu->setEnabled(PicDeleteBtn->isEnabled());
    const bool mayExport = BrowserHasRight(ExportRight());
    ExportMnuAction->setVisible(mayExport);
    ExportOneCsvBtn->setEnabled(selected);
    ExportAllCsvBtn->setEnabled(true);
}

void TCodeBookBrw::GetReportVariables(const IidaDataSourcePtr& DataSource, TfrAppVariables& Variables)
{
    TBrowserDlg::GetReportVariables(DataSource, Variables);
    if (const TCodeBookNode* node = FocusedNode()) {
        Variables.push_back(TfrAppVariable{QStringLiteral("Seznam"), QStringLiteral("Název číselníku"), node->Text});
    }
}

// --- items ----------------------------------------------------------------------------------

bool TCodeBookBrw::SelectedItem(TCodeBookRec& Rec)
{
    // Takes only the book name and the code from the grid and reads the whole item through the
    // shared manager, because the grid's record has no picture or data. False means that nothing
    // is selected, a service is missing or the manager did not find the item; Rec is then not to
    // be used.
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    const ICodeBookMgrPtr books = SharedCodeBook();
    if (!source || !books)
        return false;
    TidaRecordBuffer record(source);
    if (!IdaBrowser->GetSelected(record.Data()))
        return false;
    const QString name = source->GetTrueValue(record.Data(), QStringLiteral("CodeBookName")).toString();
    const int64_t code = source->GetTrueValue(record.Data(), QStringLiteral("Code")).toLongLong();
    return books->Read(name, code, Rec);
}

// Fills in the fields that make up the keys of the three indices, so the grid can look for the
// item under whichever index is active. Other fields are not needed for the search. The controls
// follow, since the selected row may now be another one.
void TCodeBookBrw::RereadAt(const TCodeBookRec& Rec)
{
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (!source)
        return;
    TidaRecordBuffer record(source);
    source->SetValue(record.Data(), QStringLiteral("CodeBookName"), Rec.CodeBookName);
    source->SetValue(record.Data(), QStringLiteral("Order"), Rec.Order);
    source->SetValue(record.Data(), QStringLiteral("ParentCode"), qlonglong(Rec.ParentCode));
    source->SetValue(record.Data(), QStringLiteral("Code"), qlonglong(Rec.Code));
    source->SetValue(record.Data(), QStringLiteral("Text"), Rec.Text);
    IdaBrowser->RereadFromRecord(record.Data());
    UpdateControls();
}

// Puts the server's time and the active user into the item. Without these services it falls back
// to the local clock and to user 0. Created marks a new item; the update fields are set in both
// cases, so a new item has equal creation and update times.
void TCodeBookBrw::Stamp(TCodeBookRec& Rec, bool Created)
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const ISysAdminMgrPtr admin = Map ? Map->GetSysAdmin() : nullptr;
    const TDateTime now = asc ? asc->ServerTime() : Now();
    const uint32_t user = admin ? admin->ActiveUser() : 0;
    if (Created) {
        Rec.History.CreationTime = now;
        Rec.History.CreationUser = user;
    }
    Rec.History.UpdateTime = now;
    Rec.History.UpdateUser = user;
}

// Refuses an item with a message. Old is null for a new item and holds the stored state for an
// edited one. The shared manager must exist, which both callers check first. The tests run on what
// the dialog returned, so the call belongs after the dialog and before the write.
bool TCodeBookBrw::CheckItem(const TCodeBookNode& Node, const TCodeBookRec& Rec, const TCodeBookRec* Old)
{
    const ICodeBookMgrPtr books = SharedCodeBook();
    // Limits of 0 and 0 mean no limits. With 1 and 100 the code 101 is refused, and both ends of
    // the interval are allowed.
    if ((Node.MinValue != 0 || Node.MaxValue != 0) && (Rec.Code < Node.MinValue || Rec.Code > Node.MaxValue)) {
        MessageWarning(QStringLiteral("Kód ") + QString::number(Rec.Code) + QStringLiteral(" je mimo povolený interval (") +
                       QString::number(Node.MinValue) + u'-' + QString::number(Node.MaxValue) + QStringLiteral(")!"));
        return false;
    }
    // An unchanged code is not looked up, as the item would find itself and be refused. The same
    // holds for the text below, which is compared without regard to case, so changing "red" to
    // "Red" passes.
    const bool codeChanged = !Old || Old->Code != Rec.Code;
    if (codeChanged && books->GetCodeExists(Node.Name, Rec.Code)) {
        MessageWarning(QStringLiteral("Kód ") + QString::number(Rec.Code) + QStringLiteral(" již existuje!"));
        return false;
    }
    // Children refer to their parent by its code. A new code would leave them attached to a number
    // that no longer exists, so an item with children keeps its code.
    if (Old && codeChanged && books->ChildrenCount(Node.Name, Old->Code) > 0) {
        MessageWarning(QStringLiteral("Nelze měnit kód u položky, která vlastní jiné položky!"));
        return false;
    }
    const bool textChanged = !Old || Old->Text.compare(Rec.Text, Qt::CaseInsensitive) != 0;
    if (textChanged && books->GetTextExists(Node.Name, Rec.ParentCode, Rec.Text)) {
        MessageWarning(QStringLiteral("Název \"") + Rec.Text +
                       (Old ? QStringLiteral("\" již existuje s jiným kódem!") : QStringLiteral("\" již existuje!")));
        return false;
    }
    return true;
}

// Runs Body between the start and the commit of a transaction on the shared manager's database. It
// returns true only when both Body and the commit succeeded. When there is no database or the
// transaction cannot start, Body is not run at all, so nothing has been written.
bool TCodeBookBrw::InTransaction(const std::function<bool()>& Body)
{
    const ICodeBookMgrPtr books = SharedCodeBook();
    const auto table = books ? std::dynamic_pointer_cast<IidaTable>(books->GetDataSource()) : nullptr;
    const IidaDatabasePtr db = table ? table->GetDatabase() : nullptr;
    if (!db || !db->TransactionStart(false))
        return false;
    bool done = false;
    // The guard also covers an exception thrown from Body. The rollback comes before UpdateAll, so
    // the manager is not updated from changes about to be withdrawn, and the progress test avoids
    // rolling back a transaction that has already ended.
    const auto rollback = qScopeGuard([&] {
        if (!done && db->TransactionInProgress())
            db->TransactionRollback();
        if (!done)
            books->UpdateAll();
    });
    done = Body() && db->TransactionCommit();
    return done;
}

// An unchanged code is a plain write without a transaction. With a new code the item is stored
// under it first and the old one is deleted after, so OldCode has to be the code the item was read
// with.
bool TCodeBookBrw::WriteReplacing(const TCodeBookRec& Rec, int64_t OldCode)
{
    const ICodeBookMgrPtr books = SharedCodeBook();
    if (OldCode == Rec.Code)
        return books->Write(Rec);
    // The new item and the removal of the old stand or fall together: a
    // failure must not lose the item nor log a change that did not happen.
    return InTransaction([&] { return books->Write(Rec) && books->Delete(Rec.CodeBookName, OldCode); });
}

// Used when two siblings exchange their order: if only one were written, both could end with the
// same number.
bool TCodeBookBrw::WriteBoth(const TCodeBookRec& A, const TCodeBookRec& B)
{
    const ICodeBookMgrPtr books = SharedCodeBook();
    return InTransaction([&] { return books->Write(A) && books->Write(B); });
}

void TCodeBookBrw::InsertBtnClick()
{
    const TCodeBookNode* node = FocusedNode();
    const ICodeBookMgrPtr books = SharedCodeBook();
    const IGrfAppInterfacePtr app = AppInterface();
    if (!node || node->Name.isEmpty() || !books || !app)
        return;
    TCodeBookRec rec;
    rec.CodeBookName = node->Name;
    rec.CodeBookCaption = node->Caption;
    rec.ParentCode = FParentCode;
    // Proposes a code that respects the book's lower limit: a free code 5 with MinValue 100 gives
    // 100. It is only a proposal the user may change in the dialog, so CheckItem tests the final
    // one.
    rec.Code = std::max(books->FreeCode(node->Name), node->MinValue);
    rec.Order = books->FreeOrder(node->Name, FParentCode, true);
    rec.Active = true;
    if (!app->CodeBookEdit(cbaInsert, rec, QStringLiteral("Přidat položku číselníku: ") + node->Caption))
        return;
    Stamp(rec, true);
    if (!CheckItem(*node, rec, nullptr))
        return;
    {
        // The undo step lives in its own block and is closed before the manager and the grid are
        // updated. The other edits in this form use the same pattern.
        const TBrowserUndoStep undo(QStringLiteral("přidat položku číselníku"), books->GetDatabaseName());
        if (!books->Write(rec))
            MessageError(WriteError);
    }
    books->UpdateAll();
    RereadAt(rec);
    RestartRecordCounter();
}

// Edits the selected item under a lock that is held from before the dialog until the method
// returns, the write and the reread included. Fixed items are refused here too, because a double
// click in the grid calls this directly, without the button's enabled state.
void TCodeBookBrw::EditBtnClick()
{
    const TCodeBookNode* node = FocusedNode();
    const ICodeBookMgrPtr books = SharedCodeBook();
    const IGrfAppInterfacePtr app = AppInterface();
    TCodeBookRec rec;
    if (!node || node->Name.isEmpty() || !books || !app || !SelectedItem(rec) || rec.Fixed)
        return;
    const TItemLock lock(*node, rec.Code, QStringLiteral("editace položky číselníku"));
    if (!lock.Held())
        return;
    // The stored state is kept because the dialog changes rec in place. It serves CheckItem for
    // comparison, gives WriteReplacing the old code and is the place to return to when the write
    // fails.
    const TCodeBookRec old = rec;
    rec.CodeBookName = node->Name;
    rec.CodeBookCaption = node->Caption;
    rec.ParentCode = FParentCode;
    if (rec.Picture)
        rec.Picture->Seek(0, IStream::STREAM_SEEK_SET);
    if (!app->CodeBookEdit(cbaEdit, rec, QStringLiteral("Upravit položku číselníku: ") + node->Caption))
        return;
    Stamp(rec, false);
    if (!CheckItem(*node, rec, &old))
        return;
    bool written = false;
    {
        const TBrowserUndoStep undo(QStringLiteral("editace položky číselníku"), books->GetDatabaseName());
        written = WriteReplacing(rec, old.Code);
        if (!written)
            MessageError(old.Code != rec.Code ? DeleteError : WriteError);
        else if (old.Code != rec.Code)
            LogCodeChange(node->Name, old.Text, old.Code, rec.Code);
    }
    books->UpdateAll();
    // After a failed write the new code or order may not exist in the table, so the grid looks for
    // the old values.
    RereadAt(written ? rec : old);
}

// Deletes the selected item after four hurdles: it has no children, the application agrees, the
// user confirms, and nobody else holds its lock. The lock is tested after the dialog, since
// somebody may have taken it while the dialog was open.
void TCodeBookBrw::DeleteBtnClick()
{
    const TCodeBookNode* node = FocusedNode();
    const ICodeBookMgrPtr books = SharedCodeBook();
    const IGrfAppInterfacePtr app = AppInterface();
    TCodeBookRec rec;
    if (!node || node->Name.isEmpty() || !books || !app || !SelectedItem(rec))
        return;
    const int children = books->ChildrenCount(node->Name, rec.Code);
    if (children >= 1) {
        MessageWarning(QStringLiteral("Položka <b>") + rec.Text + QStringLiteral("</b> nelze smazat protože obsahuje <b>") +
                       QString::number(children) + QStringLiteral("</b> potomků?"));
        return;
    }
    if (!app->CanDeleteCodeBookItem(rec))
        return;
    int64_t code = rec.Code;
    int64_t replacement = 0;
    {
        TInputEditDlg dlg;
        dlg.AddInt64(QStringLiteral("Smazat položku s kódem"), 80, code, INT64_MIN, INT64_MAX, 1, QString(),
                     ipReadOnly);
        // The replacement says which code is to stand for the deleted one. It is only recorded in
        // the log of code changes, for instance 12 to 15, and no item is altered by it. The
        // initial 0 means none and skips the test that the code exists.
        dlg.AddInt64(QStringLiteral("náhradní kód"), 80, replacement, INT64_MIN, INT64_MAX, 1, QString(), ipFocused);
        if (!dlg.Execute(QStringLiteral("Přečíslování číselníku")))
            return;
    }
    if (!ItemUnlocked(*node, rec.Code))
        return;
    if (replacement != 0 && !books->GetCodeExists(node->Name, replacement)) {
        MessageWarning(QStringLiteral("Položka s kódem ") + QString::number(replacement) + QStringLiteral(" neexistuje!"));
        return;
    }
    {
        const TBrowserUndoStep undo(QStringLiteral("mazání položky číselníku"), books->GetDatabaseName());
        if (!books->Delete(node->Name, rec.Code))
            MessageError(DeleteError);
        else
            LogCodeChange(node->Name, rec.Text, rec.Code, replacement);
    }
    books->UpdateAll();
    RereadAt(rec);
    RestartRecordCounter();
}

// Lets the application edit the item's Data in rec and then writes the whole item. The lock is
// held from before the dialog to the end; cancelling the dialog writes nothing.
void TCodeBookBrw::DataEditBtnClick()
{
    const TCodeBookNode* node = FocusedNode();
    const ICodeBookMgrPtr books = SharedCodeBook();
    const IGrfAppInterfacePtr app = AppInterface();
    TCodeBookRec rec;
    if (!node || node->Name.isEmpty() || !books || !app || !SelectedItem(rec))
        return;
    const TItemLock lock(*node, rec.Code, QStringLiteral("editace dalších údajů položky číselníku"));
    if (!lock.Held() || !app->CodeBookDataEdit(rec.CodeBookName, rec.Code, rec.Data))
        return;
    WriteInStep(QStringLiteral("editace dalších údajů položky číselníku"), rec);
}

void TCodeBookBrw::PicLoadBtnClick()
{
    const TCodeBookNode* node = FocusedNode();
    const ICodeBookMgrPtr books = SharedCodeBook();
    TAplikRes* res = AplikRes();
    TCodeBookRec rec;
    if (!node || node->Name.isEmpty() || !books || !res || !SelectedItem(rec))
        return;
    const QString reason = QStringLiteral("nahrání obrázku číselníku");
    const TItemLock lock(*node, rec.Code, reason);
    if (!lock.Held())
        return;
    TFileDialog* dialog = res->OpenPictureDialog();
    TImagePictureTypes all;
    for (int t = itBmp; t < ImagePictureTypeCount; ++t)
        all.Include(TImagePictureType(t));
    dialog->SetFilter(GetImagePictureFilter(all, true, true));
    if (!dialog->Execute())
        return;
    // Set only after the file dialog has closed; it stays until the method returns, so it covers
    // reading, reducing and writing.
    const TPictureWaitCursor wait;
    const IGdiPicturePtr picture = TGdiPicture::Create();
    try {
        picture->LoadFromFile(dialog->FileName());
    } catch (const Exception& e) {
        MessageError(e.Message());
        return;
    }
    if (picture->IsEmpty()) {
        MessageError(QStringLiteral("Obrázek ") + dialog->FileName() + QStringLiteral(" nelze načíst"));
        return;
    }
    // The larger side decides and the proportions are kept: 700 x 500 has the factor 350 / 700 =
    // 0.5 and becomes 350 x 250. A picture of exactly 350 is stored as it is, as is a bigger one
    // when the user declines.
    const int larger = std::max(picture->Width(), picture->Height());
    if (larger > MaxPictureSide &&
        ShowOptionalQuestion(QStringLiteral("Databázové číselníky\\Zmenšení připojovaného obrázku"),
                             QStringLiteral("Obrázek je příliš veliký - zmenšit jej?"), false))
        picture->Resize(double(MaxPictureSide) / larger, picture->ImageType(), JpegQuality());
    rec.CodeBookCaption = node->Text;
    // A new stream is made rather than the old one overwritten, so the former picture is not
    // touched before the item is written.
    rec.Picture = NewMemoryIStream();
    picture->WriteToStream(rec.Picture);
    WriteInStep(reason, rec);
}

// Saves the item's picture to a file. It only reads the item, so it needs neither a lock nor an
// undo step. An item without a picture, or one whose picture turns out empty, ends quietly.
void TCodeBookBrw::PicSaveBtnClick()
{
    TAplikRes* res = AplikRes();
    TCodeBookRec rec;
    if (!res || !SelectedItem(rec) || !rec.Picture)
        return;
    const IGdiPicturePtr picture = TGdiPicture::Create();
    try {
        picture->LoadFromStream(rec.Picture);
    } catch (const Exception& e) {
        MessageError(e.Message());
        return;
    }
    if (picture->IsEmpty())
        return;
    TFileDialog* dialog = res->SavePictureDialog();
    const QString ext = ImagePictureExt(picture->ImageType());
    const QString filter = GetImagePictureFilter(SavablePictureTypes(), false, false);
    dialog->SetFilter(filter);
    dialog->SetDefaultExt(ext);
    // Preselects the picture's own format, so accepting the dialog unchanged saves without
    // conversion.
    dialog->SetFilterIndex(GetPictureFilterIndex(filter, ext));
    dialog->SetFileName(PictureFileName(rec.Text));
    dialog->SetOptions(dialog->Options() + ofOverwritePrompt);
    if (!dialog->Execute())
        return;
    const TPictureWaitCursor wait;
    const QString file = dialog->FileName();
    // The extension the user finally chose decides the format. QFileInfo gives the suffix without
    // its dot, so "a.png" yields "png" and the dot is added back for the lookup. An unknown
    // extension leaves the picture in its own format under the name given.
    const TImagePictureType chosen = GetImagePictureTypeByExt(u'.' + QFileInfo(file).suffix());
    try {
        if (chosen != itUnknown && chosen != picture->ImageType())
            picture->Convert(chosen, JpegQuality());
        picture->SaveToFile(file);
    } catch (const Exception& e) {
        MessageError(e.Message());
    }
}

QString TCodeBookBrw::PictureFileName(const QString& Text)
{
    // The item's text names the file; separators and characters that no file
    // name may hold go.
    QString name = Text;
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    name.removeIf([](QChar c) { return forbidden.contains(c) || c.unicode() < 32; });
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("obrazek") : name;
}

TImagePictureTypes TCodeBookBrw::SavablePictureTypes()
{
    return {itBmp, itPng, itGif, itJpeg, itTiff};
}

// Asks the user first and tests the lock only after a yes. The picture is dropped from the copy in
// rec, and the item is then written whole without it.
void TCodeBookBrw::PicDeleteBtnClick()
{
    const TCodeBookNode* node = FocusedNode();
    const ICodeBookMgrPtr books = SharedCodeBook();
    TCodeBookRec rec;
    if (!node || node->Name.isEmpty() || !books || !SelectedItem(rec))
        return;
    if (!MessageQuestion(QStringLiteral("Smazat obrázek?")) || !ItemUnlocked(*node, rec.Code))
        return;
    rec.Picture.reset();
    WriteInStep(QStringLiteral("mazání obrázku číselníku"), rec);
}

// The common ending of the commands that change an item but not its code: undo step, write,
// update, reread. A changed code must go through WriteReplacing instead, as a plain write would
// not remove the item under the old code. Callers have already checked that the shared manager
// exists.
void TCodeBookBrw::WriteInStep(const QString& Caption, const TCodeBookRec& Rec)
{
    const ICodeBookMgrPtr books = SharedCodeBook();
    {
        const TBrowserUndoStep undo(Caption, books->GetDatabaseName());
        if (!books->Write(Rec))
            MessageError(WriteError);
    }
    books->UpdateAll();
    RereadAt(Rec);
}

// Gives the item a free order number beyond the last or before the first sibling. Only this item
// is written; the siblings keep their numbers, so no transaction is needed.
void TCodeBookBrw::MoveToEnd(bool Last)
{
    const ICodeBookMgrPtr books = SharedCodeBook();
    TCodeBookRec rec;
    if (!books || !SelectedItem(rec))
        return;
    rec.Order = books->FreeOrder(rec.CodeBookName, rec.ParentCode, Last);
    WriteInStep(QStringLiteral("zmena pořadí číselníku"), rec);
}

void TCodeBookBrw::MoveByOne(bool Down)
{
    const ICodeBookMgrPtr books = SharedCodeBook();
    TCodeBookRec rec;
    if (!books || !SelectedItem(rec))
        return;
    // The neighbour in the grid's order is the neighbour among the siblings
    // in the manager's order by "Order".
    const int position = books->GetCodeIndex(rec.CodeBookName, rec.ParentCode, rec.Code);
    const int next = Down ? position + 1 : position - 1;
    // Covers an item the manager does not know (position -1) as well as the first item moving up
    // and the last one moving down.
    if (position < 0 || next < 0 || next >= books->GetCount(rec.CodeBookName, rec.ParentCode))
        return;
    TCodeBookRec other;
    // The sibling found by position is read whole, since it will be written back whole. The
    // comparison of book and parent makes sure that the exchange stays inside one level.
    if (!books->Read(rec.CodeBookName, books->GetCodeAtPos(rec.CodeBookName, rec.ParentCode, next), other) ||
        other.CodeBookName.compare(rec.CodeBookName, Qt::CaseInsensitive) != 0 || other.ParentCode != rec.ParentCode)
        return;
    // Orders 3 and 4 become 4 and 3. If both are 5, the exchange changes nothing, so the moved
    // item steps past its neighbour: 6 when moving down, 4 when moving up.
    std::swap(rec.Order, other.Order);
    if (rec.Order == other.Order)
        rec.Order = Down ? other.Order + 1 : other.Order - 1;
    {
        const TBrowserUndoStep undo(QStringLiteral("zmena pořadí číselníku"), books->GetDatabaseName());
        if (!WriteBoth(rec, other))
            MessageError(WriteError);
    }
    books->UpdateAll();
    RereadAt(rec);
}

void TCodeBookBrw::LogCodeChange(const QString& CodeBookName, const QString& Text, int64_t OldCode, int64_t NewCode)
{
    // The user is asked about the log once per form, at the first change of a code. The flag is
    // set before the question, so it is not repeated whatever the answer. While FChanges is null,
    // changes are not logged and no error is shown.
    if (!FChangesInit) {
        FChangesInit = true;
        AskCodeChangesLog(FChanges);
    }
    if (FChanges && !FChanges->Write(CodeBookName, OldCode, NewCode, Text))
        MessageError(FChanges->GetLastErrorStr());
}

void TCodeBookBrw::ExportAllCsvBtnClick()
{
    const ICodeBookMgrPtr books = SharedCodeBook();
    // Works on a duplicate of the shared manager's source, not on the grid's source. The level
    // filter set by ShowLevel is therefore not part of it, and the grid keeps its position.
    const IidaDataSourcePtr source = books && books->GetDataSource() ? books->GetDataSource()->Duplicate() : nullptr;
    if (!source)
        return;
    TAplikRes* res = AplikRes();
    if (!res)
        return;
    TFileDialog* dialog = res->SaveDialog();
    dialog->SetDefaultExt(QStringLiteral(".csv"));
    dialog->SetFilter(QStringLiteral("Comma-separated values (*.csv)|*.csv|All files (*.*)|*.*"));
    dialog->SetOptions(dialog->Options() + ofOverwritePrompt);
    if (dialog->Execute())
        DataSourceToCsv(dialog->FileName(), source);
}

// --- the import from an older code book --------------------------------------------------------

void TCodeBookBrw::mniImportClick()
{
    // Lets the user pick the table of an older code book, with the active database offered first,
    // and opens it as a separate manager for ImportFrom. Cancelling the dialog ends quietly.
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerGRF> grf = layers ? layers->GetGrf() : nullptr;
    if (!ida)
        return;
    QString database = grf ? grf->ActiveDatabaseName() : QString();
    QString table;
    QString password;
    TidaFileTypes types;
    types.Include(ftCodeBook);
    if (!TOpenTableDlg::Execute(QStringLiteral("applic"), database, table, password, false, types, true, false))
        return;
    TIdaError error;
    const ICodeBookMgrPtr older = TCodeBookMgr::Open(database, table, password, false, error);
    if (!older) {
        MessageOpenTableError(database, table, error);
        return;
    }
    // Closes the older manager on each way out, also when the import throws. It is set up only
    // after the manager is known to exist.
    const auto close = qScopeGuard([&older] { older->Close(); });
    ImportFrom(older);
}

// Goes through the application's code books and merges the items of the same book in Older into
// the shared manager. An item is matched by its text under its parent, not by its code. The whole
// import is one undo step, and the grid is reread once at the end.
void TCodeBookBrw::ImportFrom(const ICodeBookMgrPtr& Older)
{
    const ICodeBookMgrPtr books = SharedCodeBook();
    const IGrfAppInterfacePtr app = AppInterface();
    if (!books || !app || !Older)
        return;
    // An item this deep has no way up to a root: a broken or cyclic chain.
    constexpr int cDepthLimit = 16;
    const int count = app->GetCodeBookCount();
    ProgressInit(pmLog, count, QStringLiteral("Import starého číselníku"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    {
        const auto done = qScopeGuard([] { ProgressDone(); });
        const TBrowserUndoStep undo(QStringLiteral("Import číselníku"), books->GetDatabaseName());
        for (int b = 0; b < count; ++b) {
            TGrfAppCodeBookRec book;
            if (!app->GetCodeBook(b, book))
                continue;
            // A book that was renamed is looked up in the older table under its former name, while
            // its items are written under the present one.
            const QString oldName = book.OldName.isEmpty() ? book.Name : book.OldName;
            ProgressInfo(oldName == book.Name ? book.Name : book.Name + QStringLiteral(" (") + oldName + u')');
            int unchanged = 0;
            int changed = 0;
            int added = 0;
            TCodeBookRecs items;
            Older->Read(oldName, items);
            std::vector<int> depth(items.size());
            for (size_t i = 0; i < items.size(); ++i)
                depth[i] = CodeBookItemLevel(items, int(i), cDepthLimit);
            // Sorts positions instead of the items, so depth and items keep matching indices.
            // Equal depths keep the order in which the items were read.
            std::vector<size_t> order(items.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            // Parents before their children.
            std::stable_sort(order.begin(), order.end(), [&](size_t A, size_t B) { return depth[A] < depth[B]; });
            // Older codes to the codes they became, applied to each item's
            // own older parent code: older and current codes share one
            // number space, so a parent renumbered onto another older code
            // must not pull that code's children with it.
            QHash<int64_t, int64_t> renumbered;
            for (const size_t i : order) {
                TCodeBookRec item = items[i];
                item.CodeBookName = book.Name;
                item.CodeBookCaption = book.Caption;
                if (depth[i] >= cDepthLimit) {
                    ProgressError(QStringLiteral("Položka ") + QString::number(item.Code) + QStringLiteral(" \"") +
                                  item.Text + QStringLiteral("\" není spojena s kořenem číselníku"));
                    continue;
                }
                // Works because parents are handled first, so their new codes are already in the
                // map. If the older parent 10 became 25, a child of 10 gets parent 25, while a
                // child of the older 25 looks up 25 itself and is not mixed in. A parent that kept
                // its code is not in the map and stays.
                item.ParentCode = renumbered.value(item.ParentCode, item.ParentCode);
                // INT64_MIN is passed as the result for "not found", because 0 and other small
                // numbers can be real codes.
                const int64_t existing = books->GetCode(book.Name, item.ParentCode, item.Text, INT64_MIN);
                if (existing == item.Code) {
                    ++unchanged;
                    continue;
                }
                // The text is new at this level and the older code is still free, so the item is
                // added with its own code and its own order, and nothing needs renumbering.
                if (existing == INT64_MIN && !books->GetCodeExists(book.Name, item.Code)) {
                    ++added;
                    if (!books->Write(item))
                        ProgressError(QStringLiteral("chyba při zápisu ") + QString::number(item.Code) + u' ' +
                                      item.Text);
                    continue;
                }
                // Two cases remain. If older 7 "Red" already exists here as 12, the code becomes
                // 12 and nothing is written, only the mapping 7 to 12 is kept for its children. If
                // "Red" is missing but 7 belongs to another item, it is fresh and is written under
                // a free code.
                const bool fresh = existing == INT64_MIN;
                const int64_t code = fresh ? books->FreeCode(book.Name) : existing;
                LogCodeChange(book.Name, item.Text, item.Code, code);
                // The key is the code from the untouched items[i], the number that the children in
                // the older table refer to.
                renumbered.insert(items[i].Code, code);
                ProgressWarning(GroupedCode(item.Code) + QStringLiteral(" -> ") + GroupedCode(code) +
                                QStringLiteral(" (") + item.Text + u')');
                item.Code = code;
                item.Order = books->FreeOrder(book.Name, item.ParentCode, true);
                ++changed;
                if (fresh && !books->Write(item))
                    ProgressError(QStringLiteral("chyba při zápisu ") + QString::number(item.Code) + u' ' + item.Text);
            }
            if (unchanged > 0)
                ProgressMessage(QStringLiteral("beze změn %1 položek").arg(unchanged));
            if (changed > 0)
                ProgressMessage(QStringLiteral("změněno %1 položek").arg(changed));
            if (added > 0)
                ProgressMessage(QStringLiteral("přidáno %1 položek").arg(added));
            ProgressMessage(QString());
            // An interruption is noticed only between code books, so a book that was started is
            // finished. What was written before stays written.
            if (ProgressInterrupted())
                break;
            ProgressIncrement();
        }
    }
    // The undo step and the progress window are closed by the end of the block above before
    // anything is reread. The grid has its own manager and does not see the imported items without
    // this reread.
    books->UpdateAll();
    IdaBrowser->RereadRecords();
    UpdateControls();
}
