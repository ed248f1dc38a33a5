#include "kernel/display/QuickInfoHint.h"

#include "kernel/base/AppServerTypes.h"
#include "kernel/base/DateTime.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/gui/GdiPicture.h"
#include "kernel/display/MapWindow.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>
#include <array>

namespace {

constexpr int PointerClearance = 16;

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
    const qsizetype first = Info.TableName.indexOf(QLatin1Char('\\'));
    const qsizetype last = Info.TableName.lastIndexOf(QLatin1Char('\\'));
    const QString before = first >= 0 ? Info.TableName.left(first) : Info.TableName;
    const QString after = Info.TableName.mid(last + 1);
    switch (Info.Layer) {
    case ltSgf: {
        QString fileDb, fileTable;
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
    if (TableNamed.Contains(info.Layer))
        first += QString(info.TableName).replace(QLatin1Char('\\'), QStringLiteral(": ")) + QLatin1Char(' ');
    if (layer)
        first += layer->ObjectName(info.TableName, info.Idt);
    Hint.Text << TWindowHintLine{HintBlack, first};

    Hint.Picture.reset();
    Hint.Docs.clear();
    std::array<int, DocumentTypeCount> counts{};
    IDocumentLinkFilePtr docFile;
    if (Cfg.ShowPicture && WithDocuments.Contains(info.Layer) && DocumentsShowPermitted(info)) {
        QString database, table;
        TIdaError error(idaTblUnknown);
        if (DocTable(info, database, table))
            docFile = TDocumentLinkFile::Open(QStringLiteral("applic"), database, table, QString(), false, error);
        if (docFile) {
            const TDocumentShowCfg show = TDocumentLinkFile::ShowCfg();
            TDocumentObjectRecs docs = docFile->ReadDocs(info.Idt, AllDocumentTypes, show.Filter);
            SortDocsByPrefferedTopic(docs, show.PreferredTopic);
            for (const TDocumentObjectRec& doc : docs) {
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
    if (Hint.DocIndex < 0 || Hint.DocIndex >= Hint.Docs.size())
        Hint.DocIndex = 0;
    const TWindowHintDoc& shown = Hint.Docs[Hint.DocIndex];
    QString line = shown.Name + QStringLiteral(" - ") + DateToStr(QDateTimeToDateTime(shown.Date));
    if (Hint.Docs.size() >= 2)
        line += QStringLiteral(" (%1/%2)").arg(Hint.DocIndex + 1).arg(Hint.Docs.size());
    Hint.Text << TWindowHintLine{HintBlack, line};

    if (!Cfg.ShowPicture)
        return;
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
    stream->Seek(0, IStream::STREAM_SEEK_SET);
    const IGdiPicturePtr picture = TGdiPicture::Create();
    picture->LoadFromStream(stream);
    Hint.Picture = picture;
}

// ---- the hint window ---------------------------------------------------------------------

TPictureHint::TPictureHint(QWidget* Owner)
    : QFrame(Owner, Qt::ToolTip | Qt::FramelessWindowHint), FLayout(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("PictureHint"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The pointer rests beside it: it must never take the pointer's events
    // from the map window below.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    FLayout->setContentsMargins(4, 3, 4, 3);
    FLayout->setSpacing(1);
}

void TPictureHint::ActivateHint(const QPoint& At, const QString& Text)
{
    FHintText = Text;
    FLines.clear();
    FPicture.reset();
    TWindowHintCfg cfg;
    if (Map)
        if (const IMapOMDPtr omd = Map->GetOMD())
            cfg = omd->GetWindowHint();
    if (Text.startsWith(WindowHintTag)) {
        bool ok = false;
        const int number = Text.mid(WindowHintTag.size()).toInt(&ok);
        const IMapGUIPtr gui = Map ? Map->GetGUI() : nullptr;
        const IMapWindowsPtr windows = gui ? gui->GetMapWindows() : nullptr;
        const IMapWindowPtr window = ok && windows ? windows->GetWindow(TWinID(number)) : nullptr;
        if (const auto* mapWindow = dynamic_cast<const TMapWindow*>(window.get())) {
            const TWindowHint hint = mapWindow->GetWindowHint();
            FLines = hint.Text;
            FPicture = hint.Picture;
        }
    } else
        FLines << TWindowHintLine{HintBlack, Text};

    QFont font(cfg.FontName);
    font.setPointSize(cfg.FontSize);
    for (const TWindowHintLine& line : FLines) {
        auto* label = new QLabel(line.Text, this);
        label->setFont(font);
        label->setTextFormat(Qt::PlainText);
        if (line.Color == HintRed) {
            QPalette palette = label->palette();
            palette.setColor(QPalette::WindowText, Qt::red);
            label->setPalette(palette);
        }
        FLayout->addWidget(label);
    }
    const auto* gdi = dynamic_cast<const IGdiPicture*>(FPicture.get());
    if (const QImage* shown = gdi ? gdi->Image() : nullptr) {
        QImage image = *shown;
        if (cfg.MaxWidth > 0 && image.width() > cfg.MaxWidth)
            image = image.scaledToWidth(cfg.MaxWidth, Qt::SmoothTransformation);
        auto* label = new QLabel(this);
        label->setPixmap(QPixmap::fromImage(image));
        FLayout->addWidget(label);
    }
    adjustSize();
    // Below and right of the pointer, clear of the cursor's image.
    move(At + QPoint(PointerClearance, PointerClearance));
    show();
}
