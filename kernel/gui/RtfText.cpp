#include "kernel/gui/RtfText.h"

#include <QColor>
#include <QMap>
#include <QStringList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include <cmath>
#include <vector>

namespace {

// One text character in RTF: the three special ones escaped, ASCII as it
// is, everything else as a signed 16-bit \uN with "?" for readers that do
// not know it. Characters beyond the basic plane come as their two halves.
void appendEscaped(QString& Out, const QString& Text)
{
    for (const QChar c : Text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            Out += QLatin1Char('\\');
            Out += c;
        } else if (u == QChar::LineSeparator || u == '\n') {
            // The space after the control word ends it and is not text; the reader drops it again.
            Out += QStringLiteral("\\line ");
        } else if (u == '\t') {
            Out += QStringLiteral("\\tab ");
        } else if (u >= 0x20 && u < 0x80) {
            Out += c;
        } else if (u < 0x20) {
            // Other control characters have no place in a log line.
        } else {
            Out += QStringLiteral("\\u") + QString::number(int(short(u))) + QLatin1Char('?');
        }
    }
}

// Gives the position of Value and appends it first when it is missing. Entries are not moved or
// removed, so numbers already written into the body stay right.
int indexOf(QStringList& List, const QString& Value)
{
    const qsizetype i = List.indexOf(Value);
    if (i >= 0)
        return int(i);
    List << Value;
    return int(List.size() - 1);
}

} // namespace

// The body is built before the header because the tables are complete only after the last fragment
// has been seen.
QString DocumentToRtf(const QTextDocument& Document)
{
    QStringList fonts;
    QStringList colours; // "\redR\greenG\blueB"
    const QString defaultFamily = Document.defaultFont().family();
    // Puts the default family at index 0, which is the font that \deff0 in the header names.
    indexOf(fonts, defaultFamily);
    QString body;
    for (QTextBlock block = Document.begin(); block.isValid(); block = block.next()) {
        // The paragraph mark goes between blocks, not after the last one, so reading the text back
        // does not add an empty paragraph.
        if (block != Document.begin())
            body += QStringLiteral("\\par\n");
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid())
                continue;
            const QTextCharFormat f = fragment.charFormat();
            QString family = f.fontFamilies().toStringList().value(0);
            if (family.isEmpty())
                family = defaultFamily;
            // The size comes from the fragment, else from the document's default font, else it is
            // 10. Qt reports zero or a negative number when no point size is set, for example for
            // a font sized in pixels.
            double size = f.fontPointSize();
            if (size <= 0)
                size = Document.defaultFont().pointSizeF();
            if (size <= 0)
                size = 10;
            const QColor colour = f.foreground().style() == Qt::NoBrush ? QColor(Qt::black) : f.foreground().color();
            // One is added because entry 0 of the colour table is the empty automatic colour; the
            // first colour found is therefore \cf1.
            const int colourIndex =
                indexOf(colours, QStringLiteral("\\red%1\\green%2\\blue%3")
                                     .arg(colour.red())
                                     .arg(colour.green())
                                     .arg(colour.blue())) +
                1;
            // Each fragment gets a group of its own, so its formatting ends at the closing brace
            // and needs no switching off. Sizes are in half points: 10.5 is written as \fs21.
            body += QStringLiteral("{\\f%1\\fs%2\\cf%3")
                        .arg(indexOf(fonts, family))
                        .arg(int(std::lround(size * 2)))
                        .arg(colourIndex);
            if (f.fontWeight() >= QFont::Bold)
                body += QStringLiteral("\\b");
            if (f.fontItalic())
                body += QStringLiteral("\\i");
            if (f.fontUnderline())
                body += QStringLiteral("\\ul");
            if (f.fontStrikeOut())
                body += QStringLiteral("\\strike");
            // Ends the last control word. Without it a text beginning with a digit would run into
            // the number: \cf1 and "5" would read as \cf15.
            body += QLatin1Char(' ');
            appendEscaped(body, fragment.text());
            body += QLatin1Char('}');
        }
    }
    QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1250\\deff0\\uc1\n{\\fonttbl");
    for (int i = 0; i < fonts.size(); ++i) {
        rtf += QStringLiteral("{\\f%1\\fnil\\fcharset238 ").arg(i);
        appendEscaped(rtf, fonts[i]);
        rtf += QStringLiteral(";}");
    }
    // The semicolon standing alone is the empty entry 0 that the colour numbers in the body allow
    // for.
    rtf += QStringLiteral("}\n{\\colortbl ;");
    for (const QString& c : colours)
        rtf += c + QLatin1Char(';');
    rtf += QStringLiteral("}\n");
    rtf += body;
    rtf += QStringLiteral("\n}\n");
    return rtf;
}

// --- reading -------------------------------------------------------------------

namespace {

struct TRtfState
{
    QTextCharFormat Format;
    int Skip = 0;          // characters still to skip after \uN
    int Uc = 1;            // how many replacement characters follow \uN
    bool Destination = false; // font or colour table, or an unknown destination
    enum { dNone, dFonts, dColours, dOther } Kind = dNone;
    int FontNumber = -1;
};

} // namespace

bool RtfToDocument(const QString& Rtf, QTextDocument& Document)
{
    const QString text = Rtf.trimmed();
    // Checked before the document is cleared, so a text that is refused leaves the old content in
    // place.
    if (!text.startsWith(QStringLiteral("{\\rtf")))
        return false;
    Document.clear();
    QTextCursor cursor(&Document);
    std::vector<TRtfState> stack;
    TRtfState state;
    QMap<int, QString> fonts;
    QString fontName;
    // Starts with black at index 0, so \cf0 works even in a text without a colour table.
    std::vector<QColor> colours{QColor(Qt::black)};
    int red = 0, green = 0, blue = 0;
    int colourEntries = 0;
    bool colourGiven = false;
    QString pending;
    // Sends the buffered text where the current state directs it: to the font name inside the font
    // table, nowhere inside other destinations, otherwise into the document with the current
    // format. It has to run before that state changes, or the text would get the format that
    // follows it.
    auto flush = [&] {
        if (pending.isEmpty())
            return;
        if (state.Kind == TRtfState::dFonts) {
            fontName += pending;
        } else if (!state.Destination) {
            cursor.insertText(pending, state.Format);
        }
        pending.clear();
    };
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (c == u'{') {
            flush();
            stack.push_back(state);
            state.Skip = 0;
            ++i;
        } else if (c == u'}') {
            flush();
            // A group in the font table ends here. For {\f0\fnil Arial;} the number is 0 and the
            // buffered name "Arial;", so font 0 becomes "Arial".
            if (state.Kind == TRtfState::dFonts && state.FontNumber >= 0) {
                if (fontName.endsWith(QLatin1Char(';')))
                    fontName.chop(1);
                fonts[state.FontNumber] = fontName.trimmed();
                fontName.clear();
            }
            // A closing brace without an opening one ends the reading; what was read before it
            // stays.
            if (stack.empty())
                break;
            const auto kind = state.Kind;
            state = stack.back();
            stack.pop_back();
            // Forgets the number in the surrounding font table state, so that its own closing
            // brace does not store another entry.
            if (kind == TRtfState::dFonts && state.Kind == TRtfState::dFonts)
                state.FontNumber = -1;
            ++i;
        } else if (c == u'\\') {
            ++i;
            if (i >= n)
                break;
            const QChar d = text[i];
            if (d == u'\\' || d == u'{' || d == u'}') {
                // An escaped character counts as one replacement character when some are still to
                // be skipped.
                if (state.Skip > 0)
                    --state.Skip;
                else
                    pending += d;
                ++i;
                continue;
            }
            if (d == u'*') {
                // Marks the group as one whose text is dropped. The closing brace restores the
                // earlier state and with it normal reading.
                state.Destination = true;
                state.Kind = TRtfState::dOther;
                ++i;
                continue;
            }
            if (d == u'\'') {
                // A code-page byte: taken as Latin-1, which covers ASCII.
                const uint v = text.mid(i + 1, 2).toUInt(nullptr, 16);
                // Steps over the quote and the two hex digits: \'e9 gives 0xE9, the letter é.
                i += 3;
                if (state.Skip > 0)
                    --state.Skip;
                else
                    pending += QChar(v);
                continue;
            }
            // A control word is a run of letters, then an optional signed number, then at most one
            // space that belongs to it. From "\fs24 abc" come "fs" and 24, and reading goes on at
            // "a".
            qsizetype start = i;
            while (i < n && text[i].isLetter())
                ++i;
            const QString word = text.mid(start, i - start);
            start = i;
            if (i < n && (text[i] == u'-' || text[i].isDigit())) {
                ++i;
                while (i < n && text[i].isDigit())
                    ++i;
            }
            const QString numberText = text.mid(start, i - start);
            const bool hasNumber = !numberText.isEmpty();
            const int number = numberText.toInt();
            if (i < n && text[i] == u' ')
                ++i;
            if (word == QStringLiteral("u")) {
                // Kept with the text around it, so that the two halves of a
                // character beyond the basic plane go in together.
                if (!state.Destination)
                    pending += QChar(ushort(short(number)));
                state.Skip = state.Uc;
                continue;
            }
            if (word == QStringLiteral("uc")) {
                state.Uc = number;
                continue;
            }
            // The words below may change the format or add a break, so the text before them must
            // go in first.
            flush();
            if (word == QStringLiteral("fonttbl")) {
                state.Destination = true;
                state.Kind = TRtfState::dFonts;
            } else if (word == QStringLiteral("colortbl")) {
                // From here semicolons close colour entries. In {\colortbl ;\red255\green0\blue0;}
                // the first one leaves entry 0 black and the second adds red as entry 1, which
                // \cf1 then selects.
                state.Destination = true;
                state.Kind = TRtfState::dColours;
            } else if (state.Kind == TRtfState::dColours) {
                colourGiven = true;
                if (word == QStringLiteral("red"))
                    red = number;
                else if (word == QStringLiteral("green"))
                    green = number;
                else if (word == QStringLiteral("blue"))
                    blue = number;
            } else if (state.Kind == TRtfState::dFonts) {
                // Inside the font table \f numbers the entry being defined; in the body it selects
                // a font.
                if (word == QStringLiteral("f"))
                    state.FontNumber = number;
            } else if (word == QStringLiteral("par")) {
                if (!state.Destination)
                    cursor.insertBlock();
            } else if (word == QStringLiteral("line")) {
                if (!state.Destination)
                    cursor.insertText(QString(QChar::LineSeparator), state.Format);
            } else if (word == QStringLiteral("tab")) {
                if (!state.Destination)
                    cursor.insertText(QStringLiteral("\t"), state.Format);
            } else if (word == QStringLiteral("b")) {
                // The bare word or a number other than 0 switches bold on, and \b0 switches it
                // off; italic and strike-out work the same way.
                state.Format.setFontWeight(hasNumber && number == 0 ? QFont::Normal : QFont::Bold);
            } else if (word == QStringLiteral("i")) {
                state.Format.setFontItalic(!(hasNumber && number == 0));
            } else if (word == QStringLiteral("ul")) {
                state.Format.setFontUnderline(true);
            } else if (word == QStringLiteral("ulnone")) {
                state.Format.setFontUnderline(false);
            } else if (word == QStringLiteral("strike")) {
                state.Format.setFontStrikeOut(!(hasNumber && number == 0));
            } else if (word == QStringLiteral("fs")) {
                // Half points again: \fs21 sets 10.5. Zero or a negative number leaves the size as
                // it was.
                if (number > 0)
                    state.Format.setFontPointSize(number / 2.0);
            } else if (word == QStringLiteral("f")) {
                if (fonts.contains(number))
                    state.Format.setFontFamilies({fonts.value(number)});
            } else if (word == QStringLiteral("cf")) {
                // A number outside the table leaves the colour unchanged.
                if (number >= 0 && number < int(colours.size()))
                    state.Format.setForeground(colours[size_t(number)]);
            } else if (word == QStringLiteral("plain")) {
                state.Format = QTextCharFormat();
            }
        } else if (c == u';' && state.Kind == TRtfState::dColours) {
            // An empty first entry is the automatic colour (black here).
            if (colourEntries == 0)
                colours[0] = colourGiven ? QColor(red, green, blue) : QColor(Qt::black);
            else
                colours.push_back(QColor(red, green, blue));
            // Counted apart from the vector's size, because the vector already holds black before
            // the first entry is read.
            ++colourEntries;
            colourGiven = false;
            // A component that the next entry leaves out then counts as 0 and is not carried over
            // from this one.
            red = green = blue = 0;
            ++i;
        } else if (c == u'\r' || c == u'\n') {
            // Raw line breaks only lay out the RTF source; breaks in the text come from \par and
            // \line. The writer can therefore put a newline after each \par.
            ++i;
        } else {
            if (state.Skip > 0)
                --state.Skip;
            else if (state.Kind != TRtfState::dColours)
                pending += c;
            ++i;
        }
    }
    // Inserts what is still buffered when the input ends without its closing brace.
    flush();
    return true;
}
