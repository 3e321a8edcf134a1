/*
 * Runs ResetToDefaults on device models built from the shipped descriptions through the
 * LoadedModel fixture, whose recording module, document and user interface capture every exchange,
 * event and message. For most models a warning question comes first. On Yes a write-defaults task
 * writes every parameter's configuration value, then the views update and INIT with confirmation
 * follows. A No answer, a missing tree or a lower access level cuts the sequence short. KQ-13,
 * KQ-15, KQ-16 and KQ-20 instead send one void S.Def write, and the exchange outcome, not the
 * error text, decides whether a failure is shown.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "model_fixture.h"
#include "text/texts.h"

namespace vantor::test {
namespace {

using ::testing::Contains;
using ::testing::Each;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::StartsWith;

// The configuration values of the tree's parameters, as "write NAME=VALUE".
void collectInitWrites(const DescBranch& branch, Lines& writes) {
    // Members are taken in the order ForEachMember gives, recursing into sub-branches, so the list
    // can be compared whole with the module's calls; the equality shows that parameters with an
    // empty configuration value are not written.
    branch.ForEachMember(
        [&](Parameter& p) {
            if (!p.configurationValue.empty()) writes.push_back("write " + p.name + "=" + p.configurationValue);
        },
        [&](DescBranch& sub) { collectInitWrites(sub, writes); });
}

TEST(ResetToDefaults, WritesEveryInitValueOfTheTreeThenOffersInit) {
    LoadedModel loaded(Model::KQ04);
    // Cleared so that only the reset's own wait cursor changes are compared, one on and one off.
    loaded.ui.waitCursorChanges.clear();  // the load's own
    // The scripted Yes answers the warning question.
    loaded.ui.answers = {MessageAnswer::Yes};
    loaded.device->ResetToDefaults();

    ASSERT_EQ(loaded.ui.messages.size(), 1u);
    EXPECT_EQ(loaded.ui.messages[0].text, Text("IDS_STRING173"));
    EXPECT_EQ(loaded.ui.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(loaded.ui.messages[0].buttons, MessageButtons::YesNo);
    // The shipped KQ-04 description's network defaults, among the others.
    EXPECT_THAT(loaded.module.calls, Contains("write bPS=9600"));
    EXPECT_THAT(loaded.module.calls, Contains("write Addr=16"));
    // No parameter whose name starts with dev is written by the reset.
    EXPECT_THAT(loaded.module.calls, Not(Contains(StartsWith("write dev"))));
    Lines expected;
    collectInitWrites(*loaded.description.rootBranch, expected);
    // At least ten writes are required so that a nearly empty tree cannot make the equality below
    // pass trivially.
    EXPECT_GE(expected.size(), 10u);
    EXPECT_EQ(loaded.module.calls, expected);
    // The task runs before the views update and INIT, and no read is posted.
    EXPECT_EQ(loaded.document.events, (Lines{"write defaults task", "update views", "INIT with confirmation"}));
    EXPECT_EQ(loaded.ui.waitCursorChanges, (std::vector<bool>{true, false}));
}

TEST(ResetToDefaults, NoAnswerWritesNothing) {
    LoadedModel loaded(Model::KQ04);
    loaded.ui.answers = {MessageAnswer::No};
    loaded.device->ResetToDefaults();
    EXPECT_THAT(loaded.module.calls, IsEmpty());
    EXPECT_THAT(loaded.document.events, IsEmpty());
}

TEST(ResetToDefaults, WithoutATreeSaysSoAndStops) {
    // With loadDescription false the model has no tree, so the reset shows an error and stops
    // before asking anything.
    LoadedModel loaded(Model::KQ04, false);
    loaded.device->ResetToDefaults();
    ASSERT_EQ(loaded.ui.messages.size(), 1u);
    EXPECT_EQ(loaded.ui.messages[0].text, "No tree selected");
    EXPECT_EQ(loaded.ui.messages[0].icon, MessageIcon::Error);
    EXPECT_THAT(loaded.module.calls, IsEmpty());
    EXPECT_THAT(loaded.document.events, IsEmpty());
}

TEST(ResetToDefaults, BelowTheHighestAccessLevelOnlyInitIsOffered) {
    LoadedModel loaded(Model::KQ04);
    // Below the highest access level the warning is still shown, then an information message
    // offers INIT alone and nothing is written.
    loaded.document.highestAccessLevel = false;
    loaded.device->ResetToDefaults();
    EXPECT_EQ(loaded.ui.texts(), (Lines{Text("IDS_STRING173"), Text("IDS_STRING690")}));
    EXPECT_EQ(loaded.ui.messages[1].icon, MessageIcon::Information);
    EXPECT_THAT(loaded.module.calls, IsEmpty());
    EXPECT_EQ(loaded.document.events, (Lines{"INIT with confirmation"}));
}

// KQ-13, KQ-15/16 and KQ-20 restore their defaults themselves on one command.
TEST(ResetToDefaults, SelfRestoringModelsSendTheDefaultsCommand) {
    // Asked once the command is taken; its caption is the application title.
    const std::string question = Text("IDS_STRING172");
    struct Case {
        const char* what;
        const char* failure;  // error text of a failed write, or null
        ExchangeOutcome outcome;
        MessageAnswer answer;
        std::vector<RecordedMessage> messages;
        Lines events;
    };
    // A NotDecoded outcome counts as the command taken whatever its text, and Yes then posts a
    // read of all; DeviceError and Timeout show the error text under a Warning icon and the
    // 'Default settings' caption, and nothing is posted.
    const Case cases[] = {
        {"taken, read now",
         nullptr,
         ExchangeOutcome::Success,
         MessageAnswer::Yes,
         {{question, Text("AFX_IDS_APP_TITLE"), MessageIcon::Information, MessageButtons::YesNo}},
         {"read all posted"}},
        {"taken, no read",
         nullptr,
         ExchangeOutcome::Success,
         MessageAnswer::No,
         {{question, Text("AFX_IDS_APP_TITLE"), MessageIcon::Information, MessageButtons::YesNo}},
         {}},
        {"refused",
         "Write error",
         ExchangeOutcome::DeviceError,
         MessageAnswer::Yes,
         {{"Write error", "Default settings", MessageIcon::Warning, MessageButtons::Ok}},
         {}},
        {"undecodable reply",
         "Response cannot be decoded",
         ExchangeOutcome::NotDecoded,
         MessageAnswer::Yes,
         {{question, Text("AFX_IDS_APP_TITLE"), MessageIcon::Information, MessageButtons::YesNo}},
         {"read all posted"}},
        // The outcome decides, whatever the words.
        {"undecodable reply in other words",
         "No value in the reply",
         ExchangeOutcome::NotDecoded,
         MessageAnswer::Yes,
         {{question, Text("AFX_IDS_APP_TITLE"), MessageIcon::Information, MessageButtons::YesNo}},
         {"read all posted"}},
        {"time-out in an undecodable reply's words",
         "Response cannot be decoded",
         ExchangeOutcome::Timeout,
         MessageAnswer::Yes,
         {{"Response cannot be decoded", "Default settings", MessageIcon::Warning, MessageButtons::Ok}},
         {}},
    };
    for (const Model model : {Model::KQ13, Model::KQ15, Model::KQ16, Model::KQ20}) {
        for (const Case& c : cases) {
            LoadedModel loaded(model);
            SCOPED_TRACE(loaded.device->DisplayName() + ": " + c.what);
            // Failures are keyed by parameter name, so only S.Def fails.
            if (c.failure) loaded.module.failures["S.Def"] = {c.failure, c.outcome};
            loaded.ui.answers = {c.answer};
            loaded.device->ResetToDefaults();
            // Every case writes exactly one S.Def, with empty value text and the void type, and
            // reads nothing directly.
            EXPECT_EQ(loaded.module.calls, (Lines{"write S.Def="}));
            EXPECT_EQ(loaded.module.writtenTypes, (Lines{"void"}));
            ASSERT_EQ(loaded.ui.messages.size(), c.messages.size());
            for (std::size_t i = 0; i < c.messages.size(); ++i) {
                EXPECT_EQ(loaded.ui.messages[i].text, c.messages[i].text);
                EXPECT_EQ(loaded.ui.messages[i].caption, c.messages[i].caption);
                EXPECT_EQ(loaded.ui.messages[i].icon, c.messages[i].icon);
                EXPECT_EQ(loaded.ui.messages[i].buttons, c.messages[i].buttons);
            }
            EXPECT_EQ(loaded.document.events, c.events);
        }
    }
}

TEST(ResetToDefaults, OtherModelsNeverSendTheDefaultsCommand) {
    // These models take the common path; only the first event is checked since their trees differ.
    for (const Model model : {Model::KQ01, Model::KQ07, Model::KQ12, Model::KQ19, Model::KQ22}) {
        LoadedModel loaded(model);
        loaded.ui.answers = {MessageAnswer::Yes};
        loaded.device->ResetToDefaults();
        SCOPED_TRACE(loaded.device->DisplayName());
        EXPECT_THAT(loaded.module.calls, Not(Contains("write S.Def=")));
        // No parameter is read during the reset.
        EXPECT_THAT(loaded.module.calls, Each(Not(StartsWith("read"))));
        EXPECT_EQ(loaded.document.events.front(), "write defaults task");
    }
}

}  // namespace
}  // namespace vantor::test
