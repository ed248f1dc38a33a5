/*
 * Answers lookups in code books, named lists of coded items that share one database table, from
 * copies held in memory. A lookup asks Book, which has LoadCodeBook read the book at its first
 * use, build its hashes and add it to FCodeBooks; the answer then comes from those hashes.
 * Writing, deleting, importing and the update message lead to UpdateAll, which drops all the
 * books, so a pointer got from Book is for immediate use and not for keeping. The rest defines the
 * table, raises older tables to version 1.3 and connects the manager with messages, rights and
 * settings.
 */
#include "kernel/browsers/CodeBookMgr.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DynArrays.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/Log.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/StringRoutines.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/forms/cfg/Progress.h"
#include "kernel/ida/IdaManager.h"
#include "kernel/ida/IdaRecordBuffer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <QSet>

#include <limits>

namespace {

// These names are part of the stored table. Fields, Indices, ItemToRecord and StoredProcedure find
// the fields by them, while RecordToItem goes by position.
const QString FCodeBookName = QStringLiteral("CodeBookName");
const QString FCodeBookCaption = QStringLiteral("CodeBookCaption");
const QString FOrder = QStringLiteral("Order");
const QString FParentCode = QStringLiteral("ParentCode");
const QString FCode = QStringLiteral("Code");
const QString FText = QStringLiteral("Text");
const QString FChildrenCount = QStringLiteral("ChildrenCount");
const QString FFixed = QStringLiteral("Fixed");
const QString FActive = QStringLiteral("Active");
const QString FPicture = QStringLiteral("Picture");
const QString FData = QStringLiteral("Data");
const QString FDataAsText = QStringLiteral("DataAsText");
const QString FCreationTime = QStringLiteral("CreationTime");
const QString FCreationUser = QStringLiteral("CreationUser");
const QString FUpdateTime = QStringLiteral("UpdateTime");
const QString FUpdateUser = QStringLiteral("UpdateUser");

// Names of indices, not of fields, even where the text is the same as that of a field.
const QString IndexCode = QStringLiteral("Code");
const QString IndexText = QStringLiteral("Text");
const QString IndexOrder = QStringLiteral("Order");

const QString CfgSection = QStringLiteral("Browser\\CodeBook");
const QString CfgSortOrder = QStringLiteral("SortOrder");

// The ends of the key ranges that take in a whole code book. They also mark the codes and orders
// that the Free methods must not count on from, since one step further would overflow.
constexpr int64_t MinInt64 = std::numeric_limits<int64_t>::min();
constexpr int64_t MaxInt64 = std::numeric_limits<int64_t>::max();
constexpr int32_t MinInt32 = std::numeric_limits<int32_t>::min();
constexpr int32_t MaxInt32 = std::numeric_limits<int32_t>::max();
// Only codes 0 to 62 have a bit in a code set.
constexpr int64_t MaxSetCode = 62;

// ChildrenOf returns a reference, so a parent without children needs an empty list that outlives
// the call.
const QList<int> NoChildren;

// The parts of a text set: each trimmed non-empty part between semicolons,
// read as a decimal 64-bit number; a part that is not one counts as the
// lowest 64-bit value.
std::vector<int64_t> TextSetCodes(const QString& TextSet)
{
    std::vector<int64_t> codes;
    TStringDynArray parts;
    StrToArrayString(TextSet, parts, QStringLiteral(";"));
    // "3; 7;;x" gives 3, 7 and the lowest 64-bit value: the empty part is left out, but the
    // unreadable one keeps its place.
    for (const QString& part : parts) {
        const QString p = part.trimmed();
        if (!p.isEmpty())
            codes.push_back(StrToInt64DefDec(p, MinInt64));
    }
    return codes;
}

// The application interface of the graphic-file layer of the thread's
// registry; null when any link of the chain is missing.
IGrfAppInterfacePtr AppInterface()
{
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const ILayerGRFPtr grf = layers ? layers->GetGrf() : nullptr;
    return grf ? grf->GetApp() : nullptr;
}

} // namespace

// ---------------------------------------------------------------- TCodeBook

QString CodeBookTextKey(const QString& Text)
{
    // BuildHashes stores and FindText searches by this same key. Folding the text differently on
    // one side would make stored texts impossible to find.
    return AnsiUpperCase(Text);
}

// Derives all the lookup tables from Items and has to run again after any change there, because
// they hold positions in Items and not copies of the items.
void TCodeBook::BuildHashes()
{
    ByCode.clear();
    Children.clear();
    ByText.clear();
    OutOfSetCount = 0;
    // One list for each of the codes 0 to 62. Bit 63 is the sign of the 64-bit set and is not
    // used.
    SetByCode.assign(size_t(MaxSetCode + 1), {});
    SetCodes = 0;
    Dense.clear();
    ByCode.reserve(qsizetype(Items.size()));
    ByText.reserve(qsizetype(Items.size()));
    for (int i = 0; i < int(Items.size()); ++i) {
        const TCodeBookRec& item = Items[size_t(i)];
        ByCode.insert(item.Code, i); // replaced below when already there
        // Positions are added in read order, so siblings keep the order of the index through which
        // LoadCodeBook read them.
        Children[item.ParentCode].append(i);
        ByText.insert({item.ParentCode, CodeBookTextKey(item.Text)}, i);
        if (item.Code >= 0 && item.Code <= MaxSetCode) {
            SetByCode[size_t(item.Code)].push_back(i);
            // Collects the bits of the codes that occur: codes 0, 2 and 5 give 1 + 4 + 32 = 37.
            // ForEachInSet uses it to drop bits that no item has.
            SetCodes |= int64_t(1) << item.Code;
        } else
            ++OutOfSetCount;
    }
    // The first item of a code and of a (parent, text) counts: walk back so
    // that the earliest index is written last.
    const int64_t denseBound = 4 * int64_t(Items.size()) + 64;
    // Dense is a plain array indexed by code, and the bound keeps one large code from blowing it
    // up. Ten items with the codes 1 to 9 and 5000 have the bound 4 * 10 + 64 = 104, so the array
    // gets 10 entries and 5000 is found through ByCode.
    int64_t denseSize = 0;
    for (const TCodeBookRec& item : Items)
        if (item.Code >= 0 && item.Code < denseBound)
            denseSize = std::max(denseSize, item.Code + 1);
    // The value -1 marks a code in this range that no item has.
    Dense.assign(size_t(denseSize), -1);
    // With code 5 at the positions 2 and 7, position 7 is written first and 2 then replaces it.
    for (int i = int(Items.size()) - 1; i >= 0; --i) {
        const TCodeBookRec& item = Items[size_t(i)];
        ByCode[item.Code] = i;
        ByText[{item.ParentCode, CodeBookTextKey(item.Text)}] = i;
        if (item.Code >= 0 && item.Code < denseSize)
            Dense[size_t(item.Code)] = i;
    }
}

const TCodeBookRec* TCodeBook::FindCode(int64_t Code) const
{
    // Every code below the size of Dense was entered there, so -1 settles that the code is missing
    // and the hash need not be asked.
    if (Code >= 0 && Code < int64_t(Dense.size())) {
        const int i = Dense[size_t(Code)];
        return i < 0 ? nullptr : &Items[size_t(i)];
    }
    const auto it = ByCode.constFind(Code);
    return it == ByCode.constEnd() ? nullptr : &Items[size_t(*it)];
}

const QList<int>& TCodeBook::ChildrenOf(int64_t ParentCode) const
{
    const auto it = Children.constFind(ParentCode);
    return it == Children.constEnd() ? NoChildren : *it;
}

// The result is a position in Items, not a place among the siblings; GetTextIndex converts it.
int TCodeBook::FindText(int64_t ParentCode, const QString& Text) const
{
    const auto it = ByText.constFind({ParentCode, CodeBookTextKey(Text)});
    return it == ByText.constEnd() ? -1 : *it;
}

// ---------------------------------------------------------------- definition

const QString TCodeBookMgr::ClassName = QStringLiteral("TCodeBookMgr");

TCodeBookMgr::~TCodeBookMgr() = default;

const TidaFields& TCodeBookMgr::Fields()
{
    // The position of a field in this list is the number by which RecordToItem reads it, so a
    // field inserted between the others shifts the numbers there. ChildrenCount and DataAsText are
    // calculated: StoredProcedure supplies them and ItemToRecord leaves them out.
    static const TidaFields fields = MakeIdaFields({
        TidaField::Make(FCodeBookName, QString(), idaAnsiString, 32, fmData, QStringLiteral("Jméno číselníku")),
        TidaField::Make(FCodeBookCaption, QString(), idaAnsiString, 64, fmData, QStringLiteral("Popis číselníku")),
        TidaField::Make(FOrder, QString(), idaInt32, 0, fmData, QStringLiteral("Pořadí")),
        TidaField::Make(FParentCode, QString(), idaInt64, 0, fmData, QStringLiteral("Předek")),
        TidaField::Make(FCode, QString(), idaInt64, 0, fmData, QStringLiteral("Kód")),
        TidaField::Make(FText, QString(), idaAnsiString, 64, fmData, QStringLiteral("Text")),
        TidaField::Make(FChildrenCount, QString(), idaInt32, 0, fmCalculated, QStringLiteral("Podpoložky")),
        TidaField::Make(FFixed, QString(), idaBoolean, 0, fmData, QStringLiteral("Fixní")),
        TidaField::Make(FActive, QString(), idaBoolean, 0, fmData, QStringLiteral("Aktivní")),
        TidaField::Make(FPicture, QString(), idaPicture, 0, fmData, QStringLiteral("Obrázek")),
        TidaField::Make(FData, QString(), idaBlob, 0, fmData, QStringLiteral("Další údaje")),
        TidaField::Make(FDataAsText, QString(), idaAnsiText, 0, fmCalculated, QStringLiteral("Další údaje")),
        TidaField::Make(FCreationTime, QString(), idaDateTime, 0, fmData, QStringLiteral("Datum založení")),
        TidaField::Make(FCreationUser, QString(), idaWord32, 0, fmData, QStringLiteral("Založil")),
        TidaField::Make(FUpdateTime, QString(), idaDateTime, 0, fmData, QStringLiteral("Datum změny")),
        TidaField::Make(FUpdateUser, QString(), idaWord32, 0, fmData, QStringLiteral("Změnil")),
    });
    return fields;
}

const TidaIndices& TCodeBookMgr::Indices()
{
    // Each index starts with the code-book name, because the items of all books share the table
    // and a range over that name picks out one book.
    static const TidaIndices indices = MakeIdaIndices({
        TidaIndex::Make(IndexCode, FCodeBookName + u';' + FCode, QStringLiteral("Kód"), true, true, false, false),
        TidaIndex::Make(IndexText, FCodeBookName + u';' + FParentCode + u';' + FText, QStringLiteral("Text"), false,
                        true, false, false),
        TidaIndex::Make(IndexOrder, FCodeBookName + u';' + FParentCode + u';' + FOrder, QStringLiteral("Pořadí"),
                        false, false, false, false),
    });
    return indices;
}

TidaTableInfo TCodeBookMgr::TableInfo()
{
    return TidaTableInfo::Make(TableType, TableVersion, TableRecordSize);
}

namespace {

TidaTableOpenOptions CodeBookOpenOptions(bool CanCreate)
{
    // Restructuring is allowed at each opening, creating a table only when the caller asks for it.
    TidaTableOpenOptions options = IdaTableChecks({ooCanRestructure});
    if (CanCreate)
        options.Include(ooCanCreate);
    return options;
}

IidaSessionPtr DefaultSession()
{
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    // Throws instead of returning null. Open turns the exception into its Error, while Attach lets
    // it pass on to the caller.
    if (!ida)
        throw EidaException(TIdaError(idaSessNotFound));
    return ida->GetSession(ida->GetDefaultSession());
}

} // namespace

ICodeBookMgrPtr TCodeBookMgr::Attach(const QString& DatabaseName, const QString& TableName, bool CanCreate)
{
    return TIdaFile::Attach<TCodeBookMgr>(DefaultSession(), DatabaseName, TableName, QString(), Fields(), Indices(),
                                          TableInfo(), CodeBookOpenOptions(CanCreate));
}

ICodeBookMgrPtr TCodeBookMgr::Open(const QString& DatabaseName, const QString& TableName, const QString& Password,
                                   bool CanCreate, TIdaError& Error)
{
    // Cleared first, so that an error left in the caller's variable is not taken for the result of
    // this opening.
    Error = TIdaError();
    // DefaultSession is called inside the block too, so a missing database manager comes out as
    // Error and a null result.
    try {
        return TIdaFile::Open<TCodeBookMgr>(DefaultSession(), DatabaseName, TableName, Password, Fields(), Indices(),
                                            TableInfo(), CodeBookOpenOptions(CanCreate), Error);
    } catch (const std::exception& e) {
        Error = ExceptionToIdaError(e);
        return nullptr;
    }
}

// ---------------------------------------------------------------- records

void TCodeBookMgr::RecordToItem(const void* Rec, TCodeBookRec& Item)
{
    // By field number: the definition fixes the order of the fields.
    IidaDataSource& t = *FTable;
    Item.CodeBookName = t.GetTrueValue(Rec, 0).toString();
    Item.CodeBookCaption = t.GetTrueValue(Rec, 1).toString();
    Item.Order = t.GetTrueValue(Rec, 2).toInt();
    Item.ParentCode = t.GetTrueValue(Rec, 3).toLongLong();
    Item.Code = t.GetTrueValue(Rec, 4).toLongLong();
    Item.Text = t.GetTrueValue(Rec, 5).toString();
    // Number 6 is passed over above and number 11 below: those are the calculated fields, which
    // have no place in the item.
    Item.Fixed = t.GetTrueValue(Rec, 7).toBool();
    Item.Active = t.GetTrueValue(Rec, 8).toBool();
    // The item keeps pointers to streams, not bytes. Whoever reads a stream moves the position for
    // all who share it, which is why GetData and GetPicture rewind.
    Item.Picture = t.GetTrueValue(Rec, 9).value<IStreamPtr>();
    Item.Data = t.GetTrueValue(Rec, 10).value<IStreamPtr>();
    Item.History.CreationTime = t.GetTrueValue(Rec, 12).toDouble();
    Item.History.CreationUser = t.GetTrueValue(Rec, 13).toUInt();
    Item.History.UpdateTime = t.GetTrueValue(Rec, 14).toDouble();
    Item.History.UpdateUser = t.GetTrueValue(Rec, 15).toUInt();
}

void TCodeBookMgr::ItemToRecord(const TCodeBookRec& Item, void* Rec)
{
    // Goes by name, so the order of these lines does not matter. A field added to the table has to
    // be added both here and in RecordToItem, or it is lost when an item is read and written back.
    IidaDataSource& t = *FTable;
    t.SetValue(Rec, FCodeBookName, Item.CodeBookName);
    t.SetValue(Rec, FCodeBookCaption, Item.CodeBookCaption);
    t.SetValue(Rec, FOrder, Item.Order);
    t.SetValue(Rec, FParentCode, qlonglong(Item.ParentCode));
    t.SetValue(Rec, FCode, qlonglong(Item.Code));
    t.SetValue(Rec, FText, Item.Text);
    t.SetValue(Rec, FFixed, Item.Fixed);
    t.SetValue(Rec, FActive, Item.Active);
    t.SetValue(Rec, FPicture, QVariant::fromValue(Item.Picture));
    t.SetValue(Rec, FData, QVariant::fromValue(Item.Data));
    t.SetValue(Rec, FCreationTime, Item.History.CreationTime);
    t.SetValue(Rec, FCreationUser, QVariant::fromValue(Item.History.CreationUser));
    t.SetValue(Rec, FUpdateTime, Item.History.UpdateTime);
    t.SetValue(Rec, FUpdateUser, QVariant::fromValue(Item.History.UpdateUser));
}

bool TCodeBookMgr::ReadRange(TCodeBookRecs& Recs)
{
    // Works on the index and range that the caller has set. A negative count is treated as an
    // empty range, since it could not size the list.
    const int count = std::max(FTable->GetRecordCount(), 0);
    Recs.assign(size_t(count), TCodeBookRec());
    size_t i = 0;
    // The list has its full size beforehand and is filled by position, which relies on no more
    // than count records being delivered. After a failed read it is emptied, so a caller never
    // sees half a book.
    const bool ok = ReadCountedRecords(count, [&](const void* Rec) { RecordToItem(Rec, Recs[i++]); });
    if (!ok)
        Recs.clear();
    return ok;
}

// ---------------------------------------------------------------- memory

int TCodeBookMgr::LoadCodeBook(const QString& CodeBookName)
{
    // Lookups of shown cells ask for the same code book again and again.
    if (FLastBook >= 0 && FLastBook < int(FCodeBooks.size()) && FCodeBooks[size_t(FLastBook)].Name == CodeBookName)
        return FCodeBooks[size_t(FLastBook)].Items.empty() ? -1 : FLastBook;
    // A row of a list asks for many books in turn: each spelling asked once
    // finds its book again without a folded compare against every name.
    if (const auto known = FBookBySpelling.constFind(CodeBookName); known != FBookBySpelling.cend()) {
        // Stored positions stay right because books are only appended, and UpdateAll clears the
        // list, the spellings and the last position together.
        FLastBook = *known;
        return FCodeBooks[size_t(FLastBook)].Items.empty() ? -1 : FLastBook;
    }
    // The first request in a new spelling comes here. Names are compared without regard to case,
    // so "Trees" and "TREES" share one book, and the spelling is noted for the next time.
    for (size_t i = 0; i < FCodeBooks.size(); ++i)
        if (SameText(FCodeBooks[i].Name, CodeBookName)) {
            FLastBook = int(i);
            FBookBySpelling.insert(CodeBookName, FLastBook);
            // A book kept without items was looked for before and found empty. It gives -1 just
            // like a missing one, without a visit to the table.
            return FCodeBooks[i].Items.empty() ? -1 : int(i);
        }

    // Held to the end of the method, so that it covers both the range set below and the reading of
    // it.
    const auto work = WorkInRange();
    // A book not read now may be read at the next lookup.
    if (!FTable) {
        Restamp();
        return -1;
    }

    // The index chosen here decides the order of Items, and with it what GetTextAtPos,
    // GetCodeAtPos and the total positions mean.
    switch (FSortOrder) {
    case dsoCode:
        FTable->SetActiveIndex(IndexCode);
        // One name with the lowest and the highest possible code takes in the whole book, whatever
        // codes it holds.
        FTable->RangeApplyF({CodeBookName, qlonglong(MinInt64)}, {CodeBookName, qlonglong(MaxInt64)});
        break;
    case dsoText:
        // The range holds the code-book name alone, so that every text is
        // read, also one that sorts after any bound text could be.
        FTable->SetActiveIndex(IndexText);
        FTable->RangeApplyF({CodeBookName}, {CodeBookName});
        break;
    default:
        if (FSortOrder != dsoOrder)
            MessageError(QStringLiteral("TCodeBookMgr: Unknown sort order"));
        // An unknown order reads as the order of the siblings.
        FTable->SetActiveIndex(IndexOrder);
        // The parent comes before the order in this index, so the items are read parent by parent,
        // each group in its own order.
        FTable->RangeApplyF({CodeBookName, qlonglong(MinInt64), MinInt32},
                            {CodeBookName, qlonglong(MaxInt64), MaxInt32});
        break;
    }

    TCodeBook book;
    book.Name = CodeBookName;
    book.Time = Now();
    if (FTable->GetRecordCount() <= 0) {
        // A fresh file has its code books without items (the police code
        // books until an import fills them): noted, not a warning.
        WriteLogLine(mtInf, QStringLiteral("%1: CodeBook not found (name: %2)").arg(ClassName, CodeBookName));
        // Kept without items, so that later lookups write no further line.
        FCodeBooks.push_back(std::move(book));
        FBookBySpelling.insert(CodeBookName, int(FCodeBooks.size()) - 1);
        return -1;
    }
    if (!ReadRange(book.Items)) {
        QString error;
        // The text of the database manager comes first; the table's own is the substitute when
        // that one is empty or there is no manager.
        if (const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr)
            error = ida->GetLastErrorText();
        if (error.isEmpty())
            error = FTable->GetLastErrorText();
        WriteLogLine(mtErr, QStringLiteral("%1: reading error (%2)").arg(ClassName, error));
        // Nothing is kept: the next lookup tries again.
        Restamp();
        return -1;
    }
    // Done before the book is moved into the list. The tables hold positions and not addresses, so
    // they stay right after the move.
    book.BuildHashes();
    FCodeBooks.push_back(std::move(book));
    FBookBySpelling.insert(CodeBookName, int(FCodeBooks.size()) - 1);
    return int(FCodeBooks.size()) - 1;
}

const TCodeBook* TCodeBookMgr::Book(const QString& CodeBookName)
{
    const int i = LoadCodeBook(CodeBookName);
    // Null covers a book without items as well as one that could not be read; the lookups below
    // answer both with their default. The pointer does not outlast UpdateAll, so it is fetched
    // anew for each call.
    return i < 0 ? nullptr : &FCodeBooks[size_t(i)];
}

void TCodeBookMgr::UpdateAll()
{
    // These three go together: a spelling or a last position left behind would lead LoadCodeBook
    // to an entry that is gone. The books are read again one by one as they are asked for.
    FCodeBooks.clear();
    FBookBySpelling.clear();
    FLastBook = -1;
    Restamp();
}

uint64_t TCodeBookMgr::NextTextsStamp()
{
    // Shared by all managers and atomic, so that two threads do not get the same number. The first
    // stamp given is 1, which leaves 0 free.
    static std::atomic<uint64_t> last{0};
    return ++last;
}

// ---------------------------------------------------------------- lookups

int TCodeBookMgr::GetCount(const QString& CodeBookName, int64_t ParentCode)
{
    const TCodeBook* b = Book(CodeBookName);
    // Counts the direct children only; parent 0 stands for the top level.
    return b ? int(b->ChildrenOf(ParentCode).size()) : 0;
}

QString TCodeBookMgr::GetText(const QString& CodeBookName, int64_t Code)
{
    return GetTextDef(CodeBookName, Code, QString());
}

QString TCodeBookMgr::GetTextDef(const QString& CodeBookName, int64_t Code, const QString& Default)
{
    const TCodeBook* b = Book(CodeBookName);
    const TCodeBookRec* item = b ? b->FindCode(Code) : nullptr;
    // The default is for a code that is not found. An item whose text is empty gives the empty
    // text.
    return item ? item->Text : Default;
}

int TCodeBookMgr::GetOrder(const QString& CodeBookName, int64_t Code)
{
    const TCodeBook* b = Book(CodeBookName);
    const TCodeBookRec* item = b ? b->FindCode(Code) : nullptr;
    // An unknown code gives 0, which is a possible order too; GetCodeExists tells the two apart.
    return item ? item->Order : 0;
}

void TCodeBookMgr::WalkUp(const QString& CodeBookName, int64_t Code, const std::function<void(int64_t)>& Visit)
{
    // A chain of parents that comes back to a code already passed ends there.
    QSet<int64_t> passed;
    // Visit runs at least once, even for a code the book lacks, and goes from the item up to its
    // top parent. With 12 under 5 it sees 12 and then 5; with 3 and 4 as parents of each other it
    // sees 3 and 4 and stops.
    do {
        Visit(Code);
        passed.insert(Code);
        Code = GetParentCode(CodeBookName, Code);
    } while (Code != 0 && !passed.contains(Code));
}

QString TCodeBookMgr::GetFullText(const QString& CodeBookName, int64_t Code, const QString& Separator)
{
    const TCodeBook* b = Book(CodeBookName);
    if (!b)
        return QString();
    // A code without a parent, the common case of every displayed column,
    // is its own text: no walk.
    const TCodeBookRec* item = b->FindCode(Code);
    if (!item || item->ParentCode == 0)
        return item ? item->Text : QString();
    QString result;
    // The walk goes upwards, so each text is put in front of what is there: "Oak" first, then with
    // its parent "Trees" and the separator "/" the result is "Trees/Oak".
    WalkUp(CodeBookName, Code,
           [&](int64_t c) { result = ConcatWithSep(GetText(CodeBookName, c), result, Separator); });
    return result;
}

QString TCodeBookMgr::GetFullCode(const QString& CodeBookName, int64_t Code)
{
    // Without the book no parents are known, so the code stands for itself. Otherwise code 12
    // under 5 gives "5\12".
    if (!Book(CodeBookName))
        return QString::number(Code);
    QString result;
    WalkUp(CodeBookName, Code,
           [&](int64_t c) { result = ConcatWithSep(QString::number(c), result, QStringLiteral("\\")); });
    return result;
}

int64_t TCodeBookMgr::GetParentCode(const QString& CodeBookName, int64_t Code)
{
    const TCodeBook* b = Book(CodeBookName);
    const TCodeBookRec* item = b ? b->FindCode(Code) : nullptr;
    if (!item)
        return 0;
    // Reported to the user and answered with 0, which makes the item a top one and ends WalkUp.
    // Code 0 is left out of the test, because an item 0 with parent 0 is simply at the top level
    // and does not refer to itself.
    if (item->ParentCode == Code && Code != 0) {
        MessageError(QStringLiteral("Chyba dat v číselníku ") + CodeBookName + QStringLiteral(" - položka ") +
                     QString::number(Code) + QStringLiteral(" odkazuje sama na sebe!"));
        return 0;
    }
    return item->ParentCode;
}

int64_t TCodeBookMgr::GetCode(const QString& CodeBookName, int64_t ParentCode, const QString& Text,
                              int64_t DefaultCode)
{
    // The text is looked for among the children of ParentCode only, as the same text may stand
    // under several parents. Letter case does not matter, and of equal siblings the first one read
    // counts.
    const TCodeBook* b = Book(CodeBookName);
    const int i = b ? b->FindText(ParentCode, Text) : -1;
    return i < 0 ? DefaultCode : b->Items[size_t(i)].Code;
}

namespace {

// Calls Found for every item of the code set in memory order; items whose
// code has no bit are skipped. They write the error line once per call, not
// once per item: a code book of thousands of such items would otherwise spend
// every lookup of a shown cell on the log.
template <class F>
void ForEachInSet(const TCodeBook& Book, int64_t CodeSet, F Found)
{
    if (Book.OutOfSetCount > 0)
        WriteLogLine(mtErr, QStringLiteral("TCodeBookMgr.GetTextOfSet: Code mimo rozsah CodeSet"));
    // The mask leaves only bits that have items, so the lists picked below are not empty. As
    // SetCodes lacks bit 63, a negative CodeSet cannot lead beyond the last list either.
    uint64_t bits = uint64_t(CodeSet & Book.SetCodes);
    if (bits == 0)
        return;
    // Clearing the lowest bit leaves nothing when there was just one: 8 & 7 is 0. That single list
    // is already in read order, so it needs no copy and no sorting.
    if ((bits & (bits - 1)) == 0) {
        for (int i : Book.SetByCode[size_t(std::countr_zero(bits))])
            Found(Book.Items[size_t(i)]);
        return;
    }
    // Items of several codes: in read order.
    std::vector<int> found;
    // Each round takes the lowest bit and then clears it: from binary 1010 come code 1 and then
    // code 3.
    for (; bits; bits &= bits - 1) {
        const std::vector<int>& items = Book.SetByCode[size_t(std::countr_zero(bits))];
        found.insert(found.end(), items.begin(), items.end());
    }
    // The positions were gathered code by code; sorting them restores the order in which the book
    // was read.
    std::sort(found.begin(), found.end());
    for (int i : found)
        Found(Book.Items[size_t(i)]);
}

} // namespace

QString TCodeBookMgr::GetTextOfSet(const QString& CodeBookName, int64_t CodeSet)
{
    QString result;
    if (const TCodeBook* b = Book(CodeBookName))
        ForEachInSet(*b, CodeSet, [&](const TCodeBookRec& item) {
            // As ConcatWithSep with ", ", sharing the first text instead of copying it.
            if (item.Text.isEmpty())
                return;
            if (result.isEmpty())
                result = item.Text;
            else {
                result += QStringLiteral(", ");
                result += item.Text;
            }
        });
    return result;
}

std::vector<int64_t> TCodeBookMgr::GetCodesOfSet(const QString& CodeBookName, int64_t CodeSet)
{
    std::vector<int64_t> result;
    // Goes by items, not by bits: a code that two items share is listed twice, and a bit without
    // an item is left out.
    if (const TCodeBook* b = Book(CodeBookName))
        ForEachInSet(*b, CodeSet, [&](const TCodeBookRec& item) { result.push_back(item.Code); });
    return result;
}

QString TCodeBookMgr::GetTextOfTextSet(const QString& CodeBookName, const QString& TextSet)
{
    QString result;
    if (TextSet.isEmpty())
        return result;
    // Follows the order of the set, unlike GetTextOfSet, which follows the book. A code without an
    // item gives an empty text, which adds neither text nor separator. Codes above 62 are fine
    // here.
    for (int64_t code : TextSetCodes(TextSet))
        result = ConcatWithSep(result, GetText(CodeBookName, code), QStringLiteral(", "));
    return result;
}

std::vector<int64_t> TCodeBookMgr::GetCodesOfTextSet(const QString& CodeBookName, const QString& TextSet)
{
    std::vector<int64_t> result;
    if (TextSet.isEmpty())
        return result;
    // Keeps the order and the repetitions of the given set and drops the codes the book does not
    // have.
    for (int64_t code : TextSetCodes(TextSet))
        if (GetCodeExists(CodeBookName, code))
            result.push_back(code);
    return result;
}

QString TCodeBookMgr::GetTextAtPos(const QString& CodeBookName, int64_t ParentCode, int Index)
{
    const TCodeBook* b = Book(CodeBookName);
    if (!b)
        return QString();
    const QList<int>& children = b->ChildrenOf(ParentCode);
    // Index counts from 0 among the children of one parent. Out of range it gives the empty text,
    // which an item may hold as well.
    return Index >= 0 && Index < children.size() ? b->Items[size_t(children[Index])].Text : QString();
}

int64_t TCodeBookMgr::GetCodeAtPos(const QString& CodeBookName, int64_t ParentCode, int Index)
{
    const TCodeBook* b = Book(CodeBookName);
    if (!b)
        return 0;
    const QList<int>& children = b->ChildrenOf(ParentCode);
    return Index >= 0 && Index < children.size() ? b->Items[size_t(children[Index])].Code : 0;
}

int TCodeBookMgr::GetCodeIndex(const QString& CodeBookName, int64_t ParentCode, int64_t Code)
{
    const TCodeBook* b = Book(CodeBookName);
    if (!b)
        return -1;
    const QList<int>& children = b->ChildrenOf(ParentCode);
    // The reverse of GetCodeAtPos. A code that exists but stands under another parent gives -1 as
    // well.
    for (int i = 0; i < children.size(); ++i)
        if (b->Items[size_t(children[i])].Code == Code)
            return i;
    return -1;
}

int TCodeBookMgr::GetTextIndex(const QString& CodeBookName, int64_t ParentCode, const QString& Text)
{
    const TCodeBook* b = Book(CodeBookName);
    const int item = b ? b->FindText(ParentCode, Text) : -1;
    // FindText gives a position in the whole book. With children at the positions 4, 9 and 11 and
    // the text found at 9, the index among the siblings is 1.
    return item < 0 ? -1 : int(b->ChildrenOf(ParentCode).indexOf(item));
}

bool TCodeBookMgr::GetIsPicture(const QString& CodeBookName, int64_t Code)
{
    const TCodeBook* b = Book(CodeBookName);
    const TCodeBookRec* item = b ? b->FindCode(Code) : nullptr;
    return item && item->Picture;
}

QString TCodeBookMgr::GetCodeBookCaption(const QString& CodeBookName)
{
    const TCodeBook* b = Book(CodeBookName);
    // Each item carries a copy of its book's caption, so the first one answers for all. The name
    // stands in for an empty caption or a book without items.
    if (b && !b->Items.empty() && !b->Items.front().CodeBookCaption.isEmpty())
        return b->Items.front().CodeBookCaption;
    return CodeBookName;
}

QString TCodeBookMgr::GetCodeBookShortCaption(const QString& CodeBookName)
{
    const QString caption = GetCodeBookCaption(CodeBookName);
    // "Forest\Trees" gives "Trees". Without a backslash lastIndexOf returns -1, so the cut starts
    // at 0 and the caption stays whole.
    return caption.mid(caption.lastIndexOf(QLatin1Char('\\')) + 1);
}

QString TCodeBookMgr::GetCodeBookRegisterCaption(const QString& CodeBookName)
{
    const IGrfAppInterfacePtr app = AppInterface();
    // Without the application interface the index is -1, so the single test below also keeps the
    // missing interface from being called.
    const int index = app ? app->GetCodeBookIndex(CodeBookName) : -1;
    TGrfAppCodeBookRec rec;
    return index >= 0 && app->GetCodeBook(index, rec) ? rec.Caption : QString();
}

bool TCodeBookMgr::GetCodeExists(const QString& CodeBookName, int64_t Code)
{
    const TCodeBook* b = Book(CodeBookName);
    return b && b->FindCode(Code);
}

bool TCodeBookMgr::GetTextExists(const QString& CodeBookName, int64_t ParentCode, const QString& Text)
{
    return GetTextIndex(CodeBookName, ParentCode, Text) >= 0;
}

bool TCodeBookMgr::GetActive(const QString& CodeBookName, int64_t Code)
{
    const TCodeBook* b = Book(CodeBookName);
    const TCodeBookRec* item = b ? b->FindCode(Code) : nullptr;
    // An unknown code counts as not active.
    return item && item->Active;
}

bool TCodeBookMgr::GetFixed(const QString& CodeBookName, int64_t Code)
{
    const TCodeBook* b = Book(CodeBookName);
    const TCodeBookRec* item = b ? b->FindCode(Code) : nullptr;
    return item && item->Fixed;
}

int TCodeBookMgr::GetTotalCount(const QString& CodeBookName)
{
    const TCodeBook* b = Book(CodeBookName);
    return b ? int(b->Items.size()) : 0;
}

QString TCodeBookMgr::GetTextAtTotalPos(const QString& CodeBookName, int Index)
{
    const TCodeBook* b = Book(CodeBookName);
    // Total positions run through the whole book in read order, across all parents, and go from 0
    // to GetTotalCount - 1.
    return b && Index >= 0 && Index < int(b->Items.size()) ? b->Items[size_t(Index)].Text : QString();
}

int64_t TCodeBookMgr::GetCodeAtTotalPos(const QString& CodeBookName, int Index)
{
    const TCodeBook* b = Book(CodeBookName);
    return b && Index >= 0 && Index < int(b->Items.size()) ? b->Items[size_t(Index)].Code : 0;
}

int TCodeBookMgr::GetTotalPosAtPos(const QString& CodeBookName, int64_t ParentCode, int Index)
{
    const TCodeBook* b = Book(CodeBookName);
    if (!b)
        return 0;
    const QList<int>& children = b->ChildrenOf(ParentCode);
    // Turns a place among siblings into a position in the whole book. An index out of range gives
    // 0, which is also the position of the first item, so check it against GetCount where that
    // matters.
    return Index >= 0 && Index < children.size() ? children[Index] : 0;
}

int64_t TCodeBookMgr::GetDataLength(const QString& CodeBookName, int64_t Code)
{
    const IStreamPtr data = GetData(CodeBookName, Code);
    if (!data)
        return 0;
    // The size is the position reached by going to the end. The stream is the book's own and has
    // to be set back, or the next reader would start at its end.
    const int64_t size = data->Seek(0, IStream::STREAM_SEEK_END);
    data->Seek(0, IStream::STREAM_SEEK_SET);
    return size;
}

IStreamPtr TCodeBookMgr::GetData(const QString& CodeBookName, int64_t Code)
{
    const TCodeBook* b = Book(CodeBookName);
    const TCodeBookRec* item = b ? b->FindCode(Code) : nullptr;
    if (!item || !item->Data)
        return nullptr;
    // Hands out the stream held by the book, not a copy, set to its start. Two users who read it
    // in turns would disturb each other's position.
    item->Data->Seek(0, IStream::STREAM_SEEK_SET);
    return item->Data;
}

IPicturePtr TCodeBookMgr::GetPicture(const QString& CodeBookName, int64_t Code)
{
    const TCodeBook* b = Book(CodeBookName);
    const TCodeBookRec* item = b ? b->FindCode(Code) : nullptr;
    if (!item || !item->Picture)
        return nullptr;
    // The stream may stand anywhere after an earlier use, so it is rewound before loading, and
    // again afterwards to leave it ready for the next one.
    item->Picture->Seek(0, IStream::STREAM_SEEK_SET);
    auto picture = TGdiPicture::Create();
    picture->LoadFromStream(item->Picture);
    item->Picture->Seek(0, IStream::STREAM_SEEK_SET);
    return picture;
}

bool TCodeBookMgr::SearchNumber(const QString& CodeBookName, const QString& Name, int64_t& Code)
{
    Code = 0;
    const TCodeBook* b = Book(CodeBookName);
    if (!b)
        return false;
    const TCodeBookRec* best = nullptr;
    for (const TCodeBookRec& item : b->Items) {
        // Compares as many characters as Name has, without regard to case: for "ab" the texts
        // "Abd" and "abc" match and "xab" does not. An empty Name matches each item.
        if (AnsiCompareText(QStringView(item.Text).left(Name.size()), Name) != 0)
            continue;
        // Of the matching items the one with the lowest text wins, here "abc". With equal texts
        // the item read first stays.
        if (!best || AnsiCompareText(item.Text, best->Text) < 0)
            best = &item;
    }
    if (!best)
        return false;
    Code = best->Code;
    return true;
}

int64_t TCodeBookMgr::FreeCode(const QString& CodeBookName)
{
    const TCodeBook* b = Book(CodeBookName);
    // One above the highest code, with gaps left unfilled: codes 1, 2 and 7 give 8. A book without
    // items gives 0. The highest 64-bit code is passed over, because adding 1 to it would
    // overflow.
    int64_t result = 0;
    if (b)
        for (const TCodeBookRec& item : b->Items)
            if (item.Code != MaxInt64)
                result = std::max(result, item.Code + 1);
    return result;
}

int64_t TCodeBookMgr::FreeCodeForParentCode(const QString& CodeBookName, int64_t ParentCode, int64_t MinCode)
{
    const TCodeBook* b = Book(CodeBookName);
    // Starts from MinCode: with 100 as the minimum, siblings 100 and 101 give 102, while siblings
    // 3 and 4 give 100. Codes under other parents are not looked at.
    int64_t result = MinCode;
    if (b)
        for (int i : b->ChildrenOf(ParentCode))
            if (b->Items[size_t(i)].Code != MaxInt64)
                result = std::max(result, b->Items[size_t(i)].Code + 1);
    return result;
}

int TCodeBookMgr::FreeOrder(const QString& CodeBookName, int64_t ParentCode, bool Forward)
{
    const TCodeBook* b = Book(CodeBookName);
    // Siblings with the orders 0, 1 and 2 give 3 forward and -1 backward. Starting from 0, the
    // result is never negative forward and never positive backward. The extreme orders are passed
    // over, as a step beyond them would overflow.
    int result = 0;
    if (b)
        for (int i : b->ChildrenOf(ParentCode)) {
            const int order = b->Items[size_t(i)].Order;
            if (Forward && order != MaxInt32)
                result = std::max(result, order + 1);
            else if (!Forward && order != MinInt32)
                result = std::min(result, order - 1);
        }
    return result;
}

int TCodeBookMgr::ChildrenCount(const QString& CodeBookName, int64_t Code)
{
    // Code 0 means "no parent", so passing it on would count the whole top level as children of
    // one item.
    return Code == 0 ? 0 : GetCount(CodeBookName, Code);
}

int64_t TCodeBookMgr::Import(const QString& CodeBookName, const QString& Text)
{
    const auto work = Work();
    if (!FTable || Text.isEmpty())
        return 0;
    // Looks at the top level only and takes an item that is already there, whatever its letter
    // case, so that importing the same text twice does not make two items.
    const int64_t existing = GetCode(CodeBookName, 0, Text, -1);
    if (existing >= 0)
        return existing;
    TCodeBookRec item;
    item.CodeBookName = CodeBookName;
    // The caption is repeated in each item, so the new one takes it over from the book; the first
    // item of a new book gets the book's name.
    item.CodeBookCaption = GetCodeBookCaption(CodeBookName);
    item.Text = Text;
    item.Code = FreeCode(CodeBookName);
    item.Active = true;
    TidaRecordBuffer rec(FTable);
    ItemToRecord(item, rec.Data());
    const bool added = FTable->RecordAdd(rec.Data());
    if (added)
        if (const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr)
            archive->MemoryDb(FTable, TGrfIdt(), nullptr, rec.Data());
    // Comes after the archive has the record and runs whether or not the record was added. The
    // next lookup reads the table anew and sees the new item.
    UpdateAll();
    // The code of an item that was not added would name nothing.
    return added ? item.Code : -1;
}

// ---------------------------------------------------------------- version update

void TCodeBookMgr::TableRestructured(IidaTablePtr& Table)
{
    TIdaFile::TableRestructured(Table);
    const TVersion old = Table->GetAuthenticVersion();
    // Versions such as 0.9 and 1.2 are updated, 1.3 and 2.0 are not.
    if (old.Major < 1 || (old.Major == 1 && old.Minor < 3))
        UpdateTo13(Table);
}

void TCodeBookMgr::UpdateTo13(IidaTablePtr& Table)
{
    const IGrfAppInterfacePtr app = AppInterface();
    // The captions come from the application's register, so without it the table is left as it is
    // and the update stays due.
    if (!app) {
        MessageError(QStringLiteral("Není k dispozici mapová vrstva GRF - číselník nebude zaktualizován korektně!"));
        KeepRepairPending();
        return;
    }
    const IidaDatabasePtr db = Table->GetDatabase();
    const IidaDataSourcePtr dup = Table->Duplicate();
    // Writing goes through a second view of the table, because seeking and modifying on the first
    // one would move the position from which Next reads on. The variable dup has to live as long
    // as the writer taken from it.
    auto* writer = dynamic_cast<IidaTable*>(dup.get());
    // The transaction is started as the last of the three conditions, so this early exit leaves
    // none open on account of a missing writer.
    if (!db || !writer || !db->TransactionStart(false)) {
        WriteLogLine(mtErr, QStringLiteral("TCodeBookMgr.UpdateTo13: %1").arg(Table->GetLastErrorText()));
        KeepRepairPending();
        return;
    }
    ProgressInit(pmProgress, Table->GetRecordCount(), QStringLiteral("Aktualizuji číselník na verzi 1.3"),
                 QStringLiteral("Chcete skutečně přerušit průběh?"));
    // Follows ProgressInit directly, so that the progress display is closed on each way out, an
    // exception included.
    TProgressDoneGuard progressDone;
    bool completed = false;
    try {
        // The numbering below needs the records book by book, and the writer finds them by name
        // and code, so both views use the primary index. The range is cleared to reach all books.
        Table->ActivatePrimaryIndex();
        Table->RangeClear();
        writer->ActivatePrimaryIndex();
        TidaRecordBuffer rec(Table);
        QString previousBook;
        int order = 0;
        bool more = Table->First();
        bool interrupted = false;
        while (more) {
            Table->RecordNull(rec.Data());
            if (!Table->RecordRead(rec.Data(), true))
                break;
            const QString book = Table->GetTrueValue(rec.Data(), FCodeBookName).toString();
            const int64_t code = Table->GetTrueValue(rec.Data(), FCode).toLongLong();
            const int index = app->GetCodeBookIndex(book);
            TGrfAppCodeBookRec registered;
            if (index >= 0 && app->GetCodeBook(index, registered))
                Table->SetValue(rec.Data(), FCodeBookCaption, registered.Caption);
            // All items become active ones at the top level, numbered in the order in which they
            // are read.
            Table->SetValue(rec.Data(), FParentCode, qlonglong(0));
            Table->SetValue(rec.Data(), FActive, true);
            // Numbers start again with each book: two items of one book followed by one of another
            // get 0, 1 and 0.
            if (!SameText(book, previousBook))
                order = 0;
            previousBook = book;
            Table->SetValue(rec.Data(), FOrder, order);
            if (!writer->SeekF({book, qlonglong(code)}, true) || !writer->RecordModify(rec.Data(), true))
                ProgressError(QStringLiteral("Chyba při zápisu položky č. ") + QString::number(code) +
                              QStringLiteral(" číselníku ") + book);
            more = Table->Next();
            ProgressIncrement(1);
            if (ProgressInterrupted()) {
                interrupted = true;
                break;
            }
            ++order;
        }
        // Stays false after an exception or an interruption, and then nothing is committed.
        completed = !interrupted;
    } catch (const std::exception& e) {
        WriteLogLine(mtErr, QStringLiteral("TCodeBookMgr.UpdateTo13: %1").arg(QString::fromUtf8(e.what())));
    }
    // An interrupted update keeps nothing of what it wrote and is run whole at the next open.
    if (completed && db->TransactionCommit())
        return;
    // Also reached after a commit that failed, when the transaction may be over or still open, so
    // this is asked before rolling back.
    if (db->TransactionInProgress())
        db->TransactionRollback();
    KeepRepairPending();
}

// ---------------------------------------------------------------- table

bool TCodeBookMgr::Read(const QString& CodeBookName, TCodeBookRecs& Recs)
{
    Recs.clear();
    const auto work = WorkInRange();
    if (!FTable)
        return false;
    // Reads the table itself and not the memory, always by code, whatever sort order is set. The
    // books held for lookups are not touched.
    FTable->SetActiveIndex(IndexCode);
    FTable->RangeApplyF({CodeBookName, qlonglong(MinInt64)}, {CodeBookName, qlonglong(MaxInt64)});
    return ReadRange(Recs);
}

bool TCodeBookMgr::Read(const QString& CodeBookName, int64_t Code, TCodeBookRec& Rec)
{
    // Filled in before the search, so that a caller who gets false holds a blank item that already
    // has the wanted name and code.
    Rec = TCodeBookRec();
    Rec.CodeBookName = CodeBookName;
    Rec.Code = Code;
    const auto work = Work();
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexCode);
    TidaRecordBuffer rec(FTable);
    if (!FTable->RecordFindF({CodeBookName, qlonglong(Code)}, rec.Data(), true))
        return false;
    RecordToItem(rec.Data(), Rec);
    return true;
}

bool TCodeBookMgr::Write(const TCodeBookRec& Rec)
{
    // Dropping the books in memory is handed to Work instead of being written at each of the exits
    // below.
    const auto work = Work([this] { UpdateAll(); });
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexCode);
    TidaRecordBuffer old(FTable);
    TidaRecordBuffer rec(FTable);
    ItemToRecord(Rec, rec.Data());
    const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr;
    // The name and code decide between changing and adding. Writing an item under a new code
    // therefore adds a second one and leaves the old one in the table.
    if (FTable->RecordFindF({Rec.CodeBookName, qlonglong(Rec.Code)}, old.Data(), true)) {
        if (!FTable->RecordModify(rec.Data(), true))
            return false;
        if (archive)
            archive->MemoryDb(FTable, TGrfIdt(), old.Data(), rec.Data());
        return true;
    }
    if (!FTable->RecordAdd(rec.Data()))
        return false;
    // The archive gets the old and the new record: null for the old one means added, as here, and
    // null for the new one means deleted, as in Delete.
    if (archive)
        archive->MemoryDb(FTable, TGrfIdt(), nullptr, rec.Data());
    return true;
}

bool TCodeBookMgr::Delete(const QString& CodeBookName, int64_t Code)
{
    const auto work = Work([this] { UpdateAll(); });
    if (!FTable)
        return false;
    FTable->SetActiveIndex(IndexCode);
    TidaRecordBuffer old(FTable);
    // RecordDelete has no key of its own and acts on the record just found, so it may run only
    // after a successful search. The buffer keeps the old content for the archive.
    if (!FTable->RecordFindF({CodeBookName, qlonglong(Code)}, old.Data(), true) || !FTable->RecordDelete())
        return false;
    if (const IArchiveMgrPtr archive = Map ? Map->GetArchive() : nullptr)
        archive->MemoryDb(FTable, TGrfIdt(), old.Data(), nullptr);
    return true;
}

void TCodeBookMgr::CodeBookList(QStringList& List)
{
    const auto work = Work();
    if (!FTable)
        return;
    FTable->SetActiveIndex(IndexCode);
    // A range left by an earlier lookup would hide the other books.
    FTable->RangeClear();
    FTable->First();
    constexpr int Block = 1000;
    const size_t size = size_t(FTable->GetRecordSize());
    // Records are read in blocks of 1000 into one buffer, which is used again for each block.
    std::vector<char> buffer(size * Block, 0);
    QSet<QString> names;
    // The list may come in already filled. Lines have the form "name=caption", and the part before
    // the first "=" marks a name as known, so it is not added again.
    for (const QString& line : List)
        names.insert(line.section(QLatin1Char('='), 0, 0));
    for (;;) {
        int read = 0;
        FTable->RecordsRead(buffer.data(), Block, read, false, rdForward);
        if (read <= 0)
            break;
        for (int i = 0; i < read; ++i) {
            void* rec = buffer.data() + size * size_t(i);
            // Both texts are taken out first, as the record is cleared right after them to make
            // the buffer ready for the next block.
            const QString name = FTable->GetTrueValue(rec, FCodeBookName).toString();
            QString caption = FTable->GetTrueValue(rec, FCodeBookCaption).toString();
            FTable->RecordNull(rec);
            if (names.contains(name))
                continue;
            names.insert(name);
            // The table has a record per item, so a book turns up many times; the first record
            // seen supplies its caption.
            List.append(name + u'=' + (caption.isEmpty() ? name : caption));
        }
    }
}

// ---------------------------------------------------------------- services

void TCodeBookMgr::Activate()
{
    // The handler holds a bare pointer to this manager. Deactivate has to remove it before the
    // manager goes away, or a later message would reach an object that is gone.
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
        asc->SetReceiveMessage(mtUpdateCodeBook, [this](uint32_t, const QString&) { UpdateAll(); });
}

void TCodeBookMgr::Deactivate()
{
    Close();
    if (const IAscPtr asc = Map ? Map->GetAsc() : nullptr)
        asc->SetReceiveMessage(mtUpdateCodeBook, nullptr);
}

void TCodeBookMgr::RegisterRights(const std::shared_ptr<IRightsReg>& Rights)
{
    // Rights are made for the books of the application's register, not for those found in the
    // table.
    const IGrfAppInterfacePtr app = AppInterface();
    if (!app || !Rights)
        return;
    const int count = app->GetCodeBookCount();
    for (int i = 0; i < count; ++i) {
        TGrfAppCodeBookRec rec;
        if (!app->GetCodeBook(i, rec))
            continue;
        // The path of a right ends with the caption, not the name of the book, so a changed
        // caption registers a different right.
        Rights->RegisterRight(JoinPath({QStringLiteral("Tools"), QStringLiteral("Grf"), QStringLiteral("CodeBook"),
                                        QStringLiteral("Edit"), rec.Caption}),
                              JoinPath({QStringLiteral("Nástroje"), QStringLiteral("Aplikační soubory"),
                                        QStringLiteral("Databázový číselník"), QStringLiteral("Editovat"),
                                        rec.Caption}),
                              sgAdministrators);
    }
}

void TCodeBookMgr::LoadConfiguration(const IMapCfgStoragePtr& Cfg)
{
    // The byte is taken over unchecked; LoadCodeBook treats an unknown value as the order of
    // siblings. Books already in memory keep their old order until UpdateAll.
    if (Cfg)
        FSortOrder = TCodeBookSortOrder(Cfg->ReadByte(CfgSection, CfgSortOrder, 0));
}

void TCodeBookMgr::SaveConfiguration(const IMapCfgStoragePtr& Cfg)
{
    if (Cfg)
        Cfg->WriteByte(CfgSection, CfgSortOrder, uint8_t(FSortOrder));
}

void TCodeBookMgr::StoredProcedure(const void* Rec, int, const QString& FieldName, QVariant& Value)
{
    // Replaces the raw value by what is to be shown, chosen by the field name without regard to
    // case. Fields not named here keep their value.
    if (SameText(FieldName, FCreationTime) || SameText(FieldName, FUpdateTime)) {
        const double t = Value.toDouble();
        // A time of 0 means "not set" and is shown as empty text, not as the date that the number
        // 0 stands for.
        Value = t != 0 ? DateTimeToStr(t) : QString();
    } else if (SameText(FieldName, FCreationUser) || SameText(FieldName, FUpdateUser)) {
        // Without the user administration the plain user number stays in Value.
        if (const ISysAdminMgrPtr sysAdmin = Map ? Map->GetSysAdmin() : nullptr)
            Value = sysAdmin->GetUserName(Value.toUInt());
    } else if (SameText(FieldName, FDataAsText)) {
        const IGrfAppInterfacePtr app = AppInterface();
        // The raw data are given to the application interface together with the book's name, and
        // it makes the text; without the interface or the table the field is empty.
        Value = app && FTable ? app->CodeBookDataText(FTable->GetTrueValue(Rec, FCodeBookName).toString(),
                                                      FTable->GetTrueValue(Rec, FData).value<IStreamPtr>())
                              : QString();
    } else if (SameText(FieldName, FChildrenCount)) {
        // The count is asked of the manager that the registry holds, not of this object, so it is
        // answered from that manager's memory.
        const IDbToolsMgrPtr tools = Map ? Map->GetDbTools() : nullptr;
        const ICodeBookMgrPtr mgr = tools ? tools->GetCodeBook() : nullptr;
        if (mgr && FTable)
            Value = mgr->ChildrenCount(FTable->GetTrueValue(Rec, FCodeBookName).toString(),
                                       FTable->GetTrueValue(Rec, FCode).toLongLong());
        else
            Value = QString();
    }
}
