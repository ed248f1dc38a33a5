#pragma once
// The table "Water" of the water layer's database: the number, name and
// level type of each water area, with lookups by number and by name (the
// name index ignores case) and the next free number. Its browser columns
// serve the text search, the selection browser and the display of stored
// values (a level type shows as its caption). Main thread.
#include "kernel/ida/IdaFile.h"
#include "kernel/layers/thematic/ThemCfg.h"

#include <QString>
#include <cstdint>
#include <memory>

struct TWaterRec
{
    int32_t Number = 0;
    QString Name;
    TWtrLevelType LevelType = wltRiver;
    bool operator==(const TWaterRec&) const = default;
};

class IWtrFile : public virtual IidaFile
{
public:
    virtual bool GetData(int32_t Number, TWaterRec& Rec) = 0;
    virtual bool GetData(const QString& Name, TWaterRec& Rec) = 0;
    // The highest number + 1; 1 for an empty table, 0 when it is not open.
    virtual int32_t FreeNumber() = 0;
};
using IWtrFilePtr = std::shared_ptr<IWtrFile>;

class TWtrFile : public TIdaFile, public virtual IWtrFile
{
public:
    using TIdaFile::TIdaFile;

    static inline const QString TableName = QStringLiteral("Water");
    static constexpr TVersion TableVersion{3, 1}; // 1.3 (Minor first)
    static constexpr int32_t TableRecordSize = 9;
    static constexpr int MaxNameLength = 80;
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    static const TWizardFields& Wizards();
    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName);

    // Read-only, opened on use; null (with a log line) without the services
    // or when the table object cannot be made.
    static IWtrFilePtr Attach(const QString& DatabaseName, const QString& TableName);
    // Opened at once on the named session; null with Error when it cannot be.
    static IWtrFilePtr Open(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                            TidaTableOpenOptions OpenOptions, TIdaError& Error);

    bool GetData(int32_t Number, TWaterRec& Rec) override;
    bool GetData(const QString& Name, TWaterRec& Rec) override;
    int32_t FreeNumber() override;
    // Adds the record or replaces the one of its number. A name longer than
    // MaxNameLength is refused (with a log line), never cut.
    bool PutData(const TWaterRec& Rec);

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    bool Find(const QString& Index, const QVariant& Key, TWaterRec& Rec);
};
using TWtrFilePtr = std::shared_ptr<TWtrFile>;
