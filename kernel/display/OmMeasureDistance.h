#pragma once
// TOmMeasureDistance: the distance measuring mode. The user clicks a
// polyline on the map; while it grows the mode shows the length of every
// segment and the running total. Its points stay editable: a press on a
// segment inserts a point there and drags it, selected points are dragged
// together, points are selected by a click or by a rubber-band rectangle,
// and the last, the selected or all points are deleted, with undo and redo.
//
// Other modes reuse it: they start it, hand it a callback and get the
// measured polyline as a line object when it finishes; the follow-contour
// mode writes a traced line into it. The mode never redraws the map, only
// the overlays of the map windows.
//
// Created by the dispatcher for omMeasureDistance (RegisterMeasureDistanceModeClass
// makes the class known by its name, as the login registers modes). Main
// thread only.
#include "kernel/base/EditModesIntf.h"
#include "kernel/display/MapOperatingMode.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class IObjLine;

enum TMDMovingMode : uint8_t { mmNone, mmInsert, mmCreate, mmMove, mmSelect, mmSnap };
// TShowSize: kernel/base/EditModesIntf.h (one setting for every edit mode).
constexpr unsigned ShowSizeCount = unsigned(ssLarge) + 1;

// What a mode that started the measuring gets when it ends: the measuring
// mode's action, whether the user accepted, and the measured polyline.
using TModeCallBack = std::function<void(TDBAction Action, bool Ok, const std::shared_ptr<IObjLine>& Line)>;

class IOMMeasureDistance
{
public:
    virtual ~IOMMeasureDistance() = default;
    // A copy of the points.
    virtual TDynCoordFArray GetPoints() const = 0;
    // Replaces the points and starts the undo memory anew with them and no
    // selection; nothing is repainted.
    virtual void SetPoints(const TDynCoordFArray& Value) = 0;
    virtual TModeCallBack GetCallBack() const = 0;
    virtual void SetCallBack(const TModeCallBack& Value) = 0;
    virtual bool GetAllowAccept() const = 0;
    virtual void SetAllowAccept(bool Value) = 0;
    // The points themselves.
    virtual const TDynCoordFArray& GetFollowContour() const = 0;
    // The points become the traced line, as one undo step.
    virtual void SetFollowContour(const TDynCoordFArray& Value) = 0;
    virtual TShowSize GetShowSize() const = 0;
    // A change repaints the overlays of every map window.
    virtual void SetShowSize(TShowSize Value) = 0;
    // Nothing without points.
    virtual void DeleteLastPoint() = 0;
};

// One label of the measured line as the overlay shows it.
struct TMeasureLabel
{
    QString Text;
    TMapCoordF Pos;
    float Angle = 0;
    uint32_t Color = 0;
    // The running total at the end of a segment, not a segment's length.
    bool Total = false;
    // The segment the label belongs to.
    int Segment = 0;
};

class TOmMeasureDistance : public TOperatingMode, public IOMMeasureDistance
{
public:
    // The longest press that still counts as a click, milliseconds.
    static constexpr qint64 ClickMs = 150;
    // Labels keep this many pixels of their segment free, and a total
    // shows only beside a segment longer than TotalMinPixels.
    static constexpr double LabelMarginPixels = 10;
    static constexpr double TotalMinPixels = 20;
    static constexpr uint32_t LineColor = 0xFF0000FF;
    static constexpr uint32_t PointColor = 0xFFFF0000;
    static constexpr uint32_t SelectColor = 0xFF808080;
    static constexpr uint32_t LastLabelColor = 0xFFFF0000;
    static constexpr uint32_t LabelColor = 0xFF000000;
    // The alpha of the line and the points while the mode is not on top.
    static constexpr uint32_t InactiveAlpha = 0x50;

    TOmMeasureDistance(TOperatingModeType ModeType, TDBAction Action);

    // The clock of presses in milliseconds; tests replace it.
    static std::function<qint64()> Clock;

    // ---- IOMMeasureDistance ---------------------------------------------------------
    TDynCoordFArray GetPoints() const override { return FPoints; }
    void SetPoints(const TDynCoordFArray& Value) override;
    TModeCallBack GetCallBack() const override { return FCallBack; }
    void SetCallBack(const TModeCallBack& Value) override { FCallBack = Value; }
    bool GetAllowAccept() const override { return FAllowAccept; }
    void SetAllowAccept(bool Value) override { FAllowAccept = Value; }
    const TDynCoordFArray& GetFollowContour() const override { return FPoints; }
    void SetFollowContour(const TDynCoordFArray& Value) override;
    TShowSize GetShowSize() const override { return FShowSize; }
    void SetShowSize(TShowSize Value) override;
    void DeleteLastPoint() override;

    // ---- the mode ---------------------------------------------------------------------
    // "ShowSize" (byte) of Section; a value beyond ssLarge reads as ssMedium.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SignalActivate(bool Started) override;
    void SignalDeactivate(bool Finished) override;
    TMapCoordF ActiveCoord() override;
    bool IsActiveRect() override { return !FPoints.isEmpty(); }
    TMapRectF ActiveRect(float Angle) override;
    TSnapTypes CanSnap() override;
    TLines SnapOutline() override;

    bool CanDeleteSelect() override { return !FSelect.isEmpty(); }
    bool CanUndo() override { return FMemoryIndex > 0; }
    bool CanRedo() override { return FMemoryIndex < int(FMemory.size()) - 1; }
    bool CanSelectAll() override { return !FPoints.isEmpty(); }
    bool CanUnselectAll() override { return !FSelect.isEmpty(); }
    bool CanInvertSelect() override { return !FPoints.isEmpty(); }
    bool CanAccept() override { return FAllowAccept && !FPoints.isEmpty(); }
    bool CanClear() override { return !FPoints.isEmpty(); }
    // Nothing without a selection.
    void DeleteSelect() override;
    void Undo() override;
    void Redo() override;
    QString UndoCaption() override;
    QString RedoCaption() override;
    void SelectAll() override;
    void UnselectAll() override;
    void InvertSelect() override;
    void Accept() override { FOk = true; }
    void Clear() override;

    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                bool Shift) override;
    void SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                const TSnapInfo& SnapInfo) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    // ---- state, for the tool bar and for tests ------------------------------------------
    const QList<int32_t>& Selected() const { return FSelect; }
    int MemoryIndex() const { return FMemoryIndex; }
    int MemoryCount() const { return int(FMemory.size()); }
    TMDMovingMode MovingMode() const { return FMovingMode; }
    bool Active() const { return FActive; }

    // The caption of a snap type's undo step ("kliknutím" for stClick).
    static QString SnapTypeCaption(TSnapType Type);
    // The labels of Points drawn with Projection: segment lengths (one
    // decimal, grouped, " m") and running totals. TextWidth gives a label's
    // width in pixels; ViewRotation is the view's rotation.
    static QList<TMeasureLabel> Labels(const TDynCoordFArray& Points, double PixelSize, float ViewRotation,
                                       const std::function<double(const QString&)>& TextWidth);

protected:
    void DoOnCreate() override;

private:
    struct TMemoryRec
    {
        TDynCoordFArray Points;
        QList<int32_t> Select;
        QString Caption;
    };
    struct THit
    {
        TMDMovingMode Mode = mmCreate;
        int Index = -1;
        QString Hint;
    };

    THit HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP) const;
    double Tolerance(const std::shared_ptr<IMapWindow>& MapWin) const;
    void StoreStep(const QString& Caption);
    void Restore();
    bool IsSelected(int Index) const { return FSelect.contains(Index); }
    void MoveSelected(const TMapCoordF& Delta);
    // The XOR marks of a drag: the snap candidate and the rubber band.
    void XorCandidate(const std::shared_ptr<IMapWindow>& MapWin);
    void XorBand(const std::shared_ptr<IMapWindow>& MapWin);

    bool FActive = false;
    TMDMovingMode FMovingMode = mmNone;
    TDynCoordFArray FPoints;
    QList<int32_t> FSelect;
    TShowSize FShowSize = ssMedium;
    QList<TMemoryRec> FMemory;
    int FMemoryIndex = 0;
    TMapCoordF M1;
    TMapCoordF M2;
    bool MS = false;
    bool MM = false;
    qint64 MT = 0;
    int MPI = -1;
    int SPI = -1;
    bool MDel = false;
    TModeCallBack FCallBack;
    bool FOk = false;
    bool FAllowAccept = false;
    // The marks XORed on the window now (drawn a second time to erase).
    bool FCandidateShown = false;
    TMapCoordF FCandidateAt;
    bool FBandShown = false;
};

// Registers the mode's class by its name: the login's call with the
// parameter "Mode" (the kind's number) registers TOmMeasureDistance with the
// dispatcher.
void RegisterMeasureDistanceModeClass();
