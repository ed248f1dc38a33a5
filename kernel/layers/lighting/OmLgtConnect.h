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
#include "kernel/layers/PointConnectMode.h"

#include <memory>

class IGrfObject;
class IObjPoint;
class ILayerLgt;

class TOMLgtConnect : public TPointConnectMode<QString>, public IOMLgtConnect
{
public:
    static inline const QString ClassName = QStringLiteral("TOMLgtConnect");
    // The optional question before the mode ends with a changed device.
    static inline const QString BreakQuestionKey =
        QStringLiteral("Tvorba/editace\\Přerušení přesměrování světelného zařízení");
    static inline const QString BreakQuestionText = QStringLiteral("Přerušit přesměrování světelného zařízení?");
    static inline const QString CursorName = QStringLiteral("CUR_CROSSSELECT");
    static inline const QString HintText = QStringLiteral("Připojit k světelnému zařízení");

    TOMLgtConnect(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMLgtConnect ------------------------------------------------------------------
    std::shared_ptr<IGrfObject> GetGrfObject() const { return FObj; }
    // Keeps a duplicate of Value; before SetInventoryNumber.
    void SetGrfObject(const std::shared_ptr<IGrfObject>& Value) override;
    TGrfEditCallBack GetCallBack() const { return FCallBack; }
    void SetCallBack(const TGrfEditCallBack& Value) override { FCallBack = Value; }
    // The connected device's inventory number; empty without one.
    QString GetInventoryNumber() const { return ConnectedKey(); }
    // The device the object had (none for an empty or unknown number).
    void SetInventoryNumber(const QString& Value) override { Restart(Value); }
    bool GetCreation() const { return FCreation; }
    void SetCreation(bool Value) { FCreation = Value; }
    bool GetAllowEmpty() const { return FAllowEmpty; }
    void SetAllowEmpty(bool Value) override { FAllowEmpty = Value; }

    // ---- the mode -----------------------------------------------------------------------
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;

protected:
    std::shared_ptr<IObjPoint> PointOf(const QString& InventoryNumber) const override;
    QString KeyText(const QString& InventoryNumber) const override { return InventoryNumber; }
    // The device's own label: the number as the pile spells it.
    QString ConnectedKey() const override;
    // The objects being connected that the application lets be connected.
    void PaintEditedObjects(IMapCanvas& MC) override;

private:
    static std::shared_ptr<ILayerLgt> Lgt();
};

// Registers the mode's class by its name: the call with the parameter
// "Mode" (the kind's number) registers TOMLgtConnect with the dispatcher.
void RegisterLgtConnectModeClass();
