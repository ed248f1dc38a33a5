#pragma once
// The preview pane of the document browsers. A selected document is asked
// for (Execute); after a moment without a newer request it is extracted
// from its store into the temporary folder and shown by its type: pictures
// in the frame's own zoomable view (with the EXIF details), PDF, text and
// HTML, video and audio player pages and calibration lists in the viewer
// of page 2, office documents and RTF in the system's viewer, web links in
// the system's browser. Which types are previewed at once is the user's
// setting; the others wait for a click. Every failure ends in a state text
// on page 0: red for errors, blue for the user's interruption, black for
// information.
//
// Extracted files are named from the last component of the stored name
// only, so a stored name with folders or ".." never leads outside the
// temporary folder; a web link opens only an http or https address.
//
// Main thread only; the extraction processes pending events so that a new
// selection or Abort can stop it.
#include "kernel/base/PictureTypes.h"
#include "kernel/documents/store/DocumentSiteIntf.h"
#include "kernel/forms/BaseForm.h"

#include <QList>
#include <QPoint>
#include <functional>
#include <memory>

class IDocumentViewer;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTimer;
class QUrl;
class TGradientMeter;
class IGdiPicture;

// The name of the file a document is extracted to: Prefix and the last
// component of its stored name (".." removed) when that has an extension
// and the document is no web link; else Prefix, "Doc", its number and the
// type's default extension.
QString DocumentTargetName(const TDocumentSiteRec& Doc, const QString& Prefix);

class TFrmDocumentPreview : public TxFrame
{
    Q_OBJECT

public:
    // Nested: the display's modes use the same value names.
    enum TDocumentMovingMode { mmNone, mmZoomIn, mmZoomOut, mmMove };

    explicit TFrmDocumentPreview(QWidget* Owner = nullptr);
    ~TFrmDocumentPreview() override;

    // The system's "open" of a file or address; false when it failed.
    static std::function<bool(const QUrl& Url)> OpenUrl;
    // Makes the viewer of page 2 (the real one unless a test sets it).
    static std::function<IDocumentViewer*(QWidget* Parent)> CreateViewer;

    // Asks for the preview of Doc of the store; without Force the document
    // shown already is not asked again.
    void Execute(const QString& SessionName, const TIdaFullName& SiteName, const TDocumentSiteRec& Doc, bool Force);
    // Extracts the document with the program's progress and opens it in
    // the system's viewer.
    static void Shell(const QString& SessionName, const TIdaFullName& SiteName, const TDocumentSiteRec& Doc);
    // Stops an extraction, forgets the shown document, shows the empty state.
    void Abort();

    void tmrPreviewTimer();
    void lblErrorClick();
    void shtNoneClick() { lblErrorClick(); }
    void lblAutoPreviewSettingsClick();
    void ExifBtnClick();
    void pgcDocumentResize();

    // The mouse on the picture, in the paint box's coordinates.
    void PaintBoxMouseDown(Qt::MouseButton Button, QPoint P);
    void PaintBoxMouseMove(QPoint P);
    void PaintBoxMouseUp(QPoint P);
    void PaintBoxMouseLeave();
    void PaintBoxPaint(QPainter& Painter);

    // What tests look at.
    int CurrentPage() const;
    QString StateText() const;
    QColor StateColor() const;
    QString NameCaption() const;
    QString PictureCaption() const;
    QString PreviewFileName() const { return FPreviewFileName; }
    double PictureZoom() const { return FPictureZoom; }
    QPoint PicturePos() const { return FPicturePos; }
    int ZoomDepth() const { return int(FZoomMemory.size()); }
    TDocumentMovingMode MovingMode() const { return FMovingMode; }
    const TDocumentSiteRec& Preview() const { return FPreview; }
    IDocumentViewer* Viewer() const { return FViewer.get(); }
    QWidget* PaintBox() const { return FPaintBox; }
    bool Extracting() const { return FExtracting; }

    QStackedWidget* pgcDocument = nullptr;
    QWidget* shtNone = nullptr;
    QWidget* shtPicture = nullptr;
    QWidget* shtWebBrw = nullptr;
    QWidget* NonePnl = nullptr;
    QLabel* imgPreview = nullptr;
    QLabel* lblError = nullptr;
    QWidget* PnlProgress = nullptr;
    TGradientMeter* gmtMeter = nullptr;
    QLabel* PictureLabel = nullptr;
    QPushButton* ExifBtn = nullptr;
    QLabel* sttName = nullptr;
    QTimer* tmrPreview = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    struct TZoomRec
    {
        double Zoom;
        QPoint Pos;
    };

    void ShowState(int Kind, const QString& Text);
    void RunPreview();
    void ProgressProc(int Step, int Count, bool& Abort);
    void PictureView();
    void PlacePicture();
    void PlayerPage();
    void CalibrationList();
    void LinkPage();
    void ShowViewerPage(const QString& Target);
    void SetBoxCursor(const QCursor& Cursor);
    void LeaveMouseMode();

    QString FSessionName;
    TIdaFullName FSiteName;
    TDocumentSiteRec FSelect;
    TDocumentSiteRec FPreview;
    bool FAbort = false;
    std::shared_ptr<IGdiPicture> FPrevPicture;
    // The type of the file shown: an upright turned picture is one in memory.
    TImagePictureType FPrevPictureType = itUnknown;
    TDateTime FPreviewTime = 0;
    QString FPreviewFileName;
    bool FForce = false;
    QPoint FPicturePos;
    double FPictureZoom = 1;
    TDocumentMovingMode FMovingMode = mmNone;
    QPoint FMovingP1, FMovingP2;
    QList<TZoomRec> FZoomMemory;

    std::unique_ptr<IDocumentViewer> FViewer;
    QWidget* FPaintBox = nullptr;
    bool FExtracting = false;
    qint64 FLastProgress = -1;
};
