#pragma once
// TTbActiveKind: the tool bar "Aktivní druh". Nine buttons choose the kind
// of object that the creation modes create next: in the map, the active
// file's kind kept by the layer configuration; in the definition editor,
// the editor's own kind (there only lines, areas, texts, ellipses, pictures
// and arcs are offered). The same actions sit in the menu item "Aktivní
// druh" under Tools, Active file (in the definition editor under Tools).
//
// The buttons are enabled while a graphic file is active, no tracked
// process runs and no mode runs during which the active kind stays fixed;
// group editing offers every kind, else the kinds the active level allows.
// The active kind's button is checked and greyed: choosing it again could
// change nothing. Main thread only.
#include "kernel/forms/MapToolBar.h"

#include <QList>

class QAction;

class TTbActiveKind : public TMapToolBar
{
    Q_OBJECT

public:
    explicit TTbActiveKind(QWidget* Owner);

    static constexpr int Image = 165;

    QAction* A_KindPoint = nullptr;
    QAction* A_KindLine = nullptr;
    QAction* A_KindArea = nullptr;
    QAction* A_KindText = nullptr;
    QAction* A_KindArc = nullptr;
    QAction* A_KindEllipse = nullptr;
    QAction* A_KindDimension = nullptr;
    QAction* A_KindPicture = nullptr;
    QAction* A_KindGroup = nullptr;
    // The nine in the bar's order.
    QList<QAction*> KindActions() const { return FKinds; }

    void SetProperties() override;
    void Activate() override;
    void UpdateControls() override;

    // The action's tag becomes the active kind.
    void A_KindExecute(QAction* Sender);

    // Whether the bar serves the definition editor (its GUI says so).
    static bool InDefinitionEditor();
    // Registers "TTbActiveKind" by class name (one bar per GUI registry).
    static void Register();

private:
    QList<QAction*> FKinds;
};
