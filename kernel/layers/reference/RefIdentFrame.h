#pragma once
// TRefIdentFrame: what the identification tool window shows for an
// identified object of a reference file: the pages of every graphic object
// (identity, history, description), the level named from the file's own
// level table, and a tool bar with the object's external databases (one
// button for a single link, a submenu for several), its documents (enabled
// when the file's "_Doc" table holds some for the object) and the GUI's
// copy command. The reference layer registers it for ltRef at activation.
// Main thread only.
#include "kernel/layers/grf/GrfIdentFrame.h"

class QMenu;

class TRefIdentFrame : public TGrfIdentFrame
{
    Q_OBJECT

public:
    explicit TRefIdentFrame(QWidget* Owner = nullptr);

    // Shows the first page.
    void Activate() override;
    void Update(const std::shared_ptr<IMapObject>& MapObject) override;

    // The external record of link Index of the shown object.
    void mniDbShowClick(int Index);
    void mniDocumentsShowClick();

    QAction* mniDbShow = nullptr;
    QAction* mniDbShow2 = nullptr;
    QMenu* DbShowMenu = nullptr;
    QAction* mniDocumentsShow = nullptr;
    QAction* mniCopy = nullptr;
};

// Registers the class "TRefIdentFrame": run with "LayerType" by the
// reference layer's activation, it gives the identification tool window
// this frame for objects of reference files.
void RegisterRefIdentFrameClass();
