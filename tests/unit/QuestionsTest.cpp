/*
 * Checks that AutomaticQuestions, which wraps a Questions object, either answers yes/no questions
 * itself or passes them on, depending on the mode and the question's kind. It also checks which
 * errors and messages reach the person and which go to an optional note callback. Person is the
 * wrapped object and counts what reached it. SetMode can be called again at any time and governs
 * the calls that follow it.
 */
#include "ui/Questions.h"
#include <gtest/gtest.h>

namespace {

// The person at the machine: records what reached them and answers with `answer`.
class Person final : public Questions {
public:
    bool answer = false;
    int asked = 0;
    int errors = 0;
    int told = 0;

    bool Ask(const String&, const String&, BoxButtons, BoxIcon, QuestionKind) override
    {
        ++asked;
        return answer;
    }
    using Questions::ShowError;
    void ShowError(const String&, const String&, BoxIcon) override { ++errors; }
    void Tell(const String&, const String&, BoxIcon) override { ++told; }
};

struct AnswerCase {
    const char* name;
    bool automatic;
    AutomaticAnswers answers;
    QuestionKind kind;
    bool personAnswers; // what the person would say, if asked
    bool asked;         // whether the person is asked
    bool answer;
};

class AutomaticAnswer : public testing::TestWithParam<AnswerCase> {};

TEST_P(AutomaticAnswer, FollowsTheKindOfQuestion)
{
    const AnswerCase& c = GetParam();
    Person person;
    person.answer = c.personAnswers;
    AutomaticQuestions questions(person);
    questions.SetMode(c.automatic, c.answers);
    // Interactively, every kind goes to the person and their answer comes back; in automatic mode,
    // GoOn and Restart are answered yes and Offer no without asking, Needed is always asked, and
    // kAskRestart turns only Restart back into a question.
    EXPECT_EQ(questions.AskYesNo("text", "caption", BoxIcon::Question, c.kind), c.answer);
    EXPECT_EQ(person.asked, c.asked ? 1 : 0);
}

constexpr AutomaticAnswers kPlain {};
// The second field makes restart questions be asked; the first, as ErrorsAndMessages shows, lets
// errors be shown in automatic mode.
constexpr AutomaticAnswers kAskRestart { false, true };

INSTANTIATE_TEST_SUITE_P(, AutomaticAnswer,
    testing::Values(
        AnswerCase{ "InteractiveAsksEveryKind", false, kPlain, QuestionKind::GoOn, false, true, false },
        AnswerCase{ "InteractiveOfferIsAsked", false, kPlain, QuestionKind::Offer, true, true, true },
        AnswerCase{ "AutomaticGoesOn", true, kPlain, QuestionKind::GoOn, false, false, true },
        AnswerCase{ "AutomaticDeclinesOffers", true, kPlain, QuestionKind::Offer, true, false, false },
        AnswerCase{ "AutomaticRestarts", true, kPlain, QuestionKind::Restart, false, false, true },
        AnswerCase{ "AutomaticAsksRestartWhenTold", true, kAskRestart, QuestionKind::Restart, false, true, false },
        AnswerCase{ "AskRestartLeavesOtherKinds", true, kAskRestart, QuestionKind::GoOn, false, false, true },
        AnswerCase{ "AutomaticAsksWhatOnlyThePersonKnows", true, kPlain, QuestionKind::Needed, false, true, false }),
    [](const testing::TestParamInfo<AnswerCase>& info) { return info.param.name; });

// The errors that reach the run's report.
String s_notes;
void Note(const String& text)
{
    s_notes += text;
}

TEST(AutomaticQuestions, ErrorsAndMessages)
{
    struct Row {
        const char* name;
        bool automatic;
        bool showErrors;
        int errors;
        int told;
        const char* noted; // what the run's report is given
    } rows[] = {
        { "interactive shows both and notes nothing", false, false, 1, 1, "" },
        { "automatic shows neither and notes the error", true, false, 0, 0, "error" },
        { "ShowErrorsInAutomatic shows errors only, and notes them", true, true, 1, 0, "error" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Person person;
        s_notes = String();
        AutomaticQuestions questions(person, Note);
        questions.SetMode(row.automatic, AutomaticAnswers { row.showErrors, false });
        // Tell is never noted in any row, and only the error's text, not its caption, reaches the
        // report.
        questions.ShowError("error", "Error");
        questions.Tell("done", "Product", BoxIcon::Information);
        EXPECT_EQ(person.errors, row.errors);
        EXPECT_EQ(person.told, row.told);
        EXPECT_STREQ(s_notes.Text(), row.noted);
    }
}

TEST(AutomaticQuestions, ModeCanBeLeft)
{
    // A refused reinstallation must reach the person even when /a was given.
    Person person;
    AutomaticQuestions questions(person);
    questions.SetMode(true, kPlain);
    questions.ShowError("silent", "Error");
    // Leaving automatic mode takes effect at once: the second error is shown, while the first was
    // not.
    questions.SetMode(false, kPlain);
    questions.ShowError("shown", "Error");
    EXPECT_EQ(person.errors, 1);
    EXPECT_FALSE(questions.IsAutomatic());
}

} // namespace
