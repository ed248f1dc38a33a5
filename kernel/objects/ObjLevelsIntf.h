#pragma once
// IObjLevels: the levels table of a graphic file (kind 128) as the objects,
// layers and dialogs reach it: the drawing levels by number with their names,
// the sections, and the level groups (the folders of the level names, "a" and
// "a\b" for a level named "a\b\leaf"). Declared here, below the tables'
// library, because the graphic objects name their levels through it.
#include "kernel/base/DynArrays.h"
#include "kernel/objects/NVObject.h"

// One level, or one level group (then Name is its full folder path).
struct tGrfLevelRec
{
    uint16_t Number = 0;
    QString Name;
    friend bool operator==(const tGrfLevelRec&, const tGrfLevelRec&) = default;
};
using tGrfLevelRecs = QList<tGrfLevelRec>;

// The orders LevelOrder gives: by number, by short name, by the folders'
// group numbers, by the folders' names.
enum TGrfLevelSorting { lsNumber, lsName, lsGroupeNumber, lsGroupeName };

class IObjLevels : public virtual INVObject
{
public:
    // The data version of the last binary load.
    virtual uint8_t DynVersion() const = 0;

    virtual int SectionCount() const = 0;
    // Index in 0 .. SectionCount() - 1.
    virtual QString GetSection(int Index) const = 0;
    // Sections compare without regard to ASCII case.
    virtual bool SectionExists(const QString& Section) const = 0;
    virtual void SectionAdd(const QString& Section) = 0;
    virtual void SectionDelete(const QString& Section) = 0;

    // Empty for an unknown level.
    virtual QString GetLevelName(uint16_t Number) const = 0;
    // Only an existing level; the folders of the name become groups.
    virtual void SetLevelName(uint16_t Number, const QString& Value) = 0;
    virtual bool GetLevelExists(uint16_t Number) const = 0;
    // Index in 0 .. LevelCount() - 1; levels are in ascending numbers.
    virtual tGrfLevelRec GetLevelRec(int Index) const = 0;
    // -1 for an unknown level.
    virtual int GetLevelIndex(uint16_t Number) const = 0;
    virtual int LevelCount() const = 0;
    virtual TWordDynArray AllLevels() const = 0;

    virtual int GroupCount() const = 0;
    virtual tGrfLevelRec GetGroupRec(int Index) const = 0;
    virtual int GetGroupIndex(uint16_t Number) const = 0;
    // The first group of that name without regard to case; -1 when none.
    virtual int GetGroupFind(const QString& Name) const = 0;
    virtual bool GetGroupExists(uint16_t Number) const = 0;
    // 0 when no group has that name.
    virtual uint16_t GetGroupNumber(const QString& Name) const = 0;

    // The name (ErrorName for an unknown level), "%d %s" with the number
    // first when WithNumber, every "\" replaced by Separator.
    virtual QString GetLevelLongName(uint16_t Number, const QString& ErrorName, bool WithNumber,
                                     const QString& Separator) const = 0;
    // The part of the name after its last "\" (ErrorName for an unknown
    // level), "%d %s" with the number first when WithNumber.
    virtual QString GetLevelShortName(uint16_t Number, const QString& ErrorName, bool WithNumber) const = 0;

    virtual void ClearLevels() = 0;
    // False for a number in use or a name (untrimmed) in use by a level other
    // than 0; a blank name becomes "Vrstva č. <number>".
    virtual bool AddLevel(uint16_t Number, const QString& Name) = 0;
    virtual bool RemoveLevel(uint16_t Number) = 0;
    // 1 for an empty table, else the largest number + 1; the lowest unused
    // number from 1 when 65535 is in use, 0 only when every number is.
    virtual uint16_t LevelFreeNumber() const = 0;
    virtual TWordDynArray LevelOrder(TGrfLevelSorting Sorting) const = 0;
    // The first level of that name without regard to case; 0 when none.
    virtual uint16_t FindLevelName(const QString& Name) const = 0;

    virtual void ClearGroupes() = 0;
    // False for a number in use; a blank name becomes "Skupina č. <number>".
    virtual bool AddGroup(uint16_t Number, const QString& Name) = 0;
    virtual bool RemoveGroup(uint16_t Number) = 0;
    virtual uint16_t GroupFreeNumber() const = 0;
};
using IObjLevelsPtr = std::shared_ptr<IObjLevels>;
