#pragma once
// What the imports of design files share: the levels a drawing uses, where
// each of its levels goes in the graphic file, and the sets of element
// types and levels a run takes.
#include "kernel/base/CommonTypes.h"

#include <QList>
#include <QString>
#include <cstdint>

// A level of the drawing (1 to 63), its name and how many elements it holds.
struct TDgnLevelRec
{
    uint8_t Number = 0;
    QString Name;
    int Count = 0;
    friend bool operator==(const TDgnLevelRec&, const TDgnLevelRec&) = default;
};
using TDgnLevels = QList<TDgnLevelRec>;

// Where a level of the drawing goes: the destination level's number and,
// for creating it when missing, its name.
struct TDgnLevelLinkRec
{
    uint8_t DGNLevel = 0;
    uint16_t GrfLevel = 0;
    QString GrfName;
    friend bool operator==(const TDgnLevelLinkRec&, const TDgnLevelLinkRec&) = default;
};
using TDgnLevelLinks = QList<TDgnLevelLinkRec>;

// Element types of a drawing.
using tSetOfDgnKind = TByteSet;

// The element types the imports take: cells, lines, line strings, shapes,
// text nodes, curves, complex chains and shapes, ellipses, arcs, texts,
// B-splines, point strings, shared cells and multi-lines.
tSetOfDgnKind DgnImportableKinds();

// A level link as the configuration keeps it, "5=12", and back: the part
// before the first "=" is the drawing's level, the part after the last the
// destination's; a text without "=" gives both; what is no number (or does
// not fit) gives 0. The name is not kept.
QString DgnLevelLinkToText(const TDgnLevelLinkRec& Link);
TDgnLevelLinkRec DgnLevelLinkFromText(const QString& Text);
// A level link with the destination level's name, "5=7\Silnice", and back:
// the name is the text after the first "\" (the whole text without one),
// the part before it is read as DgnLevelLinkFromText reads a link.
QString DgnNamedLevelLinkToText(const TDgnLevelLinkRec& Link);
TDgnLevelLinkRec DgnNamedLevelLinkFromText(const QString& Text);
