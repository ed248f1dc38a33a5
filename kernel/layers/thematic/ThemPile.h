#pragma once
// TLayerThemPile: what every thematic layer drawn from one pile table has in
// common: the pile attached in the database the application server names
// for the layer's kind, on the session "applic"; its palette and
// information; the scale test; the report of a pile that cannot be read;
// the progress after each block that is read.
//
// A pile that could not be attached is null and counts as missing. A pile
// table made after the login (an import into the running program) is
// attached when the layer next asks whether it exists. Main thread only.
#include "kernel/base/services/LayerThematic.h"
#include "kernel/grffiles/PileFile.h"
#include "kernel/layers/LayerComm.h"

#include <QString>
#include <functional>

class TLayerThemPile : public TLayerComm, public virtual ILayerThemPile
{
public:
    static inline const QString PileSessionName = QStringLiteral("applic");

    void Activate() override;
    void Deactivate() override;
    using TLayerComm::Cfg;
    using TLayerComm::GetLayerType;
    using TLayerComm::SetCfg;

    bool ExistsPileFile() override;
    TPalette DrawPalette(const QString& TableName) override;
    QString DataFileInfo() override;

    // The pile as attached; null when it could not be.
    IPileFilePtr PileFile() const { return FPileFile; }
    const QString& PileTable() const { return FPileTable; }


protected:
    TLayerThemPile(TLayerType Type, const QString& PileTable);

    // The database of the layer's kind, asked again each time.
    QString Database();
    // The frame of a drawing: nothing when the window does not draw the
    // layer (Draw) or the view's scale lies outside Range; a pile imported
    // since the login is attached first; a pile that is missing or cannot be
    // read answers lrError and, on the screen, reaches the drawing report;
    // an exception is logged. Read reads the attached pile.
    TReadResult DrawPile(TTarget Target, IMapCanvas& MapCanvas, bool Draw, const TMapScaleRange& Range,
                         const std::function<TReadResult()>& Read);
    // Adds the pile's name and its last error to the screen's drawing report.
    void ReportReadError();
    // Adds Count to the progress of the running process; true when the user
    // has aborted it.
    static bool AdvanceProgress(int32_t Count);

    IPileFilePtr FPileFile;

private:
    IPileFilePtr AttachPile();
    const QString FPileTable;
};
