#pragma once
// TOMFollowContour: the follow-contour mode (omFollowContour). It takes the
// line of the line, area or measuring mode beneath, lets the user click
// beside a drawn line and walks along the window's snapping outlines from
// junction to junction — as far as possible, always turning left, or
// stopping at each junction for the user to choose the branch — and hands
// the line back to that mode, rounded to millimetres and without repeated
// points, however the mode ends. Registered by class name for the login
// (RegisterFollowContourModeClass). Main thread only.
#include "kernel/base/ConstructionModesIntf.h"
#include "kernel/display/MapOperatingMode.h"

#include <QList>
#include <QString>

class TOMFollowContour : public TOperatingMode, public IOMFollowContour
{
public:
    static constexpr uint32_t LineColor = 0xFF0000FF;
    static constexpr uint32_t PointColor = 0xFFFF0000;
    static constexpr uint32_t CandidateColor = 0xFFFFFFFF;
    static constexpr uint32_t SelectedColor = 0xFFFFFF00;
    // The alpha of every colour while another mode runs above this one.
    static constexpr uint32_t SuspendedAlpha = 0x50;
    static const QString ReducedWarningId;

    TOMFollowContour(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMFollowContour ----------------------------------------------------------
    bool GetGoFar() const override { return FGoFar; }
    int GetSolCount() const override { return int(FSol.size()); }
    int GetLineCount() const override { return int(FLine.size()); }
    int GetSolIndex() const override { return FSolIndex; }
    void SetGoFar(bool Value) override { FGoFar = Value; }
    void Left() override;
    void Go() override;
    void Right() override;
    void DeleteLastLine() override;

    // ---- the mode --------------------------------------------------------------------
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SignalActivate(bool Started) override;
    void SignalDeactivate(bool Finished) override;
    bool IsActiveRect() override { return FLine.size() > 1; }
    TMapRectF ActiveRect(float Angle) override;
    bool CanClear() override { return !FLine.isEmpty(); }
    void Clear() override;
    bool CanUndo() override { return FMemoryIndex > 0; }
    bool CanRedo() override { return FMemoryIndex < int(FMemory.size()) - 1; }
    void Undo() override;
    void Redo() override;
    QString UndoCaption() override;
    QString RedoCaption() override;
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    // ---- state, for the tool bar and for tests ------------------------------------------
    const TDynCoordFArray& Line() const { return FLine; }
    const TAbscisses& Solutions() const { return FSol; }
    bool Active() const { return FActive; }
    // The hint that painting sets.
    QString PaintHint() const;

private:
    struct TMemoryRec
    {
        TDynCoordFArray Line;
        QString Caption;
    };
    void SaveToMemory(const QString& Caption);
    void Restore();
    bool AddPoint(const TMapCoordF& P);
    void UpdateSolutions(TWinID WinId);
    void FollowLine(TWinID WinId, TAbscissa A);
    static TWinID ActiveWinId(bool& Found);

    bool FActive = false;
    TDynCoordFArray FLine;
    TAbscisses FSol;
    int FSolIndex = 0;
    bool FGoFar = true;
    QList<TMemoryRec> FMemory;
    int FMemoryIndex = 0;
};

void RegisterFollowContourModeClass();
