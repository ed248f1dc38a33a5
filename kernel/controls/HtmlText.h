#pragma once
// Drawing of short texts with a small HTML-like mark-up: <B>, <I>, <U>, <S>,
// <FONT face= size= color=>, <BR>, <TAB=x>, <ICON=n> and <PlainText>, with
// word wrapping, alignment and measuring.
#include <QColor>
#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

// Flags of DrawHTMLText, combined by addition.
enum {
    htRightAlign = 1,   // each line right-aligned within [left + indent, right]
    htCenter = 2,       // each line centred
    htMeasureOnly = 4,  // nothing is drawn
    htDotLeader = 8,    // the rest of the last line filled with dots (not with 1 or 2)
    htFixedLine = 16,   // every line as high as "Hy" of the font at the call
    htHangLabel = 32,   // the first word hangs left of the rectangle
};

// The text colour goes with the font, as on a canvas: the painter's pen
// colour is the colour of the base font.
//
// Rect is read and written as four edges (left(), top(), right(), bottom()
// and their setters; its width is not used). On entry Top is the baseline
// of the first line, Right the wrap limit and Bottom the lowest allowed
// baseline. On return Right is the widest line end reached and Bottom the
// last baseline. True when the text fits above the Bottom given.
// The painter's font and pen are as at the call afterwards.
bool DrawHTMLText(QPainter& Canvas, const QString& Text, QRect& Rect, int Flags, double LineSpacing,
                  int FirstIndent, int Indent);

// Reads a colour as the mark-up writes it: a colour identifier ("clNavy"),
// the same without "cl" ("navy"), or "#RRGGBB"; black otherwise.
QColor HtmlColorToColor(const QString& Value);
