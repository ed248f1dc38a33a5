/*
 * Ties the login's fixed tables of class names to the common registry of creators. Registering
 * wraps a mode or GUI registrar into a creator that takes a parameter map; finding wraps it back
 * into a plain function, so callers never handle the map. A mode's number travels in that map.
 */
#include "kernel/app/LoginPieces.h"

#include "kernel/base/MapInterface.h"
#include "kernel/forms/ClassCreators.h"

namespace {

// The pieces live in the one registry of pieces by class name; a mode takes
// its number as the parameter "Mode", as the layers that register modes pass it.
const QString ModeParam = QStringLiteral("Mode");

} // namespace

// Both start empty, and calling an empty std::function throws, so test them before the call.
std::function<IMapOMDPtr()> LoginOmdCreator;
std::function<IMapGUIPtr()> LoginGuiCreator;

// Number 48 is the area selection, served by the area-editing mode; the
// print tool bar's cut-out action activates it under that number.
const TLoginModeEntry LoginModes[16] = {
    {2, "TOMZoom"},           {3, "TOMMoveView"},       {5, "TOMScaleView"},       {4, "TOMRotateView"},
    {6, "TOMSkewView"},       {7, "TOmMeasureDistance"}, {23, "TOMGeodetic"},       {20, "TOMIntersection"},
    {21, "TOMInterpolation"}, {19, "TOMFollowContour"}, {24, "TOmPrint"},          {8, "TOMIdent"},
    {18, "TOmEquidistantLine"}, {48, "TOMEditArea"},    {25, "TOmCutOut"},         {36, "TOmStreetView"},
};

// The size is stated in the header too. A shorter list would still compile and leave null names at
// the end, so change both together.
const char* const LoginGuiPieces[28] = {
    "TTbMainMenu",       "TTbMain",           "TTBView",          "TTBViewManager",     "TtbGeodetic",
    "TtbMeasureDistance", "TtbPrint",         "TTbSnap",          "TTbFollowContour",   "TTBWinSwitch",
    "TTwProcessControl", "TTbGrid",           "TTbFind",          "TtbCutOut",          "TTwPrecissionInput",
    "TTwLayerDisplay",   "TTWIdent",          "TTwPreview",       "TTwSync",            "TTbMgrDoc",
    "TTwStreetView",     "TASCActions",       "TMapKernelActions", "TGuiActions",       "TSysAdminActions",
    "TCfgActions",       "TArchiveActions",   "TLocalizationActions",
};

const char* const LoginAppPieces[3] = {"TPEActions", "TReminderActions", "TTbReminder"};

void RegisterLoginMode(const QString& ClassName, const TLoginModeRegistrar& Registrar)
{
    // An empty registrar is passed on as an empty creator. Wrapped in the lambda below it would
    // look usable and throw when called.
    if (!Registrar) {
        RegisterClassCreator(ClassName, {});
        return;
    }
    RegisterClassCreator(ClassName, [Registrar](QVariantMap& Params) {
        // A missing "Mode" reads as 0. With FindLoginMode("TOmCutOut")(25) the map holds Mode = 25
        // and the registrar receives 25.
        Registrar(Params.value(ModeParam).toInt());
        return true;
    });
}

void RegisterLoginGuiPiece(const QString& ClassName, const TLoginGuiRegistrar& Registrar)
{
    if (!Registrar) {
        RegisterClassCreator(ClassName, {});
        return;
    }
    RegisterClassCreator(ClassName, [Registrar](QVariantMap&) {
        Registrar();
        return true;
    });
}

TLoginModeRegistrar FindLoginMode(const QString& ClassName)
{
    const TClassCreator creator = FindClassCreator(ClassName);
    if (!creator)
        return {};
    // The result holds its own copy of the creator, so it stays callable after the registry has
    // been cleared. The creator's return value is dropped.
    return [creator](int Number) {
        QVariantMap params{{ModeParam, Number}};
        creator(params);
    };
}

TLoginGuiRegistrar FindLoginGuiPiece(const QString& ClassName)
{
    const TClassCreator creator = FindClassCreator(ClassName);
    if (!creator)
        return {};
    return [creator] {
        QVariantMap params;
        creator(params);
    };
}

void ClearLoginPieces()
{
    // Also drops what was registered directly by RegisterClassCreator, such as
    // "TTwLayerDisplay.UpdateData". LoginOmdCreator and LoginGuiCreator are left as they are.
    ClearClassCreators();
}
