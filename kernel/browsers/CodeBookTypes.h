#pragma once
// The items of the code books and the read interface through which pickers,
// browsers and layers reach them. A code book is a named, hierarchical list of
// items in the table "CodeBook"; every item has a 64-bit code, a text, the code
// of its parent (0 for a root item) and an order among its siblings.
#include "kernel/base/DateTime.h"
#include "kernel/base/DynArrays.h"
#include "kernel/base/IStream.h"
#include "kernel/base/UserRecords.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

// One item: the data fields of the table in their order.
struct TCodeBookRec
{
    QString CodeBookName;
    QString CodeBookCaption; // the caption of the whole code book, repeated in every item
    int32_t Order = 0;
    int64_t ParentCode = 0;
    int64_t Code = 0;
    QString Text;
    bool Fixed = false;
    bool Active = false;
    IStreamPtr Picture; // null when empty
    IStreamPtr Data;    // null when empty
    THistoryRec History;
};
using TCodeBookRecs = std::vector<TCodeBookRec>;

enum TCodeBookSortOrder : uint8_t { dsoOrder, dsoCode, dsoText };

// One code book in memory: its items in read order, and the hashes through
// which every lookup of a shown cell avoids a walk over the items.
struct TCodeBook
{
    QString Name;
    TCodeBookRecs Items;
    TDateTime Time = 0; // when it was read

    // First item of each code.
    QHash<int64_t, int> ByCode;
    // The children of each parent code, in read order.
    QHash<int64_t, QList<int>> Children;
    // First child of (parent, text) with the text folded as the unique index
    // "Text" folds it (case ignored).
    QHash<QPair<int64_t, QString>, int> ByText;
    // The items whose code has a bit in a code set (0 to 62) by code, each
    // code's in read order, the bits that have any, and the number of the
    // items outside: a set is looked up by its bits alone.
    std::vector<std::vector<int>> SetByCode;
    int64_t SetCodes = 0;
    int OutOfSetCount = 0;
    // First item of each code from 0 up to a bound near the number of items,
    // by position: code books are mostly numbered 1, 2, 3, ... (-1: none).
    std::vector<int> Dense;

    void BuildHashes();
    const TCodeBookRec* FindCode(int64_t Code) const;
    const QList<int>& ChildrenOf(int64_t ParentCode) const;
    // Index in Items of the child of ParentCode with that text, or -1.
    int FindText(int64_t ParentCode, const QString& Text) const;
};
using TCodeBooks = std::vector<TCodeBook>;

// The key under which the unique index "Text" takes two texts for the same.
QString CodeBookTextKey(const QString& Text);

// The text-set form of a list of codes: ";" + the codes in decimal joined by
// ";" + ";", empty for no codes. Code sets of the dialogs are stored so.
QString CodeSetToStr(const TInt64DynArray& Codes);

// The depth of item Index of Items: 0 for a root item (parent code 0) and
// for a Limit of 0 or less, else one more than the depth of its parent (the
// last item carrying the parent's code decides). An item whose parent is
// missing, and one deeper than Limit, gets Limit: the walk never runs longer
// than Limit steps, whatever cycles the parent codes make.
int CodeBookItemLevel(const TCodeBookRecs& Items, int Index, int Limit);

// The read operations of a code-book manager.
class IReadCodeBookMgr
{
public:
    virtual ~IReadCodeBookMgr() = default;
    virtual int GetCount(const QString& CodeBookName, int64_t ParentCode) = 0;
    virtual QString GetText(const QString& CodeBookName, int64_t Code) = 0;
    virtual int GetOrder(const QString& CodeBookName, int64_t Code) = 0;
    virtual QString GetFullText(const QString& CodeBookName, int64_t Code, const QString& Separator) = 0;
    virtual int64_t GetCode(const QString& CodeBookName, int64_t ParentCode, const QString& Text,
                            int64_t DefaultCode) = 0;
    virtual QString GetFullCode(const QString& CodeBookName, int64_t Code) = 0;
    virtual int64_t GetParentCode(const QString& CodeBookName, int64_t Code) = 0;
    virtual QString GetTextOfSet(const QString& CodeBookName, int64_t CodeSet) = 0;
    virtual QString GetTextOfTextSet(const QString& CodeBookName, const QString& TextSet) = 0;
    virtual std::vector<int64_t> GetCodesOfSet(const QString& CodeBookName, int64_t CodeSet) = 0;
    virtual std::vector<int64_t> GetCodesOfTextSet(const QString& CodeBookName, const QString& TextSet) = 0;
    virtual QString GetTextAtPos(const QString& CodeBookName, int64_t ParentCode, int Index) = 0;
    virtual int64_t GetCodeAtPos(const QString& CodeBookName, int64_t ParentCode, int Index) = 0;
    virtual int GetCodeIndex(const QString& CodeBookName, int64_t ParentCode, int64_t Code) = 0;
    virtual int GetTextIndex(const QString& CodeBookName, int64_t ParentCode, const QString& Text) = 0;
    virtual bool GetIsPicture(const QString& CodeBookName, int64_t Code) = 0;
    virtual QString GetCodeBookCaption(const QString& CodeBookName) = 0;
    virtual QString GetCodeBookShortCaption(const QString& CodeBookName) = 0;
    virtual QString GetCodeBookRegisterCaption(const QString& CodeBookName) = 0;
    virtual bool GetCodeExists(const QString& CodeBookName, int64_t Code) = 0;
    virtual bool GetTextExists(const QString& CodeBookName, int64_t ParentCode, const QString& Text) = 0;
    virtual bool GetActive(const QString& CodeBookName, int64_t Code) = 0;
    virtual bool GetFixed(const QString& CodeBookName, int64_t Code) = 0;
    virtual int GetTotalCount(const QString& CodeBookName) = 0;
    virtual QString GetTextAtTotalPos(const QString& CodeBookName, int Index) = 0;
    virtual int64_t GetCodeAtTotalPos(const QString& CodeBookName, int Index) = 0;
    virtual int GetTotalPosAtPos(const QString& CodeBookName, int64_t ParentCode, int Index) = 0;
    // A stamp, other than 0, of the texts the manager answers with, which
    // changes whenever one of its answers may (its code books read anew);
    // 0 when it cannot tell, so that every lookup is asked of it.
    virtual uint64_t TextsStamp() const { return 0; }
};
using IReadCodeBookMgrPtr = std::shared_ptr<IReadCodeBookMgr>;
