// The record dialogs of streets, laps and crossings with what a confirmed
// change carries into the map data, and the documents of the network.
//
// The map shows the network from the pile, so an edit rewrites not only the
// record but also the label texts and application data of the record's
// graphic object and the pile elements drawn for it; the pile is changed in
// place, never rebuilt. All of one edit is one transaction of the network
// database: a record whose labels were not rewritten would make the map
// show a name or class the table does not hold.
#include "kernel/layers/streets/layer/LayerStn.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/IStream.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/ida/IdaWriteTransaction.h"
#include "kernel/layers/networks/NetNames.h"
#include "kernel/layers/streets/gui/EditCrossingDlg.h"
#include "kernel/layers/streets/gui/EditStreetDlg.h"
#include "kernel/layers/streets/gui/EditStreetLapDlg.h"
#include "kernel/layers/streets/gui/FrmCertificate.h"
#include "kernel/objects/PileElement.h"

#include <QtEndian>

namespace {

using namespace netnames;

// The object documents are kept in the local store site only.
constexpr uint32_t LocalSiteTypes = CertificateDocSites;
const QString LapProgressCaption = QStringLiteral("úprava úseku");
const QString CrossingProgressCaption = QStringLiteral("úprava křižovatky");

uint8_t Kind(const IPileElement& E)
{
    return E.GetKind() & 127;
}

QByteArray StoredData(const IPileElement& E)
{
    const IStreamPtr data = E.GetAppData();
    return data ? IStreamToBytes(data) : QByteArray();
}

void SetStoredData(IPileElement& E, const QByteArray& Data)
{
    E.SetAppData(std::make_shared<TMemoryIStream>(Data));
}

// A text element gets Text; other elements are left alone.
bool SetLabelText(IPileElement& E, const QString& Text)
{
    auto* text = dynamic_cast<IPileText*>(&E);
    if (Kind(E) != PileTextKind || !text)
        return false;
    text->SetText(Text);
    return true;
}

// A lap line's data: [class byte][type as 32-bit integer].
QByteArray LapLineData(uint8_t Class, int32_t Type)
{
    QByteArray data(5, '\0');
    data[0] = char(Class);
    qToLittleEndian<int32_t>(Type, data.data() + 1);
    return data;
}

// A lap label's data: its map length in millimetres kept from Old (the whole
// unsigned value; 0 when Old holds less), then the byte count and the ANSI
// bytes of the communication number.
QByteArray LapLabelData(const QByteArray& Old, const QString& Number)
{
    const uint32_t length = Old.size() >= 4 ? qFromLittleEndian<uint32_t>(Old.constData()) : 0;
    const QByteArray number = AnsiEncode(Number);
    QByteArray data(8, '\0');
    qToLittleEndian<uint32_t>(length, data.data());
    qToLittleEndian<int32_t>(int32_t(number.size()), data.data() + 4);
    return data + number;
}

} // namespace

bool TLayerStn::WriteEdit(const IidaFilePtr& Table, const std::function<bool()>& WriteRecord,
                          const QString& RecordError, const QList<TObjectChange>& Objects, const QString& ObjectError,
                          TProgressMode Progress, const QString& ProgressCaption)
{
    // The person's edit is gone with the dialog: the message says why the
    // store refused it and that what is stored is what was there before.
    const auto refused = [](const QString& What, const QString& Why) {
        MessageError(What + (Why.isEmpty() ? QString() : QStringLiteral(" (") + Why + u')') + u'.' + EditNotSavedText);
        return false;
    };
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    const IidaSessionPtr session = ida ? ida->SessionOpen(ida->GetDefaultSession()) : nullptr;
    TWriteTransaction transaction(session ? session->DatabaseOpen(NetDatabase()) : nullptr);
    if (!transaction.Started())
        return refused(RecordError, QString());
    if (!WriteRecord())
        return refused(RecordError, Table ? Table->GetLastErrorStr() : QString());
    for (const TObjectChange& change : Objects) {
        if (!Usable(FObjFile) || !FObjFile->ObjectReplace(change.Obj, true))
            return refused(ObjectError, FObjFile ? FObjFile->GetLastErrorStr() : QString());
        if (!Usable(FPileFile))
            continue;
        const TGrfIdt idt = change.Obj->GetIdt();
        // An interrupted run would leave part of the elements as they were:
        // it fails the edit as a failed write does.
        const TReadResult modified =
            FPileFile->Modify(Progress, ProgressCaption, change.Obj->Rect(0),
                              [&](const IPileElementPtr& Element, bool& Changed) {
                                  if (Element && Element->GetIdt() == idt)
                                      Changed = change.Change(*Element);
                              });
        if (modified != lrOK)
            return refused(ObjectError, QString());
    }
    QString why;
    if (!transaction.Commit(&why))
        return refused(Objects.isEmpty() ? RecordError : ObjectError, why);
    return true;
}

bool TLayerStn::EditStreet(int32_t StreetNumber, bool Edit)
{
    TStreetRec rec;
    if (!StreetRec(StreetNumber, rec) || !TEditStreetDlg::Execute(rec, Edit))
        return false;
    QList<TObjectChange> objects;
    TStreetLapsInfo laps;
    StreetLaps(StreetNumber, laps);
    for (const TStreetLapInfo& lap : laps) {
        const IGrfObjectPtr obj = ReadStoredObject(lap.Idt);
        if (!obj)
            continue;
        obj->SetLabelText(0, rec.Name);
        objects << TObjectChange{obj, [name = rec.Name](IPileElement& E) { return SetLabelText(E, name); }};
    }
    // A street whose record was not written keeps its laps' labels: the map
    // never shows a name the street table does not hold.
    return WriteEdit(FStreetFile, [&] { return Usable(FStreetFile) && FStreetFile->WriteStreet(rec, false); }, StreetWriteError,
                     objects, StreetObjectWriteError, pmNone, QString());
}

bool TLayerStn::EditStreetLap(const TStreetLap& Lap, bool Edit)
{
    TStreetLapRec rec;
    if (!StreetLapRec(Lap, rec) || !TEditStreetLapDlg::Execute(rec, Edit))
        return false;
    QList<TObjectChange> objects;
    if (const IGrfObjectPtr obj = ReadStoredObject(rec.Idt)) {
        const uint8_t cls = uint8_t(rec.CommunicationClass);
        obj->SetAppData(AdCommunicationClass, QString::number(cls));
        obj->SetAppData(AdCommunicationNumber, rec.CommunicationNumber);
        obj->SetAppData(AdCommunicationType, QString::number(rec.CommunicationType));
        objects << TObjectChange{obj, [cls, type = rec.CommunicationType,
                                       number = rec.CommunicationNumber](IPileElement& E) {
                                     switch (Kind(E)) {
                                     case PileLineKind:
                                         SetStoredData(E, LapLineData(cls, type));
                                         return true;
                                     case PileTextKind:
                                         SetStoredData(E, LapLabelData(StoredData(E), number));
                                         return true;
                                     default:
                                         return false;
                                     }
                                 }};
    }
    return WriteEdit(FStreetLapFile, [&] { return Usable(FStreetLapFile) && FStreetLapFile->WriteStreetlap(rec, false); },
                     StreetLapWriteError, objects, StreetLapWriteError, pmProgress, LapProgressCaption);
}

bool TLayerStn::EditCrossing(int32_t Crossing, bool Edit)
{
    TCrossingRec rec;
    if (!CrossingRec(Crossing, rec) || !TEditCrossingDlg::Execute(rec, Edit))
        return false;
    QList<TObjectChange> objects;
    if (const IGrfObjectPtr obj = ReadStoredObject(rec.Idt)) {
        obj->SetLabelText(0, rec.Name);
        objects << TObjectChange{obj, [name = rec.Name](IPileElement& E) { return SetLabelText(E, name); }};
    }
    return WriteEdit(FCrossingFile, [&] { return Usable(FCrossingFile) && FCrossingFile->WriteCrossing(rec, false); },
                     CrossingWriteError, objects, CrossingWriteError, pmProgress, CrossingProgressCaption);
}

void TLayerStn::DocumentsBrw()
{
    ExecuteBrwDocumentSite(DocumentSessionName, NetDatabase(), true, QString(), DocumentTableName);
}

void TLayerStn::DocumentsEdit(const TGrfIdt& aIdt, bool aEdit)
{
    ExecuteBrwDocumentLink(aIdt, NetDatabase(), LocalSiteTypes, AllDocumentTypes, int(ltStn), aEdit, QString(),
                           DocumentTableName);
}
