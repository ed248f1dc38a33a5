#pragma once
// The map base ("Mapový podklad", ltDig): any number of pile tables of the
// map-base database, listed in the table DigInfo of the configuration
// database, drawn together with one palette and one configuration of levels,
// level groups, element types and files per map window. The layer and its
// configuration live in kernel/layers/mapbase; other parts reach them through
// these interfaces (the layer manager's GetDig, the layer's GetCfg).
#include "kernel/base/CanvasTypes.h"
#include "kernel/base/DisplayTypes.h"
#include "kernel/base/Records.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/PileVerticesCfg.h"
#include "kernel/base/services/LayerComm.h"
#include "kernel/base/services/LayerConfig.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

class IHighLightedCfg;
class IPileFile;

// What DigInfo records of an attached file: its extent in metres, the
// element kinds and levels present (ascending) and the element count.
struct TDigFileInfo
{
    TMapRectF Rect;
    QList<uint8_t> Kinds;
    QList<uint16_t> Levels;
    int64_t Count = 0;
};

// One attached map-base file.
struct TDigInfo
{
    QString TableName;
    uint16_t Id = 0;
    bool Use = false;
    TDigFileInfo Info;
    // The read handle of the pile table (attached, opened by each read).
    std::shared_ptr<IPileFile> ReadCache;
};
using TDigInfos = QList<TDigInfo>;

// The configuration of the map base: per window, the layer, each file,
// level, group and element type drawn and identified; the scale range, the
// vertices, the uniform style and a drawing style per level.
class ILayerDigCfg : public virtual ILayerConfig
{
public:
    virtual bool GetTypeDraw(TPileType Type, TWinID WinID) = 0;
    virtual bool GetTypeIdent(TPileType Type, TWinID WinID) = 0;
    // Inherited through the level's groups: a hidden group hides its levels.
    virtual bool GetLevelDraw(int32_t Level, TWinID WinID) = 0;
    virtual bool GetLevelIdent(int32_t Level, TWinID WinID) = 0;
    // All zero (draws nothing) for a level the code list does not know.
    virtual TPileAttr GetLevelStyle(uint16_t Level) = 0;
    virtual TMapScaleRange GetScaleRange() = 0;
    virtual TPileVerticesCfg GetVertices() = 0;
    // The position of the attached file of that table (letters a to z
    // compared without case); -1 when none.
    virtual int GetFileIndex(const QString& TableName) = 0;
    virtual bool GetFileDraw(int Index, TWinID WinID) = 0;
    virtual bool GetFileIdent(int Index, TWinID WinID) = 0;
    virtual std::shared_ptr<IHighLightedCfg> MonoStyle() = 0;
    // The levels and kinds of the attached files in drawing order, and in
    // identification order (what is drawn last is identified first).
    virtual QList<uint16_t> GetLevelDrawSequence(TWinID WinID) = 0;
    virtual QList<uint16_t> GetLevelIdentSequence(TWinID WinID) = 0;
    virtual QList<uint8_t> GetKindDrawSequence(TWinID WinID) = 0;
    virtual QList<uint8_t> GetKindIdentSequence(TWinID WinID) = 0;
    // The level's name (Default when the level is unknown); the full path
    // with LongName, the last part otherwise; the number in front with
    // WithNumber; every "\" replaced by Separator.
    virtual QString LevelName(uint16_t Level, const QString& Default, const QString& Separator, bool LongName,
                              bool WithNumber) = 0;
    // The position of the group of that full name among the level entries;
    // -1 when none.
    virtual int GroupNumber(const QString& GroupName) = 0;
    // Follows the attached files and code lists as they are now, keeping
    // every setting stored for an entry that is still there.
    virtual void Update() = 0;
};
using ILayerDigCfgPtr = std::shared_ptr<ILayerDigCfg>;

class ILayerDIG : public virtual ILayerComm
{
public:
    virtual ILayerDigCfgPtr GetCfg() = 0;
    // A copy of the attached file at Index; an empty entry outside the list.
    virtual TDigInfo GetInfo(int Index) = 0;
    virtual int InfoCount() = 0;
    // The union of the attached files' kinds and levels, ascending, and the
    // element types of those kinds in their first order.
    virtual QList<uint8_t> Kinds() = 0;
    virtual QList<TPileType> Types() = 0;
    virtual QList<uint16_t> Levels() = 0;
    virtual TPalette Palette() = 0;
    virtual void LoadInfoTable() = 0;
    virtual void ClearInfoTable() = 0;
    virtual void LoadPalette() = 0;
    // DigInfo changed (here or at another client): reload the files, follow
    // them in the configuration and rebuild the layer display window.
    virtual void OnUpdateInfo(uint32_t Sender, const QString& Data) = 0;
    // Deletes the map-base tables and their rows of DigInfo.
    virtual void FileDelete(const QList<TIdaFullName>& Tables) = 0;
};
using ILayerDIGPtr = std::shared_ptr<ILayerDIG>;
