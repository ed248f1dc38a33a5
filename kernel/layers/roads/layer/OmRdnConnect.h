#pragma once
// TOmRdnConnect: the road connect mode. A graphic object is tied to one lap
// of the road network (or, where the caller allows it, a junction) by four
// items of its application data: "RoadNumber", "RoadClass", "Junction1" and
// "Junction2". The user points at the lap (the pointer and the hint say
// what is near), a click makes it the candidate, a double click or the tool
// bar's confirm button accepts it; the finishing call gets the object with
// the new items. The mode writes no table: the caller stores the object.
//
// A junction as candidate or key is the lap (0, junction number); the empty
// lap (0, 0) is no connection.
//
// Created by the dispatcher for omRdnConnect (RegisterRdnConnectModeClass
// makes the class known by its name, as the road-network layer's activation
// asks). Main thread only.
#include "kernel/base/EditModesIntf.h"
#include "kernel/display/MapOperatingMode.h"
#include "kernel/layers/roads/RoadTypes.h"

#include <memory>

class IGrfObject;
class ILayerRdn;

class TOmRdnConnect : public TOperatingMode, public IOMRdnConnect
{
public:
    static inline const QString ClassName = QStringLiteral("TOmRdnConnect");
    // The optional question before the mode ends with a changed candidate.
    // The texts as users have always read them, naming the street network.
    static inline const QString BreakQuestionKey =
        QStringLiteral("Tvorba/editace\\Přerušení připojování k úseku uliční sítě");
    static inline const QString BreakQuestionText = QStringLiteral("Přerušit připojování k úseku uliční sítě?");
    static inline const QString CursorName = QStringLiteral("CUR_CROSSSELECT");

    TOmRdnConnect(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMRdnConnect ---------------------------------------------------------------
    std::shared_ptr<IGrfObject> GetGrfObject() const override { return FObj; }
    // Keeps a duplicate of Value.
    void SetGrfObject(const std::shared_ptr<IGrfObject>& Value) override;
    TGrfEditCallBack GetCallBack() const override { return FCallBack; }
    void SetCallBack(const TGrfEditCallBack& Value) override { FCallBack = Value; }
    void GetRoadLapInfo(TRoadLapInfo& Info) const override;
    void GetRoadLap(TRoadLap& Lap) const override;
    // The connection the object had: its lap's (or junction's) object
    // becomes the candidate.
    void SetRoadLap(const TRoadLap& Value) override;
    bool GetCreation() const override { return FCreation; }
    void SetCreation(bool Value) override { FCreation = Value; }
    bool GetAllowJunction() const override { return FAllowJunction; }
    void SetAllowJunction(bool Value) override { FAllowJunction = Value; }
    bool GetAllowEmpty() const override { return FAllowEmpty; }
    void SetAllowEmpty(bool Value) override { FAllowEmpty = Value; }
    // The mode runs and there is a candidate, or none is needed.
    bool CanAcceptRoadLap() override;
    // Copies the candidate's four items to the object (empties them without
    // a candidate) and ends the mode.
    void AcceptRoadLap() override;
    void RejectRoadLap() override;
    // The same as one value, for the tool bar and for tests.
    TRoadLapInfo RoadLapInfo() const;
    TRoadLap RoadLap() const;

    // ---- the mode ------------------------------------------------------------------------
    // True once accepted or while the candidate is what the mode began with;
    // otherwise the user's answer to the optional question.
    bool CanFinish() override;
    void SignalActivate(bool Started) override { (void)Started; }
    // Hands the object to the finishing call when the mode finished.
    void SignalDeactivate(bool Finished) override;
    TMapRectF ActiveRect(float Angle) override;
    bool IsActiveRect() override { return FObj || FConObj; }

    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                bool Shift) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    // ---- state, for the tool bar and for tests --------------------------------------
    std::shared_ptr<IGrfObject> Candidate() const { return FConObj; }
    const TRoadLapInfo& UnderPointer() const { return FMove; }
    const TAbscissa& Abscissa() const { return FAbs; }
    bool Accepted() const { return FOk; }

private:
    static std::shared_ptr<ILayerRdn> Rdn();
    void SetCandidate(const std::shared_ptr<IGrfObject>& Obj);
    void UpdateAbscissa();

    std::shared_ptr<IGrfObject> FObj;
    TRoadLap FOldLap;
    std::shared_ptr<IGrfObject> FConObj;
    TRoadLapInfo FMove;
    TAbscissa FAbs{};
    TGrfEditCallBack FCallBack;
    bool FOk = false;
    bool FCreation = false;
    bool FAllowJunction = false;
    bool FAllowEmpty = false;
};

// Registers the mode's class by its name: the call with the parameter
// "Mode" (the kind's number) registers TOmRdnConnect with the dispatcher.
void RegisterRdnConnectModeClass();
