#pragma once
// TGrfFileCfg: the display configuration of one graphic file (see
// GrfFileCfgIntf.h for what it holds and who calls it).
//
// Level definitions, palettes and theme tables come through the graphic-file
// cache of the service registry (Map): nothing here reads the database but
// the table list of the draw-mask page. The application's level records and
// the running operating mode are asked through the registry too; without
// them every kind is enabled. Main thread only.
#include "kernel/forms/layer/ObjDisplayCfg.h"
#include "kernel/grffiles/GrfFileCfgIntf.h"

class ICfgUniFrame;
class ICfgDrawIdentTreeFrame;
class IObjLevels;

class TGrfFileCfg : public IGrfFileCfg, public std::enable_shared_from_this<TGrfFileCfg>
{
public:
    TGrfFileCfg(TLayerType LayerType, const QString& DatabaseName, const QString& TableName, const QString& Password,
                const QString& StyleDatabaseName, const QString& StyleTableName, const QString& StylePassword);
    static std::shared_ptr<TGrfFileCfg> Create(TLayerType LayerType, const QString& DatabaseName,
                                               const QString& TableName, const QString& Password,
                                               const QString& StyleDatabaseName, const QString& StyleTableName,
                                               const QString& StylePassword);

    // The built-in records every new configuration starts from.
    static TGrfObjectCfg DefaultObjectCfg();
    static TGrfVerticesCfgRec DefaultVertices();
    static TTextCfg DefaultLabelCfg();
    static TTextCfg DefaultStationingCfg();

    TLayerType GetLayerType() const { return FLayerType; }
    // The two text configurations of labels and of line stationing.
    IObjTextCfgPtr GetLabelTextCfg() const { return FLabelCfg; }
    IObjTextCfgPtr GetStationingTextCfg() const { return FStatCfg; }

    TIdaFullName GetTable() const override { return FTable; }
    QString GetDatabaseName() const override { return FTable.DatabaseName; }
    QString GetTableName() const override { return FTable.TableName; }
    QString GetPassword() const override { return FTable.Password; }
    void SetPassword(const QString& Value) override { FTable.Password = Value; }
    void SetTableName(const QString& Value) override { FTable.TableName = Value; }
    TIdaFullName GetStyle() const override { return FStyle; }
    QString GetStyleDatabaseName() const override { return FStyle.DatabaseName; }
    QString GetStyleTableName() const override { return FStyle.TableName; }
    QString GetStylePassword() const override { return FStyle.Password; }
    void SetStyle(const TIdaFullName& Value) override { FStyle = Value; }

    TMapScaleRange GetScaleRange() const override { return FCfg.ScaleRange; }
    TMapScaleRange GetLabelScaleRange() const override { return FCfg.LabelScaleRange; }

    bool GetDraw(TWinID WinID) const override;
    bool GetIdent(TWinID WinID) const override;
    void SetDraw(TWinID WinID, bool Value) override;
    void SetIdent(TWinID WinID, bool Value) override;

    int32_t GetActiveStyleTheme() const override { return FCfg.ActiveStyleTheme; }
    void SetActiveStyleTheme(int32_t Value) override { FCfg.ActiveStyleTheme = Value; }
    int32_t GetActiveLabelTheme() const override { return FCfg.ActiveLabelTheme; }
    void SetActiveLabelTheme(int32_t Value) override { FCfg.ActiveLabelTheme = Value; }
    uint16_t GetActiveLevel() const override { return FCfg.ActiveLevel; }
    void SetActiveLevel(uint16_t Value) override { FCfg.ActiveLevel = Value; }
    uint8_t GetActiveKind() override;
    void SetActiveKind(uint8_t Value) override { FCfg.ActiveKind = Value; }

    void SetCfg(const TGrfFileCfgRec& Value) override { FCfg = Value; }
    TGrfFileCfgRec GetCfg() const override { return FCfg; }

    QString GetActiveDrawMask() const override { return FCfg.ActiveDrawMask; }
    void SetActiveDrawMask(const QString& Value) override { FCfg.ActiveDrawMask = Value; }
    bool GetDrawMasked() const override { return FCfg.DrawMasked; }
    void SetDrawMasked(bool Value) override { FCfg.DrawMasked = Value; }
    TSpreadCfg GetSpread() const override { return FCfg.Spread; }
    TGrfReadingOrder GetReadingOrder() const override { return FCfg.ReadingOrder; }

    bool GetKindDraw(uint8_t Kind, TWinID WinID) const override;
    bool GetKindIdent(uint8_t Kind, TWinID WinID) const override;
    TGrfKinds GetKindOrder(TWinID WinID) const override;
    void SetKindDraw(uint8_t Kind, TWinID WinID, bool Value) override;
    void SetKindIdent(uint8_t Kind, TWinID WinID, bool Value) override;
    void SetKindOrder(TWinID WinID, const TGrfKinds& Order) override;
    TGrfKinds GetKindSequence(TGrfSequenceType SequenceType, TWinID WinID) const override;

    bool GetGroupeCfg(int32_t Id, TWinID WinID, TGrfLevelCfgType CfgType) const override;
    void SetGroupeCfg(int32_t Id, TWinID WinID, TGrfLevelCfgType CfgType, bool Value) override;
    bool GetLevelCfg(int32_t Level, TWinID WinID, TGrfLevelCfgType CfgType) const override;
    void SetLevelCfg(int32_t Level, TWinID WinID, TGrfLevelCfgType CfgType, bool Value) override;

    TIntegerDynArray GetLevelOrder(TWinID WinID) const override;
    void SetLevelOrder(TWinID WinID, const TIntegerDynArray& Order) override;
    TWordDynArray GetLevelSequence(TGrfSequenceType SequenceType, TWinID WinID) const override;

    bool GetLabelDraw(TWinID WinID) const override;
    void SetLabelDraw(TWinID WinID, bool Value) override;

    TDroKinds GetEnableKinds() const override;
    TGrfObjectCfg GetObjectCfg() const override { return FObjectCfg; }
    void SetObjectCfg(const TGrfObjectCfg& Value) override;
    bool GetAcceptExpiried() const override { return FCfg.AcceptExpiried; }
    void SetAcceptExpiried(bool Value) override { FCfg.AcceptExpiried = Value; }
    TGrfVerticesCfgRec GetVertices() const override { return FVertices; }
    bool GetVerticesDraw(TWinID WinID) const override;
    void SetVerticesDraw(TWinID WinID, bool Value) override;

    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section) override;
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>& Cfg, const QString& Section,
                               const QString& Description) override;
    void Update() override;

    // The page fillers the registered frames call each time they are shown.
    void ConfigurationActivated(ICfgUniFrame& Frame) const;
    void MonostyleConfigurationActivated(ICfgUniFrame& Frame) const;
    void ObjectConfigurationActivated(ICfgUniFrame& Frame) const;
    void VertexConfigurationActivated(ICfgUniFrame& Frame) const;
    void StyleConfigurationActivated(ICfgUniFrame& Frame) const;
    void LevelsConfigurationActivated(ICfgDrawIdentTreeFrame& Frame) const;
    void KindsConfigurationActivated(ICfgDrawIdentTreeFrame& Frame) const;
    void LabelsConfigurationActivated(ICfgDrawIdentTreeFrame& Frame) const;

private:
    // The index of the entry Id in FCfg.Levels; -1 when there is none.
    int LevelIndex(int32_t Id) const;
    // The file's level definition from the cache; null without one unless
    // CanCreate.
    std::shared_ptr<IObjLevels> LevelDefinition(bool CanCreate) const;
    // Whether the application interface asks for line stationing.
    static bool UseStationing();
    // The stationing pages and rows: a graphic-file layer's with stationing.
    bool UseStationingPages() const;
    // "number=name" of every level, then of every group (number + 100000).
    QStringList LevelItems() const;

    TLayerType FLayerType;
    TGrfFileCfgRec FCfg;
    IObjTextCfgPtr FLabelCfg;
    IObjTextCfgPtr FStatCfg;
    TIdaFullName FTable;
    TIdaFullName FStyle;
    TGrfObjectCfg FObjectCfg;
    TGrfVerticesCfgRec FVertices;
};
