#pragma once
// TLayerStn: the street-network layer (kind ltStn, "Uliční síť"). It owns the
// tables of the network database while the user is logged in: the pile of
// the drawing ("StreetNet_Pile", session "applic"), the graphic file of laps,
// crossings and own labels ("StreetNet_Obj"), the graphic file of the
// localisation areas ("StreetNet_Loc"), and the street, lap, crossing and
// code tables. Attaching reports nothing: a missing table shows as a false
// existence query. Other parts open the street, lap and crossing tables
// afresh through StreetFile, StreetLapFile and CrossingFile and own what they
// get. Each user's selections live in the in-memory tables "<Street" n ">",
// "<StreetLap" n ">" and "<Crossing" n ">" of the network database and last
// one login.
//
// Main thread only; the search scratch fields serve one search at a time.
#include "kernel/base/StreetLocationIntf.h"
#include "kernel/base/services/LayerStnNames.h"
#include "kernel/browsers/CodeFile.h"
#include "kernel/layers/LayerComm.h"
#include "kernel/layers/streets/CrossingFile.h"
#include "kernel/layers/streets/StreetFile.h"
#include "kernel/layers/streets/StreetLapFile.h"
#include "kernel/layers/streets/cfg/LayerStnCfg.h"

#include <QStringList>
#include <functional>

class IObjLine;
class IObjLineDisplay;
class IPileElement;

// Creating and editing graphic objects reach the layer's searches through
// ILayerStnLocation.
class TLayerStn : public TLayerComm, public ILayerStn, public ILayerStnLocation, public ILayerStnNames
{
public:
    TLayerStn();
    ~TLayerStn() override;

    // The names of the network's tables.
    static inline const QString PileTableName = QStringLiteral("StreetNet_Pile");
    static inline const QString ObjTableName = QStringLiteral("StreetNet_Obj");
    static inline const QString LocationTableName = QStringLiteral("StreetNet_Loc");
    static inline const QString CodeTableName = QStringLiteral("StreetNet_Code");
    // The session of the database manager in which the pile is opened.
    static inline const QString PileSessionName = QStringLiteral("applic");
    // The classes that Activate runs: the action module and the
    // identification frame always, the connect tool bar and mode only
    // beside a graphic-file layer.
    static inline const QString ActionModuleClass = QStringLiteral("TLayerStnActions");
    static inline const QString IdentFrameClass = QStringLiteral("TStnIdentFrame");
    static inline const QString ConnectToolBarClass = QStringLiteral("TTbStnConnect");
    static inline const QString ConnectModeClass = QStringLiteral("TOmStnConnect");

    // The names of a user's three selection tables.
    static QString SelectStreetTableName(uint32_t User);
    static QString SelectStreetLapTableName(uint32_t User);
    static QString SelectCrossingTableName(uint32_t User);

    // ---- the layer's lifecycle -----------------------------------------------------
    ILayerConfigPtr CreateLayerConfig() override;
    void Activate() override;
    void Deactivate() override;
    using TLayerComm::Cfg;
    using TLayerComm::GetLayerType;
    using TLayerComm::ObjectName;
    using TLayerComm::SetCfg;
    TPalette DrawPalette(const QString& TableName) override;
    QString DataFileInfo() override;

    // ---- ILayerStn -------------------------------------------------------------------
    std::shared_ptr<ILayerStnCfg> GetCfg() override;
    int GetBrowserCount() override { return FBrowserCount; }
    int GetSelectStreetLapCount() override;
    int GetSelectStreetCount() override;
    bool ExistsPileFile() override;
    bool ExistsObjFile() override;
    bool ExistsOwnLabels() override;
    bool ExistsLocationFile() override;
    bool ExistsStreetFile() override;
    bool ExistsStreetLapFile() override;
    bool ExistsCrossingFile() override;
    TDateTime ObjFileTime() override;
    TDateTime StreetFileTime() override;
    TDateTime StreetLapFileTime() override;
    TPalette GetDrawPalette() override;
    std::shared_ptr<IStreetLapFile> StreetLapFile(bool ShowMessages) override;
    std::shared_ptr<IStreetFile> StreetFile(bool ShowMessages) override;
    std::shared_ptr<ICrossingFile> CrossingFile(bool ShowMessages) override;
    // The logged-in user's selection tables, made in memory when missing.
    std::shared_ptr<IStreetLapFile> SelectStreetLapFile(bool ShowMessages) override;
    std::shared_ptr<IStreetFile> SelectStreetFile(bool ShowMessages) override;
    std::shared_ptr<ICrossingFile> SelectCrossingFile(bool ShowMessages) override;

    // ---- names, records, code lists and lengths (LayerStnNames.cpp) ------------
    // Nothing here shows a message: a missing record or table answers the
    // default, an empty record, 0 or an empty text.
    QString StreetName(int32_t StreetNumber, const QString& Default) override;
    QString StreetName(const TStreetLap& Lap, const QString& Default) override;
    int32_t StreetNumber(const QString& Name) override;
    int32_t StreetNumber(const TStreetLap& Lap) override;
    bool SearchStreetNumber(const QString& aStreetName, int32_t& aStreetNumber) override;
    void FindStreetNames(const QString& Pattern, TMatchMode FindMode, bool PositiveOnly, bool WithNumbers,
                         QStringList& Names) override;
    // A new document "street-list" with one element "street" per street
    // found; IgnoreNN leaves out the streets numbered 0 or below.
    std::shared_ptr<IXmlDocument> FindStreetNames(const QString& Pattern, TMatchMode FindMode,
                                                  bool IgnoreNN) override;
    bool StreetRec(int32_t StreetNumber, TStreetRec& Rec) override;
    bool ReadStreet(TProgressMode Progress, const QString& ProgressCaption, const TRecReadProc& Proc,
                    const QString& Filter) override;
    bool StreetLapRec(const TStreetLap& Lap, TStreetLapRec& Rec) override;
    bool StreetLapExists(const TStreetLap& Lap) override;
    bool CrossingRec(int32_t Crossing, TCrossingRec& Rec) override;
    bool CrossingExists(int32_t Crossing) override;
    void StreetLaps(int32_t StreetNumber, TStreetLapsInfo& Laps) override;
    void RoadLapLaps(const TRoadLap& RoadLap, TStreetLapsInfo& Laps) override;
    void CrossingShoulder(int32_t Crossing, TStreetLapsInfo& Laps) override;
    double StreetLength(int32_t StreetNumber, TStreetLengthType LengthType) override;
    double RoadLapLength(const TRoadLap& RoadLap, TStreetLengthType LengthType) override;
    QString TailName(int32_t StreetNumber, int32_t Crossing) override;
    bool StreetLapName(const TStreetLap& Lap, bool WithStreet, QString& Name) override;
    TStreetLapNames StreetLapNames(const TStreetLap& Lap) override;
    bool CrossingName(int32_t Crossing, TCrossingNameCompound Compound, QString& Name) override;
    bool Provider(int32_t Code, const QString& Default, QString& Name) override;
    bool CommunicationType(int32_t Code, const QString& Default, QString& Name) override;
    bool BuildingType(int32_t Code, const QString& Default, QString& Name) override;
    QString GetNameAuthority(int32_t Code) override;
    QString GetNameDivision(int32_t Code) override;
    QString GetNameBuildingType(int32_t Code) override;
    // "number=caption" lines of each code list, at most CodeListLimit.
    QStringList ProviderList() override;
    QStringList CommunicationTypeList() override;
    QStringList StreetNetTypeList() override;
    QStringList AuthorityList() override;
    QStringList DivisionList() override;
    QStringList BuildingTypeList() override;

    // The code lists of the code table and how many entries a list form gives.
    static inline const QString ProviderCodeName = QStringLiteral("Provider");
    static inline const QString CommunicationTypeCodeName = QStringLiteral("CommunicationType");
    static inline const QString StreetNetTypeCodeName = QStringLiteral("StreetNetType");
    static inline const QString AuthorityCodeName = QStringLiteral("Authority");
    static inline const QString DivisionCodeName = QStringLiteral("Division");
    static inline const QString BuildingTypeCodeName = QStringLiteral("BuildingType");
    static constexpr int CodeListLimit = 100;
    // A number as names and information lines show it: digits grouped by
    // three with blanks, no decimals.
    static QString NumberText(double Value);

    // ---- objects, their names and information (LayerStnObjects.cpp) -----------------
    // Objects of "StreetNet_Obj" dressed for window w (the active map
    // window, 0 without one) by the configuration; a street (kind 2, level
    // 2) is assembled from its laps' lines. Null when there is none.
    IGrfObjectPtr GetObject(const TGrfIdt& Idt) override;
    // The four below never throw: a failure is logged and answers null.
    bool StreetObj(int32_t StreetNumber, IGrfObjectPtr& Obj) override;
    bool StreetLapObj(const TStreetLap& Lap, IGrfObjectPtr& Obj) override;
    bool StreetLapObject(const TStreetLap& Lap, IGrfObjectPtr& Obj) override;
    bool CrossingObj(int32_t Crossing, IGrfObjectPtr& Obj) override;
    QString ObjectName(const IMapObject& MapObject) override;
    QString ObjectName(const QString& TableName, const TGrfIdt& aIdt) override;
    void ObjectInfo(const IGrfObjectPtr& GrfObj, QStringList& Info) override;

    // ---- find, browse, pick and selection sets (LayerStnSelect.cpp) ----------------
    // One street, lap or crossing added to, taken from, or looked for in
    // the logged-in user's selection; a failure is shown as an error.
    void StreetSelect(int32_t StreetNumber) override;
    void StreetDeselect(int32_t StreetNumber) override;
    bool StreetIsSelected(int32_t StreetNumber) override;
    void StreetLapSelect(const TStreetLap& Lap) override;
    void StreetLapDeselect(const TStreetLap& Lap) override;
    bool StreetLapIsSelected(const TStreetLap& Lap) override;
    void CrossingSelect(int32_t Crossing) override;
    void CrossingDeselect(int32_t Crossing) override;
    bool CrossingIsSelected(int32_t Crossing) override;
    // The browsers; a missing table is only warned of.
    void BrwStreet() override;
    void BrwStreetLap() override;
    void BrwCrossing() override;
    // One street, lap or crossing picked, starting at the one given; true
    // when the user confirmed. A picked crossing starts at none.
    bool SelectStreet(int32_t& StreetNumber) override;
    bool SelectStreetLap(TStreetLap& StreetLap) override;
    bool SelectCrossing(int32_t& CrossingNumber) override;
    // Several streets picked, those of StreetNumbers marked at the start.
    bool MultiSelectStreet(QList<int32_t>& StreetNumbers) override;
    // The picked, or the marked, streets, laps or crossings shown on the map.
    void FindStreets() override;
    void FindStreetLaps() override;
    void FindCrossings() override;
    // The selection of the graphic file's objects by marked streets, laps
    // or crossings.
    void SelectByStreet() override;
    void SelectByStreetLap() override;
    void SelectByCrossing() override;

    // The dialogs these operations run. The program's own are there from
    // the start; a test puts in its own stand-ins. An empty one does nothing
    // (a pick then answers unconfirmed).
    struct TDialogs
    {
        std::function<void()> BrowseStreets;
        std::function<void()> BrowseStreetLaps;
        std::function<void()> BrowseCrossings;
        std::function<bool(TStreetRec& Rec)> PickStreet;
        std::function<bool(TStreetLapRec& Rec)> PickStreetLap;
        std::function<bool(int32_t& Crossing)> PickCrossing;
        // The multi-selection browser over Data with the marks of Selection.
        std::function<bool(const IidaDataSourcePtr& Data, const IidaDataSourcePtr& Selection,
                           const TWizardFields& Wizards, const QString& BrowserName, const QString& Caption)>
            MultiPick;
        std::function<void()> SelectByStreet;
        std::function<void()> SelectByStreetLap;
        std::function<void()> SelectByCrossing;
    };
    static TDialogs& Dialogs();
    // The texts the operations above show.
    static inline const QString StreetMissingText = QStringLiteral("Datový soubor ulic nenalezen!");
    static inline const QString StreetNamesMissingText = QStringLiteral("Datový soubor názvů ulic nenalezen!");
    static inline const QString StreetLapMissingText = QStringLiteral("Datový soubor uličních úseků nenalezen!");
    static inline const QString CrossingMissingText = QStringLiteral("Datový soubor uličních křižovatek nenalezen!");

    // ---- record editing and documents (LayerStnEdit.cpp) ------------------------------
    // The record dialog of a street, a lap or a crossing, editable when
    // Edit; true when a confirmed change was written. One edit is one
    // transaction of the network database: the record, its graphic objects
    // (label texts, application data) and the matching elements of the pile
    // are written together or not at all, and a failure shows its error.
    // A record without a graphic object is written alone.
    bool EditStreet(int32_t StreetNumber, bool Edit) override;
    bool EditStreetLap(const TStreetLap& Lap, bool Edit) override;
    bool EditCrossing(int32_t Crossing, bool Edit) override;
    // The documents store of the network and the documents linked to one
    // of its objects, in the link table "StreetNet_Doc".
    void DocumentsBrw() override;
    void DocumentsEdit(const TGrfIdt& aIdt, bool aEdit) override;

    // The table of the network's documents.
    static inline const QString DocumentTableName = QStringLiteral("StreetNet_Doc");
    // The errors of a failed edit.
    static inline const QString StreetWriteError = QStringLiteral("Chyba při zápisu záznamu ulice");
    static inline const QString StreetObjectWriteError = QStringLiteral("Chyba při zápisu objektu ulice");
    static inline const QString StreetLapWriteError = QStringLiteral("Chyba při zápisu záznamu uličního úseku");
    // The text as users have always read it.
    static inline const QString CrossingWriteError = QStringLiteral("Chyba při zápisu záznamu křižavatky");
    // What follows a refused edit's error.
    static inline const QString EditNotSavedText =
        QStringLiteral(" Úprava nebyla uložena, záznam zůstává, jak byl uložen dříve.");

    // The levels of the object file.
    static constexpr uint16_t CertificateLevel = 0;
    static constexpr uint16_t StreetLapLevel = 1;
    static constexpr uint16_t StreetLevel = 2;
    static constexpr uint16_t CrossingLevel = 3;
    static constexpr uint16_t OwnLabelLevel = 4;

    // ---- drawing from the pile (LayerStnDraw.cpp) ------------------------------------
    // Draws the levels the window's switches and scale let through; lrError
    // (reported unless the target is another than the window's picture)
    // when the pile cannot be read, lrAbort when the user stopped it.
    TReadResult Draw(TTarget Target, TWinID WinID, IMapCanvas& MapCanvas) override;
    // One pass over the pile's elements of Levels in the window's rectangle,
    // each prepared for the canvas and handed to Proc; PassPalette (when
    // given) receives the pile's palette before the first element. A network
    // without its pile table (none imported yet) has nothing to read: lrOK.
    TReadResult Paint(TWinID WinID, IMapCanvas& MapCanvas, const TPileElementProc& Proc,
                      const QList<uint16_t>& Levels, TPalette* PassPalette = nullptr);
    // The pile levels that window WinID shows at Scale, in the order 1, 3, 4.
    QList<uint16_t> DrawLevels(TWinID WinID, double Scale);

    // ---- identification, near searches, localisation (LayerStnIdent.cpp) ---------------
    // The laps and crossings visible in window WinID whose drawing meets
    // Rect, then the whole streets of the laps, each once.
    TReadResult Ident(TWinID WinID, IMapCanvas& MapCanvas, const TMapRectF& Rect, IMapObjects& Objects) override;
    bool IsIdent(TWinID WinID, const TSnapInfo& Info) override;
    // Crossings, laps and streets whose texts match, each table limited to
    // the location service's maximum.
    TReadResult FindText(const QString& Text, IMapObjects& Objects) override;
    // True only when a lap or crossing was found: strictly nearer than Dist,
    // a band share above 0, an area share above 0. The lap searches raise
    // EConvertError for a lap line whose numbers are no numbers.
    bool NearStreetLap(const TMapCoordF& Coord, double Dist, TStreetLapInfo& Info) override;
    bool NearStreetLapObj(const IGrfObjectPtr& Obj, double Dist, TStreetLapInfo& Info) override;
    bool NearCrossing(const TMapCoordF& Coord, double Dist, TStreetLapInfo& Info) override;
    bool FindLocation(const IGrfObjectPtr& Obj, bool Crossings, TStreetLapInfo& Info) override;
    // The lap (and crossing) areas Obj passes, by stationing along a line.
    void FindTopo(const IGrfObjectPtr& Obj, bool Crossings, TLapsTopo& Topo) override;
    // The area of the localisation file; a warning without the file.
    bool LocationObject(const TGrfIdt& Idt, IGrfObjectPtr& Obj) override;

    // The list the last topology search collected.
    const TLapsTopo& Topo() const { return FTopo; }

private:
    class TPaintPass;
    // Whether a lap line beats the best so far, with its measure.
    using TLapMeasure = std::function<bool(const IObjLine& Line, double& Measure)>;
    // The lap lines of Rect, the best by Better into LResult and LSize;
    // Info the best when the read completed. Raises what a lap's numbers raise.
    bool NearestLap(const TMapRectF& Rect, const TLapMeasure& Better, TStreetLapInfo& Info);
    // A change of one graphic object of the network: the object as it is
    // to be stored and what its pile elements (those of its identifier)
    // become; Change answers whether it changed the element.
    struct TObjectChange
    {
        IGrfObjectPtr Obj;
        std::function<bool(IPileElement& Element)> Change;
    };
    // Writes the record (WriteRecord, into Table), then each object and its
    // pile elements, in one transaction; the first failure shows its error
    // (RecordError for the record and the transaction, ObjectError for an
    // object or the pile) with the store's reason and takes everything back.
    bool WriteEdit(const IidaFilePtr& Table, const std::function<bool()>& WriteRecord, const QString& RecordError,
                   const QList<TObjectChange>& Objects, const QString& ObjectError, TProgressMode Progress,
                   const QString& ProgressCaption);
    // Adds the pile's table name and its last error to the drawing report.
    void ReportPileError();
    // Whether the pile's table is there to be read: a table made after the
    // activation (the network's first import) is attached here, so that it
    // draws without a new login.
    bool PileTableThere();
    // The object of Idt as "StreetNet_Obj" stores it; null when there is
    // none or it is no graphic object.
    IGrfObjectPtr ReadStoredObject(const TGrfIdt& Idt);
    // The lap's line as stored, in the network's object table, its first
    // polyline only; null without the lap's record or line.
    std::shared_ptr<IObjLine> StoredLapLine(const TStreetLap& Lap);
    // The network's object table as an object's table.
    static void SetNetTable(IGrfObject& Obj);
    // The labels of a lap and of a crossing composed from the stored label
    // text as the configuration asks.
    QString LapLabel(const IGrfObject& Obj);
    QString CrossingLabel(const IGrfObject& Obj);
    // The names of the lap's two ends on street StreetNumber, joined by " - ".
    QString LapTails(const TStreetLap& Lap, int32_t StreetNumber);
    // The line displays a lap may take: that of its lap type (street
    // number below 1 or not), of its communication class (false, nothing
    // changed, for a class without a display) and of its communication type.
    void SetLapTypeDisplay(IObjLineDisplay& Line, int32_t StreetNumber);
    bool SetClassDisplay(IObjLineDisplay& Line, const QString& ClassText);
    void SetCommTypeDisplay(IObjLineDisplay& Line, const QString& TypeText);
    // The name of a code, Default when the list (or the table) has none.
    bool CodeName(const QString& CodeName, int32_t Code, const QString& Default, QString& Name);
    QStringList CodeList(const QString& CodeName);
    // The sum of LengthType over Laps.
    double LapsLength(const TStreetLapsInfo& Laps, TStreetLengthType LengthType);

    // The network database, asked of the server client afresh each time;
    // empty without the client.
    static QString NetDatabase();
    // The number of the logged-in user; 0 without the administration.
    static uint32_t ActiveUserNumber();
    // When the server last saw the table change; 0 without the client.
    static TDateTime TableTime(const QString& TableName);
    // Runs Dialog (when set) counted in FBrowserCount, the count restored
    // however the dialog ends.
    template <class F>
    auto Counted(F&& Dialog) -> decltype(Dialog());
    // The browser Dialog of the dialogs (when set), counted, when Exists;
    // the warning Missing otherwise.
    void Browse(bool Exists, const QString& Missing, std::function<void()> TDialogs::*Dialog);
    // What the find operations share: Pick runs the pick dialog (false:
    // cancelled); Marked tells whether the selection table holds records and
    // then gathers their objects into Combined (null: none had one); false
    // when the table did not open. Single gives the one item picked.
    void FindMarked(const std::function<bool()>& Pick,
                    const std::function<bool(bool& Any, IGrfObjectPtr& Combined)>& Marked,
                    const QString& Caption, const QString& NoneFound,
                    const std::function<IGrfObjectPtr()>& Single, const QString& SingleMissing);
    // Deletes the user's three selection tables, crossings first.
    static void DeleteSelectTables(uint32_t User);

    IPileFilePtr FPileFile;
    IGrfFilePtr FObjFile;
    IGrfFilePtr FLocationFile;
    IStreetLapFilePtr FStreetLapFile;
    ICrossingFilePtr FCrossingFile;
    IStreetFilePtr FStreetFile;
    ICodeFilePtr FCodeFile;
    // Scratch state of the search in progress.
    IGrfObjectPtr LObj;
    TMapCoordF LCoord;
    TStreetLapInfo LResult;
    double LSize = 0;
    double LDist = 0;
    TLapsTopo FTopo;
    int FBrowserCount = 0;
};
using TLayerStnPtr = std::shared_ptr<TLayerStn>;

// Registers the layer's creator for ltStn with the layer manager, and the
// class of its connect mode by name.
void RegisterLayerStnClass();
