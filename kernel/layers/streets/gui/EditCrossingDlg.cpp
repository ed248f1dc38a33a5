/*
 * Builds the record dialog of one crossing on the shared TStnRecordDlg frame and carries its
 * values between the record copy FRec and the controls. The constructor creates the pages and
 * binds their callbacks, FormShow fills the main page and the area names from FRec, and the arms
 * and location pages produce their text through ShowOnce and ShowLocation. The district and
 * cadastre buttons work on FRec while the dialog is open, whereas the name and the comment are
 * taken over in OKBtnClick.
 */
#include "kernel/layers/streets/gui/EditCrossingDlg.h"

#include "kernel/base/MapInterface.h"
#include "kernel/base/services/LayerBackground.h"
#include "kernel/base/services/LayerMgr.h"
#include "kernel/controls/CrCombos.h"
#include "kernel/controls/CrEdits.h"
#include "kernel/controls/CrTimeEdit.h"
#include "kernel/controls/PageControl.h"
#include "kernel/controls/Resources.h"
#include "kernel/layers/streets/gui/StnDialogRoutines.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <functional>

TEditCrossingDlg::TEditCrossingDlg(QWidget* Owner) : TStnRecordDlg(Owner)
{
    NameDialog(QStringLiteral("EditCrossingDlg"), QStringLiteral("Křižovatka uliční sítě"));

    {
        QWidget* p = MainSht->widget();
        NumberEdi = ShownEdit(p, "NumberEdi");
        NameEdi = new TcrEdit(p);
        NameEdi->setObjectName(QStringLiteral("NameEdi"));
        NameEdi->SetMaxLength(255);
        StreetsEdi = ShownEdit(p, "StreetsEdi");
        auto* grid = new QGridLayout(p);
        AddRow(grid, 0, QStringLiteral("Číslo"), NumberEdi);
        AddRow(grid, 1, QStringLiteral("Název"), NameEdi);
        AddRow(grid, 2, QStringLiteral("Ulice"), StreetsEdi);
        // Row 3 holds no widget; giving it the stretch keeps the three fields together at the top
        // of the page.
        grid->setRowStretch(3, 1);
    }

    LapsSht = AddMemoPage("LapsSht", QStringLiteral("Ramena"), "LapsEdi", LapsEdi, [this] { LapsShtShow(); });

    LocalizationSht = AddLocationPage(
        DistrictEdi, CadasterEdi, IntersectionEdi, [this] { DistrictEdiButtonClick(); },
        [this] { CadasterEdiButtonClick(); }, [this] { LocalizationShtShow(); });

    AddCommentPages();

    // Nothing on this form can refuse the confirmation, so the handler reports true every time.
    LayOutClosing(460, 380, [this] {
        OKBtnClick();
        return true;
    });
}

TEditCrossingDlg::~TEditCrossingDlg() = default;

bool TEditCrossingDlg::Execute(TCrossingRec& Rec, bool Edit)
{
    return ExecuteRecord<TEditCrossingDlg>(Rec, Edit);
}

void TEditCrossingDlg::FormShow()
{
    PageControl->SetActivePage(MainSht);
    NumberEdi->setText(QString::number(FRec.CrossingNumber));
    NameEdi->setText(FRec.Name);
    QString streets;
    // Without the layer the text stays empty and the field is shown blank.
    if (const std::shared_ptr<ILayerStn> stn = StnLayer())
        stn->CrossingName(FRec.CrossingNumber, cncStreets, streets);
    StreetsEdi->setText(streets);
    ShowLocationNames({DistrictEdi, CadasterEdi, IntersectionEdi}, FRec.District, FRec.Cadaster);
    NameEdi->SetReadOnly(!FEdit);
    CadasterEdi->SetReadOnly(!FEdit);
    DistrictEdi->SetReadOnly(!FEdit);
    ShowComment();
}

void TEditCrossingDlg::LapsShtShow()
{
    ShowOnce(FLaps, *LapsEdi, [this] {
        QStringList lines{QStringLiteral("Ramena křižovatky: ")};
        if (const std::shared_ptr<ILayerStn> stn = StnLayer()) {
            TStreetLapsInfo arms;
            stn->CrossingShoulder(FRec.CrossingNumber, arms);
            // An arm between crossings 12 and 15 gives the street's name followed by " (12 - 15)";
            // with no arms only the heading remains.
            for (const TStreetLapInfo& arm : arms)
                lines << stn->StreetName(arm.StreetNumber, QString()) + QStringLiteral(" (") +
                             QString::number(arm.StreetLap.Crossing1) + QStringLiteral(" - ") +
                             QString::number(arm.StreetLap.Crossing2) + u')';
        }
        return lines;
    });
}

void TEditCrossingDlg::LocalizationShtShow()
{
    ShowLocation(FIntersections, *IntersectionEdi, [this] {
        const std::shared_ptr<ILayerStn> stn = StnLayer();
        std::shared_ptr<IGrfObject> obj;
        QStringList lines;
        // The layer is tested before it is asked, and obj last, since only CrossingObj can fill
        // it. AppendAreaLocations therefore gets an object that exists.
        if (!stn || !stn->CrossingObj(FRec.CrossingNumber, obj) || !obj)
            lines << QStringLiteral("Chyba: Neexistuje objekt křižovatky uliční sítě!");
        else
            AppendAreaLocations(lines, obj);
        // One batch: the memo is filled once.
        return lines.join(u'\n');
    });
}

void TEditCrossingDlg::DistrictEdiButtonClick()
{
    PickDistrict(FRec.District, *DistrictEdi);
}

void TEditCrossingDlg::CadasterEdiButtonClick()
{
    PickCadaster(FRec.Cadaster, *CadasterEdi);
}

void TEditCrossingDlg::OKBtnClick()
{
    // The number and the streets only display and are not read back. District and cadastre need no
    // line here, because their pickers are given the FRec fields themselves.
    FRec.Name = NameEdi->text();
    ConfirmComment();
}
