#pragma once
// TOMLgtConnect: the mode that ties a graphic object to a lighting device.
// The tie is the object's application data "InventoryNumber" (empty for
// none). The pointer and the hint say which device is near, a click chooses
// it, a double click (or the accept command, or the street network's
// automatic connection) accepts it; the finishing call gets the object with
// the new "InventoryNumber". Nothing is stored here: the caller stores the
// object. While it runs the mode paints a grey line from the object to the
// device and highlights both.
//
// Created by the dispatcher for omLgtConnect (RegisterLgtConnectModeClass
// makes the class known by its name, as the lighting layer's activation
// asks). Main thread only.
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/display/MapOperatingMode.h"

#include <memory>

class IGrfObject;
class IObjPoint;
class ILayerLgt;

class TOMLgtConnect : public TOperatingMode, public IOMLgtConnect
{
public:
    static const QString ClassName;
    // The optional question before the mode ends with a changed device.
    static const QString BreakQuestionKey;
    static const QString BreakQuestionText;
    static const QString CursorName;
    static const QString HintText;

    TOMLgtConnect(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMLgtConnect ------------------------------------------------------------------
    std::shared_ptr<IGrfObject> GetGrfObject() const { return FObj; }
    // Keeps a duplicate of Value; before SetInventoryNumber.
    void SetGrfObject(const std::shared_ptr<IGrfObject>& Value) override;
    TGrfEditCallBack GetCallBack() const { return FCallBack; }
    void SetCallBack(const TGrfEditCallBack& Value) override { FCallBack = Value; }
    // The connected device's inventory number; empty without one.
    QString GetInventoryNumber() const;
    // The device the object had (none for an empty or unknown number).
    void SetInventoryNumber(const QString& Value) override;
    bool GetCreation() const { return FCreation; }
    void SetCreation(bool Value) { FCreation = Value; }
    bool GetAllowEmpty() const { return FAllowEmpty; }
    void SetAllowEmpty(bool Value) override { FAllowEmpty = Value; }

    // ---- the mode -----------------------------------------------------------------------
    bool CanAccept() override;
    // Writes "InventoryNumber" into the object.
    void Accept() override;
    bool CanClear() override { return FConObj != nullptr; }
    void Clear() override;
    // True once accepted or with the device the mode began with; otherwise
    // the user's answer to the optional question.
    bool CanFinish() override;
    void SignalActivate(bool Started) override { (void)Started; }
    void SignalDeactivate(bool Finished) override;
    TMapRectF ActiveRect(float Angle) override;
    bool IsActiveRect() override { return FObj || FConObj; }

    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;
    void PointingDeviceDblClick(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP,
                                bool Shift) override;
    void WindowPaint(const std::shared_ptr<IMapWindow>& MapWin, IMapCanvas& MC) override;

    // ---- state, for the tool bar and for tests --------------------------------------
    std::shared_ptr<IObjPoint> Connected() const { return FConObj; }
    const QString& UnderPointer() const { return FMove; }
    const QString& OldId() const { return FOldId; }
    const TAbscissa& Abscissa() const { return FAbs; }
    bool Accepted() const { return FOk; }

private:
    static std::shared_ptr<ILayerLgt> Lgt();
    void Connect(const QString& InventoryNumber);
    void Finish();

    std::shared_ptr<IGrfObject> FObj;
    QString FMove;
    QString FOldId;
    std::shared_ptr<IObjPoint> FConObj;
    TAbscissa FAbs{};
    TGrfEditCallBack FCallBack;
    bool FOk = false;
    bool FCreation = false;
    bool FAllowEmpty = false;
};

// Registers the mode's class by its name: the call with the parameter
// "Mode" (the kind's number) registers TOMLgtConnect with the dispatcher.
void RegisterLgtConnectModeClass();
