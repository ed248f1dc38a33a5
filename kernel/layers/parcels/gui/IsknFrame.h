#pragma once
#include <functional>
// What the cadastre records about one parcel, as a frame: the territory, the
// parcel, the building standing on it, the entitled persons grouped by the
// type of their right, and the records of the title with their documents
// and proceedings. From it the user prints an extract of the parcel, opens
// the public cadastral viewer and lists the parcels of the ownership sheet.
//
// The frame reads the cadastre tables of the parcel layer's database and
// never writes to them. Main thread only.
#include "kernel/base/DateTime.h"
#include "kernel/base/MapCfgStoragePtr.h"
#include "kernel/forms/BaseForm.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/parcels/IsknTables.h"

#include <QList>
#include <QString>
#include <QVector>

#include <vector>

class QLabel;
class QPushButton;
class QSplitter;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QWidget;
class THtmlReport;

class TfrIskn : public TxFrame
{
    Q_OBJECT

public:
    struct tOpravneni
    {
        QString Subjekt;
        QString Adresa;
        QString ID;
    };
    // One line of the records page.
    struct tZapisRec
    {
        QString TypRav_Kod;
        QString Nazev;
        TDateTime Datum_Vzniku = 0;
        int32_t Predmet_Kod = 0;
        QString Predmet;
        QString Popis;
        tOpravneni Opravneni;
        QString Listina;
        QString RizeniLst;
        QString RizeniJpv;
    };
    using tZapisRecs = QList<tZapisRec>;

    explicit TfrIskn(QWidget* Owner = nullptr);
    ~TfrIskn() override;

    // The caller's "PAR" record; it stays the caller's and must live until
    // the frame was shown.
    const void* FInPar = nullptr;

    // Loads and shows the parcel of FInPar; a "PAR" table that cannot be
    // opened leaves the frame as it is, without a message.
    void DoOnShowFrame();
    void DoOnHideFrame();
    void DoOnDestroy() override;
    // The "ID" of the parcel shown; empty without one.
    void GetId(QString& Id) const;
    // Writes the owners of the rights into RichEdt; the persons written.
    void NaplnitVlastniky(QTextEdit* RichEdt, const tVlaIds& Ids, uint16_t& PocetVlas);
    void DoplnBSM(const QString& Id, QTextEdit* RichEdt, bool AddAdr);
    void LoadConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);
    void SaveConfiguration(const IMapCfgStoragePtr& Cfg, const QString& Section);

    // The extract of the parcel shown, as the print command builds it.
    void BuildExtract(THtmlReport& Report);

    // Handlers.
    void pgcDataChanging(int Index);
    void grdHeaderClicked(QTableWidget* Grid);
    void sbtLVBud1Click(int Tag);
    void sbtTiskClick();
    void urlRenMouseDown();

    const tZapisRecs& GetZapisVla() const { return ZapisVla; }
    const tZapisRecs& GetZapisJiny() const { return ZapisJiny; }
    int32_t GetLVPar() const { return LVPar; }
    int32_t GetLVBud() const { return LVBud; }

    // Controls (named as the form names them).
    QLabel* lblDataKeDni = nullptr;
    QWidget* pnlUzemi = nullptr;
    QLabel* lblOkres = nullptr;
    QLabel* lblObec = nullptr;
    QLabel* lblKatastr = nullptr;
    QWidget* pnlButtons = nullptr;
    QLabel* urlRen = nullptr;
    QPushButton* sbtZavrit = nullptr;
    QPushButton* sbtTisk = nullptr;
    QTabWidget* pgcData = nullptr;
    QWidget* sbxParcela = nullptr;
    QWidget* sbxBudova = nullptr;
    QWidget* sbxJPV = nullptr;
    QLabel* sttCisPar = nullptr;
    QLabel* sttList = nullptr;
    QLabel* sttDruhPoz = nullptr;
    QLabel* sttOchrana = nullptr;
    QLabel* sttVyuziti = nullptr;
    QLabel* sttVymera = nullptr;
    QLabel* sttRizeni = nullptr;
    QLabel* lblDruhCisl = nullptr;
    QLabel* lblListVl = nullptr;
    QLabel* lblPocVlPar = nullptr;
    QPushButton* sbtLVPar = nullptr;
    QTextEdit* redVlast = nullptr;
    QLabel* sttCastOb = nullptr;
    QLabel* sttVyuzBud = nullptr;
    QLabel* sttParBud = nullptr;
    QLabel* sttTypBud = nullptr;
    QLabel* sttRizBud = nullptr;
    QLabel* sttOchrBud = nullptr;
    QLabel* lblVlBud = nullptr;
    QLabel* lblPocVlBud = nullptr;
    QPushButton* sbtLVBud = nullptr;
    QTextEdit* redBud = nullptr;
    QSplitter* splJPV = nullptr;
    QWidget* pnlJine = nullptr;
    QTableWidget* grdJPV = nullptr;
    QTableWidget* grdList = nullptr;

    // Whether a page is among the tabs.
    bool PageVisible(QWidget* Page) const;

private:
    QWidget* BuildParcelPage();
    QWidget* BuildBuildingPage();
    QWidget* BuildRecordsPage();
    void SetPageVisible(QWidget* Page, const QString& Caption, bool Visible);

    void ResetParcelState();
    void NaplnitParcelu();
    void NacistKatastr(uint32_t Kod, tKatuze& Rec);
    void NaplnitBudovu();
    void NaplnitZapisy();
    void DoplnOpravneni(const IidaTablePtr& OpSub, const QString& Id, tOpravneni& Rec);
    void DoplnListinu(const tJPVBase& Jpv, tZapisRec& Rec);
    void FillGrid(QTableWidget* Grid, const tZapisRecs& Recs);
    void SpocitatVysky(QVector<uint16_t>& Heights, const tZapisRecs& Recs, QTableWidget* Grid);
    void TiskVlastniku(THtmlReport& Report, const tVlaIds& Ids);
    void TiskZapisu(THtmlReport& Report, const tZapisRecs& Recs, const QString& Title);
    QVariant ParValue(const char* Field) const;
    tVlaIds SortedRights(const QString& TelId) const;

    std::vector<char> FPar;
    IidaTablePtr FParTbl;
    int32_t LVPar = 0;
    int32_t LVBud = 0;
    QString Tel_Id;
    QString BudTel_ID;
    // The owner views' rich text as the fill left it; empty when none.
    QString StrPar;
    QString StrBud;
    tBud Bud;
    tZapisRecs ZapisVla;
    tZapisRecs ZapisJiny;
    QVector<uint16_t> HeightsJPV;
    QVector<uint16_t> HeightsList;
    // Rights read once per fill.
    bool FRightRC = false;
    bool FRightDoc = false;
};

// The right names the frame asks, in their "\"-joined form.
bool IsknUserHasRight(const QStringList& Parts);
// The parcels of the ownership sheet TelId (number Sheet) in the parcel
// layer's parcel browser over a temporary table, deleted afterwards; an
// information when the sheet has none, an error when the table cannot be
// made.
void BrowseSheetParcels(const QString& TelId, int32_t Sheet);
// The parcels Ids in the parcel layer's parcel browser under Caption, over
// a temporary table deleted afterwards (also after an error); BeforeBrowse
// runs once the table is made. An error when it cannot be made.
void BrowseParcelList(const tLongIDs& Ids, const QString& Caption, const std::function<void()>& BeforeBrowse);
