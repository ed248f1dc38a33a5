#pragma once
// Dialogs, browsers, tool bars and modes reached by class name: a library
// above the one that needs a piece registers what it provides, the caller
// runs it by name with named parameters (in and out). A name nobody
// registered does nothing but one information line in the log, so callers
// work, and can be tested, before the piece exists; a command that a user
// chooses asks IsClassRegistered first and is shown disabled, with
// MissingClassReason in its hint, while its piece is missing. Main thread
// only.
#include <QString>
#include <QVariantMap>
#include <functional>
#include <initializer_list>

// Runs the piece with Params (it may write results into them); its answer
// is the dialog's OK, or whether the registration took place.
using TClassCreator = std::function<bool(QVariantMap& Params)>;

// Registers the creator of a class name; an empty creator removes it.
void RegisterClassCreator(const QString& ClassName, const TClassCreator& Creator);
// Empty when nobody registered that name.
TClassCreator FindClassCreator(const QString& ClassName);
// Whether a piece registered that name.
bool IsClassRegistered(const QString& ClassName);
// Why a command that runs ClassName is disabled while nobody registered it.
QString MissingClassReason(const QString& ClassName);
// Forgets every registration (for tests).
void ClearClassCreators();
// Runs the creator of ClassName; false with the line "<Caller>: třída
// <ClassName> není k dispozici" logged when there is none.
bool RunClassCreator(const QString& ClassName, QVariantMap& Params, const QString& Caller);

// ---- guarded entries ------------------------------------------------------------
//
// A piece that changes what a right guards (an editor of a file's levels,
// palette, links, definitions or access) is reached by its class name from
// several commands, each under a right of its own. Its entry trusts no
// caller to have asked: the caller names its command's right in the
// parameter "Right", and the entry asks the logged-in user for that right
// itself. The entry knows every command it serves, with what the command
// always opens (the styles table, a kind of link table, a layer's palette),
// so that a right of one command never opens what another's guards.

// One command that opens a guarded piece: its right's full name, the
// warning shown without it, and the parameters it always passes with their
// values (the piece opened under any other values is refused).
struct TClassEntryRight
{
    QString Right;
    QString Refusal;
    QVariantMap Fixed;
};

// The warnings of a refused entry, "%s" the class name and the right named.
// "Editor %s nelze spustit pro akci s oprávněním „%s“."
extern const QString MsgClassEntryUnknownRight;
// "Editor %s nelze pro akci s oprávněním „%s“ spustit nad tímto objektem."
extern const QString MsgClassEntryOtherObject;

// Whether the user holds Right; false also without a logged-in user.
bool LoggedUserHasRight(const QString& Right);
// The warning of a refused entry that serves one command, "%s" its caption.
extern const QString MsgClassEntryRightMissing; // "Nemáte oprávnění ke spuštění akce „%s“."
// The check at the head of an entry that serves one command: whether the
// logged-in user holds Right (an empty one is held by all); without it
// MsgClassEntryRightMissing is shown with Caption.
bool ClassEntryRightHeld(const QString& Right, const QString& Caption);
// The check at the head of a guarded entry: Params' "Right" is one of
// Commands, Params hold that command's fixed values and the logged-in user
// holds its right. Otherwise one warning says why (the command's own
// refusal without the right) and the answer is false.
bool ClassEntryAllowed(const QString& ClassName, const QVariantMap& Params,
                       std::initializer_list<TClassEntryRight> Commands);
