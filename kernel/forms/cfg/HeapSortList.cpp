/*
 * Keeps item texts in a string list whose size is the capacity, while a separate count tells how
 * many leading slots are in use. Outside a batch an added item moves down to its sorted place;
 * between BeginWrite and EndWrite items are only appended, and the end of the batch restores the
 * order. Lookups depend on that order, so they test the sorted flag first and give -1 with a log
 * line when it is off.
 */
#include "kernel/forms/cfg/HeapSortList.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/HeapSort.h"
#include "kernel/base/Log.h"

QString THeapSortList::NameOf(const QString& Item)
{
    const qsizetype eq = Item.indexOf(QLatin1Char('='));
    return eq < 0 ? Item : Item.left(eq);
}

int THeapSortList::CompareNames(const QString& A, const QString& B)
{
    return AnsiCompareText(A, B);
}

QString THeapSortList::GetNames(int Index) const
{
    return NameOf(FHeap.at(Index));
}

QString THeapSortList::GetValueOfIndex(int Index) const
{
    const QString& item = FHeap.at(Index);
    // Only the first "=" splits the item: "a=b=c" has the name "a" and the value "b=c".
    const qsizetype eq = item.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : item.mid(eq + 1);
}

void THeapSortList::SetValueOfIndex(int Index, const QString& Value)
{
    // The name is kept, so the item stays at its sorted place.
    FHeap[Index] = GetNames(Index) + QLatin1Char('=') + Value;
}

QString THeapSortList::GetValues(const QString& Name) const
{
    const int i = IndexOfName(Name);
    return i >= 0 ? GetValueOfIndex(i) : QString();
}

void THeapSortList::SetValues(const QString& Name, const QString& Value)
{
    const int i = IndexOfName(Name);
    if (i >= 0)
        FHeap[i] = Name + QLatin1Char('=') + Value;
    else
        Add(Name + QLatin1Char('=') + Value);
}

void THeapSortList::Clear()
{
    FHeap.clear();
    FCount = 0;
    FSorted = true;
}

void THeapSortList::Add(const QString& Item)
{
    // Growth adds 20 slots at first and then doubles: 0, 20, 40, 80.
    if (FCount == FHeap.size())
        FHeap.resize(FCount + qMax(FCount, 20));
    FHeap[FCount] = Item;
    ++FCount;
    if (FBlockWrite) {
        FSorted = false;
        return;
    }
    int i = FCount - 1;
    const QString name = NameOf(Item);
    // The strict comparison stops behind equal names, so items of one name keep the order in which
    // they were added.
    while (i > 0 && CompareNames(NameOf(FHeap.at(i - 1)), name) > 0) {
        FHeap.swapItemsAt(i - 1, i);
        --i;
    }
}

void THeapSortList::Delete(int Index)
{
    FHeap.removeAt(Index);
    // The blank appended at the end gives back the slot that removeAt took, so the capacity stays
    // the same.
    FHeap.append(QString());
    --FCount;
}

void THeapSortList::EndWrite(bool IsSorted)
{
    FBlockWrite = false;
    if (IsSorted)
        FSorted = true;
    // A linear scan comes first, so a batch that arrived in order skips the sort.
    if (!FSorted) {
        CheckSorted();
        if (!FSorted)
            Sort();
    }
}

void THeapSortList::CheckSorted()
{
    FSorted = true;
    for (int i = 0; i + 1 < FCount; ++i)
        if (CompareNames(GetNames(i), GetNames(i + 1)) > 0) {
            FSorted = false;
            return;
        }
}

void THeapSortList::Sort()
{
    HeapSort(
        FCount, [this](int a, int b) { FHeap.swapItemsAt(a, b); },
        [this](int a, int b) { return CompareNames(GetNames(a), GetNames(b)); });
    FSorted = true;
}

bool THeapSortList::checkSortedForLookup() const
{
    if (FSorted)
        return true;
    WriteLogLineFmt(mtErr, QStringLiteral("%s: IndexOf - heap is not sorted"), {ClassName()});
    return false;
}

int THeapSortList::IndexOfName(const QString& Name) const
{
    if (!checkSortedForLookup())
        return -1;
    return SortedIndexOf(FCount, [&](int i) { return CompareNames(GetNames(i), Name); });
}

int THeapSortList::IndexOfNextName(const QString& Name, int& LastPosition) const
{
    if (!checkSortedForLookup())
        return -1;
    // Stops at the first greater name, as no match can follow it in sorted order.
    while (LastPosition < FCount) {
        const int c = CompareNames(GetNames(LastPosition), Name);
        if (c == 0)
            return LastPosition++;
        if (c > 0)
            return -1;
        ++LastPosition;
    }
    return -1;
}

int THeapSortList::Seek(const QString& Text) const
{
    if (!FSorted) {
        WriteLogLine(mtErr, QStringLiteral("THeapSortList.Seek - heap is not sorted"));
        return -1;
    }
    // Each item is cut to the length of Text, so "ab" finds "abc=1".
    return SortedIndexOf(FCount, [&](int i) {
        return AnsiCompareStr(QStringView(FHeap.at(i)).left(Text.size()), Text);
    });
}

QString THeapSortList::GetText() const
{
    QString text;
    for (int i = 0; i < FCount; ++i)
        text += FHeap.at(i) + QStringLiteral("\r\n");
    return text;
}

void THeapSortList::SetText(const QString& Value)
{
    Clear();
    BeginWrite();
    // The destructor ends the batch on every way out, also when an Add throws.
    struct TEndWrite
    {
        THeapSortList* List;
        ~TEndWrite() { List->EndWrite(false); }
    } endWrite{this};
    // A line ends at CR, LF, CR LF or NUL; a break at the very end makes no
    // empty last line.
    const qsizetype n = Value.size();
    qsizetype start = 0;
    qsizetype i = 0;
    while (i < n) {
        const QChar c = Value.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QChar(0)) {
            Add(Value.mid(start, i - start));
            // CR LF counts as one break: in "a=1\r\nb=2" the CR is at 3, so the next line starts
            // at 5.
            if (c == QLatin1Char('\r') && i + 1 < n && Value.at(i + 1) == QLatin1Char('\n'))
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < n)
        Add(Value.mid(start));
}

void THeapSortList::RemoveDuplicates()
{
    // Going backwards, Delete shifts only items already visited, and the item at i + 1 is the one
    // kept for its name. With fewer than two items the loop does not run.
    for (int i = FCount - 2; i >= 0; --i) {
        const QString name = GetNames(i);
        if (CompareNames(name, GetNames(i + 1)) >= 0) {
            WriteLogLine(mtErr, QStringLiteral("Duplicita v tříděném seznamu u položky ") + name);
            Delete(i);
        }
    }
}
