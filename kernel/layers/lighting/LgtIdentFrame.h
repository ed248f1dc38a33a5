#pragma once
// TLgtIdentFrame: one lighting device in the identification tool window:
// its type, inventory number, pole type, way of acquisition, street,
// position and cadastral area, the code texts also as the fields' hints.
// Main thread only.
#include "kernel/layers/TwIdent.h"

class QLabel;
class TcrEdit;

class TLgtIdentFrame : public TIdentFrame
{
    Q_OBJECT

public:
    explicit TLgtIdentFrame(QWidget* Owner = nullptr);
    static inline const QString ClassName = QStringLiteral("TLgtIdentFrame");

    void Update(const std::shared_ptr<IMapObject>& MapObject) override;

    QLabel* lblDescDeviceType = nullptr;
    TcrEdit* edtDescDeviceType = nullptr;
    QLabel* lblInventoryNumber = nullptr;
    TcrEdit* edtInventoryNumber = nullptr;
    QLabel* lblDescPoleType = nullptr;
    TcrEdit* edtDescPoleType = nullptr;
    QLabel* lblDescAcquisitionType = nullptr;
    TcrEdit* edtDescAcquisitionType = nullptr;
    QLabel* lblStreetName = nullptr;
    TcrEdit* edtStreetName = nullptr;
    QLabel* lblCoord = nullptr;
    TcrEdit* edtCoord = nullptr;
    QLabel* lblCadName = nullptr;
    TcrEdit* edtCadName = nullptr;
};

// Registers the frame by its class name: the lighting layer's activation
// puts it into the identification tool window.
void RegisterLgtIdentFrameClass();
