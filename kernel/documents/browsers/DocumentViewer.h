#pragma once
// The viewer of the document preview's second page: what the preview shows
// inside the program that is no picture. One small interface, so that the
// preview can be tested with a viewer that records its calls.
//
// TDocumentViewer chooses by the file: a PDF is rendered page by page
// (poppler) into a scrolling view with the page keys; a player page written
// by the preview drives a media player with a video widget (Qt Multimedia);
// HTML and text (a text in UTF-16LE without a mark, as the calibration
// lists are written, included) are shown in a text browser that reads
// local files only: no script runs and nothing is fetched from the network.
// Main thread only.
#include <QSize>
#include <QString>
#include <QWidget>

class QLabel;
class QMediaPlayer;
class QSlider;
class QToolButton;
class QScrollArea;
class QStackedWidget;
class QTextBrowser;
class QVBoxLayout;
class QVideoWidget;

class IDocumentViewer
{
public:
    virtual ~IDocumentViewer() = default;
    // The widget that shows the documents, owned by the preview's page.
    virtual QWidget* Widget() = 0;
    // Shows the file (a local path) or address.
    virtual void Navigate(const QString& Target) = 0;
    // Stops loading and playing.
    virtual void Stop() = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
};

// The player of a player page: the element "video" of the page with its
// "src" (relative to the page's folder when not absolute) and its
// "data-autostart" ("1" or "True" starts at once).
struct TPlayerPage
{
    QString FileName;
    bool AutoStart = false;
    bool Valid = false;
};
TPlayerPage ReadPlayerPage(const QString& PageFile);

// Text files as the preview writes and extracts them: UTF-16LE when the
// second byte is zero (the calibration lists), else UTF-8, else the ANSI
// code page.
QString DecodeTextFile(const QByteArray& Bytes);

class TDocumentViewer : public QWidget, public IDocumentViewer
{
    Q_OBJECT

public:
    enum TKind { vkNone, vkText, vkPdf, vkPlayer };

    explicit TDocumentViewer(QWidget* Parent = nullptr);
    ~TDocumentViewer() override;

    QWidget* Widget() override { return this; }
    void Navigate(const QString& Target) override;
    void Stop() override;
    void Show() override { show(); }
    void Hide() override { hide(); }

    TKind Kind() const { return FKind; }
    // The PDF shown: its page count and the page at the top of the view
    // (0-based); 0 and -1 without one.
    int PageCount() const { return FPages; }
    int CurrentPage() const;
    void GoToPage(int Page);
    QTextBrowser* TextBrowser() const { return FText; }
    // The player's file and whether it was started at once.
    QString PlayerFile() const { return FPlayerFile; }
    bool PlayerAutoStart() const { return FPlayerAutoStart; }
    // The player's controls: play or pause, and the place in the film (ms).
    QToolButton* PlayButton() const;
    QSlider* PositionSlider() const;
    QMediaPlayer* Player() const { return FPlayer; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    void ShowText(const QString& FileName);
    void ShowPdf(const QString& FileName);
    void ShowPlayer(const TPlayerPage& Page);
    // The slider and the time shown follow the player.
    void ShowPosition();

    TKind FKind = vkNone;
    QStackedWidget* FStack = nullptr;
    QTextBrowser* FText = nullptr;
    QScrollArea* FPdfArea = nullptr;
    QWidget* FPdfPages = nullptr;
    QVBoxLayout* FPdfLayout = nullptr;
    QList<QLabel*> FPageLabels;
    int FPages = 0;
    QWidget* FPlayerPage = nullptr;
    QVideoWidget* FVideo = nullptr;
    QMediaPlayer* FPlayer = nullptr;
    QString FPlayerFile;
    bool FPlayerAutoStart = false;
    // The player's failure with this file was told already.
    bool FPlayerFailed = false;
    QToolButton* FPlayBtn = nullptr;
    QSlider* FPositionSld = nullptr;
    QLabel* FTimeLbl = nullptr;
    // The slider is being moved to the player's place, not by the user.
    bool FShowingPosition = false;
};
