/*
 * Shows and edits one street section together with the papers on its category, class and approval.
 * The constructor builds the pages and wires their signals; FormShow then fills them from FRec,
 * opens the certificate tables and sets the read-only state. Changes to the three paper lists stay
 * in their trees while the dialog is open, and the category buttons are kept in step with the
 * class combo. On OK, FormCloseQuery has to agree before OKBtnClick gathers the controls into FRec
 * and writes the paper lists to their tables under FRec.Idt.
 */
#include "kernel/layers/streets/gui/EditStreetLapDlg.h"

#include "kernel/base/DateTime.h"
#include "kernel/base/Format.h"
#include "kernel/base/MapInterface.h"
#include "kernel/base/Messages.h"
#include "kernel/base/services/Asc.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/browsers/gui/RecordBrowsers.h"
#include "kernel/controls/ColorProfile.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/CrTreeView.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/Resources.h"
#include "kernel/documents/DocumentBrowsers.h"
#include "kernel/grffiles/DocumentLinkFile.h"
#include "kernel/ida/IdaIntf.h"
#include "kernel/layers/networks/NetNames.h"
#include "kernel/layers/roads/RoadTypes.h"
#include "kernel/layers/streets/gui/BrwCertificateFile.h"
#include "kernel/layers/streets/gui/FrmCertificate.h"
#include "kernel/layers/streets/gui/StnDialogRoutines.h"
#include "kernel/objects/GrfRoutines.h"
#include "kernel/objects/ObjLine.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

using namespace netnames;

// The images of the application's list that the dialog shows.
constexpr int cCopyToCategoryImage = 28;
constexpr int cCopyToClassImage = 29;
constexpr int cAddImage = 132;
constexpr int cRemoveImage = 134;

// Names the table with the document links of the certificates; ShowCertificateDocuments passes it
// to the document browser.
const QString CertificateDocTable = CertificateTableName + QStringLiteral("_Doc");
// A street's documents are linked under kind 2, level 2 and Specif 0.
TGrfIdt StreetDocIdt(int32_t StreetNumber) { return TGrfIdt{2, 2, 0, StreetNumber}; }

// The class each category radio button sets, in the order of the buttons.
constexpr TCommunicationClass CategoryClasses[] = {ccUnknown, ccHighWayI, ccMotorWay1, ccRoad1, ccStreet1};

// The category (index of the radio button) of a class; -1 for none.
int CategoryOfClass(int Class)
{
    // Several classes share one category, so the way back is not unique: CategoryClasses names the
    // class that stands for the whole group. ccRoad3 gives 3 here, while a click on button 3 sets
    // ccRoad1. A class added to the enumeration needs a case here, or no button is checked for it.
    switch (Class) {
    case ccUnknown:
        return 0;
    case ccHighWayI:
    case ccHighWayII:
        return 1;
    case ccMotorWay1:
    case ccMotorWay2:
    case ccMotorWay3:
        return 2;
    case ccRoad1:
    case ccRoad2:
    case ccRoad3:
    case ccRoad4:
    case ccSpeedRoad:
        return 3;
    case ccStreet1:
    case ccStreet2:
    case ccStreet3:
        return 4;
    default:
        return -1;
    }
}

// Null when there is no map. Callers test the result before they ask it for a single layer.
ILayerMgrPtr Layers() { return Map ? Map->GetLayers() : nullptr; }

// A check box that shows a value the user cannot change.
void SetCheckReadOnly(QAbstractButton* Box, bool ReadOnly)
{
    // The box stays enabled and so keeps its normal look: mouse events pass through it and it
    // cannot take the keyboard focus, which closes both ways of toggling it. Passing false opens
    // both again.
    Box->setAttribute(Qt::WA_TransparentForMouseEvents, ReadOnly);
    Box->setFocusPolicy(ReadOnly ? Qt::NoFocus : Qt::StrongFocus);
}

// An index combo: the texts in order, the item of Index selected (none
// when the list has no such item).
void FillIndexCombo(TcrComboBox& Combo, const QStringList& Texts, int Index)
{
    Combo.clear();
    Combo.addItems(Texts);
    // The stored index may lie outside the list. With 5 texts an index of 4 is selected, while 5
    // or -1 leaves the combo without a selection, and TakeIndex then keeps the stored value on OK.
    Combo.setCurrentIndex(Index >= 0 && Index < Texts.size() ? Index : -1);
}

// The one-byte field behind an index combo: the selected index, the stored
// value kept when nothing is selected.
template <class T>
void TakeIndex(const TcrComboBox& Combo, T& Field)
{
    // Index 0 is a real choice, so it is taken over as well; only -1, Qt's mark for no selection,
    // leaves the field alone.
    if (Combo.currentIndex() >= 0)
        Field = T(Combo.currentIndex());
}

// Turns a fixed table of names into the list type that FillIndexCombo takes. The order is kept,
// because the position of a text is the value stored in the record.
template <size_t N>
QStringList ToList(const std::array<QString, N>& Texts)
{
    return QStringList(Texts.begin(), Texts.end());
}

// Makes a right-aligned number field with two fixed decimals and a range. Fields that only display
// take the range off again after the call.
TcrNumericEdit* NumberEdit(QWidget* Parent, const char* Name, double Min, double Max)
{
    auto* edit = new TcrNumericEdit(Parent);
    edit->setObjectName(QString::fromLatin1(Name));
    edit->SetDisplayFormat(ffFixed);
    edit->SetDecimal(2);
    edit->SetMinValue(Min);
    edit->SetMaxValue(Max);
    edit->SetAlignment(Qt::AlignRight);
    return edit;
}

TcrComboBox* Combo(QWidget* Parent, const char* Name)
{
    auto* combo = new TcrComboBox(Parent);
    combo->setObjectName(QString::fromLatin1(Name));
    return combo;
}

// The lines of the section's line object: its elements, or the outline of
// an object of another kind.
TLines ObjectLines(const std::shared_ptr<IGrfObject>& Obj)
{
    // Obj must not be null: the cast copes with that, but the fallback below dereferences it.
    // LocalizationShtShow rules it out before calling.
    if (const auto line = std::dynamic_pointer_cast<IObjLine>(Obj))
        return line->GetElements();
    return Obj->BasicContour();
}

} // namespace

// Holds the two dialogs that the paper lists call, as replaceable functions. The static is built
// on the first call and shared by all instances of the dialog; since a reference is returned, a
// caller can put other functions in. ShowCertificate and AddCertificate test the entry they need
// before calling it.
TEditStreetLapDlg::TCertificateDialogs& TEditStreetLapDlg::CertificateDialogs()
{
    static TCertificateDialogs dialogs{&TBrwCertificateFile::Select, &TfrmCertificate::View};
    return dialogs;
}

TEditStreetLapDlg::TEditStreetLapDlg(QWidget* Owner) : TStnRecordDlg(Owner)
{
    setObjectName(QStringLiteral("EditStreetLapDlg"));
    setWindowTitle(QStringLiteral("Úseky uliční sítě"));

    // ---- "Hlavní"
    {
        QWidget* p = MainSht->widget();
        Crossing1Edi = ShownEdit(p, "Crossing1Edi");
        Crossing2Edi = ShownEdit(p, "Crossing2Edi");
        NameEdi = ShownEdit(p, "NameEdi");
        CommunicationTypeEdi = Combo(p, "CommunicationTypeEdi");
        StreetLapStateEdi = Combo(p, "StreetLapStateEdi");
        FunctionalClassEdi = Combo(p, "FunctionalClassEdi");
        CommunicationNumberEdi = new TcrEdit(p);
        CommunicationNumberEdi->setObjectName(QStringLiteral("CommunicationNumberEdi"));
        CommunicationNumberEdi->SetMaxLength(7);
        auto* grid = new QGridLayout(p);
        AddRow(grid, 0, QStringLiteral("Číslo"), Crossing1Edi);
        grid->addWidget(Crossing2Edi, 0, 2);
        AddRow(grid, 1, QStringLiteral("Název"), NameEdi, 0, 2);
        AddRow(grid, 2, QStringLiteral("Typ komunikace"), CommunicationTypeEdi, 0, 2);
        AddRow(grid, 3, QStringLiteral("Stav úseku"), StreetLapStateEdi, 0, 2);
        AddRow(grid, 4, QStringLiteral("Funkční třída"), FunctionalClassEdi, 0, 2);
        AddRow(grid, 5, QStringLiteral("Číslo komunikace / silnice"), CommunicationNumberEdi);

        auto* category = new QGroupBox(QStringLiteral(" Zařazení "), p);
        category->setObjectName(QStringLiteral("CategoryPnl"));
        auto* box = new QGridLayout(category);
        auto* group = new QButtonGroup(category);
        // Makes one category button. The rows 0 to 4 follow the order of CategoryClasses and of
        // the button arrays in SetCategory and CategoryClick, so a button moved here has to move
        // there too.
        const auto radio = [&](const char* Name, const QString& Caption, int Row) {
            auto* button = new TcrRadioButton(Caption, category);
            button->setObjectName(QString::fromLatin1(Name));
            group->addButton(button, Row);
            box->addWidget(button, Row, 0);
            // The signal is clicked and not toggled, because setChecked does not raise clicked.
            // SetCategory can therefore set the buttons without starting CategoryClick.
            connect(button, &QAbstractButton::clicked, this, [this, button] { CategoryClick(button); });
            return button;
        };
        rbCategoryUnknown = radio("rbCategoryUnknown", QStringLiteral("Nezařazeno"), 0);
        rbCategoryHighWay = radio("rbCategoryHighWay", QStringLiteral("Dálnice"), 1);
        rbCategoryMotorWay = radio("rbCategoryMotorWay", QStringLiteral("Silnice"), 2);
        rbCategoryLocalWay = radio("rbCategoryLocalWay", QStringLiteral("Místní komunikace"), 3);
        rbCategoryFunctionWay = radio("rbCategoryFunctionWay", QStringLiteral("Účelová komunikace"), 4);
        CommunicationClassEdi = Combo(category, "CommunicationClassEdi");
        box->addWidget(Label(QStringLiteral("Třída komunikace "), CommunicationClassEdi, category), 5, 0);
        box->addWidget(CommunicationClassEdi, 6, 0);
        // This signal comes for a choice by the user and for setCurrentIndex alike, so the buttons
        // follow the class whichever way it changes. FormShow blocks it while it fills the combo.
        connect(CommunicationClassEdi, &QComboBox::currentIndexChanged, this, [this] { CommunicationClassEdiChange(); });
        grid->addWidget(category, 6, 0, 1, 3);
        grid->setRowStretch(7, 1);
    }

    // ---- "Správní"
    AdministrationSht = AddPage(PageControl, "AdministrationSht", QStringLiteral("Správní"));
    {
        QWidget* p = AdministrationSht->widget();
        auto* layout = new QVBoxLayout(p);
        // Builds one group of three combos, for the left pavement, the roadway and the right
        // pavement. The combo pointers come in by reference, because the same code has to set the
        // provider members in one call and the owner members in the next.
        const auto sides = [&](const QString& Caption, const char* Left, const char* Drive, const char* Right,
                               TcrComboBox*& LeftEdi, TcrComboBox*& DriveEdi, TcrComboBox*& RightEdi) {
            auto* panel = new QGroupBox(Caption, p);
            auto* grid = new QGridLayout(panel);
            LeftEdi = Combo(panel, Left);
            DriveEdi = Combo(panel, Drive);
            RightEdi = Combo(panel, Right);
            AddRow(grid, 0, QStringLiteral("Levého chodníku"), LeftEdi);
            AddRow(grid, 1, QStringLiteral("Vozovky"), DriveEdi);
            AddRow(grid, 2, QStringLiteral("Pravého chodníku"), RightEdi);
            layout->addWidget(panel);
        };
        sides(QStringLiteral(" Správce "), "ProviderLeftSidewalkEdi", "ProviderDriveEdi", "ProviderRightSidewalkEdi",
              ProviderLeftSidewalkEdi, ProviderDriveEdi, ProviderRightSidewalkEdi);
        sides(QStringLiteral(" Vlastník "), "OwnerLeftSidewalkEdi", "OwnerDriveEdi", "OwnerRightSidewalkEdi",
              OwnerLeftSidewalkEdi, OwnerDriveEdi, OwnerRightSidewalkEdi);
        layout->addStretch(1);
    }

    // ---- "Parametry"
    ParametersSht = AddPage(PageControl, "ParametersSht", QStringLiteral("Parametry"));
    {
        QWidget* p = ParametersSht->widget();
        MapLengthEdi = NumberEdit(p, "MapLengthEdi", 0, 1e9);
        // NumberEdit always sets a range. An empty QVariant replaces it here, because the field
        // only displays and needs no bounds for typing.
        MapLengthEdi->SetMinValue(QVariant());
        MapLengthEdi->SetMaxValue(QVariant());
        MapLengthEdi->SetReadOnly(true);
        LengthEdi = NumberEdit(p, "LengthEdi", 0, 100000);
        MaxSlopeEdi = NumberEdit(p, "MaxSlopeEdi", -100, 100);
        MinHeightEdi = NumberEdit(p, "MinHeightEdi", 0, 2000);
        MaxHeightEdi = NumberEdit(p, "MaxHeightEdi", 0, 2000);
        TrafficDirectionEdi = Combo(p, "TrafficDirectionEdi");
        edtSurfaceRoad = NumberEdit(p, "edtSurfaceRoad", 0, 100000);
        edtSurfaceWalk = NumberEdit(p, "edtSurfaceWalk", 0, 100000);
        InventoryEdi = new TcrCheckBox(QStringLiteral("Započítat do inventární délky ulice"), p);
        InventoryEdi->setObjectName(QStringLiteral("InventoryEdi"));
        trvStreetNetType = new TcrTreeView(p);
        trvStreetNetType->setObjectName(QStringLiteral("trvStreetNetType"));
        // Check support gives each type its box. Editing on click is switched off, so that a click
        // does not open an editor on the caption.
        trvStreetNetType->TreeOptions().SetMiscOptions(trvStreetNetType->TreeOptions().MiscOptions() + toCheckSupport -
                                                       toEditOnClick);
        // The types form a single flat level, so root, lines and expand buttons have nothing to
        // show.
        trvStreetNetType->TreeOptions().SetPaintOptions(trvStreetNetType->TreeOptions().PaintOptions() -
                                                        toShowRoot - toShowTreeLines - toShowButtons);
        // The caption is read from the node whenever the tree asks for it. The type named here
        // must be the one FormShow stores in the node; a node without such data keeps the text it
        // was given.
        trvStreetNetType->OnGetText = [](TCustomVirtualStringTree* Sender, PVirtualNode Node, int, TVSTTextType,
                                         QString& CellText) {
            if (const auto* data = Sender->GetNodeData<TStreetNetTypeNode>(Node))
                CellText = data->Caption;
        };
        BuildingTypeEdi = Combo(p, "BuildingTypeEdi");
        auto* grid = new QGridLayout(p);
        int row = 0;
        // Places a field with its unit and moves on to the next row. The counter runs through the
        // whole page, so a field can be inserted without renumbering the rest; rows built without
        // this helper have to advance it themselves.
        const auto number = [&](const QString& Caption, QWidget* Edit, const QString& Unit) {
            AddRow(grid, row, Caption, Edit);
            grid->addWidget(new QLabel(Unit, p), row, 2);
            ++row;
        };
        number(QStringLiteral("Mapová délka"), MapLengthEdi, QStringLiteral("[m]"));
        number(QStringLiteral("Délka"), LengthEdi, QStringLiteral("[m]"));
        number(QStringLiteral("Maximální sklon"), MaxSlopeEdi, QStringLiteral("[%]"));
        // The lowest and the highest altitude share one grid row, so the counter moves on only
        // with the unit label, the last widget placed in that row.
        grid->addWidget(Label(QStringLiteral("Nadmořská výška"), MinHeightEdi, p), row, 0);
        auto* heights = new QHBoxLayout;
        heights->addWidget(MinHeightEdi);
        heights->addWidget(MaxHeightEdi);
        grid->addLayout(heights, row, 1);
        grid->addWidget(new QLabel(QStringLiteral("[m n. m.]"), p), row++, 2);
        AddRow(grid, row++, QStringLiteral("Směr provozu"), TrafficDirectionEdi);
        number(QStringLiteral("Plocha vozovky"), edtSurfaceRoad, QStringLiteral("[m2]"));
        number(QStringLiteral("Plocha chodníku"), edtSurfaceWalk, QStringLiteral("[m2]"));
        grid->addWidget(InventoryEdi, row++, 0, 1, 3);
        grid->addWidget(Label(QStringLiteral("Typy uliční sítě"), trvStreetNetType, p), row++, 0, 1, 3);
        grid->addWidget(trvStreetNetType, row++, 0, 1, 3);
        AddRow(grid, row++, QStringLiteral("Typ stavebně"), BuildingTypeEdi, 0, 2);
    }

    // ---- "Silnice"
    RoadSht = AddPage(PageControl, "RoadSht", QStringLiteral("Silnice"));
    {
        QWidget* p = RoadSht->widget();
        Junction1Edi = ShownEdit(p, "Junction1Edi");
        Junction2Edi = ShownEdit(p, "Junction2Edi");
        RoadLapNameEdi = ShownEdit(p, "RoadLapNameEdi");
        RoadLapOrderEdi = ShownEdit(p, "RoadLapOrderEdi");
        // The limits of 0 and 0 are only placeholders for the call; the loop below removes them,
        // so they do not restrict the chainage shown.
        Stat1Edi = NumberEdit(p, "Stat1Edi", 0, 0);
        Stat2Edi = NumberEdit(p, "Stat2Edi", 0, 0);
        for (TcrNumericEdit* e : {Stat1Edi, Stat2Edi}) {
            e->SetMinValue(QVariant());
            e->SetMaxValue(QVariant());
            e->SetReadOnly(true);
        }
        StatIncludeEdi = new TcrCheckBox(QStringLiteral("Započítat do staničení "), p);
        StatIncludeEdi->setObjectName(QStringLiteral("StatIncludeEdi"));
        StatSwapEdi = new TcrCheckBox(QStringLiteral("Započítat opačně "), p);
        StatSwapEdi->setObjectName(QStringLiteral("StatSwapEdi"));
        // The two boxes only display the section's part in the road chainage. They stay locked in
        // edit mode too: FormShow does not unlock them and OKBtnClick does not read them.
        SetCheckReadOnly(StatIncludeEdi, true);
        SetCheckReadOnly(StatSwapEdi, true);
        auto* grid = new QGridLayout(p);
        AddRow(grid, 0, QStringLiteral("Silniční úsek"), Junction1Edi);
        grid->addWidget(Junction2Edi, 0, 2);
        AddRow(grid, 1, QStringLiteral("Název úseku"), RoadLapNameEdi, 0, 3);
        AddRow(grid, 2, QStringLiteral("Pořadí v úseku"), RoadLapOrderEdi);
        AddRow(grid, 3, QStringLiteral("Staničení"), Stat1Edi);
        grid->addWidget(Stat2Edi, 3, 2);
        grid->addWidget(new QLabel(QStringLiteral("m"), p), 3, 3);
        grid->addWidget(StatIncludeEdi, 4, 1, 1, 3);
        grid->addWidget(StatSwapEdi, 5, 1, 1, 3);
        grid->setRowStretch(6, 1);
    }

    // ---- "Umístění"
    LocalizationSht = AddLocationPage(
        DistrictEdi, CadasterEdi, IntersectionEdi, [this] { DistrictEdiButtonClick(); },
        [this] { CadasterEdiButtonClick(); }, [this] { LocalizationShtShow(); });

    // ---- "Rozhodnutí"
    DecreeSht = AddPage(PageControl, "DecreeSht", QStringLiteral("Rozhodnutí"));
    {
        QWidget* p = DecreeSht->widget();
        // Category and class papers are both of type ctDecree; they differ in the subject used for
        // messages and in the dtCategory or dtClass under which they are stored. Approvals have a
        // type and a table of their own.
        FCategory.Type = ctDecree;
        FCategory.Subject = QStringLiteral("Rozhodnutí - kategorie");
        FClass.Type = ctDecree;
        FClass.Subject = QStringLiteral("Rozhodnutí - třída");
        FApproval.Type = ctApproval;
        FApproval.Subject = QStringLiteral("Kolaudace");

        splDecree = new QSplitter(Qt::Vertical, p);
        splDecree->setObjectName(QStringLiteral("splDecree"));
        auto* decrees = new QGroupBox(QStringLiteral("Zařazení"), splDecree);
        decrees->setObjectName(QStringLiteral("DecreePnl"));
        pgcDecree = new TcrPageControl(decrees);
        pgcDecree->setObjectName(QStringLiteral("pgcDecree"));
        CategorySht = AddPage(pgcDecree, "CategorySht", QStringLiteral("Kategorie"));
        (new QVBoxLayout(CategorySht->widget()))
            ->addWidget(MakePaperList(FCategory, "trvCategory", "mniCategoryCertificate", false));
        ClassSht = AddPage(pgcDecree, "ClassSht", QStringLiteral("Třída"));
        (new QVBoxLayout(ClassSht->widget()))->addWidget(MakePaperList(FClass, "trvClass", "mniClassCertificate", false));
        // The trees exist only once MakePaperList has run. The copy button and FormCloseQuery
        // reach the lists through these pointers.
        trvCategory = FCategory.Tree;
        trvClass = FClass.Tree;
        btnCopyDecreeCertificate = new QToolButton(decrees);
        btnCopyDecreeCertificate->setObjectName(QStringLiteral("btnCopyDecreeCertificate"));
        connect(btnCopyDecreeCertificate, &QToolButton::clicked, this, [this] { btnCopyDecreeCertificateClick(); });
        lblCopyDecreeCertificate = new QLabel(QStringLiteral("Kategorie           Třída"), decrees);
        lblCopyDecreeCertificate->setObjectName(QStringLiteral("lblCopyDecreeCertificate"));
        auto* copy = new QHBoxLayout;
        copy->addWidget(lblCopyDecreeCertificate);
        copy->addWidget(btnCopyDecreeCertificate);
        copy->addStretch(1);
        auto* decreeLayout = new QVBoxLayout(decrees);
        decreeLayout->addLayout(copy);
        decreeLayout->addWidget(pgcDecree, 1);

        auto* approvals = new QGroupBox(QStringLiteral("Kolaudace"), splDecree);
        approvals->setObjectName(QStringLiteral("ApprovalPnl"));
        (new QVBoxLayout(approvals))->addWidget(MakePaperList(FApproval, "trvApproval", "mniApprovalCertificate", true));
        trvApproval = FApproval.Tree;
        // These members point to the same actions as the lists do, so enabling an action through
        // its list shows on the member as well.
        mniCategoryCertificateShow = FCategory.Show;
        mniCategoryCertificateAdd = FCategory.Add;
        mniCategoryCertificateRemove = FCategory.Remove;
        mniCategoryCertificateDocumentsShow = FCategory.DocumentsShow;
        mniClassCertificateShow = FClass.Show;
        mniClassCertificateAdd = FClass.Add;
        mniClassCertificateRemove = FClass.Remove;
        mniClassCertificateDocumentsShow = FClass.DocumentsShow;
        mniApprovalCertificateShow = FApproval.Show;
        mniApprovalCertificateAdd = FApproval.Add;
        mniApprovalCertificateRemove = FApproval.Remove;
        mniApprovalCertificateDocumentsShow = FApproval.DocumentsShow;
        (new QVBoxLayout(p))->addWidget(splDecree);
    }

    // ---- "Poznámky" and "Historie"
    AddCommentPages("CreationTimeEdi", "UpdateTimeEdi");

    // ---- the button panel: the documents on the left
    LayOut(
        [this]() -> QList<QWidget*> {
            // Makes one button for the left side of the button panel; the callback hands both
            // buttons to LayOut for placing.
            const auto docButton = [this](const char* Name, const QString& Hint) {
                auto* button = new QToolButton(this);
                button->setObjectName(QString::fromLatin1(Name));
                button->setToolTip(Hint);
                SetButtonImage(button, DocumentsShowImage);
                return button;
            };
            btnDocLap = docButton("btnDocLap", QStringLiteral("Dokumenty úseku"));
            btnDocStreet = docButton("btnDocStreet", QStringLiteral("Dokumenty ulice"));
            return {btnDocLap, btnDocStreet};
        },
        560, 520);
    // The two buttons are created by the callback passed to LayOut, so they can be connected only
    // after that call.
    connect(btnDocLap, &QToolButton::clicked, this, [this] { btnDocLapClick(); });
    connect(btnDocStreet, &QToolButton::clicked, this, [this] { btnDocStreetClick(); });
    // The check comes first, so a refused close returns before anything is stored. OKBtnClick has
    // to finish before accept ends the dialog, because it still reads the controls and writes the
    // paper tables.
    connect(OKBtn, &QPushButton::clicked, this, [this] {
        if (!FormCloseQuery(QDialog::Accepted))
            return;
        OKBtnClick();
        accept();
    });
}

TEditStreetLapDlg::~TEditStreetLapDlg() = default;

// Builds one paper list, a toolbar with four actions above a tree, and enters them in List. List
// must live as long as the dialog, since the handlers keep a pointer to it; the three members
// passed here do. Object names are joined from the prefix and a suffix: "mniClassCertificate" and
// "Show" give "mniClassCertificateShow".
QWidget* TEditStreetLapDlg::MakePaperList(TPaperList& List, const char* Name, const char* ToolPrefix, bool Approval)
{
    // Created without a parent. The caller adds it to the layout of a page, which gives it a
    // parent and with it an owner.
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QToolBar(panel);
    tools->setObjectName(QString::fromLatin1(ToolPrefix) + QStringLiteral("Tools"));
    const auto item = [&](const char* Suffix, const QString& Caption, int Image) {
        auto* action = new QAction(Caption, this);
        action->setObjectName(QString::fromLatin1(ToolPrefix) + QString::fromLatin1(Suffix));
        action->setToolTip(Caption);
        SetActionImage(action, Image);
        tools->addAction(action);
        return action;
    };
    List.Show = item("Show", QStringLiteral("Zobrazení rozhodnutí"), ShowImage);
    List.Add = item("Add", QStringLiteral("Přidání rozhodnutí"), cAddImage);
    List.Remove = item("Remove", QStringLiteral("Odstranění rozhodnutí"), cRemoveImage);
    List.DocumentsShow = item("DocumentsShow", QStringLiteral("Zobrazení dokumentace rozhodnutí"), DocumentsShowImage);
    List.Tree = new TcrTreeView(panel);
    List.Tree->setObjectName(QString::fromLatin1(Name));
    SetupPaperTree(List.Tree, Approval);
    layout->addWidget(tools);
    layout->addWidget(List.Tree, 1);

    TPaperList* list = &List;
    connect(List.Show, &QAction::triggered, this, [this, list] { ShowCertificate(*list); });
    connect(List.Add, &QAction::triggered, this, [this, list] { AddCertificate(*list); });
    connect(List.Remove, &QAction::triggered, this, [this, list] { RemoveCertificates(*list); });
    connect(List.DocumentsShow, &QAction::triggered, this, [this, list] { ShowCertificateDocuments(*list); });
    // A double click shows the paper like the Show action, but it also arrives when that action is
    // disabled, so ShowCertificate tests the row itself.
    connect(List.Tree, &QAbstractItemView::doubleClicked, this, [this, list] { ShowCertificate(*list); });
    // The available actions depend on the focused row, so each change of focus works them out
    // again.
    List.Tree->OnFocusChanged = [this, list](TCustomVirtualStringTree*, PVirtualNode, int) { UpdateTools(*list); };
    return panel;
}

// Sets up the columns, options and callbacks of a paper tree. The captions, the widths, the loop
// bound and the switch in OnGetText share the column numbers 0 to 6, so a new column has to be
// entered in all four places.
void TEditStreetLapDlg::SetupPaperTree(TcrTreeView* Tree, bool Approval)
{
    TVirtualTreeColumns& columns = Tree->Header().Columns();
    const QString captions[] = {QStringLiteral("Připojené dokumenty"),
                                QStringLiteral("Číslo jednací"),
                                QStringLiteral("Vydal"),
                                QStringLiteral("Odbor"),
                                Approval ? QStringLiteral("Pops listiny") : QStringLiteral("Popis listiny"),
                                QStringLiteral("Datum vydání"),
                                QStringLiteral("Poznámka")};
    const int widths[] = {40, 110, 120, 120, 160, 80, 160};
    for (int i = 0; i < 7; ++i) {
        TVirtualTreeColumn* column = columns.Add();
        column->SetText(captions[i]);
        column->SetWidth(widths[i]);
    }
    columns[0]->SetAlignment(taRightJustify);
    Tree->Header().SetOptions(Tree->Header().Options() + hoVisible);
    TStringTreeOptions& options = Tree->TreeOptions();
    options.SetSelectionOptions(options.SelectionOptions() + toMultiSelect + toFullRowSelect);
    options.SetPaintOptions(options.PaintOptions() - toShowRoot - toShowTreeLines - toShowButtons);
    // Toggling on a double click is off because the double click already opens the certificate.
    options.SetMiscOptions(options.MiscOptions() - toEditOnClick - toToggleOnDblClick);
    // Images are addressed by their position in the list, so empty icons fill it up to
    // DocumentsShowImage and only the two positions used by OnGetImageIndex receive a picture.
    QList<QIcon> images;
    for (int i = 0; i <= DocumentsShowImage; ++i)
        images << QIcon();
    images[0] = AppIcon(0);
    images[DocumentsShowImage] = AppIcon(DocumentsShowImage);
    Tree->SetImages(images);
    // Texts are made on request from the record stored in the node. The layer is looked up on each
    // request and is needed only for the names of the authority and the division, which are blank
    // without it.
    Tree->OnGetText = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, int Column, TVSTTextType,
                             QString& CellText) {
        const auto* rec = Sender->GetNodeData<TCertificateRec>(Node);
        if (!rec)
            return;
        const std::shared_ptr<ILayerStn> stn = StnLayer();
        switch (Column) {
        case 0:
            CellText = QString::number(CertificateDocuments(*rec));
            break;
        case 1:
            CellText = rec->ReferenceNumber;
            break;
        case 2:
            CellText = stn ? stn->GetNameAuthority(rec->Authority) : QString();
            break;
        case 3:
            CellText = stn ? stn->GetNameDivision(rec->Division) : QString();
            break;
        case 4:
            CellText = rec->Description;
            break;
        case 5:
            CellText = DateToStr(rec->Date);
            break;
        case 6:
            CellText = rec->Comment;
            break;
        default:
            break;
        }
    };
    Tree->OnGetImageIndex = [this](TCustomVirtualStringTree* Sender, PVirtualNode Node, TVTImageKind Kind, int Column,
                                   bool&, int& ImageIndex) {
        // Only the first column carries an image, and only for the normal and the selected kind.
        // Returning early leaves ImageIndex as the tree passed it in.
        if (Column != 0 || (Kind != ikNormal && Kind != ikSelected))
            return;
        // A paper with 2 linked documents gets the documents image, one with none gets the image
        // at position 0.
        if (const auto* rec = Sender->GetNodeData<TCertificateRec>(Node))
            ImageIndex = CertificateDocuments(*rec) > 0 ? DocumentsShowImage : 0;
    };
}

// ---------------------------------------------------------------- the class operation

bool TEditStreetLapDlg::Execute(TStreetLapRec& Rec, bool Edit)
{
    return ExecuteRecord<TEditStreetLapDlg>(Rec, Edit);
}

// ---------------------------------------------------------------- showing

void TEditStreetLapDlg::FormShow()
{
    FSettingRoadClass = false;
    // The location is computed when its page is first shown, not while
    // the dialog is being filled.
    PageControl->SetActivePage(MainSht);
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    const ILayerMgrPtr layers = Layers();

    Crossing1Edi->setText(QString::number(FRec.StreetLap.Crossing1));
    Crossing2Edi->setText(QString::number(FRec.StreetLap.Crossing2));
    QString name;
    if (stn)
        stn->StreetLapName(FRec.StreetLap, true, name);
    NameEdi->setText(name);

    {
        // Clearing, filling and selecting can each change the combo's index. With the signal
        // blocked these steps do not reach SetCategory, and the single call after the block brings
        // the buttons in line with the final class.
        const QSignalBlocker block(CommunicationClassEdi);
        FillIndexCombo(*CommunicationClassEdi, ToList(RoadClassNames), FRec.CommunicationClass);
    }
    SetCategory();
    CommunicationNumberEdi->setText(FRec.CommunicationNumber);

    // Lists that come from the layer are filled with a code to select, the fixed enumerations
    // below with a position. Without the layer the code lists are empty.
    FillCodeCombo(*CommunicationTypeEdi, stn ? stn->CommunicationTypeList() : QStringList(), FRec.CommunicationType);
    FillIndexCombo(*StreetLapStateEdi, StreetLapStateTexts, FRec.StreetLapState);
    FillIndexCombo(*FunctionalClassEdi, ToList(FunctionalClassNames), FRec.FunctionalClass);
    InventoryEdi->setChecked(FRec.StreetInventory);

    // A section that belongs to no road section has its road page hidden. The fields are filled
    // all the same, which does no harm as none of them is read back.
    RoadSht->SetTabVisible(!RoadLapIsEmpty(FRec.RoadLap));
    Junction1Edi->setText(QString::number(FRec.RoadLap.Junction1));
    Junction2Edi->setText(QString::number(FRec.RoadLap.Junction2));
    // Only the name needs the road layer; the junction numbers, order and chainage come from the
    // record and show without it.
    const std::shared_ptr<ILayerRdn> rdn = layers ? layers->GetRdn() : nullptr;
    if (rdn)
        RoadLapNameEdi->setText(rdn->RoadlapName(FRec.RoadLap, true));
    RoadLapOrderEdi->setText(QString::number(FRec.RoadLapOrder));
    StatIncludeEdi->setChecked(FRec.StatInclude);
    StatSwapEdi->setChecked(FRec.Stationing.Swap);
    Stat1Edi->SetValue(FRec.Stationing.Stat1);
    Stat2Edi->SetValue(FRec.Stationing.Stat2);

    // Providers and owners are chosen from the same list, so it is fetched once for all six
    // combos.
    const QStringList providers = stn ? stn->ProviderList() : QStringList();
    FillCodeCombo(*ProviderLeftSidewalkEdi, providers, FRec.Provider.LeftSidewalk);
    FillCodeCombo(*ProviderDriveEdi, providers, FRec.Provider.Drive);
    FillCodeCombo(*ProviderRightSidewalkEdi, providers, FRec.Provider.RightSidewalk);
    FillCodeCombo(*OwnerLeftSidewalkEdi, providers, FRec.Owner.LeftSidewalk);
    FillCodeCombo(*OwnerDriveEdi, providers, FRec.Owner.Drive);
    FillCodeCombo(*OwnerRightSidewalkEdi, providers, FRec.Owner.RightSidewalk);

    MapLengthEdi->SetValue(FRec.MapLength);
    LengthEdi->SetValue(FRec.Length);
    MaxSlopeEdi->SetValue(FRec.MaxSlope);
    MinHeightEdi->SetValue(FRec.MinHeight);
    MaxHeightEdi->SetValue(FRec.MaxHeight);
    FillIndexCombo(*TrafficDirectionEdi, ToList(TrafficDirectionNames), FRec.TrafficDirection);
    edtSurfaceRoad->SetValue(FRec.SurfaceRoad);
    edtSurfaceWalk->SetValue(FRec.SurfaceWalk);

    trvStreetNetType->Clear();
    for (const QString& line : stn ? stn->StreetNetTypeList() : QStringList()) {
        // A line has the form code=caption: "3=Text" gives code 3 and the caption "Text". Without
        // "=" the whole line is taken as the code and the caption is empty. Only the first "="
        // separates, so a caption may contain another one.
        const qsizetype eq = line.indexOf(u'=');
        bool ok = false;
        TStreetNetTypeNode data{(eq < 0 ? line : line.left(eq)).trimmed().toInt(&ok), eq < 0 ? QString() : line.mid(eq + 1)};
        // Only codes 0 to 31 have a bit in the 32-bit set; any other is
        // shown but can neither be read from nor stored into it.
        const bool valid = ok && data.Code >= 0 && data.Code < 32;
        const PVirtualNode node = trvStreetNetType->AddChildren(nullptr, {std::any(data)}).front();
        trvStreetNetType->SetCheckType(node, ctCheckBox);
        // A disabled row is skipped by OKBtnClick, which keeps a code outside 0 to 31 away from
        // the shift there.
        node->Disabled = !valid;
        // A StreetNetType of 10 is binary 1010, so the rows with codes 1 and 3 are checked. The
        // validity test must stand first, because shifting a 32-bit value by 32 or more, or by a
        // negative count, is undefined.
        if (valid && (FRec.StreetNetType & (uint32_t(1) << data.Code)))
            trvStreetNetType->SetCheckState(node, csCheckedNormal);
    }
    FillCodeCombo(*BuildingTypeEdi, stn ? stn->BuildingTypeList() : QStringList(), FRec.BuildingType);

    // Set before anything is opened: the table opening, the error messages and the document
    // browser all use this database.
    FDatabase = StreetNetDatabase();
    const std::shared_ptr<IidaManager> ida = Map ? Map->GetIda() : nullptr;
    // Without the client or the certificate table the decisions page is hidden. The flag is kept
    // because OKBtnClick must then leave the paper tables alone, as the lists were not read.
    FDecisionsShown = ida && ida->TableExists(ida->GetDefaultSession(), FDatabase, CertificateTableName);
    DecreeSht->SetTabVisible(FDecisionsShown);
    if (FDecisionsShown) {
        OpenCertificateTables();
        TCertificateIds ids;
        // One table holds the category and the class papers of a section, told apart by dtCategory
        // and dtClass. Each read yields only certificate numbers, which ReadPaperList turns into
        // records.
        if (FDecreeFile) {
            bool read = FDecreeFile->RecordsRead(FRec.Idt, dtCategory, ids);
            ReadPaperList(FCategory, read, ids);
            // The same list of numbers serves all the reads, so it is emptied in between to keep
            // the papers of one list out of the next.
            ids.clear();
            read = FDecreeFile->RecordsRead(FRec.Idt, dtClass, ids);
            ReadPaperList(FClass, read, ids);
        }
        if (FApprovalFile) {
            ids.clear();
            const bool read = FApprovalFile->RecordsRead(FRec.Idt, ids);
            ReadPaperList(FApproval, read, ids);
        }
    }

    const std::shared_ptr<ILayerCad> cad = layers ? layers->GetCad() : nullptr;
    const std::shared_ptr<ILayerDst> dst = layers ? layers->GetDst() : nullptr;
    ShowLocationNames({DistrictEdi, CadasterEdi, IntersectionEdi}, FRec.District, FRec.Cadaster);

    const bool readOnly = !FEdit;
    SetCategoryReadOnly(readOnly);
    for (TcrComboBox* combo :
         {CommunicationClassEdi, CommunicationTypeEdi, StreetLapStateEdi, FunctionalClassEdi, ProviderLeftSidewalkEdi,
          ProviderDriveEdi, ProviderRightSidewalkEdi, OwnerLeftSidewalkEdi, OwnerDriveEdi, OwnerRightSidewalkEdi,
          BuildingTypeEdi, TrafficDirectionEdi})
        combo->SetReadOnly(readOnly);
    CommunicationNumberEdi->SetReadOnly(readOnly);
    SetCheckReadOnly(InventoryEdi, readOnly);
    for (TcrNumericEdit* edit : {LengthEdi, MaxSlopeEdi, MinHeightEdi, MaxHeightEdi, edtSurfaceRoad, edtSurfaceWalk})
        edit->SetReadOnly(readOnly);
    // The tree is locked through an option instead of SetReadOnly. The option is added or taken
    // away explicitly, so the result does not depend on the state before.
    TStringTreeOptions& typeOptions = trvStreetNetType->TreeOptions();
    typeOptions.SetMiscOptions(readOnly ? typeOptions.MiscOptions() + toReadOnly
                                        : typeOptions.MiscOptions() - toReadOnly);

    pgcDecree->SetActivePage(CategorySht);
    // The tools come after the lists are filled, because their state depends on the focused row,
    // the number of rows and the papers themselves.
    UpdateCategoryTools();
    UpdateClassTools();
    UpdateApprovalTools();

    // A cadastre or district can be chosen only from its own layer, so each field opens for
    // editing only when the dialog is editable and that layer is present. This is why the two are
    // not in the loops above.
    CadasterEdi->SetReadOnly(!(FEdit && cad));
    DistrictEdi->SetReadOnly(!(FEdit && dst));
    ShowComment();

    TIdaError error;
    // The link file is opened just to ask whether documents exist. When it cannot be opened, docs
    // is null and both buttons are disabled.
    const IDocumentLinkFilePtr docs =
        TDocumentLinkFile::Open(DocumentSessionName, FDatabase, StreetNetDocTableName, QString(), false, error);
    btnDocLap->setEnabled(docs && docs->AnyDoc(FRec.Idt));
    // Street number 0 switches the street's button off before the file is asked. For street 57 the
    // documents are looked up under {2, 2, 0, 57}.
    btnDocStreet->setEnabled(FRec.StreetNumber != 0 && docs && docs->AnyDoc(StreetDocIdt(FRec.StreetNumber)));
}

// Locks the category buttons the same way as the check boxes, so they keep their normal look while
// they cannot be clicked or focused.
void TEditStreetLapDlg::SetCategoryReadOnly(bool ReadOnly)
{
    for (TcrRadioButton* button :
         {rbCategoryUnknown, rbCategoryHighWay, rbCategoryMotorWay, rbCategoryLocalWay, rbCategoryFunctionWay})
        SetCheckReadOnly(button, ReadOnly);
}

// Opens the decree, approval and certificate tables independently of each other. A table that
// fails is reported and its pointer stays null, while the others remain usable; later code tests
// the pointer it needs.
void TEditStreetLapDlg::OpenCertificateTables()
{
    TIdaError error;
    FDecreeFile = TDecreeFile::Open(FDatabase, DecreeTableName, error);
    if (!FDecreeFile)
        MessageOpenError(QStringLiteral("číselník ") + CertificateTypeNames(ctDecree), FDatabase, DecreeTableName,
                         error);
    // Reset before the next attempt, so that the message for one table cannot carry the error of
    // the table before it.
    error = TIdaError();
    FApprovalFile = TApprovalFile::Open(FDatabase, ApprovalTableName, error);
    if (!FApprovalFile)
        MessageOpenError(QStringLiteral("číselník ") + CertificateTypeNames(ctApproval), FDatabase,
                         ApprovalTableName, error);
    error = TIdaError();
    FCertificateFile = TCertificateFile::Open(FDatabase, CertificateTableName, error);
    if (!FCertificateFile)
        MessageOpenError(QStringLiteral("číselník osvědčení"), FDatabase, CertificateTableName, error);
}

// The second half of reading a list: it turns certificate numbers into records of the list's type
// and puts them into its tree. OpenCertificateTables has to run first, because the records come
// from the certificate file.
void TEditStreetLapDlg::ReadPaperList(const TPaperList& List, bool IdsRead, const TCertificateIds& Ids)
{
    // A list whose identifiers cannot be read stays empty without a word:
    // the table itself was reported when it did not open.
    if (!IdsRead || !FCertificateFile)
        return;
    TCertificateRecs recs;
    if (!FCertificateFile->RecordsRead(List.Type, Ids, recs)) {
        MessageErrorFmt(ReadFailure, {List.Subject, QStringLiteral("---"), FDatabase, CertificateTableName});
        return;
    }
    FillCertificateTree(List.Tree, recs);
}

// Replaces the whole content of a tree. Recs must not refer to data held by that tree, since Clear
// destroys it before the records are read.
void TEditStreetLapDlg::FillCertificateTree(TcrTreeView* Tree, const TCertificateRecs& Recs)
{
    Tree->BeginUpdate();
    // The guard ends the update on every way out, also when adding a node throws; otherwise the
    // tree would stay in its updating state.
    const auto end = qScopeGuard([Tree] { Tree->EndUpdate(); });
    Tree->Clear();
    for (const TCertificateRec& rec : Recs)
        AddCertificateNode(Tree, rec);
}

// Adds the paper at the top level with a copy of the record as the node's data. The type put into
// std::any must stay the one that GetNodeData asks for elsewhere.
PVirtualNode TEditStreetLapDlg::AddCertificateNode(TcrTreeView* Tree, const TCertificateRec& Rec)
{
    return Tree->AddChildren(nullptr, {std::any(Rec)}).front();
}

// Walking the top level is enough, because AddCertificateNode gives no node a parent. The records
// are returned as copies and stay valid when the tree is cleared or changed afterwards.
TCertificateRecs TEditStreetLapDlg::TreeCertificates(TcrTreeView* Tree)
{
    TCertificateRecs recs;
    for (PVirtualNode node = Tree->GetFirstChild(Tree->RootNode()); node; node = Tree->GetNextSibling(node))
        if (const auto* rec = Tree->GetNodeData<TCertificateRec>(node))
            recs << *rec;
    return recs;
}

int TEditStreetLapDlg::CertificateDocuments(const TCertificateRec& Rec) const
{
    // The document file is reached through the concrete table class. The cast gives null for a
    // table that did not open as well as for another implementation, and the count is then 0.
    const auto file = std::dynamic_pointer_cast<TCertificateFile>(FCertificateFile);
    return file ? streetnet::CountDocs(file->DocFile(), CertificateDocIdt(Rec.CertificateType, Rec.Id)) : 0;
}

// ---------------------------------------------------------------- category and class

void TEditStreetLapDlg::SetCategory()
{
    // While the flag is set, CategoryClick ignores what reaches it. The guard clears the flag on
    // every way out, or the buttons would stop reacting.
    FSettingRoadClass = true;
    const auto clear = qScopeGuard([this] { FSettingRoadClass = false; });
    TcrRadioButton* buttons[] = {rbCategoryUnknown, rbCategoryHighWay, rbCategoryMotorWay, rbCategoryLocalWay,
                                 rbCategoryFunctionWay};
    // The class is taken from the combo and not from FRec, because FRec.CommunicationClass changes
    // only on OK.
    const int category = CategoryOfClass(CommunicationClassEdi->currentIndex());
    QButtonGroup* group = buttons[0]->group();
    // A group lets no button be unchecked while it is exclusive.
    group->setExclusive(false);
    // For ccMotorWay2 the category is 2 and only the third button is checked. For -1 no index
    // matches and all five end up unchecked, which the exclusive group would not allow.
    for (int i = 0; i < 5; ++i)
        buttons[i]->setChecked(i == category);
    group->setExclusive(true);
}

void TEditStreetLapDlg::CategoryClick(TcrRadioButton* Sender)
{
    if (FSettingRoadClass)
        return;
    if (CommunicationClassEdi->ReadOnly()) {
        // The click must not leave a category that the class does not have.
        SetCategory();
        return;
    }
    TcrRadioButton* buttons[] = {rbCategoryUnknown, rbCategoryHighWay, rbCategoryMotorWay, rbCategoryLocalWay,
                                 rbCategoryFunctionWay};
    // Changing the index raises the combo's change signal, which runs SetCategory and sets the
    // buttons from the new class. The highway button, for example, selects ccHighWayI.
    for (int i = 0; i < 5; ++i)
        if (buttons[i] == Sender)
            CommunicationClassEdi->setCurrentIndex(CategoryClasses[i]);
}

void TEditStreetLapDlg::CommunicationClassEdiChange() { SetCategory(); }

// ---------------------------------------------------------------- the paper tools

void TEditStreetLapDlg::UpdateTools(const TPaperList& List)
{
    const PVirtualNode focused = List.Tree->FocusedNode();
    List.Show->setEnabled(focused != nullptr);
    List.Add->setEnabled(FEdit);
    List.Remove->setEnabled(focused && FEdit);
    const auto* rec = List.Tree->GetNodeData<TCertificateRec>(focused);
    // The certificate file is tested as well as the row, and the count last, so documents can be
    // shown only where at least one is linked.
    List.DocumentsShow->setEnabled(rec && FCertificateFile && CertificateDocuments(*rec) > 0);
    // The copy button concerns the category and class lists only. The list is recognised by its
    // address, so it must be passed on by reference and not as a copy.
    if (&List != &FApproval)
        UpdateCopyButton();
}

void TEditStreetLapDlg::UpdateCategoryTools() { UpdateTools(FCategory); }
void TEditStreetLapDlg::UpdateClassTools() { UpdateTools(FClass); }
void TEditStreetLapDlg::UpdateApprovalTools() { UpdateTools(FApproval); }

// Tests one direction only: whether each category paper is also a class paper, in whatever order.
// UpdateCopyButton compares the counts first, and with equal counts and no number listed twice
// this means the same papers. Categories 4, 7 match classes 7, 4 but not 4, 9; an empty category
// list matches.
bool TEditStreetLapDlg::CategoryMatchesClass()
{
    QList<uint32_t> classIds;
    for (const TCertificateRec& rec : TreeCertificates(trvClass))
        classIds << rec.Id;
    for (const TCertificateRec& rec : TreeCertificates(trvCategory))
        if (!classIds.contains(rec.Id))
            return false;
    return true;
}

void TEditStreetLapDlg::UpdateCopyButton()
{
    const int categories = trvCategory->RootNodeCount();
    const int classes = trvClass->RootNodeCount();
    // Copying is offered only in edit mode and only where it would change something. The counts
    // are compared first, which often saves the comparison of the papers.
    const bool enabled = FEdit && (categories != classes || !CategoryMatchesClass());
    btnCopyDecreeCertificate->setEnabled(enabled);
    QPalette palette = lblCopyDecreeCertificate->palette();
    // The label is recoloured instead of hidden, so the row keeps its layout when copying is not
    // possible.
    palette.setColor(QPalette::WindowText, TColorToQColor(enabled ? clHighlight : clBtnFace));
    lblCopyDecreeCertificate->setPalette(palette);
    // The picture tells the direction and has to use the same comparison as
    // btnCopyDecreeCertificateClick. With 1 category and 3 class papers it points to the category;
    // with equal counts it points to the class.
    SetButtonImage(btnCopyDecreeCertificate, categories < classes ? cCopyToCategoryImage : cCopyToClassImage);
}

void TEditStreetLapDlg::ShowCertificate(const TPaperList& List)
{
    const auto* rec = List.Tree->GetNodeData<TCertificateRec>(List.Tree->FocusedNode());
    if (rec && CertificateDialogs().View)
        CertificateDialogs().View(List.Type, rec->Id);
}

void TEditStreetLapDlg::AddCertificate(const TPaperList& List)
{
    TCertificateRec rec;
    // The chosen paper goes into the tree only; the table is written on OK, so cancelling the
    // dialog drops it. When nothing was chosen, the list stays as it was.
    if (CertificateDialogs().Select && CertificateDialogs().Select(List.Type, rec))
        AddCertificateNode(List.Tree, rec);
    UpdateTools(List);
}

void TEditStreetLapDlg::RemoveCertificates(const TPaperList& List)
{
    List.Tree->BeginUpdate();
    {
        // The inner block ends the update before UpdateTools looks at the tree, so the tools are
        // set from the finished state.
        const auto end = qScopeGuard([&] { List.Tree->EndUpdate(); });
        // The tree allows several selected rows, and all of them go. The selection is fetched
        // once, before the first row is deleted. The database is not touched until OK.
        for (PVirtualNode node : List.Tree->GetSortedSelection(true))
            List.Tree->DeleteNode(node);
    }
    UpdateTools(List);
}

void TEditStreetLapDlg::ShowCertificateDocuments(const TPaperList& List)
{
    const auto* rec = List.Tree->GetNodeData<TCertificateRec>(List.Tree->FocusedNode());
    if (!rec)
        return;
    // The key is built from the list's type, while CertificateDocuments uses the type in the
    // record. The two agree because a list is read and extended with papers of its own type only.
    ExecuteBrwDocumentLink(CertificateDocIdt(List.Type, rec->Id), FDatabase, CertificateDocSites, AllDocumentTypes,
                           ltStn, false, QString(), CertificateDocTable);
}

// These handlers and the toolbar actions end in the same shared methods, so a change there reaches
// all three lists.
void TEditStreetLapDlg::mniCategoryCertificateShowClick() { ShowCertificate(FCategory); }
void TEditStreetLapDlg::mniCategoryCertificateAddClick() { AddCertificate(FCategory); }
void TEditStreetLapDlg::mniCategoryCertificateRemoveClick() { RemoveCertificates(FCategory); }
void TEditStreetLapDlg::mniCategoryCertificateDocumentsShowClick() { ShowCertificateDocuments(FCategory); }
void TEditStreetLapDlg::mniClassCertificateShowClick() { ShowCertificate(FClass); }
void TEditStreetLapDlg::mniClassCertificateAddClick() { AddCertificate(FClass); }
void TEditStreetLapDlg::mniClassCertificateRemoveClick() { RemoveCertificates(FClass); }
void TEditStreetLapDlg::mniClassCertificateDocumentsShowClick() { ShowCertificateDocuments(FClass); }
void TEditStreetLapDlg::mniApprovalCertificateShowClick() { ShowCertificate(FApproval); }
void TEditStreetLapDlg::mniApprovalCertificateAddClick() { AddCertificate(FApproval); }
void TEditStreetLapDlg::mniApprovalCertificateRemoveClick() { RemoveCertificates(FApproval); }
void TEditStreetLapDlg::mniApprovalCertificateDocumentsShowClick() { ShowCertificateDocuments(FApproval); }

void TEditStreetLapDlg::btnCopyDecreeCertificateClick()
{
    // The shorter list is replaced by the longer one, not merged with it: with 1 category and 3
    // class papers the category gets those 3. On equal counts the category overwrites the class.
    // The direction is fixed before the target is refilled, since the counts are equal afterwards.
    const bool toCategory = trvCategory->RootNodeCount() < trvClass->RootNodeCount();
    TcrTreeView* source = toCategory ? trvClass : trvCategory;
    TcrTreeView* target = toCategory ? trvCategory : trvClass;
    FillCertificateTree(target, TreeCertificates(source));
    pgcDecree->SetActivePage(toCategory ? CategorySht : ClassSht);
    // Both lists now hold the same papers, so these calls also switch the copy button off.
    UpdateCategoryTools();
    UpdateClassTools();
}

// ---------------------------------------------------------------- location

void TEditStreetLapDlg::LocalizationShtShow()
{
    // The flag is set on the last line, so the text is computed once per dialog. A section without
    // an object counts as done too, and its error line stays.
    if (FIntersections)
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Qt keeps override cursors on a stack, so each one set must be restored once; the guard does
    // it on every way out.
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    IntersectionEdi->clear();
    const std::shared_ptr<ILayerStn> stn = StnLayer();
    std::shared_ptr<IGrfObject> obj;
    QStringList lines;
    // The object is tested in addition to the result, because ObjectLines dereferences it.
    if (!stn || !stn->StreetLapObj(FRec.StreetLap, obj) || !obj) {
        lines << QStringLiteral("Chyba: Neexistuje objekt úseku uliční sítě!");
    } else {
        AppendAreaIntersections(lines, ObjectLines(obj));
    }
    IntersectionEdi->setPlainText(lines.join(u'\n'));
    FIntersections = true;
}

void TEditStreetLapDlg::DistrictEdiButtonClick()
{
    // The picker is given the record's field together with the edit that shows it, which is why
    // OKBtnClick has no line for the district; the cadastre works the same way.
    PickDistrict(FRec.District, *DistrictEdi);
}

void TEditStreetLapDlg::CadasterEdiButtonClick()
{
    PickCadaster(FRec.Cadaster, *CadasterEdi);
}

// ---------------------------------------------------------------- documents

void TEditStreetLapDlg::btnDocLapClick()
{
    if (const std::shared_ptr<ILayerStn> stn = StnLayer())
        stn->DocumentsEdit(FRec.Idt, false);
}

void TEditStreetLapDlg::btnDocStreetClick()
{
    // The key must be the one FormShow used to enable this button, or the button would announce
    // documents that the window does not show.
    if (const std::shared_ptr<ILayerStn> stn = StnLayer())
        stn->DocumentsEdit(StreetDocIdt(FRec.StreetNumber), false);
}

// ---------------------------------------------------------------- closing

bool TEditStreetLapDlg::FormCloseQuery(int Result)
{
    // Only a confirmation is checked; leaving the dialog in another way is not held up.
    if (Result != QDialog::Accepted)
        return true;
    // A decision on the class needs one on the category beside it: 0 category and 2 class papers
    // are refused, while 0 and 0 or 1 and 0 pass. With the decisions page hidden both trees are
    // empty, so the check lets the dialog close.
    if (trvCategory->RootNodeCount() == 0 && trvClass->RootNodeCount() > 0) {
        MessageWarning(QStringLiteral("Rozhodnutí o zařazení do kategorie musí být vyplněno."));
        // Two page controls are nested here, and both have to be switched for the empty category
        // list to come into view.
        PageControl->SetActivePage(DecreeSht);
        pgcDecree->SetActivePage(CategorySht);
        return false;
    }
    return true;
}

// Stores one list as the numbers of its papers. A list with papers goes to Write as a whole, an
// empty one to Delete, so that papers removed in the dialog disappear from the table as well. A
// failure is reported here and not returned, so the caller continues with the next list.
void TEditStreetLapDlg::WritePaperList(const TPaperList& List, const QString& Table,
                                       const std::function<bool(const TCertificateIds&)>& Write,
                                       const std::function<bool()>& Delete)
{
    TCertificateIds ids;
    for (const TCertificateRec& rec : TreeCertificates(List.Tree))
        ids << rec.Id;
    if (!ids.isEmpty()) {
        if (!Write(ids))
            MessageErrorFmt(WriteFailure, {List.Subject, QStringLiteral("---"), FDatabase, Table});
    } else if (!Delete()) {
        MessageErrorFmt(DeleteFailure, {List.Subject, QStringLiteral("---"), FDatabase, Table});
    }
}

void TEditStreetLapDlg::OKBtnClick()
{
    // Everything up to the paper lists changes FRec only, and nothing in this method can refuse;
    // checks belong in FormCloseQuery, which runs before it.
    TakeIndex(*CommunicationClassEdi, FRec.CommunicationClass);
    FRec.CommunicationNumber = CommunicationNumberEdi->text();

    FRec.Provider.LeftSidewalk = SelectedCode(*ProviderLeftSidewalkEdi, FRec.Provider.LeftSidewalk);
    FRec.Provider.Drive = SelectedCode(*ProviderDriveEdi, FRec.Provider.Drive);
    FRec.Provider.RightSidewalk = SelectedCode(*ProviderRightSidewalkEdi, FRec.Provider.RightSidewalk);
    FRec.Owner.LeftSidewalk = SelectedCode(*OwnerLeftSidewalkEdi, FRec.Owner.LeftSidewalk);
    FRec.Owner.Drive = SelectedCode(*OwnerDriveEdi, FRec.Owner.Drive);
    FRec.Owner.RightSidewalk = SelectedCode(*OwnerRightSidewalkEdi, FRec.Owner.RightSidewalk);
    FRec.BuildingType = SelectedCode(*BuildingTypeEdi, FRec.BuildingType);
    FRec.CommunicationType = SelectedCode(*CommunicationTypeEdi, FRec.CommunicationType);

    TakeIndex(*FunctionalClassEdi, FRec.FunctionalClass);
    TakeIndex(*StreetLapStateEdi, FRec.StreetLapState);
    TakeIndex(*TrafficDirectionEdi, FRec.TrafficDirection);
    FRec.StreetInventory = InventoryEdi->isChecked();
    // The edits deliver double while the record keeps float, so each value is narrowed explicitly.
    FRec.Length = float(LengthEdi->AsDouble());
    FRec.MaxSlope = float(MaxSlopeEdi->AsDouble());
    FRec.MinHeight = float(MinHeightEdi->AsDouble());
    FRec.MaxHeight = float(MaxHeightEdi->AsDouble());
    FRec.SurfaceRoad = float(edtSurfaceRoad->AsDouble());
    FRec.SurfaceWalk = float(edtSurfaceWalk->AsDouble());

    // The reverse of the filling in FormShow: the set is built anew from the checked rows. Checked
    // codes 1 and 3 give 2 + 8 = 10. Disabled rows must be left out before the shift, because
    // their codes have no bit in the set.
    uint32_t types = 0;
    for (PVirtualNode node = trvStreetNetType->GetFirstChild(trvStreetNetType->RootNode()); node;
         node = trvStreetNetType->GetNextSibling(node)) {
        const auto* data = trvStreetNetType->GetNodeData<TStreetNetTypeNode>(node);
        if (data && !node->Disabled && trvStreetNetType->CheckState(node) == csCheckedNormal)
            types |= uint32_t(1) << data->Code;
    }
    FRec.StreetNetType = types;

    // The papers are written by the dialog itself, unlike the fields above, which only go back in
    // the record. Each file is tested on its own, so a table that did not open is passed over.
    if (FDecisionsShown) {
        if (FDecreeFile) {
            for (TPaperList* list : {&FCategory, &FClass}) {
                // The address of the list decides the type under which its papers are stored. The
                // functions below may capture it by reference, because WritePaperList calls them
                // before it returns.
                const TDecreeType type = list == &FCategory ? dtCategory : dtClass;
                WritePaperList(
                    *list, DecreeTableName,
                    [&](const TCertificateIds& Ids) { return FDecreeFile->RecordsWrite(FRec.Idt, type, Ids); },
                    [&] { return FDecreeFile->RecordsDelete(FRec.Idt, type); });
            }
        }
        if (FApprovalFile)
            WritePaperList(
                FApproval, ApprovalTableName,
                [&](const TCertificateIds& Ids) { return FApprovalFile->RecordsWrite(FRec.Idt, Ids); },
                [&] { return FApprovalFile->RecordsDelete(FRec.Idt); });
    }

    ConfirmComment();
}
