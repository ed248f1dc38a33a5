#pragma once
// The parcel layer as the rest of the program reaches it: the paint,
// identification and location services, the filter wizard, the company
// dialog and the parcel actions, browsers and forms. The layer manager holds
// it when the parcel layer's kind is registered (kernel/layers/parcels/layer);
// without it every caller works without.
//
// The operations come in the order of the layer's contract. Those of the
// parcel browsers, searches, special selection, selected-parcel drawing,
// information and localisation are answered empty by these bodies until the
// layer builds them.
#include "kernel/base/services/LayerComm.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>

class IGrfFile;
class IGrfObject;
class IObjPalette;
class IObjGroup;
class IPARFile;
class IPileFile;
class ILayerParCfg;
class ISelectPlotFile;
struct tPlotID;
struct tPlotRec;
struct tSelPlotID;
struct tPar;
struct tOpSubBase;
enum tDruhCislovaniPar : uint8_t;
enum TDrawMode : uint8_t;
using tSelPlotIds = QList<tSelPlotID>;
using TGrfObjects = QList<std::shared_ptr<IGrfObject>>;

// The street number of a parcel's area object found within Distance of it
// (0 for none), and the name of a street number.
using tGetPlotStreet = std::function<int32_t(const std::shared_ptr<IGrfObject>& AreaObj, double Distance)>;
using tGetStreetName = std::function<QString(int32_t StreetNumber)>;

// The kind of objects whose legal relations a browser lists.
enum tJpvObject : uint8_t { joPAR, joBUD, joJED };

class ILayerPar : public virtual ILayerComm
{
public:
    // The parcel object file "Plot_Obj"; null when the layer has none.
    virtual std::shared_ptr<IGrfFile> GetParObjFile() { return nullptr; }
    virtual tGetPlotStreet GetPlotStreetNumber() { return nullptr; }
    virtual void SetPlotStreetNumber(const tGetPlotStreet& Value) { (void)Value; }
    virtual tGetStreetName GetPlotStreetName() { return nullptr; }
    virtual void SetPlotStreetName(const tGetStreetName& Value) { (void)Value; }
    virtual std::shared_ptr<ILayerParCfg> GetCfg() { return nullptr; }
    // The parcel list or the pile exists.
    virtual bool ExistsDataFile() { return false; }
    // The parcel list "Plot_Lst" exists.
    virtual bool ExistsLstFile() { return false; }
    // The parcel pile "Plot_Pile" exists.
    virtual bool GetExistsPileFile() { return false; }
    // When the server last saw "Plot_Lst" change; 0 when it cannot tell.
    virtual TDateTime DataFileTime() { return 0; }
    virtual std::shared_ptr<IPARFile> GetParLstFile() { return nullptr; }
    // Closes the browse copy of the parcel list that the layer keeps open for
    // its text searches: an open table cannot be deleted.
    virtual void ReleaseBrowseTable() {}
    // The levels the layer holds: those of the pile, and 1 (parcel numbers)
    // while the parcel list exists.
    virtual QList<uint16_t> ParLevels() { return {}; }
    // The cadastral tables PAR, OPSUB, TEL and JPV exist beside them.
    virtual bool ExistIsknPar() { return false; }
    virtual bool ExistIsknSub() { return false; }
    virtual bool ExistIsknTel() { return false; }
    virtual bool GetExistIsknJpv() { return false; }
    virtual std::shared_ptr<ISelectPlotFile> SelectPlotFile() { return nullptr; }
    // Draws selected parcels in every map window that shows them.
    virtual void DrawSelePlot(const QString& ID, TDrawMode Mode) { (void)ID, (void)Mode; }
    virtual void DrawSelePlot(int32_t aNumber, TDrawMode Mode) { (void)aNumber, (void)Mode; }
    virtual void DrawSelePlots(TDrawMode Mode) { (void)Mode; }
    // The colours the layer draws with; null when it has none.
    virtual std::shared_ptr<IObjPalette> GetDrawPalette() { return nullptr; }
    // The parcel list record of the key; false, Rec untouched, without one.
    virtual bool GetData(const tPlotID& ID, tPlotRec& Rec) { return (void)ID, (void)Rec, false; }
    // The label object of a parcel list record.
    virtual std::shared_ptr<IGrfObject> GetObject(const tPlotRec& aRec) { return (void)aRec, nullptr; }
    // The area object of a parcel.
    virtual std::shared_ptr<IGrfObject> GetObject(const tSelPlotID& ID) { return (void)ID, nullptr; }
    // The parcel object of Kind (3 an area, 4 a number) at Coord in a
    // square of side Size, in the active map window.
    virtual std::shared_ptr<IGrfObject> GetObject(const TMapCoordF& Coord, uint8_t Kind, double Size)
    {
        return (void)Coord, (void)Kind, (void)Size, nullptr;
    }
    // Kind 3: the area object of the land parcel of the tPlotID at Key;
    // kind 4: its label object.
    virtual std::shared_ptr<IGrfObject> GetObject(const void* Key, uint8_t Kind)
    {
        return (void)Key, (void)Kind, nullptr;
    }
    // The area object of the parcel with the cadastral identifier.
    virtual std::shared_ptr<IGrfObject> GetObject(const QString& ISKNPlotId) { return (void)ISKNPlotId, nullptr; }
    using ILayerComm::GetObject;
    // The parcel key of a parcel object or of a cadastral identifier; a zero
    // key when it has none.
    virtual void GetPlotId(const IMapObject& Obj, tPlotID& ID) { (void)Obj, (void)ID; }
    virtual void GetPlotId(const QString& ID, tPlotID& PlotID) { (void)ID, (void)PlotID; }
    // The parcels the object hits; false when reading the parcels failed or
    // was aborted.
    virtual bool GetObjectLots(const std::shared_ptr<IMapObject>& Ob, tSelPlotIds& Lots, TProgressMode aProgress,
                               const QString& aProgressCaption)
    {
        return (void)Ob, (void)Lots, (void)aProgress, (void)aProgressCaption, false;
    }
    virtual bool GetObjectLots(const std::shared_ptr<IGrfObject>& aObj, IMapObjects& aPlotObjs,
                               TProgressMode aProgress, const QString& aProgressCaption)
    {
        return (void)aObj, (void)aPlotObjs, (void)aProgress, (void)aProgressCaption, false;
    }
    // Every parcel an area object overlaps, each with its overlapped
    // percentage as "PlotPercent".
    virtual bool GetObjectLotsAll(const std::shared_ptr<IGrfObject>& aObj, IMapObjects& aPlotObjs,
                                  TProgressMode aProgress, const QString& aProgressCaption)
    {
        return (void)aObj, (void)aPlotObjs, (void)aProgress, (void)aProgressCaption, false;
    }
    // The parcels of the pile's areas the object lies in, each with the
    // object's share in it as "Percent".
    virtual bool GetObjectLotsByPile(const std::shared_ptr<IGrfObject>& GrfObj, TGrfObjects& Plots,
                                     TProgressMode aProgress, const QString& aProgressCaption)
    {
        return (void)GrfObj, (void)Plots, (void)aProgress, (void)aProgressCaption, false;
    }
    // The cadastral information of a parcel.
    virtual void ShowParInfo(const tPlotID& ID) { (void)ID; }
    virtual void ShowParInfo(const QString& ID) { (void)ID; }
    // The cadastral parcel browsers: the choice of one record, and the list
    // of a table under a caption.
    virtual bool BrowserIsknPlot(tPar& aParRec, bool aAlwaysReturn, const QString& aFilter)
    {
        return (void)aParRec, (void)aAlwaysReturn, (void)aFilter, false;
    }
    virtual void BrowserIsknPlot(const QString& ParTbl, const QString& Caption) { (void)ParTbl, (void)Caption; }
    virtual void BrowserIsknSub() {}
    virtual void BrowserIsknTel() {}
    virtual void BrowserIsknJpv(tJpvObject aJpvObj) { (void)aJpvObj; }
    virtual void FindDefPoint() {}
    virtual void FindPlot() {}
    virtual bool FindIsknSub(tOpSubBase& aRec) { return (void)aRec, false; }
    // A parcel choice for a special column of the filter; true with the
    // chosen value, which may be a list of values.
    virtual bool SelectSpecial(const QString& FieldName, QVariant& Value) = 0;
    // The description of such a value.
    virtual QString SpecialDescription(const QString& FieldName, const QVariant& Value) = 0;
    // Gives an area object the look of a selected parcel.
    virtual void SetDisplaySeleObj(const std::shared_ptr<IGrfObject>& aObj) { (void)aObj; }
    virtual void FindObjectLots(const TGrfIdt& Idt) { (void)Idt; }
    virtual void FindLotsForSelectedObjects() {}
    virtual void FindListLotsForSelectedObjects() {}
    virtual bool SelectObjectLots(const std::shared_ptr<IGrfObject>& aObj, IMapObjects& aPlotObjs,
                                  bool aTestLevelRights)
    {
        return (void)aObj, (void)aPlotObjs, (void)aTestLevelRights, false;
    }
    virtual void LocalizePlot(int32_t Id_Ent) { (void)Id_Ent; }
    virtual void LocalizeSelePlots(TProgressMode Progress, const QString& ProgressCaption)
    {
        (void)Progress, (void)ProgressCaption;
    }
    virtual std::shared_ptr<IObjGroup> GetPlotSeleGroup(TProgressMode Progress, const QString& ProgressCaption)
    {
        return (void)Progress, (void)ProgressCaption, nullptr;
    }
    // The cadastral identifier of a parcel key of the numbering kind; empty
    // when neither the cadastre nor the parcel list knows it.
    virtual QString GetISKNPlotID(const tPlotID& ID, tDruhCislovaniPar KindNum)
    {
        return (void)ID, (void)KindNum, QString();
    }
};
using ILayerParPtr = std::shared_ptr<ILayerPar>;
