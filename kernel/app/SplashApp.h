#pragma once
// The splash window of the start-up: the program's picture, its name,
// version, maker and copyright, and one tip on using the program picked at
// random. An application derives its own splash window from it.
#include "kernel/base/ToolHintsIntf.h"

#include <QString>
#include <QWidget>

class QLabel;

class TfrmSplashApp : public QWidget
{
    Q_OBJECT

public:
    explicit TfrmSplashApp(QWidget* Parent = nullptr);
    ~TfrmSplashApp() override;

    QLabel* imgLogo;
    QLabel* lblCompanyName;
    QLabel* lblVersion;
    QLabel* lblCopyright;
    QLabel* lblAppName;
    QLabel* imgTip;

    // Draws tip Index (0 to 53) into the tip picture, growing the window
    // with the text.
    void DrawTip(int Index);

protected:
    void showEvent(QShowEvent* Event) override;
};

// The tips, in their order: the heading parts and the body separated by "\".
extern const char* const SplashTips[54];
