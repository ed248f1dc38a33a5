#include "kernel/exchange/import/ImportAppDlg.h"

#include "kernel/base/AnsiText.h"
#include "kernel/base/CommonRoutines.h"
#include "kernel/base/DbActions.h"
#include "kernel/base/GrfAppInterfaceIntf.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/LayerGRF.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/definitions/ObjLevels.h"
#include "kernel/exchange/ExchangeTrees.h"
#include "kernel/exchange/import/ImportGrfToGrfDlg.h"
#include "kernel/exchange/import/NewIdtMethodBox.h"
#include "kernel/grffiles/GrfSystemInfo.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/objects/MapObject.h"

#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QVBoxLayout>


TfrmImportApp::TfrmImportApp(QWidget* Owner) : TfrmImportIntoActiveFile(Owner)
{
    setWindowTitle(QStringLiteral("Import (kompletní) z aplikačního do aktivního souboru"));
    MakeSourcePage([this](QWidget* Page, QVBoxLayout* Layout) {
        Layout->addWidget(new QLabel(QStringLiteral("Typ připojení"), Page));
        cmbSourceConnectionType = new TcrComboBox(Page);
        cmbSourceConnectionType->setObjectName(QStringLiteral("cmbSourceConnectionType"));
        cmbSourceConnectionType->addItems({QStringLiteral("Lokální"), QStringLiteral("Síťové")});
        Layout->addWidget(cmbSourceConnectionType);
        Layout->addWidget(new QLabel(QStringLiteral("Soubor"), Page));
    });
    {
        crPage2 = AddPage(QStringLiteral("crPage2"));
        QWidget* page = crPage2->widget();
        auto* layout = new QVBoxLayout(page);
        trvSelectedKinds = TfrmImportGrfToGrf::MakeKindsTree(page, layout);
        trvSelectedKinds->SetName(QStringLiteral("trvSelectedKinds"));
        trvSelectedLevels = TfrmImportGrfToGrf::MakeCheckTree(page, layout, "trvSelectedLevels",
                                                              {QStringLiteral("Vrstva"), QStringLiteral("Počet")});
        trvSelectedLevels->SetName(QStringLiteral("trvSelectedLevels"));
        trvSelectedLevels->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column,
                                          TVSTTextType, QString& CellText) {
            const auto* n = Sender->GetNodeData<TAppLevelNode>(Node);
            if (!n)
                return;
            if (n->Level == 0)
                CellText = Column == 0 ? n->Text : QString();
            else
                CellText = Column == 0 ? QString::number(n->Level) + u' ' + n->Text
                                       : FloatToStrGrouped(0, false, n->Count);
        };
        sttParameters = PageTitle(QStringLiteral("sttParameters"), QStringLiteral("Parametry importu"), page);
        layout->addWidget(sttParameters);
        chbImportDocuments = new TcrCheckBox(QStringLiteral("Importovat dokumentaci objektu"), page);
        chbImportDocuments->setObjectName(QStringLiteral("chbImportDocuments"));
        chbImportDefs = new TcrCheckBox(QStringLiteral("Importovat definice objektů"), page);
        chbImportDefs->setObjectName(QStringLiteral("chbImportDefs"));
        layout->addWidget(chbImportDocuments, 0, Qt::AlignLeft);
        layout->addWidget(chbImportDefs, 0, Qt::AlignLeft);
    }
    {
        crPage3 = AddPage(QStringLiteral("crPage3"));
        QWidget* page = crPage3->widget();
        auto* layout = new QVBoxLayout(page);
        layout->addWidget(PageTitle(QStringLiteral("sttCollisions"), QStringLiteral("Řešení kolizí"), page));
        const auto group = [&](const QString& Caption, const QString& Hint, const char* Prefix,
                               std::array<TcrRadioButton*, 4>& Radios) {
            auto* box = new QGroupBox(Caption, page);
            box->setToolTip(Hint);
            auto* boxLayout = new QVBoxLayout(box);
            const QString captions[] = {QStringLiteral("Dotázat se při výskytu"), QStringLiteral("Přepsat vše"),
                                        QStringLiteral("Přeskočit vše"),
                                        QStringLiteral("Přidat s novým identifikátorem")};
            for (int i = 0; i < 4; ++i) {
                Radios[size_t(i)] = new TcrRadioButton(captions[i], box);
                Radios[size_t(i)]->setObjectName(QString::fromLatin1(Prefix) + QString::number(i) +
                                                 QStringLiteral("Edi"));
                // As wide as its caption: a click beside it does nothing.
                boxLayout->addWidget(Radios[size_t(i)], 0, Qt::AlignLeft);
            }
            Radios[0]->setChecked(true);
            layout->addWidget(box);
        };
        group(QStringLiteral("Kolize s objekty:"), QStringLiteral("Kolize s již existujícími objekty:"), "Collision",
              CollisionEdi);
        FNewIdtMethod = std::make_unique<TNewIdtMethodBox>(page, QStringLiteral("Nový identifikátor:"));
        layout->addWidget(FNewIdtMethod->Box());
        group(QStringLiteral("Kolize s definicemi"),
              QStringLiteral("Kolize s již existujícími definicemi čar, šraf a bodovách objektů:"), "CollisionDef",
              CollisionDefEdi);
        layout->addStretch(1);
    }
    FormStorage.OnRestorePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvSelectedKinds->LoadHeaderLayout(&Ini, Section);
        trvSelectedLevels->LoadHeaderLayout(&Ini, Section);
    };
    FormStorage.OnSavePlacement = [this](TCustomIniFile& Ini, const QString& Section) {
        trvSelectedKinds->SaveHeaderLayout(&Ini, Section);
        trvSelectedLevels->SaveHeaderLayout(&Ini, Section);
    };
    connect(cmbSourceConnectionType, &QComboBox::currentIndexChanged, this,
            [this](int) { SourceConnectionTypeChanged(); });
    cbeSourceFileName->OnButtonClick = [this](QObject*) {
        QString text = cbeSourceFileName->text();
        if (TfrmImportGrfToGrf::BrowseGrfSource(this, cmbSourceConnectionType->currentIndex() == 0, text,
                                                FSourcePassword))
            cbeSourceFileName->setText(text);
    };
    const auto action = [this](QMenu* Menu, QWidget* Tree, const QString& Caption, auto Slot) {
        return ExchangeTreeAction(this, Menu, Tree, Caption, Slot);
    };
    pmnKinds = new QMenu(this);
    actKindsAll = action(pmnKinds, trvSelectedKinds, QStringLiteral("Vybrat vše"),
                         [this] { ExchangeCheckAll(*trvSelectedKinds, true); });
    actKindsNone = action(pmnKinds, trvSelectedKinds, QStringLiteral("Vyprázdnit výběr"),
                          [this] { ExchangeCheckAll(*trvSelectedKinds, false); });
    pmnLevels = new QMenu(this);
    actLevelsAll = action(pmnLevels, trvSelectedLevels, QStringLiteral("Vybrat vše"),
                          [this] { ExchangeCheckAll(*trvSelectedLevels, true); });
    actLevelsNone = action(pmnLevels, trvSelectedLevels, QStringLiteral("Vyprázdnit výběr"),
                           [this] { ExchangeCheckAll(*trvSelectedLevels, false); });
    ExchangeTreeContextMenu(this, trvSelectedKinds, pmnKinds, [this] { UpdateMenus(); });
    ExchangeTreeContextMenu(this, trvSelectedLevels, pmnLevels, [this] { UpdateMenus(); });
}

TfrmImportApp::~TfrmImportApp() = default;

void TfrmImportApp::Open(const QString& Database, const QString& Table, const QString& Password)
{
    auto controller = std::make_shared<TImportAppController>();
    FController = controller;
    OpenActive(ClassName, controller, Database, Table, Password);
}

void TfrmImportApp::UpdateMenus()
{
    ExchangeEnableCheckActions(*trvSelectedKinds, actKindsAll, actKindsNone);
    ExchangeEnableCheckActions(*trvSelectedLevels, actLevelsAll, actLevelsNone);
}

void TfrmImportApp::SourceConnectionTypeChanged()
{
    TfrmImportGrfToGrf::SwapSourceText(cmbSourceConnectionType->currentIndex(), FLastConnectionIndex,
                                       *cbeSourceFileName, FSecondSourceFileName);
}

bool TfrmImportApp::LoadOptions(int PageIndex, bool& SkipPage)
{
    (void)SkipPage;
    if (!FController)
        return false;
    switch (PageIndex) {
    case 0: {
        TfrmImportGrfToGrf::ShowSource(*cmbSourceConnectionType, *cbeSourceFileName,
                                       FController->GetSourceConnectionType(), FController->GetSourceFileName(),
                                       FLastConnectionIndex);
        return true;
    }
    case 1:
        chbImportDocuments->setChecked(FController->GetImportDocuments());
        chbImportDefs->setChecked(FController->GetImportDefs());
        return LoadSourcePage();
    case 2:
        CheckCollisionPreset(CollisionEdi, FController->GetGlobalCollision());
        CheckCollisionPreset(CollisionDefEdi, FController->GetGlobalCollisionDef());
        FNewIdtMethod->Load(FController->GetNewIdtMethod());
        return true;
    default:
        return true;
    }
}

bool TfrmImportApp::LoadSourcePage()
{
    TIdaError error;
    const IGrfFilePtr source = FController->SourceFile(error);
    if (!source) {
        MessageOpenTableError(FController->SourceDatabaseName(), FController->SourceTableName(), error);
        return false;
    }
    const IGrfSystemInfoPtr info = source->GetSystemInfo();
    if (!TfrmImportGrfToGrf::FillKinds(*trvSelectedKinds, info.get(), FController->GetSelectedKinds()))
        return false;
    auto levels = NewMapObject<TObjLevels>();
    if (!source->ObjectRead(TGrfIdt::Make(TObjLevels::Kind, 0, 0, 0), levels)) {
        MessageInfo(TfrmImportGrfToGrf::MsgNoLevels);
        return false;
    }
    FillLevels(*levels, *info, FController->GetSelectedLevels());
    return true;
}

bool TfrmImportApp::LevelPermitted(uint16_t Level) const
{
    const auto layer = TImportGrfToGrfController::GrfLayer();
    const IGrfAppInterfacePtr app = layer ? layer->GetApp() : nullptr;
    if (!app)
        return true;
    QString logText;
    return app->GetActionLevelPermited(dbaAppImport, Level) &&
           app->FileAccessAction(FActiveTable, Level, dbaAppImport, logText);
}

void TfrmImportApp::FillLevels(const IObjLevels& Levels, const IGrfSystemInfo& Info, const QList<uint16_t>& Selected)
{
    trvSelectedLevels->Clear();
    for (int i = 0; i < Levels.LevelCount(); ++i) {
        const tGrfLevelRec rec = Levels.GetLevelRec(i);
        int count = 0;
        for (uint8_t k = 1; k <= 9; ++k)
            count += Info.GetObjCount(k, rec.Number);
        if (count <= 0)
            continue;
        const bool permitted = LevelPermitted(rec.Number);
        const QStringList parts = rec.Name.split(u'\\');
        PVirtualNode parent = nullptr;
        QList<PVirtualNode> groups;
        for (int p = 0; p + 1 < parts.size(); ++p) {
            PVirtualNode found = nullptr;
            for (PVirtualNode c = trvSelectedLevels->GetFirstChild(parent ? parent : trvSelectedLevels->RootNode());
                 c; c = trvSelectedLevels->GetNextSibling(c))
                if (const auto* d = trvSelectedLevels->GetNodeData<TAppLevelNode>(c);
                    d && d->Level == 0 && AnsiSameText(d->Text, parts[p])) {
                    found = c;
                    break;
                }
            if (!found) {
                TAppLevelNode group;
                group.Text = parts[p];
                found = trvSelectedLevels->AddChildren(parent, {std::any(group)}).front();
                trvSelectedLevels->SetCheckType(found, ctTriStateCheckBox);
                found->Disabled = true;
            }
            groups << found;
            parent = found;
        }
        const PVirtualNode n =
            trvSelectedLevels->AddChildren(parent, {std::any(TAppLevelNode{rec.Number, parts.last(), count})}).front();
        trvSelectedLevels->SetCheckType(n, ctCheckBox);
        n->Disabled = !permitted;
        trvSelectedLevels->SetCheckState(n, permitted && Selected.contains(rec.Number) ? csCheckedNormal
                                                                                        : csUncheckedNormal);
        // A level that may be imported opens the way to it.
        if (permitted)
            for (PVirtualNode g : groups) {
                g->Disabled = false;
                trvSelectedLevels->SetExpanded(g, true);
            }
    }
}

QList<std::tuple<TfrmImportApp::TAppLevelNode, bool, bool>> TfrmImportApp::LevelNodes() const
{
    QList<std::tuple<TAppLevelNode, bool, bool>> out;
    for (PVirtualNode n : ExchangeTreeNodes(*trvSelectedLevels))
        if (const auto* d = trvSelectedLevels->GetNodeData<TAppLevelNode>(n))
            out << std::make_tuple(*d, ExchangeNodeChecked(*trvSelectedLevels, n), !n->Disabled);
    return out;
}

QStringList TfrmImportApp::LevelNodeTexts(int Index) const
{
    const QList<PVirtualNode> nodes = ExchangeTreeNodes(*trvSelectedLevels);
    QStringList out;
    if (Index < 0 || Index >= nodes.size())
        return out;
    for (int c = 0; c < 2; ++c) {
        QString text;
        trvSelectedLevels->OnGetText(trvSelectedLevels, nodes[Index], c, ttNormal, text);
        out << text;
    }
    return out;
}

bool TfrmImportApp::SaveOptions(int PageIndex, bool GoForward)
{
    if (!FController)
        return true;
    switch (PageIndex) {
    case 0: {
        const bool local = cmbSourceConnectionType->currentIndex() == 0;
        FController->SetSourceConnectionType(local ? ctLocalServer : ctTCP);
        FController->SetSourceFileName(cbeSourceFileName->text());
        FController->SetSourcePassword(FSourcePassword);
        return !GoForward ||
               TfrmImportGrfToGrf::SourceChosen(local, cbeSourceFileName->text(), FController->SourceSessionName(),
                                                FController->SourceDatabaseName(), FController->SourceTableName());
    }
    case 1: {
        FController->SetImportDocuments(chbImportDocuments->isChecked());
        FController->SetImportDefs(chbImportDefs->isChecked());
        const TDroKinds kinds = TfrmImportGrfToGrf::CheckedKinds(*trvSelectedKinds);
        QList<uint16_t> levels;
        for (const auto& [node, on, enabled] : LevelNodes())
            if (node.Level != 0 && on && enabled)
                levels << node.Level;
        FController->SetSelectedKinds(kinds);
        FController->SetSelectedLevels(levels);
        if (GoForward && kinds.IsEmpty()) {
            MessageWarning(TfrmImportGrfToGrf::MsgNoKinds);
            return false;
        }
        if (GoForward && levels.isEmpty()) {
            MessageWarning(TfrmImportGrfToGrf::MsgNoLevelChecked);
            return false;
        }
        return true;
    }
    case 2:
        FController->SetGlobalCollision(CheckedCollisionPreset(CollisionEdi));
        FController->SetGlobalCollisionDef(CheckedCollisionPreset(CollisionDefEdi));
        FController->SetNewIdtMethod(FNewIdtMethod->Checked());
        return true;
    default:
        return true;
    }
}

bool TfrmImportApp::PerformProcessing()
{
    return RunShowingErrors([this] {
        FController->Import();
        const auto c = std::dynamic_pointer_cast<TImportAppController>(FController);
        return !c || c->LastResult() == lrOK;
    });
}
