#pragma once
// The display values of the lock table's columns, which the lock browser
// shows in place of the stored numbers: the object's kind and level by
// name, its Specif value as the graphic-file application writes it, the
// holder's name, the object's name and whether the object is in the
// graphic-file layer's selection. Each value comes through the thread's
// registry (the graphic-file layer, its application interface, the users);
// without the service the stored value stays as it came. For display only,
// never written back. Main thread only.
#include "kernel/ida/IdaTypes.h"

class IidaDataSource;

// The value of column FieldName of the lock row Row of table T, whose locks
// lie in database DatabaseName; Value holds the stored value on entry.
void LockColumnValue(const QString& DatabaseName, IidaDataSource& T, const void* Row, const QString& FieldName,
                     QVariant& Value);

// The value hook for the lock table T of DatabaseName, to be set on T while
// a browser shows it. T is not kept alive by the hook.
TidaStoredProcedure LockColumns(const QString& DatabaseName, const std::shared_ptr<IidaDataSource>& T);
