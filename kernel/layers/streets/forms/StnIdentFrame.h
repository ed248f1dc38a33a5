#pragma once
// TStnIdentFrame: what the identification tool window shows for an object of
// the street-network layer: a street lap, a street or a crossing with its
// main data on a page of its own, and a small tool bar that selects the
// object, copies it, opens its record for viewing or editing, its documents,
// the documents of its street and the automatic creation of graphic objects
// along the lap. Every datum comes from the street-network layer of the
// layer manager; the buttons follow the user's rights of "Tools\Stn\...".
// The street-network layer registers the frame for ltStn at its activation,
// by class name. Main thread only.
#include "kernel/base/GrfIdt.h"
#include "kernel/base/SmallRecords.h"
#include "kernel/layers/networks/NetIdentFrame.h"

#include <memory>

class QAction;
class QLabel;
class TcrEdit;
class TcrPage;
class IGrfObject;

class TStnIdentFrame : public TNetIdentFrame
{
    Q_OBJECT

public:
    explicit TStnIdentFrame(QWidget* Owner = nullptr);

    static inline const QString ClassName = QStringLiteral("TStnIdentFrame");
    // The images of SelectBtn: the object in the selection, and not.
    static constexpr int SelectedImage = 330;
    static constexpr int UnselectedImage = 23;
    // The network's document-link table.
    static inline const QString DocumentTable = QStringLiteral("StreetNet_Doc");
    // The hint of AutoCreateBtn, and what it adds while the graphic-file
    // layer cannot create along laps.
    static inline const QString AutoCreateHint = QStringLiteral("Automatická tvorba podle uličního úseku");
    static inline const QString AutoCreateMissing = QStringLiteral(" (vrstva grafických souborů ji neumí)");

    void Update(const std::shared_ptr<IMapObject>& MapObject) override;

    void SelectBtnClick();
    void ShowBtnClick();
    void EditBtnClick();
    void DocStreetBtnClick();
    void AutoCreateBtnClick();

    // The category caption of a communication class; empty outside 0..13.
    static QString CategoryOf(int CommunicationClass);

    const TStreetLap& Lap() const { return FLap; }

    TcrPage* StreetLapSht = nullptr;
    TcrPage* CrossingSht = nullptr;
    TcrPage* StreetSht = nullptr;
    TcrEdit* Crossing1Edi = nullptr;
    TcrEdit* Crossing2Edi = nullptr;
    TcrEdit* StreetLapNameEdi = nullptr;
    TcrEdit* GidEdi = nullptr;
    TcrEdit* CommunicationClassEdi = nullptr;
    TcrEdit* CategoryEdi = nullptr;
    TcrEdit* CommunicationNumberEdi = nullptr;
    TcrEdit* FunctionalClassEdi = nullptr;
    TcrEdit* edtRoadMgr = nullptr;
    TcrEdit* LengthEdi = nullptr;
    QWidget* sepInfo = nullptr;
    QLabel* lblInfo = nullptr;
    TcrEdit* edtInfo = nullptr;
    TcrEdit* CrossingNumberEdi = nullptr;
    TcrEdit* CrossingNameEdi = nullptr;
    TcrEdit* TypEdi = nullptr;
    TcrEdit* StreetNameEdi = nullptr;
    TcrEdit* StreetNumberEdi = nullptr;
    TcrEdit* StreetInventoryLengthEdi = nullptr;
    TcrEdit* StreetTotalLengthEdi = nullptr;
    TcrEdit* StreetMapLengthEdi = nullptr;
    QAction* SelectBtn = nullptr;
    QAction* DocStreetBtn = nullptr;
    QAction* AutoCreateBtn = nullptr;

private:
    void ShowLap(const IGrfObject* Obj);
    void ShowStreet(const IMapObject& Obj);
    void ShowCrossing(const IGrfObject* Obj);
    // The selection, view and edit buttons of a lap, street or crossing by
    // its selection and the rights ending in ShowRight and EditRight.
    void ShowRecordButtons(bool Selected, const QString& ShowRight, const QString& EditRight);
    // What only a lap offers: its street's documents and the creation along it.
    void HideLapButtons();
    void ShowSelected(bool Selected);
    void EditDocuments(const TGrfIdt& Idt, bool Edit) override;
    // The identifier of the documents of street StreetNumber.
    static TGrfIdt StreetDocIdt(int32_t StreetNumber);

    TStreetLap FLap;
};

// Registers the frame's class, for the street-network layer's activation.
void RegisterStnIdentFrame();
