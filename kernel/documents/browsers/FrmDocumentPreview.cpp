/*
 * Shows a stored document inside a frame with three pages: a state text, a zoomable picture and a
 * viewer. Execute only notes the selection; a timer takes it up after a short pause, and
 * RunPreview extracts the document into a temporary file and picks the page by its type.
 * Extraction runs on the main thread and lets events through from ProgressProc, so a new selection
 * can arrive in the middle; FAbort stops the running extraction and FExtracting keeps a timer beat
 * from starting a second one. FPreviewFileName is empty until an extraction has succeeded. Shell,
 * apart from all this, extracts a document and opens it in the system's viewer.
 */
#include "kernel/documents/browsers/FrmDocumentPreview.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/PictureCaptions.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/base/services/CfgMgr.h"
#include "kernel/base/services/SysAdminMgr.h"
#include "kernel/controls/GradientMeter.h"
#include "kernel/controls/Resources.h"
#include "kernel/controls/SystemRoutines.h"
#include "kernel/documents/browsers/DocumentViewer.h"
#include "kernel/documents/metadata/ImageMetadata.h"
#include "kernel/documents/metadata/gui/FrmExif.h"
#include "kernel/documents/store/CalibrationRecs.h"
#include "kernel/documents/store/DocumentRoutines.h"
#include "kernel/documents/store/DocumentSiteFile.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <cmath>

// Stands outside the unnamed namespace because Q_INIT_RESOURCE declares a function of its own and
// cannot be used inside a namespace.
static void initDocumentsBrowsersResources()
{
    Q_INIT_RESOURCE(documents_browsers);
}

namespace {

// The timer's beat and the pause after a selection before the extraction
// starts, so that scrolling through a list extracts only the last document.
constexpr int PreviewTimerMs = 100;
// Checked on the 100 ms beat, so a selection is normally taken up some 300 to 400 ms after the
// last click in a list.
constexpr int PreviewDelayMs = 300;
// How often the extraction shows its progress and lets events through.
constexpr int ProgressIntervalMs = 100;
// What the player pages leave of the viewer for its frame and controls.
constexpr int PlayerMargin = 28;

const QString cStateAbort = QStringLiteral("Přerušeno uživatalem");
const QString cStateShellError = QStringLiteral("Chyba při spuštění prohlížeče dokumentu!");
const QString cStateShellDone = QStringLiteral("Spuštěno v externím prohlížeči");
const QString cStateNoUrl = QStringLiteral("Nenalezena adresa URL");

// Falls back to a default-built configuration when there is no map or no configuration service, so
// callers need no test of their own.
TDocumentCfg DocumentCfg()
{
    const std::shared_ptr<ICfgMgr> cfg = Map ? Map->GetCfg() : nullptr;
    return cfg ? cfg->GetDocument() : TDocumentCfg();
}

// Takes bytes: 1536 is passed on for formatting as 1.5.
QString KiloBytes(int64_t Size) { return FloatToStrGrouped(1, true, double(Size) / 1024.0); }

QCursor MapCursorImage(const QString& Name) { return Screen::CursorImage(MapCursor(Name)); }

// The widget the picture is painted on; its mouse goes to the frame.
class TPaintBox : public QWidget
{
public:
    TPaintBox(TFrmDocumentPreview* Frame, QWidget* Parent) : QWidget(Parent), FFrame(Frame)
    {
        setObjectName(QStringLiteral("PaintBox"));
        setMouseTracking(true);
        setToolTip(QStringLiteral("levá myš: zvětšit, pravá myš:  zmenšit, prostřední: posun výřezu "));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        FFrame->PaintBoxPaint(p);
    }
    // The events are passed on in the box's own coordinates, rounded to whole pixels. FPicturePos
    // and the drag points are kept in the same coordinates.
    void mousePressEvent(QMouseEvent* e) override { FFrame->PaintBoxMouseDown(e->button(), e->position().toPoint()); }
    void mouseMoveEvent(QMouseEvent* e) override { FFrame->PaintBoxMouseMove(e->position().toPoint()); }
    void mouseReleaseEvent(QMouseEvent* e) override { FFrame->PaintBoxMouseUp(e->position().toPoint()); }
    void leaveEvent(QEvent*) override { FFrame->PaintBoxMouseLeave(); }

private:
    // Not owned. The box sits on a page inside this frame, so the frame outlives it.
    TFrmDocumentPreview* FFrame;
};

// Reads "URL" of the section "InternetShortcut" of a shortcut file in the
// ANSI code page.
QString ShortcutUrl(const QString& FileName)
{
    QFile f(FileName);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    bool inSection = false;
    // The pair \r\n comes first in the pattern, so a Windows line end counts as one break and not
    // as two.
    for (const QString& raw : AnsiDecode(f.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        const QString line = raw.trimmed();
        if (line.startsWith(u'[')) {
            // Any section header sets the flag anew, so a URL entry in another section is passed
            // over.
            inSection = line.compare(QLatin1String("[InternetShortcut]"), Qt::CaseInsensitive) == 0;
            continue;
        }
        // Splits at the first equals sign, so an address may contain more of them: "URL=x?a=1"
        // gives "x?a=1". The whole key is compared, which keeps "BaseURL" from matching, and eq >
        // 0 refuses a line without a key.
        const qsizetype eq = line.indexOf(u'=');
        if (inSection && eq > 0 && line.left(eq).trimmed().compare(QLatin1String("URL"), Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return QString();
}

// The file beside File with the extension Ext (with its dot).
QString Beside(const QString& File, const QString& Ext)
{
    // Drops only the last extension: "Prev_a.b.avi" with ".htm" gives "Prev_a.b.htm".
    const QFileInfo fi(File);
    return fi.dir().filePath(fi.completeBaseName() + Ext);
}

} // namespace

// A replaceable function, as is CreateViewer below: whoever sets another one decides what happens
// with an address or file that would go to the system. It returns false when the opening failed,
// and the callers report that.
std::function<bool(const QUrl& Url)> TFrmDocumentPreview::OpenUrl = [](const QUrl& Url) {
    return QDesktopServices::openUrl(Url);
};

std::function<IDocumentViewer*(QWidget* Parent)> TFrmDocumentPreview::CreateViewer = [](QWidget* Parent) {
    return static_cast<IDocumentViewer*>(new TDocumentViewer(Parent));
};

// Makes a bare file name from the stored source name, or a generated one such as Prefix + "Doc17"
// + the type's default extension for document 17. The callers put the temporary folder in front.
QString DocumentTargetName(const TDocumentSiteRec& Doc, const QString& Prefix)
{
    QString name = Doc.SourceName;
    // Cuts any folder, with either kind of slash. Without a slash both searches give -1, and
    // mid(0) keeps the whole name.
    name = name.mid(std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\')) + 1);
    name.remove(QStringLiteral(".."));
    // The name must still have a base and an extension after the cleaning. ".jpg" has no base, and
    // "a..jpg" has become "ajpg" without an extension, so both take the generated name. Links take
    // it whatever they are called.
    if (!QFileInfo(name).suffix().isEmpty() && !QFileInfo(name).completeBaseName().isEmpty() && Doc.DocType != dtUrl)
        return Prefix + name;
    return Prefix + QStringLiteral("Doc") + QString::number(Doc.DocId) + DocumentTypeDefaultExts()[Doc.DocType];
}

// Builds the three pages in the order their indexes are used throughout: 0 state, 1 picture, 2
// viewer. Inserting a page in between would break every setCurrentIndex and the test of the
// currentChanged handler.
TFrmDocumentPreview::TFrmDocumentPreview(QWidget* Owner) : TxFrame(Owner)
{
    initDocumentsBrowsersResources();
    setObjectName(QStringLiteral("FrmDocumentPreview"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    sttName = new QLabel(QStringLiteral("Bez náhledu"), this);
    sttName->setObjectName(QStringLiteral("sttName"));
    QFont bold = sttName->font();
    bold.setBold(true);
    sttName->setFont(bold);
    sttName->setFrameShape(QFrame::Panel);
    sttName->setFrameShadow(QFrame::Sunken);
    root->addWidget(sttName);

    auto* pnlPreview = new QWidget(this);
    pnlPreview->setObjectName(QStringLiteral("pnlPreview"));
    auto* previewLayout = new QVBoxLayout(pnlPreview);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    pgcDocument = new QStackedWidget(pnlPreview);
    pgcDocument->setObjectName(QStringLiteral("pgcDocument"));
    previewLayout->addWidget(pgcDocument);
    root->addWidget(pnlPreview, 1);

    // Page 0: the state.
    shtNone = new QWidget;
    shtNone->setObjectName(QStringLiteral("shtNone"));
    auto* noneLayout = new QVBoxLayout(shtNone);
    NonePnl = new QWidget(shtNone);
    NonePnl->setObjectName(QStringLiteral("NonePnl"));
    auto* pnl = new QVBoxLayout(NonePnl);
    imgPreview = new QLabel(NonePnl);
    imgPreview->setObjectName(QStringLiteral("imgPreview"));
    imgPreview->setAlignment(Qt::AlignCenter);
    imgPreview->setPixmap(QIcon::fromTheme(QStringLiteral("document-preview")).pixmap(48));
    lblError = new QLabel(NonePnl);
    lblError->setObjectName(QStringLiteral("lblError"));
    lblError->setFont(bold);
    lblError->setAlignment(Qt::AlignCenter);
    lblError->setWordWrap(true);
    PnlProgress = new QWidget(NonePnl);
    PnlProgress->setObjectName(QStringLiteral("PnlProgress"));
    auto* progress = new QVBoxLayout(PnlProgress);
    gmtMeter = new TGradientMeter(PnlProgress);
    gmtMeter->setObjectName(QStringLiteral("gmtMeter"));
    gmtMeter->setMinimumHeight(16);
    progress->addWidget(gmtMeter);
    PnlProgress->hide();
    pnl->addStretch(1);
    pnl->addWidget(imgPreview);
    pnl->addWidget(lblError);
    pnl->addWidget(PnlProgress);
    pnl->addStretch(1);
    noneLayout->addWidget(NonePnl);
    // A press goes to the widget under the mouse, so the filter sits on the page, the panel and
    // both labels. eventFilter compares with the same four; a widget added here has to be added
    // there too.
    for (QWidget* w : {shtNone, NonePnl, static_cast<QWidget*>(imgPreview), static_cast<QWidget*>(lblError)})
        w->installEventFilter(this);
    pgcDocument->addWidget(shtNone);

    // Page 1: the picture.
    shtPicture = new QWidget;
    shtPicture->setObjectName(QStringLiteral("shtPicture"));
    auto* pictureLayout = new QVBoxLayout(shtPicture);
    pictureLayout->setContentsMargins(0, 0, 0, 0);
    FPaintBox = new TPaintBox(this, shtPicture);
    pictureLayout->addWidget(FPaintBox, 1);
    auto* bottom = new QHBoxLayout;
    PictureLabel = new QLabel(shtPicture);
    PictureLabel->setObjectName(QStringLiteral("PictureLabel"));
    ExifBtn = new QPushButton(QStringLiteral("Exif"), shtPicture);
    ExifBtn->setObjectName(QStringLiteral("ExifBtn"));
    ExifBtn->setToolTip(QStringLiteral("Vnitřní informace obrázku"));
    connect(ExifBtn, &QPushButton::clicked, this, [this] { ExifBtnClick(); });
    bottom->addWidget(PictureLabel, 1);
    bottom->addWidget(ExifBtn);
    pictureLayout->addLayout(bottom);
    pgcDocument->addWidget(shtPicture);

    // Page 2: the viewer.
    shtWebBrw = new QWidget;
    shtWebBrw->setObjectName(QStringLiteral("shtWebBrw"));
    auto* webLayout = new QVBoxLayout(shtWebBrw);
    webLayout->setContentsMargins(0, 0, 0, 0);
    // The page is given as the parent of the viewer's widget and so owns it, though FViewer holds
    // the pointer as well. The destructor has to let go of it for that reason.
    FViewer.reset(CreateViewer(shtWebBrw));
    webLayout->addWidget(FViewer->Widget());
    pgcDocument->addWidget(shtWebBrw);
    // Leaving the viewer's page by any way ends playing and loading, so that a film does not go on
    // behind a picture or a state text. ShowViewerPage shows the viewer again.
    connect(pgcDocument, &QStackedWidget::currentChanged, this, [this](int Index) {
        if (Index != 2 && FViewer) {
            FViewer->Stop();
            FViewer->Hide();
        }
    });

    // The timer runs as long as the frame exists; most of its beats end at the first test of
    // tmrPreviewTimer.
    tmrPreview = new QTimer(this);
    tmrPreview->setObjectName(QStringLiteral("tmrPreview"));
    tmrPreview->setInterval(PreviewTimerMs);
    connect(tmrPreview, &QTimer::timeout, this, [this] { tmrPreviewTimer(); });
    tmrPreview->start();

    pgcDocument->setCurrentIndex(0);
}

TFrmDocumentPreview::~TFrmDocumentPreview()
{
    FAbort = true;
    // The viewer's widget belongs to its page; the page frees it.
    if (FViewer)
        (void)FViewer.release();
}

// A press on the state page starts the preview and is consumed; other events take the normal way.
bool TFrmDocumentPreview::eventFilter(QObject* Watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress &&
        (Watched == shtNone || Watched == NonePnl || Watched == imgPreview || Watched == lblError)) {
        lblErrorClick();
        return true;
    }
    return TxFrame::eventFilter(Watched, e);
}

void TFrmDocumentPreview::resizeEvent(QResizeEvent* e)
{
    TxFrame::resizeEvent(e);
    pgcDocumentResize();
}

// ---------------------------------------------------------------- requests

void TFrmDocumentPreview::Execute(const QString& SessionName, const TIdaFullName& SiteName,
                                  const TDocumentSiteRec& Doc, bool Force)
{
    // Compares with the document last taken up, so that selecting it again leaves its preview and
    // zoom alone. Force skips just this test.
    if (!Force && Doc.DocId == FPreview.DocId)
        return;
    // Stops an extraction still running for the previous document at its next progress call.
    FAbort = true;
    FSessionName = SessionName;
    FSiteName = SiteName;
    FSelect = Doc;
    // Each new selection moves the deadline on, so passing quickly through a list keeps postponing
    // the extraction.
    FPreviewTime = IncMilliSecond(Now(), PreviewDelayMs);
    // A new selection obeys the automatic preview settings again, even when Force was passed:
    // Force and FForce are different things.
    FForce = false;
}

// Empties FPreview before ShowState, which hides the preview icon when DocId is 0. The empty
// record also lets the same document be selected again, as Execute no longer finds its DocId
// there.
void TFrmDocumentPreview::Abort()
{
    FAbort = true;
    LeaveMouseMode();
    FPreview = TDocumentSiteRec();
    FViewer->Stop();
    sttName->clear();
    PictureLabel->clear();
    ShowState(3, QString());
}

void TFrmDocumentPreview::tmrPreviewTimer()
{
    // A deadline of 0 means that nothing waits. While the frame is hidden or an extraction runs,
    // the request is kept and taken up at a later beat. FExtracting matters because ProgressProc
    // lets timer events through in the middle of SaveDoc.
    if (!isVisible() || FPreviewTime == 0 || Now() < FPreviewTime || FExtracting)
        return;
    // Cleared before the run, not after it: a selection made during the extraction sets a new
    // deadline, which a later reset would wipe out.
    FPreviewTime = 0;
    FPreview = FSelect;
    RunPreview();
}

// The user asked for this document, so it is shown although its type is not previewed
// automatically. There is no delay, and FForce holds until the next accepted selection.
void TFrmDocumentPreview::lblErrorClick()
{
    FForce = true;
    RunPreview();
}

void TFrmDocumentPreview::lblAutoPreviewSettingsClick()
{
    const std::shared_ptr<ICfgMgr> cfg = Map ? Map->GetCfg() : nullptr;
    const std::shared_ptr<ISysAdminMgr> admin = Map ? Map->GetSysAdmin() : nullptr;
    // Runs the preview again only when EditCfg returns true, so that the changed setting takes
    // effect on the document at hand.
    if (cfg && admin && cfg->EditCfg(admin->ActiveUser(), QStringLiteral("Environment\\Documents\\AutoPreview")))
        RunPreview();
}

void TFrmDocumentPreview::pgcDocumentResize()
{
    // An empty name means that no extracted file is at hand, so there is nothing to fit. A picture
    // is fitted anew, which also drops its zoom steps; the page of a video holds its width and
    // height as fixed numbers and has to be written and loaded again.
    if (FPreviewFileName.isEmpty())
        return;
    if (FPreview.DocType == dtPicture)
        PictureView();
    else if (FPreview.DocType == dtVideo)
        PlayerPage();
}

// ---------------------------------------------------------------- states

void TFrmDocumentPreview::ShowState(int Kind, const QString& Text)
{
    const QColor color = Kind <= 1 ? QColor(Qt::red) : Kind == 2 ? QColor(Qt::blue) : QColor(Qt::black);
    QPalette pal = lblError->palette();
    pal.setColor(QPalette::WindowText, color);
    lblError->setPalette(pal);
    lblError->setText(Text);
    PnlProgress->hide();
    imgPreview->setVisible(FPreview.DocId != 0);
    pgcDocument->setCurrentIndex(0);
}

QString TFrmDocumentPreview::StateText() const { return lblError->text(); }
QColor TFrmDocumentPreview::StateColor() const { return lblError->palette().color(QPalette::WindowText); }
QString TFrmDocumentPreview::NameCaption() const { return sttName->text(); }
QString TFrmDocumentPreview::PictureCaption() const { return PictureLabel->text(); }
int TFrmDocumentPreview::CurrentPage() const { return pgcDocument->currentIndex(); }

// ---------------------------------------------------------------- the preview

void TFrmDocumentPreview::RunPreview()
{
    // Cleared first, so that a resize during the extraction does not bring back the previous
    // document's file.
    FPreviewFileName.clear();
    LeaveMouseMode();
    FViewer->Stop();

    sttName->setText(FPreview.Caption);
    PictureLabel->setText(DocumentTypeCaptions()[FPreview.DocType] + QStringLiteral(" ( ") + KiloBytes(FPreview.Size) +
                          QStringLiteral(" KB) ") + DateTimeToStr(FPreview.AcquisitionDate) + u' ' +
                          FPreview.Comment);
    if (FPreview.DocId == 0) {
        ShowState(3, QString());
        return;
    }
    const TDocumentCfg cfg = DocumentCfg();
    // A type whose automatic preview is switched off is not extracted. The text invites a click,
    // which comes back here through lblErrorClick with FForce set.
    if (!FForce && !cfg.AutoPreview[FPreview.DocType]) {
        const bool external = FPreview.DocType == dtUnknown || FPreview.DocType == dtDoc || FPreview.DocType == dtXls;
        ShowState(3, QStringLiteral("Pro zobrazení ") +
                         (external ? QStringLiteral("v externím prohlížeči") : QStringLiteral("náhledu")) +
                         QStringLiteral(" klikněte zde"));
        return;
    }
    PnlProgress->show();
    imgPreview->hide();
    TIdaError error;
    IDocumentSiteFilePtr store = TDocumentSiteFile::Open(FSessionName, FSiteName, false, error);
    if (!store) {
        ShowState(1, QStringLiteral("Chyba při otevření souboru ") + FSiteName.TableName + QStringLiteral(" - ") +
                         IdaErrorToStr(error));
        return;
    }
    // The prefix keeps the preview's files apart from those of Shell, which uses the same folder
    // and naming without it.
    const QString target = GetTempDir() + DocumentTargetName(FPreview, QStringLiteral("Prev_"));
    // Execute has set this flag when the document was selected; left standing, it would end the
    // new extraction at its first progress call.
    FAbort = false;
    FExtracting = true;
    // A negative value makes the first progress call show itself at once, without waiting for the
    // interval.
    FLastProgress = -1;
    // A copy, because events are handled during SaveDoc and Abort may empty FPreview meanwhile.
    // The type is chosen from the copy afterwards.
    const TDocumentSiteRec doc = FPreview;
    const TReadResult result =
        store->SaveDoc(doc.DocId, target, pmNone, QString(),
                       [this](int Step, int Count, bool& Abort) { ProgressProc(Step, Count, Abort); }, gcsOverwriteAll);
    FExtracting = false;
    // Read before the store is closed and released, as the error branch below still needs the
    // text.
    const QString lastError = store->GetLastErrorStr();
    store->Close();
    store.reset();
    // Also reached when another selection cut the extraction short. The abort text then stands
    // until the waiting request is taken up by the timer.
    if (result == lrAbort) {
        FPreviewFileName.clear();
        ShowState(2, cStateAbort);
        return;
    }
    if (result == lrError) {
        FPreviewFileName.clear();
        ShowState(1, lastError);
        return;
    }
    // From here on the file is complete, and the page functions, the resize and the Exif button
    // may use it.
    FPreviewFileName = target;
    switch (doc.DocType) {
    case dtUnknown:
    case dtDoc:
    case dtXls:
    case dtRtf:
        // Nothing of ours renders RTF: it goes to the system's viewer as
        // the office files do.
        if (OpenUrl(QUrl::fromLocalFile(target)))
            ShowState(3, cStateShellDone);
        else
            ShowState(1, cStateShellError);
        break;
    case dtPicture:
        PictureView();
        break;
    case dtVideo:
    case dtAudio:
        PlayerPage();
        break;
    case dtCalibration:
        CalibrationList();
        break;
    case dtUrl:
        LinkPage();
        break;
    default:
        ShowViewerPage(target);
        break;
    }
}

// Called by the store during SaveDoc. It shows the progress at most once in each interval, as
// repainting and handling events at every step would slow the extraction, but it reports the abort
// flag at every call.
void TFrmDocumentPreview::ProgressProc(int Step, int Count, bool& Abort)
{
    // Milliseconds from a day count. UTC does not jump with summer time, which would upset the
    // interval.
    const qint64 now = qint64(std::llround(NowUTC() * MSecsPerDay));
    if (FLastProgress < 0 || now - FLastProgress >= ProgressIntervalMs) {
        FLastProgress = now;
        PnlProgress->show();
        QPalette pal = lblError->palette();
        pal.setColor(QPalette::WindowText, Qt::black);
        lblError->setPalette(pal);
        lblError->setText(QStringLiteral("nahrávám ") + KiloBytes(FPreview.Size) + QStringLiteral(" KB"));
        // A count of 0 shows 0 percent instead of dividing by it; step 3 of 8 gives 37.5, rounded
        // to 38.
        gmtMeter->SetPercent(Count <= 0 ? 0 : int(std::lround(double(Step) * 100.0 / Count)));
        pgcDocument->setCurrentIndex(0);
        // Here clicks and selections made during the extraction get through and may set FAbort.
        // The flag is read after this, so such an abort counts in the same call.
        QCoreApplication::processEvents();
    }
    Abort = FAbort;
}

// Show is needed because leaving page 2 has hidden the viewer's widget.
void TFrmDocumentPreview::ShowViewerPage(const QString& Target)
{
    FViewer->Navigate(Target);
    FViewer->Show();
    pgcDocument->setCurrentIndex(2);
}

// ---------------------------------------------------------------- the picture

void TFrmDocumentPreview::PictureView()
{
    FPrevPicture = TGdiPicture::Create();
    FPrevPicture->LoadFromFile(FPreviewFileName);
    // Taken before the upright image may replace the loaded one, so that the label names the type
    // of the file.
    FPrevPictureType = FPrevPicture->ImageType();
    // A camera held upright stores the picture lying and says so in its
    // orientation tag: the user sees it as it was taken.
    QImageReader reader(FPreviewFileName);
    reader.setAutoTransform(true);
    // Decodes the file a second time only when its orientation tag asks for a turn. If that fails,
    // the picture stays as it was first loaded.
    if (!FPrevPicture->IsEmpty() && reader.transformation() != QImageIOHandler::TransformationNone) {
        const QImage upright = reader.read();
        if (!upright.isNull())
            FPrevPicture->LoadFromImage(upright);
    }
    // The box fills the page above the label: its size is the page's,
    // laid out now, before the picture is fitted into it.
    shtPicture->resize(pgcDocument->size());
    shtPicture->layout()->activate();
    // At least 1, so that an empty picture does not lead to a division by zero.
    const int w = std::max(1, FPrevPicture->Width());
    const int h = std::max(1, FPrevPicture->Height());
    // The largest zoom that shows the whole picture, but not above its real size. A box of 800 x
    // 600 and a picture of 4000 x 2000 give 0.2 and 0.3, so 0.2 is taken; a picture of 100 x 100
    // stays at 1.
    FPictureZoom = std::min({double(FPaintBox->width()) / w, double(FPaintBox->height()) / h, 1.0});
    PlacePicture();
    // Steps of the former picture make no sense for this one. With the list empty, the right and
    // middle buttons do nothing until the first zoom.
    FZoomMemory.clear();
    pgcDocument->setCurrentIndex(1);
    SetBoxCursor(MapCursorImage(QStringLiteral("CUR_ZOOM")));
    FPaintBox->update();
}

void TFrmDocumentPreview::PlacePicture()
{
    if (!FPrevPicture)
        return;
    // Works on one axis. In a box of 800 a picture scaled to 500 is centred at 150. One scaled to
    // 1200 may lie from -400 to 0, so a drag to 50 ends at 0 and no gap opens at the edge. The
    // early return ensures that the lower bound of clamp is not above the upper.
    const auto place = [](int Box, int Size, double Zoom, int Pos) {
        const int scaled = int(std::lround(Size * Zoom));
        if (Box > scaled)
            return (Box - scaled) / 2;
        return std::clamp(Pos, Box - scaled, 0);
    };
    FPicturePos = QPoint(place(FPaintBox->width(), FPrevPicture->Width(), FPictureZoom, FPicturePos.x()),
                         place(FPaintBox->height(), FPrevPicture->Height(), FPictureZoom, FPicturePos.y()));
}

void TFrmDocumentPreview::PaintBoxPaint(QPainter& Painter)
{
    Painter.fillRect(FPaintBox->rect(), FPaintBox->palette().window());
    if (!FPrevPicture || FPrevPicture->IsEmpty())
        return;
    FPrevPicture->Draw(Painter, FPicturePos.x(), FPicturePos.y(), int(std::lround(FPrevPicture->Width() * FPictureZoom)),
                       int(std::lround(FPrevPicture->Height() * FPictureZoom)));
    // Takes the place of the description that RunPreview put there. It is set with each painting,
    // so the zoom shown follows every change: 0.2 reads as 20 %.
    PictureLabel->setText(Format(QStringLiteral("Typ: %s   Rozměry: %d x %d px   Lupa: %d "),
                                 {ImagePictureCaption(FPrevPictureType), FPrevPicture->Width(),
                                  FPrevPicture->Height(), int(std::lround(FPictureZoom * 100))}) +
                          u'%');
    // The frame being drawn lies over the picture; normalized lets the user pull it in any
    // direction.
    if (FMovingMode == mmZoomIn) {
        Painter.setPen(QPen(Qt::red, 2));
        Painter.setBrush(Qt::NoBrush);
        Painter.drawRect(QRect(FMovingP1, FMovingP2).normalized());
    }
}

void TFrmDocumentPreview::SetBoxCursor(const QCursor& Cursor) { FPaintBox->setCursor(Cursor); }

// Drops a drag under way, so that releasing the button later does not zoom or move the next
// picture.
void TFrmDocumentPreview::LeaveMouseMode()
{
    FMovingMode = mmNone;
    if (FPaintBox)
        FPaintBox->unsetCursor();
}

void TFrmDocumentPreview::PaintBoxMouseDown(Qt::MouseButton Button, QPoint P)
{
    // One action at a time: a second button pressed during a drag is ignored.
    if (FMovingMode != mmNone || !FPrevPicture)
        return;
    if (Button == Qt::LeftButton) {
        SetBoxCursor(MapCursorImage(QStringLiteral("CUR_ZOOMIN")));
        FMovingMode = mmZoomIn;
        FMovingP1 = FMovingP2 = P;
    } else if (Button == Qt::RightButton && !FZoomMemory.isEmpty()) {
        SetBoxCursor(MapCursorImage(QStringLiteral("CUR_ZOOMOUT")));
        FMovingMode = mmZoomOut;
    } else if (Button == Qt::MiddleButton && !FZoomMemory.isEmpty()) {
        SetBoxCursor(QCursor(Qt::PointingHandCursor));
        FMovingMode = mmMove;
        // When moving, the two points have another meaning than when zooming: P1 is where the
        // mouse went down and P2 where the picture lay at that moment.
        FMovingP1 = P;
        FMovingP2 = FPicturePos;
    }
}

void TFrmDocumentPreview::PaintBoxMouseMove(QPoint P)
{
    if (FMovingMode == mmZoomIn) {
        FMovingP2 = P;
        FPaintBox->update();
    } else if (FMovingMode == mmMove) {
        // Counted from the start of the drag, not from the last move, so the limits set by
        // PlacePicture do not add up to a drift. A picture at (-100, -50), pressed at (200, 200)
        // and now at (230, 190), lies at (-70, -60).
        FPicturePos = P + FMovingP2 - FMovingP1;
        PlacePicture();
        FPaintBox->update();
    }
}

void TFrmDocumentPreview::PaintBoxMouseUp(QPoint P)
{
    if (FMovingMode == mmNone)
        return;
    if (FMovingMode == mmZoomIn) {
        FMovingP2 = P;
        // Remembers the view before it changes; the right button goes back through these steps one
        // by one, down to the fitted picture.
        FZoomMemory << TZoomRec{FPictureZoom, FPicturePos};
        const QRect r = QRect(FMovingP1, FMovingP2).normalized();
        const int rw = std::abs(FMovingP2.x() - FMovingP1.x());
        const int rh = std::abs(FMovingP2.y() - FMovingP1.y());
        const double bw = FPaintBox->width(), bh = FPaintBox->height();
        // More than 2 pixels in either direction count as a drawn frame; less is a click with an
        // unsteady hand and zooms by a fixed step.
        if (rw > 2 || rh > 2) {
            // The smaller ratio keeps the whole frame visible: 199 x 99 pixels drawn in a box of
            // 800 x 600 give 4 and 6, so 4 is taken. The added 1 keeps a frame without width or
            // height from dividing by zero.
            const double factor = std::min(bh / (rh + 1), bw / (rw + 1));
            FPictureZoom *= factor;
            const double cx = (FMovingP1.x() + FMovingP2.x()) / 2.0;
            const double cy = (FMovingP1.y() + FMovingP2.y()) / 2.0;
            // Brings the middle of the frame to the middle of the box. With a width of 800, factor
            // 4, the frame's middle at 300 and the picture at 100, the new place is 400 - 4 * 200
            // = -400; the point then lies 800 from the picture's edge, at 400.
            FPicturePos = QPoint(int(std::lround(bw / 2 - factor * (cx - FPicturePos.x()))),
                                 int(std::lround(bh / 2 - factor * (cy - FPicturePos.y()))));
        } else {
            // The same reckoning around the clicked point: a click at 500 on a picture at 100 in a
            // box of 800 gives 400 - 400 * 1.5 = -200.
            FPictureZoom *= 1.5;
            FPicturePos = QPoint(int(std::lround(bw / 2 - (P.x() - FPicturePos.x()) * 1.5)),
                                 int(std::lround(bh / 2 - (P.y() - FPicturePos.y()) * 1.5)));
        }
        (void)r;
    } else if (FMovingMode == mmZoomOut && !FZoomMemory.isEmpty()) {
        const TZoomRec last = FZoomMemory.takeLast();
        FPictureZoom = last.Zoom;
        FPicturePos = last.Pos;
    }
    // Applies the limits to the new zoom, so near an edge the chosen point may end off the middle.
    PlacePicture();
    FMovingMode = mmNone;
    FPaintBox->update();
    SetBoxCursor(MapCursorImage(QStringLiteral("CUR_ZOOM")));
}

// Gives up the action: a frame being drawn is not zoomed into, while a picture already moved stays
// where it is. A release that follows finds mmNone and does nothing.
void TFrmDocumentPreview::PaintBoxMouseLeave()
{
    if (FMovingMode == mmNone)
        return;
    FMovingMode = mmNone;
    FPaintBox->update();
    SetBoxCursor(MapCursorImage(QStringLiteral("CUR_ZOOM")));
}

void TFrmDocumentPreview::ExifBtnClick()
{
    tImgMetaData meta;
    // Degrees and minutes have their own Exif form; any other setting, and a missing
    // configuration, gives degrees, minutes and seconds. The format is set for the class, not for
    // meta, and before the file is read.
    const TCoordFormat format = Map && Map->GetCfg() ? Map->GetCfg()->GetCoordFormat() : cfJTSKmm;
    tImgMetaData::SetGpsFormat(format == cfWGSdeg ? gf_DD : format == cfWGSmin ? gf_DM : gf_DMS);
    if (!FPreviewFileName.isEmpty() && meta.ProcessFile(FPreviewFileName) && meta.ExifObj)
        TfrmExif::Execute(meta);
    else
        MessageWarning(QStringLiteral("Exif informace nenalezena"));
}

// ---------------------------------------------------------------- the viewer's pages

void TFrmDocumentPreview::PlayerPage()
{
    const TDocumentCfg cfg = DocumentCfg();
    const bool flv = QFileInfo(FPreviewFileName).suffix().compare(QLatin1String("flv"), Qt::CaseInsensitive) == 0;
    const bool internal = flv && cfg.UseInternalFLVPlayer;
    const QString folder = QFileInfo(FPreviewFileName).absolutePath();
    QString resource;
    // The player's own file is laid into the folder of the page, and the page names the film
    // without a path, so the three files have to stay together.
    if (internal) {
        const IStreamPtr player = NewMemoryIStream();
        if (LoadResourceToStream(QStringLiteral("PFLVM"), *player)) {
            QFile f(QDir(folder).filePath(QStringLiteral("player_flv_maxi.swf")));
            if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
                f.write(player->AsMemory()->Data());
        }
        resource = QStringLiteral("PFLVV");
    } else {
        static const std::array<QString, VideoPluginCount> templates{QStringLiteral("WMPV"), QStringLiteral("RPV"),
                                                                      QStringLiteral("QTPV")};
        // The setting is the index into the templates, whose order therefore matters; a number
        // beyond the table takes the last one.
        resource = templates[std::min<size_t>(size_t(cfg.VideoPlugin), templates.size() - 1)];
    }
    const IStreamPtr stream = NewMemoryIStream();
    LoadResourceToStream(resource, *stream);
    QString page = QString::fromUtf8(stream->AsMemory()->Data());
    // The page gets fixed numbers: a viewer 640 wide gives a width of 612.
    const QSize client = FViewer->Widget()->size();
    page.replace(QStringLiteral("%Width%"), QString::number(client.width() - PlayerMargin));
    page.replace(QStringLiteral("%Height%"), QString::number(client.height() - PlayerMargin));
    if (internal) {
        // The templates differ in how they write the switch, 1 or 0 here and True or False below;
        // ReadPlayerPage is declared to take both "1" and "True" as a start at once.
        page.replace(QStringLiteral("%AutoStart%"), cfg.VideoAutoStart ? QStringLiteral("1") : QStringLiteral("0"));
        page.replace(QStringLiteral("%FileName%"), QFileInfo(FPreviewFileName).fileName());
    } else {
        page.replace(QStringLiteral("%AutoStart%"),
                     cfg.VideoAutoStart ? QStringLiteral("True") : QStringLiteral("False"));
        page.replace(QStringLiteral("%FileName%"), FPreviewFileName);
    }
    const QString pageFile = Beside(FPreviewFileName, QStringLiteral(".htm"));
    QFile f(pageFile);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ShowState(1, f.errorString());
        return;
    }
    f.write(page.toUtf8());
    // Closed before the viewer opens the page, so that the whole text is in the file by then.
    // CalibrationList does the same.
    f.close();
    ShowViewerPage(pageFile);
}

void TFrmDocumentPreview::CalibrationList()
{
    QFile in(FPreviewFileName);
    // A file that cannot be opened is handled as an empty one.
    const IStreamPtr stream = NewMemoryIStream(in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray());
    int kind = 0;
    TCalibrationRecs recs;
    CalibrationRecsFromStream(stream, kind, recs);
    // The first line tells the direction, 0 along the section and 1 against it; for another kind
    // it stays empty. One line for each record follows, with the distance in metres and the time
    // in seconds.
    QString text = kind == 0 ? QStringLiteral("ve směru úseku") : kind == 1 ? QStringLiteral("proti směru úseku")
                                                                           : QString();
    text += QStringLiteral("\r\n");
    for (const TCalibrationRec& r : recs)
        text += FloatToStrGrouped(3, true, r.Distance) + QStringLiteral(" m = ") +
                Format(QStringLiteral("%.3f"), {r.Time}) + QStringLiteral(" sec\r\n");
    const QString listFile = Beside(FPreviewFileName, QStringLiteral(".txt"));
    QFile out(listFile);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ShowState(1, out.errorString());
        return;
    }
    // UTF-16LE without a mark, low byte first: "v" becomes 76 00 and "č" becomes 0D 01. The text
    // begins with a plain letter or a line end, so its second byte is zero, the sign by which
    // DecodeTextFile is described to know this coding.
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    out.write(bytes);
    out.close();
    ShowViewerPage(listFile);
}

// The extracted file is a shortcut; its address is opened outside and the frame shows only the
// outcome. A shortcut without an address and one with another scheme, such as a local file, end in
// the same message.
void TFrmDocumentPreview::LinkPage()
{
    const QString address = ShortcutUrl(FPreviewFileName);
    const QUrl url(address);
    const QString scheme = url.scheme().toLower();
    // Only a web address leaves the program: a link may come from anybody.
    if (address.isEmpty() || !url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        ShowState(1, cStateNoUrl);
        return;
    }
    if (OpenUrl(url))
        ShowState(3, cStateShellDone);
    else
        ShowState(1, cStateShellError);
}

// ---------------------------------------------------------------- the system's viewer

void TFrmDocumentPreview::Shell(const QString& SessionName, const TIdaFullName& SiteName,
                                const TDocumentSiteRec& Doc)
{
    TIdaError error;
    IDocumentSiteFilePtr store = TDocumentSiteFile::Open(SessionName, SiteName, false, error);
    if (!store) {
        MessageOpenTableError(SiteName.DatabaseName, SiteName.TableName, error);
        return;
    }
    const QString target = GetTempDir() + DocumentTargetName(Doc, QString());
    const TReadResult result =
        store->SaveDoc(Doc.DocId, target, pmProgress, QStringLiteral("Načítání ") + Doc.SourceName, nullptr,
                       gcsOverwriteAll);
    const QString lastError = store->GetLastErrorStr();
    store->Close();
    // An abort ends without a message; an error is reported with the text read before the store
    // was closed.
    if (result == lrAbort)
        return;
    if (result == lrError) {
        MessageError(lastError);
        return;
    }
    if (!OpenUrl(QUrl::fromLocalFile(target)))
        MessageError(cStateShellError);
}
