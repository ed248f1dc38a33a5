#pragma once
// TOMAdrConnect: the mode that ties a graphic object to an address point.
// The tie is the object's application data "AddressId" (the address number
// as decimal text, "0" for none). The user points at address points (the
// pointer and the hint say which one is near), a click chooses it, a double
// click (or the accept command, or the street network's automatic
// connection) accepts it; the finishing call gets the object with the new
// "AddressId". Nothing is stored here: the caller stores the object.
//
// While an existing object is edited the mode also draws the other objects
// the graphic-file layer holds for the run; those the application does not
// let be connected are reported once, when the mode gets its object, never
// from painting.
//
// Created by the dispatcher for omAdrConnect (RegisterAdrConnectModeClass
// makes the class known by its name, as the address layer's activation
// asks). Main thread only.
#include "kernel/base/EditModesIntf.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/layers/PointConnectMode.h"

#include <QList>
#include <memory>

class IGrfObject;
class IObjPoint;
class ILayerAdr;

class TOMAdrConnect : public TPointConnectMode<int32_t>, public IOMAdrConnect
{
public:
    static inline const QString ClassName = QStringLiteral("TOMAdrConnect");
    // The optional question before the mode ends with a changed address.
    static inline const QString BreakQuestionKey = QStringLiteral("Tvorba/editace\\Přerušení přesměrování adresy");
    static inline const QString BreakQuestionText = QStringLiteral("Přerušit přesměrování adresy?");
    static inline const QString CursorName = QStringLiteral("CUR_CROSSCONNECT");
    static inline const QString HintText = QStringLiteral("Připojit k adrese");

    TOMAdrConnect(TOperatingModeType ModeType, TDBAction Action);

    // ---- IOMAdrConnect and its readings -------------------------------------------------
    std::shared_ptr<IGrfObject> GetGrfObject() const override { return FObj; }
    // Keeps a duplicate of Value; while editing, also takes the layer's other
    // objects of the run and reports the refused ones.
    void SetGrfObject(const std::shared_ptr<IGrfObject>& Value) override;
    TGrfEditCallBack GetCallBack() const override { return FCallBack; }
    void SetCallBack(const TGrfEditCallBack& Value) override { FCallBack = Value; }
    // The connected address; 0 without one.
    int32_t GetAddressId() const override { return ConnectedKey(); }
    // The address the object had; its point (none for an unknown number)
    // becomes the connected one.
    void SetAddressId(int32_t Value) override { Restart(Value); }
    bool GetCreation() const override { return FCreation; }
    void SetCreation(bool Value) override;
    bool GetAllowEmpty() const override { return FAllowEmpty; }
    void SetAllowEmpty(bool Value) override { FAllowEmpty = Value; }

    // ---- the mode -----------------------------------------------------------------------
    void PointingDeviceMove(const std::shared_ptr<IMapWindow>& MapWin, const TMapCoordF& RP, bool Shift) override;

    // The other objects of the run that are drawn while editing.
    const QList<std::shared_ptr<IGrfObject>>& EditedObjects() const { return FEdited; }

protected:
    std::shared_ptr<IObjPoint> PointOf(const int32_t& AddressId) const override;
    // The address number as decimal text, "0" for none.
    QString KeyText(const int32_t& AddressId) const override { return QString::number(AddressId); }
    void PaintEditedObjects(IMapCanvas& MC) override;

private:
    static std::shared_ptr<ILayerAdr> Adr();
    // The graphic-file layer's objects of the run that the application lets
    // be connected; the others reported once.
    void TakeEditedObjects();

    QList<std::shared_ptr<IGrfObject>> FEdited;
};

// Registers the mode's class by its name: the call with the parameter
// "Mode" (the kind's number) registers TOMAdrConnect with the dispatcher.
void RegisterAdrConnectModeClass();
