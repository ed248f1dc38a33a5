#pragma once
// TCodeBookMgr: the table "CodeBook" that holds every code book of the
// application. A code book is read into memory at its first lookup and every
// later question is answered from memory until the memory is emptied (after a
// write through this manager, or when the application server announces a
// change of code books). Serves the thread that created it; nothing is locked.
#include "kernel/base/PictureIntf.h"
#include "kernel/browsers/CodeBookTypes.h"
#include "kernel/forms/cfg/MapCfgStorage.h"
#include "kernel/ida/IdaFile.h"

#include <QHash>

#include <memory>

class IRightsReg;

class ICodeBookMgr : public IReadCodeBookMgr, public virtual IidaFile
{
public:
    virtual TCodeBookSortOrder GetSortOrder() const = 0;
    // Code books already in memory keep their order until they are read again.
    virtual void SetSortOrder(TCodeBookSortOrder Value) = 0;
    virtual QString GetTextDef(const QString& CodeBookName, int64_t Code, const QString& Default) = 0;
    virtual int64_t GetDataLength(const QString& CodeBookName, int64_t Code) = 0;
    // The stream held in memory (not a copy), at its start; null when missing.
    virtual IStreamPtr GetData(const QString& CodeBookName, int64_t Code) = 0;
    // A new picture loaded from the item's picture; null when the item or its picture is missing.
    virtual IPicturePtr GetPicture(const QString& CodeBookName, int64_t Code) = 0;
    virtual void Activate() = 0;
    virtual void Deactivate() = 0;
    virtual void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) = 0;
    virtual void LoadConfiguration(const IMapCfgStoragePtr& Cfg) = 0;
    virtual void SaveConfiguration(const IMapCfgStoragePtr& Cfg) = 0;
    virtual void UpdateAll() = 0;
    // Straight from the table, without touching the memory.
    virtual bool Read(const QString& CodeBookName, TCodeBookRecs& Recs) = 0;
    virtual bool Read(const QString& CodeBookName, int64_t Code, TCodeBookRec& Rec) = 0;
    // Adds or replaces one item; the caller fills the history.
    virtual bool Write(const TCodeBookRec& Rec) = 0;
    virtual bool Delete(const QString& CodeBookName, int64_t Code) = 0;
    // Adds the line name=caption for each code book of the table not yet in List.
    virtual void CodeBookList(QStringList& List) = 0;
    virtual bool SearchNumber(const QString& CodeBookName, const QString& Name, int64_t& Code) = 0;
    virtual int64_t FreeCode(const QString& CodeBookName) = 0;
    virtual int64_t FreeCodeForParentCode(const QString& CodeBookName, int64_t ParentCode, int64_t MinCode) = 0;
    virtual int FreeOrder(const QString& CodeBookName, int64_t ParentCode, bool Forward) = 0;
    virtual int ChildrenCount(const QString& CodeBookName, int64_t Code) = 0;
    // The code of the root item with that text (case ignored), added when
    // missing; 0 for an empty text or a table that cannot open, -1 when the
    // item could not be added (the table keeps its error).
    virtual int64_t Import(const QString& CodeBookName, const QString& Text) = 0;
};
using ICodeBookMgrPtr = std::shared_ptr<ICodeBookMgr>;

class TCodeBookMgr : public TIdaFile, public virtual ICodeBookMgr
{
public:
    using TIdaFile::TIdaFile;
    ~TCodeBookMgr() override;

    static const QString ClassName;
    static constexpr TidaFileType TableType = ftCodeBook;
    static constexpr TVersion TableVersion{4, 1}; // 1.4 (Minor first)
    static constexpr int32_t TableRecordSize = 66;
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    static TidaTableInfo TableInfo();

    // On the default session of the database manager of the thread's registry.
    static ICodeBookMgrPtr Attach(const QString& DatabaseName, const QString& TableName, bool CanCreate);
    static ICodeBookMgrPtr Open(const QString& DatabaseName, const QString& TableName, const QString& Password,
                                bool CanCreate, TIdaError& Error);

    // IReadCodeBookMgr
    int GetCount(const QString& CodeBookName, int64_t ParentCode) override;
    QString GetText(const QString& CodeBookName, int64_t Code) override;
    int GetOrder(const QString& CodeBookName, int64_t Code) override;
    QString GetFullText(const QString& CodeBookName, int64_t Code, const QString& Separator) override;
    int64_t GetCode(const QString& CodeBookName, int64_t ParentCode, const QString& Text,
                    int64_t DefaultCode) override;
    QString GetFullCode(const QString& CodeBookName, int64_t Code) override;
    int64_t GetParentCode(const QString& CodeBookName, int64_t Code) override;
    QString GetTextOfSet(const QString& CodeBookName, int64_t CodeSet) override;
    QString GetTextOfTextSet(const QString& CodeBookName, const QString& TextSet) override;
    std::vector<int64_t> GetCodesOfSet(const QString& CodeBookName, int64_t CodeSet) override;
    std::vector<int64_t> GetCodesOfTextSet(const QString& CodeBookName, const QString& TextSet) override;
    QString GetTextAtPos(const QString& CodeBookName, int64_t ParentCode, int Index) override;
    int64_t GetCodeAtPos(const QString& CodeBookName, int64_t ParentCode, int Index) override;
    int GetCodeIndex(const QString& CodeBookName, int64_t ParentCode, int64_t Code) override;
    int GetTextIndex(const QString& CodeBookName, int64_t ParentCode, const QString& Text) override;
    bool GetIsPicture(const QString& CodeBookName, int64_t Code) override;
    QString GetCodeBookCaption(const QString& CodeBookName) override;
    QString GetCodeBookShortCaption(const QString& CodeBookName) override;
    QString GetCodeBookRegisterCaption(const QString& CodeBookName) override;
    bool GetCodeExists(const QString& CodeBookName, int64_t Code) override;
    bool GetTextExists(const QString& CodeBookName, int64_t ParentCode, const QString& Text) override;
    bool GetActive(const QString& CodeBookName, int64_t Code) override;
    bool GetFixed(const QString& CodeBookName, int64_t Code) override;
    int GetTotalCount(const QString& CodeBookName) override;
    QString GetTextAtTotalPos(const QString& CodeBookName, int Index) override;
    int64_t GetCodeAtTotalPos(const QString& CodeBookName, int Index) override;
    int GetTotalPosAtPos(const QString& CodeBookName, int64_t ParentCode, int Index) override;

    // ICodeBookMgr
    TCodeBookSortOrder GetSortOrder() const override { return FSortOrder; }
    void SetSortOrder(TCodeBookSortOrder Value) override
    {
        FSortOrder = Value;
        Restamp();
    }
    QString GetTextDef(const QString& CodeBookName, int64_t Code, const QString& Default) override;
    int64_t GetDataLength(const QString& CodeBookName, int64_t Code) override;
    IStreamPtr GetData(const QString& CodeBookName, int64_t Code) override;
    IPicturePtr GetPicture(const QString& CodeBookName, int64_t Code) override;
    void Activate() override;
    void Deactivate() override;
    void RegisterRights(const std::shared_ptr<IRightsReg>& Rights) override;
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg) override;
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg) override;
    void UpdateAll() override;
    bool Read(const QString& CodeBookName, TCodeBookRecs& Recs) override;
    bool Read(const QString& CodeBookName, int64_t Code, TCodeBookRec& Rec) override;
    bool Write(const TCodeBookRec& Rec) override;
    bool Delete(const QString& CodeBookName, int64_t Code) override;
    void CodeBookList(QStringList& List) override;
    bool SearchNumber(const QString& CodeBookName, const QString& Name, int64_t& Code) override;
    int64_t FreeCode(const QString& CodeBookName) override;
    int64_t FreeCodeForParentCode(const QString& CodeBookName, int64_t ParentCode, int64_t MinCode) override;
    int FreeOrder(const QString& CodeBookName, int64_t ParentCode, bool Forward) override;
    int ChildrenCount(const QString& CodeBookName, int64_t Code) override;
    int64_t Import(const QString& CodeBookName, const QString& Text) override;

    // The index in memory of the code book, read when it is not there yet;
    // -1 when it cannot be read or has no items.
    int LoadCodeBook(const QString& CodeBookName);
    int MemoryCount() const { return int(FCodeBooks.size()); }
    uint64_t TextsStamp() const override { return FTextsStamp; }

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;
    void TableRestructured(IidaTablePtr& Table) override;

private:
    // The code book in memory (read on demand), or null.
    const TCodeBook* Book(const QString& CodeBookName);
    // Reads the records of the current range of FTable into Recs.
    bool ReadRange(TCodeBookRecs& Recs);
    void RecordToItem(const void* Rec, TCodeBookRec& Item);
    void ItemToRecord(const TCodeBookRec& Item, void* Rec);
    // Walks up from Code to the root, giving each code passed to Visit.
    // Tables older than 1.3 knew no parents, orders, active flags and
    // registered captions: every item becomes an active root item ordered by
    // code within its code book, in one transaction.
    void UpdateTo13(IidaTablePtr& Table);
    void WalkUp(const QString& CodeBookName, int64_t Code, const std::function<void(int64_t)>& Visit);

    TCodeBooks FCodeBooks;
    TCodeBookSortOrder FSortOrder = dsoOrder;
    // The code book of the last lookup, found again without a folded compare.
    int FLastBook = -1;
    // The index of the book in FCodeBooks by every spelling of its name
    // looked up so far.
    QHash<QString, int> FBookBySpelling;
    // TextsStamp: drawn from one count of all managers, so that no two
    // states of any two managers share one.
    uint64_t FTextsStamp = NextTextsStamp();
    static uint64_t NextTextsStamp();
    void Restamp() { FTextsStamp = NextTextsStamp(); }
};
