#pragma once
// TOmStnConnect: the street connect mode. A graphic object whose record
// refers to the street network is tied to one street lap or crossing by four
// items of its application data ("StreetNumber", "Crossing1", "Crossing2",
// "Gid"). The user points at the lap or crossing (the pointer shows what is
// near and the hint names it), a click chooses it, a double click (or the
// accept command, or the network's automatic connection) accepts it; the
// finishing call gets the object with the new items. Nothing is stored
// here: the caller stores the object.
//
// A target is a lap, given as (Crossing1, Crossing2) with Crossing1 not 0,
// or a crossing, given as (0, crossing number). A target whose numbers are
// no decimal numbers counts as none: it is logged once and never becomes the
// target, so that a move, the tool bar's refresh or the finishing question
// never raise for damaged network data.
//
// Created by the dispatcher for omStnConnect (RegisterStnConnectModeClass
// makes the class known by its name, as the street-network layer's
// activation asks). Main thread only.
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/display/MapOperatingMode.h"

#include <QSet>
#include <memory>

class IGrfObject;
class ILayerStn;

class TOmStnConnect : public TOperatingMode, public IOMStnConnect
{
public:
    static inline const QString ClassName = QStringLiteral("TOmStnConnect");
    // The optional question before the mode ends with a changed target.
    static inline const QString BreakQuestionKey =
        QStringLiteral("Tvorba/editace\\Přerušení připojování k úseku liniové sítě");
    static inline const QString BreakQuestionText = QStringLiteral("Přerušit připojování k úseku liniové sítě?");
    static inline const QString CursorName = QStringLiteral("CUR_CROSSSELECT");

    TOmStnConnect(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMStnConnect and its readings -------------------------------------------------
    std::shared_ptr<IGrfObject> GetGrfObject() const { return FObj; }
    // Keeps a duplicate of Value.
    void SetGrfObject(const std::shared_ptr<IGrfObject>& Value) override;
    TGrfEditCallBack GetCallBack() const { return FCallBack; }
    void SetCallBack(const TGrfEditCallBack& Value) override { FCallBack = Value; }
    // The target: the lap or crossing, its street and global id; all zero
    // without one.
    TStreetLapInfo GetLapInfo() const { return FTarget ? FTargetInfo : TStreetLapInfo(); }
    TStreetLap GetStreetLap() const { return GetLapInfo().StreetLap; }
    // The target the object had; its lap's or crossing's object becomes the
    // target.
    void SetStreetLap(const TStreetLap& Value) override;
    bool GetAllowModeObjects() const { return FAllowModeObjects; }
    void SetAllowModeObjects(bool Value) override { FAllowModeObjects = Value; }
    bool GetAllowCrossings() const { return FAllowCrossings; }
    void SetAllowCrossings(bool Value) override { FAllowCrossings = Value; }
    bool GetAllowEmpty() const { return FAllowEmpty; }
    void SetAllowEmpty(bool Value) override { FAllowEmpty = Value; }

    // ---- the mode -----------------------------------------------------------------------
    bool CanAccept() override;
    // Writes the target's four items into the object.
    void Accept() override;
    bool CanClear() override { return FTarget != nullptr; }
    void Clear() override;
    // True once accepted or with the target the mode began with; otherwise
    // the user's answer to the optional question.
    bool CanFinish() override;
    void SignalActivate(bool Started) override { (void)Started; }
    // Hands the object to the finishing call when the mode finished.
    void SignalDeactivate(bool Finished) override;
    TMapRectF ActiveRect(float Angle) override;
    bool IsActiveRect() override { return FObj || FTarget; }

    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                bool Shift) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    // ---- state, for the tool bar and for tests --------------------------------------
    std::shared_ptr<IGrfObject> Target() const { return FTarget; }
    const TStreetLapInfo& UnderPointer() const { return FMove; }
    const TAbscissa& Abscissa() const { return FAbs; }
    bool Accepted() const { return FOk; }
    // The application data a target gives the object: its street, its two
    // numbers and its global id; false (with one log line per object and
    // run of the mode) when one of them is no decimal number.
    bool ReadTarget(const IGrfObject& Target, TStreetLapInfo& Info);

private:
    // The street-network layer; null without one.
    static std::shared_ptr<ILayerStn> Stn();
    // Makes Obj the target (none when null or when its numbers are no
    // numbers) and recomputes the connecting segment.
    void SetTarget(const std::shared_ptr<IGrfObject>& Obj);
    void UpdateAbscissa();
    // Accepts and ends the mode.
    void AcceptAndFinish();
    // Writes Text as an error line unless this run wrote it already.
    void LogOnce(const QString& Text);

    std::shared_ptr<IGrfObject> FObj;
    TStreetLap FoldLap;
    std::shared_ptr<IGrfObject> FTarget;
    TStreetLapInfo FTargetInfo;
    TStreetLapInfo FMove;
    TAbscissa FAbs{};
    TGrfEditCallBack FCallBack;
    bool FOk = false;
    bool FAllowModeObjects = false;
    bool FAllowCrossings = false;
    bool FAllowEmpty = false;
    // The damaged targets this run logged.
    QSet<QString> FLogged;
};

// Registers the mode's class by its name: the call with the parameter
// "Mode" (the kind's number) registers TOmStnConnect with the dispatcher.
void RegisterStnConnectModeClass();
