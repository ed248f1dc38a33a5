/*
 * Splits marked-up text into words and tags, wraps them into lines inside a rectangle and draws
 * them with a painter. DrawHTMLText answers blank text itself and otherwise runs a THTMLText,
 * whose Run lays out line after line from the token list. A line is walked once to measure it and
 * find its last token, then, unless only measuring is wanted, walked again from the same starting
 * font to draw it, since alignment needs the finished width. Both walks go through interpret,
 * which changes the shared font state as it meets tags, so tokens must be taken in order.
 */
#include "kernel/controls/HtmlText.h"

#include "kernel/base/Format.h"
#include "kernel/controls/Resources.h"

#include <QFontMetrics>
#include <QStringList>
#include <cmath>

namespace {

// tkStyle also covers tabs, which move the pen inside interpret itself. tkUnknown is a complete
// tag without a meaning here; both walks pass over it, so it takes no room and is not drawn.
enum TTokenKind { tkWord, tkBreak, tkStyle, tkIcon, tkUnknown };

// A font as the canvas has it: the face with its colour.
struct TCanvasFont
{
    QFont Font;
    QColor Color;
};

// A blank stays at the end of its word, so drawing the tokens one after another reproduces the
// spacing: "a b<b>c" gives "a ", "b", "<b>", "c".
QStringList tokenize(const QString& text)
{
    QStringList tokens;
    auto splitWords = [&tokens](QStringView s) {
        QString word;
        for (const QChar c : s) {
            if (c == QLatin1Char(' ')) {
                tokens.append(word + c);
                word.clear();
            } else if (c == QChar(10)) {
                // The word is added even when empty. It then counts as a word of its line, so on a
                // blank line after the first it is this word, not the break, that moves the
                // baseline down.
                tokens.append(word);
                tokens.append(QStringLiteral("<br>"));
                word.clear();
            } else if (c != QChar(13)) {
                word += c;
            }
        }
        if (!word.isEmpty())
            tokens.append(word);
    };
    QStringView rest(text);
    while (!rest.isEmpty()) {
        const qsizetype lt = rest.indexOf(QLatin1Char('<'));
        if (lt < 0) {
            splitWords(rest);
            break;
        }
        if (lt == 0) {
            const qsizetype gt = rest.indexOf(QLatin1Char('>'));
            if (gt < 0) {
                // With no closing ">" the rest is ordinary words, so "a < b" keeps its sign and
                // becomes "a ", "< ", "b".
                splitWords(rest);
                break;
            }
            tokens.append(rest.left(gt + 1).toString());
            rest = rest.mid(gt + 1);
        } else {
            splitWords(rest.left(lt));
            rest = rest.mid(lt);
        }
    }
    return tokens;
}

// The value of an attribute of a tag: after "name=" up to a blank or ">", or
// between double quotes.
QString attribute(const QString& token, const QString& lowered, const QString& name)
{
    // The name is sought in the lowered copy but the value is cut from the original at the same
    // position, so tags match in either case while the value keeps its spelling.
    const qsizetype p = lowered.indexOf(name);
    if (p < 0)
        return QString();
    QStringView v = QStringView(token).mid(p + name.size());
    if (v.startsWith(QLatin1Char('"'))) {
        v = v.mid(1);
        qsizetype end = 0;
        while (end < v.size() && v[end] != QLatin1Char('"') && v[end] != QLatin1Char('>'))
            ++end;
        return v.left(end).toString();
    }
    qsizetype end = 0;
    while (end < v.size() && v[end] != QLatin1Char(' ') && v[end] != QLatin1Char('>'))
        ++end;
    return v.left(end).toString();
}

// Good for one Run: the token list is altered on the way (a label removed, long words split, dots
// appended) and the line counters are not reset. It works directly on the caller's painter and
// rectangle.
class THTMLText
{
public:
    THTMLText(QPainter& canvas, const QString& text, QRect& rect, int flags, double spacing, int firstIndent,
              int indent)
        : FTokens(tokenize(text)), FCanvas(canvas), FRect(rect), FFlags(flags), FSpacing(spacing),
          FFirstIndent(firstIndent), FIndent(indent)
    {
        FBase = {canvas.font(), canvas.pen().color()};
        FLast = FBase;
        FCur = FBase;
        // Taken before a tag can change the canvas font, so htFixedLine keeps the base font's
        // height throughout: a height of 15 with spacing 1.2 gives 18.
        FFixedLineHeight = static_cast<int>(std::lround(textHeight() * FSpacing));
        // The dots are not counted in FX, from which the aligned starting position is computed, so
        // an aligned line with dots would run past the right edge.
        if (FFlags & (htRightAlign | htCenter))
            FFlags &= ~htDotLeader;
    }

    bool Run()
    {
        const int entryBottom = FRect.bottom();
        FBaseLine = FRect.top();
        bool more = true;
        while (more) {
            more = layoutLine();
            if (more) {
                ++FLine;
                FWordsOnLine = 0;
            }
        }
        // FRect is the caller's rectangle and its right edge is the wrap limit during layout, so
        // the results may be written only after the last line.
        FRect.setRight(FWidest);
        FRect.setBottom(FBaseLine);
        setFont(FBase);
        return entryBottom >= FBaseLine;
    }

private:
    bool measureOnly() const { return (FFlags & htMeasureOnly) != 0; }

    void setFont(const TCanvasFont& f)
    {
        // FCur and the painter must change together, because widths and heights are measured with
        // the painter's font. Of the pen, only the colour is replaced.
        FCur = f;
        FCanvas.setFont(f.Font);
        QPen pen = FCanvas.pen();
        pen.setColor(f.Color);
        FCanvas.setPen(pen);
    }
    void applyFont() { setFont(FCur); }

    int textHeight() const { return QFontMetrics(FCanvas.font(), FCanvas.device()).height(); }
    int textWidth(const QString& s) const
    {
        return QFontMetrics(FCanvas.font(), FCanvas.device()).horizontalAdvance(s);
    }

    // Interprets a token, applying its change of style at once.
    TTokenKind interpret(const QString& token, bool drawing, int& penX)
    {
        if (token.isEmpty() || !token.startsWith(QLatin1Char('<')))
            return tkWord;
        const QString t = token.toLower();
        if (t.contains(QLatin1String("<plaintext>"))) {
            FPlain = true;
            return tkStyle;
        }
        if (t.contains(QLatin1String("</plaintext>"))) {
            FPlain = false;
            return tkStyle;
        }
        // In plain mode other tags count as words. The closing tag has to be tested before this
        // point, or plain mode could not end.
        if (FPlain)
            return tkWord;
        if (t.contains(QLatin1String("<br>")))
            return tkBreak;
        struct StyleTag
        {
            const char* on;
            const char* off;
            void (QFont::*set)(bool);
        };
        static const StyleTag styles[] = {{"<b>", "</b>", &QFont::setBold},
                                          {"<i>", "</i>", &QFont::setItalic},
                                          {"<u>", "</u>", &QFont::setUnderline},
                                          {"<s>", "</s>", &QFont::setStrikeOut}};
        for (const StyleTag& s : styles) {
            if (t.contains(QLatin1String(s.on)) || t.contains(QLatin1String(s.off))) {
                (FCur.Font.*s.set)(t.contains(QLatin1String(s.on)));
                applyFont();
                return tkStyle;
            }
        }
        if (t.contains(QLatin1String("<font"))) {
            // One font is remembered, not a stack: the closing tag returns to the state before the
            // latest opening one, also undoing bold or italic switched on in between.
            FLast = FCur;
            const QString face = attribute(token, t, QStringLiteral("face="));
            if (!face.isEmpty() && face != FCur.Font.family())
                FCur.Font.setFamily(face);
            const QString size = attribute(token, t, QStringLiteral("size="));
            if (!size.isEmpty()) {
                // A size that is not a whole number falls back to the base font's size; zero and
                // negative sizes change nothing.
                bool ok = false;
                int points = size.toInt(&ok);
                if (!ok)
                    points = qRound(FBase.Font.pointSizeF());
                if (points != qRound(FCur.Font.pointSizeF()) && points > 0)
                    FCur.Font.setPointSize(points);
            }
            const QString color = attribute(token, t, QStringLiteral("color="));
            if (!color.isEmpty()) {
                const QColor c = HtmlColorToColor(color);
                if (c != FCur.Color)
                    FCur.Color = c;
            }
            applyFont();
            return tkStyle;
        }
        if (t.contains(QLatin1String("</font>"))) {
            setFont(FLast);
            return tkStyle;
        }
        if (t.contains(QLatin1String("<tab="))) {
            QString v = attribute(token, t, QStringLiteral("<tab="));
            // The position counts from the rectangle's left edge, not from the pen, so a tab can
            // also move backwards. With left 10, a value of 12.5 rounds to 13 and gives x = 23.
            // The measuring walk moves FX, the drawing walk penX.
            v.replace(FormatSettings().DecimalSeparator, QLatin1Char('.'));
            bool ok = false;
            double value = v.toDouble(&ok);
            if (!ok)
                value = 0;
            if (value > 0 && value < FRect.right()) {
                const int x = FRect.left() + static_cast<int>(std::lround(value * FTabUnit));
                if (drawing)
                    penX = x;
                else
                    FX = x;
            }
            return tkStyle;
        }
        if (t.contains(QLatin1String("<icon=")))
            return tkIcon;
        // At least one character must stand between the brackets for a tag: "<>" has its ">" at
        // index 1 and is drawn as a word.
        return token.indexOf(QLatin1Char('>')) >= 2 ? tkUnknown : tkWord;
    }

    // Lays out one line; false when the text has ended.
    bool layoutLine()
    {
        const int indent = FRect.left() + (FLine == 1 ? FFirstIndent : FIndent);
        FX = indent;
        const int startBaseLine = FBaseLine;
        // The measuring walk changes font and plain mode, so drawLine needs the state from the
        // start of the line to replay the same tokens.
        const TCanvasFont startFont = FCur;
        const bool startPlain = FPlain;
        const int firstToken = FLastToken + 1;
        bool textEnded = FLastToken + 1 >= FTokens.size();
        int dummyPen = 0;

        while (!textEnded && FLastToken + 1 < FTokens.size()) {
            const int i = FLastToken + 1;
            const TTokenKind kind = interpret(FTokens[i], false, dummyPen);
            if (kind == tkBreak) {
                FLastToken = i;
                // On later lines the words have already moved the baseline; a line without any has
                // to be given its height by the break.
                if (FWordsOnLine == 0)
                    FBaseLine += (FFlags & htFixedLine) ? FFixedLineHeight
                                                        : static_cast<int>(std::lround(textHeight() * FSpacing));
                // A break that is the last token ends the text without opening another line.
                textEnded = FLastToken + 1 >= FTokens.size();
                break;
            }
            if (kind == tkWord) {
                // The label is drawn during layout, ending at the left edge: left 40 and a width
                // of 12 put it at 28. Removing its token keeps it out of the line's width and the
                // drawing walk. It still counts as a word, so this happens once.
                if ((FFlags & htHangLabel) && FLine == 1 && FWordsOnLine == 0) {
                    if (!measureOnly()) {
                        const QString label = FTokens[i].trimmed();
                        FCanvas.drawText(QPoint(FRect.left() - textWidth(label), FBaseLine), label);
                    }
                    ++FWordsOnLine;
                    FTokens.removeAt(i);
                    if (FLastToken + 1 >= FTokens.size()) {
                        textEnded = true;
                        break;
                    }
                    continue;
                }
                int width = textWidth(FTokens[i]);
                if (FX + width > FRect.right()) {
                    // A line that already holds something leaves the word for the next one; on an
                    // empty line it must be cut, or no line could ever take it.
                    if (FWordsOnLine > 0)
                        break;
                    splitWord(i, indent, width);
                    width = textWidth(FTokens[i]);
                }
                ++FWordsOnLine;
                FX += width;
                FWidest = qMax(FWidest, FX);
                // The first line stays on the given top. Later lines drop by their tallest word:
                // from baseline 20, words 14 and 18 high give 38, whatever their order.
                if (FLine > 1) {
                    const int lineHeight = (FFlags & htFixedLine)
                        ? FFixedLineHeight
                        : static_cast<int>(std::lround(textHeight() * FSpacing));
                    FBaseLine = qMax(FBaseLine, startBaseLine + lineHeight);
                }
            } else if (kind == tkIcon) {
                ++FWordsOnLine;
                // An icon is placed without a wrap test, but it counts as a word, so a following
                // word that does not fit moves to the next line.
                FX += 16;
                FWidest = qMax(FWidest, FX);
            }
            FLastToken = i;
            if (FLastToken + 1 >= FTokens.size()) {
                if (FFlags & htDotLeader) {
                    // The dots become the last token so that drawLine includes them; FWidest is
                    // not raised, so the returned right edge leaves them out.
                    FTokens.append(dotLeader());
                    FLastToken = static_cast<int>(FTokens.size()) - 1;
                }
                textEnded = true;
            }
        }
        if (!textEnded && FLastToken + 1 >= FTokens.size())
            textEnded = true;

        if (!measureOnly())
            drawLine(firstToken, indent, startFont, startPlain);
        return !textEnded;
    }

    void drawLine(int firstToken, int indent, const TCanvasFont& startFont, bool startPlain)
    {
        setFont(startFont);
        FPlain = startPlain;
        int penX;
        // FX - indent is the line's width. With indent 10, FX 70 and right 100, a right-aligned
        // line starts at 40 and a centred one at 25.
        if (FFlags & htRightAlign)
            penX = FRect.right() + indent - FX;
        else if (FFlags & htCenter)
            penX = indent + (FRect.right() - FX) / 2;
        else
            penX = indent;
        for (int i = firstToken; i <= FLastToken && i < FTokens.size(); ++i) {
            const QString& token = FTokens[i];
            const TTokenKind kind = interpret(token, true, penX);
            if (kind == tkBreak)
                break;
            if (kind == tkWord) {
                FCanvas.drawText(QPoint(penX, FBaseLine), token);
                penX += textWidth(token);
            } else if (kind == tkIcon) {
                const QString t = token.toLower();
                bool ok = false;
                int image = attribute(token, t, QStringLiteral("<icon=")).toInt(&ok);
                if (!ok)
                    image = 0;
                // Without an image list nothing is drawn, yet the 16 pixels are still skipped,
                // keeping the text where it was measured.
                if (const TBtnImageList* images = SharedButtonImages())
                    images->Draw(FCanvas, image, penX - 1, FBaseLine - 14, true);
                penX += 16;
            }
        }
    }

    void splitWord(int i, int indent, int width)
    {
        const QString word = FTokens[i];
        const int available = FRect.right() - indent;
        // The first guess is proportional and 5% generous, then shortened until it fits. For 20
        // characters of 10 pixels each and 100 available, it starts at 11 and ends at 9, as the
        // part must stay narrower than the space. One character is always kept, so the layout
        // advances.
        int n = static_cast<int>(std::lround(word.size() * static_cast<double>(available) / qMax(width, 1) * 1.05));
        n = qBound(1, n, static_cast<int>(word.size()));
        while (n > 1 && textWidth(word.left(n)) >= available)
            --n;
        if (n >= word.size())
            return;
        FTokens[i] = word.left(n);
        // The remainder becomes the next token and is measured like any other word, so it may be
        // split again on the next line.
        FTokens.insert(i + 1, word.mid(n));
    }

    QString dotLeader() const
    {
        QString leader = QStringLiteral(" ");
        // With 50 pixels left and blank and dot 4 wide each, this gives the blank and 11 dots, 48
        // in all; with no room just the blank remains.
        while (textWidth(leader + QLatin1Char('.')) <= FRect.right() - FX)
            leader += QLatin1Char('.');
        return leader;
    }

    QStringList FTokens;
    QPainter& FCanvas;
    QRect& FRect;
    int FFlags;
    double FSpacing;
    int FFirstIndent;
    int FIndent;
    const double FTabUnit = 1.0;
    int FFixedLineHeight = 0;
    int FLine = 1;
    // Index of the last token taken; -1 before the first, so the next line starts at FLastToken +
    // 1.
    int FLastToken = -1;
    int FX = 0;
    int FWidest = 0;
    // Also counts icons and the hanging label; Run sets it back to zero for each new line.
    int FWordsOnLine = 0;
    int FBaseLine = 0;
    bool FPlain = false;
    TCanvasFont FBase;
    TCanvasFont FLast;
    TCanvasFont FCur;
};

struct TNamedColor
{
    const char* Name;
    // Written as 0xRRGGBB with no alpha; QColor::fromRgb ignores the alpha bits and yields an
    // opaque colour.
    QRgb Rgb;
};

// The colour identifiers of the platform, the system colours as a default
// Windows scheme has them.
const TNamedColor namedColors[] = {
    {"clblack", 0x000000},        {"clmaroon", 0x800000},     {"clgreen", 0x008000},
    {"clolive", 0x808000},        {"clnavy", 0x000080},       {"clpurple", 0x800080},
    {"clteal", 0x008080},         {"clgray", 0x808080},       {"clsilver", 0xC0C0C0},
    {"clred", 0xFF0000},          {"cllime", 0x00FF00},       {"clyellow", 0xFFFF00},
    {"clblue", 0x0000FF},         {"clfuchsia", 0xFF00FF},    {"claqua", 0x00FFFF},
    {"clwhite", 0xFFFFFF},        {"clmoneygreen", 0xC0DCC0}, {"clskyblue", 0xA6CAF0},
    {"clcream", 0xFFFBF0},        {"clmedgray", 0xA0A0A4},    {"clltgray", 0xC0C0C0},
    {"cldkgray", 0x808080},       {"clwindowtext", 0x000000}, {"clwindow", 0xFFFFFF},
    {"clbtnface", 0xF0F0F0},      {"clbtntext", 0x000000},    {"clhighlight", 0x0078D7},
    {"clhighlighttext", 0xFFFFFF}, {"clgraytext", 0x6D6D6D},  {"clinfobk", 0xFFFFE1},
    {"clinfotext", 0x000000},     {"clcaptiontext", 0x000000}, {"clbtnshadow", 0xA0A0A0},
    {"clbtnhighlight", 0xFFFFFF}, {"clwindowframe", 0x646464}, {"clmenu", 0xF0F0F0},
    {"clmenutext", 0x000000},     {"clhotlight", 0x0066CC},
};

} // namespace

QColor HtmlColorToColor(const QString& Value)
{
    const QString v = Value.toLower();
    for (const TNamedColor& c : namedColors) {
        const QLatin1String name(c.Name);
        if (v == name || QStringLiteral("cl") + v == name)
            return QColor::fromRgb(c.Rgb);
    }
    if (Value.size() >= 7) {
        bool ok = false;
        // The first character is skipped whatever it is and six hex digits are read, so "#0000FF"
        // gives blue. Names are tried first, and anything after the sixth digit is ignored.
        const uint rgb = QStringView(Value).mid(1, 6).toUInt(&ok, 16);
        if (ok)
            return QColor::fromRgb(static_cast<QRgb>(rgb));
    }
    return QColor(Qt::black);
}

bool DrawHTMLText(QPainter& Canvas, const QString& Text, QRect& Rect, int Flags, double LineSpacing,
                  int FirstIndent, int Indent)
{
    // This copy serves only to detect blank text; the engine receives Text with its outer blanks,
    // which take up width.
    QString trimmed = Text;
    while (!trimmed.isEmpty() && trimmed.front() <= QLatin1Char(' '))
        trimmed.remove(0, 1);
    while (!trimmed.isEmpty() && trimmed.back() <= QLatin1Char(' '))
        trimmed.chop(1);
    if (trimmed.isEmpty()) {
        // Blank text counts as fitting and has no height; the right edge stays as the caller set
        // it.
        Rect.setBottom(Rect.top());
        return true;
    }
    THTMLText engine(Canvas, Text, Rect, Flags, LineSpacing, FirstIndent, Indent);
    return engine.Run();
}
