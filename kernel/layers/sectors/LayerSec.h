#pragma once
// TLayerSec: the map layer of areas of influence (ltSec, "SEC"), numbered
// and named areas that users draw themselves. Each area lives in three
// tables of the database the application server names for the kind: its
// row in the code list "Sector", its area object in "Sector_Obj" (kind 3,
// level 30, number = the area's number) and its drawing in the pile
// "Sector_Pile" (one fill, one closed border per contour and one label, all
// on level 30 under the area's number). Drawing, the overview and
// identification are the one-level drawing of the administrative layers.
//
// Creating an area and editing its outline are two-phase: the operation
// takes the object's lock and starts the area edit mode; the mode's end
// call finishes with the layer as its context and gives the lock back
// whichever way the user left. Renaming and deleting keep the three tables
// in step in one go. After a change of the list the per-area rights are
// registered anew. Main thread only.
#include "kernel/layers/admin/LayerAdmin.h"
#include "kernel/layers/grf/GrfAppInterface.h"
#include "kernel/layers/sectors/LayerSecCfg.h"
#include "kernel/layers/sectors/SecFile.h"

#include <QHash>

#include <functional>

namespace secrights {
// The right of the areas' list and of editing them.
inline const QString Browse = QStringLiteral("Tools\\Are\\Brw");
inline const QString Edit = QStringLiteral("Tools\\Are\\Edit");
// The prefix of the right of one area ("Sec\<number>").
inline const QString SectorPrefix = QStringLiteral("Sec\\");
} // namespace secrights

class TLayerSec : public TOneLevelLayer<ILayerSec>, public ILayerSecAreas
{
public:
    TLayerSec();
    static const TAdminLayerDef& Definition();
    // The most names FindNames hands back.
    static constexpr int FindNamesMax = 100;
    // The class names the activation runs.
    static inline const QString IdentFrameClass = QStringLiteral("TSecIdentFrame");
    static inline const QString ActionsClass = QStringLiteral("TLayerSecActions");
    // Hears the statement that fills the selective list (tests).
    static inline std::function<void(const QString& Statement)> StatementRun;

    ILayerConfigPtr CreateLayerConfig() override { return TLayerSecCfg::Create(); }
    std::shared_ptr<ILayerSecCfg> GetCfg() override { return std::dynamic_pointer_cast<ILayerSecCfg>(Cfg()); }
    void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) override;

    TReadResult FindText(const QString& Text, IMapObjects& Objects) override;
    bool Browser(std::shared_ptr<IGrfObject>& GrfObj) override;
    void ObjectInfo(const std::shared_ptr<IGrfObject>& GrfObj, QStringList& Info) override;
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;
    using TOneLevelLayer::ObjectName;
    std::shared_ptr<IGrfObject> GetObject(const TGrfIdt& Idt) override { return TLayerAdmin::GetObject(Idt); }
    QString DataFileInfo() override;

    bool GetExistsPileFile() override { return PileExists(); }
    bool GetExistsDataFile() override;
    bool HasData() override { return GetExistsDataFile(); }
    bool GetExistsObjFile() override { return ObjExists(); }
    TDateTime ObjFileTime() override;
    bool ExistsSector(int32_t Sector) override;
    QString Name(int32_t Sector, const QString& Default) override;
    void FindNames(const QString& Pattern, TMatchMode FindMode, bool WithNumbers, bool IgnoreNegativeness,
                   QStringList& Names) override;
    void FindNames(const QString& Pattern, TMatchMode FindMode, bool IgnoreNegativeness, const QString& KeyName,
                   const IXmlNodePtr& Node) override;
    std::shared_ptr<IObjArea> GetObject(int32_t aNumber) override { return AreaObject(aNumber, sectortables::SecLevel); }
    bool HasRight(int32_t Sector) override;
    // Also the answer of ILayerSecAreas.
    int32_t Locate(const TMapCoordF& Coord) override { return TOneLevelLayer::Locate(Coord); }
    using TOneLevelLayer::Locate;
    bool Select(int32_t& Sector) override;
    bool MultiSelect(QList<uint32_t>& Numbers) override;
    void Brw() override;

    // ---- editing ----------------------------------------------------------------
    void Creation() override;
    void Editation(int32_t Sector) override;
    void Delete(int32_t Sector) override;
    void Rename(int32_t Sector) override;
    // The end calls of the area edit mode.
    void SectorCreationDone(TDBAction Action, bool Ok, const std::shared_ptr<IGrfObject>& Obj);
    void SectorEditationDone(TDBAction Action, bool Ok, const std::shared_ptr<IGrfObject>& Obj);

    // The area's pile set in the order it is written: one fill, one closed
    // border per contour, one label.
    static QList<IPileElementPtr> PileSet(IObjArea& Area);
    // The label point of the contours.
    static TMapCoordF LabelPoint(const TLines& Contours);

    const ICodeFilePtr& DataFile() const { return FDataFile; }

protected:
    void AttachData(const QString& Database) override;
    void DetachData() override;
    void RegisterIdentFrame() override;

private:
    bool HasEditRight();
    // Whether the three tables are there; the error of the first missing one shown.
    bool AllTablesThere();
    // A fresh installation has none of the three tables: its first area
    // makes them, empty. A database that lacks only some of them is left as
    // it is, for AllTablesThere to name what is missing.
    void MakeTablesOfAFreshInstallation();
    // Starts the area edit mode for the object; false when the mode did not start.
    bool StartEditMode(TDBAction Action, const std::shared_ptr<IGrfObject>& Obj,
                       void (TLayerSec::*Done)(TDBAction, bool, const std::shared_ptr<IGrfObject>&));
    bool Lock(int32_t Number, const QString& Reason);
    void Unlock(int32_t Number);
    // Writes the pile set, warning at each failed write.
    void WritePileSet(IObjArea& Area);
    // Deletes the area's pile elements within Rect, warning at a failed run.
    void DeletePile(int32_t Number, const TMapRectF& Rect);
    void RegisterRightsAnew();
    // The pile's whole extent with the working area.
    TMapRectF WholePile();

    ICodeFilePtr FDataFile;
    // The outline's rectangle of each area under edit, as it was at the start.
    QHash<int32_t, TMapRectF> FEditStart;
};

// Makes the layer manager create the layer for ltSec, and registers the
// browser, the identification frame and the action module by class name.
void RegisterLayerSecClasses();
