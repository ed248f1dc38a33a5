#pragma once
// TLayerDIG: the map-base layer (kind ltDig, "Mapový podklad"). While the
// user is logged in it holds the files listed as used in DigInfo, each with
// a read handle to its pile table in the map-base database, the union of
// their levels and element kinds, and the palette of the map base (the pile
// table "DigPalette" of the configuration database). It follows changes of
// DigInfo made by other users through the server message mtUpdateDigInfo,
// and deletes map-base tables with their rows.
//
// Drawing and identification read the pile tables of the files in view
// through the configuration of the window (LayerDigDraw.cpp).
// Main thread only.
#include "kernel/base/services/LayerMapBase.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/mapbase/DigInfoFile.h"
#include "kernel/layers/mapbase/LayerDigCfg.h"

#include <QStringList>

class TLayerDIG : public TLayerComm, public ILayerDIG
{
public:
    TLayerDIG();
    ~TLayerDIG() override;

    static inline const QString PaletteTableName = diginfotable::PaletteTableName;
    static inline const QString PileSessionName = QStringLiteral("applic");
    static inline const QString ActionModuleClass = QStringLiteral("TLayerDigActions");
    static inline const QString IdentFrameClass = QStringLiteral("TDigIdentFrame");
    static inline const QString InfoTableSubject = QStringLiteral("tabulku připojených mapových podkladů");
    static inline const QString LockedWarning =
        QStringLiteral("Tabulku připojených mapových podkladů právě edituje jiný uživatel!");

    // ---- the layer's lifecycle ----------------------------------------------------
    ILayerConfigPtr CreateLayerConfig() override;
    void Activate() override;
    void Deactivate() override;
    using TLayerComm::Cfg;
    using TLayerComm::GetLayerType;
    using TLayerComm::SetCfg;

    // ---- drawing and identification ----------------------------------------------
    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override;
    TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects) override;
    bool IsIdent(TWinID WinID, const TSnapInfo& Info) override;
    QString ObjectName(const IMapObject& MapObject) override;
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;
    using TLayerComm::ObjectName;
    TPalette DrawPalette(const QString& TableName) override;

    // ---- ILayerDIG -------------------------------------------------------------------
    ILayerDigCfgPtr GetCfg() override;
    TDigInfo GetInfo(int Index) override;
    int InfoCount() override { return int(FDigInfo.size()); }
    QList<uint8_t> Kinds() override { return FKinds; }
    QList<TPileType> Types() override { return FTypes; }
    QList<uint16_t> Levels() override { return FLevels; }
    TPalette Palette() override { return FPalette; }
    void LoadInfoTable() override;
    void ClearInfoTable() override;
    void LoadPalette() override;
    void OnUpdateInfo(uint32_t Sender, const QString& Data) override;
    void FileDelete(const QList<TIdaFullName>& Tables) override;

    // Opens DigInfo; null (the open error shown with ShowMsg) when it cannot.
    static TDigInfoFilePtr OpenInfoTable(bool ShowMsg);
    // Opens DigInfo with the lock of its table (set in Info) taken; null,
    // the open error or LockedWarning shown, when it cannot be opened or
    // another user holds the lock. The caller releases the lock.
    static TDigInfoFilePtr OpenInfoTableLocked(IidaTablePtr& Info);
    // The database of the map-base pile tables.
    static QString DigDatabase();

private:
    class TDrawPass;
    class TIdentPass;
    // Whether a file's stored extent, kinds and levels let it be read.
    bool FileWanted(const TDigInfo& Info, const TMapRectF& View, const QList<uint8_t>& Kinds,
                    const QList<uint16_t>& Levels) const;
    void ReportReadError(const TDigInfo& Info);

    TDigInfos FDigInfo;
    QList<uint16_t> FLevels;
    QList<uint8_t> FKinds;
    QList<TPileType> FTypes;
    TPalette FPalette;
    bool FReceiving = false;
};

// Makes the layer manager create the map base for ltDig.
void RegisterLayerDigClass();
