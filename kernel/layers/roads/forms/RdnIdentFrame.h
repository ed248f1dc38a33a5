#pragma once
// TRdnIdentFrame: what the identification tool window shows for an object of
// the road-network layer: a road lap, a whole road or a junction with its
// main data on a page of its own, and a small tool bar that copies the
// object, opens its record for viewing or editing, and its documents. Every
// datum comes from the road-network layer of the layer manager; the buttons
// follow the user's rights of "Tools\Rdn\…", and the edit buttons are
// offered only while identification is the first mode. The road-network
// layer registers the frame for ltRdn at its activation, by class name.
// Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/layers/networks/NetIdentFrame.h"
#include "kernel/layers/roads/RoadTypes.h"

#include <memory>

class TcrEdit;
class TcrPage;

class TRdnIdentFrame : public TNetIdentFrame
{
    Q_OBJECT

public:
    explicit TRdnIdentFrame(QWidget* Owner = nullptr);

    static inline const QString ClassName = QStringLiteral("TRdnIdentFrame");
    static inline const QString DocumentTable = QStringLiteral("RoadNet_Doc");

    // A junction whose "JunctionCharacter" is no number raises EConvertError.
    void Update(const std::shared_ptr<IMapObject>& MapObject) override;

    void ShowBtnClick();
    void EditBtnClick();

    TcrPage* LapSht = nullptr;
    TcrPage* RoadSht = nullptr;
    TcrPage* JunctionSht = nullptr;
    TcrEdit* RoadLapNameEdi = nullptr;
    TcrEdit* Junction1Edi = nullptr;
    TcrEdit* Junction2Edi = nullptr;
    TcrEdit* RoadLapClassEdi = nullptr;
    TcrEdit* LapLengthEdi = nullptr;
    TcrEdit* RoadNumberEdi = nullptr;
    TcrEdit* RoadClassEdi = nullptr;
    TcrEdit* RoadLengthStatEdi = nullptr;
    TcrEdit* RoadLengthTotalEdi = nullptr;
    TcrEdit* RoadLengthMapEdi = nullptr;
    TcrEdit* JunctionNumberEdi = nullptr;
    TcrEdit* JunctionCharacterEdi = nullptr;

private:
    void ShowLap(const IMapObject& Obj);
    void ShowRoad(const IMapObject& Obj);
    void ShowJunction(const IMapObject& Obj);
    void EditDocuments(const TGrfIdt& Idt, bool Edit) override;

    TRoadLap FLap;
    QString FRoad;
    int32_t FJunction = 0;
};

// Registers the frame's class, for the road-network layer's activation.
void RegisterRdnIdentFrame();
