#pragma once
// The action table: one row per database action, read by the tool bars, the
// menus, the identification frame and the browsers for names, captions,
// icons and short cuts, and by the acceptance of an action for the tests the
// objects in hand must pass. The user right of an action is
// "Actions\" + its Name.
//
// One table for the whole process. It starts with the kernel's rows; the
// running application overwrites rows and fills dbaApp1 … dbaApp20 while it
// activates (TGrfAppInterface::RegisterAction(s)), and the rows stay until
// the process ends. A row with an empty Name is not registered. Main thread
// only: written while the application activates, read afterwards. QtCore only.
#include "kernel/base/DbActions.h"
#include "kernel/base/GrfIdt.h"
#include "kernel/base/Set.h"

#include <QString>

#include <cstdint>

// A plain button, or a button with a submenu.
enum TDbActionMode : uint8_t { damButton, damSubMenu };
// The number of objects in hand the action needs.
enum TDBActionCountTest : uint8_t { dacNone, dacMaxOne, dacOne, dacMore, dacMoreThanOne };
// Which levels must permit the action: the active level, the levels of the
// objects in hand, or both.
enum TDBActionLevelTest : uint8_t { dalNone, dalActive, dalWork, dalAll };
// Whether the objects in hand must lie in one level.
enum TDBActionLevelCountTest : uint8_t { dalcNone, dalcOneLevel };
// Whether the objects in hand must be of one kind.
enum TDBActionKindCountTest : uint8_t { dakcNone, dakcOneKind };
// Whether the action changes the file.
enum TDbActionFileAcces : uint8_t { dafReadOnly, dafReadWrite };
// The places where the action is offered. Scoped: the switches of the
// layer display tree (TWdaActionType) have an atIdent of their own.
enum class TDbActionAddType : uint8_t { atMenu, atMain, atObjects, atIdent, atBrowser, atPopup };
using TDbActionAddTo = TSet<TDbActionAddType, 6>;

struct TDbActionRec
{
    QString Name;
    QString Caption;
    TDbActionMode Mode = damButton;
    int32_t Icon = 0;
    int32_t IconCheck = 0;
    QString ShortCut;
    TDBActionCountTest CountTest = dacNone;
    TDBActionLevelTest LevelTest = dalNone;
    TDBActionLevelCountTest LevelCountTest = dalcNone;
    // Kinds 1 to 9 the objects in hand must be of; empty: any kind.
    TDroKinds Kinds;
    TDBActionKindCountTest KindCountTest = dakcNone;
    TDbActionFileAcces FileAcces = dafReadOnly;
    TDbActionAddTo AddTo;
    // Offered for shared files; offered in the portable variant; run on a
    // double click in a browser.
    bool Share = false;
    bool Portable = false;
    bool DefaultForDblClick = false;

    bool operator==(const TDbActionRec&) const = default;
};

// The row of an action; an empty row for a value outside the enumeration.
const TDbActionRec& DbActionRec(TDBAction Action);
// Replaces the row of an action (nothing for a value outside the enumeration).
void SetDbActionRec(TDBAction Action, const TDbActionRec& Rec);
// Puts the kernel's rows back and empties the application's (for tests,
// which must leave the process as they found it).
void ResetDbActionTable();
// The row of an action as the kernel defines it, whatever the application
// registered since.
TDbActionRec KernelDbActionRec(TDBAction Action);

QString DbActionName(TDBAction Action);
QString DbActionCaption(TDBAction Action);
// Whether a group of the table begins with the action: editing of the
// hand's objects (dbaCut), grouping (dbaGroup), information and records
// (dbaInfo), the asset registers (dbaShowWCEWorking) and the application's
// own actions (dbaApp1). Every place that lists the actions puts a separator
// before each of these.
bool DbActionStartsGroup(TDBAction Action);
