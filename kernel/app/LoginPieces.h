#pragma once
// The pieces that the login puts into the program, reached by class name:
// the libraries above this one register what they provide, the executable
// links them, and the login walks its fixed tables asking for each name. A
// name nobody registered is skipped. The registrations are those of the one
// registry of pieces by class name (kernel/forms/ClassCreators).
#include "kernel/base/MapServices.h"

#include <QString>
#include <functional>

// Registers an operating mode under its number with the registry's mode
// dispatcher.
using TLoginModeRegistrar = std::function<void(int Number)>;
// Registers a tool bar, tool window or action module with the registry's GUI.
using TLoginGuiRegistrar = std::function<void()>;

void RegisterLoginMode(const QString& ClassName, const TLoginModeRegistrar& Registrar);
void RegisterLoginGuiPiece(const QString& ClassName, const TLoginGuiRegistrar& Registrar);
// Empty when nobody registered that name.
TLoginModeRegistrar FindLoginMode(const QString& ClassName);
TLoginGuiRegistrar FindLoginGuiPiece(const QString& ClassName);
// Forgets every registration of pieces by class name (for tests).
void ClearLoginPieces();

// Create the mode dispatcher and the GUI registry; empty while the library
// that provides them is not linked.
extern std::function<IMapOMDPtr()> LoginOmdCreator;
extern std::function<IMapGUIPtr()> LoginGuiCreator;

// The modes in the order of their registration: number and class.
struct TLoginModeEntry
{
    int Number;
    const char* ClassName;
};
extern const TLoginModeEntry LoginModes[16];
// The tool bars, tool windows and action modules in the order of their
// registration.
extern const char* const LoginGuiPieces[28];
// The kernel's application pieces of the login: the asset register's and the
// reminders' action modules and the reminders' tool bar.
extern const char* const LoginAppPieces[3];

