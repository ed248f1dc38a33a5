/*
 * Shows a document's file in one widget, on one of three stacked pages: a text browser, a column
 * of rendered PDF pages or a media player. Navigate is the entry: it halts a running film, goes by
 * the file's suffix, and reads an HTML file first, because such a page may only wrap a film. FKind
 * records the page shown and decides whether the paging keys apply. The player is created with the
 * first film and kept for later ones, so its handlers read the current film from members.
 */
#include "kernel/documents/browsers/DocumentViewer.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/Log.h"
#include "kernel/base/Messages.h"
#include "kernel/base/gui/MediaFailure.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QHBoxLayout>
#include <QMediaDevices>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaPlayer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStringDecoder>
#include <QTimer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

#include <poppler-qt6.h>

#include <limits>

namespace {

// The resolution PDF pages are rendered at: the screen's usual 96 dpi.
constexpr double PdfDpi = 96.0;
// The most pages rendered of one document; a longer one shows its first.
constexpr int PdfMaxPages = 200;

// A text browser that shows local files and their pictures only.
class TLocalTextBrowser : public QTextBrowser
{
public:
    using QTextBrowser::QTextBrowser;
    QVariant loadResource(int Type, const QUrl& Name) override
    {
        // A relative name passes, for the base class to resolve against the page shown. An
        // absolute one with another scheme, such as http, gets an invalid variant, so its picture
        // is not fetched.
        if (!Name.isRelative() && !Name.isLocalFile())
            return QVariant();
        return QTextBrowser::loadResource(Type, Name);
    }
};

// Returns the value of an attribute inside one tag, whatever the case of its name. Only a value in
// double quotes is found; otherwise the result is a null string, which callers see as empty.
QString Attribute(const QString& Tag, const QString& Name)
{
    const QRegularExpression re(QStringLiteral("\\b") + QRegularExpression::escape(Name) +
                                    QStringLiteral("\\s*=\\s*\"([^\"]*)\""),
                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = re.match(Tag);
    return m.hasMatch() ? m.captured(1) : QString();
}

QString Unescape(QString Text)
{
    Text.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    Text.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    Text.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    // The ampersand must come last: "&amp;lt;" then ends as the text "&lt;", while replacing it
    // first would produce "&lt;" early and turn it into "<".
    Text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return Text;
}

} // namespace

// Finds the film that an HTML page wraps. Only the first video or audio tag counts, and Valid is
// set only once that tag has given a source; Navigate shows the page as text otherwise.
TPlayerPage ReadPlayerPage(const QString& PageFile)
{
    TPlayerPage page;
    QFile f(PageFile);
    if (!f.open(QIODevice::ReadOnly))
        return page;
    const QString html = QString::fromUtf8(f.readAll());
    const QRegularExpression video(QStringLiteral("<(video|audio)\\b[^>]*>"),
                                   QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = video.match(html);
    if (!m.hasMatch())
        return page;
    const QString tag = m.captured(0);
    const QString src = Unescape(Attribute(tag, QStringLiteral("src")));
    if (src.isEmpty())
        return page;
    // A relative source is taken from the page's own folder, not the working directory: "film.mp4"
    // in /docs/a.html becomes /docs/film.mp4.
    page.FileName = QFileInfo(src).isAbsolute() ? src : QFileInfo(PageFile).dir().filePath(src);
    const QString autoStart = Attribute(tag, QStringLiteral("data-autostart"));
    page.AutoStart = autoStart == QLatin1String("1") || autoStart.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    page.Valid = true;
    return page;
}

QString DecodeTextFile(const QByteArray& Bytes)
{
    // A zero second byte marks UTF-16 text that starts with a Latin character, as in 41 00 42 00
    // for "AB". This is tested before UTF-8, where zero bytes are valid and would end up in the
    // text as null characters.
    if (Bytes.size() >= 2 && Bytes.size() % 2 == 0 && Bytes[1] == '\0')
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(Bytes.constData()), Bytes.size() / 2);
    // Stateless makes a sequence cut off at the end count as an error too. Plain ASCII and an
    // empty file pass as UTF-8; a lone byte such as F8 does not and sends the whole file to
    // AnsiDecode.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(Bytes);
    if (!utf8.hasError())
        return text;
    return AnsiDecode(Bytes);
}

TDocumentViewer::TDocumentViewer(QWidget* Parent) : QWidget(Parent)
{
    setObjectName(QStringLiteral("wbrDocument"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    FStack = new QStackedWidget(this);
    layout->addWidget(FStack);

    FText = new TLocalTextBrowser(FStack);
    FText->setObjectName(QStringLiteral("TextBrowser"));
    FText->setOpenExternalLinks(false);
    FStack->addWidget(FText);

    FPdfArea = new QScrollArea(FStack);
    FPdfArea->setObjectName(QStringLiteral("PdfView"));
    FPdfArea->setWidgetResizable(true);
    // The scroll area would handle the paging keys itself and scroll by its visible height, so
    // eventFilter takes them first to move by document pages.
    FPdfArea->installEventFilter(this);
    FPdfPages = new QWidget;
    FPdfLayout = new QVBoxLayout(FPdfPages);
    FPdfLayout->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    FPdfArea->setWidget(FPdfPages);
    FStack->addWidget(FPdfArea);

    FPlayerPage = new QWidget(FStack);
    auto* playerLayout = new QVBoxLayout(FPlayerPage);
    playerLayout->setContentsMargins(0, 0, 0, 0);
    FVideo = new QVideoWidget(FPlayerPage);
    playerLayout->addWidget(FVideo, 1);
    // Play, pause and the place in the film: a long film is watched from
    // where the user wants, not only from its start.
    auto* controls = new QWidget(FPlayerPage);
    auto* row = new QHBoxLayout(controls);
    row->setContentsMargins(2, 2, 2, 2);
    FPlayBtn = new QToolButton(controls);
    FPlayBtn->setObjectName(QStringLiteral("PlayBtn"));
    FPlayBtn->setToolTip(QStringLiteral("Přehrát"));
    FPlayBtn->setIcon(style()->standardIcon(QStyle::SP_MediaPlay));
    FPositionSld = new QSlider(Qt::Horizontal, controls);
    FPositionSld->setObjectName(QStringLiteral("PositionSld"));
    FPositionSld->setToolTip(QStringLiteral("Místo ve filmu"));
    // The slider has no room to move until ShowPosition learns the film's length.
    FPositionSld->setRange(0, 0);
    FTimeLbl = new QLabel(controls);
    FTimeLbl->setObjectName(QStringLiteral("TimeLbl"));
    row->addWidget(FPlayBtn);
    row->addWidget(FPositionSld, 1);
    row->addWidget(FTimeLbl);
    playerLayout->addWidget(controls);
    FStack->addWidget(FPlayerPage);
    connect(FPlayBtn, &QToolButton::clicked, this, [this] {
        // The player exists only after the first film, so both handlers here have to allow for
        // null.
        if (!FPlayer)
            return;
        if (FPlayer->playbackState() == QMediaPlayer::PlayingState)
            FPlayer->pause();
        else
            FPlayer->play();
    });
    // The user's move of the slider seeks; the player's own progress moves
    // the slider without seeking.
    connect(FPositionSld, &QSlider::valueChanged, this, [this](int Value) {
        if (FPlayer && !FShowingPosition)
            FPlayer->setPosition(Value);
    });
}

QToolButton* TDocumentViewer::PlayButton() const { return FPlayBtn; }
QSlider* TDocumentViewer::PositionSlider() const { return FPositionSld; }

namespace {

// Minutes are not carried into hours and the remainder under a second is dropped: 3725000 ms gives
// 3725 s, shown as "62:05".
QString filmTime(qint64 Ms)
{
    const qint64 s = Ms / 1000;
    return QStringLiteral("%1:%2").arg(s / 60).arg(s % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

void TDocumentViewer::ShowPosition()
{
    if (!FPlayer)
        return;
    // Raised before the range is set, because a shorter range can already change the slider's
    // value. Without the flag each progress report would come back through valueChanged as a seek.
    FShowingPosition = true;
    // The player counts milliseconds in 64 bits and the slider in int, so both length and position
    // are capped at the largest int, about 24.8 days.
    FPositionSld->setRange(0, int(std::min<qint64>(FPlayer->duration(), std::numeric_limits<int>::max())));
    // While the user holds the handle, progress leaves it alone; otherwise it would be pulled back
    // from under the mouse. The time label still follows the film.
    if (!FPositionSld->isSliderDown())
        FPositionSld->setValue(int(std::min<qint64>(FPlayer->position(), std::numeric_limits<int>::max())));
    FShowingPosition = false;
    FTimeLbl->setText(filmTime(FPlayer->position()) + QStringLiteral(" / ") + filmTime(FPlayer->duration()));
}

TDocumentViewer::~TDocumentViewer() { Stop(); }

void TDocumentViewer::Navigate(const QString& Target)
{
    // Comes first for every kind of target, since switching the stack to another page does not end
    // playback and the sound would go on behind it.
    Stop();
    const QString suffix = QFileInfo(Target).suffix().toLower();
    if (suffix == QLatin1String("pdf")) {
        ShowPdf(Target);
        return;
    }
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) {
        const TPlayerPage page = ReadPlayerPage(Target);
        if (page.Valid) {
            ShowPlayer(page);
            return;
        }
    }
    ShowText(Target);
}

void TDocumentViewer::Stop()
{
    if (FPlayer)
        FPlayer->stop();
}

void TDocumentViewer::ShowText(const QString& FileName)
{
    FKind = vkText;
    const QString suffix = QFileInfo(FileName).suffix().toLower();
    if (suffix == QLatin1String("htm") || suffix == QLatin1String("html")) {
        FText->clear();
        FText->setSource(QUrl::fromLocalFile(FileName), QTextDocument::HtmlResource);
    } else {
        QFile f(FileName);
        // A file that cannot be opened shows as empty text, so the previous document does not stay
        // on screen.
        FText->setPlainText(f.open(QIODevice::ReadOnly) ? DecodeTextFile(f.readAll()) : QString());
    }
    FStack->setCurrentWidget(FText);
}

void TDocumentViewer::ShowPdf(const QString& FileName)
{
    FKind = vkPdf;
    // Deleting a label also takes it out of the layout. The list and the page count are cleared
    // before loading, so a file that fails to load or is locked by a password leaves an empty
    // view.
    qDeleteAll(FPageLabels);
    FPageLabels.clear();
    FPages = 0;
    const std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(FileName);
    if (doc && !doc->isLocked()) {
        doc->setRenderHint(Poppler::Document::Antialiasing);
        doc->setRenderHint(Poppler::Document::TextAntialiasing);
        FPages = std::min(doc->numPages(), PdfMaxPages);
        for (int i = 0; i < FPages; ++i) {
            auto* label = new QLabel(FPdfPages);
            // A page that cannot be read still gets its label, without a picture, so that an index
            // into FPageLabels stays equal to the page number.
            if (const std::unique_ptr<Poppler::Page> page = doc->page(i))
                label->setPixmap(QPixmap::fromImage(page->renderToImage(PdfDpi, PdfDpi)));
            FPdfLayout->addWidget(label);
            FPageLabels << label;
        }
    }
    FStack->setCurrentWidget(FPdfArea);
    FPdfArea->verticalScrollBar()->setValue(0);
}

// The current page is the last one whose top edge is at or above the top of the view, with one
// pixel of tolerance; numbers start at 0. At the very top the layout's margin can leave no label
// that high, and page 0 stands. Without pages the result is -1.
int TDocumentViewer::CurrentPage() const
{
    if (FPageLabels.isEmpty())
        return -1;
    const int top = FPdfArea->verticalScrollBar()->value();
    int page = 0;
    for (int i = 0; i < FPageLabels.size(); ++i)
        if (FPageLabels[i]->y() <= top + 1)
            page = i;
    return page;
}

void TDocumentViewer::GoToPage(int Page)
{
    if (FPageLabels.isEmpty())
        return;
    // Lets the key handler ask for a page past either end: with 5 pages, Page Down on page 4 asks
    // for 5 and gets 4.
    Page = std::clamp(Page, 0, int(FPageLabels.size()) - 1);
    // New labels have no final place until the layout has run, so it is forced here before y() is
    // read.
    FPdfPages->adjustSize();
    FPdfArea->widget()->layout()->activate();
    FPdfArea->verticalScrollBar()->setValue(FPageLabels[Page]->y());
}

void TDocumentViewer::ShowPlayer(const TPlayerPage& Page)
{
    FKind = vkPlayer;
    FPlayerFile = Page.FileName;
    FPlayerAutoStart = Page.AutoStart;
    if (!FPlayer) {
        FPlayer = new QMediaPlayer(this);
        // Without a sound output the film plays without its sound: an output
        // that cannot be opened would keep the whole film black.
        if (!QMediaDevices::defaultAudioOutput().isNull())
            FPlayer->setAudioOutput(new QAudioOutput(QMediaDevices::defaultAudioOutput(), FPlayer));
        else
            WriteLogLineFmt(mtInf, QStringLiteral("TDocumentViewer: bez zvukového výstupu, film %s hraje bez zvuku"),
                            {QFileInfo(Page.FileName).fileName()});
        FPlayer->setVideoOutput(FVideo);
        connect(FPlayer, &QMediaPlayer::positionChanged, this, [this] { ShowPosition(); });
        connect(FPlayer, &QMediaPlayer::durationChanged, this, [this] { ShowPosition(); });
        connect(FPlayer, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState State) {
            const bool playing = State == QMediaPlayer::PlayingState;
            FPlayBtn->setIcon(style()->standardIcon(playing ? QStyle::SP_MediaPause : QStyle::SP_MediaPlay));
            FPlayBtn->setToolTip(playing ? QStringLiteral("Pozastavit") : QStringLiteral("Přehrát"));
        });
        // A file the player cannot decode would stay black without a word.
        connect(FPlayer, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error Error, const QString& Detail) {
            // One failure may raise several errors; only the first for a film is reported.
            if (FPlayerFailed || Error == QMediaPlayer::NoError)
                return;
            FPlayerFailed = true;
            const QString text = MediaFailureText(FPlayerFile, Error, Detail);
            // The message waits for the event loop, so that its dialog does not run inside the
            // player's own signal.
            QTimer::singleShot(0, this, [text] { MessageError(text); });
        });
    }
    // Cleared before the source is set, as setting it may already raise an error of the new film.
    FPlayerFailed = false;
    FPlayer->setSource(QUrl::fromLocalFile(Page.FileName));
    FStack->setCurrentWidget(FPlayerPage);
    if (Page.AutoStart)
        FPlayer->play();
}

void TDocumentViewer::keyPressEvent(QKeyEvent* e)
{
    if (FKind == vkPdf) {
        switch (e->key()) {
        case Qt::Key_PageDown:
            GoToPage(CurrentPage() + 1);
            return;
        case Qt::Key_PageUp:
            GoToPage(CurrentPage() - 1);
            return;
        case Qt::Key_Home:
            GoToPage(0);
            return;
        case Qt::Key_End:
            GoToPage(FPages - 1);
            return;
        default:
            break;
        }
    }
    QWidget::keyPressEvent(e);
}

// Passes only the four paging keys to keyPressEvent and reports them as handled. Other keys, such
// as the arrows, stay with the scroll area.
bool TDocumentViewer::eventFilter(QObject* Watched, QEvent* e)
{
    if (Watched == FPdfArea && e->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(e);
        const int k = key->key();
        if (k == Qt::Key_PageDown || k == Qt::Key_PageUp || k == Qt::Key_Home || k == Qt::Key_End) {
            keyPressEvent(key);
            return true;
        }
    }
    return QWidget::eventFilter(Watched, e);
}
