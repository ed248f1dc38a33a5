/*
 * Checks the conversion between a stored shortcut code and a Qt key sequence in both directions.
 * One table drives the main test: a row pairs a code with its key sequence, and both converters
 * are run on that row. A second test covers input that has no counterpart on the other side.
 */
#include "kernel/controls/ShortCuts.h"

#include <gtest/gtest.h>
#include <ostream>

namespace shortcutstest {

namespace {

struct TShortCutCase
{
    const char* Name;
    TShortCut Code;
    QKeySequence Keys;
};
void PrintTo(const TShortCutCase& c, std::ostream* os) { *os << c.Name; }

class ShortCuts : public testing::TestWithParam<TShortCutCase>
{
};

} // namespace

TEST_P(ShortCuts, StoredFormAndKeySequenceGoBothWays)
{
    const TShortCutCase& c = GetParam();
    EXPECT_EQ(ShortCutToKeySequence(c.Code), c.Keys);
    EXPECT_EQ(KeySequenceToShortCut(c.Keys), c.Code);
}

// Codes as the stored settings hold them: Ctrl+S is 0x4053, Shift+F5 0x2074.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortCuts,
    testing::Values(TShortCutCase{"CtrlS", 0x4053, QKeySequence(Qt::CTRL | Qt::Key_S)},
                    TShortCutCase{"ShiftF5", 0x2074, QKeySequence(Qt::SHIFT | Qt::Key_F5)},
                    TShortCutCase{"AltCtrlDelete", 0xC02E, QKeySequence(Qt::ALT | Qt::CTRL | Qt::Key_Delete)},
                    TShortCutCase{"Digit7", 0x0037, QKeySequence(Qt::Key_7)},
                    TShortCutCase{"Escape", 0x001B, QKeySequence(Qt::Key_Escape)},
                    TShortCutCase{"None", 0, QKeySequence()},
                    TShortCutCase{"CtrlKeypadPlus", 0x406B,
                                  QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus))},
                    TShortCutCase{"KeypadMinus", 0x006D, QKeySequence(QKeyCombination(Qt::KeypadModifier, Qt::Key_Minus))},
                    TShortCutCase{"MainMinus", 0x00BD, QKeySequence(Qt::Key_Minus)}),
    [](const testing::TestParamInfo<TShortCutCase>& i) { return std::string(i.param.Name); });

// The modifier is dropped together with the key. 0x4000 is the Ctrl flag, as in 0x4053 for Ctrl+S,
// yet with 0xFF below it the whole sequence comes out empty. In the other direction, Ctrl with a
// key that has no code gives plain 0, not 0x4000.
TEST(ShortCutsEdges, AKeyCodeWithoutAKeyGivesNoSequence)
{
    EXPECT_TRUE(ShortCutToKeySequence(0x4000 | 0xFF).isEmpty());
    EXPECT_EQ(KeySequenceToShortCut(QKeySequence(Qt::CTRL | Qt::Key_Launch0)), 0);
}

} // namespace shortcutstest
