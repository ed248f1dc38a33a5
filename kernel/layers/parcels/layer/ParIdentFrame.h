#pragma once
// The parcel layer's frame of the identification window: a parcel with its
// cadastral area, number and land use, its cadastre record on the page
// "Informace", and the commands that add it to or remove it from the parcel
// selection; a building with its area and house number; any other object of
// the layer by its level, kind and number on the page "Objekt".
//
// The cadastre parcel table is opened when "Informace" is first shown and
// held until the identification window hides. Main thread only.
#include "kernel/layers/TwIdent.h"
#include "kernel/layers/parcels/IsknParFile.h"
#include "kernel/layers/parcels/ParTypes.h"

class IGrfObject;
class QLabel;
class QToolBar;
class TcrEdit;
class TcrPage;
class TcrPageControl;
class TfrIskn;

class TParIdentFrame : public TIdentFrame
{
    Q_OBJECT

public:
    explicit TParIdentFrame(QWidget* Owner = nullptr);
    ~TParIdentFrame() override;
    static inline const QString ClassName = QStringLiteral("TParIdentFrame");
    // The right that shows the selection commands.
    static const QStringList SelectRight;

    void Activate() override;
    void DoOnIdentHide() override;
    void Update(const std::shared_ptr<IMapObject>& MapObject) override;
    void UpdateControls() override;

    void pgcParChange();
    void mniParClick();
    void tbxSeleOnClick();
    void tbxSeleOffClick();

    // Whether the cadastre parcel table is held now.
    bool HoldsIsknTbl() const { return bool(FIsknTbl); }
    const QString& ISKN() const { return FISKN; }
    bool PlotInfo() const { return FPlotInfo; }
    const tPlotID& PlotID() const { return FPlotID; }

    TcrPageControl* pgcPar = nullptr;
    TcrPage* sbxObjekt = nullptr;
    TcrPage* sbxIskn = nullptr;
    TcrPage* sbxParcela = nullptr;
    QLabel* lblKat = nullptr;
    QLabel* lblPar = nullptr;
    QLabel* lblVyuziti = nullptr;
    TcrEdit* edtCadName = nullptr;
    TcrEdit* edtParNum = nullptr;
    TcrEdit* edtVyuziti = nullptr;
    QWidget* pnlBtn = nullptr;
    QToolBar* tlbPar = nullptr;
    QAction* CopyBtn = nullptr;
    QAction* mniPar = nullptr;
    QAction* tbxSeleSepar = nullptr;
    QAction* tbxSeleOn = nullptr;
    QAction* tbxSeleOff = nullptr;
    TfrIskn* frIsknIdent = nullptr;
    TcrEdit* edtLevel = nullptr;
    TcrEdit* edtLevelName = nullptr;
    TcrEdit* edtElement = nullptr;
    TcrEdit* edtDigID = nullptr;

    void DoOnShow() override;

private:
    void ShowIsknInfo();
    IIsknParFilePtr GetIsknTbl();
    void ShowUtilization();
    void UpdateParcel(const IGrfObject& Obj);
    void UpdateBuilding(const IGrfObject& Obj);
    void SetSeleButtons();
    bool IsknVisibleAndActive() const;
    QString CadName(int32_t Number) const;
    int32_t DigID() const;
    // Moves the cadastre frame's date line onto its owners line.
    void PlaceIsknDate();

    QString FISKN;
    int EdtParLeft = 0;
    int EdtCadLeft = 0;
    int EdtCadW = 0;
    bool FPlotInfo = false;
    bool FrVisible = false;
    IIsknParFilePtr FIsknTbl;
    std::shared_ptr<IGrfObject> FObj;
    tPlotID FPlotID;
    // The numbering kind derived for a parcel without its identifier.
    tDruhCislovaniPar FKindNum = dcPozemkova;
    QLabel* FDateCaption = nullptr;
    // Set while the frame itself switches pages: only the user's choice
    // of a page changes FPlotInfo.
    bool FSwitching = false;
};

// Registers the frame by its class name: the parcel layer's activation puts
// it into the identification tool window.
void RegisterParIdentFrameClass();
