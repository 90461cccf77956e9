// The scripted dialogs that every core test relies on: boxes are recorded and questions answered in order.
#include "ScriptedDialogs.h"

#include <gtest/gtest.h>

using rozpisky::BoxKind;
using rozpisky::test::RecordedBox;
using rozpisky::test::ScriptedDialogs;

TEST(ScriptedDialogs, RecordsBoxesAndAnswersQuestionsFromTheQueue) {
    ScriptedDialogs d;
    d.warning("Tisk", "Vytiskni: chyba");
    d.answer(true);
    EXPECT_TRUE(d.question("Konec", "Ukončit?"));
    EXPECT_FALSE(d.question("Konec", "Ukončit?")); // queue empty: No, and counted
    ASSERT_EQ(d.boxes.size(), 1u);
    EXPECT_EQ(d.boxes[0], (RecordedBox{BoxKind::Warning, "Tisk", "Vytiskni: chyba"}));
    EXPECT_EQ(d.questions.size(), 2u);
    EXPECT_EQ(d.unansweredQuestions, 1);
}
