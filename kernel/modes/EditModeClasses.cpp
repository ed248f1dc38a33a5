/*
 * Puts the registration of the edit modes and their tool bars behind one call and offers class
 * names as a list. RegisterEditModeClasses calls the registration function of one class or group
 * after another; it returns nothing, so a failure in one of them does not show here.
 * EditModeClassNames is separate and only returns strings. Nothing derives the list from the calls
 * or checks one against the other.
 */
#include "kernel/modes/EditModeClasses.h"

#include "kernel/modes/EditArcMode.h"
#include "kernel/modes/EditAreaMode.h"
#include "kernel/modes/EditGroupMode.h"
#include "kernel/modes/EditLineMode.h"
#include "kernel/modes/EditPictureMode.h"
#include "kernel/modes/EditPointMode.h"
#include "kernel/modes/EditTextMode.h"
#include "kernel/modes/GrfAlignMode.h"
#include "kernel/modes/GrfLabelMode.h"
#include "kernel/modes/GrfTranMode.h"
#include "kernel/modes/OmCreateByStn.h"
#include "kernel/modes/OmDropper.h"
#include "kernel/modes/OmEquidistantLine.h"
#include "kernel/modes/OmFollowContour.h"
#include "kernel/modes/TbCreateByStn.h"
#include "kernel/modes/TbEquidistantLine.h"
#include "kernel/modes/TbFollowContour.h"
#include "kernel/modes/TbGrfAlign.h"
#include "kernel/modes/TbGrfEdit.h"
#include "kernel/modes/TbGrfLabel.h"
#include "kernel/modes/TbGrfTran.h"

void RegisterEditModeClasses()
{
    // The calls are unconditional and pass nothing between them. A new class needs its include, a
    // call here and its name in the list below.
    RegisterEditPointModeClass();
    RegisterEditLineModeClass();
    RegisterEditAreaModeClass();
    RegisterEditArcModeClasses();
    RegisterEditTextModeClasses();
    RegisterEditPictureModeClass();
    RegisterEditGroupModeClass();
    RegisterGrfTranModeClass();
    RegisterGrfTranToolBarClass();
    RegisterGrfEditToolBarClass();
    RegisterFollowContourModeClass();
    RegisterFollowContourToolBarClass();
    RegisterGrfLabelModeClass();
    RegisterGrfAlignModeClass();
    RegisterGrfAlignToolBarClass();
    RegisterDropperModeClass();
    RegisterGrfLabelToolBarClass();
    RegisterEquidistantLineModeClass();
    RegisterEquidistantLineToolBarClass();
    RegisterCreateByStnModeClass();
    RegisterCreateByStnToolBarClass();
}

const QStringList& EditModeClassNames()
{
    // Built at the first call and shared afterwards, so the returned reference stays valid while
    // the program runs. The names are literals whose letter case varies, as in "TOMEditPoint" and
    // "TOmEditPicture", so a class renamed elsewhere has to be changed here by hand.
    static const QStringList names{QStringLiteral("TOMEditPoint"),     QStringLiteral("TOMEditLine"),
                                   QStringLiteral("TOMEditArea"),      QStringLiteral("TOMEditArc"),
                                   QStringLiteral("TOMEditEllipse"),   QStringLiteral("TOMEditText"),
                                   QStringLiteral("TOMEditDimension"), QStringLiteral("TOmEditPicture"),    QStringLiteral("TOmEditGroup"),
                                   QStringLiteral("TOmGrfTran"),       QStringLiteral("TTBGrfTran"),       QStringLiteral("TtbGrfEdit"),
                                   QStringLiteral("TtbGrfEdit.GetMaxResize"), QStringLiteral("TtbGrfEdit.SetMaxResize"),
                                   QStringLiteral("TOMGrfLabel"),
                                   QStringLiteral("TOmGrfAlign"),      QStringLiteral("TTBGrfAlign"),
                                   QStringLiteral("TOmDropper"),       QStringLiteral("TTBGrfLabel"),
                                   QStringLiteral("TOmEquidistantLine"), QStringLiteral("TTbEquidistantLine"),
                                   QStringLiteral("TOMCreateByStn"),     QStringLiteral("TTbCreateByStn")};
    return names;
}
