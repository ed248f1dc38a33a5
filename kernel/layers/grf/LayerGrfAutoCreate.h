#pragma once
// What the automatic creation along a guiding line shares with its rules
// dialog: the rules, the mark types (placements are TPlacement), and the seam
// through which the layer runs the dialog (TAutoCreateDlg unless a caller
// installed another, as tests do). Main thread only.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/MapTypes.h"
#include "kernel/base/Xml.h"

#include <functional>

enum TSignType : uint8_t { stStart, stStop };

// One rule of the rules document: what to make (kind 1 point, 2 line, 3
// area), on which level, on which side and how far from the line, how wide.
struct TAutoCreateRule
{
    uint16_t Level = 0;
    uint8_t Kind = 1;
    // A TPlacement as stored; a value outside it allows every side.
    int Placement = plCenter;
    double Distance = 0;
    double Width = 0;
};

struct TAutoCreateSign
{
    int RuleIndex = 0;
    int StatIndex = 0;
    TSignType SignType = stStart;
};

// The rules dialog over the guiding line Line: true with the rules document
// in Rules when the user confirmed it.
using TAutoCreateRulesDialog = std::function<bool(const TDynCoordFArray& Line, IXmlDocumentPtr& Rules)>;
// Installs the dialog the layer runs (empty: the built-in one); returns the
// one it replaces.
TAutoCreateRulesDialog SetAutoCreateRulesDialog(TAutoCreateRulesDialog Dialog);
// Runs the installed dialog, or the built-in one.
bool RunAutoCreateRulesDialog(const TDynCoordFArray& Line, IXmlDocumentPtr& Rules);

// The stations above which a repeated insertion is refused: a tiny step
// would otherwise add millions of them.
inline constexpr int AutoCreateMaxStations = 10000;
