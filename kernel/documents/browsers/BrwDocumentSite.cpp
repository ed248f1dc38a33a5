/*
 * Runs the browser window of a document store: a topic tree, a grid of document heads and a
 * preview, with commands that add, edit and convert documents. The static entry points build the
 * form in RunSite, open the tables with OpenFiles, and then let the base class show it. The grid
 * reads FBrowseFile, while FSelectFile is a temporary table of the marked rows. FSelect holds the
 * head of the focused document, and ReadSelect feeds a command from the marks or, without marks,
 * from FSelect. After a change the commands reread the grid, refresh the controls and force the
 * preview, in that order.
 */
#include "kernel/documents/browsers/BrwDocumentSite.h"
#include "kernel/documents/browsers/ImportDocs.h"
#include "kernel/forms/InputEditDlg.h"
#include "kernel/base/IniFile.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/Clipboard.h"
#include "kernel/base/services/ArchiveMemory.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/documents/browsers/FrmDocument.h"
#include "kernel/documents/browsers/FrmDocumentPreview.h"
#include "kernel/documents/browsers/PictureBatches.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/documents/store/DocumentSiteFile.h"
#include "kernel/forms/ClassCreators.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaRecordBuffer.h"
#include "kernel/ida/IdaRoutines.h"
#include "kernel/ida/gui/IdaBrowser.h"
#include "platform/engine/SqlLiterals.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QMimeData>
#include <QMimeDatabase>
#include <QScopeGuard>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

// The text is the identity of a clipboard format. ClipFormat and ClipboardAccepted register the
// formats by these names, so with a changed text the form no longer recognises data put on the
// clipboard under the old one.
const QString cDocumentsClipFormat = QStringLiteral("XARN documents");
const QString cDocumentLinksClipFormat = QStringLiteral("XARN document links 2");

// Empty unless somebody assigns it. WhenShown tests it when queuing the call and again when the
// call is due.
std::function<void(TBrwDocumentSite& Form)> TBrwDocumentSite::OnShown;

namespace {

const QString cBrowserName = QStringLiteral("DocumentSite");
const QString cSelectQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");
// The heads read from the selection in one block.
constexpr int SelectBatch = 1000;
// The filling of the selection may copy many heads.
constexpr int FillTimeout = 60000;
// All twelve types.
constexpr TDocumentTypesMask AllTypes = TDocumentTypesMask((1u << DocumentTypeCount) - 1);

} // namespace

// Builds one string of number=caption pairs joined by commas, beginning "0=Nepodporovaný
// dokument,1=Obrázek". The position in the array is the stored type number, so captions must not
// be reordered, and a caption must not contain a comma, the separator of the pairs.
QString DocumentTypeItems()
{
    // The grid's list of types, as the stored numbers name them; audio has none.
    static const char16_t* const items[] = {u"Nepodporovaný dokument", u"Obrázek", u"Dokument aplikace Word",
                                            u"Soubor aplikace Excel", u"Soubor Adobe PDF", u"Video soubor",
                                            u"Textový soubor", u"Soubor formátu RTF", u"Webová stránka",
                                            u"Kalibrace videa", u"Odkaz na arresu url"};
    QStringList list;
    // The bound repeats the length of the array by hand. A caption added to items needs it raised,
    // and a shorter array would be read past its end.
    for (int i = 0; i < 11; ++i)
        list << QString::number(i) + u'=' + QString::fromUtf16(items[i]);
    return list.join(u',');
}

// Passes on what differs between the columns and fixes the remaining arguments of Make, so that
// the table in DocumentSiteWizards stays one line per column. Name and Index are taken as Latin-1,
// so they suit plain field and index names but not translated text.
TWizardField DocumentColumn(const char* Name, TWizardDataType Type, TWizardVisible Visible, const char* Index,
                            int Width, TAgregationType Agregation, const QString& Params, TWizardAlignment Alignment,
                            bool DefaultIndex, int Position, bool ReadOnly)
{
    return TWizardField::Make(QString::fromLatin1(Name), Type, Params, Visible, QString::fromLatin1(Index),
                              DefaultIndex, QString(), Width, Alignment, Agregation, Position, ReadOnly, wfNone,
                              false, QString());
}

namespace {

// Fills in DocId and leaves the other members at their defaults. The callers use the id to read
// the full head from the store with ReadHead, so a grid or selection row serves them as a carrier
// of the id and not as the source of the data.
TDocumentSiteRec HeadOf(IidaDataSource& Table, const void* Rec)
{
    TDocumentSiteRec r;
    r.DocId = Table.GetTrueValue(Rec, Table.FieldIndex(QStringLiteral("DocId"))).toInt();
    return r;
}

// The grid's column of the type, the fourth.
constexpr int DocTypeColumn = 3;

// Answers 0 when there is no map or no administration service, so the caller needs no check of its
// own.
uint32_t ActiveUser()
{
    const std::shared_ptr<ISysAdminMgr> admin = Map ? Map->GetSysAdmin() : nullptr;
    return admin ? admin->ActiveUser() : 0;
}

} // namespace

// The action belongs to Owner, which frees it. With an empty Hint the tooltip is left alone, and
// Qt then derives it from the caption. With an empty Key the action has no shortcut.
QAction* DocumentAction(QObject* Owner, const char* Name, const QString& Caption, const QString& Hint,
                        const QKeySequence& Key)
{
    auto* a = new QAction(Caption, Owner);
    a->setObjectName(QLatin1String(Name));
    if (!Hint.isEmpty())
        a->setToolTip(Hint);
    if (!Key.isEmpty())
        a->setShortcut(Key);
    return a;
}

// The position in the list is the type number, which lets the grid's image callback use the stored
// type directly as an image index. One icon is therefore appended for every type, even if it turns
// out to be a null icon.
QList<QIcon> DocumentTypeIcons()
{
    QList<QIcon> icons;
    const QMimeDatabase mimes;
    for (int t = 0; t < DocumentTypeCount; ++t) {
        // MatchExtension judges by the name alone, so no such file has to exist. The extension has
        // to bring its own dot, because none is added between it and "doc".
        const QMimeType mime =
            mimes.mimeTypeForFile(QStringLiteral("doc") + DocumentTypeDefaultExts()[t], QMimeDatabase::MatchExtension);
        // The generic icon of the type, such as one for images at large, steps in when the theme
        // lacks the exact one.
        icons << QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName()));
    }
    return icons;
}

// Built on the first call and shared by all later ones. DocType has to stay the fourth entry,
// because DocTypeColumn addresses it by position. The wtSpecial columns get their displayed value
// in StoredProcedure, as does Picture, so a new column of that kind needs a branch there. Caption
// carries the default index.
const TWizardFields& DocumentSiteWizards()
{
    static const TWizardFields columns{
        DocumentColumn("DocId", wtUnchanged, wvHide, "DocId", 25, agList),
        DocumentColumn("Topic", wtSpecial, wvHide, "", 0, agList),
        DocumentColumn("SourceName", wtUnchanged, wvHide, "", 0, agList),
        DocumentColumn("DocType", wtSpecial, wvShow, "Type", 21, agCase, DocumentTypeItems()),
        DocumentColumn("Caption", wtUnchanged, wvShow, "Caption", 250, agList, QString(), waDefault, true),
        DocumentColumn("AcquisitionDate", wtUnchanged, wvShow, "Date", 140, agList),
        DocumentColumn("Size", wtUnchanged, wvShow, "", 120, agSum),
        DocumentColumn("Crc", wtUnchanged, wvNever, "", 0, agList),
        DocumentColumn("Comment", wtUnchanged, wvHide, "", 250, agList),
        DocumentColumn("CreationTime", wtCreationTime, wvHide, "", 0, agInterval),
        DocumentColumn("CreationUser", wtSpecial, wvHide, "", 0, agCase),
        DocumentColumn("UpdateTime", wtUpdateTime, wvHide, "", 0, agInterval),
        DocumentColumn("UpdateUser", wtSpecial, wvHide, "", 0, agCase),
        DocumentColumn("FullName", wtSpecial, wvHide, "", 0, agList),
        DocumentColumn("ObjectCount", wtSpecial, wvHide, "", 80, agList, QString(), waRightJustify),
        DocumentColumn("Select", wtSelect, wvNever, "", 21, agList, QString(), waDefault, false, 1, true),
        // The grid takes one column per field: the picture is never shown.
        DocumentColumn("Picture", wtUnchanged, wvNever, "", 0, agList)};
    return columns;
}

// The format is registered on the first call and the name is kept for the life of the program, so
// later calls cost nothing.
QString TBrwDocumentSite::ClipFormat()
{
    static const QString format = RegisterClipboardFormat(cDocumentsClipFormat);
    return format;
}

// Creates the actions, menus, panels and callbacks but opens no file. The store arrives later
// through OpenFiles, which is why handlers test FDocSiteFile before they use it. Actions and menus
// are children of the form and are freed with it.
TBrwDocumentSite::TBrwDocumentSite(QWidget* Owner) : TbrwMulti(Owner)
{
    setObjectName(QStringLiteral("BrwDocumentSite"));
    const auto action = [this](const char* Name, const QString& Caption, const QString& Hint = QString(),
                               const QKeySequence& Key = QKeySequence()) {
        return DocumentAction(this, Name, Caption, Hint, Key);
    };
    // The menu and the action that opens it are two objects with separate names, for example
    // "mniDocumentsIn" and "mniDocumentsInItem". The toolbar is given the action, and
    // UpdateControls shows, hides or enables the menu through it.
    const auto submenu = [this](const char* Name, const QString& Caption, const QString& Hint = QString()) {
        auto* m = new QMenu(Caption, this);
        m->setObjectName(QLatin1String(Name));
        m->menuAction()->setObjectName(QLatin1String(Name) + QStringLiteral("Item"));
        if (!Hint.isEmpty())
            m->menuAction()->setToolTip(Hint);
        return m;
    };

    mniShowTopic = action("mniShowTopic", QStringLiteral("Témata"), QStringLiteral("Zobrazit / skrýt panel tématů"));
    mniShowTopic->setCheckable(true);
    mniShowTopic->setChecked(true);
    // The handler hangs on triggered, which the user's click emits and setChecked does not.
    // LoadConfiguration can therefore restore the check mark without running the handler. The
    // preview switch works the same way.
    connect(mniShowTopic, &QAction::triggered, this, [this] { mniShowTopicClick(); });
    mniShowPrevirew = action("mniShowPrevirew", QStringLiteral("Náhled"), QStringLiteral("Zobrazit / skrýt náhled"));
    mniShowPrevirew->setCheckable(true);
    mniShowPrevirew->setChecked(true);
    connect(mniShowPrevirew, &QAction::triggered, this, [this] { mniShowPrevirewClick(); });

    mniDocumentShow = action("mniDocumentShow", QStringLiteral("Zobrazení údajů dokumentu"));
    connect(mniDocumentShow, &QAction::triggered, this, [this] { mniDocumentShowClick(); });

    mniDocumentsIn = submenu("mniDocumentsIn", QStringLiteral("Import"));
    mniDocumentsLoad = action("mniDocumentsLoad", QStringLiteral("Připojení dokumentů ..."), QString(),
                              QKeySequence(Qt::Key_Insert));
    connect(mniDocumentsLoad, &QAction::triggered, this, [this] { mniDocumentsLoadClick(); });
    mniDocumentsImport = action("mniDocumentsImport", QStringLiteral("Hromadné připojení ..."));
    connect(mniDocumentsImport, &QAction::triggered, this, [this] { mniDocumentsImportClick(); });
    mniDocumentsCopyFromServer = action("mniDocumentsCopyFromServer", QStringLiteral("Ze síťového úložiště ..."));
    connect(mniDocumentsCopyFromServer, &QAction::triggered, this, [this] { mniDocumentsCopyFromServerClick(); });
    mniDocumentsCopyFromLocal = action("mniDocumentsCopyFromLocal", QStringLiteral("Z lokálního úložiště ..."));
    connect(mniDocumentsCopyFromLocal, &QAction::triggered, this, [this] { mniDocumentsCopyFromLocalClick(); });
    mniDocumentsIn->addActions({mniDocumentsLoad, mniDocumentsImport, mniDocumentsCopyFromServer,
                                mniDocumentsCopyFromLocal});
    mniDocumentAddUrl = action("mniDocumentAddUrl", QStringLiteral("Přidat odkaz na URL"));
    connect(mniDocumentAddUrl, &QAction::triggered, this, [this] { mniDocumentAddUrlClick(); });

    mniDocumentsOut = submenu("mniDocumentsOut", QStringLiteral("Export"));
    mniDocumentsSave = action("mniDocumentsSave", QStringLiteral("Uložení dokumentů ...."));
    connect(mniDocumentsSave, &QAction::triggered, this, [this] { mniDocumentsSaveClick(); });
    mniDocumentsExport = action("mniDocumentsExport", QStringLiteral("Hromadné uložení ..."));
    connect(mniDocumentsExport, &QAction::triggered, this, [this] { mniDocumentsExportClick(); });
    mniDocumentsCopyToServer = action("mniDocumentsCopyToServer", QStringLiteral("Export do síťového úložiště ..."));
    connect(mniDocumentsCopyToServer, &QAction::triggered, this, [this] { mniDocumentsCopyToServerClick(); });
    mniDocumentsCopyToLocal = action("mniDocumentsCopyToLocal", QStringLiteral("Export do lokálního úložiště ..."));
    connect(mniDocumentsCopyToLocal, &QAction::triggered, this, [this] { mniDocumentsCopyToLocalClick(); });
    mniDocumentsOut->addActions({mniDocumentsSave, mniDocumentsExport, mniDocumentsCopyToServer,
                                 mniDocumentsCopyToLocal});
    mniDocumentsMoveToLink = submenu("mniDocumentsMoveToLink", QStringLiteral("Přesun do připojeného úložište"));
    // The items depend on the moment, so the popup handler runs each time the menu is about to
    // open.
    connect(mniDocumentsMoveToLink, &QMenu::aboutToShow, this, [this] { mniDocumentsMoveToLinkPopup(); });

    mniDocumentEdit = action("mniDocumentEdit", QStringLiteral("Editace údajů dokumentu"), QString(),
                             QKeySequence(Qt::Key_Return));
    connect(mniDocumentEdit, &QAction::triggered, this, [this] { mniDocumentEditClick(); });
    mniDocumentsDelete = action("mniDocumentsDelete", QStringLiteral("Odstranění dokumentu"), QString(),
                                QKeySequence(Qt::Key_Delete));
    connect(mniDocumentsDelete, &QAction::triggered, this, [this] { mniDocumentsDeleteClick(); });

    mniConversionPictures = submenu("mniConversionPictures", QStringLiteral("Úpravy obrázků"));
    mniResizePictures = action("mniResizePictures", QStringLiteral("Změnit rozměr ..."));
    connect(mniResizePictures, &QAction::triggered, this, [this] { mniResizePicturesClick(); });
    QMenu* rotate = submenu("mniRotatePictures", QStringLiteral("Natočit"));
    mniRotate90Pictures = action("mniRotate90Pictures", QStringLiteral("90°"));
    // The tag counts quarter turns: 1 is 90°, 2 is 180° and 3 is 270°. The handler gets the number
    // from its lambda, so the data of the action and the lambda's argument have to be changed
    // together.
    mniRotate90Pictures->setData(1);
    connect(mniRotate90Pictures, &QAction::triggered, this, [this] { mniRotatePicturesClick(1); });
    mniRotate180Pictures = action("mniRotate180Pictures", QStringLiteral("180°"));
    mniRotate180Pictures->setData(2);
    connect(mniRotate180Pictures, &QAction::triggered, this, [this] { mniRotatePicturesClick(2); });
    mniRotate270Pictures = action("mniRotate270Pictures", QStringLiteral("270°"));
    mniRotate270Pictures->setData(3);
    connect(mniRotate270Pictures, &QAction::triggered, this, [this] { mniRotatePicturesClick(3); });
    rotate->addActions({mniRotate90Pictures, mniRotate180Pictures, mniRotate270Pictures});
    QMenu* flip = submenu("mniFlipPictures", QStringLiteral("Převrátit"));
    mniFlipHorizontalPictures = action("mniFlipHorizontalPictures", QStringLiteral("Horizontálně"));
    // Tag 1 flips horizontally and tag 2 vertically. As with the rotation, the same number stands
    // in the data and in the lambda.
    mniFlipHorizontalPictures->setData(1);
    connect(mniFlipHorizontalPictures, &QAction::triggered, this, [this] { mniFlipPicturesClick(1); });
    mniFlipVerticalPictures = action("mniFlipVerticalPictures", QStringLiteral("Vertikálně"));
    mniFlipVerticalPictures->setData(2);
    connect(mniFlipVerticalPictures, &QAction::triggered, this, [this] { mniFlipPicturesClick(2); });
    flip->addActions({mniFlipHorizontalPictures, mniFlipVerticalPictures});
    QMenu* format = submenu("mniFormatPictures", QStringLiteral("Formát"));
    mniFormatJpeg = action("mniFormatJpeg", QStringLiteral("Jpeg"));
    // The formats are numbered 1 to 4 as Jpeg, Bmp, Gif and Png. RunPictures passes the number on
    // to RunPictureCommand unchanged, so it must keep the meaning that routine gives it.
    mniFormatJpeg->setData(1);
    connect(mniFormatJpeg, &QAction::triggered, this, [this] { mniFormatPictureClick(1); });
    mniFormatBmp = action("mniFormatBmp", QStringLiteral("Bmp"));
    mniFormatBmp->setData(2);
    connect(mniFormatBmp, &QAction::triggered, this, [this] { mniFormatPictureClick(2); });
    mniFormatGif = action("mniFormatGif", QStringLiteral("Gif"));
    mniFormatGif->setData(3);
    connect(mniFormatGif, &QAction::triggered, this, [this] { mniFormatPictureClick(3); });
    mniFormatPng = action("mniFormatPng", QStringLiteral("Png"));
    mniFormatPng->setData(4);
    connect(mniFormatPng, &QAction::triggered, this, [this] { mniFormatPictureClick(4); });
    format->addActions({mniFormatJpeg, mniFormatBmp, mniFormatGif, mniFormatPng});
    mniJPGSettings = action("mniJPGSettings", QStringLiteral("Konfigurace formátu JPG ..."));
    connect(mniJPGSettings, &QAction::triggered, this, [this] { actJpgSettingsExecute(); });
    mniConversionPictures->addAction(mniResizePictures);
    mniConversionPictures->addMenu(rotate);
    mniConversionPictures->addMenu(flip);
    mniConversionPictures->addMenu(format);
    mniConversionPictures->addAction(mniJPGSettings);
    mniEditUrl = action("mniEditUrl", QStringLiteral("Editace URL"));
    connect(mniEditUrl, &QAction::triggered, this, [this] { mniEditUrlClick(); });

    // This menu and the next stay empty until InternalOpen calls BuildPelmoItems, which gives both
    // of them one item per archive table.
    mniMoveToPelmo = submenu("mniMoveToPelmo", QStringLiteral("MoveToPelmo"),
                             QStringLiteral("Přesunout dokumenty do archivu dokumentace a přesměrovat existujíci vazby"));
    mniMoveFromPelmo = submenu(
        "mniMoveFromPelmo", QStringLiteral("MoveFromPelmo"),
        QStringLiteral("Přesunout dokumenty z archivu dokumentů zpět do místního úložiště aplikace, přesměrovat "
                       "vazby v aplikaci. Vazby v jiných aplikacích budou ztraceny!"));
    mniObjectsReport = action("mniObjectsReport", QStringLiteral("Výpis připojených objektů"));
    connect(mniObjectsReport, &QAction::triggered, this, [this] { mniObjectsReportClick(); });
    mniCrossTest = action("mniCrossTest", QStringLiteral("Křížový test"), QStringLiteral("Kžížový test dokumentace"));
    connect(mniCrossTest, &QAction::triggered, this, [this] { mniCrossTestClick(); });
    mniObjectsView = action("mniObjectsView", QStringLiteral("Vyhledání objektu v mapě"));
    connect(mniObjectsView, &QAction::triggered, this, [this] { mniObjectsViewClick(); });
    ConfigBtn = action("ConfigBtn", QStringLiteral("Konfigurace"),
                       QStringLiteral("Zobrazit záložku dokumentace v nastavení uživatele"));
    connect(ConfigBtn, &QAction::triggered, this, [this] { ConfigBtnClick(); });
    ShellBtn = action("ShellBtn", QStringLiteral("Shell "),
                      QStringLiteral("Zobrazení dokumentu pomocí externího prohlížeče (Dvojklik)"));
    connect(ShellBtn, &QAction::triggered, this, [this] { ShellBtnClick(); });

    TopicInsertMnu = action("TopicInsertMnu", QStringLiteral("Přidat téma"), QStringLiteral("Přidat nové téma"),
                            QKeySequence(Qt::Key_F7));
    TopicEditMnu = action("TopicEditMnu", QStringLiteral("Edit"), QStringLiteral("Přejmenovat téma"),
                          QKeySequence(Qt::Key_F6));
    TopicDeleteMnu = action("TopicDeleteMnu", QStringLiteral("Odebrat téma"),
                            QStringLiteral("Odebtar téma a všechny dokumenty"), QKeySequence(Qt::Key_F8));
    TopicDescendntsMnu = action("TopicDescendntsMnu", QStringLiteral("Podtémata"),
                                QStringLiteral("Zobrazit dokumenty ve všech podtématech"), QKeySequence(Qt::Key_F5));
    TopicDescendntsMnu->setCheckable(true);
    // Checked from the start, so documents of subtopics are included until the user or a stored
    // configuration says otherwise. TopicDescendants reads the state straight from the action, and
    // there is no second copy of it.
    TopicDescendntsMnu->setChecked(true);

    mniSelectByObjects = action("mniSelectByObjects", QStringLiteral("Vybrat dokumenty vybraných objektů"));
    connect(mniSelectByObjects, &QAction::triggered, this, [this] { mniSelectByObjectsClick(); });
    mniDocumentsCut = action("mniDocumentsCut", QStringLiteral("Vyjmout"), QString(), QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(mniDocumentsCut, &QAction::triggered, this, [this] { mniDocumentsCutClick(); });
    mniDocumentsCopy = action("mniDocumentsCopy", QStringLiteral("Kopírovat"), QString(), QKeySequence(Qt::CTRL | Qt::Key_C));
    connect(mniDocumentsCopy, &QAction::triggered, this, [this] { mniDocumentsCopyClick(); });
    mniDocumentsPaste = action("mniDocumentsPaste", QStringLiteral("Vložit"), QString(), QKeySequence(Qt::CTRL | Qt::Key_V));
    connect(mniDocumentsPaste, &QAction::triggered, this, [this] { mniDocumentsPasteClick(); });

    Toolbar->addAction(mniShowTopic);
    Toolbar->addSeparator();
    Toolbar->addAction(mniDocumentShow);
    // The separators are kept in members so that UpdateControls can hide one together with its
    // group of commands. Otherwise a hidden group would leave its separator behind.
    sepDocumentsIn = Toolbar->addSeparator();
    Toolbar->addAction(mniDocumentsIn->menuAction());
    Toolbar->addAction(mniDocumentAddUrl);
    sepDocumentsOut = Toolbar->addSeparator();
    Toolbar->addAction(mniDocumentsOut->menuAction());
    Toolbar->addAction(mniDocumentsMoveToLink->menuAction());
    sepDocumentEdit = Toolbar->addSeparator();
    Toolbar->addActions({mniDocumentEdit, mniDocumentsDelete, mniConversionPictures->menuAction(), mniEditUrl});
    sepMoveToPelmo = Toolbar->addSeparator();
    Toolbar->addAction(mniMoveToPelmo->menuAction());
    sepMoveFromPelmo = Toolbar->addSeparator();
    Toolbar->addAction(mniMoveFromPelmo->menuAction());
    sepObjectsReport = Toolbar->addSeparator();
    Toolbar->addAction(mniObjectsReport);
    sepCrossTest = Toolbar->addSeparator();
    Toolbar->addAction(mniCrossTest);
    sepObjectsView = Toolbar->addSeparator();
    Toolbar->addActions({mniObjectsView, ConfigBtn, ShellBtn, mniShowPrevirew});
    // The grid's own menu.
    IdaBrowser->addActions({mniSelectByObjects, mniDocumentsCut, mniDocumentsCopy, mniDocumentsPaste});

    // The topics left of the grid, the preview right of it.
    TopicPnl = new QWidget;
    TopicPnl->setObjectName(QStringLiteral("TopicPnl"));
    auto* topicLayout = new QVBoxLayout(TopicPnl);
    topicLayout->setContentsMargins(3, 3, 3, 3);
    auto* topicBar = new QToolBar(TopicPnl);
    topicBar->setObjectName(QStringLiteral("TopicToolBar"));
    topicBar->addActions({TopicInsertMnu, TopicEditMnu, TopicDeleteMnu, TopicDescendntsMnu});
    topicLayout->addWidget(topicBar);
    TopicTree = new TcrTreeView(TopicPnl);
    TopicTree->SetName(QStringLiteral("TopicTree"));
    SetupTopicTree();
    topicLayout->addWidget(TopicTree, 1);
    Preview = TxFrame::Create<TFrmDocumentPreview>(nullptr);
    Preview->setObjectName(QStringLiteral("Preview"));
    // The splitter has to take the browser's place in the layout before the browser moves into the
    // splitter. A widget given a new parent drops out of its old layout, and replaceWidget would
    // then find nothing to replace.
    if (QWidget* grid = IdaBrowser->parentWidget(); grid && grid->layout()) {
        FSplitter = new QSplitter(Qt::Horizontal, grid);
        FSplitter->setObjectName(QStringLiteral("TopicSpl"));
        // The layout hands back the browser's old item, which is ours to free.
        delete grid->layout()->replaceWidget(IdaBrowser, FSplitter);
        FSplitter->addWidget(TopicPnl);
        FSplitter->addWidget(IdaBrowser);
        FSplitter->addWidget(Preview);
        // Index 1 is the grid, the second widget added. It alone gets a stretch factor, so extra
        // width of the window goes to it, while the topics and the preview keep theirs.
        FSplitter->setStretchFactor(1, 1);
    }

    // In select mode the double click is left to the selection itself and opens no external
    // viewer.
    connect(IdaBrowser, &QAbstractItemView::doubleClicked, this, [this] {
        if (!SelectMode())
            ShellBtnClick();
    });
    // The type icons are the desktop's icons of each type's default
    // extension, drawn in the type's column only.
    IdaBrowser->SetImages(DocumentTypeIcons());
    IdaBrowser->OnGetImageIndex = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, TVTImageKind Kind,
                                     int Column, bool&, int& ImageIndex) {
        // The callback is set on IdaBrowser and nowhere else here, so Sender is a TidaBrowser and
        // the static cast holds.
        auto* grid = static_cast<TidaBrowser*>(Sender);
        void* rec = nullptr;
        const IidaDataSourcePtr source = grid->DataSource();
        if (Column != DocTypeColumn || (Kind != ikNormal && Kind != ikSelected) || !source ||
            !grid->GetRecordPointer(Node, rec))
            return;
        // The remainder and the upper bound keep the index inside the icon list whatever number is
        // stored. With twelve types, 130 gives 2, and 100 is cut to 11, the last icon.
        // StoredProcedure reduces the number in the same way, so icon and caption agree.
        ImageIndex = int(std::min(source->GetTrueValue(rec, QStringLiteral("DocType")).toUInt() % 128,
                                  uint(DocumentTypeCount - 1)));
    };
    // The assignment below replaces the handler the base class may have installed. The old one is
    // therefore saved first and called before FocusChanged, so the base has dealt with the new row
    // by then.
    const auto baseFocus = IdaBrowser->OnFocusChanged;
    IdaBrowser->OnFocusChanged = [this, baseFocus](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column) {
        if (baseFocus)
            baseFocus(Sender, Node, Column);
        FocusChanged();
    };
}

// After a normal run RunSite has already closed the files and this call finds nothing to close.
// When an exception leaves the form early, this is the call that closes them.
TBrwDocumentSite::~TBrwDocumentSite() { CloseFiles(); }

// ---------------------------------------------------------------- opening

bool TBrwDocumentSite::OpenFiles(bool aEditable, const TOnGetObjectProc& OnGetObject, const QString& aCaption,
                                 const QString& aPassword, const QString& aTableName, const QString& aDatabaseName,
                                 const QString& aSessionName, TDocumentTypesMask DocTypes,
                                 const TOnExistObjectProc& OnExistObject)
{
    // The arguments are stored before anything is opened, because InternalOpen reads FSessionName,
    // and UpdateControls later works from FEditable and FOnGetObject.
    FSessionName = aSessionName;
    FEditable = aEditable;
    FOnGetObject = OnGetObject;
    FOnExistObject = OnExistObject;
    TIdaError error;
    FDocSiteFile = TDocumentSiteFile::Open(aSessionName, aDatabaseName, aTableName, aPassword, true, error);
    // Without the store there is nothing to browse, so the failure is reported to the user and
    // ends the opening.
    if (!FDocSiteFile) {
        MessageOpenTableError(aDatabaseName, aTableName, error);
        return false;
    }
    TIdaError linkError;
    // The link file takes the store's own name and finds its link table itself.
    FDocLinkFile = TDocumentLinkFile::Open(aSessionName, aDatabaseName, aTableName, aPassword, false, linkError);
    // Links are optional, and a failure here shows no message. The pointer is dropped on any
    // error, so a non-null FDocLinkFile means links can be used, and UpdateControls hides the
    // commands that need them when it is null.
    if (linkError.Number != idaNone)
        FDocLinkFile.reset();
    return InternalOpen(DocTypes, aCaption);
}

// Opens the two tables behind the grid, builds the window title and decides on the commands that
// depend on the place of the store. FDocSiteFile must be open already, because names and password
// are taken from it. On failure the user has seen a message, except when the database service
// itself is absent.
bool TBrwDocumentSite::InternalOpen(TDocumentTypesMask DocTypes, const QString& aCaption)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (!ida)
        return false;
    const TIdaFullName name = FDocSiteFile->GetFullName();
    // The grid gets a table object of its own beside FDocSiteFile. The type filter below is put on
    // this object, while heads and contents are read through the store.
    FBrowseFile = ida->TableOpen(FSessionName, name.DatabaseName, name.TableName, name.Password,
                                 DocumentSiteFields(), DocumentSiteIndices(), TidaTableInfo(), {}, nullptr, nullptr);
    if (!FBrowseFile) {
        MessageOpenTableError(name.DatabaseName, name.TableName, ida->GetLastError());
        return false;
    }
    // Bit t of the mask stands for type t. A mask with bits 1 and 4 set becomes "DocType in
    // (1,4)". With all types wanted no filter is applied.
    if (DocTypes != AllTypes) {
        QStringList members;
        for (int t = 0; t < DocumentTypeCount; ++t)
            if (DocTypes & (1u << t))
                members << QString::number(t);
        FBrowseFile->FilterApply(QStringLiteral("DocTypes"),
                                 QStringLiteral("DocType in (") + members.join(u',') + u')');
    }
    const IidaDatabasePtr db = FBrowseFile->GetDatabase();
    // The angle brackets are taken out of the table name because the temporary name is put into a
    // pair of its own. A table named Docs yields the prefix "<Docs" and the suffix ">", and
    // GetUniqueTableName completes the name between them.
    QString prefix = name.TableName;
    prefix.remove(u'<');
    prefix.remove(u'>');
    const QString selectName = db ? db->GetUniqueTableName(u'<' + prefix, QStringLiteral(">")) : QString();
    // The selection has the same fields and indices as the store, which the "SELECT *" in
    // FillSelection depends on. It is temporary and held in memory, so marking rows writes nothing
    // to the store.
    FSelectFile = ida->TableOpen(FSessionName, name.DatabaseName, selectName, name.Password, DocumentSiteFields(),
                                 DocumentSiteIndices(), TidaTableInfo(), {ooInMemory, ooCanCreate, ooTemporary},
                                 nullptr, nullptr);
    if (!FSelectFile) {
        MessageOpenTableError(name.DatabaseName, selectName, ida->GetLastError());
        return false;
    }
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    // A store in the map's own database is shown by its table name alone. Any other is shown as
    // database and table, for example "DB2 -> Docs".
    const QString location = asc && name.DatabaseName == asc->GetDbProxy(ltGrf)
                                 ? name.TableName
                                 : name.DatabaseName + QStringLiteral(" -> ") + name.TableName;
    QString caption = aCaption + QStringLiteral(" - ") + location;
    if (DocTypes != AllTypes) {
        QStringList plurals;
        for (int t = 0; t < DocumentTypeCount; ++t)
            if (DocTypes & (1u << t))
                plurals << DocumentTypePluralCaptions()[t];
        caption += QStringLiteral(" (") + plurals.join(QStringLiteral(", ")) + u')';
    }
    setWindowTitle(caption);
    // Kept because the entry points hand the caption to the base class once more when they run the
    // dialog.
    FBrowserCaption = caption;

    const std::shared_ptr<ILayerGRF> grf = GrfLayer();
    // The part of the table name before the first underscore is compared with the active layer's
    // table, so a store named Roads_Docs belongs to the layer table Roads. Without an underscore
    // the whole name counts. Letter case is ignored for table and database alike.
    const QString base = name.TableName.section(u'_', 0, 0);
    mniSelectByObjects->setVisible(grf && grf->ActiveDatabaseName().compare(name.DatabaseName, Qt::CaseInsensitive) == 0 &&
                                   grf->ActiveTableName().compare(base, Qt::CaseInsensitive) == 0);
    // Decided once at opening from the objects then selected in the map. UpdateControls does not
    // touch this command.
    mniSelectByObjects->setEnabled(grf && grf->SelectCount() > 0);
    BuildPelmoItems();
    return true;
}

// Empties both menus and the table list first, so it can be run again. Each early return leaves
// the list empty, and UpdateControls takes an empty list as the sign to hide both menus.
void TBrwDocumentSite::BuildPelmoItems()
{
    mniMoveToPelmo->clear();
    mniMoveFromPelmo->clear();
    FPelmoTables.clear();
    const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
    if (!asc)
        return;
    const QString database = asc->GetAppModuleProxy(amPelmo);
    // A server that names no archive database has no archive to offer.
    if (database.isEmpty())
        return;
    TIdaError error;
    const IPelmoInfoFilePtr info =
        TPelmoInfoFile::Open(QStringLiteral("applic"), database, cPelmoInfoTable, true, error);
    if (!info) {
        MessageOpenTableError(database, cPelmoInfoTable, error);
        return;
    }
    FPelmoTables = info->Tables(asc->GetAppName());
    // Walks the list from its end, so the menus show the tables in reverse order. The item carries
    // the original index into FPelmoTables, so the list must not change between building the menus
    // and a click.
    for (int i = int(FPelmoTables.size()) - 1; i >= 0; --i) {
        QString reason;
        // A table the user may not use still gets its items, but disabled and with the reason in
        // the tooltip. The check is made once per table and holds for both directions.
        const bool allowed = asc->SyncTableAccess(database, FPelmoTables[i], false, reason);
        for (QMenu* menu : {mniMoveToPelmo, mniMoveFromPelmo}) {
            QAction* item = menu->addAction(FPelmoTables[i]);
            item->setData(i);
            item->setEnabled(allowed);
            if (!allowed)
                item->setToolTip(reason);
            // The index is captured by value, since the loop has moved on by the time the item is
            // clicked. The two menus differ only in the handler they call.
            if (menu == mniMoveToPelmo)
                connect(item, &QAction::triggered, this, [this, i] { mniMoveToPelmoClick(i); });
            else
                connect(item, &QAction::triggered, this, [this, i] { mniMoveFromPelmoClick(i); });
        }
    }
}

// Stops the preview before the store it shows is closed. The pointers are reset, so a second call
// does nothing more to the files, and RunSite and the destructor can both call it.
void TBrwDocumentSite::CloseFiles()
{
    if (Preview)
        Preview->Abort();
    if (FDocSiteFile)
        FDocSiteFile->Close();
    FDocSiteFile.reset();
    FDocLinkFile.reset();
}

// ---------------------------------------------------------------- class methods

namespace {

// Creates the form, runs Body, closes the files and frees the form; an
// exception is the unexpected-error message.
bool RunSite(const std::function<bool(TBrwDocumentSite&)>& Body)
{
    // False covers a failed opening, a choice the user did not confirm and a caught exception
    // alike, so the caller cannot tell them apart. Body must fetch its results before it returns,
    // because the files are closed right after it.
    try {
        TBrwDocumentSite form;
        const bool result = Body(form);
        form.CloseFiles();
        return result;
    } catch (const Exception& e) {
        ShowDialogException(e, QStringLiteral("TBrwDocumentSite"));
        return false;
    }
}

QString OpenCaption(bool Editable)
{
    return (Editable ? QStringLiteral("Editace") : QStringLiteral("Prohlížení")) +
           QStringLiteral(" úložiště dokumentace");
}

// The zero timer fires once events are processed again, which happens inside the blocking dialog
// call, so this has to be called before that call. The form is the context object of the timer: if
// it is destroyed first, Qt drops the callback and the captured reference is not used.
void WhenShown(TBrwDocumentSite& Form)
{
    if (!TBrwDocumentSite::OnShown)
        return;
    QTimer::singleShot(0, &Form, [&Form] {
        if (TBrwDocumentSite::OnShown)
            TBrwDocumentSite::OnShown(Form);
    });
}

} // namespace

// Browses or edits without returning a choice. The outcome of RunSite is ignored, so a caller
// learns nothing of a failed opening, which the user has already seen as a message.
void TBrwDocumentSite::Execute(const QString& aSessionName, const QString& aDatabaseName, const QString& aTableName,
                               const QString& aPassword, bool aEditable, const TOnGetObjectProc& OnGetObject,
                               const TOnExistObjectProc& OnExistObject)
{
    QList<int32_t> none;
    RunSite([&](TBrwDocumentSite& f) {
        if (!f.OpenFiles(aEditable, OnGetObject, OpenCaption(aEditable), aPassword, aTableName, aDatabaseName,
                         aSessionName, AllTypes, OnExistObject))
            return false;
        WhenShown(f);
        f.InternalMultiExecute(f.FBrowseFile, f.FSelectFile, DocumentSiteWizards(), cBrowserName, aTableName,
                               f.FBrowserCaption);
        return true;
    });
}

// Docs goes in as the documents to mark and comes back as the marks at closing. It stays unchanged
// if the opening fails. SaveSelected has to run inside the body, because ReadSelect still needs
// the open store.
void TBrwDocumentSite::MultiExecute(const QString& aSessionName, const QString& aDatabaseName,
                                    const QString& aTableName, const QString& aPassword, QList<int32_t>& Docs,
                                    bool aEditable, const TOnGetObjectProc& OnGetObject,
                                    const TOnExistObjectProc& OnExistObject)
{
    RunSite([&](TBrwDocumentSite& f) {
        if (!f.OpenFiles(aEditable, OnGetObject, OpenCaption(aEditable), aPassword, aTableName, aDatabaseName,
                         aSessionName, AllTypes, OnExistObject))
            return false;
        f.FillSelection(Docs);
        WhenShown(f);
        f.InternalMultiExecute(f.FBrowseFile, f.FSelectFile, DocumentSiteWizards(), cBrowserName, aTableName,
                               f.FBrowserCaption);
        f.SaveSelected(Docs);
        return true;
    });
}

// DocId goes in as the document to start on and is overwritten only when the user confirms a
// choice. FSelecting is set before the opening so that the editing commands are hidden.
bool TBrwDocumentSite::Select(const QString& aSessionName, const QString& aDatabaseName, const QString& aTableName,
                              const QString& aPassword, int32_t& DocId, TDocumentTypesMask aDocumentTypes)
{
    return RunSite([&](TBrwDocumentSite& f) {
        f.FSelecting = true;
        if (!f.OpenFiles(false, nullptr, QStringLiteral("Výběr dokumentu"), aPassword, aTableName, aDatabaseName,
                         aSessionName, aDocumentTypes, nullptr))
            return false;
        TidaRecordBuffer rec(f.FBrowseFile);
        f.FBrowseFile->SetValue(rec.Data(), QStringLiteral("DocId"), DocId);
        TDocumentSiteRec head;
        // Only an id the store can still read is searched for in the grid's table. For any other
        // id the list opens without being moved to a document.
        if (f.FDocSiteFile->ReadHead(DocId, head)) {
            // The search passes DocId as its sole key value, so the primary index has to be the
            // active one at that moment.
            f.FBrowseFile->ActivatePrimaryIndex();
            f.FBrowseFile->RecordFindF({DocId}, rec.Data(), false);
        }
        WhenShown(f);
        if (!f.InternalSelect(f.FBrowseFile, DocumentSiteWizards(), cBrowserName, aTableName, f.FBrowserCaption,
                              rec.Data()))
            return false;
        DocId = f.FBrowseFile->GetTrueValue(rec.Data(), f.FBrowseFile->FieldIndex(QStringLiteral("DocId"))).toInt();
        return true;
    });
}

// Works like MultiExecute, but read-only and limited to the wanted types. Docs is replaced only
// after the user confirms, so a cancelled dialog leaves the caller's list as it was.
bool TBrwDocumentSite::MultiSelect(const QString& aSessionName, const QString& aDatabaseName,
                                   const QString& aTableName, const QString& aPassword, QList<int32_t>& Docs,
                                   TDocumentTypesMask aDocumentTypes)
{
    return RunSite([&](TBrwDocumentSite& f) {
        f.FSelecting = true;
        if (!f.OpenFiles(false, nullptr, QStringLiteral("Výběr dokumentů"), aPassword, aTableName, aDatabaseName,
                         aSessionName, aDocumentTypes, nullptr))
            return false;
        f.FillSelection(Docs);
        WhenShown(f);
        if (!f.InternalMultiSelect(f.FBrowseFile, f.FSelectFile, DocumentSiteWizards(), cBrowserName, aTableName,
                                   f.FBrowserCaption))
            return false;
        f.SaveSelected(Docs);
        return true;
    });
}

void TBrwDocumentSite::Register()
{
    // "MultiSelect" (with "DocTypes", answering "DocIds") and "Select" (with
    // "DocTypes" and "DocId" in and out) choose; anything else browses.
    RegisterClassCreator(BrwDocumentSiteClass, [](QVariantMap& Params) {
        const QString session = Params.value(QStringLiteral("SessionName")).toString();
        const QString database = Params.value(QStringLiteral("DatabaseName")).toString();
        const QString table = Params.value(QStringLiteral("TableName")).toString();
        const QString password = Params.value(QStringLiteral("Password")).toString();
        // Without "DocTypes" every type is offered. A given mask is cut to the known bits: with
        // twelve types the limit is 0xFFF, so 0x1002 becomes 0x002.
        const TDocumentTypesMask types =
            Params.contains(QStringLiteral("DocTypes"))
                ? TDocumentTypesMask(Params.value(QStringLiteral("DocTypes")).toUInt() & AllTypes)
                : AllTypes;
        // Tested before "Select", so it wins when both are set. "DocIds" also supplies the initial
        // marks, and it is written back only after a confirmed choice.
        if (Params.value(QStringLiteral("MultiSelect")).toBool()) {
            QList<int32_t> docs;
            for (const QVariant& v : Params.value(QStringLiteral("DocIds")).toList())
                docs << v.toInt();
            if (!MultiSelect(session, database, table, password, docs, types))
                return false;
            QVariantList ids;
            for (int32_t d : docs)
                ids << d;
            Params.insert(QStringLiteral("DocIds"), ids);
            return true;
        }
        if (Params.value(QStringLiteral("Select")).toBool()) {
            int32_t doc = Params.value(QStringLiteral("DocId")).toInt();
            if (!Select(session, database, table, password, doc, types))
                return false;
            Params.insert(QStringLiteral("DocId"), doc);
            return true;
        }
        TOnGetObjectProc getObject;
        TOnExistObjectProc existObject;
        // The parameter holds a bare pointer to the caller's structure, which must be alive during
        // this call. Both procedures are copied out of it. Without the parameter they stay empty,
        // and the command that finds objects in the map is then hidden.
        if (void* p = Params.value(QStringLiteral("Objects")).value<void*>()) {
            const auto* objects = static_cast<const TDocumentSiteObjects*>(p);
            getObject = objects->GetObject;
            existObject = objects->ExistObject;
        }
        Execute(session, database, table, password, Params.value(QStringLiteral("Editable")).toBool(), getObject,
                existObject);
        // Browsing has no result to report, so the creator answers true even if the form could not
        // be opened.
        return true;
    });
}

// ---------------------------------------------------------------- showing

void TBrwDocumentSite::FormShow()
{
    // The paste command follows the clipboard when the user comes back from
    // another program.
    FAppActivate = connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState State) {
        // The connection is remembered in FAppActivate so that FormHide can cut it. Otherwise
        // showing the form again would add a second one.
        if (State == Qt::ApplicationActive)
            UpdateControls();
    });
    setAcceptDrops(true);
    TbrwMulti::FormShow();
    LoadTopics();
    // Reads the head of the row focused at the start, so that FSelect and the preview are filled
    // before the user moves.
    FocusChanged();
}

// Ends the connection made in FormShow, so a hidden form no longer reacts when the program is
// activated.
void TBrwDocumentSite::FormHide()
{
    disconnect(FAppActivate);
    TbrwMulti::FormHide();
}

void TBrwDocumentSite::LoadTopics()
{
    if (TopicTree)
        LoadTopicTree(*TopicTree, FDocSiteFile);
}

// Takes the id from the focused row and reads the current head from the store. Without a focused
// row, FSelect becomes an empty head with DocId 0, which ReadSelect, ShellBtnClick and
// mniDocumentEditClick understand as no document.
void TBrwDocumentSite::FocusChanged()
{
    TDocumentSiteRec head;
    const IidaDataSourcePtr source = IdaBrowser->DataSource();
    if (source && IdaBrowser->IsSelected()) {
        TidaRecordBuffer rec(source);
        if (IdaBrowser->GetSelected(rec.Data()) && FDocSiteFile)
            FDocSiteFile->ReadHead(HeadOf(*source, rec.Data()).DocId, head);
    }
    FSelect = head;
    ShowPreview(false);
}

// True under the same conditions in which ReadSelect has something to deliver: a focused row, or
// marks in a mode that allows them. The commands enabled by it therefore do not start on nothing.
bool TBrwDocumentSite::HasRecord() const
{
    return IdaBrowser->IsSelected() || (MultiMode() && FSelectFile && FSelectFile->GetRecordCount() > 0);
}

bool TBrwDocumentSite::TopicVisible() const { return mniShowTopic->isChecked(); }
bool TBrwDocumentSite::PreviewVisible() const { return mniShowPrevirew->isChecked(); }
bool TBrwDocumentSite::TopicDescendants() const { return TopicDescendntsMnu->isChecked(); }

// Tells whether the paste command has something it can take, trying the program's own formats
// first, then files, then text.
bool TBrwDocumentSite::ClipboardAccepted()
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* mime = clipboard ? clipboard->mimeData() : nullptr;
    if (!mime)
        return false;
    if (mime->hasFormat(ClipFormat()) || mime->hasFormat(RegisterClipboardFormat(cDocumentLinksClipFormat)))
        return true;
    if (mime->hasUrls()) {
        const QList<QUrl> urls = mime->urls();
        // One address that is not a local file rejects the whole list. The test for an empty list
        // is needed because all_of is true for no elements.
        if (!urls.isEmpty() && std::all_of(urls.begin(), urls.end(), [](const QUrl& U) { return U.isLocalFile(); }))
            return true;
    }
    return mime->hasText() && mime->text().startsWith(QLatin1String("http://"));
}

// Works out the state of the commands from the mode, the right to edit, the presence of a record
// and the link file. As a rule, a command that has no place in the mode is hidden, and one that
// merely cannot run now is disabled. It has to be called after a change to any of these inputs,
// including the check marks of the panels.
void TBrwDocumentSite::UpdateControls()
{
    TbrwMulti::UpdateControls();
    // A call that comes before the constructor has created the actions ends here.
    if (!mniDocumentShow)
        return;
    // FSelecting is set by Select and MultiSelect, so both count as selecting here, whatever
    // SelectMode answers for the dialog in use.
    const bool selecting = SelectMode() || FSelecting;
    const bool record = HasRecord();
    const bool links = bool(FDocLinkFile);
    const bool topics = TopicVisible();
    // A disabled action also ignores its shortcut, so switching the command off here blocks keys
    // such as Delete or Ctrl+V as well.
    const auto set = [](QAction* A, bool Visible, bool Enabled) {
        A->setVisible(Visible);
        A->setEnabled(Enabled);
    };
    set(mniDocumentsIn->menuAction(), !selecting, FEditable);
    sepDocumentsIn->setVisible(!selecting);
    for (QAction* a : {mniDocumentsLoad, mniDocumentsImport, mniDocumentsCopyFromServer, mniDocumentsCopyFromLocal})
        a->setEnabled(FEditable);
    set(mniDocumentAddUrl, true, FEditable);
    set(mniDocumentsOut->menuAction(), !selecting, FEditable);
    sepDocumentsOut->setVisible(!selecting);
    for (QAction* a : {mniDocumentsSave, mniDocumentsExport, mniDocumentsCopyToServer, mniDocumentsCopyToLocal})
        a->setEnabled(FEditable);
    set(mniDocumentShow, true, record);
    for (QAction* a : {mniDocumentEdit, mniDocumentsDelete, mniConversionPictures->menuAction(), mniEditUrl})
        set(a, !selecting, FEditable && record);
    sepDocumentEdit->setVisible(!selecting);
    set(mniDocumentsCut, FEditable && !selecting, FEditable && record);
    set(mniDocumentsCopy, !selecting, record);
    set(mniDocumentsPaste, FEditable && !selecting, FEditable && ClipboardAccepted());
    // The archive menus need a link file, because moving documents redirects their links, and at
    // least one archive table listed by BuildPelmoItems.
    const bool pelmo = !selecting && links && !FPelmoTables.isEmpty();
    for (QAction* a : {mniMoveToPelmo->menuAction(), mniMoveFromPelmo->menuAction()})
        set(a, pelmo, FEditable);
    sepMoveToPelmo->setVisible(pelmo);
    sepMoveFromPelmo->setVisible(pelmo);
    set(mniObjectsReport, links, record);
    sepObjectsReport->setVisible(links);
    set(mniCrossTest, FEditable, true);
    sepCrossTest->setVisible(FEditable);
    // Finding an object in the map needs the link file for the links and the caller's procedure to
    // reach the object. Without either one the command disappears together with its separator.
    const bool view = !selecting && links && bool(FOnGetObject);
    set(mniObjectsView, view, record);
    sepObjectsView->setVisible(view);
    ShellBtn->setEnabled(record);
    UpdateTopicControls();
    if (TopicPnl)
        TopicPnl->setVisible(topics);
    if (Preview)
        Preview->setVisible(PreviewVisible());
}

// ---------------------------------------------------------------- shared routines

int TBrwDocumentSite::ReadSelect(TProgressMode ProgressMode, const QString& Caption, const TDocumentSiteProc& Proc)
{
    // Calls Proc for each marked document, or for the focused one when nothing is marked. Answers
    // 0 when the walk ended normally, also if there was nothing to do, 1 when the user interrupted
    // it and 2 after an exception, including one thrown by Proc.
    try {
        const int marked = MultiMode() && FSelectFile ? FSelectFile->GetRecordCount() : 0;
        if (marked > 0) {
            ProgressInit(ProgressMode, marked, Caption, cSelectQuestion);
            TProgressDoneGuard done;
            const int size = FSelectFile->GetRecordSize();
            // One buffer for a thousand records, filled anew for each batch. Record i starts at i
            // times the record size, which is how the loop below finds it.
            std::vector<char> block(size_t(size) * SelectBatch, 0);
            // The index and the first position have to be set before the reading, so that the walk
            // starts at the beginning wherever the grid has left the table.
            FSelectFile->ActivatePrimaryIndex();
            FSelectFile->First();
            int read = 0;
            while (FSelectFile->RecordsRead(block.data(), SelectBatch, read, true, rdForward)) {
                // The whole batch is released, also when the walk stops in it.
                const auto release = qScopeGuard([&] {
                    for (int i = 0; i < read; ++i)
                        FSelectFile->RecordNull(block.data() + size_t(size) * size_t(i));
                });
                for (int i = 0; i < read; ++i) {
                    const void* rec = block.data() + size_t(size) * size_t(i);
                    TDocumentSiteRec head;
                    // The row supplies only the id. The head is read afresh from the store, so
                    // Proc gets the current data, and a document that can no longer be read is
                    // passed over.
                    if (FDocSiteFile->ReadHead(HeadOf(*FSelectFile, rec).DocId, head))
                        Proc(head);
                    // Counted for passed-over documents too, since the progress was set up for the
                    // number of marked rows.
                    ProgressIncrement(1);
                    // Asked after each document, so the one in progress is finished. On the way
                    // out the guards release the batch and end the progress.
                    if (ProgressInterrupted())
                        return 1;
                }
            }
            return 0;
        }
        // Nothing is marked, so the focused document stands in for the selection. No progress is
        // shown for a single document.
        if (FSelect.DocId != 0)
            Proc(FSelect);
        return 0;
    } catch (const std::exception& e) {
        // The cause goes to the log and the caller gets the number 2 instead of the exception.
        WriteLogLine(mtErr, QStringLiteral("TBrwDocumentSite.ReadSelect: ") + QString::fromUtf8(e.what()));
        return 2;
    }
}

// Replaces Docs with the ids ReadSelect delivers and does not add to it. If nothing is marked, the
// focused document counts: with document 7 focused the result is the single id 7.
void TBrwDocumentSite::SaveSelected(QList<int32_t>& Docs)
{
    QList<int32_t> docs;
    docs.reserve(16);
    ReadSelect(pmNone, QString(), [&](const TDocumentSiteRec& Head) { docs << Head.DocId; });
    docs.squeeze();
    Docs = docs;
}

// Marks the given documents by copying their rows from the store into the selection table in one
// query. It has to run after OpenFiles, which creates that table, and before the dialog is shown.
// An empty list leaves the selection empty.
void TBrwDocumentSite::FillSelection(const QList<int32_t>& Docs)
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    if (Docs.isEmpty() || !ida || !FSelectFile || !FDocSiteFile)
        return;
    QStringList numbers;
    for (int32_t d : Docs)
        numbers << QString::number(d);
    // Ids 3 and 8 end the query with "WHERE DocId in (3,8)". An id given twice still copies one
    // row, and an id missing in the store copies none. "SELECT *" relies on both tables having the
    // same fields in the same order.
    const QString sql = QStringLiteral("INSERT INTO ") + SqlQuotedIdent(FSelectFile->GetName()) +
                        QStringLiteral(" SELECT * FROM ") + SqlQuotedIdent(FDocSiteFile->GetTableName()) +
                        QStringLiteral(" WHERE DocId in (") + numbers.join(u',') + u')';
    // A failure is reported, but the caller goes on and the form opens without these marks.
    if (!ida->ExecQuery(FSessionName, FDocSiteFile->GetDatabaseName(), FDocSiteFile->GetPassword(), sql, FillTimeout))
        MessageError(QStringLiteral("Chyba při vykonání naplňovacího dotazu"));
}

// Stores an address as a new document. Topic and comment come from Head, while the id, type and
// creation data are set here whatever Head holds. DocId is written only when the store reports
// lrOK, so after an error the caller's value is untouched.
TReadResult WriteUrlDocument(const IDocumentSiteFilePtr& Store, const TDocumentSiteRec& Head, QString Address,
                             int32_t& DocId)
{
    if (!Address.contains(u'\\') && !Address.startsWith(QLatin1String("http://")))
        Address.prepend(QStringLiteral("http://"));
    TDocumentSiteRec doc;
    doc.DocId = Store->UniqueDocId();
    doc.Topic = Head.Topic;
    doc.Caption = Head.Caption.isEmpty() ? Address.mid(7) : Head.Caption;
    doc.DocType = dtUrl;
    // A date of 0 means none was given, and the current time is used.
    doc.AcquisitionDate = Head.AcquisitionDate != 0 ? Head.AcquisitionDate : Now();
    doc.Comment = Head.Comment;
    doc.History.CreationTime = Now();
    doc.History.CreationUser = Map && Map->GetSysAdmin() ? Map->GetSysAdmin()->ActiveUser() : 0;
    // The document's content is not the bare address but what DocumentUrlContent makes of it,
    // handed over as a memory stream.
    const TReadResult r = Store->WriteDoc(doc, NewMemoryIStream(DocumentUrlContent(Address)), pmNone, QString());
    if (r == lrOK)
        DocId = doc.DocId;
    return r;
}

// Asks for the address first and then for the head. Cancelling either one ends the command before
// anything is written.
void TBrwDocumentSite::mniDocumentAddUrlClick()
{
    if (!FEditable || !FDocSiteFile)
        return;
    QString address = QStringLiteral("http://");
    if (!TInputEditDlg::Execute(QStringLiteral("Nový odkaz do internetu"), QStringLiteral("URL"), 400, address, 0,
                                ipRequired))
        return;
    int32_t docId = 0;
    {
        // The inner scope ends the archive block before the grid is reread. The early returns
        // inside it end the block as well.
        TArchiveMemoryBlock block(QStringLiteral("přidání odkazu na URL"), {FDocSiteFile->GetDatabaseName()});
        TDocumentSiteRec head;
        if (!NewDocumentHead(head, QStringLiteral("Vložit odkaz na stránku ze schránky?")))
            return;
        if (WriteUrlDocument(FDocSiteFile, head, address, docId) != lrOK) {
            MessageError(FDocSiteFile->GetLastErrorStr());
            return;
        }
    }
    IdaBrowser->RereadRecords();
    UpdateControls();
    ShowPreview(true);
}

void TBrwDocumentSite::mniDocumentsImportClick()
{
    if (!FDocSiteFile || !TopicTree)
        return;
    // Code 0 is the base topic, as StoredProcedure also reads it, so without a focused topic the
    // import goes there.
    int32_t topic = 0;
    QString name;
    if (PVirtualNode node = TopicTree->FocusedNode())
        if (const auto* t = TopicTree->GetNodeData<TDocumentTopicNode>(node)) {
            topic = t->Code;
            name = t->Name;
        }
    if (!TfrmImportDocs::Execute(topic, name, FDocSiteFile))
        return;
    // The new subtopics join the tree as the user left it.
    ReloadTopicsKeepingLayout();
    IdaBrowser->RereadRecords();
    UpdateControls();
    ShowPreview(true);
}

// Prepares the head of a document about to be added, with the focused topic preset. The dialog
// appears only if the configuration asks for it; otherwise the preset head is accepted as it is.
// Returns false if the user cancels, and Head is then unchanged.
bool TBrwDocumentSite::NewDocumentHead(TDocumentSiteRec& Head, const QString& Caption)
{
    TDocumentSiteRec empty;
    if (TopicTree) {
        if (PVirtualNode node = TopicTree->FocusedNode())
            if (const auto* topic = TopicTree->GetNodeData<TDocumentTopicNode>(node))
                empty.Topic = topic->Code;
    }
    const std::shared_ptr<ICfgMgr> cfg = Map ? Map->GetCfg() : nullptr;
    if (!cfg || !cfg->GetDocument().NewDocumentDlg) {
        Head = empty;
        return true;
    }
    // Two equal heads go into the dialog, and only the first is taken back as the result.
    TDocumentSiteRecs recs{empty, empty};
    if (!TfrmDocument::Execute(true, FDocSiteFile, recs, Caption))
        return false;
    Head = recs.first();
    return true;
}

// Does nothing while the preview is hidden, so moving through the grid then loads no documents. A
// mere change of focus passes false, while commands that may have changed the document, or have
// just shown the panel, pass true.
void TBrwDocumentSite::ShowPreview(bool Force)
{
    if (Preview && FDocSiteFile && PreviewVisible())
        Preview->Execute(FSessionName, FDocSiteFile->GetFullName(), FSelect, Force);
}

// Deletes the links that point to the given documents. Without a link file there are none to
// delete. An interruption stops the walk, and the links already deleted stay deleted.
void TBrwDocumentSite::RemoveDocumentLinks(const QList<int32_t>& Docs)
{
    if (!FDocLinkFile)
        return;
    ProgressInit(pmProgress, int(Docs.size()), QStringLiteral("Mazání vazeb na dokumenty"), cSelectQuestion);
    TProgressDoneGuard done;
    for (const int32_t doc : Docs) {
        const TDocumentLink link{QString(), doc};
        // The order of the two tests matters: the question is put only for a document that has
        // links.
        if (FDocLinkFile->AnyObject(link) &&
            ProgressQuestion(QStringLiteral("DeleteLink"), QStringLiteral("Odstranit odkazy na dokumenty?")))
            FDocLinkFile->DeleteObjectLinks(link);
        ProgressIncrement(1);
        if (ProgressInterrupted())
            break;
    }
}

// ---------------------------------------------------------------- calculated columns

void TBrwDocumentSite::StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value)
{
    // The base class fills in Value first, and the branches below replace it for the columns they
    // know. A column without a branch keeps the value of the base. Names are compared in lower
    // case, so the spelling in the wizard table may differ in case.
    TbrwMulti::StoredProcedure(Rec, FieldIndex, FieldName, Value);
    const QString name = FieldName.toLower();
    const auto topicName = [this](int32_t Code) {
        if (Code == 0)
            return cBaseTopicCaption;
        return FDocSiteFile ? FDocSiteFile->ReadTopic(Code, QStringLiteral("???")) : QStringLiteral("???");
    };
    // The grid's own source describes the layout of Rec. FBrowseFile stands in as long as the grid
    // has none.
    const IidaDataSourcePtr source = IdaBrowser->DataSource() ? IdaBrowser->DataSource() : FBrowseFile;
    const auto stored = [&](const char* Field) {
        return source ? source->GetTrueValue(Rec, source->FieldIndex(QString::fromLatin1(Field))) : QVariant();
    };
    if (name == QLatin1String("topic")) {
        Value = topicName(Value.toInt());
    } else if (name == QLatin1String("doctype")) {
        Value = DocumentTypeCaptions()[std::min(Value.toUInt() % 128, uint(DocumentTypeCount - 1))];
    } else if (name == QLatin1String("creationuser") || name == QLatin1String("updateuser")) {
        if (const std::shared_ptr<ISysAdminMgr> admin = Map ? Map->GetSysAdmin() : nullptr)
            Value = admin->GetUserName(Value.toUInt());
    } else if (name == QLatin1String("objectcount")) {
        // Without a link file the value is invalid, so the cell can be told from one with a count
        // of 0.
        Value = FDocLinkFile ? QVariant(FDocLinkFile->CountObjects({FDocSite, stored("DocId").toInt()})) : QVariant();
    } else if (name == QLatin1String("picture")) {
        // The whole content of the document is read into memory here, so it is done for pictures
        // only. If the reading fails, Value keeps what the base class set.
        if (FDocSiteFile && TDocumentType(stored("DocType").toUInt()) == dtPicture) {
            const IStreamPtr data = NewMemoryIStream();
            if (FDocSiteFile->ReadDocData(stored("DocId").toInt(), data, pmNone, QString(), nullptr) == lrOK)
                Value = QVariant::fromValue(data);
        }
    } else if (name == QLatin1String("fullname")) {
        const int32_t topic = stored("Topic").toInt();
        // Topic and caption are joined by a backslash: topic Bridges and caption North give
        // "Bridges\North". The outer QString turns the joined expression into a real string before
        // it goes into the variant.
        Value = QString(topicName(topic) + u'\\' + stored("Caption").toString());
    }
}

// ---------------------------------------------------------------- configuration

void TBrwDocumentSite::LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    // Without a storage the settings made in the constructor stay in force.
    TbrwMulti::LoadConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    LoadTopics();
    // setChecked runs none of the click handlers, so the restored marks take effect through the
    // UpdateControls call at the end. A missing key counts as checked.
    TopicDescendntsMnu->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("TopicDescendnts"), true));
    mniShowTopic->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("TopicVisible"), true));
    mniShowPrevirew->setChecked(Cfg->ReadBoolean(Section, QStringLiteral("PreviewVisible"), true));
    FFileTypeIndex = Cfg->ReadInteger(Section, QStringLiteral("FileTypeIndex"), 1);
    FPelmoLink.DatabaseName = Cfg->ReadString(Section, QStringLiteral("Pelmolink-DatabaseName"), QString());
    FPelmoLink.TableName = Cfg->ReadString(Section, QStringLiteral("Pelmolink-TableName"), QString());
    UpdateControls();
}

// The mirror of LoadConfiguration. The keys have to match it letter for letter, otherwise a stored
// setting is not found and the default returns.
void TBrwDocumentSite::SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section)
{
    TbrwMulti::SaveConfiguration(Cfg, Section);
    if (!Cfg)
        return;
    Cfg->WriteBoolean(Section, QStringLiteral("TopicDescendnts"), TopicDescendants());
    Cfg->WriteBoolean(Section, QStringLiteral("TopicVisible"), TopicVisible());
    Cfg->WriteBoolean(Section, QStringLiteral("PreviewVisible"), PreviewVisible());
    Cfg->WriteInteger(Section, QStringLiteral("FileTypeIndex"), FFileTypeIndex);
    Cfg->WriteString(Section, QStringLiteral("Pelmolink-DatabaseName"), FPelmoLink.DatabaseName);
    Cfg->WriteString(Section, QStringLiteral("Pelmolink-TableName"), FPelmoLink.TableName);
}

// ---------------------------------------------------------------- commands of this form

void TBrwDocumentSite::ShellBtnClick()
{
    // Opens the focused document only, even if others are marked.
    if (FDocSiteFile && FSelect.DocId != 0)
        TFrmDocumentPreview::Shell(FSessionName, FDocSiteFile->GetFullName(), FSelect);
}

void TBrwDocumentSite::ConfigBtnClick()
{
    const std::shared_ptr<ICfgMgr> cfg = Map ? Map->GetCfg() : nullptr;
    if (cfg)
        cfg->EditCfg(ActiveUser(), QStringLiteral("Environment\\Documents"));
}

void TBrwDocumentSite::mniShowPrevirewClick()
{
    // Work in progress is stopped before the panel changes its visibility. When the preview comes
    // back it is forced, because ShowPreview has skipped the changes of focus in the meantime.
    Preview->Abort();
    UpdateControls();
    if (PreviewVisible())
        ShowPreview(true);
}

void TBrwDocumentSite::mniShowTopicClick()
{
    ChangeTopics();
    UpdateControls();
}

void TBrwDocumentSite::mniDocumentShowClick()
{
    // The heads are collected first and shown together, with the dialog opened for reading only.
    // An empty selection opens no dialog.
    TDocumentSiteRecs heads;
    ReadSelect(pmNone, QString(), [&](const TDocumentSiteRec& Head) { heads << Head; });
    if (!heads.isEmpty())
        TfrmDocument::Execute(false, FDocSiteFile, heads, QStringLiteral("Obsah hlaviček dokumentů"));
}

// Collects the heads, lets the dialog change them in place and then writes them one at a time.
// Nothing is written before the dialog is confirmed.
void TBrwDocumentSite::mniDocumentEditClick()
{
    TDocumentSiteRecs heads;
    ReadSelect(pmNone, QString(), [&](const TDocumentSiteRec& Head) { heads << Head; });
    const QString caption = QStringLiteral("Změna hlaviček dokumentů");
    if (heads.isEmpty() || !TfrmDocument::Execute(true, FDocSiteFile, heads, caption))
        return;
    {
        // The scope ends the progress and the archive block before the grid is reread.
        TArchiveMemoryBlock block(QStringLiteral("editace hlavičky dokumentů"), {FDocSiteFile->GetDatabaseName()});
        ProgressInit(pmProgress, int(heads.size()), caption, cSelectQuestion);
        TProgressDoneGuard done;
        for (const TDocumentSiteRec& head : heads) {
            // A head that cannot be written is noted as an error in the progress, and the walk
            // goes on with the next one.
            if (FDocSiteFile->ModifyHead(head)) {
                // FSelect is a copy and has to follow the change, or the forced preview below
                // would show the old head. With no document focused it takes over a changed one.
                if (head.DocId == FSelect.DocId || FSelect.DocId == 0)
                    FSelect = head;
                // The selection table holds copies of the rows too, so the changed head is put
                // there as well.
                PutHeadRow(FSelectFile, {head.DocId}, head, false);
            } else {
                ProgressError(QStringLiteral("Dokument ") + QString::number(head.DocId) +
                              QStringLiteral(": Chyba při změně záznamu hlavičky dokumentu!"));
            }
            ProgressIncrement(1);
            // Heads written before the interruption stay changed.
            if (ProgressInterrupted())
                break;
        }
    }
    IdaBrowser->RereadRecords();
    UpdateControls();
    ShowPreview(true);
}

// ---------------------------------------------------------------- batch edits of pictures

void TBrwDocumentSite::ModifySelected(
    const QString& Caption, TDocumentType Type, const std::function<TPictureStepResult(TDocumentSiteRec& Head)>& Step,
    const std::function<QString(const TDocumentSiteRec& Head, TPictureStepResult Error)>& ErrorText)
{
    // The common frame of the batch edits: it walks the selection, lets Step treat one document
    // and reacts to its result. Marked documents of another type are passed over without a
    // message. Step is expected to store the change itself; here only the copies in FSelectFile
    // and FSelect are brought up to date.
    if (!FDocSiteFile)
        return;
    {
        TArchiveMemoryBlock block(Caption, {FDocSiteFile->GetDatabaseName()});
        const IidaTablePtr selection = FSelectFile;
        ReadSelect(pmProgress, Caption, [&](const TDocumentSiteRec& Head) {
            if (Head.DocType != Type || ProgressInterrupted())
                return;
            // Step changes this copy, while Head stays as it was read and names the document in an
            // error text.
            TDocumentSiteRec head = Head;
            switch (const TPictureStepResult r = Step(head)) {
            case psChanged:
                PutHeadRow(selection, {head.DocId}, head, false);
                if (FSelect.DocId == head.DocId)
                    FSelect = head;
                break;
            case psAbort:
                // Only raises the signal. ReadSelect notices it after this document and ends the
                // walk.
                ProgressInterrupt();
                break;
            case psReadError:
            case psWriteError:
                // An error concerns this one document, and the following ones are still treated.
                ProgressError(ErrorText(Head, r));
                break;
            case psUnchanged:
            case psSkipped:
                break;
            }
        });
    }
    IdaBrowser->RereadRecords();
    UpdateControls();
    ShowPreview(true);
}

// Joins ModifySelected with ModifyOnePicture, which does the work on a single picture with Proc,
// and supplies the wording of the errors.
void TBrwDocumentSite::ModifySelectedPictures(const QString& Caption, const TModifyPictureProc& Proc)
{
    if (!FDocSiteFile)
        return;
    ModifySelected(
        Caption, dtPicture,
        [&](TDocumentSiteRec& Head) {
            return ModifyOnePicture(FDocSiteFile, Head, Caption, FDocSiteFile->GetTableName(), Proc);
        },
        [&](const TDocumentSiteRec& Head, TPictureStepResult Error) {
            // Topic 0 is left out of the name, so a document there is reported by its source name
            // alone. Elsewhere the topic comes first, as in "Bridges\a.jpg".
            const QString topic =
                Head.Topic == 0 ? QString() : FDocSiteFile->ReadTopic(Head.Topic, QStringLiteral("???"));
            const QString name = topic.isEmpty() ? Head.SourceName : topic + u'\\' + Head.SourceName;
            return (Error == psReadError ? QStringLiteral("Chyba při čtení dokumentu ")
                                         : QStringLiteral("Chyba při zápisu dokumentu ")) +
                   name + QStringLiteral(": ") + FDocSiteFile->GetLastErrorStr();
        });
}

// RunPictureCommand turns the command and its tag into a caption and a procedure for one picture,
// and hands both to the callback. If it does not call back, no document is touched.
void TBrwDocumentSite::RunPictures(int Command, int Tag)
{
    RunPictureCommand(TPictureCommand(Command), Tag, [this](const QString& Caption, const TModifyPictureProc& Proc) {
        ModifySelectedPictures(Caption, Proc);
    });
}

// Resizing has no variants, so its tag is 0. The three commands below pass on the tag set up with
// their menu items in the constructor.
void TBrwDocumentSite::mniResizePicturesClick() { RunPictures(pcResize, 0); }
void TBrwDocumentSite::mniRotatePicturesClick(int Tag) { RunPictures(pcRotate, Tag); }
void TBrwDocumentSite::mniFlipPicturesClick(int Tag) { RunPictures(pcFlip, Tag); }
void TBrwDocumentSite::mniFormatPictureClick(int Tag) { RunPictures(pcFormat, Tag); }

// Opens the environment settings for the active user, and does nothing when there is no
// configuration service.
void TBrwDocumentSite::actJpgSettingsExecute()
{
    if (const std::shared_ptr<ICfgMgr> cfg = Map ? Map->GetCfg() : nullptr)
        cfg->EditCfg(ActiveUser(), QStringLiteral("Environment"));
}
