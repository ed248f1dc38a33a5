/*
 * Turns text found in pictures into pieces for XML and pulls dates out of it. The functions share
 * no state and change only copies; a forbidden character becomes one dot instead of being dropped.
 */
#include "kernel/documents/metadata/MetadataText.h"

namespace {

bool XmlAllows(QChar C) { return C.unicode() >= 32 || C == u'\t' || C == u'\n' || C == u'\r'; }

} // namespace

QString MakePrintable(const QString& Text)
{
    QString s = Text.left(50);
    for (QChar& c : s)
        if (c.unicode() < 32)
            c = u'.';
    return s;
}

QString MetadataXmlText(const QString& Text)
{
    QString s;
    s.reserve(Text.size());
    for (const QChar c : Text) {
        // One pass over the source, so the ampersand of an inserted entity is not escaped again.
        switch (c.unicode()) {
        case '&': s += QStringLiteral("&amp;"); break;
        case '<': s += QStringLiteral("&lt;"); break;
        case '>': s += QStringLiteral("&gt;"); break;
        case '"': s += QStringLiteral("&quot;"); break;
        default: s += XmlAllows(c) ? c : QChar(u'.');
        }
    }
    return s;
}

QString MetadataCData(const QString& Text)
{
    QString s = Text;
    // "a]]>b" ends up as <![CDATA[a]]]]><![CDATA[>b]]>, which reads back as the original text.
    s.replace(QStringLiteral("]]>"), QStringLiteral("]]]]><![CDATA[>"));
    for (QChar& c : s)
        if (!XmlAllows(c))
            c = u'.';
    return QStringLiteral("<![CDATA[") + s + QStringLiteral("]]>");
}

TDateTime MetadataDigitsToDateTime(const QString& Text, const int (&Starts)[6])
{
    int v[6];
    for (int i = 0; i < 6; ++i) {
        // Starts of 0, 5, 8, 11, 14 and 17 fit "2024:03:05 10:20:30".
        const int length = i == 0 ? 4 : 2;
        if (Starts[i] + length > Text.size())
            return 0;
        bool ok = false;
        v[i] = Text.mid(Starts[i], length).toInt(&ok);
        if (!ok)
            return 0;
    }
    TDateTime result = 0;
    return TryEncodeDateTime(v[0], v[1], v[2], v[3], v[4], v[5], 0, result) ? result : 0;
}
