#pragma once
// Selection sets: sets of graphic objects of one graphic file, named by their
// identifiers, each with a clip value (1.0 for a whole object). A set lives in
// a table of the graphic file's database, so that sets combine with each
// other and with the graphic file by SQL: union, intersection, difference
// and symmetric difference are single INSERT ... SELECT statements, and the
// selected objects are read by a join with the graphic file.
//
// A new set has no table; it creates a temporary in-memory table with a
// unique name ("<Sel" number ">") at its first insertion and drops it when it
// is found empty (Count), cleared or closed. A set opened on an existing
// named table works on that table. Every change stamps LastUpdated.
//
// The order of insertion is the order of the column "Id": rows added by the
// set get the next number, rows copied from another set of the same chain
// keep theirs. Main thread only; the set uses the thread's service registry.
#include "kernel/grffiles/GrfFile.h"
#include "kernel/ida/IdaRoutines.h"

#include <functional>
#include <memory>

// The optional warning before a clipped set is merged or intersected: the
// result holds whole objects only.
inline const QString ClipWarningKey = QStringLiteral("Výběr objektů\\Ořez");
inline const QString ConjunctionClipWarning =
    QStringLiteral("Při průniku výběrů nebudou akceptovány původní informace o ořezu!<br>"
                   "Všechny objekty budou zastoupeny v plné velikosti.");

using TSelectReadProc = std::function<void(const TGrfIdt& Idt, double Clip)>;
// A selected object's row of the graphic file, as a record of that file.
using TSelectRecProc = std::function<void(const TGrfFileRec& Rec)>;

class ISelectFile;
using ISelectFilePtr = std::shared_ptr<ISelectFile>;

class ISelectFile
{
public:
    virtual ~ISelectFile() = default;

    virtual TDateTime LastUpdated() const = 0;
    virtual QString GetSessionName() const = 0;
    virtual QString GetDatabaseName() const = 0;
    virtual QString GetGrfTableName() const = 0;
    virtual QString GetGrfPassword() const = 0;
    // Empty while the set has no table.
    virtual QString GetTableName() const = 0;
    // The set carries clip values other than the whole object; callers set
    // it, opening and closing reset it.
    virtual bool GetClipped() const = 0;
    virtual void SetClipped(bool Value) = 0;
    // Takes the names; a change of session, database or graphic table
    // (without regard to case) closes the table first. Open creates the
    // table when the set has none.
    virtual void Assign(const QString& SessionName, const QString& DatabaseName, const QString& GrfTableName,
                        const QString& GrfPassword, bool Open) = 0;
    // The number of objects; an empty set drops its table here.
    virtual int Count() = 0;
    // The objects of kinds 1 to 9 on Level.
    virtual int LevelCount(uint16_t Level) = 0;
    // The identifier inserted first; the empty identifier for an empty set.
    virtual TGrfIdt ReadFirstIdt() = 0;
    virtual void Clear() = 0;
    // The extent of the objects in a frame turned by Angle; the empty
    // rectangle at that angle for an empty set.
    virtual TMapRectF Rect(float Angle) = 0;
    virtual TDroKinds GetIncludedKinds() = 0;
    virtual QList<uint16_t> GetIncludedLevels() = 0;
    // Replaces the content by Idts, each whole; nothing for an empty list.
    virtual void Make(const TGrfIdts& Idts) = 0;
    // The same with the clip of each (Clips as long as Idts).
    virtual void Make(const TGrfIdts& Idts, const QList<double>& Clips)
    {
        Clear();
        for (qsizetype i = 0; i < Idts.size(); ++i)
            Insert(Idts[i], Clips.value(i, 1.0));
    }
    virtual void Insert(const TGrfIdt& Idt, double Clip) = 0;
    virtual void Delete(const TGrfIdt& Idt) = 0;
    virtual void Invert(const TGrfIdt& Idt) = 0;
    virtual bool Exists(const TGrfIdt& Idt) = 0;
    // 0 for an identifier not in the set.
    virtual double Clip(const TGrfIdt& Idt) = 0;
    // Fills the set with the objects of Table that pass the browser filter
    // Filter (every object for an empty one).
    virtual void SetFilter(const TIdaFullName& Table, const QString& Filter) = 0;
    virtual void InsertAll(const TIdaFullName& Table, const QString& Filter) = 0;
    virtual void DeleteAll(const TIdaFullName& Table, const QString& Filter) = 0;
    virtual void InvertAll(const TIdaFullName& Table, const QString& Filter) = 0;
    // Union, intersection, difference (this less B), symmetric difference.
    virtual void Disjunction(const ISelectFilePtr& SelectFile) = 0;
    virtual void Conjunction(const ISelectFilePtr& SelectFile) = 0;
    virtual void Supplement(const ISelectFilePtr& SelectFile) = 0;
    virtual void Negate(const ISelectFilePtr& SelectFile) = 0;
    // The identifiers of kinds 1 to 9 in the order of insertion, those of the
    // table filter Filter only when one is given.
    virtual TReadResult ReadIdts(TProgressMode Progress, const QString& ProgressCaption, const QString& Filter,
                                 const TSelectReadProc& ReadProc) = 0;
    // The graphic file's rows (their stored columns) of the selected
    // objects in the order of insertion; Filter is a condition on the row
    // under the name "source" ("TRUE" or empty: all).
    virtual TReadResult ReadRecords(TProgressMode Progress, const QString& ProgressCaption, const QString& Filter,
                                    const TRecReadProc& ReadProc) = 0;
    virtual TReadResult ReadObjects(TProgressMode Progress, const QString& ProgressCaption, const QString& Filter,
                                    const TGrfReadProc& ReadProc) = 0;
    // The selected objects of the kinds and levels whose rectangle meets
    // Rect widened by the kind's spread (edges count).
    virtual TReadResult ReadRecordsRect(TProgressMode Progress, const QString& ProgressCaption,
                                        const TGrfKinds& Kinds, const QList<uint16_t>& Levels, const TMapRectF& Rect,
                                        const TMapSpread& Spread, const TRecReadProc& ReadProc) = 0;
    virtual TReadResult ReadObjectsRect(TProgressMode Progress, const QString& ProgressCaption,
                                        const TGrfKinds& Kinds, const QList<uint16_t>& Levels, const TMapRectF& Rect,
                                        const TMapSpread& Spread, const TGrfReadProc& ReadProc) = 0;
    // ReadRecords (all rows) and ReadRecordsRect handing each row on as a
    // record of the graphic file, whether its object loads or not: the row
    // pointers of those reads are laid out by a source the caller never sees.
    // The rectangle read takes the graphic file's rows of the set by area,
    // level by level and within a level kind by kind in the order given;
    // within one kind and level the rows come in the order of the file's
    // index Rect, not of insertion. A large set drawn view after view is
    // read this way at the cost of the view, where the join costs the whole
    // set for every kind and level.
    virtual TReadResult ReadFileRecs(TProgressMode Progress, const QString& ProgressCaption,
                                     const TSelectRecProc& ReadProc) = 0;
    virtual TReadResult ReadFileRecsRect(TProgressMode Progress, const QString& ProgressCaption,
                                         const TGrfKinds& Kinds, const QList<uint16_t>& Levels, const TMapRectF& Rect,
                                         const TMapSpread& Spread, const TSelectRecProc& ReadProc) = 0;
    // The selection table; null without table.
    virtual IidaDataSourcePtr DataSource() = 0;
    // The selected objects that lie wholly outside BoundRect (touching
    // counts as inside).
    virtual int OutOfBounds(const TMapRectF& BoundRect) = 0;
    // A set with the same names on a second cursor of the same table.
    virtual ISelectFilePtr Duplicate() = 0;
};

class TSelectFile : public TidaDataObject, public ISelectFile, public std::enable_shared_from_this<TSelectFile>
{
public:
    static constexpr TidaFileType TableType = ftSelect;
    static constexpr TVersion TableVersion{2, 1}; // 1.2 (Minor first)
    static constexpr int32_t TableRecordSize = 23;
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    // With the owner and application name of the registry's server client.
    static TidaTableInfo TableInfo();

    // An empty set without names and table.
    static std::shared_ptr<TSelectFile> Create();
    // A set on the existing selection table TableName (never created); it
    // has no table when that cannot be opened.
    static std::shared_ptr<TSelectFile> Open(const QString& SessionName, const QString& DatabaseName,
                                             const QString& TableName, const QString& GrfTableName,
                                             const QString& GrfPassword);
    ~TSelectFile() override;

    TDateTime LastUpdated() const override { return FLastUpdated; }
    QString GetSessionName() const override { return FSessionName; }
    QString GetDatabaseName() const override { return FDatabaseName; }
    QString GetGrfTableName() const override { return FGrfTableName; }
    QString GetGrfPassword() const override { return FGrfPassword; }
    QString GetTableName() const override;
    bool GetClipped() const override { return FClipped; }
    void SetClipped(bool Value) override { FClipped = Value; }
    void Assign(const QString& SessionName, const QString& DatabaseName, const QString& GrfTableName,
                const QString& GrfPassword, bool Open) override;
    int Count() override;
    int LevelCount(uint16_t Level) override;
    TGrfIdt ReadFirstIdt() override;
    void Clear() override;
    TMapRectF Rect(float Angle) override;
    TDroKinds GetIncludedKinds() override;
    QList<uint16_t> GetIncludedLevels() override;
    void Make(const TGrfIdts& Idts) override;
    void Make(const TGrfIdts& Idts, const QList<double>& Clips) override;
    void Insert(const TGrfIdt& Idt, double Clip) override;
    void Delete(const TGrfIdt& Idt) override;
    void Invert(const TGrfIdt& Idt) override;
    bool Exists(const TGrfIdt& Idt) override;
    double Clip(const TGrfIdt& Idt) override;
    void SetFilter(const TIdaFullName& Table, const QString& Filter) override;
    void InsertAll(const TIdaFullName& Table, const QString& Filter) override;
    void DeleteAll(const TIdaFullName& Table, const QString& Filter) override;
    void InvertAll(const TIdaFullName& Table, const QString& Filter) override;
    void Disjunction(const ISelectFilePtr& SelectFile) override;
    void Conjunction(const ISelectFilePtr& SelectFile) override;
    void Supplement(const ISelectFilePtr& SelectFile) override;
    void Negate(const ISelectFilePtr& SelectFile) override;
    TReadResult ReadIdts(TProgressMode Progress, const QString& ProgressCaption, const QString& Filter,
                         const TSelectReadProc& ReadProc) override;
    TReadResult ReadRecords(TProgressMode Progress, const QString& ProgressCaption, const QString& Filter,
                            const TRecReadProc& ReadProc) override;
    TReadResult ReadObjects(TProgressMode Progress, const QString& ProgressCaption, const QString& Filter,
                            const TGrfReadProc& ReadProc) override;
    TReadResult ReadRecordsRect(TProgressMode Progress, const QString& ProgressCaption, const TGrfKinds& Kinds,
                                const QList<uint16_t>& Levels, const TMapRectF& Rect, const TMapSpread& Spread,
                                const TRecReadProc& ReadProc) override;
    TReadResult ReadObjectsRect(TProgressMode Progress, const QString& ProgressCaption, const TGrfKinds& Kinds,
                                const QList<uint16_t>& Levels, const TMapRectF& Rect, const TMapSpread& Spread,
                                const TGrfReadProc& ReadProc) override;
    TReadResult ReadFileRecs(TProgressMode Progress, const QString& ProgressCaption,
                             const TSelectRecProc& ReadProc) override;
    TReadResult ReadFileRecsRect(TProgressMode Progress, const QString& ProgressCaption, const TGrfKinds& Kinds,
                                 const QList<uint16_t>& Levels, const TMapRectF& Rect, const TMapSpread& Spread,
                                 const TSelectRecProc& ReadProc) override;
    IidaDataSourcePtr DataSource() override { return FFile; }
    int OutOfBounds(const TMapRectF& BoundRect) override;
    ISelectFilePtr Duplicate() override;

    // Releases the table (a temporary one is dropped with its last cursor).
    void Close() override;

    // The text of a calculated column of the current record Rec of the
    // selection table, as the table shows it.
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value);

protected:
    TSelectFile() = default;

private:
    // A graphic-file row in the layout of the source it came from.
    using TRowProc = std::function<void(IidaDataSource& Source, void* Row)>;

    void Touch();
    // Creates the temporary table; false (reported) when it cannot.
    bool OpenInternal();
    // Runs one statement in the set's database; false (reported with
    // "Chyba při vykonávání SQL dotazu: ") when it fails.
    bool ExecSql(const QString& Sql, const QString& Passwords);
    // A second set filled from Table by Filter and combined with this one;
    // a set without table is filled directly when FillEmpty, else it gets
    // an empty table first.
    void CombineFiltered(const TIdaFullName& Table, const QString& Filter, bool FillEmpty,
                         void (TSelectFile::*Combine)(const ISelectFilePtr&));
    // The set's own table replaced by a new temporary one filled from the old
    // one (named O in the statements) by Statements.
    void Recombine(const ISelectFilePtr& SelectFile, const QString& ClipWarning,
                   const std::function<QStringList(const QString& O, const QString& N, const QString& B)>& Statements);
    TReadResult ReadRecordsInternal(TProgressMode Progress, const QString& ProgressCaption, const QString& Filter,
                                    const TRowProc& ReadProc);
    TReadResult ReadIndex(TProgressMode Progress, const QString& ProgressCaption, const TRowProc& ReadProc);
    TReadResult ReadJoin(TProgressMode Progress, const QString& ProgressCaption, const QString& Filter,
                         const TRowProc& ReadProc);
    TReadResult ReadRectInternal(TProgressMode Progress, const QString& ProgressCaption, const TGrfKinds& Kinds,
                                 const QList<uint16_t>& Levels, const TMapRectF& Rect, const TMapSpread& Spread,
                                 const TRowProc& ReadProc);
    // Turns rows of kinds 1 to 9 into objects of the graphic file.
    TRowProc ObjectReader(const TGrfReadProc& ReadProc) const;
    IGrfFilePtr OpenGrfFile(TIdaError& Error) const;
    // The object that Rec names, read from the graphic file and kept until
    // another is asked for; null (FStoredLogText says why) when unreadable.
    IGrfObjectPtr GetObject(const void* Rec);
    void SetKey(void* Rec, const TGrfIdt& Idt, double Clip) const;

    IidaTablePtr FFile;
    QString FSessionName;
    QString FDatabaseName;
    QString FGrfTableName;
    QString FGrfPassword;
    TDateTime FLastUpdated = 0;
    IGrfObjectPtr FStoredObject;
    QString FStoredLogText;
    TGrfIdt FStoredIdt;
    bool FStoredRead = false;
    IGrfFilePtr FStoredFile;
    QString FStoredFileKey;
    bool FClipped = false;
};
using TSelectFilePtr = std::shared_ptr<TSelectFile>;
