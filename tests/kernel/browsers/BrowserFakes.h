#pragma once
// Stand-ins of the services that the code-book manager and its neighbours
// call: an archive that records what it is handed, and a graphic-file layer
// whose application registers two code books.
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapServices.h"
#include "kernel/ida/IdaIntf.h"

#include <QList>
#include <memory>

namespace {

// The changes that the archive is handed, as code and text of each record.
class TFakeArchive : public IArchiveMgr
{
public:
    struct TChange
    {
        QString Old;
        QString New;
    };
    QList<TChange> Changes;
    void LoadConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void SaveConfiguration(const IMapCfgStoragePtr&, const QString&) override {}
    void RegisterConfiguration(const std::shared_ptr<ICfgReg>&, const QString&, const QString&) override {}
    void MemoryBegin(const QString&, const QStringList&, uint32_t, TDateTime) override {}
    void MemoryDb(const std::shared_ptr<IidaDataSource>& Table, const TGrfIdt&, const void* OldRec,
                  const void* NewRec) override
    {
        // Code:Text of a code-book item, Id:Name of another record.
        const bool item = Table->FieldIndex("Code") >= 0;
        auto text = [&](const void* Rec) -> QString {
            if (!Rec)
                return QStringLiteral("-");
            return Table->GetTrueValue(Rec, item ? "Code" : "Id").toString() + u':' +
                   Table->GetTrueValue(Rec, item ? "Text" : "Name").toString();
        };
        Changes.append({text(OldRec), text(NewRec)});
    }
    void MemoryEnd() override {}
    void MemoryObj(const std::shared_ptr<IidaDataSource>&, const TGrfIdt&, const QString&, const void*,
                   const void*) override
    {
    }
};

// The application interface with two registered code books; the further
// data of an item reads as its size.
class TFakeApp : public IGrfAppInterface
{
public:
    QList<TGrfAppCodeBookRec> Books{{"Kraje", "", "Územní\\Kraje", 0, 99, 1}, {"Druhy", "", "Druh nehody", 0, 9, 1}};
    int GetCodeBookCount() override { return int(Books.size()); }
    bool GetCodeBook(int Index, TGrfAppCodeBookRec& Rec) override
    {
        if (Index < 0 || Index >= Books.size())
            return false;
        Rec = Books[Index];
        return true;
    }
    int GetCodeBookIndex(const QString& Name) override
    {
        for (int i = 0; i < Books.size(); ++i)
            if (Books[i].Name == Name)
                return i;
        return -1;
    }
    QString CodeBookDataText(const QString& CodeBookName, const IStreamPtr& Data) override
    {
        return CodeBookName + u'/' + QString::number(Data ? Data->Seek(0, IStream::STREAM_SEEK_END) : -1);
    }
};

class TFakeGrf : public ILayerGRF
{
public:
    IGrfAppInterfacePtr App = std::make_shared<TFakeApp>();
    IGrfAppInterfacePtr GetApp() override { return App; }
};

class TFakeLayers : public ILayerMgr
{
public:
    ILayerGRFPtr Grf = std::make_shared<TFakeGrf>();
    std::shared_ptr<ILayerComm> GetLayer(TLayerType) override { return nullptr; }
    ILayerGRFPtr GetGrf() override { return Grf; }
};

} // namespace
