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
