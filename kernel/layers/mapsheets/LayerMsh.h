#pragma once
// The map-sheet layer: over any map window the sheet grid of the scales the
// user enabled, clipped to the view, with the setice names; in the preview
// the 1:5 000 sheets; the sheets under a click as sheet objects; setices
// found by name; sheet objects named and rebuilt from their identifiers;
// and the sheet search. It keeps no graphic file: the grid follows from the
// setice table and the sheet system. Main thread.
#include "kernel/base/services/LayerMapSheets.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/TwIdent.h"
#include "kernel/layers/mapsheets/LayerMshCfg.h"
#include "kernel/layers/mapsheets/MSHFile.h"
#include "kernel/layers/mapsheets/ObjMapSheet.h"

class QLineEdit;
class QPlainTextEdit;

class TLayerMSH : public TLayerComm, public virtual ILayerMSH
{
public:
    TLayerMSH() : TLayerComm(ltMsh) {}

    ILayerConfigPtr CreateLayerConfig() override { return TLayerMshCfg::Create(); }
    std::shared_ptr<ILayerMshCfg> GetCfg() { return std::dynamic_pointer_cast<ILayerMshCfg>(Cfg()); }

    // Attaches the setice table, puts the sheet frame into the
    // identification window and takes the built-in palette.
    void Activate() override;
    void Deactivate() override;

    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override;
    TReadResult Preview(IMapCanvas& MapCanvas) override;
    TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects) override;
    TReadResult FindText(const QString& Text, IMapObjects& Objects) override;
    bool Browser(std::shared_ptr<IGrfObject>& GrfObj) override;
    QString ObjectName(const IMapObject& MapObject) override;
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;
    using TLayerComm::ObjectName;
    std::shared_ptr<IGrfObject> GetObject(const TGrfIdt& Idt) override;
    bool IsIdent(TWinID WinID, const TSnapInfo& Info) override;
    // The sheets to search come with their import: a fresh installation
    // has no table of them yet. Asked without the table being opened.
    bool HasData() override;
    TPalette DrawPalette(const QString& TableName) override;
    QString DataFileInfo() override;

    // ---- ILayerMSH -------------------------------------------------------
    // False also without a table (no services).
    bool ExistsCentFile() override;
    // Empty without a table.
    QString CentName(const TMapCoordF& Coord, const QString& Default) override;
    std::shared_ptr<IGrfObject> MapSheetObject(const TMapCoordF& Coord, TMapSheetScale Scale, const QString& CentName,
                                               int32_t SheetNumber) override;
    bool Select(TMapSheetRec& Rec) override;

    // The sheet as an object of its own class.
    std::shared_ptr<TObjMapSheet> NewSheetObject(const TMapCoordF& Coord, TMapSheetScale Scale,
                                                 const QString& CentName, int32_t SheetNumber) const;
    // The identifier of a grid line of Scale: one of constant X (Along Y)
    // at Offset metres from the setice origin Origin, or of constant Y.
    // A null identifier when the value leaves the identifier's 32 bits.
    static TGrfIdt GridLineIdt(TMapSheetScale Scale, bool ConstantX, double Offset, const TMapCoordF& Origin);
    // Runs the sheet search (a test may answer for it).
    static inline std::function<bool(TMapSheetRec& Rec)> SelectSheet;

    const IMSHFilePtr& DatFile() const { return FDatFile; }

private:
    // Whether the layer works in the window at the canvas's view scale.
    bool Visible(bool ForIdent, TWinID WinID, IMapCanvas& MapCanvas);
    void ReportReadError();
    // The view's rectangle stretched to take in every setice reaching into it.
    static TMapRectF ReadRect(const TMapRectF& View);

    IMSHFilePtr FDatFile;
    TPalette FPalette;
};

// The identified sheet in the identification window: its name, scale and
// rectangle.
class TMSHIdentFrame : public TIdentFrame
{
    Q_OBJECT
public:
    explicit TMSHIdentFrame(QWidget* Owner = nullptr);
    void Update(const std::shared_ptr<IMapObject>& MapObject) override;

    QLineEdit* edtName = nullptr;
    QLineEdit* edtScale = nullptr;
    QPlainTextEdit* memRect = nullptr;
};

// Makes the layer known to the layer manager under its kind.
void RegisterLayerMshClass();
