#pragma once
// TOMGeodetic: the geodetic construction mode (omGeodetic). It runs on top
// of a mode that takes geodetic points (an edit mode, the measuring mode,
// ...), lets the user construct one point by a surveying construction —
// two circles, a circle and a shifted line, a station and offset along a
// line, two shifted lines — with points clicked or snapped and values
// clicked, dragged or typed in its tool bar, and hands the solution to the
// mode beneath as a snap of the kind stGeodetic. Every step is kept in an
// undo memory of whole construction records.
//
// Created by the dispatcher for omGeodetic (RegisterGeodeticModeClass makes
// the class known by its name, as the login registers modes). Main thread
// only.
#include "kernel/base/ConstructionModesIntf.h"
#include "kernel/display/MapOperatingMode.h"

#include <QList>
#include <QString>

class TOMGeodetic : public TOperatingMode, public IOMGeodetic
{
public:
    // What a press does and what is being dragged.
    enum TGMovingMode : uint8_t { mmNone, mmCreation, mmA, mmB, mmC, mmD, mmRA, mmRB, mmSolution, mmSolution2 };

    struct TGeodeticRec
    {
        TGeodeticMode GeodeticMode = gmNone;
        TMapCoordF A, B, C, D;
        double Ra = 0;
        double Rb = 0;
        bool Ia = false;
        bool Ib = false;
        bool SC = false;
        TMapCoordF MP1, MP2;
        double MR1 = 0;
        double MR2 = 0;
        TMapCoordF ActiveCoord;
        TGMovingMode MovingMode = mmNone;
        TGMovingMode ActiveMode = mmNone;
    };

    // Lines are drawn this many pixels either way of their base point.
    static constexpr double LinePixels = 2000;
    // A value is labelled only when it is longer than this many pixels.
    static constexpr double LabelMinPixels = 20;
    static constexpr uint32_t CircleColor = 0xFF0000FF;
    static constexpr uint32_t LineColor = 0xFFFFFFFF;
    static constexpr uint32_t PointColor = 0xFFFF0000;
    static constexpr uint32_t SolutionColor = 0xFFFFFF00;
    // Every colour while another mode runs above this one.
    static constexpr uint32_t SuspendedColor = 0x78808080;

    TOMGeodetic(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMGeodetic ---------------------------------------------------------------
    void SetGeodeticMode(TGeodeticMode Value) override;
    TGeodeticMode GetGeodeticMode() const override { return FData.GeodeticMode; }
    bool GetShowDistances() const override { return FShowDistances; }
    void SetShowDistances(bool Value) override;
    double GetRA() const override { return FData.Ra; }
    void SetRA(double Value) override;
    double GetRB() const override { return FData.Rb; }
    void SetRB(double Value) override;
    TMapCoordF GetSolution() const override { return Solution(FData); }
    bool GetIA() const override { return FData.Ia; }
    bool GetIB() const override { return FData.Ib; }

    // ---- the mode --------------------------------------------------------------------
    // "ShowDistances" (Boolean, default True) of the mode's section.
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SignalActivate(bool Started) override;
    void SignalDeactivate(bool Finished) override;
    TSnapTypes CanSnap() override;
    TMapCoordF ActiveCoord() override;
    bool IsActiveRect() override { return Placed(FData.A); }
    TMapRectF ActiveRect(float Angle) override;
    bool CanAccept() override { return Placed(GetSolution()); }
    // Hands the solution to the mode beneath, in the active map window;
    // without either nothing is delivered.
    void Accept() override;
    bool CanClear() override { return Placed(FData.A); }
    void Clear() override;
    bool CanUndo() override { return FMemoryIndex > 0; }
    bool CanRedo() override { return FMemoryIndex < int(FMemory.size()) - 1; }
    void Undo() override;
    void Redo() override;
    QString UndoCaption() override;
    QString RedoCaption() override;

    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDown(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceUp(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                bool Shift) override;
    void SnapTo(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, TSnapType SnapType,
                const TSnapInfo& SnapInfo) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    // ---- state, for the tool bar and for tests ------------------------------------------
    struct THit
    {
        TGMovingMode Mode = mmNone;
        QString Hint;
    };
    // What a press at RP would do; the last matching test wins.
    THit HitTest(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP) const;
    const TGeodeticRec& Data() const { return FData; }
    int MemoryIndex() const { return FMemoryIndex; }
    int MemoryCount() const { return int(FMemory.size()); }
    bool Active() const { return FActive; }
    // The solution of a record, and the other one of two.
    static TMapCoordF Solution(const TGeodeticRec& Data);
    static TMapCoordF SecondSolution(const TGeodeticRec& Data);
    // A point is placed when it is not within 1e-4 of zero in both values.
    static bool Placed(const TMapCoordF& P);
    // The label of a value drawn at a pixel size: "%0.<d>f m".
    static QString ValueLabel(double Value, double PixelSize);
    // The caption of the undo step that selects a construction.
    static QString ModeCaption(TGeodeticMode Mode);

protected:
    void DoOnCreate() override;

private:
    struct TMemoryRec
    {
        TGeodeticRec Data;
        QString Caption;
    };

    void SaveToMemory(const QString& Caption);
    void ResetConstruction();
    double Tolerance(const std::shared_ptr<IMapWindow>& MapWin) const;
    // The value that a drag of a value to RP gives, trimmed where asked.
    double DraggedValue(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP) const;
    void CreationPress(const TMapCoordF& P);
    // Once nothing is left to place or give, the construction's last point
    // becomes the active one instead of the creation.
    void SettleActiveMode();
    // The XOR shapes of the drag under way (drawn a second time to erase).
    void DrawDragFeedback(const std::shared_ptr<IMapWindow>& MapWin);
    void StatusMessage(const QString& Text) const;

    bool FActive = false;
    bool FShowDistances = true;
    TGeodeticRec FData;
    QList<TMemoryRec> FMemory;
    int FMemoryIndex = 0;
    // The XOR feedback is on the window now.
    bool FFeedbackShown = false;
};

// Registers the mode's class by its name: the login's call with the
// parameter "Mode" (the kind's number) registers TOMGeodetic with the
// dispatcher.
void RegisterGeodeticModeClass();
