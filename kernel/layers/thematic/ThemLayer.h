#pragma once
// TLayerThemArea: a thematic layer of numbered areas (water, green areas).
// It draws them from a pile table of prepared elements ("…_Pile"), builds an
// area from the source objects of a graphic file ("…_Obj") and names it
// from a name table. The tables, levels and names come from the layer's
// table (TThemLayerTable) and from the few operations a layer kind answers
// itself; everything else is the same for all of them.
//
// A table that could not be attached is null and counts as missing: nothing
// is read from it. Main thread only.
#include "kernel/grffiles/GrfFile.h"
#include "kernel/layers/thematic/ThemCfg.h"
#include "kernel/layers/thematic/ThemPile.h"

#include <QList>
#include <QString>
#include <array>
#include <functional>

struct TThemLayerTable
{
    TLayerType Type = ltNone;
    QString PileTable;
    QString ObjTable;
    QString DataTable;
    // The pile levels of each level type, in drawing order.
    std::array<QList<uint16_t>, ThemLevelTypeCount> LevelsOfType;
    uint16_t FirstLevel = 0;
    uint16_t LastLevel = 0;
    // The levels the overview map shows.
    QList<uint16_t> PreviewLevels;
};

class TLayerThemArea : public TLayerThemPile, public virtual ILayerThemArea
{
public:
    static constexpr uint8_t KindArea = 1;
    static constexpr uint8_t KindLabel = 5;

    const TThemLayerTable& Table() const { return FTable; }

    // ---- the layer's lifecycle --------------------------------------------
    void Activate() override;
    void Deactivate() override;

    // ---- drawing, identification and search --------------------------------
    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override;
    TReadResult Preview(IMapCanvas& MapCanvas) override;
    TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects) override;
    TReadResult FindText(const QString& Text, IMapObjects& Objects) override;
    bool Browser(IGrfObjectPtr& GrfObj) override;
    void ObjectInfo(const IGrfObjectPtr& GrfObj, QStringList& Info) override;
    QString ObjectName(const IMapObject& MapObject) override;
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;
    using TLayerComm::ObjectName;

    // ---- ILayerThemArea -----------------------------------------------------
    bool ExistsObjFile() override;
    IGrfObjectPtr GetObject(int32_t Number) override;
    using ILayerThemArea::GetObject;
    bool Select(int32_t& Number) override;

    ILayerThemCfgPtr GetThemCfg();
    // Stands in for the selection browser (tests); the browser by default.
    std::function<bool(const IidaDataSourcePtr& Source, const TWizardFields& Wizards, const QString& Name,
                       const QString& Caption, void* Rec)>
        SelectRecord;
    // The object table as attached; null when missing.
    IGrfFilePtr ObjFile() const { return FObjFile; }

protected:
    explicit TLayerThemArea(const TThemLayerTable& Table);

    int LevelTypeOf(uint16_t Level) const;
    bool KnownLevel(uint16_t Level) const { return Level >= FTable.FirstLevel && Level <= FTable.LastLevel; }
    // The configured area style of a level and the built-in one.
    virtual int AreaStyleOf(uint16_t Level) const = 0;

    // ---- what each kind answers itself -------------------------------------
    virtual void AttachData() = 0;
    // Puts the kind's frame into the identification window.
    virtual void RegisterIdentFrame() = 0;
    virtual void ReleaseData() = 0;
    // The name of the number in the name table; empty when it has none.
    virtual QString DataName(int32_t Number) = 0;
    // The area's code number as its objects carry it.
    virtual int32_t AreaNumber(const IGrfObject& Area) const = 0;
    // A new, empty area of that number.
    virtual IGrfObjectPtr NewArea(int32_t Number) = 0;
    // The object of an element that names no area.
    virtual IGrfObjectPtr ElementObject(const IPileElement& Element) = 0;
    // Records of the name table whose name starts with Text: their numbers.
    virtual QList<int32_t> FindNames(const QString& Text, int MaxCount) = 0;
    // Opens the name table for the browser; null after showing the error.
    virtual IidaFilePtr OpenForSelect() = 0;
    virtual TWizardFields SelectWizards() const = 0;
    virtual QString SelectCaption() const = 0;
    virtual QString SelectName() const = 0;
    // The record buffer of the table positioned at Number, and the number of
    // a chosen record.
    virtual void SelectStart(const IidaFilePtr& File, int32_t Number, void* Rec) = 0;
    virtual int32_t SelectedNumber(const IidaFilePtr& File, const void* Rec) = 0;

    const TThemLayerTable& FTable;
    IGrfFilePtr FObjFile;

private:
    class TDrawPass;
    QList<uint16_t> DrawLevels(const ILayerThemCfgPtr& Cfg, TWinID WinID) const;
};
