/*
 * Forwards the whole source interface to F and lets a test watch or break chosen operations on the
 * way. A counted method first calls Count, which adds one under the operation's name and may
 * throw, and then hands the call to F. RecordRead differs: it asks ReadFails after counting and
 * answers false instead of throwing. Counts and failure settings are public state that a test sets
 * and reads between actions, often with Reset just before the action it measures. The wrapper has
 * no position, active index or filter of its own, so a test can look at those in the real source.
 */
#pragma once
// A data source that passes every call to a real one and counts the reads
// and moves that the code under test makes, by operation name. Fail makes
// the named operation answer false (or raise, for the moves) from the given
// call on, to show how the caller copes with a failing source.
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaReadSnapshot.h"

#include <QHash>
#include <QString>
#include <stdexcept>

// The snapshots of the real source pass through, so that the code under test
// reads as it does over the real source.
class TCountingSource : public IidaDataSource, public IidaReadSnapshotSource
{
public:
    // Shares ownership of the real source. Source must not be null, because the forwarding methods
    // dereference F without a check.
    explicit TCountingSource(IidaDataSourcePtr Source) : F(std::move(Source)) {}

    // Holds the calls since construction or the last Reset, keyed by method name without
    // signature, so both GetValueAsString overloads add to one entry. A call that then fails is
    // counted too, since the count goes up before the failure is decided.
    QHash<QString, int> Calls;
    // Gives 0 for a name that has no entry and adds none. The name must match the literal in the
    // counted method, case included; a misspelt one also reads as 0 and would satisfy a check for
    // no calls.
    int Calls_(const char* Name) const { return Calls.value(QString::fromLatin1(Name)); }
    // Clears the counts but leaves FailOn and FailAfter as they are. As the threshold is compared
    // with the count, a reset also gives the failing operation its FailAfter good calls back.
    void Reset() { Calls.clear(); }
    // From the next call of Name on, RecordRead fails or Next/Prior raise.
    QString FailOn;
    // The number of calls that still succeed, measured on the count since the last Reset and not
    // since FailOn was set. With 3 and a fresh count, calls 1 to 3 pass and the fourth fails; with
    // 3 and five calls already counted, the next one fails at once.
    int FailAfter = 0;

    IidaDataSourcePtr F;

private:
    // Must run before the call to F in a counted method. A throw then leaves the real source
    // untouched by the failed call, so its position stays where the last good call put it.
    void Count(const QString& Name)
    {
        ++Calls[Name];
        // Covers the counted names except RecordRead, so Seek, First or GetRecordCount can be made
        // to raise as well as Next and Prior. RecordRead is left out because it reports failure by
        // its result. An operation that does not call Count, such as SeekF, is not affected by
        // FailOn.
        if (!FailOn.isEmpty() && Name == FailOn && Calls[Name] > FailAfter && Name != QLatin1String("RecordRead"))
            throw std::runtime_error("the source failed");
    }
    bool ReadFails() const
    {
        // Evaluated after Count has added the current call: with FailAfter 0 the first RecordRead
        // already gives 1 > 0 and fails. Before the first read the count is 0 and the answer is
        // false.
        return FailOn == QLatin1String("RecordRead") && Calls.value(FailOn) > FailAfter;
    }

public:
    QString GetName() const override { return F->GetName(); }
    QString GetPassword() const override { return F->GetPassword(); }
    TIdaFullName GetFullName() const override { return F->GetFullName(); }
    IidaDatabasePtr GetDatabase() const override { return F->GetDatabase(); }
    int GetFieldCount() const override { return F->GetFieldCount(); }
    int GetIndexCount() const override { return F->GetIndexCount(); }
    TidaField GetFields(int Index) const override { return F->GetFields(Index); }
    TidaIndex GetIndices(int Index) const override { return F->GetIndices(Index); }
    TidaFields GetFieldList() const override { return F->GetFieldList(); }
    TidaIndices GetIndexList() const override { return F->GetIndexList(); }
    const TidaFieldsInfo& GetFieldsInfo() const override { return F->GetFieldsInfo(); }
    const TidaIndicesInfo& GetIndicesInfo() const override { return F->GetIndicesInfo(); }
    bool GetFiltered() const override { return F->GetFiltered(); }
    int GetFilterCount() const override { return F->GetFilterCount(); }
    TidaFilter GetFilters(int Index) const override { return F->GetFilters(Index); }
    TidaFilters GetFilterList() const override { return F->GetFilterList(); }
    int GetRecordSize() const override { return F->GetRecordSize(); }
    TIdaError GetLastError() const override { return F->GetLastError(); }
    QString GetLastErrorText() const override { return F->GetLastErrorText(); }
    int GetRecordCount() override { Count(QStringLiteral("GetRecordCount")); return F->GetRecordCount(); }
    QString GetActiveIndex() const override { return F->GetActiveIndex(); }
    // Changes the real source itself. The browser tests depend on this when they ask the table,
    // not the wrapper, which index the browser has chosen.
    void SetActiveIndex(const QString& Value) override { F->SetActiveIndex(Value); }
    QString GetPrimaryIndexName() const override { return F->GetPrimaryIndexName(); }
    bool GetExceptionOnError() const override { return F->GetExceptionOnError(); }
    void SetExceptionOnError(bool Value) override { F->SetExceptionOnError(Value); }
    QString GetIndexFields(int Index, int Col) const override { return F->GetIndexFields(Index, Col); }
    int GetIndexFieldCount(int Index) const override { return F->GetIndexFieldCount(Index); }
    int GetBookmarkSize() override { return F->GetBookmarkSize(); }
    TidaDataSet* GetDataSet() override { return F->GetDataSet(); }
    TidaStoredProcedure GetStoredProc() const override { return F->GetStoredProc(); }
    void SetStoredProc(const TidaStoredProcedure& Value) override { F->SetStoredProc(Value); }
    QString GetFieldCaption(int Index) const override { return F->GetFieldCaption(Index); }
    void SetFieldCaption(int Index, const QString& Value) override { F->SetFieldCaption(Index, Value); }
    TRecReadProc GetOnCursorChange() const override { return F->GetOnCursorChange(); }
    void SetOnCursorChange(const TRecReadProc& Value) override { F->SetOnCursorChange(Value); }
    int GetTimeout() const override { return F->GetTimeout(); }
    void SetTimeout(int Value) override { F->SetTimeout(Value); }
    // Returns the real source's duplicate unwrapped, so calls made on it are neither counted nor
    // made to fail.
    IidaDataSourcePtr Duplicate() override { return F->Duplicate(); }
    bool First() override { Count(QStringLiteral("First")); return F->First(); }
    bool Last() override { Count(QStringLiteral("Last")); return F->Last(); }
    bool Next() override { Count(QStringLiteral("Next")); return F->Next(); }
    bool Prior() override { Count(QStringLiteral("Prior")); return F->Prior(); }
    // Not counted, so a caller that steps with Move leaves the Next and Prior counts unchanged.
    // The parameter hides the member function Count; counting here would need this->Count.
    bool Move(int Count) override { return F->Move(Count); }
    bool Seek(const void* Rec, bool SearchEqual, int FieldCount, TidaTableReadingDirection Direction) override { Count(QStringLiteral("Seek")); return F->Seek(Rec, SearchEqual, FieldCount, Direction); }
    bool SeekF(const QVariantList& Fields, bool SearchEqual) override { return F->SeekF(Fields, SearchEqual); }
    bool RecordFind(void* Rec, bool WithBlobs, int FieldCount) override { return F->RecordFind(Rec, WithBlobs, FieldCount); }
    bool RecordFindF(const QVariantList& Fields, void* Rec, bool WithBlobs) override { return F->RecordFindF(Fields, Rec, WithBlobs); }
    // The short circuit keeps F out of a failing read, and the wrapper then leaves Rec as the
    // caller passed it.
    bool RecordRead(void* Rec, bool WithBlobs) override { Count(QStringLiteral("RecordRead")); return !ReadFails() && F->RecordRead(Rec, WithBlobs); }
    bool RecordReadBlobs(void* Rec, const QStringList& BlobFields) override { return F->RecordReadBlobs(Rec, BlobFields); }
    // One batch adds one to RecordsRead whatever RecCount is, and nothing to RecordRead. A limit
    // on the RecordRead count therefore says nothing about rows fetched in batches.
    bool RecordsRead(void* Recs, int RecCount, int& RecRead, bool WithBlobs, TidaTableReadingDirection Direction) override { Count(QStringLiteral("RecordsRead")); return F->RecordsRead(Recs, RecCount, RecRead, WithBlobs, Direction); }
    bool RecordsReadAll(void* Recs, int RecCount, bool WithBlobs, TidaTableReadingDirection Direction) override { return F->RecordsReadAll(Recs, RecCount, WithBlobs, Direction); }
    bool GetBookmark(QByteArray& Bookmark) override { return F->GetBookmark(Bookmark); }
    bool SetToBookmark(const QByteArray& Bookmark) override { Count(QStringLiteral("SetToBookmark")); return F->SetToBookmark(Bookmark); }
    bool RangeApply(const void* Rec1, const void* Rec2, int FieldCount1, int FieldCount2) override { return F->RangeApply(Rec1, Rec2, FieldCount1, FieldCount2); }
    bool RangeApplyF(const QVariantList& Fields1, const QVariantList& Fields2) override { return F->RangeApplyF(Fields1, Fields2); }
    void RangeClear() override { F->RangeClear(); }
    bool FilterApply(const QString& Name, const QString& Definition) override { return F->FilterApply(Name, Definition); }
    bool FilterRemove(const QString& Name) override { return F->FilterRemove(Name); }
    void RecordNull(void* Rec) const override { F->RecordNull(Rec); }
    bool RecordIsNull(const void* Rec) const override { return F->RecordIsNull(Rec); }
    void RecordNullField(void* Rec, int Field) const override { F->RecordNullField(Rec, Field); }
    void RecordNullField(void* Rec, const QString& Field) const override { F->RecordNullField(Rec, Field); }
    void RecordNullDynFields(void* Rec) const override { F->RecordNullDynFields(Rec); }
    void RecordCopy(const void* Src, void* Dest, bool WithBlobs) const override { F->RecordCopy(Src, Dest, WithBlobs); }
    void RecordMove(void* Src, void* Dest) const override { F->RecordMove(Src, Dest); }
    TValueRelationship FieldCompare(const void* Rec1, const void* Rec2, int FieldIndex, bool CaseSensitive) const override { return F->FieldCompare(Rec1, Rec2, FieldIndex, CaseSensitive); }
    TValueRelationship RecordCompare(const void* Rec1, const void* Rec2, bool CaseSensitive) const override { return F->RecordCompare(Rec1, Rec2, CaseSensitive); }
    TValueRelationship RecordCompareIndexFields(const void* Rec1, const void* Rec2, const QString& IndexName) const override { return F->RecordCompareIndexFields(Rec1, Rec2, IndexName); }
    void RecordSetIndexFields(void* Rec, const QVariantList& Values, const QString& IndexName) override { F->RecordSetIndexFields(Rec, Values, IndexName); }
    void RecordInfo(const void* Rec, QStringList& Strings) override { F->RecordInfo(Rec, Strings); }
    IXmlDocumentPtr RecordToXML(const void* Rec, bool WithBlobs, bool SaveCaptions) override { return F->RecordToXML(Rec, WithBlobs, SaveCaptions); }
    QString RecordToXMLText(const void* Rec, bool WithBlobs, bool SaveCaptions) override { return F->RecordToXMLText(Rec, WithBlobs, SaveCaptions); }
    void RecordFromXML(void* Rec, const IXmlDocumentPtr& Xml) override { F->RecordFromXML(Rec, Xml); }
    IStreamPtr RecordToStream(const void* Rec, bool WithBlobs) override { return F->RecordToStream(Rec, WithBlobs); }
    void RecordToStream(const void* Rec, const IStreamPtr& Data, bool WithBlobs) override { F->RecordToStream(Rec, Data, WithBlobs); }
    bool RecordFromStream(void* Rec, const IStreamPtr& Data) override { return F->RecordFromStream(Rec, Data); }
    // Uncounted, so tests can take ids and names out of the rows without disturbing the numbers
    // they check.
    QVariant GetValue(const void* Rec, int Field) override { return F->GetValue(Rec, Field); }
    QVariant GetValue(const void* Rec, const QString& Field) override { return F->GetValue(Rec, Field); }
    QVariant GetTrueValue(const void* Rec, int Field) override { return F->GetTrueValue(Rec, Field); }
    QVariant GetTrueValue(const void* Rec, const QString& Field) override { return F->GetTrueValue(Rec, Field); }
    // Counted in both overloads, so that a test can tell a cell text the browser kept from one it
    // asked for again.
    QString GetValueAsString(const void* Rec, int Field) override { Count(QStringLiteral("GetValueAsString")); return F->GetValueAsString(Rec, Field); }
    QString GetValueAsString(const void* Rec, const QString& Field) override { Count(QStringLiteral("GetValueAsString")); return F->GetValueAsString(Rec, Field); }
    QVariant GetXMLValue(const void* Rec, int Field) override { return F->GetXMLValue(Rec, Field); }
    QVariant GetXMLValue(const void* Rec, const QString& Field) override { return F->GetXMLValue(Rec, Field); }
    void SetValue(void* Rec, int Field, const QVariant& Value) override { F->SetValue(Rec, Field, Value); }
    void SetValue(void* Rec, const QString& Field, const QVariant& Value) override { F->SetValue(Rec, Field, Value); }
    void SetXMLValue(void* Rec, int Field, const QVariant& Value) override { F->SetXMLValue(Rec, Field, Value); }
    void SetXMLValue(void* Rec, const QString& Field, const QVariant& Value) override { F->SetXMLValue(Rec, Field, Value); }
    int FieldIndex(const QString& FieldName) const override { return F->FieldIndex(FieldName); }
    int IndexIndex(const QString& IndexName) const override { return F->IndexIndex(IndexName); }
    void ActivatePrimaryIndex() override { F->ActivatePrimaryIndex(); }
    void Close() override { F->Close(); }
    std::shared_ptr<void> HoldReadSnapshot() override
    {
        Count(QStringLiteral("HoldReadSnapshot"));
        // The snapshot interface is separate from IidaDataSource, so support for it is found by a
        // cast at run time. A source without it gives the caller an empty pointer.
        auto* s = dynamic_cast<IidaReadSnapshotSource*>(F.get());
        return s ? s->HoldReadSnapshot() : nullptr;
    }
};
