/*
 * Turns level links into configuration text and back, and names the element types the imports
 * accept.
 */
#include "kernel/exchange/dgn/DgnImportTypes.h"

#include <limits>

tSetOfDgnKind DgnImportableKinds()
{
    return tSetOfDgnKind{2, 3, 4, 6, 7, 11, 12, 14, 15, 16, 17, 21, 22, 35, 36};
}

QString DgnLevelLinkToText(const TDgnLevelLinkRec& Link)
{
    return QString::number(Link.DGNLevel) + u'=' + QString::number(Link.GrfLevel);
}

namespace {

// Parsed as a wide signed number and then checked against the target type, so "300" for a uint8_t
// gives 0 instead of wrapping to 44.
template <class T>
T numberOr0(const QString& Text)
{
    bool ok = false;
    const qlonglong v = Text.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > qlonglong(std::numeric_limits<T>::max()))
        return 0;
    return T(v);
}

} // namespace

TDgnLevelLinkRec DgnLevelLinkFromText(const QString& Text)
{
    TDgnLevelLinkRec link;
    // First and last "=" may differ: "5=x=12" gives level 5 and destination 12, and the middle is
    // ignored.
    const int first = int(Text.indexOf(u'='));
    const int last = int(Text.lastIndexOf(u'='));
    const QString before = first < 0 ? Text : Text.left(first);
    const QString after = last < 0 ? Text : Text.mid(last + 1);
    link.DGNLevel = numberOr0<uint8_t>(before);
    link.GrfLevel = numberOr0<uint16_t>(after);
    return link;
}

QString DgnNamedLevelLinkToText(const TDgnLevelLinkRec& Link)
{
    return DgnLevelLinkToText(Link) + u'\\' + Link.GrfName;
}

TDgnLevelLinkRec DgnNamedLevelLinkFromText(const QString& Text)
{
    // The name is everything after the first backslash: a level's long
    // name holds backslashes and may hold "=".
    const int slash = int(Text.indexOf(u'\\'));
    // The name is cut off first, because an "=" inside it would otherwise be taken for the last
    // one.
    TDgnLevelLinkRec link = DgnLevelLinkFromText(slash < 0 ? Text : Text.left(slash));
    link.GrfName = slash < 0 ? Text : Text.mid(slash + 1);
    return link;
}
