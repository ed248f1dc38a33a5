#pragma once
// TLayerDsp: the map layer of the DSPS survey actions (kind ltDsp). It holds
// the pile "DSPS" with the drawing elements of every action, the action
// table "DSPS_Dat" and the code table "DSPS_Code" (levels, level groups,
// kinds of survey), all in the database the application-server client
// names for ltDsp, and what it knows of their content: the rectangle, the
// kinds, element types and levels of the pile and the action numbers.
// Its activation brings in the DSPS commands and identification frame by
// class name and listens for other clients' changes (mtUpdateDsps).
//
// Drawing and identification go level by level and element kind by kind in
// the orders of the configuration (TLayerDspCfg), each level with its own
// style or the uniform one; elements of an action the user has unchecked in
// the action list are neither drawn nor identified. Main thread only.
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/dsps/DspsDatFile.h"
#include "kernel/objects/PileTypes.h"

#include <QList>

class ICodeFile;

struct TLayerDspInfo
{
    TMapRectF Rect;
    QList<int32_t> Actions;
    QList<uint16_t> Levels;
    TPileKindArray Kinds;
    QList<TPileType> Types;
};

class TLayerDsp : public TLayerComm, public virtual ILayerDsps
{
public:
    TLayerDsp();
    ~TLayerDsp() override;

    // The class names the activation runs.
    static inline const QString IdentFrameClass = QStringLiteral("TDspIdentFrame");
    static inline const QString ActionsClass = QStringLiteral("TLayerDspActions");

    void Activate() override;
    void Deactivate() override;
    ILayerConfigPtr CreateLayerConfig() override;
    std::shared_ptr<ILayerDspCfg> GetCfg() override;

    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override;
    TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects) override;
    bool IsIdent(TWinID WinID, const TSnapInfo& Info) override;
    // The level (number and full name) and the action ("Akce " + registry
    // number + "-" + name).
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;
    using TLayerComm::ObjectName;
    // The layer's rights come with its commands.
    void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) override { (void)Rights; }

    bool ExistsObjFile() override;
    bool ExistsDatFile() override;
    QList<int32_t> Actions() override { return FInfo.Actions; }
    QList<uint16_t> Levels() override { return FInfo.Levels; }
    TPileKindArray Kinds() override { return FInfo.Kinds; }
    QList<TPileType> Types() override { return FInfo.Types; }
    TMapRectF InfoRect() const { return FInfo.Rect; }

    void ReloadInfo() override;
    // The pile's global info and the action list rebuilt from what the
    // tables hold, then the reload.
    void RecalcGlobalInfo() override;
    int32_t LastActionNumber() override;
    bool ActionExists(int32_t Id) override;
    bool EcExists(const QString& Ec) override;
    // The record only: no elements, no documentation.
    bool ActionDatDelete(int32_t Id) override;
    bool ActionDatRead(int32_t Id, TDspsDatRec& Rec) override;
    bool ActionDatRead(const QString& Ec, TDspsDatRec& Rec) override;
    bool ActionDatWrite(const TDspsDatRec& Rec) override;
    // The elements, the documentation and the record of the action, with
    // their progress and messages; the caller reloads the info.
    void DeleteAction(int32_t Id) override;
    std::shared_ptr<IGrfObject> FindAction(int32_t Id, uint16_t MaxObjs) override;
    void AddObjects(int32_t Id, IMapObjects& Obj) override { (void)Id, (void)Obj; }
    void DeleteElementsNonexistentAction() override;
    QString KindLocationName(int32_t Code, const QString& Default) override;
    QStringList KindLocationList() override;
    // The action list, and its selection form.
    void Browser() override;
    bool SelectAction(int32_t& Id) override;

    IPileFilePtr PileFile() const { return FFile; }
    IDspsDatFilePtr DatFile() const { return FDatFile; }

    // The types of the pile kinds, each once, ascending.
    static QList<TPileType> TypesOfKinds(const TPileKindArray& Kinds);
    // A rectangle of thousandths of a metre (unsigned) in metres, unrotated.
    static TMapRectF ActionRect(const TMapRectI& Rect);

private:
    class TPass;
    void readInfo();
    void reportReadError();
    void noteAction(int32_t Id);

    IPileFilePtr FFile;
    IDspsDatFilePtr FDatFile;
    std::shared_ptr<ICodeFile> FCodeFile;
    TLayerDspInfo FInfo;
};

// Registers the layer's creator for ltDsp with the layer manager.
void RegisterLayerDspClass();
