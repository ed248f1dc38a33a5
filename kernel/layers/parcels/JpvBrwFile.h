#pragma once
// The deeds tables of the parcel database: one flat table per kind of
// property ("_JPV_BRW" followed by "_PAR", "_BUD" or "_JED"), one row per
// other legal relation and property with the parcel, the entitled subject,
// the deed, both proceedings and a one-line text of the deed joined in, so
// that a browser can sort and filter them without a join per row.
//
// The definitions (fields, indexes, browser columns, record sizes, name
// suffixes) are constant data. TJpvBrwFile opens or creates a table, tells
// whether it is current, rebuilds it from the cadastre tables and refreshes
// the rows of one property.
//
// A rebuild is one transaction: the table is emptied and refilled inside it,
// committed only when the whole run succeeded. A run the user breaks off or
// one that fails leaves the table as it was, so a half-built table is never
// taken for a current one. The rows of one property are refreshed in one
// transaction likewise.
//
// Main thread only. The kind of the last table opened (LastJpvObj) is one
// value of the process: it names the kind a rebuild works on and the prefix
// the value hook gets before field names, for every open deeds table alike.
#include "kernel/base/CommonTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/services/LayerCadastre.h"
#include "kernel/ida/IdaFile.h"
#include "kernel/layers/parcels/IsknParFile.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>

// ---- row records ------------------------------------------------------------

// The entitled subject of a relation.
struct tSubjekt
{
    QString Nazev;
    QString Adresa;
    uint8_t CharOS_Kod = 0;
    QString RC;
    uint32_t IC = 0;
    bool operator==(const tSubjekt&) const = default;
};

// One row of the parcel table, also the parcel part of the other two.
struct tJpvBrwRec
{
    QString Jpv_Id;
    QString Par_Id_K;
    QString Tel_Id;
    QString OpSub_ID_K;
    TDateTime Datum_Vzniku = 0;
    QString TypRav_Kod;
    QString Popis_Pravniho_Vztahu;
    QString Rizeni_ID_Vzniku;
    uint32_t Katuze_Kod = 0;
    QString Katuze_Nazev;
    uint8_t Druh_Cislovani_Par = 0;
    int32_t Kmenove_Cislo_Par = 0;
    uint16_t Poddeleni_Cisla_Par = 0;
    uint8_t Dil_Parcely = 0;
    int32_t Vymera_Parcely = 0;
    uint8_t DruPozKod = 0;
    int32_t LV = 0;
    tSubjekt Subjekt;
    QString Listin_Id;
    QString Dul_Kod;
    QString Dul_Nazev;
    int32_t TypList_Kod = 0;
    QString Listin_Rizeni_ID;
    TDateTime Listin_Datum_Vyhotoveni = 0;
    QString TypList_Nazev;
    TDateTime RizeniLst_Datum = 0;
    QString RizeniLst_TypRiz_Kod;
    int32_t RizeniLst_Poradove_Cislo = 0;
    TDateTime RizeniLst_Rok = 0;
    QString Zapis_RizeniLst;
    QString RizeniJpv_TypRiz_Kod;
    int32_t RizeniJpv_Poradove_Cislo = 0;
    TDateTime RizeniJpv_Rok = 0;
    QString Zapis_RizeniJpv;
    QString Listina;
    int32_t Tpr_Kod = 0;
    bool VlaPravo = false;
    uint32_t Id_Block = 0;
    uint32_t Id_Ent = 0;
    bool operator==(const tJpvBrwRec&) const = default;
};
using tJpvBrwRecs = QList<tJpvBrwRec>;

struct tJpvBud
{
    QString Bud_Id;
    uint8_t TypBud_Kod = 0;
    int32_t CasObce_Kod = 0;
    uint16_t Cislo_Domovni = 0;
    uint16_t ZpVybu_Kod = 0;
    QString Tel_Id_Bud;
    bool operator==(const tJpvBud&) const = default;
};

struct tJpvJed
{
    QString Jed_Id;
    QString Bud_Id_Jed;
    uint8_t TypJed_Kod = 0;
    double Cislo_Jednotky = 0;
    uint16_t ZpVyJe_Kod = 0;
    QString Tel_Id_Jed;
    QString Podil_Citatel;
    QString Podil_Jmenovatel;
    bool operator==(const tJpvJed&) const = default;
};

struct tJpvBudBrwRec
{
    tJpvBud JpvBud;
    tJpvBrwRec JpvPar;
};
struct tJpvJedBrwRec
{
    tJpvJed JpvJed;
    tJpvBrwRec JpvPar;
};

// ---- definitions -------------------------------------------------------------
// A kind outside the three gives the empty result (empty text, 0, no rows).

inline const QString JpvBrwTablePrefix = QStringLiteral("_JPV_BRW");

QString JpvObjectToStr(tJpvObject aJpvObj);
// "_PAR", "_BUD", "_JED".
QString GetJpvTableSuffix(tJpvObject aJpvObj);
// "_JPV_BRW" and the suffix.
QString GetJpvTableName(tJpvObject aJpvObj);
// joPAR for a name containing "_PAR" anywhere, else joBUD for "_BUD", else
// joJED.
tJpvObject JpvObjectOfTable(const QString& TableName);
uint16_t GetJpvRecordSize(tJpvObject aJpvObj);
void GetJpvFields(tJpvObject aJpvObj, TidaFields& Fields);
void GetJpvIndices(tJpvObject aJpvObj, TidaIndices& Indices);
void GetJpvWizardFields(tJpvObject aJpvObj, TWizardFields& Wizards);

// The row records written into and read from a record buffer of a deeds
// table, field by field by name.
void JpvRowToRecord(IidaDataSource& T, const tJpvBrwRec& Row, void* Rec);
tJpvBrwRec JpvRowFromRecord(IidaDataSource& T, const void* Rec);

// ---- the table file ---------------------------------------------------------------

class IJpvBrwFile : public virtual IidaFile
{
public:
    virtual void SetJpvStoredProc(const TidaStoredProcedure& Value) = 0;
    // Empties the table and rebuilds it for the kind of LastJpvObj: lrOK
    // (committed), lrAbort (broken off by the user) or lrError with LogText;
    // after lrAbort and lrError the table holds what it held before.
    virtual TReadResult ActualTable(QString& LogText) = 0;
    // Rebuilds and writes the rows of one parcel, building or unit; false
    // with LogText when its parcel cannot be found.
    virtual bool RefreshJPVObj(tJpvObject aJpvObj, const QString& Jpv_Id, const QString& Id, QString& LogText) = 0;
};
using IJpvBrwFilePtr = std::shared_ptr<IJpvBrwFile>;

class TJpvBrwFile : public TIdaFile, public virtual IJpvBrwFile
{
public:
    using TIdaFile::TIdaFile;

    // The parameters the table is created with (kept by the engine layer as
    // the settings of the original engine).
    static inline const QString CreateParams =
        QStringLiteral("record-engine=variable,block-size=4,init-size=4,grow-size=4");
    // The question asked before a rebuild is broken off.
    static inline const QString InterruptQuestion = QStringLiteral("Chcete skutečně přerušit průběh?");

    static IJpvBrwFilePtr Open(tJpvObject aJpvObj, const QString& Database, bool CanCreate, TIdaError& Error,
                               const TidaStoredProcedure& aStoreProc);
    // The table of the kind exists in the parcel database, holds records and
    // is not older than JPV nor the kind's cadastre table.
    static bool ActualTest(tJpvObject aJpvObj);
    static tJpvObject LastJpvObj();
    static void SetLastJpvObj(tJpvObject Value);

    // Tests: called before each row is written by a rebuild or a refresh;
    // true makes that write fail.
    static inline std::function<bool()> WriteFault;

    void SetJpvStoredProc(const TidaStoredProcedure& Value) override { FStorProc = Value; }
    TReadResult ActualTable(QString& LogText) override;
    bool RefreshJPVObj(tJpvObject aJpvObj, const QString& Jpv_Id, const QString& Id, QString& LogText) override;

protected:
    void StoredProcedure(const void* Rec, int FieldIndex, const QString& FieldName, QVariant& Value) override;

private:
    struct TSources;
    bool OpenSourceTables(tJpvObject aJpvObj, TSources& S, QString& LogText);
    tJpvBrwRecs BuildRows(TSources& S, tJpvObject aJpvObj, const QString& ObjId, const tPar& P,
                          const QString& TelId);
    void FillSubject(TSources& S, tJpvBrwRec& Row, const QString& OpSubId);
    void FillDocument(TSources& S, tJpvBrwRec& Row, const tJPVBase& R);
    // The row of the kind into Rec: the building or unit part from the
    // source record Src of the building or unit table when there is one.
    void FillRecord(tJpvObject aJpvObj, const tJpvBrwRec& Row, const IidaTablePtr& SrcTable, const void* Src,
                    const QString& TelId, const QString& ObjId, void* Rec);
    bool AddRow(const void* Rec);
    bool WriteJpvRecord(const void* Rec);

    TidaStoredProcedure FStorProc;
};
