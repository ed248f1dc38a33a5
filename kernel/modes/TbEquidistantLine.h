#pragma once
// "Tvorba ekvidistanty": the tool bar of the equidistant-line mode. It shows
// the running mode's position, distance, width and number of copies and
// writes what the user changes back to the mode (each change one undo
// step there); the equidistant command starts the mode, and the clear,
// accept and cancel buttons stand for the kernel's mode commands. It keeps
// no state of its own. Main thread only.
#include "kernel/forms/MapToolBar.h"

#include <QHash>
#include <QPointer>
#include <array>
#include <functional>

class IOmEquidistantLine;
class QComboBox;
class QLabel;
class TcrSpinEdit;

class TTbEquidistantLine : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbEquidistantLine(QWidget* Owner);

    static constexpr int Image = 250;

    QAction* mniEquidistantLine = nullptr;
    QLabel* lbiPosition = nullptr;
    QComboBox* cbiPosition = nullptr;
    QLabel* lbiDistance = nullptr;
    TcrSpinEdit* seiDistance = nullptr;
    QLabel* lbiDistanceUnit = nullptr;
    QLabel* lbiWidth = nullptr;
    TcrSpinEdit* seiWidth = nullptr;
    QLabel* lbiWidthUnit = nullptr;
    QLabel* lbiNumberOfCopies = nullptr;
    TcrSpinEdit* mniNumberOfCopies = nullptr;
    QAction* ClearBtn = nullptr;
    QAction* AcceptBtn = nullptr;
    QAction* CancelBtn = nullptr;

    // Set while the bar writes the values: the change handlers do nothing.
    bool FUpdating = false;

    void SetProperties() override;
    void Activate() override;
    void ActivateDependentMode() override;
    void UpdateControls() override;

    void cbiPositionChange(int Index);
    void seiDistanceValueChange(double Value);
    void seiWidthValueChange(double Value);
    void mniNumberOfCopiesValueChange(double Value);
    // Accepts the running mode without ending it.
    void actEndEquidistantLineExecute();

    // The running equidistant-line mode; null without one.
    static IOmEquidistantLine* Running();

protected:
    bool eventFilter(QObject* Watched, QEvent* e) override;

private:
    TcrSpinEdit* AddEdit(const char* Name, const QString& Hint, bool Integer, double Max,
                         void (TTbEquidistantLine::*Handler)(double));
    QLabel* AddLabel(const char* Name, const QString& Caption);
    void Write(const std::function<void(IOmEquidistantLine&)>& Write);

    // The commands behind mniEquidistantLine, ClearBtn, AcceptBtn, CancelBtn.
    std::array<QPointer<QAction>, 4> FBound;
    QHash<QObject*, std::function<void()>> FCommits;
};

void RegisterEquidistantLineToolBarClass();
