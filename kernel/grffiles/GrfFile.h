#pragma once
// TGrfFile: a graphic file, one table of the embedded database whose rows
// are the map objects of a vector map (graphic objects of kinds 1 to 9 and
// the definition records of kinds 128 to 143). It opens or attaches the
// table with its fixed layout, turns objects into rows and rows into objects,
// numbers identifiers, records every change in the change archive, keeps the
// stored statistics (GrfSystemInfo.h) current with every write, warns about
// files written by a newer program and asks before converting older ones.
//
// Files are created by the class operations and used through IGrfFile. A
// file belongs to the thread that opened it and uses that thread's service
// registry (Map); another thread opens a file of its own.
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/grffiles/GrfSystemInfo.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/objects/GrfObject.h"

#include <QHash>

#include <map>
#include <memory>
#include <optional>
#include <type_traits>

class IObjIdtLock;

// The order of the kind and level pairs of a read by area: levels outer
// and kinds inner, or kinds outer and levels inner.
enum TGrfReadingOrder { roLevel, roKind };
using TGrfReadProc = std::function<void(const IGrfObjectPtr& GrfObj)>;
using TMapReadProc = std::function<void(const IMapObjectPtr& MapObj)>;

// A callback with a cookie for callers that have a method instead of a
// closure; setting Abort stops the running read, a LogText goes to the
// running progress.
using TAdapterMapCallBack = std::function<void(const IMapObjectPtr& MapObj, void* Cookie, bool& Abort, QString& LogText)>;
using TAdapterGrfCallBack = std::function<void(const IGrfObjectPtr& GrfObj, void* Cookie, bool& Abort, QString& LogText)>;
TMapReadProc MapReadAdapter(void* Cookie, const TAdapterMapCallBack& CallBack);
TGrfReadProc GrfReadAdapter(void* Cookie, const TAdapterGrfCallBack& CallBack);

// A closure that is not one of the two reader types itself but converts to
// one of them.
template <class F>
concept TReadClosure = !std::is_same_v<std::decay_t<F>, TMapReadProc> && !std::is_same_v<std::decay_t<F>, TGrfReadProc> &&
                       (std::is_invocable_v<F&, const IMapObjectPtr&> || std::is_invocable_v<F&, const IGrfObjectPtr&>);

// Takes one row of a graphic file as its record.
using TGrfFileRecProc = std::function<void(const TGrfFileRec& Rec)>;

class IGrfFile : public virtual IidaFile
{
public:
    virtual TLayerType GetLayerType() const = 0;
    // The statistics, reloaded when the file was written since the last load
    // or when they are older than its layer type allows; null when the file
    // has none.
    virtual IGrfSystemInfoPtr GetSystemInfo() = 0;
    // A row with exactly this identifier exists.
    virtual bool ObjectExists(const TGrfIdt& Idt) = 0;
    // A row matching the given parts exists: zero parts (a specif code or
    // number below 1) match anything.
    virtual bool ObjectExists(uint8_t Kind, uint16_t Level, int32_t Specif, int32_t Number) = 0;
    virtual IMapObjectPtr ObjectRead(const TGrfIdt& Idt) = 0;
    virtual IMapObjectPtr ObjectRead(const TGrfIdt& Idt, QString& LogText) = 0;
    virtual bool ObjectRead(const TGrfIdt& Idt, const IMapObjectPtr& Obj) = 0;
    virtual bool ObjectRead(const TGrfIdt& Idt, const IMapObjectPtr& Obj, QString& LogText) = 0;
    // Kinds 1 to 9 only.
    virtual IGrfObjectPtr ObjectReadGrf(const TGrfIdt& Idt) = 0;
    virtual IGrfObjectPtr ObjectReadGrf(const TGrfIdt& Idt, QString& LogText) = 0;
    // Writes; Updated stamps the change time and user on the object first.
    // Add numbers the object by FreeIdtNumber; Insert keeps its identifier;
    // Replace overwrites the existing row; Write replaces or inserts.
    virtual bool ObjectAdd(const IMapObjectPtr& Obj, bool Updated) = 0;
    virtual bool ObjectInsert(const IMapObjectPtr& Obj, bool Updated) = 0;
    virtual bool ObjectReplace(const IMapObjectPtr& Obj, bool Updated) = 0;
    virtual bool ObjectWrite(const IMapObjectPtr& Obj, bool Updated) = 0;
    // Inserts the objects, each keeping its identifier, with the rows that
    // ObjectInsert of each one after the other would store, in one
    // transaction: all of them, or none when one cannot be written (its
    // identifier already stored, its rectangle refused, the store failing).
    // A file that cannot write them together says false at once; either
    // way the caller then writes them one by one.
    virtual bool ObjectsInsert(const QList<IMapObjectPtr>& Objs, bool Updated)
    {
        (void)Objs;
        (void)Updated;
        return false;
    }
    // ObjectInsert (not stamped) of each of Objs, together where the file
    // can (ObjectsInsert); when the batch cannot go in whole, each object is
    // written alone, so that only those that cannot stay out, each with its
    // reason in the log; once one finds the database without its server
    // (IdaConnectionLost), the rest are not tried. Written tells which went
    // in; returns how many.
    int ObjectsInsertEach(const std::vector<IMapObjectPtr>& Objs, std::vector<bool>& Written);
    virtual bool ObjectDelete(const TGrfIdt& Idt) = 0;
    // The next number after the largest in use for the identifier's kind,
    // level and specif code; 1 when there is none; 0 when the table is
    // closed or the largest is the greatest 32-bit number.
    virtual int32_t FreeIdtNumber(const TGrfIdt& Idt) = 0;
    // A number that no client has been given before; 0 with the reason in
    // LogText when there is none.
    virtual int32_t UniqueIdtNumber(const TGrfIdt& Idt, QString& LogText) = 0;
    // Numbers for many new objects at once, one entry of Idts per object
    // (its kind, level and specif code count): one write of the identifier
    // lock reserves them, and UniqueIdtNumber then hands them out in turn,
    // the same numbers it gives one at a time, also past this file's own
    // writes of other numbers. ReleaseIdtNumbers (also Close) gives back
    // what was not handed out: later numbers go on where these stopped.
    // Numbers of a synchronised table are still asked for one at a time.
    virtual void ReserveIdtNumbers(const TGrfIdts& Idts) { (void)Idts; }
    virtual void ReleaseIdtNumbers() {}
    // A random unused number, negative when asked; never 0.
    virtual int32_t RandomIdtNumber(const TGrfIdt& Idt, bool Negative) = 0;
    // The rows of the given kinds and levels whose rectangle meets Rect
    // widened by the kind's spread (Point for kind 1, Text for kind 4,
    // LineStyle for the others), pair by pair in ReadingOrder, within a pair
    // by the rectangle's lower Y (Direction). ReadProc gets each raw row.
    virtual TReadResult ReadRecordsRect(TProgressMode Progress, const QString& ProgressCaption,
                                        const TGrfKinds& Kinds, const QList<uint16_t>& Levels,
                                        TGrfReadingOrder ReadingOrder, const TMapRectF& Rect, const QString& Filter,
                                        const TMapSpread& Spread, TidaTableReadingDirection Direction,
                                        const TRecReadProc& ReadProc) = 0;
    // The same forward for drawing: pair by pair in ReadingOrder as above,
    // within a pair in whatever order the store gives the rows cheapest.
    virtual TReadResult ReadRecordsRectToDraw(const TGrfKinds& Kinds, const QList<uint16_t>& Levels,
                                              TGrfReadingOrder ReadingOrder, const TMapRectF& Rect,
                                              const QString& Filter, const TMapSpread& Spread,
                                              const TRecReadProc& ReadProc) = 0;
    // The same rows as records: a store that can gives its stored columns
    // straight to RecProc, without a row buffer between, and may then leave
    // out the columns no drawing looks at: the history and the expiry then
    // stay as a new record holds them.
    virtual TReadResult ReadFileRecsRectToDraw(const TGrfKinds& Kinds, const QList<uint16_t>& Levels,
                                               TGrfReadingOrder ReadingOrder, const TMapRectF& Rect,
                                               const QString& Filter, const TMapSpread& Spread,
                                               const TGrfFileRecProc& RecProc) = 0;
    // The rows ReadRecordsRect gives, in its order, as records for an
    // identification: the pairs meeting Rect are read through one search of
    // the store shared by them and each pair's rows handed on in its turn,
    // where a read of each pair would search the store again for every pair.
    virtual TReadResult ReadIdentRecsRect(const TGrfKinds& Kinds, const QList<uint16_t>& Levels,
                                          TGrfReadingOrder ReadingOrder, const TMapRectF& Rect, const QString& Filter,
                                          const TMapSpread& Spread, TidaTableReadingDirection Direction,
                                          const TGrfFileRecProc& RecProc) = 0;
    // The same forward, as graphic objects; rows of other kinds are skipped.
    virtual TReadResult ReadObjectsRect(TProgressMode Progress, const QString& ProgressCaption,
                                        const TGrfKinds& Kinds, const QList<uint16_t>& Levels,
                                        TGrfReadingOrder ReadingOrder, const TMapRectF& Rect, const QString& Filter,
                                        const TMapSpread& Spread, const TGrfReadProc& ReadProc) = 0;
    // Every object of the file, or those from Idt1 to Idt2 that pass Filter,
    // by identifier. Rows whose objects do not load are reported to the
    // progress run one by one and the read goes on.
    virtual TReadResult ReadObjects(TProgressMode Progress, const QString& ProgressCaption,
                                    const TMapReadProc& ReadProc) = 0;
    virtual TReadResult ReadObjects(TProgressMode Progress, const QString& ProgressCaption, const TGrfIdt& Idt1,
                                    const TGrfIdt& Idt2, const QString& Filter, const TMapReadProc& ReadProc) = 0;
    // The same with the graphic objects only (kinds 1 to 9).
    virtual TReadResult ReadObjects(TProgressMode Progress, const QString& ProgressCaption,
                                    const TGrfReadProc& ReadProc) = 0;
    virtual TReadResult ReadObjects(TProgressMode Progress, const QString& ProgressCaption, const TGrfIdt& Idt1,
                                    const TGrfIdt& Idt2, const QString& Filter, const TGrfReadProc& ReadProc) = 0;
    // A closure (a lambda) chooses by what it accepts: one that takes any map
    // object gets every object, one that takes only graphic objects gets
    // those of kinds 1 to 9.
    template <class F>
        requires TReadClosure<F>
    TReadResult ReadObjects(TProgressMode Progress, const QString& ProgressCaption, F&& ReadProc)
    {
        return ReadObjects(Progress, ProgressCaption, ReaderOf(std::forward<F>(ReadProc)));
    }
    template <class F>
        requires TReadClosure<F>
    TReadResult ReadObjects(TProgressMode Progress, const QString& ProgressCaption, const TGrfIdt& Idt1,
                            const TGrfIdt& Idt2, const QString& Filter, F&& ReadProc)
    {
        return ReadObjects(Progress, ProgressCaption, Idt1, Idt2, Filter, ReaderOf(std::forward<F>(ReadProc)));
    }
    // The graphic objects of a specif code and level (0: all levels).
    virtual TReadResult ReadObjectsSpecif(TProgressMode Progress, const QString& ProgressCaption, int32_t Specif,
                                          uint16_t Level, const QString& Filter, const TGrfReadProc& ReadProc) = 0;
    // The rows or objects of a query over the table: SQLCondition is the
    // clause after the table's alias "source", from code or the SQL wizard
    // only. The query must stay one statement that only reads.
    virtual TReadResult ReadRecordsSQL(TProgressMode Progress, const QString& ProgressCaption,
                                       const QString& SQLCondition, int Limit, int TimeOut,
                                       const TRecReadProc& ReadProc) = 0;
    virtual TReadResult ReadObjectsSQL(TProgressMode Progress, const QString& ProgressCaption,
                                       const QString& SQLCondition, int Limit, int TimeOut,
                                       const TMapReadProc& ReadProc) = 0;
    virtual TReadResult ReadObjectsSQL(TProgressMode Progress, const QString& ProgressCaption,
                                       const QString& SQLCondition, int Limit, int TimeOut,
                                       const TGrfReadProc& ReadProc) = 0;
    template <class F>
        requires TReadClosure<F>
    TReadResult ReadObjectsSQL(TProgressMode Progress, const QString& ProgressCaption, const QString& SQLCondition,
                               int Limit, int TimeOut, F&& ReadProc)
    {
        return ReadObjectsSQL(Progress, ProgressCaption, SQLCondition, Limit, TimeOut,
                              ReaderOf(std::forward<F>(ReadProc)));
    }
    // Counts: all rows; the rows from MinIdt to MaxIdt that pass Filter; the
    // definition rows (kinds 128 to 141); the definitions of kinds 134 to
    // 136; the rows that are not definitions; the rows of a specif code
    // and level (0: all levels). 0 when the table is closed or a step fails.
    virtual int GetObjCount() = 0;
    virtual int Count(const TGrfIdt& MinIdt, const TGrfIdt& MaxIdt, const QString& Filter) = 0;
    virtual int GetNvoCount() = 0;
    virtual int GetDefCount() = 0;
    virtual int GetDroCount() = 0;
    virtual int CountSpecif(int32_t Specif, uint16_t Level) = 0;
    // Deletes every row (definitions included); the rows from Idt1 to Idt2
    // that pass Filter; all graphic objects. Neither archived nor marking
    // the file as written.
    virtual bool DeleteObjects() = 0;
    virtual bool DeleteObjects(const TGrfIdt& Idt1, const TGrfIdt& Idt2, const QString& Filter) = 0;
    virtual bool DeleteDroObjects() = 0;
    // The database's lock on the whole table; false when it is closed.
    virtual bool TableLock() = 0;
    virtual bool TableUnlock() = 0;
    // The colours of the file's palette (the definition 130/0/0/0); empty
    // when the file has none or it does not load as a palette.
    virtual TPalette GetPalette() = 0;
    // Recalculates the statistics from the rows and stores them.
    virtual void CalcSystemInfo() = 0;
    // Loads the stored statistics; false when the file has none.
    virtual bool LoadSystemInfo() = 0;

private:
    template <class F>
    static auto ReaderOf(F&& Proc)
    {
        if constexpr (std::is_invocable_v<F&, const IMapObjectPtr&>)
            return TMapReadProc(std::forward<F>(Proc));
        else
            return TGrfReadProc(std::forward<F>(Proc));
    }
};
using IGrfFilePtr = std::shared_ptr<IGrfFile>;

class TGrfFile : public TIdaFile, public virtual IGrfFile
{
public:
    // The table's definition.
    static constexpr TidaFileType TableType = ftGrf;
    static constexpr TVersion TableVersion{2, 4}; // 4.2 (Minor first)
    static constexpr int32_t TableRecordSize = 73;
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    static const TWizardFields& WizardFields();
    // The header with the owner and application name given.
    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName);

    // A user's graphic file (ltGrf) of the default session, created when
    // missing with CanCreate. Null with Error filled when it cannot be opened.
    static IGrfFilePtr Open(const QString& Database, const QString& Table, const QString& Password, bool CanCreate,
                            TIdaError& Error);
    // A file of another layer family, without testing its application; a
    // shared file (ltSgf) is never restructured.
    static IGrfFilePtr PublicOpen(TLayerType LayerType, const QString& Database, const QString& Table,
                                  const QString& Password, TIdaError& Error);
    static IGrfFilePtr FreeOpen(TLayerType LayerType, const QString& Session, const QString& Database,
                                const QString& Table, const QString& Password, uint32_t Owner,
                                const QString& AppName, TidaTableOpenOptions OpenOptions, TIdaError& Error);
    // Attaches without opening: the table opens at the first operation and
    // closes after a pause. Null only when the registry lacks its services.
    static IGrfFilePtr PublicAttach(TLayerType LayerType, const QString& Database, const QString& Table,
                                    const QString& Password);
    // Whether the table exists in the default session.
    static bool Exists(const QString& Database, const QString& Table);

    // Constructs T (TGrfFile or a subclass with this constructor) and runs
    // the opening, as TIdaFile::Create does, then attaches the document links.
    template <class T = TGrfFile>
    static std::shared_ptr<T> Create(TLayerType LayerType, const IidaSessionPtr& Session, TIdaOpenMode OpenMode,
                                     const TIdaFullName& FullName, const TidaTableInfo& Info,
                                     TidaTableOpenOptions OpenOptions)
    {
        std::shared_ptr<T> file(new T(LayerType, Session, OpenMode, FullName, Info, OpenOptions), [](T* p) {
            p->BeforeDestruction();
            delete p;
        });
        file->AfterConstruction();
        file->AttachDocFile();
        return file;
    }

    TGrfFile(TLayerType LayerType, const IidaSessionPtr& Session, TIdaOpenMode OpenMode, const TIdaFullName& FullName,
             const TidaTableInfo& Info, TidaTableOpenOptions OpenOptions);
    // A file made without Create leaves what it kept in the transaction too.
    ~TGrfFile() override;

    TLayerType GetLayerType() const override { return FLayerType; }
    IGrfSystemInfoPtr GetSystemInfo() override;
    bool ObjectExists(const TGrfIdt& Idt) override;
    bool ObjectExists(uint8_t Kind, uint16_t Level, int32_t Specif, int32_t Number) override;
    IMapObjectPtr ObjectRead(const TGrfIdt& Idt) override;
    IMapObjectPtr ObjectRead(const TGrfIdt& Idt, QString& LogText) override;
    bool ObjectRead(const TGrfIdt& Idt, const IMapObjectPtr& Obj) override;
    bool ObjectRead(const TGrfIdt& Idt, const IMapObjectPtr& Obj, QString& LogText) override;
    IGrfObjectPtr ObjectReadGrf(const TGrfIdt& Idt) override;
    IGrfObjectPtr ObjectReadGrf(const TGrfIdt& Idt, QString& LogText) override;
    bool ObjectAdd(const IMapObjectPtr& Obj, bool Updated) override;
    bool ObjectInsert(const IMapObjectPtr& Obj, bool Updated) override;
    bool ObjectReplace(const IMapObjectPtr& Obj, bool Updated) override;
    bool ObjectWrite(const IMapObjectPtr& Obj, bool Updated) override;
    bool ObjectsInsert(const QList<IMapObjectPtr>& Objs, bool Updated) override;
    bool ObjectDelete(const TGrfIdt& Idt) override;
    int32_t FreeIdtNumber(const TGrfIdt& Idt) override;
    int32_t UniqueIdtNumber(const TGrfIdt& Idt, QString& LogText) override;
    void ReserveIdtNumbers(const TGrfIdts& Idts) override;
    void ReleaseIdtNumbers() override;
    int32_t RandomIdtNumber(const TGrfIdt& Idt, bool Negative) override;
    TReadResult ReadRecordsRect(TProgressMode Progress, const QString& ProgressCaption, const TGrfKinds& Kinds,
                                const QList<uint16_t>& Levels, TGrfReadingOrder ReadingOrder, const TMapRectF& Rect,
                                const QString& Filter, const TMapSpread& Spread, TidaTableReadingDirection Direction,
                                const TRecReadProc& ReadProc) override;
    TReadResult ReadRecordsRectToDraw(const TGrfKinds& Kinds, const QList<uint16_t>& Levels,
                                      TGrfReadingOrder ReadingOrder, const TMapRectF& Rect, const QString& Filter,
                                      const TMapSpread& Spread, const TRecReadProc& ReadProc) override;
    TReadResult ReadFileRecsRectToDraw(const TGrfKinds& Kinds, const QList<uint16_t>& Levels,
                                       TGrfReadingOrder ReadingOrder, const TMapRectF& Rect, const QString& Filter,
                                       const TMapSpread& Spread, const TGrfFileRecProc& RecProc) override;
    TReadResult ReadIdentRecsRect(const TGrfKinds& Kinds, const QList<uint16_t>& Levels, TGrfReadingOrder ReadingOrder,
                                  const TMapRectF& Rect, const QString& Filter, const TMapSpread& Spread,
                                  TidaTableReadingDirection Direction, const TGrfFileRecProc& RecProc) override;
    TReadResult ReadObjectsRect(TProgressMode Progress, const QString& ProgressCaption, const TGrfKinds& Kinds,
                                const QList<uint16_t>& Levels, TGrfReadingOrder ReadingOrder, const TMapRectF& Rect,
                                const QString& Filter, const TMapSpread& Spread,
                                const TGrfReadProc& ReadProc) override;
    TReadResult ReadObjects(TProgressMode Progress, const QString& ProgressCaption,
                            const TMapReadProc& ReadProc) override;
    TReadResult ReadObjects(TProgressMode Progress, const QString& ProgressCaption, const TGrfIdt& Idt1,
                            const TGrfIdt& Idt2, const QString& Filter, const TMapReadProc& ReadProc) override;
    TReadResult ReadObjects(TProgressMode Progress, const QString& ProgressCaption,
                            const TGrfReadProc& ReadProc) override;
    TReadResult ReadObjects(TProgressMode Progress, const QString& ProgressCaption, const TGrfIdt& Idt1,
                            const TGrfIdt& Idt2, const QString& Filter, const TGrfReadProc& ReadProc) override;
    using IGrfFile::ReadObjects;
    TReadResult ReadObjectsSpecif(TProgressMode Progress, const QString& ProgressCaption, int32_t Specif,
                                  uint16_t Level, const QString& Filter, const TGrfReadProc& ReadProc) override;
    TReadResult ReadRecordsSQL(TProgressMode Progress, const QString& ProgressCaption, const QString& SQLCondition,
                               int Limit, int TimeOut, const TRecReadProc& ReadProc) override;
    TReadResult ReadObjectsSQL(TProgressMode Progress, const QString& ProgressCaption, const QString& SQLCondition,
                               int Limit, int TimeOut, const TMapReadProc& ReadProc) override;
    TReadResult ReadObjectsSQL(TProgressMode Progress, const QString& ProgressCaption, const QString& SQLCondition,
                               int Limit, int TimeOut, const TGrfReadProc& ReadProc) override;
    using IGrfFile::ReadObjectsSQL;
    // The query text of the SQL reads; empty when the clause would make it
    // more than one statement or one that writes.
    static QString ReadSqlText(const QString& Table, const QString& SQLCondition, int Limit);
    int GetObjCount() override;
    int Count(const TGrfIdt& MinIdt, const TGrfIdt& MaxIdt, const QString& Filter) override;
    int GetNvoCount() override;
    int GetDefCount() override;
    int GetDroCount() override;
    int CountSpecif(int32_t Specif, uint16_t Level) override;
    bool DeleteObjects() override;
    bool DeleteObjects(const TGrfIdt& Idt1, const TGrfIdt& Idt2, const QString& Filter) override;
    bool DeleteDroObjects() override;
    bool TableLock() override;
    bool TableUnlock() override;
    TPalette GetPalette() override;
    void CalcSystemInfo() override;
    bool LoadSystemInfo() override;
    // Releases the document links; a written file of a local session makes
    // its stored statistics exact before the table closes (what its writes
    // may have left too wide is counted again from the rows, the rest was
    // kept exact by the writes themselves).
    void Close() override;
    void BeforeDestruction() override;

    // The row record of an object row of a table with this layout, and back.
    // The row's string and stream references are the caller's to release.
    // The identifier's four columns of a row, which every table keyed by
    // identifiers starts with; the other columns stay as they are.
    static void IdtToRow(IidaDataSource& Table, const TGrfIdt& Idt, void* Row);
    static void RecToRow(IidaDataSource& Table, const TGrfFileRec& Rec, void* Row);
    // What a write that updates an object stamps on it now: the time (the
    // server's where the program has one) and, where the program has a
    // user administration, its active user (else the object keeps its own).
    struct TStamp
    {
        TDateTime Time = 0;
        bool HasUser = false;
        uint32_t User = 0;
    };
    static TStamp CurrentStamp();
    static TGrfFileRec RowToRec(IidaDataSource& Table, const void* Row);
    // The object a row holds, loaded into Obj or, when Obj is null, into a
    // new object of the row's kind, marked as the file's; null with Reason
    // when the kind is unknown or the row does not load.
    static IMapObjectPtr RowToObject(IidaDataSource& Table, const void* Row, TLayerType LayerType,
                                     const TIdaFullName& FullName, IMapObjectPtr Obj, QString& Reason);
    // The kind of a row, without copying the rest.
    static uint8_t RowKind(IidaDataSource& Table, const void* Row);
    // The identifier of a row, without copying the rest.
    static TGrfIdt RowIdt(IidaDataSource& Table, const void* Row);
    // The primary index's key of an identifier.
    static QVariantList IdtKeyOf(const TGrfIdt& Idt);

    // The graphic object of a row of this file (kinds 1 to 9), stamped with
    // the file's layer type and full name; null with the reason in LogText
    // when it does not load (an empty reason for another kind).
    IGrfObjectPtr GrfObjectFromRec(const TGrfFileRec& Rec, QString& LogText);

    // The texts of the files already warned about newer objects in this run
    // (database, "\", table).
    static QStringList WarnedVersionFiles();
    static void ClearWarnedVersionFiles();

    // The reason the last write or deletion failed, until the next one
    // begins; otherwise the table's own last error.
    QString GetLastErrorStr() const override;

protected:
    void AfterOpen() override;
    bool BeforeRestructure(const QString& SessionName, const QString& DatabaseName, const QString& TableName,
                           const QString& Password, TVersion OldVersion) override;
    void TableRestructured(IidaTablePtr& Table) override;
    // The display values of the columns of a row for browsers
    // (GrfFileColumns.cpp).
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

    void AttachDocFile();

    TLayerType FLayerType;
    IGrfSystemInfoPtr FSysInfo;
    TDateTime FSysReaded = 0;
    bool FUpdated = false;
    IDocumentLinkFilePtr FDocFile;
    // Why the last write or deletion failed; empty after one that succeeded.
    QString FWriteFailure;

private:
    enum TWriteKind { wkAdd, wkInsert, wkReplace };
    // The rows of Source (from Idt1 to Idt2 unless both are null, passing
    // Filter) to the readers given.
    TReadResult ReadRecordsInternal_A(const IidaDataSourcePtr& Source, TProgressMode Progress,
                                      const QString& ProgressCaption, const TRecReadProc& RecProc,
                                      const TMapReadProc& MapProc, const TGrfReadProc& GrfProc,
                                      const QString& Filter, const TGrfIdt& Idt1, const TGrfIdt& Idt2);
    TReadResult ReadSqlInternal(TProgressMode Progress, const QString& ProgressCaption, const QString& SQLCondition,
                                int Limit, int TimeOut, const TRecReadProc& RecProc, const TMapReadProc& MapProc,
                                const TGrfReadProc& GrfProc);
    TReadResult ReadRangeInternal(TProgressMode Progress, const QString& ProgressCaption, const TGrfIdt& Idt1,
                                  const TGrfIdt& Idt2, const QString& Filter, const TMapReadProc& MapProc,
                                  const TGrfReadProc& GrfProc);
    // Loads an object of the row's kind; null (reported) when it does not load.
    IMapObjectPtr LoadRow(IidaDataSource& Source, const void* Row);
    bool DeleteRecordsInternal(const TGrfIdt& Idt1, const TGrfIdt& Idt2, const QString& Filter);
    // The reads by area of both orders (GrfFileRect.cpp); Shared, for an
    // identification, reads the pairs through one search where it can.
    TReadResult ReadByArea(TProgressMode Progress, const QString& ProgressCaption, const TGrfKinds& Kinds,
                           const QList<uint16_t>& Levels, TGrfReadingOrder ReadingOrder, const TMapRectF& Rect,
                           const QString& Filter, const TMapSpread& Spread, TidaTableReadingDirection Direction,
                           TidaAreaOrder Order, const TRecReadProc& ReadProc,
                           const TGrfFileRecProc* RecProc = nullptr, bool Shared = false);
    bool WriteObject(TWriteKind Kind, const IMapObjectPtr& Obj, bool Updated);
    // The object's stored form in Rec and the table's row; the reason when
    // it cannot be stored.
    QString ObjectRow(IMapObject& Obj, TGrfFileRec& Rec, void* Row);
    void Stamp(IMapObject& Obj, bool Creation);
    // The time a change is stamped with: the application server's, asked
    // once for every object that one transaction of the file's database
    // writes (they change together, when it commits), and again in the next
    // one; the local clock without the server's client.
    TDateTime StampTime();
    // The server's time asked in the running transaction; none outside one.
    std::optional<TDateTime> FStampTime;
    std::shared_ptr<TTransactionWatch> FStampWatch;
    // The next free number in the open table; false when it would wrap.
    bool NextIdtNumber(const TGrfIdt& Idt, int32_t& Number);
    // Loads the stored statistics from the open table.
    bool LoadSystemInfoInternal();
    // Applies the change of one row to the stored statistics inside the
    // running transaction (a replaced row's old form given as Old); false
    // when they could not be written back. Notes what the change may have
    // left too wide for SettleSystemInfo.
    bool UpdateStoredSystemInfo(TsiUpdateType Operation, const TGrfFileRec& Rec, const TGrfFileRec* Old = nullptr);
    // The same for the rows of one bulk delete (uncounted rows are passed
    // over), with one read and one write of the statistics.
    bool RemoveFromStoredSystemInfo(const QList<TGrfFileRec>& Rows);
    // The same for the rows of one bulk insert.
    bool AddToStoredSystemInfo(const QList<TGrfFileRec>& Rows);
    // Operation (an insert or delete) of each of Rows.
    bool NoteStoredRows(TsiUpdateType Operation, const QList<TGrfFileRec>& Rows);
    // The stored statistics of an emptied table, when it keeps them.
    bool EmptyStoredSystemInfo();
    // Takes one row's change into Info and notes what it may leave too wide.
    void NoteStoredChange(TGrfSystemInfo& Info, TsiUpdateType Operation, const TGrfFileRec& Rec,
                          const TGrfFileRec* Old);
    // Makes the stored statistics exact where this file's writes may have
    // left them too wide (GrfFileStats.cpp); the whole calculation when a
    // write found none to keep. Before the table closes.
    void SettleSystemInfo();
    // Whether a counted row satisfies the condition (over the table's
    // columns, built of numbers only); nullopt when the query failed.
    std::optional<bool> CountedRowExists(const QString& Condition);
    // What this file's writes may have left too wide in the stored
    // statistics: per kind and level (Kind * 65536 + Level) the extremes
    // that a removed row held, or that rows were written into the pair; and
    // whether a removed row held the lowest or the highest version. A mark
    // is never taken back (a rolled-back write leaves it): settling a pair
    // that was exact costs a count, never a wrong value.
    enum TLooseExtreme : uint8_t { leLowY = 1, leLowX = 2, leHighY = 4, leHighX = 8, leWidth = 16, leWritten = 32 };
    QHash<uint32_t, uint8_t> FLoosePairs;
    bool FLooseMinVersion = false;
    bool FLooseMaxVersion = false;
    // A row was removed: a pair, kind or level may be gone from the file.
    bool FRemovedRows = false;
    // A write found no stored statistics (or some of an unknown format):
    // only the whole calculation makes them.
    bool FUntrackedWrites = false;
    bool WriteSystemInfoStream(const IGrfSystemInfo& Info);
    // The stored statistics while a transaction runs: read once, changed in
    // memory by every write, written once before the transaction commits.
    // A level of the transaction that rolls back puts back what they were
    // before the level first changed them, as the store puts back the rows.
    struct TKeptSystemInfo
    {
        std::optional<TGrfSystemInfo> Info;  // none: read from the table
        bool Changed = false;                // not yet written to the table
        // Per level, Info and Changed before the level first changed them.
        std::map<int, std::pair<std::optional<TGrfSystemInfo>, bool>> Before;
    };
    TKeptSystemInfo FKept;
    std::shared_ptr<TTransactionWatch> FKeptWatch;
    // The level of the running transaction, which hears of its end from
    // now on; 0 when none runs (or the store cannot tell).
    int WatchTransaction();
    // The stored statistics (the kept ones while a transaction runs); false
    // when the table has none, or some of an unknown format.
    bool ReadSystemInfo(TGrfSystemInfo& Info);
    // Stores Info as the statistics: kept until the running transaction
    // commits, written at once outside one.
    bool KeepSystemInfo(const TGrfSystemInfo& Info);
    // Writes what is kept and not yet written, and forgets it.
    bool FlushKeptSystemInfo();
    void KeptLevelEnded(int Level, bool Committed);
    // Flushes what is kept and stops hearing of the transaction.
    void LeaveKeptSystemInfo();
    // Graphic rows with a whole rectangle are what the statistics count.
    static bool CountedInSystemInfo(const TGrfFileRec& Rec);
    // The statistics items of the counted rows that also pass Condition
    // (empty: all; built of numbers only), with the lowest and highest
    // version folded into MinVersion and MaxVersion; Step gets the number
    // of items of each block read. False when the query failed.
    bool CountItems(const QString& Condition, TGrfSystemInfoItems& Items, TVersion& MinVersion,
                    TVersion& MaxVersion, const std::function<void(int)>& Step = {});
    // Removes the system record that older programs kept, when present.
    void DropObsoleteSystemRecord();
    // Forgets what SettleSystemInfo would have made exact.
    void ForgetLooseStatistics();
    int32_t LocalUniqueIdtNumber(const TGrfIdt& Idt, QString& LogText);
    // The identifier lock of the open table (empty when its record is
    // missing or unreadable; null when none can be made), whether its record
    // exists and the record itself when asked.
    std::shared_ptr<IObjIdtLock> ReadIdtLock(bool& Existed, TGrfFileRec* Stored = nullptr);
    // A new lock loaded from Rec (empty without Rec or when it does not
    // load); null when none can be made.
    static std::shared_ptr<IObjIdtLock> IdtLockOf(const TGrfFileRec* Rec);
    // Writes the lock's record (added unless it Existed, else over the row
    // ReadIdtLock found last); Lock's data bytes to Written when asked.
    bool WriteIdtLockRec(const TGrfFileRec& Rec, bool Existed);
    bool WriteIdtLock(IObjIdtLock& Lock, bool Existed, QByteArray* Written = nullptr);
    // The number that one-at-a-time numbering gives the series of Idt's
    // kind, level and specif code next: after the lock's last and Free,
    // FreeIdtNumber's answer.
    static int64_t NextUniqueNumber(const IObjIdtLock& Lock, const TGrfIdt& Idt, int32_t Free);
    // The numbers reserved by ReserveIdtNumbers, per kind, level and specif
    // code (NumberSeries): Next to hand out, up to End; Handed the last handed out
    // (the lock's number before, while none was).
    struct TIdtBlock
    {
        int64_t Next = 0;
        int64_t End = 0;
        int64_t Handed = 0;
        bool Taken = false;
    };
    struct TIdtReservation
    {
        QHash<uint64_t, TIdtBlock> Blocks;
        // The keys in the order of their first number handed out.
        QList<uint64_t> TakenOrder;
        // The record before the reservation (when it Existed) and the data
        // that the reservation wrote.
        TGrfFileRec Before;
        bool Existed = false;
        QByteArray Written;
    };
    std::optional<TIdtReservation> FReserved;
    static uint64_t NumberSeries(const TGrfIdt& Idt);
    // The next reserved number of Idt's key; 0 when there is none.
    int32_t ReservedIdtNumber(const TGrfIdt& Idt);
    // A written object's number that the reserved ones must pass.
    void NoteWrittenNumber(const TGrfIdt& Idt);
    bool ExistsByQuery(const QString& Condition);
    // The object of the row asked for last, built once for all its columns.
    struct TColumnObject
    {
        TGrfIdt Idt;
        IStreamPtr Data;
        TDateTime UpdateTime = 0;
        uint16_t Version = 0;
        bool Built = false;
        IGrfObjectPtr Obj;
        QString LogText;
    };
    const TColumnObject& ColumnObject(IidaDataSource& Table, const void* Row);
    TColumnObject FColumnObject;
    void Archive(const TGrfIdt& Idt, const QString& ObjectName, const void* OldRow, const void* NewRow);
};
