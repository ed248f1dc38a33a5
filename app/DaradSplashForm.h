#pragma once
// The splash window of Karbolinex: the kernel's splash window with the
// program's own picture and captions.
#include "kernel/app/SplashApp.h"

class TDaradSplashForm : public TfrmSplashApp
{
    Q_OBJECT

public:
    explicit TDaradSplashForm(QWidget* Parent = nullptr);
};
