/*
 * Shows the documents linked to one map object, or to a set of objects, in a grid with a preview,
 * and runs the commands on them. OpenFiles opens the link file and the own store and creates two
 * temporary tables in memory, the list and the checked rows; one INSERT ... SELECT per store then
 * fills the list. Commands take their documents from ReadSelect and their objects from
 * ForSelectObjects, and change the links or the store. The list is a copy, so a change shows only
 * after PutRow, DeleteRow or a refill and ReshowGrid. OpenFiles has to succeed before a statement
 * or command can run.
 */
#include "kernel/documents/browsers/BrwDocumentLink.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/Clipboard.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/base/services/LocalizationMgr.h"
#include "kernel/base/services/RightsMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CommonDialogs.h"
#include "kernel/definitions/ObjLinkTable.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/documents/DocumentLinkTable.h"
#include "kernel/documents/browsers/BrwDocumentSite.h"
#include "kernel/documents/browsers/FrmDocument.h"
#include "kernel/documents/browsers/FrmDocumentPreview.h"
#include "kernel/documents/browsers/PictureBatches.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/documents/store/PelmoInfoFile.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/forms/msg/MapMsg.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "kernel/layers/LayerGrfFiles.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjGroup.h"
#include "platform/engine/SqlLiterals.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLayout>
#include <QMenu>
#include <QPushButton>
#include <QMimeData>
#include <QScopeGuard>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

// Static hooks, shared by all forms of the class and empty at the start. An empty OnShown is
// simply not called; for the others the command falls back to its own dialog.
std::function<void(TBrwDocumentLink& Form)> TBrwDocumentLink::OnShown;
std::function<bool(const QString&, const QString&, QStringList&)> TBrwDocumentLink::ChooseFiles;
// Takes the title, the label and the text to edit; false means the user gave up. PasteBtnClick
// swaps it for the length of one call, to hand over an address without a dialog.
std::function<bool(const QString&, const QString&, QString&)> TBrwDocumentLink::InputText;
std::function<bool(const QString&, QString&)> TBrwDocumentLink::ChooseSaveFile;
std::function<bool(const QString&, QString&)> TBrwDocumentLink::ChooseFolder;
// Takes the arguments of TBrwDocumentSite::MultiSelect in the same order: session, database,
// table, password, the chosen numbers and the allowed types.
std::function<bool(const QString&, const QString&, const QString&, const QString&, QList<int32_t>&,
                   TDocumentTypesMask)>
    TBrwDocumentLink::ChooseSiteDocs;

namespace {

// The captions hold Czech letters and must be decoded as UTF-8. Plain ASCII names of fields and
// indices go through fromLatin1 instead, which would split an accented letter into two characters.
QString u(const char* Text)
{
    return QString::fromUtf8(Text);
}

const QString cApplic = QStringLiteral("applic");
const QString cBrowserName = QStringLiteral("DocumentLink");
const QString cClassName = QStringLiteral("TBrwDocumentLink");
const QString cTerminate = u("Chcete skutečně přerušit průběh?");
const QString cQueryError = u("Chyba při vykonávání dotazu");
const QString cPelmoRight = QStringLiteral("Tools\\Grf\\Pelmo\\Edit");
constexpr int QueryTimeout = 60000;
// The number of records ReadSelect takes in one block.
constexpr int SelectBatch = 1000;
// The site bits this form knows. Execute masks its argument with them, so a value made of unknown
// bits alone counts as no store allowed.
constexpr uint32_t AllSiteBits = DocumentSiteLocalBit | DocumentSiteSharedBit | DocumentSitePelmoBit;

// A grid column stands for the field of its number.
constexpr int DocTypeColumn = 4;

TidaField F(const char* Name, const char* OldName, TidaFieldType Type, const char* Caption, uint16_t Size = 0,
            TidaFieldMode Mode = fmData)
{
    return TidaField::Make(QString::fromLatin1(Name), QString::fromLatin1(OldName), Type, Size, Mode, u(Caption));
}

TidaIndex I(const char* Name, const char* Key, const char* Caption, bool Primary, bool Descending = false)
{
    return TidaIndex::Make(QString::fromLatin1(Name), QString::fromLatin1(Key), u(Caption), Primary, true, false,
                           Descending);
}

// Numbers with the thousands apart by blanks, as the list shows counts.
QString Thousands(int64_t Value)
{
    QString digits = QString::number(std::llabs(Value));
    // Goes from the right, so a blank already put in does not move the places still to come:
    // 1234567 gets blanks at 4 and then at 1 and becomes "1 234 567". With three digits or fewer
    // the start is 0 or below and the loop does nothing.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u' ');
    // The sign comes last because it would count as a digit in the grouping: -123 would turn into
    // "- 123".
    return Value < 0 ? u'-' + digits : digits;
}

// Answers 0 when there is no map or no administration service.
uint32_t ActiveUser()
{
    const std::shared_ptr<ISysAdminMgr> admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->ActiveUser() : 0;
}

// A missing map, administration service or rights manager means no right, so the archive commands
// stay off rather than open.
bool HasPelmoRight()
{
    const std::shared_ptr<ISysAdminMgr> admin = Map ? Map->GetSysAdmin() : nullptr;
    const std::shared_ptr<IRightsMgr> rights = admin ? admin->Rights() : nullptr;
    return rights && rights->HasRight(cPelmoRight);
}

// Without a configuration service the commands work with the values of a default-constructed
// TDocumentCfg.
TDocumentCfg DocumentCfg()
{
    const std::shared_ptr<ICfgMgr> cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDocument() : TDocumentCfg();
}

// The form lives for one call; an exception becomes its message.
bool RunLink(const std::function<bool(TBrwDocumentLink&)>& Body)
{
    // The form is a local of the try block, so its destructor has already stopped the preview and
    // closed the store when a handler shows the message. The answer false covers a refusal by Body
    // as well as an exception; exceptions of other types pass on to the caller.
    try {
        TBrwDocumentLink form;
        return Body(form);
    } catch (const EMsg& e) {
        e.Show();
        return false;
    } catch (const Exception& e) {
        ShowDialogException(e, cClassName);
        return false;
    }
}

// Called just before the form is run: the call waits in the event queue until events are processed
// again.
void WhenShown(TBrwDocumentLink& Form)
{
    if (!TBrwDocumentLink::OnShown)
        return;
    // The form is the timer's context, so the call is dropped if the form is gone first. The hook
    // is tested again inside because it may have been emptied since the timer was set.
    QTimer::singleShot(0, &Form, [&Form] {
        if (TBrwDocumentLink::OnShown)
            TBrwDocumentLink::OnShown(Form);
    });
}

} // namespace

// ---------------------------------------------------------------- tables and statements

const TidaFields& DocumentLinkBrowseFields()
{
    // The order counts. The first fifteen fields are filled by position from the SELECT lists in
    // DocumentLinkInsertSql and Update, and DocTypeColumn is the position of DocType, 4 counted
    // from zero. The four calculated fields stand at the end because those statements give no
    // value for them; StoredProcedure works most of them out.
    static const TidaFields fields{F("DocSite", "", idaAnsiString, "Úložiště", 16),
                                   F("DocId", "Order", idaInt32, "Dokument"),
                                   F("Topic", "", idaInt32, "Téma"),
                                   F("SourceName", "", idaAnsiString, "Jméno souboru", 64),
                                   F("DocType", "", idaByte, "Typ dokumentu"),
                                   F("Caption", "", idaAnsiString, "Popis", 100),
                                   F("AcquisitionDate", "ConversionDate", idaDateTime, "Datum zpracování"),
                                   F("Size", "", idaInt64, "Velikost [B]"),
                                   F("Crc", "", idaWord32, "CRC"),
                                   F("Comment", "", idaAnsiText, "Poznámka"),
                                   F("CreationTime", "", idaDateTime, "Datum založení"),
                                   F("CreationUser", "", idaWord32, "Založil"),
                                   F("UpdateTime", "", idaDateTime, "Datum aktualizace"),
                                   F("UpdateUser", "", idaWord32, "Aktualizoval"),
                                   F("TopicName", "", idaAnsiText, "TopicName"),
                                   F("FullName", "", idaAnsiString, "Plné jméno", 0, fmCalculated),
                                   F("Select", "", idaBoolean, "Výběr", 0, fmCalculated),
                                   F("ObjectCount", "", idaWord32, "Objekty", 0, fmCalculated),
                                   F("Picture", "", idaPicture, "Obrázek", 0, fmCalculated)};
    return fields;
}

const TidaIndices& DocumentLinkBrowseIndices()
{
    // The primary key, site and document number, identifies a row; searches pass their two values
    // in this order. The other keys contain both as well, so rows with the same caption or type
    // still have a fixed order.
    static const TidaIndices indices{I("DocId", "DocSite;DocId", "Číslo", true),
                                     I("Topic", "DocSite;Topic;DocId", "Téma", false),
                                     I("SourceName", "SourceName;DocSite;DocId", "Název souboru", false),
                                     I("Caption", "Caption;DocSite;DocId", "Popis", false),
                                     I("DocType", "DocType;DocSite;DocId", "Typ dokumentu", false),
                                     I("Date", "AcquisitionDate;DocSite;DocId", "Zpracování dokumentu", false, true)};
    return indices;
}

const TWizardFields& DocumentLinkWizards()
{
    // The names in the fourth place are those of the indices in DocumentLinkBrowseIndices, for
    // instance "Date" for AcquisitionDate, so an index renamed there has to be renamed here.
    // ObjectCount is marked wvNever here and is switched on by Wizards().
    static const TWizardFields columns{
        DocumentColumn("DocSite", wtUnchanged, wvShow, "", 21, agList),
        DocumentColumn("DocId", wtUnchanged, wvHide, "DocId", 120, agList),
        DocumentColumn("Topic", wtSpecial, wvShow, "Topic", 120, agList, QString(), waLeftJustify),
        DocumentColumn("SourceName", wtUnchanged, wvHide, "SourceName", 250, agList),
        DocumentColumn("DocType", wtSpecial, wvShow, "DocType", 21, agCase, DocumentTypeItems(), waLeftJustify),
        DocumentColumn("Caption", wtUnchanged, wvShow, "Caption", 250, agList, QString(), waDefault, true),
        DocumentColumn("AcquisitionDate", wtUnchanged, wvShow, "Date", 140, agList),
        DocumentColumn("Size", wtUnchanged, wvShow, "", 100, agSum),
        DocumentColumn("Crc", wtUnchanged, wvNever, "", 0, agList),
        DocumentColumn("Comment", wtUnchanged, wvHide, "", 0, agList),
        DocumentColumn("CreationTime", wtCreationTime, wvHide, "", 0, agInterval),
        DocumentColumn("CreationUser", wtSpecial, wvHide, "", 0, agCase),
        DocumentColumn("UpdateTime", wtUpdateTime, wvHide, "", 0, agInterval),
        DocumentColumn("UpdateUser", wtSpecial, wvHide, "", 0, agCase),
        DocumentColumn("TopicName", wtUnchanged, wvHide, "", 0, agList),
        DocumentColumn("FullName", wtSpecial, wvHide, "", 0, agList),
        DocumentColumn("Select", wtSelect, wvNever, "", 21, agList, QString(), waDefault, false, 1, true),
        DocumentColumn("ObjectCount", wtSpecial, wvNever, "", 21, agList, QString(), waRightJustify, false, 2),
        DocumentColumn("Picture", wtUnchanged, wvNever, "", 0, agList)};
    return columns;
}

TWizardFields TBrwDocumentLink::Wizards() const
{
    // A copy: the shared static list must keep ObjectCount hidden, or the column would stay on for
    // a later form with one object.
    TWizardFields columns = DocumentLinkWizards();
    // The objects of each document are worth a column only with several.
    if (FObjectCount > 1)
        for (TWizardField& w : columns)
            if (w.Name == QLatin1String("ObjectCount"))
                w.Visible = wvShow;
    return columns;
}

// Column goes into the text as it stands, so callers pass fixed names. An empty Site picks the
// links to the store's own documents. For the site Foto and the column X.DocSite the text begins
// X.DocSite like 'Foto' and ends in ignore case, so "FOTO" matches too.
QString DocumentSiteLikeSql(const QString& Column, const QString& Site)
{
    // The store's name comes from the link-site list that users edit: it is
    // a literal, never a pattern, and never part of the statement's text.
    return Column + QStringLiteral(" like ") + SqlQuotedStr(SqlLikeLiteral(Site)) + QStringLiteral(" escape ") +
           SqlQuotedStr(QStringLiteral("\\")) + QStringLiteral(" ignore case");
}

// Builds the statement that copies one store's linked documents into the list. LinkTable is the
// text of a SELECT and Condition a piece of a WHERE clause; both are put in unquoted, so the
// caller must have quoted the names and values inside them.
QString DocumentLinkInsertSql(const QString& BrowseTable, const QString& Site, const QString& StoreDatabase,
                              const QString& StoreTable, const QString& LinkTable, const QString& Condition,
                              TDocumentTypesMask DocTypes)
{
    // There is no column list, so the SELECT must give its fifteen values in the order of the
    // browse fields. The left join keeps a link whose document is no longer in the store: its head
    // fields come out NULL, and StoredProcedure shows the row as an unknown document.
    QString sql = QStringLiteral("INSERT INTO ") + SqlQuotedIdent(BrowseTable) + QStringLiteral(" SELECT ") +
                  SqlQuotedStr(Site) +
                  QStringLiteral(" as DocSite, X.DocId, D.Topic, D.SourceName, D.DocType, D.Caption, "
                                 "D.AcquisitionDate, D.Size, D.Crc, D.Comment, D.CreationTime, D.CreationUser, "
                                 "D.UpdateTime, D.UpdateUser, '' as TopicName FROM (") +
                  LinkTable + QStringLiteral(") as X LEFT JOIN ") + SqlQuotedIdent(StoreDatabase) + u'.' +
                  SqlQuotedIdent(StoreTable) + QStringLiteral(" as D ON (D.DocId=X.DocId) WHERE (") + Condition +
                  u')';
    // Bit t of the mask stands for type number t: a mask of 5 has bits 0 and 2 and gives "0,2".
    // With all types allowed the test is left out, because a link without a document has a NULL
    // type, which is in no list, and would vanish. Execute turns an empty mask away before it gets
    // here.
    if ((DocTypes & AllDocumentTypes) != AllDocumentTypes) {
        QStringList types;
        for (int t = 0; t < DocumentTypeCount; ++t)
            if (DocTypes & (1u << t))
                types << QString::number(t);
        sql += QStringLiteral("AND(D.DocType in (") + types.join(u',') + QStringLiteral("))");
    }
    return sql;
}

QString TBrwDocumentLink::ClipFormat()
{
    // Registered at the first call and kept, so copying and pasting use the same name.
    static const QString format = RegisterClipboardFormat(cDocumentLinksClipFormat);
    return format;
}

// ---------------------------------------------------------------- the form

TBrwDocumentLink::TBrwDocumentLink(QWidget* Owner) : TbrwMulti(Owner)
{
    setObjectName(QStringLiteral("BrwDocumentLink"));
    setWindowTitle(u("Dokumentace - vazby"));
    resize(990, 646);
    const auto action = [this](const char* Name, const QString& Caption, const QString& Hint = QString(),
                               const QKeySequence& Key = QKeySequence()) {
        return DocumentAction(this, Name, Caption, Hint, Key);
    };
    // The small lambda swallows the checked flag of triggered(), which the handlers do not take.
    // The action is handed back so that making and connecting fit into one expression.
    const auto on = [this](QAction* A, void (TBrwDocumentLink::*Handler)()) {
        connect(A, &QAction::triggered, this, [this, Handler] { (this->*Handler)(); });
        return A;
    };

    mniDocumentShow = on(action("mniDocumentShow", u("Zobrazení údajů dokumentu")),
                         &TBrwDocumentLink::mniDocumentShowClick);
    mniDocumentsAdd = new QMenu(u("Připojení dokumentů"), this);
    mniDocumentsAdd->setObjectName(QStringLiteral("mniDocumentsAdd"));
    mniDocumentsAdd->menuAction()->setObjectName(QStringLiteral("mniDocumentsAddItem"));
    mniDocumentsAddNew = on(action("mniDocumentsAddNew", u("Nový dokument"), QString(), QKeySequence(Qt::Key_Insert)),
                            &TBrwDocumentLink::mniDocumentsAddClick);
    mniDocumentAddUrl = on(action("mniDocumentAddUrl", u("Nový odkaz URL")), &TBrwDocumentLink::mniDocumentAddUrlClick);
    mniDocumentsAddLink = action("mniDocumentsAddLink", u("Odkaz do místního úložiště"));
    // -1 stands for the own store, the number mniDocumentsAddLinkClick expects for it. The items
    // for link sites carry their position in FLink, from 0 up.
    mniDocumentsAddLink->setData(-1);
    connect(mniDocumentsAddLink, &QAction::triggered, this, [this] { mniDocumentsAddLinkClick(-1); });
    mniDocumentsAdd->addActions({mniDocumentsAddNew, mniDocumentAddUrl, mniDocumentsAddLink});
    mniDocumentEdit = on(action("mniDocumentEdit", u("Editace údajů dokumentů"), QString(), QKeySequence(Qt::Key_Return)),
                         &TBrwDocumentLink::mniDocumentEditClick);
    mniDocumentsDelete = on(action("mniDocumentsDelete", u("Odstranění dokumentů"), QString(),
                                   QKeySequence(Qt::Key_Delete)),
                            &TBrwDocumentLink::mniDocumentsDeleteClick);
    mniDocumentsSave = on(action("mniDocumentsSave", u("Uložení dokumentů")), &TBrwDocumentLink::mniDocumentsSaveClick);
    mniDocumentShare = on(action("mniDocumentShare", u("Sdílení dokumentů")), &TBrwDocumentLink::mniDocumentShareClick);

    mniConversionPictures = new QMenu(u("Dávkové úpravy obrázků"), this);
    mniConversionPictures->setObjectName(QStringLiteral("mniConversionPictures"));
    mniConversionPictures->menuAction()->setObjectName(QStringLiteral("mniConversionPicturesItem"));
    const auto item = [this](QMenu* Menu, const QString& Caption, const std::function<void()>& Handler) {
        QAction* a = Menu->addAction(Caption);
        connect(a, &QAction::triggered, this, Handler);
        return a;
    };
    mniResizePictures = item(mniConversionPictures, u("Změnit rozměr ..."), [this] { mniResizePicturesClick(); });
    QMenu* rotate = mniConversionPictures->addMenu(u("Natočit"));
    // The commands are numbered from 1: 90° is 1, 180° is 2, 270° is 3. Each handler captures its
    // own constant copy, because tag itself has moved on by the time the user picks a command.
    int tag = 0;
    for (const char* c : {"90°", "180°", "270°"}) {
        const int t = ++tag;
        item(rotate, u(c), [this, t] { mniRotatePicturesClick(t); })->setData(t);
    }
    QMenu* flip = mniConversionPictures->addMenu(u("Převrátit"));
    item(flip, u("Horizontálně"), [this] { mniFlipPicturesClick(1); })->setData(1);
    item(flip, u("Vertikálně"), [this] { mniFlipPicturesClick(2); })->setData(2);
    QMenu* format = mniConversionPictures->addMenu(u("Formát"));
    // Counting starts again for the formats: Jpeg 1, Bmp 2, Gif 3, Png 4. The number reaches
    // RunPictureCommand as Tag, so the order of the captions carries meaning.
    tag = 0;
    for (const char* c : {"Jpeg", "Bmp", "Gif", "Png"}) {
        const int t = ++tag;
        item(format, u(c), [this, t] { mniFormatPictureClick(t); })->setData(t);
    }
    actJpgSettings = item(mniConversionPictures, u("Konfigurace formátu JPG ..."), [this] { actJpgSettingsExecute(); });
    mniEditUrl = on(action("mniEditUrl", u("Úprava URL")), &TBrwDocumentLink::mniEditUrlClick);

    ConfigBtn = on(action("ConfigBtn", u("Konfigurace"), u("Zobrazit záložku dokumentace v nastavení uživatele")),
                   &TBrwDocumentLink::ConfigBtnClick);
    ShellBtn = on(action("ShellBtn", u("Shell"), u("Zobrazení dokumentu pomocí externího prohlížeče (Dvojklik)")),
                  &TBrwDocumentLink::ShellBtnClick);
    ViewBtn = on(action("ViewBtn", u("Vyhledání objektu v mapě")), &TBrwDocumentLink::ViewBtnClick);
    mniShowPrevirew = action("mniShowPrevirew", u("Náhled"), u("Zobrazit / skrýt náhled"));
    mniShowPrevirew->setCheckable(true);
    mniShowPrevirew->setChecked(true);
    on(mniShowPrevirew, &TBrwDocumentLink::mniShowPrevirewClick);
    CutBtn = on(action("CutBtn", u("Vyjmout"), QString(), QKeySequence(Qt::CTRL | Qt::Key_X)),
                &TBrwDocumentLink::CutBtnClick);
    CopyBtn = on(action("CopyBtn", u("Kopírovat"), QString(), QKeySequence(Qt::CTRL | Qt::Key_C)),
                 &TBrwDocumentLink::CopyBtnClick);
    PasteBtn = on(action("PasteBtn", u("Vložit"), QString(), QKeySequence(Qt::CTRL | Qt::Key_V)),
                  &TBrwDocumentLink::PasteBtnClick);

    Toolbar->addAction(mniDocumentShow);
    Toolbar->addAction(mniDocumentsAdd->menuAction());
    Toolbar->addActions({mniDocumentEdit, mniDocumentsDelete, mniDocumentsSave});
    // Kept in a member so that UpdateControls can hide it together with the share command.
    sepDocumentShare = Toolbar->addSeparator();
    Toolbar->addAction(mniDocumentShare);
    Toolbar->addActions({mniConversionPictures->menuAction(), mniEditUrl, ConfigBtn, ShellBtn, ViewBtn,
                         mniShowPrevirew});
    auto* separator = new QAction(this);
    separator->setSeparator(true);
    IdaBrowser->addActions({separator, CutBtn, CopyBtn, PasteBtn});

    // Created without a parent; adding it to the splitter below gives it one.
    Preview = TxFrame::Create<TFrmDocumentPreview>(nullptr);
    Preview->setObjectName(QStringLiteral("Preview"));
    if (QWidget* grid = IdaBrowser->parentWidget(); grid && grid->layout()) {
        FSplitter = new QSplitter(Qt::Horizontal, grid);
        FSplitter->setObjectName(QStringLiteral("splPreview"));
        // The splitter takes the grid's place in the layout before the grid moves into it; once
        // the grid has a new parent, the layout no longer holds it and there is nothing to
        // replace. replaceWidget hands the old layout item to the caller, hence the delete, which
        // removes the item and not the grid.
        delete grid->layout()->replaceWidget(IdaBrowser, FSplitter);
        FSplitter->addWidget(IdaBrowser);
        FSplitter->addWidget(Preview);
        FSplitter->setStretchFactor(0, 1);
        // The grid starts with 990 - 482 = 508 of the width set by resize(), and the stretch
        // factor above gives it the extra room when the form grows.
        FSplitter->setSizes({990 - 482, 482});
        Preview->setMinimumWidth(163);
    }
    if (CancelBtn)
        connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });
    // With SelectMode() on, a double click does not start the external viewer.
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] {
        if (!SelectMode())
            ShellBtnClick();
    });
    IdaBrowser->SetImages(DocumentTypeIcons());
    IdaBrowser->OnGetImageIndex = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, TVTImageKind Kind,
                                     int Column, bool&, int& ImageIndex) {
        auto* grid = static_cast<TidaBrowser*>(Sender);
        void* rec = nullptr;
        const IidaDataSourcePtr source = grid->DataSource();
        if ((Kind != ikNormal && Kind != ikSelected) || !source || !grid->GetRecordPointer(Node, rec))
            return;
        // The stored type is taken modulo 128, so 130 gives 2, and a number still too large falls
        // on the last type. StoredProcedure does the same for the caption, and the two must stay
        // alike or icon and text would disagree.
        if (Column == DocTypeColumn)
            ImageIndex = int(std::min(source->GetTrueValue(rec, QStringLiteral("DocType")).toUInt() % 128,
                                      uint(DocumentTypeCount - 1)));
    };
    // The handler already set is copied and called first; replacing it outright would lose what it
    // does when the focus moves.
    const auto baseFocus = IdaBrowser->OnFocusChanged;
    IdaBrowser->OnFocusChanged = [this, baseFocus](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column) {
        if (baseFocus)
            baseFocus(Sender, Node, Column);
        FocusChanged();
    };
}

// Opening can stop halfway, so each member is tested for null before use. The preview is stopped
// while the link file and the store are still open.
TBrwDocumentLink::~TBrwDocumentLink()
{
    if (Preview)
        Preview->Abort();
    if (FDocLinkFile)
        FDocLinkFile.reset();
    if (FDocSiteFile)
        FDocSiteFile->Close();
}

QString TBrwDocumentLink::FormSection() const { return CfgSection(); }

// ---------------------------------------------------------------- opening

QString TBrwDocumentLink::LinkTableName() const
{
    // The statements here read the link table directly under this name, while changes go through
    // FDocLinkFile.
    return DocumentStoreTableName(FTableName, QStringLiteral("X"));
}

// One statement reads both a site's table and this store's link table, so it needs the passwords
// of both: "a" from the row and "b" from the form give "a,b". Empty ones are left out, so no stray
// comma appears.
QString TBrwDocumentLink::JoinPasswords(const QString& RowPassword) const
{
    QStringList passwords;
    for (const QString& p : {RowPassword, FPassword})
        if (!p.isEmpty())
            passwords << p;
    return passwords.join(u',');
}

// Opens the link file first, then the own store, then the two tables in memory. It stops at the
// first failure, after a message. With OpenLinks false, as in Show, FDocLinkFile stays null, which
// StoreOf and GetLinkTable allow for.
bool TBrwDocumentLink::OpenFiles(const QString& aDatabaseName, const QString& aTableName, const QString& aPassword,
                                 bool OpenLinks)
{
    // Set before anything opens: LinkTableName and CreateTables read them, and the refill after a
    // paste uses them again.
    FDatabaseName = aDatabaseName;
    FTableName = aTableName;
    FPassword = aPassword;
    if (OpenLinks) {
        TIdaError error;
        FDocLinkFile = TDocumentLinkFile::Open(cApplic, aDatabaseName, aTableName, aPassword, true, error);
        // A file that comes back together with an error number counts as not opened. It is dropped
        // so that the form does not go on holding it.
        if (!FDocLinkFile || error.Number != idaNone) {
            FDocLinkFile.reset();
            MessageOpenTableError(aDatabaseName, LinkTableName(), error);
            return false;
        }
    }
    TIdaError error;
    FDocSiteFile = TDocumentSiteFile::Open(cApplic, aDatabaseName, aTableName, aPassword, true, error);
    if (!FDocSiteFile) {
        MessageOpenTableError(aDatabaseName, aTableName, error);
        return false;
    }
    return CreateTables();
}

bool TBrwDocumentLink::CreateTables()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return false;
    // The brackets of a name in memory come off because the unique name below gets its own pair:
    // "<Plan>" is cut to "Plan", where "<<Plan>" would come out otherwise.
    QString prefix = FTableName;
    if (prefix.startsWith(u'<') && prefix.endsWith(u'>'))
        prefix = prefix.mid(1, prefix.size() - 2);
    const auto open = [&](IidaTablePtr& Table) {
        const IidaSessionPtr session = ida->GetSession(cApplic);
        const IidaDatabasePtr db = session ? session->DatabaseOpen(FDatabaseName) : nullptr;
        // Asked for separately for each table, the second time after the first table is open, so
        // the list and the checked rows do not end up under one name.
        const QString name = db ? db->GetUniqueTableName(u'<' + prefix, QStringLiteral(">")) : QString();
        Table = ida->TableOpen(cApplic, FDatabaseName, name, FPassword, DocumentLinkBrowseFields(),
                               DocumentLinkBrowseIndices(), TidaTableInfo(), {ooInMemory, ooCanCreate, ooTemporary},
                               nullptr, nullptr);
        if (!Table)
            MessageOpenTableError(FDatabaseName, name, ida->GetLastError());
        return bool(Table);
    };
    // Both tables have the same fields and indices. MultiSelect relies on this when it adds a
    // record read from the list straight to the checked rows.
    return open(FSelectFile) && open(FBrowseFile);
}

// Password may hold several passwords joined by commas, as JoinPasswords makes them.
bool TBrwDocumentLink::RunInsert(const QString& Sql, const QString& Password)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return false;
    const IidaQueryPtr query = ida->ExecQuery(cApplic, FDatabaseName, Password, Sql, QueryTimeout);
    // An INSERT may come back without a query object and still have worked, so only a null
    // together with an error number is a failure. The engine's own text goes to the log and the
    // user sees a general message.
    if (!query && ida->GetLastError().Number != idaNone) {
        WriteLogLine(mtErr, cClassName + QStringLiteral(": ") + ida->GetLastErrorText());
        MessageError(cQueryError);
        return false;
    }
    return true;
}

bool TBrwDocumentLink::InsertObjectDocs(const QString& Site, const QString& Database, const QString& Table,
                                        const QString& Password)
{
    // Counts the stores asked, not the rows found. Zero after all stores makes the caller warn
    // that no allowed store was found, which differs from an allowed store with no documents.
    ++FSearched;
    // The text closes the bracket that DocumentLinkInsertSql opens before the condition and leaves
    // its own last one to be closed there: WHERE (X.DocSite like ...)AND(X.Kind=3)AND ...
    // AND(X.Number=7). The numbers are filled into the literal alone, before it is joined to the
    // site part, so a "%1" in a site's name stays as it is.
    const QString condition = DocumentSiteLikeSql(QStringLiteral("X.DocSite"), Site) +
                              QStringLiteral(")AND(X.Kind=%1)AND(X.Level=%2)AND(X.Specif=%3)AND(X.Number=%4")
                                  .arg(uint(FIdt.Kind))
                                  .arg(uint(FIdt.Level))
                                  .arg(FIdt.Specif)
                                  .arg(FIdt.Number);
    const QString links = QStringLiteral("SELECT * FROM ") + SqlQuotedIdent(LinkTableName());
    return RunInsert(DocumentLinkInsertSql(FBrowseFile->GetName(), Site, Database, Table, links, condition,
                                           FDocumentTypes),
                     Password);
}

// Needs FIdtSelect, whose table is joined with the link table. The callers ignore the answer, so a
// store that is missing or fails leaves the documents of the others in the list; Execute, in
// contrast, gives up at the first failed statement.
bool TBrwDocumentLink::InsertSelectedDocs(const QString& Site, const QString& Database, const QString& Table,
                                          const QString& Password)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida || !ida->TableExists(cApplic, Database, Table)) {
        OptionalWarningMsg(u("Neexistující uložiště dokumentace"),
                           u("Úložiště dokumentace ") + Database + u("->") + Table + u(" nenalezeno"));
        return false;
    }
    ++FSearched;
    // Each document once, however many of the objects it is linked to.
    const QString links = QStringLiteral("SELECT B.DocSite, B.DocId FROM ") + SqlQuotedIdent(LinkTableName()) +
                          QStringLiteral(" as B JOIN ") + SqlQuotedIdent(FIdtSelect->GetTableName()) +
                          QStringLiteral(" USING(Kind, Level, Specif, Number) WHERE ") +
                          DocumentSiteLikeSql(QStringLiteral("B.DocSite"), Site) +
                          QStringLiteral(" GROUP BY B.DocSite, B.DocId");
    // The site was already picked inside the subquery, so the outer condition lets each row pass.
    // A form for a set of objects takes all document types.
    return RunInsert(DocumentLinkInsertSql(FBrowseFile->GetName(), Site, Database, Table, links,
                                           QStringLiteral("TRUE"), AllDocumentTypes),
                     Password);
}

std::shared_ptr<IObjLinkTable> TBrwDocumentLink::GetLinkTable()
{
    return FDocLinkFile ? FDocLinkFile->ReadLinkTable() : nullptr;
}

// Empty when there is no application service. Callers test for that before comparing, since an
// empty name would match a link row that has no database.
QString TBrwDocumentLink::ArchiveDatabase() const
{
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    return asc ? asc->GetAppModuleProxy(amPelmo) : QString();
}

// A site in the archive database needs the Pelmo bit; one in another database counts as shared.
// With the Pelmo bit alone, a site in an ordinary database is refused. The own store is not asked
// about here, LocalAllowed() decides on it.
bool TBrwDocumentLink::IsSiteTypeAllowed(const QString& DatabaseName) const
{
    const QString pelmo = ArchiveDatabase();
    if (!pelmo.isEmpty() && DatabaseName.compare(pelmo, Qt::CaseInsensitive) == 0)
        return FDocumentSiteTypes & DocumentSitePelmoBit;
    return FDocumentSiteTypes & DocumentSiteSharedBit;
}

// Derives the graphic table from the store's name by cutting at the first underscore: "Plan_Dok"
// gives "Plan", and "<Plan_Dok>" gives "<Plan" plus the bracket lost by the cut. The result is
// empty when the graphic layer does not list that name, which callers take as no graphic table.
QString TBrwDocumentLink::GrfTableName() const
{
    const QString table = FDocSiteFile ? FDocSiteFile->GetTableName() : FTableName;
    const qsizetype at = table.indexOf(u'_');
    QString name = at < 0 ? table : table.left(at);
    if (at >= 0 && name.startsWith(u'<'))
        name += u'>';
    const std::shared_ptr<ILayerGRF> grf = GrfLayer();
    const ILayerGRFCfgPtr cfg = grf ? grf->GetCfg() : nullptr;
    const auto* files = dynamic_cast<const ILayerGrfFiles*>(cfg.get());
    return files && files->GetFileIndex(name) >= 0 ? name : QString();
}

// The name and the rectangle only go along to the archive with a change of links, so a failure
// here leaves them empty and the form opens all the same.
void TBrwDocumentLink::ReadObjectName()
{
    if (FLayerType != ltGrf || GrfTableName().isEmpty() || FIdt.Kind < 1 || FIdt.Kind > 9)
        return;
    try {
        TIdaError error;
        const IGrfFilePtr file = TGrfFile::Open(FDatabaseName, GrfTableName(), FPassword, false, error);
        if (!file)
            return;
        // Closes the file on the early ways out too, including an exception while the object is
        // read.
        const auto close = qScopeGuard([&file] { file->Close(); });
        if (const IGrfObjectPtr obj = file->ObjectReadGrf(FIdt)) {
            FObjectName = obj->GetObjectName();
            FRect = obj->Rect(0);
        }
    } catch (const Exception&) {
        // Both are reset, because the name may already have been set when reading the rectangle
        // failed.
        FObjectName.clear();
        FRect = TMapRectF();
    }
}

// ---------------------------------------------------------------- class methods

void TBrwDocumentLink::Execute(const TGrfIdt& aIdt, const QString& aDatabaseName, const QString& aTableName,
                               const QString& aPassword, bool aEditable, TLayerType aLayerType,
                               TDocumentTypesMask aDocumentTypes, uint32_t aSiteTypes)
{
    // Both masks are tested after unknown bits are cut off, and before a form is made, so a
    // refusal costs no opened tables.
    if ((aDocumentTypes & AllDocumentTypes) == 0) {
        MessageWarning(u("Seznam dokumentace není povolen pro žádný typ dokumentu!"));
        return;
    }
    if ((aSiteTypes & AllSiteBits) == 0) {
        MessageWarning(u("Seznam dokumentace není povolen pro žádný typ úložiště!"));
        return;
    }
    RunLink([&](TBrwDocumentLink& f) {
        f.FEditable = aEditable;
        f.FIdt = aIdt;
        f.FObjectCount = 1;
        f.FDocumentTypes = TDocumentTypesMask(aDocumentTypes & AllDocumentTypes);
        f.FDocumentSiteTypes = aSiteTypes & AllSiteBits;
        f.FLayerType = aLayerType;
        if (!f.OpenFiles(aDatabaseName, aTableName, aPassword, true))
            return false;
        // The own store comes first, under the empty site name. A failed statement ends the call
        // before the form is shown.
        if (f.LocalAllowed() && !f.InsertObjectDocs(QString(), aDatabaseName, aTableName, aPassword))
            return false;
        f.FLink = f.GetLinkTable();
        // Map needs no test here: CreateTables has already failed the opening when the map or its
        // database manager is missing.
        const std::shared_ptr<IidaManager> ida = Map->GetIda();
        for (int i = 0; f.FLink && i < f.FLink->GetLinkCount(); ++i) {
            const TLinkRow row = f.FLink->GetLinks(i);
            if (!f.IsSiteTypeAllowed(row.Table.DatabaseName))
                continue;
            // A site whose table was deleted lists nothing and says nothing.
            if (!ida->TableExists(cApplic, row.Table.DatabaseName, row.Table.TableName))
                continue;
            if (!f.InsertObjectDocs(row.Name, row.Table.DatabaseName, row.Table.TableName,
                                    f.JoinPasswords(row.Table.Password)))
                return false;
        }
        // Happens when the own store is not allowed and no listed site passes the tests above. The
        // form still opens, with an empty list.
        if (f.FSearched == 0)
            MessageWarning(u("Nenalezeno žádné povolené úložiště!"));
        f.ReadObjectName();
        QString caption = u("Dokumentace");
        const QString grfTable = f.GrfTableName();
        if (aLayerType != ltNone && !grfTable.isEmpty()) {
            const ILayerMgrPtr layers = Map->GetLayers();
            const std::shared_ptr<ILayerComm> layer = layers ? layers->GetLayer(aLayerType) : nullptr;
            caption = u("Dokumentace objektu ") + (layer ? layer->ObjectName(grfTable, aIdt) : QString());
        }
        f.setWindowTitle(caption);
        WhenShown(f);
        // The grid gets duplicates, because the commands move FBrowseFile and FSelectFile about
        // with their own searches and index changes. For one object the plain column list does;
        // Wizards() would add nothing to it.
        f.InternalMultiExecute(f.FBrowseFile->Duplicate(), f.FSelectFile->Duplicate(), DocumentLinkWizards(),
                               cBrowserName, QString(), caption);
        return true;
    });
}

namespace {

// The caption of a set of objects: the first object's name, and the count
// when there are more.
QString SetCaption(const QString& Lead, const ISelectFilePtr& Set, int Count)
{
    // Reads the set's first row, so MultiSelect asks for this caption only when the set is not
    // empty. A set of 1234 objects ends in " ... (1 234)", a set of one shows just the name.
    const std::shared_ptr<ILayerGRF> grf = GrfLayer();
    QString caption = Lead + (grf ? grf->ObjectName(Set->GetGrfTableName(), Set->ReadFirstIdt()) : QString());
    if (Count >= 2)
        caption += u(" ... (") + Thousands(Count) + u')';
    return caption;
}

} // namespace

// Opens a form for a set of objects and fills the list, without showing it. FIdtSelect has to be
// set before the first InsertSelectedDocs, which joins its table.
bool TBrwDocumentLink::OpenSelected(const ISelectFilePtr& SelectFile, const QString& aDatabaseName,
                                    const QString& aTableName, const QString& aPassword, bool aEditable)
{
    FEditable = aEditable;
    FLayerType = ltGrf;
    FIdtSelect = SelectFile;
    // More than one object switches on the ObjectCount column and the share command.
    FObjectCount = SelectFile->Count();
    FDocumentTypes = AllDocumentTypes;
    FDocumentSiteTypes = AllSiteBits;
    if (!OpenFiles(aDatabaseName, aTableName, aPassword, true))
        return false;
    InsertSelectedDocs(QString(), aDatabaseName, aTableName, aPassword);
    FLink = GetLinkTable();
    for (int i = 0; FLink && i < FLink->GetLinkCount(); ++i) {
        const TLinkRow row = FLink->GetLinks(i);
        InsertSelectedDocs(row.Name, row.Table.DatabaseName, row.Table.TableName, JoinPasswords(row.Table.Password));
    }
    if (FSearched == 0)
        MessageWarning(u("Nenalezeno žádné povolené úložiště!"));
    return true;
}

void TBrwDocumentLink::ExecuteSelected(const ISelectFilePtr& SelectFile, const QString& aDatabaseName,
                                       const QString& aTableName, const QString& aPassword, bool aEditable)
{
    if (!SelectFile)
        return;
    RunLink([&](TBrwDocumentLink& f) {
        if (!f.OpenSelected(SelectFile, aDatabaseName, aTableName, aPassword, aEditable))
            return false;
        const QString caption = SetCaption(u("Dokumentace vybraných objektů - "), SelectFile, f.FObjectCount);
        f.setWindowTitle(caption);
        WhenShown(f);
        f.InternalMultiExecute(f.FBrowseFile->Duplicate(), f.FSelectFile->Duplicate(), f.Wizards(), cBrowserName,
                               QString(), caption);
        return true;
    });
}

// Lets the user check documents among those linked to the objects. On return aDocLinks holds the
// choice; it stays untouched when the user cancels or the opening fails.
bool TBrwDocumentLink::MultiSelect(const QList<TGrfIdt>& aIdts, const QString& aDatabaseName,
                                   const QString& aTableName, const QString& aPassword, TDocumentLinks& aDocLinks)
{
    return RunLink([&](TBrwDocumentLink& f) {
        f.FEditable = false;
        f.FLayerType = ltGrf;
        f.FDocumentTypes = AllDocumentTypes;
        f.FDocumentSiteTypes = AllSiteBits;
        if (!f.OpenFiles(aDatabaseName, aTableName, aPassword, true))
            return false;
        const std::shared_ptr<ILayerGRF> grf = GrfLayer();
        const std::shared_ptr<TSelectFile> set = TSelectFile::Create();
        // Without a working file the set names the table the store belongs to.
        QString grfTable = grf ? grf->ActiveTableName() : QString();
        // The part before the first underscore: "Plan_Dok" gives "Plan", and a name without an
        // underscore is used whole.
        if (grfTable.isEmpty())
            grfTable = aTableName.section(u'_', 0, 0);
        set->Assign(cApplic, aDatabaseName, grfTable, aPassword, false);
        for (const TGrfIdt& idt : aIdts)
            set->Insert(idt, 1.0);
        f.FIdtSelect = set;
        f.FObjectCount = set->Count();
        // With no objects no store is asked, and the form opens on an empty list.
        if (f.FObjectCount > 0) {
            f.InsertSelectedDocs(QString(), aDatabaseName, aTableName, aPassword);
            f.FLink = f.GetLinkTable();
            for (int i = 0; f.FLink && i < f.FLink->GetLinkCount(); ++i) {
                const TLinkRow row = f.FLink->GetLinks(i);
                f.InsertSelectedDocs(row.Name, row.Table.DatabaseName, row.Table.TableName,
                                     f.JoinPasswords(row.Table.Password));
            }
        }
        // Only what the list holds can be checked.
        TidaRecordBuffer rec(f.FBrowseFile);
        // The search takes site and number in the order of the primary key, so that index has to
        // be active. A link given by the caller that is not in the list is passed over and is
        // therefore missing from the result too.
        f.FBrowseFile->ActivatePrimaryIndex();
        for (const TDocumentLink& link : aDocLinks)
            if (f.FBrowseFile->RecordFindF({link.Site, qlonglong(link.Id)}, rec.Data(), true))
                f.FSelectFile->RecordAdd(rec.Data());
        const QString caption = f.FObjectCount > 0
                                    ? SetCaption(u("Dokumentace vybraných objektů - "), set, f.FObjectCount)
                                    : u("Dokumentace");
        f.setWindowTitle(caption);
        WhenShown(f);
        // Leaves before aDocLinks is written, so a cancelled choice keeps the caller's list.
        if (!f.InternalMultiSelect(f.FBrowseFile->Duplicate(), f.FSelectFile->Duplicate(), f.Wizards(),
                                   cBrowserName, QString(), caption))
            return false;
        TDocumentLinks chosen;
        // Reads the checked rows in the order of the primary key, so the result is sorted by site
        // and then by document number, not by the order of checking.
        const IidaDataSourcePtr sel = f.FSelectFile->Duplicate();
        sel->ActivatePrimaryIndex();
        TidaRecordBuffer row(sel);
        for (bool more = sel->First(); more; more = sel->Next())
            if (sel->RecordRead(row.Data(), false))
                chosen << TDocumentLink{sel->GetTrueValue(row.Data(), QStringLiteral("DocSite")).toString(),
                                        sel->GetTrueValue(row.Data(), QStringLiteral("DocId")).toLongLong()};
        aDocLinks = chosen;
        return true;
    });
}

// Lets other parts open the form by class name, with a map of parameters. True means the
// parameters were usable and the call was made; it does not tell whether the form opened.
void TBrwDocumentLink::Register()
{
    RegisterClassCreator(BrwDocumentLinkClass, [](QVariantMap& Params) {
        const QString database = Params.value(QStringLiteral("DatabaseName")).toString();
        const QString table = Params.value(QStringLiteral("TableName")).toString();
        const QString password = Params.value(QStringLiteral("Password")).toString();
        const bool editable = Params.value(QStringLiteral("Editable")).toBool();
        // The parameter carries the address of the caller's ISelectFilePtr, which must stay alive
        // until the call returns. When it is given, Idt is not looked at.
        if (void* p = Params.value(QStringLiteral("SelectFile")).value<void*>()) {
            ExecuteSelected(*static_cast<const ISelectFilePtr*>(p), database, table, password, editable);
            return true;
        }
        const QVariantList idt = Params.value(QStringLiteral("Idt")).toList();
        // One object comes as exactly four numbers in the order Kind, Level, Specif, Number.
        if (idt.size() != 4)
            return false;
        TGrfIdt i;
        i.Kind = uint8_t(idt[0].toUInt());
        i.Level = uint16_t(idt[1].toUInt());
        i.Specif = idt[2].toInt();
        i.Number = idt[3].toInt();
        Execute(i, database, table, password, editable, TLayerType(Params.value(QStringLiteral("LayerType")).toInt()),
                TDocumentTypesMask(Params.value(QStringLiteral("DocTypes")).toUInt()),
                Params.value(QStringLiteral("SiteTypes")).toUInt());
        return true;
    });
}

// ---------------------------------------------------------------- the viewer

bool TBrwDocumentLink::Show(const TGrfIdt& Idt, const QString& aDatabaseName, const QString& aTableName,
                            const QString& aPassword)
{
    // The own store alone, without the link file and without editing. The list starts empty and is
    // filled by Update.
    FIdt = Idt;
    FEditable = false;
    FObjectCount = 1;
    FDocumentSiteTypes = DocumentSiteLocalBit;
    if (!OpenFiles(aDatabaseName, aTableName, aPassword, false))
        return false;
    InternalShow(FBrowseFile, DocumentLinkWizards(), cBrowserName, QStringLiteral("Show"), windowTitle());
    return true;
}

// Replaces the whole list with the given documents of the own store; without a prior Show there
// are no tables and nothing happens.
void TBrwDocumentLink::Update(const QList<int32_t>& DocsId)
{
    if (!FBrowseFile || !FDocSiteFile)
        return;
    FBrowseFile->Clear();
    // An empty list of numbers just leaves the grid empty, since a statement with "in ()" would
    // not be valid. The numbers 3 and 8 give "in (3,8)". A number without a document gives no row
    // here, unlike the left join used for links.
    if (!DocsId.isEmpty()) {
        QStringList numbers;
        for (int32_t d : DocsId)
            numbers << QString::number(d);
        const QString sql =
            QStringLiteral("INSERT INTO ") + SqlQuotedIdent(FBrowseFile->GetName()) +
            QStringLiteral(" SELECT '' as DocSite, D.DocId, D.Topic, D.SourceName, D.DocType, D.Caption, "
                           "D.AcquisitionDate, D.Size, D.Crc, D.Comment, D.CreationTime, D.CreationUser, "
                           "D.UpdateTime, D.UpdateUser, '' as TopicName FROM ") +
            SqlQuotedIdent(FDocSiteFile->GetDatabaseName()) + u'.' + SqlQuotedIdent(FDocSiteFile->GetTableName()) +
            QStringLiteral(" as D WHERE D.DocId in (") + numbers.join(u',') + u')';
        RunInsert(sql, FDocSiteFile->GetPassword());
    }
    ReshowGrid();
}

void TBrwDocumentLink::Hide() { InternalHide(); }

// ---------------------------------------------------------------- showing

void TBrwDocumentLink::FormShow()
{
    // The paste command follows the clipboard when the user comes back.
    FAppActivate = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
        if (State == Qt::ApplicationActive)
            UpdateControls();
    });
    // Lets drags reach the form; dragEnterEvent then decides whether one is taken.
    setAcceptDrops(true);
    TbrwMulti::FormShow();
    // Needs FEditable, FLink and the site mask, which the class methods set before the form is
    // shown. UpdateControls comes last because it follows the focused row and the finished menu.
    BuildAddItems();
    FocusChanged();
    UpdateControls();
}

void TBrwDocumentLink::FormHide()
{
    // FormShow connects anew each time, so without this a second showing would run the handler
    // twice, and a hidden form would keep answering.
    disconnect(FAppActivate);
    TbrwMulti::FormHide();
}

// Adds the menu item for one link site at the end of the menu. The item keeps only the position in
// FLink, and the click looks the site up there again. Also called when mniDocumentsAddPelmo lists
// a new site while the form is open.
QAction* TBrwDocumentLink::AddSiteItem(int Index)
{
    const TLinkRow row = FLink->GetLinks(Index);
    QAction* item = mniDocumentsAdd->addAction(u("Odkaz do sdíleného úložiště: ") + row.Name);
    item->setObjectName(QStringLiteral("mniDocumentsAddSite") + QString::number(Index));
    item->setData(Index);
    item->setToolTip(u("Připojí existující dokument ze sdíleného úložište ") + row.Table.DatabaseName + u("->") +
                     row.Table.TableName + u(" k vybraným objektům"));
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    QString reason;
    // Without an application service nothing is refused. Otherwise a refused table still gets its
    // item, disabled and with the reason as its hint.
    const bool allowed = !asc || asc->SyncTableAccess(row.Table.DatabaseName, row.Table.TableName, false, reason);
    item->setEnabled(allowed);
    if (!allowed)
        item->setToolTip(reason);
    connect(item, &QAction::triggered, this, [this, Index] { mniDocumentsAddLinkClick(Index); });
    SiteItems << item;
    return item;
}

// Builds the part of the add menu that depends on the data: one item per archive table and one per
// allowed link site. FPelmoTables, filled here, is also what ChangeRefusal uses to recognise the
// archive tables.
void TBrwDocumentLink::BuildAddItems()
{
    // The form may be shown more than once. Deleting an action takes it out of the menu, and the
    // lists are emptied afterwards so that they hold no dead pointers.
    qDeleteAll(PelmoItems);
    qDeleteAll(SiteItems);
    PelmoItems.clear();
    SiteItems.clear();
    FPelmoTables.clear();
    if (!FEditable)
        return;
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    const QString database = ArchiveDatabase();
    if ((FDocumentSiteTypes & DocumentSitePelmoBit) && asc && !database.isEmpty()) {
        TIdaError error;
        const IPelmoInfoFilePtr info = TPelmoInfoFile::Open(cApplic, database, cPelmoInfoTable, true, error);
        if (!info) {
            MessageOpenTableError(database, cPelmoInfoTable, error);
        } else {
            FPelmoTables = info->Tables(asc->GetAppName());
            const bool right = HasPelmoRight();
            QAction* before = mniDocumentAddUrl;
            // Runs backwards, putting each item before the one added last. With tables A and B, B
            // goes before the URL item and then A before B, so the menu reads A, B, URL.
            for (int i = int(FPelmoTables.size()) - 1; i >= 0; --i) {
                auto* item = new QAction(u("Nový dokument archivu: ") + FPelmoTables[i], mniDocumentsAdd);
                item->setObjectName(QStringLiteral("mniPelmo") + QString::number(i));
                item->setData(i);
                item->setToolTip(u("Umístí nové dokumenty do archivního úložiště a připojí je k vybraným objektům"));
                QString reason;
                const bool access = asc->SyncTableAccess(database, FPelmoTables[i], false, reason);
                // Both the access to the table and the right to edit the archive are needed. When
                // both are missing, the hint gives the reason of the refused access.
                item->setEnabled(access && right);
                if (!access)
                    item->setToolTip(reason);
                else if (!right)
                    item->setToolTip(u("Nemáte právo editovat archiv dokumentace!"));
                connect(item, &QAction::triggered, this, [this, i] { mniDocumentsAddPelmo(i); });
                mniDocumentsAdd->insertAction(before, item);
                before = item;
                // Prepended because the loop runs backwards, so that PelmoItems[i] belongs to
                // FPelmoTables[i].
                PelmoItems.prepend(item);
            }
        }
    }
    for (int i = 0; FLink && i < FLink->GetLinkCount(); ++i)
        if (IsSiteTypeAllowed(FLink->GetLinks(i).Table.DatabaseName))
            AddSiteItem(i);
}

// ---------------------------------------------------------------- focus, preview, state

TDocumentObjectRec TBrwDocumentLink::RecordOf(IidaDataSource& Table, const void* Rec) const
{
    // Fields are found by name, so a row of the list, of the checked table or of a duplicate of
    // either can be read.
    const auto value = [&](const char* Field) {
        return Table.GetTrueValue(Rec, Table.FieldIndex(QString::fromLatin1(Field)));
    };
    TDocumentObjectRec r;
    r.Site = value("DocSite").toString();
    r.Head.DocId = value("DocId").toInt();
    r.Head.Topic = value("Topic").toInt();
    r.Head.SourceName = value("SourceName").toString();
    r.Head.DocType = TDocumentType(value("DocType").toUInt());
    r.Head.Caption = value("Caption").toString();
    r.Head.AcquisitionDate = value("AcquisitionDate").toDouble();
    r.Head.Size = value("Size").toLongLong();
    r.Head.Crc = value("Crc").toUInt();
    r.Head.Comment = value("Comment").toString();
    r.Head.History.CreationTime = value("CreationTime").toDouble();
    r.Head.History.CreationUser = value("CreationUser").toUInt();
    r.Head.History.UpdateTime = value("UpdateTime").toDouble();
    r.Head.History.UpdateUser = value("UpdateUser").toUInt();
    r.TopicName = value("TopicName").toString();
    // The outer record repeats some values of the head: number, type, name and checksum. The name
    // falls back to the file name when there is no caption.
    r.Id = r.Head.DocId;
    r.DocType = uint8_t(r.Head.DocType);
    r.Name = r.Head.Caption.isEmpty() ? r.Head.SourceName : r.Head.Caption;
    r.CheckSum = r.Head.Crc;
    return r;
}

// Copies the focused row into FSelect. With no row focused FSelect becomes an empty record, and
// its DocId of 0 is what ShowPreview, ShellBtnClick and ReadSelect take as "no document".
void TBrwDocumentLink::FocusChanged()
{
    TDocumentObjectRec rec;
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (source && IdaBrowser->IsSelected()) {
        TidaRecordBuffer buffer(source);
        if (IdaBrowser->GetSelected(buffer.Data()))
            rec = RecordOf(*source, buffer.Data());
    }
    FSelect = rec;
    ShowPreview(false);
}

// Gives the store's full name without opening it. The name is empty when no store or link list is
// there to ask, so callers test TableName.
TIdaFullName TBrwDocumentLink::StoreNameOf(const QString& Site)
{
    if (Site.isEmpty())
        return FDocSiteFile ? FDocSiteFile->GetFullName() : TIdaFullName();
    return FLink ? FLink->Link(Site) : TIdaFullName();
}

// Gives the store itself; for a site the link file looks it up. May be null, and callers must be
// ready for that.
IDocumentSiteFilePtr TBrwDocumentLink::StoreOf(const QString& Site)
{
    if (Site.isEmpty())
        return FDocSiteFile;
    return FDocLinkFile ? FDocLinkFile->GetLinkSite(Site) : nullptr;
}

// Does nothing while the preview is hidden or no document is focused. Force is passed where the
// focused document is the same but has to be drawn again: after an edit, or when the preview is
// switched back on.
void TBrwDocumentLink::ShowPreview(bool Force)
{
    if (Preview && PreviewVisible() && FSelect.Head.DocId != 0)
        Preview->Execute(cApplic, StoreNameOf(FSelect.Site), FSelect.Head, Force);
}

bool TBrwDocumentLink::PreviewVisible() const { return mniShowPrevirew->isChecked(); }

// Checked rows count even when no row is focused, which agrees with ReadSelect, where they come
// before the focused one.
bool TBrwDocumentLink::HasRecord() const
{
    return IdaBrowser->IsSelected() || (MultiMode() && FSelectFile && FSelectFile->GetRecordCount() > 0);
}

void TBrwDocumentLink::UpdateControls()
{
    TbrwMulti::UpdateControls();
    // Until the constructor has made the actions there is nothing to set.
    if (!mniDocumentShow)
        return;
    const bool selected = IdaBrowser->IsSelected();
    // Commands that put documents into the own store need both editing and that store. In a form
    // limited to shared stores they disappear, while editing and deleting stay.
    const bool local = LocalAllowed();
    const bool ed = FEditable;
    const auto set = [](QAction* A, bool Visible, bool Enabled) {
        A->setVisible(Visible);
        A->setEnabled(Enabled);
    };
    set(mniDocumentShow, true, selected);
    set(mniDocumentsAdd->menuAction(), ed, ed);
    set(mniDocumentsAddNew, local, ed && local);
    set(mniDocumentAddUrl, local, ed && local);
    set(mniDocumentsAddLink, local, ed && local);
    set(mniDocumentEdit, ed, ed && selected);
    set(mniDocumentsDelete, ed, ed && selected);
    set(mniDocumentsSave, true, selected);
    set(mniDocumentShare, ed && FObjectCount > 1, ed);
    // Sharing gives the checked documents to all objects of the set, so it has a meaning only with
    // more than one.
    sepDocumentShare->setVisible(ed && FObjectCount > 1);
    set(mniConversionPictures->menuAction(), ed, ed && selected);
    set(mniEditUrl, ed, ed && selected);
    set(ConfigBtn, true, true);
    set(ShellBtn, true, selected);
    set(ViewBtn, bool(FIdtSelect), selected && FIdtSelect);
    set(mniShowPrevirew, true, true);
    // Cutting and pasting change links and need the same conditions as adding; copying needs just
    // a row. Pasting also depends on the clipboard, which is why this method runs again when the
    // application becomes active.
    const bool cut = ed && local;
    set(CutBtn, cut, cut && selected);
    set(CopyBtn, true, selected);
    set(PasteBtn, cut, cut && TBrwDocumentSite::ClipboardAccepted());
    if (Preview)
        Preview->setVisible(PreviewVisible());
}

void TBrwDocumentLink::PreviewtmrPreviewTimer()
{
    if (Preview && Preview->tmrPreview)
        Preview->tmrPreviewTimer();
}

// ---------------------------------------------------------------- calculated columns

void TBrwDocumentLink::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    // The base form works out its own columns first. Value arrives with the stored value, and a
    // branch that returns early leaves it as it is.
    TbrwMulti::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    const QString name = FieldName.toLower();
    // While the grid has no data source yet, the list table stands in; the fields are the same.
    const IidaDataSourcePtr source = IdaBrowser->DataSource() ? IdaBrowser->DataSource() : IidaDataSourcePtr(FBrowseFile);
    if (!source)
        return;
    const auto stored = [&](const char* Field) {
        return source->GetTrueValue(Rec, source->FieldIndex(QString::fromLatin1(Field)));
    };
    const auto topicName = [&](bool Empty) {
        const int32_t code = stored("Topic").toInt();
        if (code == 0)
            return Empty ? QString() : cBaseTopicCaption;
        const IDocumentSiteFilePtr store = StoreOf(stored("DocSite").toString());
        return store ? store->ReadTopic(code, QStringLiteral("???")) : QString::number(code);
    };
    // Recognises a row without a head, as the left join or ShowNewRows leaves it: no checksum, no
    // size and no file name. Number 1234 is shown as "Neznámý dokument 1 234".
    if ((name == QLatin1String("caption") || name == QLatin1String("filename")) && stored("Crc").toUInt() == 0 &&
        stored("Size").toLongLong() == 0 && stored("SourceName").toString().isEmpty()) {
        Value = QString(u("Neznámý dokument ") + Thousands(stored("DocId").toLongLong()));
    } else if (name == QLatin1String("doctype")) {
        Value = DocumentTypeCaptions()[std::min(Value.toUInt() % 128, uint(DocumentTypeCount - 1))];
    } else if (name == QLatin1String("creationuser") || name == QLatin1String("updateuser")) {
        if (const std::shared_ptr<ISysAdminMgr> admin = Map ? Map->GetSysAdmin() : nullptr)
            Value = admin->GetUserName(Value.toUInt());
    } else if (name == QLatin1String("objectcount")) {
        // Counts how many objects of the set have this document. It costs one query per row, so it
        // is skipped for a single object, for which the column is hidden anyway.
        if (FObjectCount <= 1 || !FIdtSelect || !FDocLinkFile)
            return;
        const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
        const QString sql = QStringLiteral("SELECT Kind, Level, Specif, Number FROM ") +
                            SqlQuotedIdent(FIdtSelect->GetTableName()) + QStringLiteral(" JOIN ") +
                            SqlQuotedIdent(LinkTableName()) +
                            QStringLiteral(" USING (Kind, Level, Specif, Number) WHERE (") +
                            DocumentSiteLikeSql(QStringLiteral("DocSite"), stored("DocSite").toString()) +
                            QStringLiteral(") and (DocId = ") + QString::number(stored("DocId").toLongLong()) + u')';
        const IidaQueryPtr query = ida ? ida->ExecQuery(cApplic, FDatabaseName, FPassword, sql, QueryTimeout) : nullptr;
        if (!query) {
            // The error stays in the cell, so that a message box does not interrupt the drawing of
            // the grid.
            Value = cQueryError;
            return;
        }
        // With five objects in the set, a count of 1 gives that object's name, 5 gives "všechny
        // objekty" and 3 gives "objekty (3)". The set has at least two objects here, so the first
        // two cases cannot meet.
        const int count = query->GetRecordCount();
        if (count == 1) {
            TidaRecordBuffer row(query);
            query->First();
            query->RecordRead(row.Data(), false);
            TGrfIdt idt;
            // The positions 0 to 3 follow the order of the columns in the SELECT above.
            idt.Kind = uint8_t(query->GetTrueValue(row.Data(), 0).toUInt());
            idt.Level = uint16_t(query->GetTrueValue(row.Data(), 1).toUInt());
            idt.Specif = query->GetTrueValue(row.Data(), 2).toInt();
            idt.Number = query->GetTrueValue(row.Data(), 3).toInt();
            const std::shared_ptr<ILayerGRF> grf = GrfLayer();
            Value = grf ? grf->ObjectName(FIdtSelect->GetGrfTableName(), idt) : GrfIdtToStr(idt);
        } else if (count == FObjectCount) {
            Value = u("všechny objekty");
        } else {
            Value = QString(u("objekty (") + Thousands(count) + u')');
        }
    } else if (name == QLatin1String("topic")) {
        Value = topicName(false);
    } else if (name == QLatin1String("picture")) {
        // Only pictures are read from the store; for other types, and when reading fails, Value
        // stays as it came.
        if (TDocumentType(stored("DocType").toUInt()) != dtPicture)
            return;
        const IDocumentSiteFilePtr store = StoreOf(stored("DocSite").toString());
        const IStreamPtr data = NewMemoryIStream();
        if (store && store->ReadDocData(stored("DocId").toInt(), data, pmNone, QString(), nullptr) == lrOK)
            Value = QVariant::fromValue(data);
    } else if (name == QLatin1String("fullname")) {
        // Joins site, topic and caption: "Foto", "Plany" and "Dum" give "Foto: Plany\Dum". In the
        // own store the site falls away, under the base topic the topic does, and the separators
        // go with them.
        QString text = topicName(true);
        const QString caption = stored("Caption").toString();
        if (!text.isEmpty() && !caption.isEmpty())
            text += u'\\';
        text += caption;
        const QString site = stored("DocSite").toString();
        Value = site.isEmpty() || text.isEmpty() ? QString(site + text) : QString(site + QStringLiteral(": ") + text);
    }
}

// ---------------------------------------------------------------- configuration

void TBrwDocumentLink::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TbrwMulti::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    FFileTypeIndex = Cfg->ReadInteger(Section, QStringLiteral("FileTypeIndex"), 1);
    // setChecked does not raise triggered(), so mniShowPrevirewClick does not run; the call of
    // UpdateControls below shows or hides the preview.
    mniShowPrevirew->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("PreviewVisible"), true));
    UpdateControls();
}

void TBrwDocumentLink::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TbrwMulti::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    Cfg->WriteInteger(Section, QStringLiteral("FileTypeIndex"), FFileTypeIndex);
    Cfg->WriteBoolean(Section, QStringLiteral("PreviewVisible"), PreviewVisible());
}

// ---------------------------------------------------------------- the form's own commands

void TBrwDocumentLink::ShellBtnClick()
{
    // Opens the focused document, not the checked ones.
    if (FSelect.Head.DocId != 0)
        TFrmDocumentPreview::Shell(cApplic, StoreNameOf(FSelect.Site), FSelect.Head);
}

void TBrwDocumentLink::CancelBtnClick()
{
    if (Preview)
        Preview->Abort();
}

void TBrwDocumentLink::ConfigBtnClick()
{
    if (const std::shared_ptr<ICfgMgr> cfg = Map ? Map->GetCfg() : nullptr)
        cfg->EditCfg(ActiveUser(), QStringLiteral("Environment\\Documents"));
}

void TBrwDocumentLink::actJpgSettingsExecute()
{
    if (const std::shared_ptr<ICfgMgr> cfg = Map ? Map->GetCfg() : nullptr)
        cfg->EditCfg(ActiveUser(), QStringLiteral("Environment"));
}

void TBrwDocumentLink::mniShowPrevirewClick()
{
    // The check mark has already changed when this runs, so PreviewVisible gives the new state.
    // Loading in progress is stopped either way. While hidden, the preview did not follow the
    // focus, so switching it on draws the focused document by force.
    if (Preview)
        Preview->Abort();
    UpdateControls();
    if (PreviewVisible())
        ShowPreview(true);
}

// Finds the objects of the set that have at least one of the chosen documents and hands them to
// the map as a group. Works only for a form opened on a set.
void TBrwDocumentLink::ViewBtnClick()
{
    if (!FIdtSelect || !FDocLinkFile)
        return;
    auto group = NewMapObject<tObjGroup>();
    group->SetTable(TIdaFullName::Make(FIdtSelect->GetDatabaseName(), FIdtSelect->GetGrfTableName(),
                                       FIdtSelect->GetGrfPassword()));
    int found = 0;
    // Tries each object against the chosen documents. ReadSelect cannot be stopped from inside, so
    // once a link is found the flag spares the remaining lookups: 200 objects and 10 documents
    // cost at most 2000. ReadSelect runs without progress because the outer reading already shows
    // one.
    FIdtSelect->ReadObjects(pmProgress, u("Vyhledávám objekty dokumentů"), QString(), [&](const IGrfObjectPtr& Obj) {
        bool linked = false;
        ReadSelect(pmNone, Obj->GetObjectName(), [&](const TDocumentObjectRec& Doc) {
            if (!linked && FDocLinkFile->ExistLink(Obj->GetIdt(), Doc.Link()))
                linked = true;
        });
        if (linked) {
            group->ObjectAdd(Obj);
            ++found;
        }
    });
    if (found == 0) {
        MessageError(u("Nenalezen žádný objekt"));
        return;
    }
    if (const ILocalizationMgrPtr loc = Map ? Map->GetLocalization() : nullptr)
        loc->Localize(u("objekty vybraných dokumentů"), group);
    // Closes the form once the objects have been handed over. When none is found, the form stays
    // open after the message.
    reject();
}

// ---------------------------------------------------------------- shared routines

int TBrwDocumentLink::ReadSelect(TProgressMode Mode, const QString& Caption, const TDocumentRecProc& Proc)
{
    try {
        // With checked rows the focused one is ignored unless it is checked too.
        const int marked = MultiMode() && FSelectFile ? FSelectFile->GetRecordCount() : 0;
        if (marked == 0) {
            if (FSelect.Head.DocId != 0)
                Proc(FSelect);
            return 0;
        }
        ProgressInit(Mode, marked, Caption, cTerminate);
        TProgressDoneGuard done;
        // A duplicate with its own position: Proc may write to FSelectFile, as ModifySelected
        // does, and must not move this reading.
        const IidaDataSourcePtr sel = FSelectFile->Duplicate();
        const int size = sel->GetRecordSize();
        // One block for the whole loop, with record i at offset size * i. Records of 200 bytes
        // make it 200000 bytes.
        std::vector<char> block(size_t(size) * SelectBatch, 0);
        sel->ActivatePrimaryIndex();
        sel->First();
        int read = 0;
        while (sel->RecordsRead(block.data(), SelectBatch, read, true, rdForward) && read > 0) {
            // Releases exactly the records just read, before the next batch overwrites them. As a
            // guard it also works when the user interrupts or Proc throws.
            const auto release = qScopeGuard([&] {
                for (int i = 0; i < read; ++i)
                    sel->RecordNull(block.data() + size_t(size) * size_t(i));
            });
            for (int i = 0; i < read; ++i) {
                Proc(RecordOf(*sel, block.data() + size_t(size) * size_t(i)));
                ProgressIncrement(1);
                if (ProgressInterrupted())
                    return 1;
            }
        }
        return 0;
    } catch (const std::exception& e) {
        // The error goes no further than the log and the return value, so a caller that ignores
        // the result goes on with the documents passed so far.
        WriteLogLine(mtErr, QStringLiteral("TBrwDocumentLink.ReadSelect: ") + QString::fromUtf8(e.what()));
        return 2;
    }
}

// Calls Proc for the one object with the name and rectangle read at opening, or for each object of
// the set, which is read for its current ones. Mode and Caption have an effect only for a set.
int TBrwDocumentLink::ForSelectObjects(TProgressMode Mode, const QString& Caption, const TSelectObjectReadProc& Proc)
{
    if (!FIdtSelect) {
        Proc(FIdt, FObjectName, FRect);
        return 0;
    }
    return int(FIdtSelect->ReadObjects(Mode, Caption, QString(), [&](const IGrfObjectPtr& Obj) {
        Proc(Obj->GetIdt(), Obj->GetObjectName(), Obj->Rect(0));
    }));
}

// Tells whether documents of the site may be changed: an empty text means yes, otherwise it is the
// message to show. The own store passes at once, because editing as such is ruled by FEditable.
QString TBrwDocumentLink::ChangeRefusal(const QString& Site) const
{
    if (Site.isEmpty())
        return QString();
    if (!FLink || FLink->LinkIndex(Site) < 0)
        return u("Úložiště ") + Site + u(" není v tabulce připojených úložišť!");
    const TIdaFullName table = FLink->Link(Site);
    const QString pelmo = ArchiveDatabase();
    // Only the archive tables collected by BuildAddItems can be changed, and only with the right.
    // A table that is in the archive database but not in that list falls through and is refused
    // like a shared store.
    if (!pelmo.isEmpty() && table.DatabaseName.compare(pelmo, Qt::CaseInsensitive) == 0 &&
        FPelmoTables.contains(table.TableName, Qt::CaseInsensitive))
        return HasPelmoRight() ? QString() : u("Nemáte právo editovat archiv dokumentace!");
    return u("Dokumenty ve sdíleném úložišti ") + Site + u(" nelze měnit!");
}

// Asks for the topic and texts given to new documents. False means the user cancelled and nothing
// may be added.
bool TBrwDocumentLink::EditNewHead(const IDocumentSiteFilePtr& Store, TDocumentSiteRec& Head, const QString& Caption)
{
    Head = TDocumentSiteRec();
    // With the dialog switched off in the settings, the documents get a blank head without a
    // question.
    if (!DocumentCfg().NewDocumentDlg)
        return true;
    TDocumentSiteRecs recs{Head, Head};
    if (!TfrmDocument::Execute(true, Store, recs, Caption))
        return false;
    Head = recs.first();
    return true;
}

QString TBrwDocumentLink::FileFilter() const
{
    // Each entry is a caption and a mask, each followed by a bar. The first entry lets a file of
    // any kind be picked; for added files the allowed types also go to LoadDocs.
    QString filter = u("Všechny dokumenty|*.*|");
    for (int t = 0; t < DocumentTypeCount; ++t)
        if (FDocumentTypes & (1u << t))
            filter += DocumentTypePluralCaptions()[t] + u'|' + DocumentTypeFileMasks()[t] + u'|';
    return filter;
}

// ---------------------------------------------------------------- showing changed rows

void TBrwDocumentLink::PutRow(const IidaTablePtr& Table, const TDocumentObjectRec& Rec, bool Add)
{
    // Finds the row by its key of site and number and writes the head into it. The lambda adds the
    // two columns a head does not have. Callers pass Add as false for the checked rows, which must
    // not gain a document the user did not check.
    PutHeadRow(Table, {Rec.Site, Rec.Head.DocId}, Rec.Head, Add, [&](void* Row) {
        Table->SetValue(Row, QStringLiteral("DocSite"), Rec.Site);
        Table->SetValue(Row, QStringLiteral("TopicName"), Rec.TopicName);
    });
}

// Takes the document out of both tables; left among the checked rows, it would be handed to the
// next command by ReadSelect. The search places the table on the row that RecordDelete then
// removes, and needs the primary index.
void TBrwDocumentLink::DeleteRow(const TDocumentLink& Link)
{
    for (const IidaTablePtr& table : {FBrowseFile, FSelectFile}) {
        TidaRecordBuffer row(table);
        table->ActivatePrimaryIndex();
        if (table->RecordFindF({Link.Site, qlonglong(Link.Id)}, row.Data(), false))
            table->RecordDelete();
    }
}

// The tables have been changed behind the grid, so the records are read again before the counter,
// the status and the commands are brought into line with them.
void TBrwDocumentLink::ReshowGrid()
{
    IdaBrowser->RereadRecords();
    RestartRecordCounter();
    UpdateSelectionStatus();
    UpdateControls();
}

// Adds rows for documents just linked. An empty list merely refreshes the grid.
void TBrwDocumentLink::ShowNewRows(const QString& Site, const QList<int32_t>& Docs)
{
    const IDocumentSiteFilePtr store = StoreOf(Site);
    for (int32_t doc : Docs) {
        TDocumentObjectRec rec;
        rec.Site = Site;
        // A head that cannot be read leaves just the number, and the row is then shown as an
        // unknown document instead of being lost.
        if (!store || !store->ReadHead(doc, rec.Head))
            rec.Head.DocId = doc;
        PutRow(FBrowseFile, rec);
        // While the grid shows only checked rows, a new document would not be seen, so it is
        // checked as well.
        if (SelectedOnly())
            PutRow(FSelectFile, rec);
    }
    ReshowGrid();
}

// Runs Link for each object of the form and reports to the archive only those where it answers
// true, meaning that something changed. Callers wrap the call in a TArchiveMemoryBlock, which
// names the operation.
void TBrwDocumentLink::LinkToObjects(const QString& Caption, const std::function<bool(const TGrfIdt& Idt)>& Link)
{
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    ForSelectObjects(pmProgress, Caption, [&](const TGrfIdt& Idt, const QString& Name, const TMapRectF& Rect) {
        if (Link(Idt) && archive)
            archive->MemoryObjInfo(FDatabaseName, Name, Rect);
    });
}

// Collects the links into a list first, because the commands that use it go on to delete the rows
// they come from.
QList<TDocumentLink> TBrwDocumentLink::CheckedLinks()
{
    QList<TDocumentLink> links;
    ReadSelect(pmNone, QString(), [&](const TDocumentObjectRec& Rec) { links << Rec.Link(); });
    return links;
}

// ---------------------------------------------------------------- commands: adding

namespace {

bool DefaultChooseFiles(const QString& Title, const QString& Filter, QStringList& Files)
{
    TFileDialog dialog(QFileDialog::AcceptOpen, {ofFileMustExist});
    dialog.setWindowTitle(Title);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.SetFilter(Filter);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Files = dialog.selectedFiles();
    return !Files.isEmpty();
}

} // namespace

// Loads the chosen files into the own store and links them to each object. Both questions come
// before the first change, so cancelling either leaves everything as it was.
void TBrwDocumentLink::mniDocumentsAddClick()
{
    QStringList files;
    const auto choose = ChooseFiles ? ChooseFiles : DefaultChooseFiles;
    if (!choose(u("Připojit dokumenty"), FileFilter(), files) || files.isEmpty())
        return;
    TDocumentSiteRec head;
    if (!EditNewHead(FDocSiteFile, head, u("Přidání dokumentů (") + QString::number(files.size()) + u(")?")))
        return;
    QList<int32_t> docs;
    {
        TArchiveMemoryBlock block(u("přidání nových dokumentů k objektu"), {FDatabaseName});
        const TDocumentCfg cfg = DocumentCfg();
        // docs receives the numbers of the documents to link. The result of the call is not looked
        // at: whatever numbers were collected get linked, and with none the objects are left
        // alone.
        FDocSiteFile->LoadDocs(head.Topic, head.Caption, head.Comment, head.AcquisitionDate, files, docs,
                               FDocumentTypes, pmProgress, u("Načítání dokumentů"), cfg.LoadOverwrite, cfg.LoadResize,
                               cfg.LoadAllowDuplicity, cfg.LoadDeleteSource);
        if (!docs.isEmpty())
            LinkToObjects(u("Přidávám odkazy"),
                          [&](const TGrfIdt& Idt) { return FDocLinkFile->WriteDocLinks(Idt, QString(), docs); });
    }
    ShowNewRows(QString(), docs);
}

// Like mniDocumentsAddClick, but the documents go to an archive table and the objects get links
// into that store. Index is the position in FPelmoTables.
void TBrwDocumentLink::mniDocumentsAddPelmo(int Index)
{
    if (Index < 0 || Index >= FPelmoTables.size())
        return;
    QStringList files;
    const auto choose = ChooseFiles ? ChooseFiles : DefaultChooseFiles;
    if (!choose(u("Připojit dokumenty"), FileFilter(), files) || files.isEmpty())
        return;
    const QString table = FPelmoTables[Index];
    const QString database = ArchiveDatabase();
    TIdaError error;
    // Opened just for this command and closed by the guard below on each way out. The own store
    // and the link file's view of the site are separate from it.
    const IDocumentSiteFilePtr store = TDocumentSiteFile::Open(cApplic, database, table, QString(), true, error);
    if (!store) {
        MessageOpenTableError(database, table, error);
        return;
    }
    const auto close = qScopeGuard([&store] { store->Close(); });
    TDocumentSiteRec head;
    if (!EditNewHead(store, head, u("Přidání dokumentů (") + QString::number(files.size()) + u(")?")))
        return;
    QList<int32_t> docs;
    {
        // Two databases, because the documents are stored in the archive while the links change in
        // the own one.
        TArchiveMemoryBlock block(u("přidání nových archivních dokumentů k objektu"), {FDatabaseName, database});
        const TDocumentCfg cfg = DocumentCfg();
        store->LoadDocs(head.Topic, head.Caption, head.Comment, head.AcquisitionDate, files, docs, FDocumentTypes,
                        pmProgress, u("Načítání dokumentů"), cfg.LoadOverwrite, cfg.LoadResize, cfg.LoadAllowDuplicity,
                        cfg.LoadDeleteSource);
        if (!FLink)
            FLink = NewMapObject<TObjLinkDocSite>();
        // The first use of an archive table lists it as a link site named after the table. This
        // has to come before the links, which refer to the site by that name, and before
        // ShowNewRows, which looks the store up by it. The list and the menu are extended even
        // when no document was loaded.
        if (FLink->LinkIndex(table) < 0) {
            FLink->LinkAdd(table, database, table, QString());
            FDocLinkFile->WriteLinkTable(FLink);
            AddSiteItem(FLink->LinkIndex(table));
        }
        if (!docs.isEmpty())
            LinkToObjects(u("Přidávám odkazy"),
                          [&](const TGrfIdt& Idt) { return FDocLinkFile->WriteDocLinks(Idt, table, docs); });
    }
    ShowNewRows(table, docs);
}

// Stores a web address as a document of the own store and links it to each object. PasteBtnClick
// calls this as well, with InputText replaced.
void TBrwDocumentLink::mniDocumentAddUrlClick()
{
    QString address = QStringLiteral("http://");
    const bool answered = InputText ? InputText(u("Nový odkaz do internetu"), QStringLiteral("URL"), address)
                                    : TInputEditDlg::Execute(u("Nový odkaz do internetu"), QStringLiteral("URL"), 400,
                                                             address, 0, ipRequired);
    if (!answered)
        return;
    int32_t docId = 0;
    {
        TArchiveMemoryBlock block(u("vložení odkazu na URL k objektu"), {FDatabaseName});
        TDocumentSiteRec head;
        // Cancelling here is still harmless, since nothing has been written inside the block yet.
        if (!EditNewHead(FDocSiteFile, head, u("Vložit odkaz na stránku ze schránky?")))
            return;
        // Without a stored document there is no number to link, so the command ends with the
        // store's message.
        if (WriteUrlDocument(FDocSiteFile, head, address, docId) != lrOK) {
            MessageError(FDocSiteFile->GetLastErrorStr());
            return;
        }
        LinkToObjects(u("Vkládání vazby na URL"),
                      [&](const TGrfIdt& Idt) { return FDocLinkFile->AddLink(Idt, {QString(), docId}); });
    }
    ShowNewRows(QString(), {docId});
}

// Links documents that already exist in a store. A negative Index means the own store, others are
// positions in FLink; the position is checked again because the list may have changed since the
// menu was built.
void TBrwDocumentLink::mniDocumentsAddLinkClick(int Index)
{
    QString site;
    TIdaFullName table;
    if (Index < 0) {
        table = FDocSiteFile->GetFullName();
    } else {
        if (!FLink || Index >= FLink->GetLinkCount())
            return;
        site = FLink->GetLinks(Index).Name;
        table = FLink->Link(site);
        if (table.TableName.isEmpty()) {
            MessageError(u("Úložiště ") + site + u(" nenalezeno"));
            return;
        }
    }
    QList<int32_t> docs;
    const bool chosen = ChooseSiteDocs ? ChooseSiteDocs(cApplic, table.DatabaseName, table.TableName, table.Password,
                                                        docs, FDocumentTypes)
                                       : TBrwDocumentSite::MultiSelect(cApplic, table.DatabaseName, table.TableName,
                                                                       table.Password, docs, FDocumentTypes);
    if (!chosen || docs.isEmpty())
        return;
    {
        // Only the own database is named: the links are kept there, and the store of the documents
        // is not changed. That is also why ChangeRefusal is not asked here.
        TArchiveMemoryBlock block(u("přidání odkazů na dokumenty k objektu"), {FDatabaseName});
        LinkToObjects(u("Přidávám odkazy"),
                      [&](const TGrfIdt& Idt) { return FDocLinkFile->WriteDocLinks(Idt, site, docs); });
    }
    ShowNewRows(site, docs);
}

// ---------------------------------------------------------------- commands: heads

namespace {

// The documents of the records, all of one store; the refusal when not.
QString OneStore(const QList<TDocumentObjectRec>& Recs)
{
    // Compares each record with the first, ignoring case as the site lookup in the statements
    // does. An empty list passes, because the loop never reaches first().
    for (const TDocumentObjectRec& r : Recs)
        if (r.Site.compare(Recs.first().Site, Qt::CaseInsensitive) != 0)
            return u("Jsou vybrány dokumenty z různých úložišť!");
    return QString();
}

} // namespace

void TBrwDocumentLink::mniDocumentShowClick()
{
    QList<TDocumentObjectRec> recs;
    ReadSelect(pmNone, QString(), [&](const TDocumentObjectRec& R) { recs << R; });
    if (recs.isEmpty())
        return;
    if (const QString refusal = OneStore(recs); !refusal.isEmpty()) {
        MessageWarning(refusal);
        return;
    }
    TDocumentSiteRecs heads;
    for (const TDocumentObjectRec& r : recs)
        heads << r.Head;
    TfrmDocument::Execute(false, StoreOf(recs.first().Site), heads, u("Obsah hlaviček dokumentů"));
}

// Edits the heads of the chosen documents together. They have to come from one store, since the
// dialog and the writing work with a single one, and that store must allow changes.
void TBrwDocumentLink::mniDocumentEditClick()
{
    QList<TDocumentObjectRec> recs;
    ReadSelect(pmNone, QString(), [&](const TDocumentObjectRec& R) { recs << R; });
    if (recs.isEmpty())
        return;
    const QString site = recs.first().Site;
    QString refusal = OneStore(recs);
    if (refusal.isEmpty())
        refusal = ChangeRefusal(site);
    if (!refusal.isEmpty()) {
        MessageWarning(refusal);
        return;
    }
    const IDocumentSiteFilePtr store = StoreOf(site);
    if (!store)
        return;
    TDocumentSiteRecs heads;
    for (const TDocumentObjectRec& r : recs)
        heads << r.Head;
    if (!TfrmDocument::Execute(true, store, heads, u("Změna hlaviček dokumentů")))
        return;
    QList<int32_t> changed;
    {
        // Names the database of the store being edited, which for an archive site is not the
        // form's own.
        TArchiveMemoryBlock block(u("editace hlavičky dokumentu u objektu"), {store->GetDatabaseName()});
        // Heads the store did not accept are left out, so the grid keeps their old values.
        for (const TDocumentSiteRec& head : heads)
            if (store->ModifyHead(head))
                changed << head.DocId;
    }
    for (int32_t doc : changed) {
        TDocumentObjectRec rec;
        rec.Site = site;
        // Read back from the store, so that the grid shows what was really stored rather than what
        // the dialog returned.
        if (store->ReadHead(doc, rec.Head)) {
            PutRow(FBrowseFile, rec);
            // The checked row carries the new head too.
            PutRow(FSelectFile, rec, false);
            // FSelect is a copy of the row and does not follow the table; without this the preview
            // below would still use the old head.
            if (FSelect.Site == site && FSelect.Head.DocId == doc)
                FSelect.Head = rec.Head;
        }
    }
    ReshowGrid();
    ShowPreview(true);
}

// ---------------------------------------------------------------- commands: removing and saving

void TBrwDocumentLink::mniDocumentsDeleteClick()
{
    // Collected before the first change, because the rows are deleted at the end.
    const QList<TDocumentLink> links = CheckedLinks();
    if (links.isEmpty())
        return;
    {
        TArchiveMemoryBlock block(u("odstranění dokumentů od objektu"), {FDatabaseName});
        // The call stands on the left of ||, so it is made for each document even after one has
        // succeeded; the other way round, the first success would skip the rest. The result tells
        // LinkToObjects whether the object changed.
        LinkToObjects(u("Odstraňuji odkazy"), [&](const TGrfIdt& Idt) {
            bool any = false;
            for (const TDocumentLink& link : links)
                any = FDocLinkFile->DeleteLink(Idt, link) || any;
            return any;
        });
        // A document of the own store that no object links any more goes
        // when the user says so; other stores' documents are only unlinked.
        for (const TDocumentLink& link : links) {
            // Asked only after the links of all objects in the form are gone, so a link that
            // remains belongs to an object outside it.
            if (!link.Site.isEmpty() || FDocLinkFile->AnyObject(link))
                continue;
            TDocumentSiteRec head;
            FDocSiteFile->ReadHead(int32_t(link.Id), head);
            const QString name = head.Caption.isEmpty() ? head.SourceName : head.Caption;
            if (MessageQuestionFmt(u("Chcete trvale odebrat dokument (%s)?"), {name}))
                FDocSiteFile->DeleteDoc(int32_t(link.Id), pmNone, QString());
        }
    }
    // The row goes even when the user keeps the document in the store, because the list shows
    // links and the link has been removed.
    for (const TDocumentLink& link : links)
        DeleteRow(link);
    // The focused document has just left the list; the blank record keeps the preview and the
    // external viewer from using it.
    FSelect = TDocumentObjectRec();
    ReshowGrid();
}

namespace {

// A stored name as a plain file name: the folders and ".." it may carry
// from another system never lead out of the chosen folder.
QString PlainFileName(const QString& SourceName, int32_t DocId)
{
    // Backslashes become slashes first, so that both kinds of path can be cut at the last one:
    // "C:\Foto\a.jpg" gives "a.jpg". A name ending in a separator, or in "..", leaves nothing
    // usable and becomes "dokument7" for document 7.
    QString name = SourceName;
    name.replace(u'\\', u'/');
    name = name.section(u'/', -1);
    if (name == QLatin1String("..") || name == QLatin1String(".") || name.isEmpty())
        name = QStringLiteral("dokument") + QString::number(DocId);
    return name;
}

} // namespace

void TBrwDocumentLink::mniDocumentsSaveClick()
{
    QList<TDocumentObjectRec> recs;
    ReadSelect(pmNone, QString(), [&](const TDocumentObjectRec& R) { recs << R; });
    if (recs.isEmpty())
        return;
    const TDocumentCfg cfg = DocumentCfg();
    if (recs.size() == 1) {
        QString file = PlainFileName(recs.first().Head.SourceName, recs.first().Head.DocId);
        // The lambda is called on the spot, and only when no hook is set. It puts the chosen path
        // into file through the reference.
        const bool chosen = ChooseSaveFile ? ChooseSaveFile(u("Uložit dokument"), file) : [&] {
            TFileDialog dialog(QFileDialog::AcceptSave, {ofOverwritePrompt});
            dialog.SetFilter(FileFilter());
            dialog.selectFile(file);
            if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
                return false;
            file = dialog.selectedFiles().first();
            return true;
        }();
        // Overwriting needs no further question here, since the dialog has already asked about an
        // existing file.
        if (chosen)
            FDocLinkFile->Save(recs.first().Link(), file, pmProgress, u("Ukládání dokumentu"), gcsOverwriteAll);
        return;
    }
    QString folder;
    const bool chosen = ChooseFolder ? ChooseFolder(u("Uložit dokumenty"), folder) : [&] {
        folder = QFileDialog::getExistingDirectory(this, u("Uložit dokumenty"));
        return !folder.isEmpty();
    }();
    if (!chosen)
        return;
    ProgressInit(pmProgress, int(recs.size()), u("Ukládání dokumentů"), cTerminate);
    TProgressDoneGuard done;
    for (const TDocumentObjectRec& r : recs) {
        // In a folder the stored names are used, so two documents named "a.jpg" from different
        // stores meet on one file; the SaveOverwrite setting is passed along for that case.
        const QString file = QDir(folder).filePath(PlainFileName(r.Head.SourceName, r.Head.DocId));
        // Only an abort ends the run; after another failure the next document is tried. Files
        // saved so far stay in the folder.
        if (FDocLinkFile->Save(r.Link(), file, pmNone, QString(), cfg.SaveOverwrite) == lrAbort)
            break;
        ProgressIncrement(1);
        if (ProgressInterrupted())
            break;
    }
}

// Gives the chosen documents to all objects of the set. With a document linked to object A but not
// to B, only B gets a new link and only B is reported as changed. The list itself keeps its rows;
// the refresh is for the object counts.
void TBrwDocumentLink::mniDocumentShareClick()
{
    const QList<TDocumentLink> links = CheckedLinks();
    if (links.isEmpty())
        return;
    {
        TArchiveMemoryBlock block(u("sdílení dokumentů mezi objekty"), {FDatabaseName});
        LinkToObjects(u("Sdílení dokumentů"), [&](const TGrfIdt& Idt) {
            bool any = false;
            for (const TDocumentLink& link : links)
                if (!FDocLinkFile->ExistLink(Idt, link))
                    any = FDocLinkFile->AddLink(Idt, link) || any;
            return any;
        });
    }
    ReshowGrid();
}

// ---------------------------------------------------------------- commands: clipboard and drops

void TBrwDocumentLink::WriteClipboard(const TDocumentClips& Clips)
{
    // Not deleted here: the clipboard takes the object over in setMimeData.
    auto* mime = new QMimeData;
    mime->setData(ClipFormat(), DocumentClipsToStream(Clips)->AsMemory()->Data());
    QGuiApplication::clipboard()->setMimeData(mime);
}

// A clip carries the full name of the store and not the site's name, which has a meaning only in
// this store's link list. That way another form can find the document too.
void TBrwDocumentLink::CopyBtnClick()
{
    TDocumentClips clips;
    ReadSelect(pmNone, QString(), [&](const TDocumentObjectRec& R) {
        const TIdaFullName store = StoreNameOf(R.Site);
        // A site no longer in the list gives an empty name, and its documents are left out. When
        // nothing remains, the clipboard keeps its old content.
        if (!store.TableName.isEmpty())
            clips << TDocumentClip{store, R.Head.DocId};
    });
    if (!clips.isEmpty())
        WriteClipboard(clips);
    UpdateControls();
}

// Copies first and unlinks afterwards, since copying reads the same rows that are deleted at the
// end. Unlike deleting, it does not ask about documents left without a link.
void TBrwDocumentLink::CutBtnClick()
{
    const QList<TDocumentLink> links = CheckedLinks();
    if (links.isEmpty())
        return;
    CopyBtnClick();
    // Cutting unlinks; the documents stay in their stores for the paste.
    {
        TArchiveMemoryBlock block(u("vyjmutí dokumentu od objektu"), {FDatabaseName});
        LinkToObjects(u("Odstraňuji odkazy"), [&](const TGrfIdt& Idt) {
            bool any = false;
            for (const TDocumentLink& link : links)
                any = FDocLinkFile->DeleteLink(Idt, link) || any;
            return any;
        });
    }
    for (const TDocumentLink& link : links)
        DeleteRow(link);
    FSelect = TDocumentObjectRec();
    ReshowGrid();
}

// Tries the formats from the most precise to the loosest: clips of this form, documents of the
// store browser, files, and last a text with a web address. The first two change the links here
// and end in a refill of the list; files and addresses go to other commands, which show their rows
// themselves, and return.
void TBrwDocumentLink::PasteBtnClick()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    if (!mime)
        return;
    const TDocumentCfg cfg = DocumentCfg();
    if (mime->hasFormat(ClipFormat())) {
        const TDocumentClips clips = StreamToDocumentClips(NewMemoryIStream(mime->data(ClipFormat())));
        TArchiveMemoryBlock block(u("vložení dokumentu k objektu"), {FDatabaseName});
        // The clips are pasted separately for each object, and only a full success counts as a
        // change of that object. The settings PasteLink and PasteCopy go along with the call.
        LinkToObjects(u("Vkládání dokumentů"), [&](const TGrfIdt& Idt) {
            return FDocLinkFile->PasteClips(Idt, clips, pmNone, QString(), cfg.PasteLink, cfg.PasteCopy) == lrOK;
        });
    } else if (mime->hasFormat(TBrwDocumentSite::ClipFormat())) {
        QList<int32_t> docs;
        TArchiveMemoryBlock block(u("vložení dokumentu k objektu"), {FDatabaseName});
        // These documents are copied into the own store once and then linked to each object, so a
        // set of ten objects still gives one copy per document.
        FDocSiteFile->PasteDocs(0, QString(), QString(), 0, NewMemoryIStream(mime->data(TBrwDocumentSite::ClipFormat())),
                                docs, FDocumentTypes, pmProgress, u("Vkládání dokumentů"), cfg.PasteOverwrite);
        if (!docs.isEmpty())
            LinkToObjects(u("Přidávám odkazy"),
                          [&](const TGrfIdt& Idt) { return FDocLinkFile->WriteDocLinks(Idt, QString(), docs); });
    } else if (mime->hasUrls()) {
        for (const QUrl& url : mime->urls())
            if (url.isLocalFile()) {
                DropFiles({url.toLocalFile()});
                return;
            }
        return;
    } else if (mime->hasText() && mime->text().startsWith(QLatin1String("http://"))) {
        const QString address = mime->text().trimmed();
        const auto keep = InputText;
        // Captures the address by value, because the function is kept in the static hook and not
        // just used on the spot.
        InputText = [address](const QString&, const QString&, QString& Value) {
            Value = address;
            return true;
        };
        const auto restore = qScopeGuard([&] { InputText = keep; });
        mniDocumentAddUrlClick();
        return;
    }
    // The pasted documents are listed anew, whatever store they came to.
    FBrowseFile->Clear();
    // The list is filled again by the same steps as at the opening, so the count of stores starts
    // from zero too.
    FSearched = 0;
    if (FIdtSelect) {
        InsertSelectedDocs(QString(), FDatabaseName, FTableName, FPassword);
        for (int i = 0; FLink && i < FLink->GetLinkCount(); ++i) {
            const TLinkRow row = FLink->GetLinks(i);
            InsertSelectedDocs(row.Name, row.Table.DatabaseName, row.Table.TableName, JoinPasswords(row.Table.Password));
        }
    } else {
        if (LocalAllowed())
            InsertObjectDocs(QString(), FDatabaseName, FTableName, FPassword);
        FLink = GetLinkTable();
        const std::shared_ptr<IidaManager> ida = Map->GetIda();
        for (int i = 0; FLink && i < FLink->GetLinkCount(); ++i) {
            const TLinkRow row = FLink->GetLinks(i);
            if (IsSiteTypeAllowed(row.Table.DatabaseName) &&
                ida->TableExists(cApplic, row.Table.DatabaseName, row.Table.TableName))
                InsertObjectDocs(row.Name, row.Table.DatabaseName, row.Table.TableName,
                                 JoinPasswords(row.Table.Password));
        }
    }
    ReshowGrid();
}

// Loads files into the own store and links them, without the dialogs of mniDocumentsAddClick.
// Called for a drop and for files pasted from the clipboard, so it tests the permissions itself
// and does not rely on dragEnterEvent.
void TBrwDocumentLink::DropFiles(const QStringList& Files)
{
    if (!FEditable || !LocalAllowed() || Files.isEmpty())
        return;
    QList<int32_t> docs;
    {
        TArchiveMemoryBlock block(u("přetažení dokumentu k objektu"), {FDatabaseName});
        const TDocumentCfg cfg = DocumentCfg();
        const TTriStateCollision overwrite = cfg.PasteOverwrite == gcsRequest ? gcsRequest : cfg.PasteOverwrite;
        // No head is asked for, so the documents get topic 0 and empty texts. Where
        // mniDocumentsAddClick passes the LoadDeleteSource setting, a fixed gcsSkipAll stands
        // here, so that setting has no say over dropped files.
        FDocSiteFile->LoadDocs(0, QString(), QString(), 0, Files, docs, AllDocumentTypes, pmProgress,
                               u("Načítání dokumentů"), overwrite, cfg.LoadResize, cfg.LoadAllowDuplicity,
                               gcsSkipAll);
        if (!docs.isEmpty())
            LinkToObjects(u("Přidávám odkazy"),
                          [&](const TGrfIdt& Idt) { return FDocLinkFile->WriteDocLinks(Idt, QString(), docs); });
    }
    ShowNewRows(QString(), docs);
}

void TBrwDocumentLink::dragEnterEvent(QDragEnterEvent* Event)
{
    // Not accepting the drag here keeps the drop from being offered at all in a read-only form or
    // one without the own store.
    if (FEditable && LocalAllowed() && Event->mimeData()->hasUrls())
        Event->acceptProposedAction();
}

void TBrwDocumentLink::dropEvent(QDropEvent* Event)
{
    // Addresses that are not local files are dropped from the list; if none remain, DropFiles
    // returns without a change.
    QStringList files;
    for (const QUrl& url : Event->mimeData()->urls())
        if (url.isLocalFile())
            files << url.toLocalFile();
    Event->acceptProposedAction();
    DropFiles(files);
}

// ---------------------------------------------------------------- batch edits of pictures and web links

namespace {

// A refusal as the batches report it, after the document's name.
QString LedBy(const QString& SourceName, const QString& Refusal)
{
    // Puts the document's name before a refusal and makes the refusal's first letter small:
    // "a.jpg" and "Nemáte právo ..." give "a.jpg: nemáte právo ...". An empty refusal leaves just
    // the name and the colon.
    return SourceName + QStringLiteral(": ") + Refusal.left(1).toLower() + Refusal.mid(1);
}

} // namespace

// The common frame of the batch edits: runs Step on each chosen document of the given type, shows
// the changed heads and collects problems in the progress window without stopping the batch.
void TBrwDocumentLink::ModifySelected(const QString& Caption, TDocumentType Type,
                                      const std::function<TPictureStepResult(const IDocumentSiteFilePtr& Store,
                                                                             TDocumentSiteRec& Head)>& Step)
{
    {
        // The chosen documents may lie in the own database or in the archive, so both are named
        // before it is known which of them will change.
        QStringList databases{FDatabaseName};
        if (const QString pelmo = ArchiveDatabase(); !pelmo.isEmpty())
            databases << pelmo;
        TArchiveMemoryBlock block(Caption, databases);
        ReadSelect(pmProgress, Caption, [&](const TDocumentObjectRec& R) {
            // Documents of other types are passed over without a word, so a mixed choice can be
            // used.
            if (R.Head.DocType != Type || ProgressInterrupted())
                return;
            // Checked per document, because the choice may mix stores: one that cannot be changed
            // costs a warning and the rest go on.
            if (const QString refusal = ChangeRefusal(R.Site); !refusal.isEmpty()) {
                ProgressWarning(LedBy(R.Head.SourceName, refusal));
                return;
            }
            const IDocumentSiteFilePtr store = StoreOf(R.Site);
            if (!store) {
                ProgressError(R.Head.SourceName + u(": chyba při otevření úložiště ") +
                              IdaErrorToStr(FDocLinkFile->GetLinkSiteResult(R.Site)));
                return;
            }
            // Step works on a copy and may change it, while R keeps the old values needed for the
            // messages and for finding the row.
            TDocumentSiteRec head = R.Head;
            switch (Step(store, head)) {
            case psChanged: {
                // Starts from the old record, so the site and the topic's name survive and only
                // the head is new.
                TDocumentObjectRec rec = R;
                rec.Head = head;
                PutRow(FBrowseFile, rec);
                PutRow(FSelectFile, rec, false);
                if (FSelect.Link() == R.Link())
                    FSelect.Head = head;
                break;
            }
            case psAbort:
                // Marks the progress as interrupted; ReadSelect notices it after this document and
                // ends the loop.
                ProgressInterrupt();
                break;
            case psReadError:
                ProgressError(R.Head.SourceName + u(": chyba při čtení dokumentu ") + R.Head.SourceName);
                break;
            case psWriteError:
                // Uses the name in the changed head, which can differ from the old one at the
                // start of the message when Step has renamed the file.
                ProgressError(R.Head.SourceName + u(": chyba při zápisu dokumentu ") + head.SourceName);
                break;
            // Nothing was stored, so the rows stay as they are and no message is given.
            case psUnchanged:
            case psSkipped:
                break;
            }
        });
    }
    ReshowGrid();
    // Forced, because the focused document is the same one but its content may have changed.
    ShowPreview(true);
}

void TBrwDocumentLink::ModifySelectedPictures(const QString& Caption, const TModifyPictureProc& Proc)
{
    const QString table = FDocSiteFile ? FDocSiteFile->GetTableName() : FTableName;
    ModifySelected(Caption, dtPicture, [&](const IDocumentSiteFilePtr& Store, TDocumentSiteRec& Head) {
        return ModifyOnePicture(Store, Head, Caption, table, Proc);
    });
}

// The path of a picture command: RunPictureCommand gets the command and the menu's number and
// calls back with a caption and a procedure, and ModifySelectedPictures runs that procedure over
// the chosen pictures. If it does not call back, nothing is changed.
void TBrwDocumentLink::RunPictures(int Command, int Tag)
{
    RunPictureCommand(TPictureCommand(Command), Tag, [this](const QString& Caption, const TModifyPictureProc& Proc) {
        ModifySelectedPictures(Caption, Proc);
    });
}

void TBrwDocumentLink::mniResizePicturesClick() { RunPictures(pcResize, 0); }
void TBrwDocumentLink::mniRotatePicturesClick(int Tag) { RunPictures(pcRotate, Tag); }
void TBrwDocumentLink::mniFlipPicturesClick(int Tag) { RunPictures(pcFlip, Tag); }
void TBrwDocumentLink::mniFormatPictureClick(int Tag) { RunPictures(pcFormat, Tag); }

void TBrwDocumentLink::mniEditUrlClick()
{
    const QString caption = u("Změna odkazu URL");
    const QString table = FDocSiteFile ? FDocSiteFile->GetTableName() : FTableName;
    // Each chosen web link is asked about in turn, since every document has its own address;
    // documents of other types are passed over by ModifySelected.
    ModifySelected(caption, dtUrl, [&](const IDocumentSiteFilePtr& Store, TDocumentSiteRec& Head) {
        // Address comes in as the present value and leaves as the edited one; false means the user
        // cancelled the question for this document.
        return EditWebLinkDocument(Store, Head, caption, table, [this](QString& Address) {
            return InputText ? InputText(u("Změnit odkaz do internetu"), QStringLiteral("URL"), Address)
                             : TInputEditDlg::Execute(u("Změnit odkaz do internetu"), QStringLiteral("URL"), 400,
                                                      Address, 0, ipRequired);
        });
    });
}
