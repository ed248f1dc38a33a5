#pragma once
// TidaDataSource: the common base of tables and queries. It fixes the record
// layout, converts field values, compares, clears, copies and moves records,
// and keeps filters, the active index, the last error and the value hook.
// Navigation and reading belong to the driver.
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaRecord.h"
#include "kernel/ida/IdaRoutines.h"

#include <QHash>
#include <QSet>

#include <functional>
#include <memory>
#include <vector>

class TidaDataSource : public TidaDataObject, public virtual IidaDataSource
{
public:
    TidaDataSource();
    ~TidaDataSource() override;

    QString GetName() const override { return FName; }
    QString GetPassword() const override { return FPassword; }
    TIdaFullName GetFullName() const override;
    IidaDatabasePtr GetDatabase() const override { return FDatabase; }
    int GetFieldCount() const override { return int(FFields.size()); }
    int GetIndexCount() const override { return int(FIndices.size()); }
    TidaField GetFields(int Index) const override;
    TidaIndex GetIndices(int Index) const override;
    TidaFields GetFieldList() const override;
    TidaIndices GetIndexList() const override;
    const TidaFieldsInfo& GetFieldsInfo() const override { return FFields; }
    const TidaIndicesInfo& GetIndicesInfo() const override { return FIndices; }
    bool GetFiltered() const override { return !FFilters.isEmpty(); }
    int GetFilterCount() const override { return int(FFilters.size()); }
    TidaFilter GetFilters(int Index) const override;
    TidaFilters GetFilterList() const override;
    int GetRecordSize() const override { return FRecordSize; }
    TIdaError GetLastError() const override { return FLastError; }
    QString GetLastErrorText() const override { return IdaErrorToStr(FLastError); }
    QString GetActiveIndex() const override { return FActiveIndex; }
    QString GetPrimaryIndexName() const override;
    bool GetExceptionOnError() const override { return FExceptionOnError; }
    void SetExceptionOnError(bool Value) override { FExceptionOnError = Value; }
    QString GetIndexFields(int Index, int Col) const override;
    int GetIndexFieldCount(int Index) const override;
    TidaDataSet* GetDataSet() override;
    TidaStoredProcedure GetStoredProc() const override { return FStoredProc; }
    void SetStoredProc(const TidaStoredProcedure& Value) override
    {
        FStoredProc = Value;
        FShownByValue = nullptr;
        FXmlMemos[1].clear();
    }
    void SetShownByValue(const TidaShownByValue& Value) override
    {
        FShownByValue = Value;
        FXmlMemos[1].clear();
    }
    QString GetFieldCaption(int Index) const override;
    void SetFieldCaption(int Index, const QString& Value) override;

    bool RecordsReadAll(void* Recs, int RecCount, bool WithBlobs,
                        TidaTableReadingDirection Direction) override;

    void RecordNull(void* Rec) const override;
    bool RecordIsNull(const void* Rec) const override;
    void RecordNullField(void* Rec, int Field) const override;
    void RecordNullField(void* Rec, const QString& Field) const override;
    void RecordNullDynFields(void* Rec) const override;
    void RecordCopy(const void* Src, void* Dest, bool WithBlobs) const override;
    void RecordMove(void* Src, void* Dest) const override;
    TValueRelationship FieldCompare(const void* Rec1, const void* Rec2, int FieldIndex,
                                    bool CaseSensitive) const override;
    TValueRelationship RecordCompare(const void* Rec1, const void* Rec2,
                                     bool CaseSensitive) const override;
    TValueRelationship RecordCompareIndexFields(const void* Rec1, const void* Rec2,
                                                const QString& IndexName) const override;
    void RecordSetIndexFields(void* Rec, const QVariantList& Values, const QString& IndexName) override;
    void RecordInfo(const void* Rec, QStringList& Strings) override;

    IXmlDocumentPtr RecordToXML(const void* Rec, bool WithBlobs, bool SaveCaptions) override;
    QString RecordToXMLText(const void* Rec, bool WithBlobs, bool SaveCaptions) override;
    void RecordsToXMLText(const void* OldRec, const void* NewRec, bool WithBlobs, bool SaveCaptions,
                          QString& OldText, QString& NewText) override;
    // RecordsToXMLText's two documents as the bytes their texts are
    // AnsiDecode's reading of (the documents' UTF-8), for a writer that
    // stores them without the texts made.
    void RecordsToXMLBytes(const void* OldRec, const void* NewRec, bool WithBlobs, bool SaveCaptions,
                           QByteArray& OldXml, QByteArray& NewXml);
    void RecordFromXML(void* Rec, const IXmlDocumentPtr& Xml) override;
    IStreamPtr RecordToStream(const void* Rec, bool WithBlobs) override;
    void RecordToStream(const void* Rec, const IStreamPtr& Data, bool WithBlobs) override;
    bool RecordFromStream(void* Rec, const IStreamPtr& Data) override;

    QVariant GetValue(const void* Rec, int Field) override;
    QVariant GetValue(const void* Rec, const QString& Field) override;
    QVariant GetTrueValue(const void* Rec, int Field) override;
    QVariant GetTrueValue(const void* Rec, const QString& Field) override;
    QString GetValueAsString(const void* Rec, int Field) override;
    QString GetValueAsString(const void* Rec, const QString& Field) override;
    QVariant GetXMLValue(const void* Rec, int Field) override;
    QVariant GetXMLValue(const void* Rec, const QString& Field) override;
    void SetValue(void* Rec, int Field, const QVariant& Value) override;
    void SetValue(void* Rec, const QString& Field, const QVariant& Value) override;
    void SetXMLValue(void* Rec, int Field, const QVariant& Value) override;
    void SetXMLValue(void* Rec, const QString& Field, const QVariant& Value) override;

    int FieldIndex(const QString& FieldName) const override;
    int IndexIndex(const QString& IndexName) const override;
    void ActivatePrimaryIndex() override;
    // Releases the database reference once; drivers extend it to free the cursor.
    void Close() override;
    bool IsClosed() const { return FClosed; }

    // Fields whose stored values no read through this source hands out (a
    // password form of the server's): their values read as null, XML and
    // record streams carry them empty. The record memory still holds what
    // was read, so that a modify writes them back unchanged. A duplicate
    // conceals the same fields. An unknown name is passed over.
    void SetConcealedFields(const QStringList& Names);
    const QSet<int>& ConcealedFields() const { return FConcealed; }
    void SetConcealedFields(const QSet<int>& Fields) { FConcealed = Fields; }

    // The field information of FFields in a record (Ignore fields excluded).
    const TidaFieldInfo* FindFieldInfo(const QString& Name) const;
    const TidaIndexInfo* FindIndexInfo(const QString& Name) const;
    const TidaFilterInfo* FindFilterInfo(const QString& Name) const;

protected:
    // Builds the field and index information from definitions: logical sizes
    // and running offsets, index fields resolved by name. An index naming an
    // unknown field raises EidaException idaTblInvalidIndexDef.
    void SetDefinitions(const TidaFields& Fields, const TidaIndices& Indices);
    // Raises EidaException with the last error when exceptions on error are
    // on; answers whether the last error is idaNone. Drivers end with it.
    bool CheckLastError();
    // False with the last error set when the data source was closed: a
    // closed table answers every cursor operation this way instead of failing.
    bool CheckOpen();
    bool SetError(const TIdaError& Error)
    {
        FLastError = Error;
        return CheckLastError();
    }
    void FilterInfoAdd(const TidaFilterInfo& Info);
    void FilterInfoDelete(const QString& Name);
    // FilterRemove of a driver whose cursor removes a filter by its number
    // (0: all of them): "*" removes all, whatever the cursor answers; a name
    // not applied is nothing to remove; either way the names are forgotten.
    bool FilterRemoveBy(const QString& Name, const std::function<TIdaError(uint32_t FilterID)>& Remove);
    bool HasBlobFields() const;
    bool HasCalculatedFields() const;
    // The data set adapter is made for this source; drivers need not know it.
    void ReleaseDataSet();

    QString FName;
    QString FPassword;
    IidaDatabasePtr FDatabase;
    TidaFieldsInfo FFields;
    TidaIndicesInfo FIndices;
    TidaFiltersInfo FFilters;
    QString FActiveIndex;
    TIdaError FLastError;
    bool FExceptionOnError = false;
    TidaStoredProcedure FStoredProc;
    TidaShownByValue FShownByValue;
    int FRecordSize = 0;
    // Whether a field's true value is what its stored bytes give
    // (GetIdaFieldValue), as the XML forms may then keep one element per
    // distinct value; a driver reading its values otherwise answers false.
    virtual bool ValuesFromBytes() const { return true; }

private:
    const TidaFieldInfo& fieldAt(int Field, const char* Who) const;
    std::unique_ptr<TidaDataSet> FDataSet;
    bool FClosed = false;
    QSet<int> FConcealed;
    // The opening tag of each field in RecordToXMLText's form, without and
    // with its caption, and what it was made of: an archive of many rows
    // encodes them once.
    struct TXmlOpening
    {
        QString Name;
        QString Caption;
        QByteArray Tag[2];
    };
    std::vector<TXmlOpening> FXmlOpenings;
    const QByteArray& XmlOpening(const TidaFieldInfo& Field, int Index, bool WithCaption);
    // The document's start with captions, and the table's type and version
    // it was made of; the source as a table (null: none), asked once.
    QByteArray FXmlHead;
    int FXmlHeadType = -1;
    TVersion FXmlHeadVersion;
    bool FXmlTableAsked = false;
    IidaTable* FXmlTable = nullptr;
    // RecordToXMLText's parts: the document's start, and field I's element.
    QByteArray XmlRecordStart(bool SaveCaptions);
    // The documents' bytes of RecordToXMLText and of RecordsToXMLText's two
    // states, both given.
    QByteArray RecordToXMLBytes(const void* Rec, bool WithBlobs, bool SaveCaptions);
    void RecordPairToXMLBytes(const void* OldRec, const void* NewRec, bool WithBlobs, bool SaveCaptions,
                              QByteArray& Before, QByteArray& After);
    // A field's shown text (GetValueAsString's, cut as the element's
    // description is), held without a string where it is a plain number.
    struct TXmlShown;
    void XmlShownOf(const void* Rec, int I, bool Read, const QVariant& Value, TXmlShown& Shown);
    // Appends field I's element; with captions Shown (when given) gets the
    // field's shown text, unless the element follows from the field's stored
    // bytes alone, which the answer tells.
    bool AppendXmlField(QByteArray& Out, const void* Rec, int I, bool SaveCaptions, TXmlShown* Shown);
    // Whether field I is written in the XML forms.
    bool XmlWritten(int I, bool WithBlobs) const;
    // The elements of a field whose element follows from its stored bytes
    // alone, kept by those bytes: the element after its opening tag. With
    // captions, a number, a flag or a date whose shown form the value hook
    // declares as the value's own; without, a float or a date, whose text
    // costs more than a look-up. Valid for the hook's stamp and, for a date,
    // the UTC offset its ISO form carries.
    // A column whose values hardly repeat (an identifier) keeps nothing for
    // a while: its look-ups would only cost.
    struct TXmlMemo
    {
        uint64_t Stamp = 0;
        int UtcOffset = 0;
        QHash<uint64_t, QByteArray> Tails;
        // The elements taken from Tails since it was last emptied, and the
        // records left to write without keeping (0: keeping).
        qsizetype Hits = 0;
        qsizetype Resting = 0;
    };
    // Without captions [0] and with them [1].
    std::vector<TXmlMemo> FXmlMemos[2];
    // The size of the last document written, without and with captions:
    // the next one's bytes are reserved at once.
    qsizetype FXmlLastSize[2] = {0, 0};
    // Field I's memo when its element may be kept by its stored bytes, which
    // go into Key; null otherwise.
    TXmlMemo* XmlMemoOf(const void* Rec, int I, bool SaveCaptions, uint64_t& Key);
};
