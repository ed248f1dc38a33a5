/*
 * Turns lists of codes into delimited text and measures how deep an item lies by following parent
 * codes.
 */
#include "kernel/browsers/CodeBookTypes.h"

QString CodeSetToStr(const TInt64DynArray& Codes)
{
    if (Codes.isEmpty())
        return QString();
    const QString sep = QStringLiteral(";");
    return sep + ArrayToStrInt64(Codes, sep) + sep;
}

int CodeBookItemLevel(const TCodeBookRecs& Items, int Index, int Limit)
{
    if (Limit <= 0 || Index < 0 || Index >= int(Items.size()))
        return 0;
    const int64_t parent = Items[size_t(Index)].ParentCode;
    if (parent == 0)
        return 0;
    // Stands when no item carries the parent's code: with Limit 5, an orphan's child gets 4 + 1 =
    // 5.
    int result = Limit;
    for (int i = 0; i < int(Items.size()); ++i)
        if (Items[size_t(i)].Code == parent)
            result = CodeBookItemLevel(Items, i, Limit - 1) + 1;
    return result;
}
