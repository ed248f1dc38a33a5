#pragma once
// The video layer's panel in the identification tool window: the section of
// an identified track, the videos recorded on it in the identified
// direction, the record of one of them, and erasing or storing a video's
// calibration. Main thread only.
#include "kernel/layers/TwIdent.h"
#include "kernel/layers/video/VidFile.h"
#include "kernel/layers/video/VideoTypes.h"

#include <functional>

class IGrfObject;
class QLineEdit;
class QStackedWidget;
class QToolButton;
class TcrTreeView;

class TfrmVidIdent : public TIdentFrame
{
    Q_OBJECT

public:
    explicit TfrmVidIdent(QWidget* Owner = nullptr);
    static inline const QString ClassName = QStringLiteral("TfrmVidIdent");

    void Update(const std::shared_ptr<IMapObject>& MapObject) override;

    // The texts and arrow of a row; the arrow -1 when none.
    QString RowText(int Row, int Column) const;
    int RowImage(int Row, int Column);
    const tVidFileRecs& Records() const { return FRecs; }
    // The record the commands act on: the single root node, else the focused one.
    int CommandRow() const;

    void trvVideoChange();
    void trvVideoClick();
    void trvVideoDblClick();
    void mniInfoClick();
    // Plays the section's videos in the video mode (Tag 0) or calibrates the
    // command row's video (Tag 1).
    void mniVideoModeClick(int Tag);
    void mniEraseCalClick();
    // The video mode's result of a calibration.
    void CalibrationDone(bool Ok, const TPlaylist& aPlaylist, double ActiveVideoDuration);
    // The index in Records() of the same network, section, direction, lane
    // and date as Rec; -1 when none.
    int FindRecordIndex(const tVidFileRec& Rec) const;
    // The playlist entry of the record: a video that could not be copied
    // is not in the playlist, so rows and entries need not line up.
    int FindShownIndex(const tVidFileRec& Rec) const;
    bool EnsureTrackObject(bool WithMessage);
    // A temporary file of the prepared playlist is gone.
    bool PlaylistFilesMissing() const;
    // When viewing with a focused row, the videos taken like it are Active.
    void MarkActiveVideos(int Tag);
    // The prepared playlist holds the one video to calibrate.
    bool PreparedForCalibration() const { return FCal; }

    // Shows a record read-only; the section dialog by default.
    static std::function<void(const tVidFileRec& Rec)> ShowRecord;

    QLineEdit* Lap1Edi = nullptr;
    QLineEdit* Lap2Edi = nullptr;
    QLineEdit* edtNazUs = nullptr;
    QStackedWidget* pgcLayer = nullptr;
    QLineEdit* edtCisUl = nullptr;
    QLineEdit* edtNazUl = nullptr;
    QLineEdit* edtCisSil = nullptr;
    QToolButton* mniInfo = nullptr;
    QToolButton* mniShow = nullptr;
    QToolButton* mniCalibration = nullptr;
    QToolButton* mniEraseCal = nullptr;
    TcrTreeView* trvVideo = nullptr;

    // The playlist last prepared for the video mode.
    TVideoCollection FShowRecs;

private:
    tVidFileRecs FRecs;
    std::shared_ptr<IGrfObject> FObj;
    bool FObjTried = false;
    bool FCal = false;
    int FAngle = -1;
};

// Registers the panel by its class name: the video layer's activation puts
// it into the identification tool window.
void RegisterVidIdentFrameClass();
