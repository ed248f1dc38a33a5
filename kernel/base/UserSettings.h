#pragma once
// The user's settings of the program: one file for everything the program
// remembers between its runs (window placement, the last login name, how the
// previous run ended), opened the same way by every place that keeps a value.
#include <QSettings>
#include <QString>

#include <memory>

// The program's settings: the native settings of organisation "Xarn" named
// for the executable ("karbolinex.conf" in the user's configuration folder).
// Nothing is created by opening or reading; the file appears with the first
// value written, readable and writable by its owner only (0600).
std::unique_ptr<QSettings> OpenUserSettings();

// A settings file of organisation "Xarn" that earlier versions of the
// program wrote beside the program's own, named Name (the login form kept
// the last login name in a file named for the server's application). Only
// for taking its values over into the program's settings: nothing writes
// there any more.
std::unique_ptr<const QSettings> OpenFormerUserSettings(const QString& Name);
