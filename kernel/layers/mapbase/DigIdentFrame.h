#pragma once
// The identification frame of map-base elements: the file (table) the
// element comes from, its level with the group path and number, its kind
// and its DGN kind. The map-base layer registers it for ltDig with the
// identification tool window. Main thread only.
#include "kernel/layers/TwIdent.h"

class QLineEdit;

class TDigIdentFrame : public TIdentFrame
{
    Q_OBJECT

public:
    explicit TDigIdentFrame(QWidget* Owner = nullptr);

    void Update(const std::shared_ptr<IMapObject>& MapObject) override;

    QLineEdit* edtFile = nullptr;
    QLineEdit* edtLevelName = nullptr;
    QLineEdit* edtKindName = nullptr;
    QLineEdit* edtDgnKindName = nullptr;
};

// Registers "TDigIdentFrame": run with "LayerType" by the map-base layer's
// activation, it gives the identification tool window this frame for ltDig.
void RegisterDigIdentFrameClass();
