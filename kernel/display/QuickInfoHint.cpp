/*
 * Gathers what a map window's hint displays for one object, writing everything into the
 * TWindowHint it is given. BuildWindowHint goes from the cheap to the costly: the name line, the
 * counts of linked documents, the caption of the chosen picture, and last the read of that picture
 * as a tracked process. It returns as soon as a stage has nothing to go on with, and the lines
 * gathered so far stay valid. DocTable works out where the links of the object's layer are stored;
 * for shared files it relies on the finder installed through SetSharedDocFinder, which is state
 * common to all windows.
 */
#include "kernel/display/QuickInfoHint.h"

#include "kernel/base/AppServerTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/display/MapWindow.h"

#include <array>

namespace {

// Names of the document types 0 .. 11 in the counts line.
const std::array<QString, DocumentTypeCount> DocTypeNames = {
    QStringLiteral("???"),  QStringLiteral("Obr."),  QStringLiteral("Word"),      QStringLiteral("Excel"),
    QStringLiteral("PDF"),  QStringLiteral("Video"), QStringLiteral("Text"),      QStringLiteral("RTF"),
    QStringLiteral("Web"),  QStringLiteral("Kalibrace"), QStringLiteral("Url"),   QStringLiteral("Audio")};

// The layers whose first line names the table before the object.
const TLayerSet TableNamed{ltDig, ltGrf, ltSgf, ltRef, ltSap};
// The layers whose objects carry documents.
const TLayerSet WithDocuments{ltStn, ltRdn, ltGrf, ltSgf, ltRef, ltSap};

TSharedDocFinder SharedDocFinder;

// The database and the table of the object's document links; false when
// there is nowhere to look (a shared file the shared layer does not know).
bool DocTable(const TSnapInfo& Info, QString& Database, QString& Table)
{
    // For a name "A\B\C" before is "A" and after is "C". Without a backslash both are the whole
    // name, because lastIndexOf gives -1 and mid then starts at 0.
    const qsizetype first = Info.TableName.indexOf(QLatin1Char('\\'));
    const qsizetype last = Info.TableName.lastIndexOf(QLatin1Char('\\'));
    const QString before = first >= 0 ? Info.TableName.left(first) : Info.TableName;
    const QString after = Info.TableName.mid(last + 1);
    switch (Info.Layer) {
    case ltSgf: {
        QString fileDb, fileTable;
        // A false result keeps the caller from opening anything, so its error stays at the
        // starting value and the hint shows no red line.
        if (!SharedDocFinder || !SharedDocFinder(before, after, fileDb, fileTable))
            return false;
        Database = fileDb;
        Table = fileTable + QStringLiteral("_Doc");
        return true;
    }
    case ltSap:
        Database = before;
        Table = after + QStringLiteral("_Doc");
        return true;
    default: {
        const IAscPtr asc = Map ? Map->GetAsc() : nullptr;
        Database = asc ? asc->GetDbProxy(Info.Layer) : QString();
        Table = Info.TableName + QStringLiteral("_Doc");
        return true;
    }
    }
}

// The graphic-file layer's application lets the user see the documents of
// objects of that level; without an application nothing refuses.
bool DocumentsShowPermitted(const TSnapInfo& Info)
{
    if (Info.Layer != ltGrf)
        return true;
    const ILayerGRFPtr grf = GrfLayer();
    const IGrfAppInterfacePtr app = grf ? grf->GetApp() : nullptr;
    return !app || app->GetActionLevelPermited(dbaDocumentsShow, Info.Idt.Level);
}

// The process of the picture's read ends whatever way the read ends.
struct TProcessScope
{
    IProcessControlMgrPtr Pc;
    ~TProcessScope()
    {
        if (Pc)
            Pc->Stop();
    }
};

} // namespace

TSharedDocFinder SetSharedDocFinder(TSharedDocFinder Finder)
{
    // After the swap Finder holds the previous finder, so a caller can put it back later by
    // passing the returned value in again.
    std::swap(SharedDocFinder, Finder);
    return Finder;
}

void BuildWindowHint(TWindowHint& Hint, const TWindowHintCfg& Cfg)
{
    const TSnapInfo& info = Hint.Info;
    const ILayerMgrPtr layers = Map ? Map->GetLayers() : nullptr;
    const std::shared_ptr<ILayerComm> layer = layers ? layers->GetLayer(info.Layer) : nullptr;

    Hint.Text.clear();
    QString first = LayerElementNames[info.Layer] + QLatin1Char(' ');
    // The replacement works on a copy, since DocTable still needs the backslashes of the original
    // name. "Db\Roads" is shown as "Db: Roads".
    if (TableNamed.Contains(info.Layer))
        first += QString(info.TableName).replace(QLatin1Char('\\'), QStringLiteral(": ")) + QLatin1Char(' ');
    if (layer)
        first += layer->ObjectName(info.TableName, info.Idt);
    Hint.Text << TWindowHintLine{HintBlack, first};

    // Dropped before anything can return, so that a picture of the previous object never stays
    // beside the new text. DocIndex is kept, as it carries the page chosen by the wheel or the
    // slide show.
    Hint.Picture.reset();
    Hint.Docs.clear();
    std::array<int, DocumentTypeCount> counts{};
    IDocumentLinkFilePtr docFile;
    if (Cfg.ShowPicture && WithDocuments.Contains(info.Layer) && DocumentsShowPermitted(info)) {
        QString database, table;
        // The starting value doubles as "nothing to report": an object without a document table is
        // an ordinary case, and only a different error number produces the red line below.
        TIdaError error(idaTblUnknown);
        if (DocTable(info, database, table))
            docFile = TDocumentLinkFile::Open(QStringLiteral("applic"), database, table, QString(), false, error);
        if (docFile) {
            const TDocumentShowCfg show = TDocumentLinkFile::ShowCfg();
            TDocumentObjectRecs docs = docFile->ReadDocs(info.Idt, AllDocumentTypes, show.Filter);
            // The order made here is also the paging order, because Hint.Docs is filled from the
            // sorted list and DocIndex counts in it.
            SortDocsByPrefferedTopic(docs, show.PreferredTopic);
            for (const TDocumentObjectRec& doc : docs) {
                // Types outside the name table are left out of the counts. Two documents of type 1
                // and one of type 4 give "Dokumentů: Obr.: 2, PDF: 1".
                if (doc.DocType < DocumentTypeCount)
                    ++counts[doc.DocType];
                if (doc.DocType == dtPicture)
                    Hint.Docs << TWindowHintDoc{doc.Link(), doc.Name, doc.Date};
            }
            QStringList parts;
            for (int type = 0; type < DocumentTypeCount; ++type)
                if (counts[size_t(type)] > 0)
                    parts << DocTypeNames[size_t(type)] + QStringLiteral(": ") + QString::number(counts[size_t(type)]);
            if (!parts.isEmpty())
                Hint.Text << TWindowHintLine{HintBlack, QStringLiteral("Dokumentů: ") + parts.join(QStringLiteral(", "))};
        } else if (error.Number != idaTblUnknown)
            Hint.Text << TWindowHintLine{HintRed, QStringLiteral("Chyba při otevření souboru ") + info.TableName +
                                                      QStringLiteral("_Doc") + QStringLiteral("X")};
    }

    if (Hint.Docs.isEmpty())
        return;
    // The index may come from a longer list or from paging past an end. With 2 pictures, both 2
    // and -1 lead back to picture 0.
    if (Hint.DocIndex < 0 || Hint.DocIndex >= Hint.Docs.size())
        Hint.DocIndex = 0;
    const TWindowHintDoc& shown = Hint.Docs[Hint.DocIndex];
    QString line = shown.Name + QStringLiteral(" - ") + DateToStr(QDateTimeToDateTime(shown.Date));
    if (Hint.Docs.size() >= 2)
        line += QStringLiteral(" (%1/%2)").arg(Hint.DocIndex + 1).arg(Hint.Docs.size());
    Hint.Text << TWindowHintLine{HintBlack, line};

    if (!Cfg.ShowPicture)
        return;
    // Declared ahead of the storage check and the read, so that its destructor calls Stop on every
    // return that follows.
    TProcessScope process{Map ? Map->GetProcessControl() : nullptr};
    if (process.Pc) {
        process.Pc->Start(QStringLiteral("Stahuji obrázek ") + shown.Name);
        process.Pc->StartLayer(QStringLiteral("Synchronizace"));
    }
    if (!docFile) {
        Hint.Text << TWindowHintLine{HintRed, QStringLiteral("Chyba při otevření úložiště")};
        return;
    }
    TDocumentObjectRec doc;
    doc.Site = shown.Link.Site;
    doc.Id = shown.Link.Id;
    doc.DocType = dtPicture;
    doc.Name = shown.Name;
    doc.Date = shown.Date;
    const auto stream = std::make_shared<TMemoryIStream>();
    const IProcessControlMgrPtr pc = process.Pc;
    QString errorText;
    // ReadDocData returns true on failure, whereas the callback returns true to go on. Increment
    // has to come before the test of Aborted: it may run the waiting events, among them the user's
    // abort, which is then noticed in the same call.
    const bool failed = docFile->ReadDocData(doc, stream, [pc](int) {
        if (!pc)
            return true;
        pc->Increment(1);
        return !pc->Aborted();
    }, errorText);
    if (failed) {
        Hint.Text << TWindowHintLine{HintRed, errorText};
        return;
    }
    // Filling the stream moved its position to the end of the data; the picture has to be loaded
    // from the beginning.
    stream->Seek(0, IStream::STREAM_SEEK_SET);
    const IGdiPicturePtr picture = TGdiPicture::Create();
    picture->LoadFromStream(stream);
    Hint.Picture = picture;
}
