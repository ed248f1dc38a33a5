#pragma once
// TObjLevels: the levels table of a graphic file (kind 128, "Vrstvy"). It
// names the drawing levels that the file's objects use, keeps an optional
// list of sections and the level groups: every folder prefix of a level name
// ("a\b\leaf" has the folders "a" and "a\b") is a group, so that level lists
// show the levels in their folder tree.
//
// Levels and groups are kept sorted by number and unique by number: every
// load sorts (stably; a repeated number keeps its first entry and is logged)
// so that the lookups, binary searches, hold for stored data too. Stored
// data are not trusted: counts and lengths are checked against the bytes
// left, and a failed load leaves the table as it was.
#include "kernel/objects/ObjLevelsIntf.h"

#include <QStringList>

class TObjLevels : public TNVObject, public IObjLevels
{
public:
    static constexpr uint8_t Kind = 128;
    // The data version written.
    static constexpr uint8_t DataVersion = 3;

    QString ClassName() const override { return QStringLiteral("TObjLevels"); }
    // Kind 128; sections, levels and groups emptied; the data version of the
    // last load kept.
    void Clear() override;
    // The source must be a levels table (EIntfCastError otherwise, nothing
    // changed); the data version is not copied.
    void Assign(const IMapObject& Source) override;

    uint8_t DynVersion() const override { return FDynVersion; }

    int SectionCount() const override { return int(FSections.size()); }
    QString GetSection(int Index) const override { return FSections.value(Index); }
    bool SectionExists(const QString& Section) const override;
    void SectionAdd(const QString& Section) override;
    void SectionDelete(const QString& Section) override;

    int LevelCount() const override { return int(FLevels.size()); }
    QString GetLevelName(uint16_t Number) const override;
    void SetLevelName(uint16_t Number, const QString& Value) override;
    bool GetLevelExists(uint16_t Number) const override { return GetLevelIndex(Number) >= 0; }
    tGrfLevelRec GetLevelRec(int Index) const override { return FLevels.value(Index); }
    int GetLevelIndex(uint16_t Number) const override;
    TWordDynArray AllLevels() const override;

    int GroupCount() const override { return int(FGroups.size()); }
    tGrfLevelRec GetGroupRec(int Index) const override { return FGroups.value(Index); }
    int GetGroupIndex(uint16_t Number) const override;
    int GetGroupFind(const QString& Name) const override;
    bool GetGroupExists(uint16_t Number) const override { return GetGroupIndex(Number) >= 0; }
    uint16_t GetGroupNumber(const QString& Name) const override;

    QString GetLevelLongName(uint16_t Number, const QString& ErrorName, bool WithNumber,
                             const QString& Separator) const override;
    QString GetLevelShortName(uint16_t Number, const QString& ErrorName, bool WithNumber) const override;

    void ClearLevels() override { FLevels.clear(); }
    bool AddLevel(uint16_t Number, const QString& Name) override;
    bool RemoveLevel(uint16_t Number) override;
    uint16_t LevelFreeNumber() const override;
    TWordDynArray LevelOrder(TGrfLevelSorting Sorting) const override;
    uint16_t FindLevelName(const QString& Name) const override;

    void ClearGroupes() override { FGroups.clear(); }
    bool AddGroup(uint16_t Number, const QString& Name) override;
    bool RemoveGroup(uint16_t Number) override;
    uint16_t GroupFreeNumber() const override;

    // ---- NV data ----
    bool ExistNVData() override;
    void SaveNVData(IStream& Data) override;
    void LoadNVData(IStream& Data) override;
    void InfoNVData(QStringList& Info) override;
    void SaveToXMLDyn(const IXmlNodePtr& ObjNode) override;
    void LoadFromXMLDyn(const IXmlNodePtr& ObjNode) override;

protected:
    IMapObjectPtr NewInstance() const override;

private:
    void AddLevelNameGroups(const QString& Name);
    // Stable by number; a repeated number keeps the first entry.
    static void SortUnique(tGrfLevelRecs& Recs, const char* What);

    uint8_t FDynVersion = 0;
    QStringList FSections;
    tGrfLevelRecs FLevels;
    tGrfLevelRecs FGroups;
};
