/*
 * Names the inherited splash window; its other behaviour is the base class's.
 */
#include "DaradSplashForm.h"

TDaradSplashForm::TDaradSplashForm(QWidget* Parent) : TfrmSplashApp(Parent)
{
    setObjectName(QStringLiteral("DaradSplashForm"));
}
