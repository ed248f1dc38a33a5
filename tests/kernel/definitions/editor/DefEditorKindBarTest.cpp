// The active-kind tool bar inside the definition editor: the editor's own
// GUI registry makes it from its tools' list, shows it, offers only the
// kinds a definition is drawn of, whatever the graphic-file layer's active
// file and level allow, and reads and sets the editor's own kind.
#include "ObjDefEditorFixture.h"

#include "kernel/attributes/TbActiveKind.h"
#include "kernel/definitions/DefsSamples.h"
#include "kernel/definitions/editor/ObjDefDlg.h"
#include "kernel/gui/MapGUI.h"

#include <QAction>

#include <gtest/gtest.h>

namespace defeditorkindbartest {

using namespace karbo::test;

QString u(const char* s) { return QString::fromUtf8(s); }

class DefEditorKindBar : public TObjDefEditorTest
{
protected:
    void SetUp() override
    {
        TObjDefEditorTest::SetUp();
        TTbActiveKind::Register();
    }
    static TTbActiveKind* Bar()
    {
        return qobject_cast<TTbActiveKind*>(Map->GetGUI()->FindToolBar(TTbActiveKind::staticMetaObject));
    }
    static QString Flags(bool (QAction::*Get)() const)
    {
        QString out;
        for (QAction* a : Bar()->KindActions())
            out += (a->*Get)() ? u'1' : u'0';
        return out;
    }
};

TEST_F(DefEditorKindBar, TheEditorsBarOffersTheDefinitionsKindsAndSetsTheEditorsKind)
{
    TObjDefDlg& d = OpenEditor(134, defsamples::Point(7, u("Značka")));
    ASSERT_TRUE(Bar());
    EXPECT_TRUE(Bar()->DefaultVisible);
    d.Gui().RefreshControls();
    d.Gui().UpdateControls();
    // Point, line, area, text, arc, ellipse, dimension, picture, group: a
    // point is drawn as a line, which is greyed as the kind in use.
    EXPECT_EQ(Flags(&QAction::isVisible), u("011111010"));
    EXPECT_EQ(Flags(&QAction::isChecked), u("010000000"));
    EXPECT_EQ(Flags(&QAction::isEnabled), u("001111010"));
    Bar()->A_KindEllipse->trigger();
    EXPECT_EQ(TObjDefDlg::GetActiveKind(), 5);
    EXPECT_TRUE(Bar()->A_KindEllipse->isChecked());
    EXPECT_FALSE(Bar()->A_KindLine->isChecked());
    EXPECT_TRUE(Bar()->A_KindLine->isEnabled());
}

} // namespace defeditorkindbartest
