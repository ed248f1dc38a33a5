/*
 * Converts switch lists to text and back, and looks up one entry by Id. Writer and reader share
 * the fixed entry width, so the reader finds fields by position instead of searching for
 * separators. Both log bad data and carry on. A lookup needs ascending order, which the reader
 * establishes only when asked to sort.
 */
#include "kernel/base/WindowChecks.h"

#include "kernel/base/Exceptions.h"
#include "kernel/base/HeapSort.h"
#include "kernel/base/Log.h"

namespace {

constexpr int EntryLength = 12;   // "," + six digits + "=" + four windows

// The run time's reading of a whole number: blanks before it, a sign, digits.
int32_t ParseId(const QString& Text)
{
    const QString t = Text.trimmed();
    bool ok = false;
    const int v = t.toInt(&ok, 10);
    // trimmed() also drops blanks at the end, so these are tested on the original text: "    42"
    // reads as 42, "42    " raises.
    if (!ok || Text.endsWith(QLatin1Char(' ')))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(Text));
    return v;
}

} // namespace

QString WindowChecksToStr(const TWindowCheckArray& List)
{
    // This leading "0" is the format mark the reader checks for; an empty list therefore gives
    // "0", not an empty text.
    QString result = QStringLiteral("0");
    result.reserve(1 + EntryLength * List.size());
    for (const TWindowCheckRec& e : List) {
        if (e.Id < WindowCheckIdMin || e.Id > WindowCheckIdMax) {
            WriteLogLine(mtErr, QStringLiteral("WindowChecksToStr: číslo položky %1 se nevejde do šesti číslic, "
                                               "její přepínače oken nebyly uloženy")
                                    .arg(e.Id));
            continue;
        }
        result += QLatin1Char(',') + QStringLiteral("%1").arg(e.Id, 6, 10, QLatin1Char('0')) + QLatin1Char('=');
        for (int w = 0; w < WinIDCount; ++w)
            result += e.Check[w] ? QChar(u'1' + w) : QChar(u'0');
    }
    return result;
}

void StrToWindowChecks(const QString& Text, bool Sort, TWindowCheckArray& List)
{
    List.clear();
    if (Text.isEmpty())
        return;
    try {
        if (Text[0] != QLatin1Char('0'))
            throw Exception(QStringLiteral("Neznámý formát"));
        const qsizetype count = (Text.size() - 1) / EntryLength;
        List.resize(count);
        // "0,000042=1030" has 13 characters: count is 12 / 12 = 1 and 1 * 12 + 1 = 13 fits. On a
        // mismatch the list already has count zeroed entries.
        if (Text.size() != count * EntryLength + 1)
            throw Exception(QStringLiteral("Chybná délka textu"));
        for (qsizetype i = 0; i < count; ++i) {
            const qsizetype at = EntryLength * i + 1;
            if (Text[at] != QLatin1Char(',') || Text[at + 7] != QLatin1Char('='))
                throw Exception(QStringLiteral("Chybný znak v textu"));
            TWindowCheckRec& e = List[i];
            e.Id = ParseId(Text.mid(at + 1, 6));
            // Only the window's own digit sets it; "2" in the place of window 0 reads as off.
            for (int w = 0; w < WinIDCount; ++w)
                e.Check[w] = Text[at + 8 + w] == QChar(u'1' + w);
        }
    } catch (const Exception& e) {
        WriteLogLine(mtErr, QStringLiteral("StrToWindowChecks: %1 (%2)").arg(e.Message(), Text));
    }
    // Runs after a caught error too, so a partly read list is still in order for FindWindowCheck.
    if (Sort)
        HeapSort(
            int(List.size()), [&List](int a, int b) { List.swapItemsAt(a, b); },
            [&List](int a, int b) { return List[a].Id < List[b].Id ? -1 : List[a].Id > List[b].Id ? 1 : 0; });
}

TWindowCheck FindWindowCheck(const TWindowCheckArray& List, int32_t Id, bool Default)
{
    const int i = SortedIndexOf(int(List.size()), [&](int k) { return List[k].Id < Id ? -1 : List[k].Id > Id ? 1 : 0; });
    if (i >= 0)
        return List[i].Check;
    TWindowCheck all;
    all.fill(Default);
    return all;
}
