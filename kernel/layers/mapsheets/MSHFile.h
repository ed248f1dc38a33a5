#pragma once
// The table MapSheets of the database of the map-sheet layer: one row per
// setice, its name and its origin in whole kilometres. Every open reads the
// whole table into a cache sorted by origin, and the three lookups (the
// setices that meet a rectangle, the name of the setice at an origin, the
// origin of a named setice) answer from that cache alone until the table
// opens again. Main thread.
#include "kernel/base/MapTypes.h"
#include "kernel/ida/IdaFile.h"

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

// One setice as the cache holds it; ReadRect hands its callback a pointer
// to one of these.
struct TMshFileRec
{
    QString Name;
    int16_t Y = 0; // km
    int16_t X = 0; // km
};

class IMSHFile : public virtual IidaFile
{
public:
    // Calls ReadProc with each setice whose cell lies in MapRect (an
    // axis-parallel rectangle; a turned one reads nothing), with progress.
    virtual TReadResult ReadRect(TProgressMode Progress, const QString& ProgressCaption, const TMapRectF& MapRect,
                                 const TRecReadProc& ReadProc) = 0;
    // The name of the setice whose origin is Coord; Default when there is
    // none, "soubor neotevřen" when the table cannot be opened.
    virtual QString CentName(const TMapCoordF& Coord, const QString& Default) = 0;
    // The origin of the first setice of that name (case ignored); (0, 0)
    // when there is none.
    virtual TMapCoordF CentPos(const QString& CentName) = 0;
};
using IMSHFilePtr = std::shared_ptr<IMSHFile>;

class TMSHFile : public TIdaFile, public virtual IMSHFile
{
public:
    using TIdaFile::TIdaFile;

    static inline const QString TableName = QStringLiteral("MapSheets");
    static constexpr TVersion TableVersion{0, 2}; // 2.0 (Minor first)
    static constexpr int32_t TableRecordSize = 8;
    static const TidaFields& Fields();
    static const TidaIndices& Indices();
    // The columns of the table's browser.
    static const TWizardFields& Wizards();
    static TidaTableInfo TableInfo(uint32_t Owner, const QString& AppName);
    static inline const QString NotOpenName = QStringLiteral("soubor neotevřen");

    // Opened on use and closed again when idle, as the layer holds it; null
    // without the service registry or its database manager.
    static IMSHFilePtr Attach();
    // Opened at once and kept open until released; null with Error when it
    // cannot be (idaNotImplemented without the services).
    static IMSHFilePtr Open(TIdaError& Error);

    TReadResult ReadRect(TProgressMode Progress, const QString& ProgressCaption, const TMapRectF& MapRect,
                         const TRecReadProc& ReadProc) override;
    QString CentName(const TMapCoordF& Coord, const QString& Default) override;
    TMapCoordF CentPos(const QString& CentName) override;

    // The cache as read at the last open, sorted by Y, then X.
    const QList<TMshFileRec>& Cache() const { return FReadCache; }

protected:
    void AfterOpen() override;

private:
    // The index of the setice at (Y, X) km in the cache; -1 when absent.
    int IndexOf(int64_t Y, int64_t X) const;

    QList<TMshFileRec> FReadCache;
};
using TMSHFilePtr = std::shared_ptr<TMSHFile>;
