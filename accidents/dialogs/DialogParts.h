#pragma once
// Small parts the record dialogs are built of, and the session their tables
// open in.
#include "kernel/ida/IdaIntf.h"

#include <initializer_list>

class QLineEdit;
class QWidget;

// A read-only edit of that object name.
QLineEdit* NewReadOnlyEdit(QWidget* Parent, const char* Name);
// The widgets side by side in one row without margins.
QWidget* NewWidgetRow(QWidget* Parent, std::initializer_list<QWidget*> Widgets);
// The running program's default database session; null without one.
IidaSessionPtr DefaultIdaSession();
