#pragma once
// Records, enumerations and callables of the database access layer that every
// table wrapper and driver shares.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/IStream.h"
#include "kernel/base/IdaDefs.h"
#include "kernel/base/Records.h"
#include "kernel/base/Set.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>

// The layer's interface version: a driver library must answer exactly this.
inline constexpr TVersion IdaVersion{8, 2}; // 2.8 (Minor first)

enum TidaSessionType : uint8_t {
    stNexus1, stNexus2, stNexus3, stNexus4, stMySql, stBDE, stFF1, stADO, stDBF, stSqLite,
    stPortable, stKite
};
constexpr int IdaSessionTypeCount = stKite + 1;
extern const std::array<QString, IdaSessionTypeCount> IdaSessionTypeNames;
extern const std::array<QString, IdaSessionTypeCount> IdaDefaultDriverNames;

enum TidaConnectionType : uint8_t { ctTCP, ctNamedPipe, ctLocalCOM, ctLocalServer, ctSharedMemory };
using TidaConnectionTypes = TSet<TidaConnectionType, 8>;

// Kinds of application tables. The numbers are stored with every table.
enum TidaFileType : uint8_t {
    ftUndetermined = 0,
    ftGrf = 1,
    ftConfig = 2,
    ftTemplate = 3,
    ftPar = 4,
    ftCompany = 5,
    ftUsers = 6,
    ftGroups = 7,
    ftRights = 8,
    ftMembership = 9,
    ftUsersInfo = 10,
    ftSelect = 11,
    ftAppDatabase = 12,
    ftCodeBook = 13,
    ftUsersLog = 14,
    ftLock = 15,
    ftArchiveAct = 16,
    ftArchiveDb = 17,
    ftStnApproval = 18,
    ftStnDecree = 19,
    ftStnCodeBook = 20,
    ftStnStreet = 21,
    ftStnStreetLap = 22,
    ftStnContourLine = 23,
    ftAdr = 24,
    ftCad = 25,
    ftDst = 26,
    ftGrn = 27,
    ftWtr = 28,
    ftMsh = 29,
    ftRas = 30,
    ftSec = 31,
    ftLgt = 32,
    ftLgtCode = 33,
    ftPile = 34,
    ftDigInfo = 35,
    ftDigCodeFile = 36,
    ftExternalDatabase = 37,
    ftStnCrossing = 38,
    ftParBrw = 39,
    ftSgfInfo = 40,
    ftISKN = 41,
    ftDocumentSite = 42,
    ftDocumentTopic = 43,
    ftDocumentPart = 44,
    ftDocumentLink = 45,
    ftDocumentLinkTable = 46,
    ftRegion = 47,
    ftTownship = 48,
    ftVillage = 49,
    ftWard = 50,
    ftCountries = 51,
    ftRdnRoad = 52,
    ftRdnRoadLap = 53,
    ftRdnJunction = 54,
    ftVidMgr = 55,
    ftDspsDb = 56,
    ftDspCodeFile = 57,
    ftPelmoInfoFile = 58,
    ftStnCertificate = 61,
    ftCodeChanges = 80,
    ftCutOut = 82,
};
constexpr int IdaFileTypeCount = 83;
using TidaFileTypes = TSet<TidaFileType, 256>;
// Czech display names, indexed by the value; kinds without a name give "".
extern const std::array<QString, IdaFileTypeCount> IdaFileTypeNames;
QString IdaFileTypeName(TidaFileType t);

enum TidaTableOpenOption : uint8_t {
    ooReadOnly, ooExclusive, ooInMemory, ooCanCreate, ooCanRestructure, ooTemporary, ooTestType,
    ooTestVersion, ooTestApp, ooTestRecordSize, ooTestFields, ooTestIndices, ooNoSetPrimaryIndex,
    ooSetUniqIndex, ooNoCacheUpdates
};
using TidaTableOpenOptions = TSet<TidaTableOpenOption, 16>;

// What opening a table of the system checks against its descriptor: kind,
// version, record size, fields and indices, with Extra added (creation,
// restructuring, ...). A table kept per application also checks its owner
// and application name (ooTestApp in Extra).
inline TidaTableOpenOptions IdaTableChecks(TidaTableOpenOptions Extra = {})
{
    return Extra + TidaTableOpenOptions{ooTestType, ooTestVersion, ooTestRecordSize, ooTestFields, ooTestIndices};
}

enum TidaTableStateOption : uint8_t {
    soReadOnly, soExclusive, soInMemory, soCreated, soRestructured, soTemporary
};
using TidaTableStateOptions = TSet<TidaTableStateOption, 8>;

enum TidaLockType : uint8_t { ltNotAtAll, ltYesByUs, ltYesByAnother };
enum TidaTableReadingDirection : uint8_t { rdForward, rdBackward };
// Relation of two compared values: -1, 0 or 1.
using TValueRelationship = int;

struct TidaTableInfo
{
    TidaFileType FileType = ftUndetermined;
    TVersion Version;
    uint32_t Owner = 0;
    QString AppName;
    double Created = 0; // TDateTime
    QString Comment;
    int32_t RecordSize = 0;

    // The descriptor of a table: its kind, version and record size, and the
    // owner and application of a table kept per application.
    static TidaTableInfo Make(TidaFileType FileType, TVersion Version, int32_t RecordSize, uint32_t Owner = 0,
                              const QString& AppName = QString())
    {
        TidaTableInfo info;
        info.FileType = FileType;
        info.Version = Version;
        info.Owner = Owner;
        info.AppName = AppName;
        info.RecordSize = RecordSize;
        return info;
    }

    bool operator==(const TidaTableInfo& o) const
    {
        return FileType == o.FileType && Version == o.Version && Owner == o.Owner
               && AppName == o.AppName && Created == o.Created && Comment == o.Comment
               && RecordSize == o.RecordSize;
    }
};

struct TidaSessionConfig
{
    QString Name;
    TidaSessionType DBType = stNexus1;
    TidaConnectionType ConnType = ctTCP;
    QString Host;
    uint16_t Port = 0;
    QString User;
    QString Password;
    bool Secured = false;
    bool AutoStart = false;
    QString TablePassword;
    QString Params;
    QString DriverDll;
};

struct TidaFieldInfo
{
    TidaField Def;
    int Index = 0;
    int PhyIndex = 0;
    int LogIndex = 0;
    int PhyOffset = 0;
    int LogOffset = 0;
    int PhySize = 0;
    int LogSize = 0;
    bool Ignore = false;
    QString XmlName;
};

struct TidaIndexInfo
{
    TidaIndex Def;
    QList<TidaFieldInfo> Fields;
};

struct TidaFilterInfo
{
    QString Name;
    uint32_t FilterID = 0;
    QString Definition;
};

struct TIdaStream
{
    QString Name;
    IStreamPtr Data;
};

using TidaFieldsInfo = QList<TidaFieldInfo>;
using TidaIndicesInfo = QList<TidaIndexInfo>;
using TidaFiltersInfo = QList<TidaFilterInfo>;
using TIdaStreams = QList<TIdaStream>;

class IidaDataSource;
class IidaManager;
using IidaDataSourcePtr = std::shared_ptr<IidaDataSource>;

// The value hook of a data source: may replace the value read from a field.
using TidaStoredProcedure =
    std::function<void(const void* Rec, int Field, const QString& FieldName, QVariant& Value)>;
// What a value hook says of field Field's shown form: a stamp, other than 0,
// while the form follows from the field's stored value alone, which changes
// whenever the hook may show a value otherwise (a code book read anew); 0 when
// the hook reads more than the value (other fields of the record, the row's
// links, a layer), so that it is asked at every record.
using TidaShownByValue = std::function<uint64_t(int Field)>;
// Asked before a table is restructured; false refuses the restructuring.
using TidaBeforeRestructureProcedure =
    std::function<bool(const QString& SessionName, const QString& DatabaseName,
                       const QString& TableName, const QString& Password, TVersion OldVersion)>;
// Asked for every record that TableCopy moves.
using TidaCopyTableProcedure = std::function<void(const IidaDataSourcePtr& Table, const void* Rec,
                                                  void* Cookie, bool& Abort, bool& Accept,
                                                  QString& Msg)>;
// Progress of long operations; setting Completed stops the waiting.
using TIdaOnProgress =
    std::function<void(bool& Completed, const QString& Text, int32_t Position, int32_t Total)>;

// A Variant's Null.
inline bool VarIsNull(const QVariant& v) { return !v.isValid(); }
