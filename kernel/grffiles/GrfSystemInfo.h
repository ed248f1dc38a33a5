#pragma once
// The statistics of a graphic file: per kind and level of its graphic
// objects the count, the rectangle that holds them all, the greatest height
// of one object, and the lowest and highest object version. They are kept in
// the table itself as the table stream "SystemInfo" (little endian, format
// version 0) and held in memory by TGrfSystemInfo.
//
// A statistics object belongs to the one file that loaded or calculated it
// and to that file's thread; nothing here locks.
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/IStream.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Records.h"
#include "kernel/objects/GrfTypes.h"

#include <QList>
#include <cstdint>
#include <memory>

// One kind and level; 28 bytes in the stream.
struct TGrfSystemInfoItem
{
    uint8_t Kind = 0;
    uint8_t Wc = 0;  // reserved, written as 0
    uint16_t Level = 0;
    uint32_t MaxWidth = 0;  // greatest RectY2 - RectY1 of one object, thousandths
    TMapRectI Rect;
    int32_t Count = 0;

    static constexpr int StoredSize = 28;
};
using TGrfSystemInfoItems = QList<TGrfSystemInfoItem>;

enum TsiUpdateType { utInsert, utModify, utDelete };

// The name of the table stream that holds the statistics.
extern const QString GrfSystemInfoStreamName;

class IGrfSystemInfo
{
public:
    virtual ~IGrfSystemInfo() = default;

    virtual TGrfSystemInfoItems GetInfoItems() const = 0;
    // The global rectangle in metres, angle 0.
    virtual TMapRectF GetGlobalRect() const = 0;
    virtual int32_t GetGlobalCount() const = 0;
    virtual TVersion GetGlobalMinVersion() const = 0;
    virtual TVersion GetGlobalMaxVersion() const = 0;
    // The pair's greatest height in metres; 0 when the pair is absent.
    virtual double GetObjWidth(uint8_t Kind, uint16_t Level) const = 0;
    // The pair's rectangle in metres, angle 0; all zero when absent.
    virtual TMapRectF GetObjRect(uint8_t Kind, uint16_t Level) const = 0;
    virtual int32_t GetObjCount(uint8_t Kind, uint16_t Level) const = 0;
    virtual int32_t GetLevelCount(uint16_t Level) const = 0;
    virtual int32_t GetKindCount(uint8_t Kind) const = 0;
    virtual TDroKinds GetIncludedKinds() const = 0;
    virtual QList<uint16_t> GetIncludedLevels() const = 0;
    virtual TDateTime GetCalculTime() const = 0;
    virtual int32_t GetUpdateCount() const = 0;
    virtual TDateTime GetUpdateTime() const = 0;
    // Reads the stream form from the current position. False, the object as
    // it was, for an unknown format version (logged at ERR).
    virtual bool LoadFromStream(IStream& Data) = 0;
    virtual void SaveToStream(IStream& Data) const = 0;
    // The change of one row.
    virtual void Update(TsiUpdateType Operation, const TGrfFileRec& Rec) = 0;
    virtual void Clear() = 0;
    // Replaces everything by the items and the two versions.
    virtual void Calculate(const TGrfSystemInfoItems& SysInfo, TVersion MinVersion, TVersion MaxVersion) = 0;
};
using IGrfSystemInfoPtr = std::shared_ptr<IGrfSystemInfo>;

class TGrfSystemInfo : public IGrfSystemInfo
{
public:
    TGrfSystemInfo() { Clear(); }

    TGrfSystemInfoItems GetInfoItems() const override { return FSysInfo; }
    TMapRectF GetGlobalRect() const override;
    int32_t GetGlobalCount() const override { return FGlobalCount; }
    TVersion GetGlobalMinVersion() const override { return FGlobalMinVersion; }
    TVersion GetGlobalMaxVersion() const override { return FGlobalMaxVersion; }
    double GetObjWidth(uint8_t Kind, uint16_t Level) const override;
    TMapRectF GetObjRect(uint8_t Kind, uint16_t Level) const override;
    int32_t GetObjCount(uint8_t Kind, uint16_t Level) const override;
    int32_t GetLevelCount(uint16_t Level) const override;
    int32_t GetKindCount(uint8_t Kind) const override;
    TDroKinds GetIncludedKinds() const override { return FIncudedKinds; }
    QList<uint16_t> GetIncludedLevels() const override { return FIncudedLevels; }
    TDateTime GetCalculTime() const override { return FCalculTime; }
    int32_t GetUpdateCount() const override { return FUpdateCount; }
    TDateTime GetUpdateTime() const override { return FUpdateTime; }
    bool LoadFromStream(IStream& Data) override;
    void SaveToStream(IStream& Data) const override;
    void Update(TsiUpdateType Operation, const TGrfFileRec& Rec) override;
    void Clear() override;
    void Calculate(const TGrfSystemInfoItems& SysInfo, TVersion MinVersion, TVersion MaxVersion) override;

    // The position of the pair's item; -1 when absent.
    int IndexOf(uint8_t Kind, uint16_t Level) const;

private:
    template <class P>
    int32_t SumCounts(P Selected) const
    {
        int32_t n = 0;
        for (const TGrfSystemInfoItem& item : FSysInfo)
            if (Selected(item))
                n += item.Count;
        return n;
    }
    // The global values from the items.
    void Recalculate();
    void IncludeKindLevel(uint8_t Kind, uint16_t Level);

    TMapRectI FGlobalRect;
    int32_t FGlobalCount = 0;
    TVersion FGlobalMinVersion;
    TVersion FGlobalMaxVersion;
    TDroKinds FIncudedKinds;
    QList<uint16_t> FIncudedLevels;
    TGrfSystemInfoItems FSysInfo;
    TDateTime FCalculTime = 0;
    int32_t FUpdateCount = 0;
    TDateTime FUpdateTime = 0;
};
