#pragma once
// TOmEditPicture: placing a raster picture in a map window and editing its
// placement. The first press places the picture's centre; a file loaded
// through the tool bar gives the raster (a new picture gets a size of 200
// pixels of the active window and stands upright in it). In the basic
// construction the centre is moved, the inside of the frame moves the
// picture, the outside rotates it, the frame handles stretch it (with Shift
// the edges skew it and the corners scale it about its centre). In the
// fitting construction the user clicks three pairs of points, each a point
// of the picture and the map point where it belongs; a click inside the
// fitted frame carries the picture by the affine map of the three pairs.
// A drag shows a transformed duplicate only; the release applies it and
// records an undo step, which keeps the construction, the aspect lock and
// the fitting points with the picture.
//
// Created by the dispatcher for omEditPicture (RegisterEditPictureModeClass
// makes the class known by its name). Main thread only.
#include "kernel/modes/EditMode.h"

#include <array>

class IObjPicture;

class TOmEditPicture : public TOMEdit, public IOMEditPicture
{
public:
    // What a press starts; kept inside the class, as the point mode has a
    // moving mode of the same name.
    enum TEPMovingMode : uint8_t {
        mmNone,
        mmCreate,
        mmOrigin,
        mmDiamond,
        mmMove,
        mmSkew,
        mmRotation,
        mmMatchCreate,
        mmMatchMove,
        mmMatchAccept
    };

    // The outcome of a hit test: what a press would start, the hint and the
    // frame handle (0..7) or fitting point (1..6); -1 for neither.
    struct THit
    {
        TEPMovingMode Mode = mmNone;
        QString Hint;
        int Index = -1;
    };

    TOmEditPicture(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMEditPicture ---------------------------------------------------------------
    void SetMode(TEditPictureMode Value) override;
    TEditPictureMode GetMode() const override { return FMode; }
    void SetRotation(float Value) override;
    float GetRotation() const override;
    QString GetSrcFileName() const override;
    float GetWidth() const override;
    void SetWidth(float Value) override;
    float GetHeight() const override;
    void SetHeight(float Value) override;
    float GetSkew() const override;
    void SetSkew(float Value) override;
    bool GetLockAspect() const override { return FLockAspect; }
    void SetLockAspect(bool Value) override;
    // A file that cannot be read is reported and changes nothing.
    void LoadPicture(const QString& FileName) override;

    // ---- the mode ---------------------------------------------------------------------
    void SetGrfObject(const std::shared_ptr<IGrfObject>& Value) override;
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                const TSnapInfo& SnapInfo) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;
    bool IsActiveRect() override;
    TMapRectF ActiveRect(float Angle) override;
    TMapCoordF ActiveCoord() override;
    // Also with AllowEmpty, a picture needs its raster.
    bool CanAccept() override;
    void Accept() override;
    bool CanCopySelect() override { return IsActiveRect(); }
    bool CanCutSelect() override { return IsActiveRect(); }
    bool CanDeleteSelect() override { return IsActiveRect(); }
    bool CanPasteSelect() override { return true; }
    void DeleteSelect() override { Clear(); }
    void PasteSelect(const std::shared_ptr<IMapObjects>& ClipBoard) override;
    // Empties the raster and the placement; brightness and contrast stay.
    void Clear() override;

    // What a press at RP in MapWin would start; the hint becomes the mode's.
    THit HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift);
    // The cursor of a hit.
    static int16_t HitCursor(const THit& Hit);
    TEPMovingMode MovingMode() const { return FMovingMode; }
    // Fitting point Number, 1..6 in the order A1, B1, A2, B2, A3, B3; the
    // null coordinate when unset.
    TMapCoordF MatchPoint(int Number) const;
    // The affine map carrying A1, A2, A3 onto B1, B2, B3; the identity
    // until all six points are set or when the picture points lie on one
    // line.
    TTransformation MatchTransformation() const;
    // Whether the map points B1, B2, B3 lie on one line, so that a fit would
    // flatten the picture.
    bool MatchFlat() const;

protected:
    void DoOnCreate() override;
    void DoOnDestroy() override;
    void SaveToMemory(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void LoadFromMemory(const IMapCfgStoragePtr& Cfg, const QString& Section) override;

private:
    std::shared_ptr<IObjPicture> PictureObject() const;
    bool RasterEmpty() const;
    bool AllMatchPointsSet() const;
    void ClearMatchPoints();
    void StartDrag(TEPMovingMode Mode, const TMapCoordF& At);
    void DragTo(const std::shared_ptr<IMapWindow>& MapWin);
    void ShowDragStatus(IObjPicture& Shown);
    void PaintFrame(IMapCanvas& MC, const TDynCoordFArray& Frame, uint32_t Color, bool Halo);
    void PaintArrow(IMapCanvas& MC, const TMapCoordF& A, const TMapCoordF& B);
    void PaintPointLabel(IMapCanvas& MC, const TMapCoordF& P, const QString& Label);

    TEPMovingMode FMovingMode = mmNone;
    int FMovingIndex = 0;
    TTransformation FTran;
    TEditPictureMode FMode = epimBasic;
    std::array<TMapCoordF, 6> FPoint{};
    bool FLockAspect = true;
    TMapCoordF M1;
    TMapCoordF M2;
};

// Registers the mode's class by its name: the call with the parameter "Mode"
// (the kind's number) registers TOmEditPicture with the dispatcher.
void RegisterEditPictureModeClass();
